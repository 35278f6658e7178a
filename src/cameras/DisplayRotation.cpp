// Applying the exterior view's allowed screen orientations.
#include "src/cameras/DisplayRotation.h"

// Sets the permitted directions before requesting the orientation, so that an auto-rotation
// request meets the new permissions; the component's own fields stay unchanged and can be applied
// again.
void DisplayRotation::SetAllowedRotation() const {
    vk::Screen::SetAutorotate(vk::Orientation::LandscapeLeft, autorotateToLandscapeLeft);
    vk::Screen::SetAutorotate(vk::Orientation::LandscapeRight, autorotateToLandscapeRight);
    vk::Screen::SetAutorotate(vk::Orientation::Portrait, autorotateToPortrait);
    vk::Screen::SetAutorotate(vk::Orientation::PortraitUpsideDown, autorotateToPortraitUpsideDown);
    vk::Screen::SetOrientation(screenOrientation);
}

// The exterior rig's orbit controller: the simple one's turning and zoom, plus the sideways shift while flying and
// the hand-over of its direction to the camera manager.
#pragma once
#include "src/cameras/MouseOrbit.h"

class MouseOrbitImproved : public OrbitController {
public:
    // Sideways shift of the look point while the vessel flies.
    float flyModeAngleOffset = 5;
    float angleOffset = 0, targetAngleOffset = 0;

    void LateUpdate() override;
    void DescribeState(vk::JsonValue& out) const override;
};

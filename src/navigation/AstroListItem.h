// One row of the coordinates panel's body list: the body's icon and name, indented by its level.
#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

class AstroBodyData;
class CoordinatesPanel;

class AstroListItem : public vk::Component {
public:
    AstroBodyData* astroBodyData = nullptr;
    vk::Ref<vk::Text> astroName;
    vk::Ref<vk::Image> image;
    vk::Ref<CoordinatesPanel> coordinatesPanel;
    // Shown for bodies that have a landing scene.
    vk::Ref<vk::GameObject> surfaceIcon;
    // Authored: shown while the row's body is the panel's choice.
    vk::Ref<vk::GameObject> highlight;

    // The margin moves the left edge of the row's first child right, in interface units.
    void SetAstroBody(AstroBodyData* body, float leftMargin);
    // The row's button: picks the row's body on the panel.
    void ButtonPressed();
    void ShowSelected(bool selected);

    bool wantsFrameCallbacks() const override { return false; }
};

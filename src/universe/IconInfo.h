// The HUD icon of a body: which body it belongs to, its picture and whether it is shown and takes touches.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/math/Vector3.h"

class AstroBody;

class IconInfo : public vk::Component {
public:
    vk::Ref<AstroBody> belongTo;
    // The picture shown; empty: none.
    std::string picture;
    // Opacity of the visible picture, and whether the invisible touch area takes touches.
    float iconAlpha = 0;
    bool takesTouches = false;
    // Anchored screen position while visible, and whether the point lies in front of the camera.
    vk::Vector3 screenPosition;

    bool IconVisible() const { return _iconVisible; }
    void SetIconVisible(bool value);
    // Moves the icon under the HUD's icon panel, when there is one.
    void AttachToPanel();

    void OnDestroy() override;

private:
    bool _iconVisible = false;
    vk::TweenHandle fade_;
};

// The HUD icon of a body: which body it belongs to, its picture, its touch area and whether it is shown.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class AstroBody;

class IconInfo : public vk::Component {
public:
    vk::Ref<AstroBody> belongTo;
    // The visible picture, and an invisible one over it that takes the touches.
    vk::Ref<vk::Image> iconImage;
    vk::Ref<vk::Image> dummyIcon;
    vk::Ref<vk::GameObject> marker;
    vk::Ref<vk::RectTransform> rectTransform;

    bool IconVisible() const { return _iconVisible; }
    // Touches follow the flag; a fully transparent picture fades in, a fully opaque one fades out (0.1 s).
    void SetIconVisible(bool value);
    // Moves the icon under the HUD's icon panel, when there is one.
    void AttachToPanel();

    void Awake() override;
    void OnDestroy() override;

private:
    bool _iconVisible = false;
    vk::TweenHandle fade_;
    bool HasPicture() const { return iconImage && iconImage->sprite; }
    void FadeTo(float alpha);
};

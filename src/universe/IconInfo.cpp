// Icon visibility: a short fade of the picture and the touch area switched with it.
#include "src/universe/IconInfo.h"

#include "engine/core/GameObject.h"
#include "src/universe/UniverseRender.h"

// A transform assigned beforehand is kept; the lookup only fills an empty handle.
void IconInfo::Awake() {
    if (!rectTransform) rectTransform = GetComponent<vk::RectTransform>();
}

void IconInfo::SetIconVisible(bool value) {
    // Without a sprite a change of state is refused and the flag keeps its old value, so the same
    // request works once a picture is there.
    if (value != _iconVisible && !HasPicture()) return;
    if (dummyIcon) dummyIcon->raycastTarget = value;
    if (iconImage) {
        const float alpha = iconImage->color.a;
        if (value && alpha <= 0.0f) FadeTo(1.0f);
        else if (!value && alpha >= 1.0f) FadeTo(0.0f);
    }
    _iconVisible = value;
}

void IconInfo::FadeTo(float alpha) {
    // Only one tween may write the picture's colour at a time, so the running one stops first.
    fade_.Kill();
    vk::Image* image = iconImage.get();
    fade_ = vk::Tween::Alpha([image] { return image->color; }, [image](vk::Color c) { image->color = c; }, alpha, 0.1f)
                .SetTarget(image);
}

void IconInfo::AttachToPanel() { universe_render::AttachIcon(this); }

void IconInfo::OnDestroy() { fade_.Kill(); }

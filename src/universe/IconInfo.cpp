// Icon visibility: a short fade of the picture and the touch area switched with it.
#include "src/universe/IconInfo.h"

#include "src/universe/UniverseRender.h"

void IconInfo::SetIconVisible(bool value) {
    if (value == _iconVisible) return;
    if (picture.empty()) return;
    takesTouches = value;
    if (value && iconAlpha <= 0.0f) {
        fade_.Kill();
        fade_ = vk::Tween::To([this] { return iconAlpha; }, [this](float a) { iconAlpha = a; universe_render::SetIconAlpha(this, a); }, 1.0f, 0.1f)
                    .SetTarget(this);
    } else if (!value && iconAlpha >= 1.0f) {
        fade_.Kill();
        fade_ = vk::Tween::To([this] { return iconAlpha; }, [this](float a) { iconAlpha = a; universe_render::SetIconAlpha(this, a); }, 0.0f, 0.1f)
                    .SetTarget(this);
    }
    _iconVisible = value;
}

void IconInfo::AttachToPanel() { universe_render::AttachIcon(this); }

void IconInfo::OnDestroy() { fade_.Kill(); }

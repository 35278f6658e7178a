// Pop-up panels scaled in and out on unscaled time.
#include "src/shared/WindowAnimations.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

// Drives a panel's scale between 0 and 1 through one tween handle, so each Show or Hide replaces
// the motion in progress.
void WindowAnimations::Awake() { transform()->SetLocalScale(vk::Vector3::zero()); }

void WindowAnimations::Show() {
    gameObject()->SetActive(true);
    scaleTween_.Kill();
    scaleTween_ = vk::Tween::Scale(transform(), vk::Vector3::one(), kAnimationSeconds).SetUpdate(true);
    // Set at once, so IsVisible tells the last request, not whether the tween has finished.
    isVisible_ = true;
}

void WindowAnimations::Hide() {
    scaleTween_.Kill();
    scaleTween_ = vk::Tween::Scale(transform(), vk::Vector3::zero(), kAnimationSeconds).SetUpdate(true);
    isVisible_ = false;
}

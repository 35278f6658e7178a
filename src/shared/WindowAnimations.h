// The base of every pop-up panel: it grows from nothing when shown and shrinks away when hidden.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Tween.h"

// A panel starts at scale 0. Show activates it and scales it to 1, Hide scales it back to 0 and leaves it
// active; both take 0.25 s of unscaled time, so panels still animate while a minigame has stopped game time.
// Panels with content override the three steps and call the base.
class WindowAnimations : public vk::Component {
public:
    static constexpr float kAnimationSeconds = 0.25f;

    // The creation step.
    void Awake() override;
    virtual void Show();
    virtual void Hide();

    bool IsVisible() const { return isVisible_; }

protected:
    bool isVisible_ = false;

private:
    vk::TweenHandle scaleTween_;
};

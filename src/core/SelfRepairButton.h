// The monitor's self-repair control, which flashes red while the vessel's health is low.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Tween.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"

class SelfRepairButton : public vk::Component {
public:
    // The graphic whose colour flashes; the one on the same object unless set.
    vk::Ref<vk::Graphic> image;

    bool flashing() const { return flashing_; }

    void Awake() override;
    // Re-evaluated every physics step: flashing at a quarter of the maximum health or less.
    void FixedUpdate() override;

private:
    vk::TweenHandle tween_;
    vk::Color restColor_;
    bool flashing_ = false;
};

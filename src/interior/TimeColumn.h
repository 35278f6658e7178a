// The time column of the console: the pillar that rises and falls while the vessel travels, with two parts
// that spin up and coast down smoothly.
#pragma once
#include "engine/core/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "src/scripting/StateDump.h"

class TimeColumn : public vk::Component, public IDescribeState {
public:
    // Authored: the two spinning parts; the first defaults to the column itself.
    vk::Ref<vk::Transform> timeColumn1, timeColumn2;
    // Authored: degrees per second while running.
    float rotationSpeed1 = 90, rotationSpeed2 = -140;
    float lerpedRotationSpeed1 = 0, lerpedRotationSpeed2 = 0;
    // Authored: the rise and fall, switched by its bool "Running".
    vk::Ref<vk::Animator> animator;
    vk::Vector3 localScale = vk::Vector3::one();

    bool Running() const { return _running; }
    void SetRunning(bool value);
    bool Visible() const { return _visible; }
    // Hidden, the column keeps spinning at scale zero.
    void SetVisible(bool value);

    void Awake() override;
    void Update() override;
    void DescribeState(vk::JsonValue& out) const override;

private:
    bool _visible = false;
    bool _running = false;
};

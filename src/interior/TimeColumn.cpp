// The time column: the rise-and-fall switch, visibility by scale and the smoothed spin of its two parts.
#include "src/interior/TimeColumn.h"

#include <cmath>
#include <limits>
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

// Turns two parts of the column at speeds that ease toward their running value or toward zero,
// while an animator plays the rise and fall. The running switch only changes the target, and the
// per-frame update does the easing. The authored scale is recorded at load, so hiding can set the
// scale to zero and showing can restore it.
void TimeColumn::Awake() {
    if (!timeColumn1) timeColumn1 = transform();
    localScale = transform()->localScale();
}

void TimeColumn::SetRunning(bool value) {
    _running = value;
    if (animator) animator->SetBool("Running", value);
}

void TimeColumn::SetVisible(bool value) {
    _visible = value;
    transform()->SetLocalScale(value ? localScale : vk::Vector3::zero());
}

void TimeColumn::Update() {
    const float dt = vk::Time::deltaTime();
    // Capped at 1 so that a long frame lands on the target instead of overshooting. From rest, a
    // 0.02 s frame takes the first part to 90 * 0.02 = 1.8 degrees per second.
    const float k = vk::Mathf::Clamp(dt, 0.0f, 1.0f);
    lerpedRotationSpeed1 += ((_running ? rotationSpeed1 : 0.0f) - lerpedRotationSpeed1) * k;
    lerpedRotationSpeed2 += ((_running ? rotationSpeed2 : 0.0f) - lerpedRotationSpeed2) * k;
    constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
    if (timeColumn2 && std::abs(lerpedRotationSpeed2) > kEpsilon)
        timeColumn2->Rotate(vk::Vector3(0, lerpedRotationSpeed2 * dt, 0));
    if (timeColumn1 && std::abs(lerpedRotationSpeed1) > kEpsilon)
        timeColumn1->Rotate(vk::Vector3(0, lerpedRotationSpeed1 * dt, 0));
}

void TimeColumn::DescribeState(vk::JsonValue& out) const {
    out.Set("Running", _running);
    out.Set("Visible", _visible);
    out.Set("lerpedRotationSpeed1", lerpedRotationSpeed1);
    out.Set("lerpedRotationSpeed2", lerpedRotationSpeed2);
    out.Set("animatorState", animator ? vk::JsonValue(animator->currentStateName()) : vk::JsonValue());
}

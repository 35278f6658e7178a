// The self-repair control's low-health flashing.
#include "src/core/SelfRepairButton.h"

#include "engine/core/GameObject.h"
#include "src/core/VORNAK.h"

void SelfRepairButton::Awake() {
    if (!image) image = GetComponent<vk::Graphic>();
}

// Runs each physics step but starts a tween only when the health crosses the threshold, with
// flashing_ remembering which side it was on.
void SelfRepairButton::FixedUpdate() {
    VORNAK* vessel = VORNAK::Instance();
    vk::Graphic* graphic = image.get();
    if (!vessel || !graphic) return;
    vk::Ref<vk::Graphic> ref(graphic);
    // The tween calls these in later frames, so they hold a checked reference instead of the raw
    // pointer.
    auto get = [ref] { return ref ? ref->color : vk::Color(); };
    auto set = [ref](vk::Color c) { if (ref) ref->color = c; };
    // With a maximum of 100, 25 flashes and 26 does not.
    const bool low = static_cast<float>(vessel->health) <= 0.25f * static_cast<float>(vessel->maxHealth);
    if (low && !flashing_) {
        flashing_ = true;
        restColor_ = graphic->color;
        tween_.Kill();
        tween_ = vk::Tween::Color(get, set, vk::Color::red(), 0.5f)
                     .SetLoops(-1, vk::LoopType::Yoyo)
                     .SetDelay(0.1f)
                     .SetTarget(graphic);
    } else if (!low && flashing_) {
        flashing_ = false;
        // The flashing loops without end, so it must be killed before the fade back to the stored
        // colour.
        tween_.Kill();
        tween_ = vk::Tween::Color(get, set, restColor_, 0.25f).SetTarget(graphic);
    }
}

// The body-icon layer: depth order of the icons, taps that choose a target, the overlay switch and the g-meter.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"
#include "src/hud/AstroHUD.h"
#include "src/hud/FlightUI.h"
#include "src/hud/OrderIcons.h"
#include "src/hud/Speedometer.h"
#include "src/universe/IconInfo.h"
#include "src/universe/UniverseManager.h"

// ---- OrderIcons ----

void OrderIcons::OrderList(std::vector<AstroBody*>& list, std::vector<BodyDistance>& scratch) {
    CameraManager* cameras = CameraManager::Instance();
    AstroBody* eye = cameras ? cameras->astroBody.get() : nullptr;
    // Without a camera body there is no point to measure from, and the list keeps the order it
    // came in.
    if (!eye) return;
    UniverseManager::SortByDistance(list, eye->Position(), scratch);
    // The reversal decides the sibling order: a sort that leaves A, B, C becomes C, B, A, and
    // FixedUpdate then gives C index 0.
    std::reverse(list.begin(), list.end());
}

void OrderIcons::FixedUpdate() {
    UniverseManager* universe = UniverseManager::Instance();
    // Cleared before the check, so plain pointers from an earlier step never outlast a missing
    // universe.
    bodies.clear();
    if (!universe) return;
    for (const vk::Ref<AstroBody>& body : universe->bodies)
        if (body) bodies.push_back(body.get());
    OrderList(bodies, byDistance_);
    // The index advances only for bodies that have an icon, so of three bodies with the middle one
    // bare, the others get 0 and 1 without a gap.
    int index = 0;
    for (AstroBody* body : bodies)
        if (IconInfo* icon = body->iconInfo.get()) icon->transform()->SetSiblingIndex(index++);
}

void OrderIcons::CheckIconClicked(vk::Vector2 tap) {
    std::vector<vk::RaycastResult> hits = vk::EventSystem::RaycastAll(tap);
    if (hits.empty()) return;
    auto distance = [&tap](const vk::RaycastResult& hit) {
        const vk::RectTransform* rect = hit.gameObject ? hit.gameObject->GetComponent<vk::RectTransform>() : nullptr;
        // A hit without a rectangle counts as distance 0 and sorts first; the loop below passes
        // over it unless it belongs to an icon.
        return rect ? vk::Vector2::Distance(rect->screenCenter(), tap) : 0.0f;
    };
    // Equal distances keep the order of the raycast.
    std::stable_sort(hits.begin(), hits.end(),
                     [&](const vk::RaycastResult& a, const vk::RaycastResult& b) { return distance(a) < distance(b); });
    VORNAK* vessel = VORNAK::Instance();
    const AstroBodyData* current = vessel ? vessel->GetTarget() : nullptr;
    for (const vk::RaycastResult& hit : hits) {
        IconInfo* icon = hit.gameObject ? hit.gameObject->GetComponentInParent<IconInfo>() : nullptr;
        AstroBody* body = icon ? icon->belongTo.get() : nullptr;
        // The current target is skipped, so a tap on overlapping icons reaches the next one: with
        // A 5 away and already targeted and B 12 away, B is clicked.
        if (!body || body->astroBodyData == current) continue;
        body->IconClicked();
        return;
    }
}

void IconClickRelay::OnPointerClick(vk::PointerEventData& e) {
    if (FlightUI* ui = FlightUI::Instance()) ui->CheckIconClicked(e.position);
}

// ---- AstroHUD ----

void AstroHUD::Start() {
    if (!canvas) canvas = GetComponent<vk::Canvas>();
    CameraManager* cameras = CameraManager::Instance();
    if (canvas && cameras && cameras->spaceCamera) canvas->worldCamera = cameras->spaceCamera.get();
    // A missing setting counts as 1, so the overlay starts visible; any stored value other than 1
    // hides it.
    SetVisible(vk::SettingsStore::GetInt("AstroHUD", 1) == 1);
}

void AstroHUD::SetVisible(bool value) {
    _visible = value;
    UniverseManager* universe = UniverseManager::Instance();
    if (!value) {
        if (universe) universe->FadeOutOrbits();
        return;
    }
    CameraManager* cameras = CameraManager::Instance();
    // Catches a space camera that did not exist yet at Start, and leaves a camera already set
    // alone.
    if (canvas && !canvas->worldCamera && cameras && cameras->spaceCamera) canvas->worldCamera = cameras->spaceCamera.get();
    if (universe) universe->FadeInOrbits();
}

// ---- Speedometer ----

void Speedometer::Awake() {
    if (!rb) rb = GetComponent<vk::Rigidbody>();
}

void Speedometer::FixedUpdate() {
    vk::Rigidbody* body = rb.get();
    if (!body) return;
    const float dt = vk::Time::fixedDeltaTime();
    // The old value must be saved before the new reading, as the difference over one physics step
    // is the acceleration.
    lastVelocity = velocity;
    velocity = body->velocity();
    acceleration = (velocity - lastVelocity) / dt;
    const double a = acceleration.magnitude();
    // With gravity on, the reading is the distance from free fall: an acceleration of 0 gives 1
    // and one equal to earthGravity gives 0. With gravity off, those same two give 0 and 1.
    g = body->useGravity() ? std::abs((a - earthGravity) / earthGravity) : std::abs(a / earthGravity);
    lastAngularVelocity = angularVelocity;
    angularVelocity = body->angularVelocity();
    angularG = (angularVelocity - lastAngularVelocity).magnitude() / dt / earthGravity;
    g += angularG;
    // The peak is taken after the angular share is added, so it covers both parts.
    maxG = std::max(maxG, g);
}

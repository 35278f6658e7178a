// The ephemeris command: a headless world, the catalogue's system for the date, one step, JSON out.
#include "src/universe/Ephemeris.h"

#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/text/DateTime.h"
#include "engine/text/TimeZone.h"
#include "src/universe/AstroCatalogue.h"
#include "src/universe/GlobeCoordinates.h"
#include "src/universe/UniverseManager.h"

int RunEphemeris(const std::string& isoDate) { return RunEphemeris(isoDate, std::cout); }

int RunEphemeris(const std::string& isoDate, std::ostream& out) {
    std::optional<vk::DateTime> parsed = vk::DateTime::ParseIso8601(isoDate);
    if (!parsed) {
        std::cerr << "Not an ISO 8601 date: " << isoDate << "\n";
        return 2;
    }
    const vk::DateTime utc(parsed->Ticks(), vk::DateTimeKind::Utc);
    if (AstroCatalogue::stars().empty()) {
        std::cerr << "The star catalogue is empty\n";
        return 1;
    }

    const bool hadWorld = vk::World::Exists();
    std::unique_ptr<vk::World> own;
    if (!hadWorld) own = std::make_unique<vk::World>(std::make_unique<vk::VirtualClock>());
    vk::World& world = vk::World::Get();

    vk::GameObject* root = vk::GameObject::Create("Universe");
    auto* universe = root->AddComponent<UniverseManager>();
    // As the game clock does, the date reaches the universe in local time: the zone the process runs in
    // (TZ), not the headless world's virtual one, which is fixed at UTC.
    universe->gameDate = utc.ToLocalTime(*vk::TimeZone::System());
    // The observer stands where the reference body would; it is not part of the system and is not listed.
    vk::GameObject* eye = vk::GameObject::Create("Observer");
    auto* observer = eye->AddComponent<AstroBody>();
    observer->astroKind = AstroKind::Camera;
    universe->keepAtOrigin = observer;
    universe->GenerateSolarSystem(AstroCatalogue::stars().front());

    // Exactly one physics step: a frame as long as the fixed step.
    if (auto* clock = world.virtualClock()) clock->SetFrameSeconds(world.time().fixedDeltaTime);
    const long long stepsBefore = world.time().fixedStepCount;
    while (world.time().fixedStepCount == stepsBefore) world.RunFrame();

    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (auto& ref : universe->bodies) {
        AstroBody* body = ref.get();
        if (!body || body == observer) continue;
        const Vec3d p = body->Position();
        const Vec3d v = body->Velocity();
        nlohmann::ordered_json entry;
        entry["name"] = body->gameObject()->name();
        entry["kind"] = AstroKindName(body->astroKind);
        entry["position"] = {p.x, p.y, p.z};
        entry["velocity"] = {v.x, v.y, v.z};
        entry["parent"] = body->parent ? nlohmann::ordered_json(body->parent->gameObject()->name()) : nullptr;
        // The point under the star, in the body's own globe coordinates: checkable against an almanac.
        if (body->astroKind == AstroKind::Planet || body->astroKind == AstroKind::Moon) {
            AstroBody* star = body->parent;
            while (star && star->astroKind != AstroKind::Star) star = star->parent;
            if (star) {
                const auto [latitude, longitude] = GlobeCoordinates::PlaceUnder(*body, star->Position());
                entry["subsolar"] = {latitude, longitude};
            }
        }
        list.push_back(entry);
    }
    // One body a line: easy to read, and still one JSON array.
    out << "[\n";
    for (size_t i = 0; i < list.size(); ++i) out << " " << list[i].dump() << (i + 1 < list.size() ? ",\n" : "\n");
    out << "]\n";

    if (hadWorld) {
        vk::Destroy(root);
        vk::Destroy(eye);
        for (auto& ref : universe->bodies)
            if (AstroBody* b = ref.get(); b && b != observer) vk::Destroy(b->gameObject());
    }
    return 0;
}

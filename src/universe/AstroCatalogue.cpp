// The star catalogue's storage and its name lookups.
#include "src/universe/AstroCatalogue.h"

namespace {
// Keeps every created asset alive in one static store and answers name searches by walking plain
// pointers from stars to planets to moons. Ownership and listing are separate: Own keeps an asset
// alive, while AddStar and SetDefaultPlanet merely record a pointer, so a star that was created
// but not added is not found by name.
struct Storage {
    // The assets have unrelated types, so each pointer carries the deleter that knows its own
    // type; void alone could not be deleted.
    std::vector<std::unique_ptr<void, void (*)(void*)>> assets;
    std::vector<StarData*> stars;
    AstroBodyData* defaultPlanet = nullptr;
};
// Function-local so that content's static initialisers may run first.
Storage& storage() {
    static Storage s;
    return s;
}
}  // namespace

const char* AstroKindName(AstroKind kind) {
    switch (kind) {
        case AstroKind::Star: return "Star";
        case AstroKind::Planet: return "Planet";
        case AstroKind::Moon: return "Moon";
        case AstroKind::Barycenter: return "Barycenter";
        case AstroKind::Spaceship: return "Spaceship";
        case AstroKind::Camera: return "Camera";
    }
    return "Unknown";
}

void AstroCatalogue::Own(std::unique_ptr<void, void (*)(void*)> asset) { storage().assets.push_back(std::move(asset)); }

const std::vector<StarData*>& AstroCatalogue::stars() { return storage().stars; }
void AstroCatalogue::AddStar(StarData* star) { storage().stars.push_back(star); }
AstroBodyData* AstroCatalogue::defaultPlanet() { return storage().defaultPlanet; }
void AstroCatalogue::SetDefaultPlanet(AstroBodyData* body) { storage().defaultPlanet = body; }

StarData* AstroCatalogue::FindStarByName(const std::string& name) {
    for (StarData* s : storage().stars)
        if (s->astroName == name) return s;
    return nullptr;
}

AstroBodyData* AstroCatalogue::FindWorldByNameInStarDataChilds(const std::string& name, const StarData* star) {
    if (!star) return nullptr;
    for (AstroBodyData* planet : star->childs) {
        // A planet is tested before its moons, and its moons before the next planet, so with
        // duplicate names the earlier one in this order wins.
        if (planet->astroName == name) return planet;
        for (AstroBodyData* moon : planet->childs)
            if (moon->astroName == name) return moon;
    }
    return nullptr;
}

AstroBodyData* AstroCatalogue::FindByName(const std::string& name) {
    for (StarData* s : storage().stars) {
        if (s->astroName == name) return s;
        if (AstroBodyData* b = FindWorldByNameInStarDataChilds(name, s)) return b;
    }
    return nullptr;
}

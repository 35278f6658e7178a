// The authored star catalogue: star data assets with their planets and moons, and the default planet.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "src/universe/StarData.h"

// Content fills it from static initialisers; the data lives for the whole program, so pointers to it
// are stable identities (what the universe manager's FindAstroBody compares).
class AstroCatalogue {
public:
    // Takes ownership of a data asset (body, star or orbit) and returns it.
    template <class T>
    static T* Create(const std::string& name) {
        auto p = std::make_unique<T>();
        T* raw = p.get();
        if constexpr (std::is_base_of_v<AstroBodyData, T>) raw->astroName = name;
        else raw->name = name;
        Own(std::unique_ptr<void, void (*)(void*)>(p.release(), [](void* q) { delete static_cast<T*>(q); }));
        return raw;
    }

    // The stars in catalogue order (the save manager's starsList).
    static const std::vector<StarData*>& stars();
    static void AddStar(StarData* star);
    static AstroBodyData* defaultPlanet();
    static void SetDefaultPlanet(AstroBodyData* body);

    // The first star whose asset name is exactly `name`.
    static StarData* FindStarByName(const std::string& name);
    // Through a star's planets in order, and after each planet through its moons; two levels only.
    static AstroBodyData* FindWorldByNameInStarDataChilds(const std::string& name, const StarData* star);
    // Any body of any star (stars, planets, moons), by asset name.
    static AstroBodyData* FindByName(const std::string& name);

private:
    static void Own(std::unique_ptr<void, void (*)(void*)> asset);
};

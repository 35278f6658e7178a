// A small universe for tests: a world whose frames are one physics step each, and helpers to make bodies.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "src/universe/AstroBody.h"
#include "src/universe/AstroCatalogue.h"
#include "src/universe/UniverseManager.h"

struct UniverseTestWorld {
    vk::World world{std::make_unique<vk::VirtualClock>(0.02)};
    UniverseManager* universe = nullptr;

    UniverseTestWorld() {
        universe = vk::GameObject::Create("Universe")->AddComponent<UniverseManager>();
        universe->gameDate = vk::DateTime(2000, 1, 1, 12, 0, 0);
    }

    // A free body in the registry, without data.
    template <class T = AstroBody>
    T* AddBody(const std::string& name, AstroKind kind, const Vec3d& position, double diameter = 0, double mass = 0) {
        T* b = vk::GameObject::Create(name)->AddComponent<T>();
        b->astroKind = kind;
        b->SetPosition(position);
        b->diameter = diameter;
        b->mass = mass;
        universe->bodies.emplace_back(b);
        return b;
    }

    // One frame, which is exactly one physics step.
    void Step(int n = 1) { world.RunFrames(n); }
};

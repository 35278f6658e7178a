// The universe's physics step: the authored Solar System and generated systems of 1,000 and 10,000 bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/universe/SpaceScene.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "src/cameras/CameraManager.h"
#include "src/universe/AstroCatalogue.h"
#include "src/universe/UniverseManager.h"

namespace {

// A space scene as the game has it (its universe manager with the orbit lines and planet shine it makes):
// the vessel's body at the origin, a camera body beside it.
struct Space {
    vk::World world{std::make_unique<vk::VirtualClock>(0.02)};
    UniverseManager* universe;

    explicit Space(StarData* star) {
        universe = CreateSpaceUniverse();
        universe->gameDate = vk::DateTime(2024, 3, 20, 3, 6, 0);
        auto* vessel = vk::GameObject::Create("Vessel")->AddComponent<AstroBody>();
        vessel->astroKind = AstroKind::Spaceship;
        vessel->localSpaceBody = vk::GameObject::Create("Vessel Model");
        auto* camera = vk::GameObject::Create("Camera Body")->AddComponent<AstroBody>();
        camera->astroKind = AstroKind::Camera;
        auto* cameras = vk::GameObject::Create("Cameras")->AddComponent<CameraManager>();
        cameras->astroBody = camera;
        universe->keepAtOrigin = vessel;
        universe->GenerateSolarSystem(star);
        // Place the vessel 400 km above the default planet and let models load and orbits build.
        if (AstroBody* earth = universe->FindAstroBody(AstroCatalogue::defaultPlanet())) {
            world.RunFrames(1);
            vessel->SetPosition(earth->Position() + Vec3d(0, earth->diameter / 2 + 400000, 0));
            vessel->SetVelocity(earth->Velocity());
            camera->SetPosition(vessel->Position() + Vec3d(0, 0, -30));
        }
        world.RunFrames(10);
    }
};

// A system of `count` bodies on random orbits: a tenth of them planets, each followed by its nine moons.
StarData* Generated(int count) {
    vk::Random::InitState(1234);
    const std::string tag = std::to_string(count);
    StarData* star = AstroCatalogue::Create<StarData>("Generated Star " + tag);
    star->astroKind = AstroKind::Star;
    star->mass = 2e30;
    star->diameter = 1.4e9;
    AstroBodyData* planet = nullptr;
    for (int i = 0; i < count; ++i) {
        const bool isPlanet = i % 10 == 0;
        AstroBodyData* b = AstroCatalogue::Create<AstroBodyData>("Generated " + tag + " " + std::to_string(i));
        b->astroKind = isPlanet ? AstroKind::Planet : AstroKind::Moon;
        b->mass = isPlanet ? 1e25 : 1e21;
        b->diameter = isPlanet ? 1e7 : 1e6;
        b->angularVelocity = 1;
        b->tidalLocked = !isPlanet && i % 3 == 0;
        b->parentStar = star;
        OrbitData* o = AstroCatalogue::Create<OrbitData>("Generated Orbit " + tag + " " + std::to_string(i));
        JPLElements& e = o->JPLElementsData;
        e.EC = vk::Random::Range(0.0f, 0.3f);
        e.IN = vk::Random::Range(0.0f, 20.0f);
        e.OM = vk::Random::Range(0.0f, 360.0f);
        e.W = vk::Random::Range(0.0f, 360.0f);
        e.MA = vk::Random::Range(0.0f, 360.0f);
        e.A = isPlanet ? vk::Random::Range(0.3f, 40.0f) : vk::Random::Range(0.001f, 0.02f);
        e.AttractorMass = isPlanet ? 2e30f : 1e25f;
        o->orbitBarycenter = isPlanet ? static_cast<AstroBodyData*>(star) : planet;
        b->orbitData = o;
        if (isPlanet) {
            planet = b;
            star->childs.push_back(b);
        } else {
            b->parent = planet;
            planet->childs.push_back(b);
        }
    }
    return star;
}

// One step as the game runs it: the universe date has moved on by the step since the last one (the game
// takes it from the clock every frame), so every orbit is solved anew.
void Step(Space& space) {
    space.universe->gameDate += vk::TimeSpan::FromSeconds(vk::Time::fixedDeltaTime());
    space.universe->UpdatePositions();
}

void StepCatalogue(benchmark::State& state) {
    Space space(AstroCatalogue::stars().front());
    for (auto _ : state) Step(space);
    state.counters["bodies"] = static_cast<double>(space.universe->bodies.size());
}
BENCHMARK(StepCatalogue)->Unit(benchmark::kMicrosecond);

void StepGenerated(benchmark::State& state) {
    Space space(Generated(static_cast<int>(state.range(0))));
    for (auto _ : state) Step(space);
    state.counters["bodies"] = static_cast<double>(space.universe->bodies.size());
}
BENCHMARK(StepGenerated)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The universe manager: generation of a star system, the per-step update, re-anchoring and environment queries.
#include "src/universe/UniverseManager.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "src/cameras/CameraManager.h"
#include "src/universe/GlobeCoordinates.h"
#include "src/universe/OrbitOnRails.h"
#include "engine/render/Light.h"
#include "src/universe/Star.h"
#include "src/universe/UniverseRender.h"

// Keeps the registry of bodies, builds it from a star's data and moves it on every physics step. A
// step moves each body for the current date and compares the reference body with a straight-line
// prediction; too much drift re-anchors the scene, and that in turn looks for the nearest star to
// light it. The gravity and environment queries read positions from the same registry. Registry
// entries can go null when a body is destroyed, so the walks over it test each one.
void UniverseManager::Awake() { ClaimInstance(); }

void UniverseManager::OnDestroy() { ReleaseInstance(); }

void UniverseManager::SetTimeScale(int64_t value) {
    // Negative scales are allowed down to the same limit; zero makes FixedUpdate skip the whole
    // step.
    timeScale = std::clamp(value, -kTimeScaleLimit, kTimeScaleLimit);
}

Star* UniverseManager::CurrentStar() const { return _currentStar.get(); }

void UniverseManager::SetCurrentStar(Star* star) {
    AstroBody* reference = keepAtOrigin.get();
    // A star serving as the origin hands that role to the new star. The type must be exactly Star,
    // so a planet used as the origin stays where it is.
    if (reference && typeid(*reference) == typeid(Star)) keepAtOrigin = star;
    _currentStar = star;
    if (star) star->UpdateSunLight();
}

// ---------------------------------------------------------------- generation

AstroBody* UniverseManager::CreateBody(AstroBodyData* data, AstroBody* parentBody, bool withShine) {
    vk::GameObject* go = vk::GameObject::Create(data->astroName);
    auto* body = go->AddComponent<AstroBody>();
    body->LoadBodyData(data);
    body->parent = parentBody;
    if (withShine) body->planetShineTemplate = planetShineTemplate;
    bodies.emplace_back(body);
    return body;
}

void UniverseManager::GenerateSolarSystem(StarData* starData) {
    if (!starData) return;
    // Climbing to the topmost star first means that asking for a companion star builds the whole
    // system round its primary.
    StarData* top = starData;
    while (top->parentStar) {
        auto* parentStar = dynamic_cast<StarData*>(top->parentStar);
        if (!parentStar) break;
        top = parentStar;
    }

    if (GlobeCoordinates* probe = GlobeCoordinates::Instance()) probe->SetParent(nullptr);

    // The reference body outlives the rebuild: it is spared here and becomes the first entry of
    // the new registry.
    AstroBody* reference = keepAtOrigin.get();
    for (auto& ref : bodies)
        if (AstroBody* b = ref.get(); b && b != reference) vk::Destroy(b->gameObject());
    bodies.clear();
    bodiesData.clear();
    ForgetStepPlan();

    if (reference) bodies.emplace_back(reference);
    // Barycenters are registered ahead of the stars and planets. After them come the top star and
    // its children in data order, each planet followed directly by its moons.
    for (AstroBody* bary : SpawnBarycenters(top)) bodies.emplace_back(bary);
    Star* star = SpawnStar(top);

    for (AstroBodyData* child : top->childs) {
        bodiesData.push_back(child);
        if (child->astroKind == AstroKind::Star) {
            if (auto* childStar = dynamic_cast<StarData*>(child)) SpawnStar(childStar);
            continue;
        }
        AstroBody* planet = CreateBody(child, star, true);
        for (AstroBodyData* moon : child->childs) {
            bodiesData.push_back(moon);
            CreateBody(moon, planet, true);
        }
    }

    // Icons wait for a second pass, when the registry is complete; the surviving reference gets
    // this call as well.
    for (auto& ref : bodies)
        if (AstroBody* b = ref.get()) b->InitializeIcon();
}

std::vector<AstroBody*> UniverseManager::SpawnBarycenters(StarData* star) {
    std::vector<AstroBody*> created;
    std::vector<std::string> names;
    // Barycenters are found through the orbits that name them. Two bodies circling the same one
    // yield a single body, because names already seen are skipped. The caller has to register what
    // is returned.
    auto visit = [&](const AstroBodyData* data) {
        if (!data || !data->orbitData) return;
        AstroBodyData* bary = data->orbitData->orbitBarycenter;
        if (!bary || bary->astroKind != AstroKind::Barycenter) return;
        if (std::find(names.begin(), names.end(), bary->astroName) != names.end()) return;
        vk::GameObject* go = vk::GameObject::Create(bary->astroName);
        auto* body = go->AddComponent<AstroBody>();
        body->LoadBodyData(bary);
        created.push_back(body);
        names.push_back(bary->astroName);
    };
    visit(star);
    for (const AstroBodyData* child : star->childs) visit(child);
    for (const AstroBodyData* child : star->childs)
        for (const AstroBodyData* grandchild : child->childs) visit(grandchild);
    return created;
}

Star* UniverseManager::SpawnStar(StarData* starData) {
    // A star records its own data here, whereas CreateBody leaves that to its caller. It is given
    // no parent and doesn't become the current star by being spawned.
    bodiesData.push_back(starData);
    vk::GameObject* go = vk::GameObject::Create(starData->astroName);
    auto* star = go->AddComponent<Star>();
    star->LoadBodyData(starData);
    bodies.emplace_back(star);
    return star;
}

AstroBody* UniverseManager::FindAstroBody(const AstroBodyData* data) const {
    // Bodies made without data (the vessel's twin, the camera's body) are nobody's answer.
    if (!data) return nullptr;
    for (auto& ref : bodies)
        if (AstroBody* b = ref.get(); b && b->astroBodyData == data) return b;
    return nullptr;
}

void UniverseManager::RequestSpawn(AstroBody* body) {
    // Asking twice for the same body leaves one entry, so a single RemoveSpawn is enough to clear
    // it.
    if (std::find(astrosSpawning.begin(), astrosSpawning.end(), vk::Ref<AstroBody>(body)) == astrosSpawning.end())
        astrosSpawning.emplace_back(body);
}

void UniverseManager::RemoveSpawn(AstroBody* body) {
    // Entries whose body is gone are swept out as well; left in, they would keep SpawnsPending
    // true.
    std::erase_if(astrosSpawning, [body](const vk::Ref<AstroBody>& r) { return !r || r.get() == body; });
}

bool UniverseManager::NotValidReferencePoint(const AstroBody* body) {
    return body->astroKind == AstroKind::Barycenter || body->astroKind == AstroKind::Spaceship;
}

// ---------------------------------------------------------------- the physics step

void UniverseManager::FixedUpdate() {
    if (keepAtOrigin && timeScale != 0) UpdatePositions();
}

void UniverseManager::UpdatePositions() {
    AstroBody* reference = keepAtOrigin.get();
    if (!reference) return;
    reference->transform()->SetPosition(vk::Vector3::zero());
    const double dt = vk::Time::fixedDeltaTime();
    // The reference is predicted to go straight on at its last recorded velocity. Its real path
    // curves away from this line, and that gap is what the check at the end of the step measures.
    referencePosition += referenceVelocity * dt;

    rails_.Prepare(bodies, gameDate);
    const size_t count = bodies.size();
    // Bodies live all over the heap: the plan knows where, and they are fetched a few bodies ahead.
    constexpr size_t kAhead = 10;
    for (size_t i = 0; i < kAhead; ++i) rails_.Prefetch(i);
    for (size_t i = 0; i < count; ++i) {
        // The first ten are fetched before the loop, which then stays ten ahead. The index runs up
        // to count + 9, so Prefetch has to accept indexes past the end.
        rails_.Prefetch(i + kAhead);
        AstroBody* body = rails_.Body(bodies, i);
        if (!body || !body->enabled()) continue;
        if (rails_.planned())
            rails_.Move(i, gameDate, dt);
        else
            body->UpdateAstroPosition(gameDate);
        body->SetRotation();
        body->SyncLocalSpaceBodyRotation();
        // The reference is moved and turned like the others, but its shine and placement are
        // skipped: its transform was pinned to the origin above.
        if (body == reference) continue;
        if (rails_.planned()) {
            rails_.Show(i);
        } else {
            body->UpdatePlanetShine();
            body->UpdateScaledSpacePosition();
            body->UpdateLocalSpacePosition();
        }
    }
    rails_.Finish();

    if (reference->enabled() && reference->localSpaceBody) {
        velocityDifference = (reference->Velocity() - referenceVelocity).magnitude();
        positionDifference = (reference->Position() - referencePosition).magnitude();
        // Either limit alone is enough: at the default 1000, a drift of 1200 in position
        // re-anchors even if the velocities agree. Re-anchoring copies the real position and
        // velocity, so the prediction starts again from zero drift.
        if (positionDifference > positionThreshold || velocityDifference > velocityThreshold) UpdateReferenceFrame();
    }
}

void UniverseManager::UpdateReferenceFrame() {
    AstroBody* reference = keepAtOrigin.get();
    if (!reference) return;
    referencePosition = reference->Position();
    referenceVelocity = reference->Velocity();
    if (vk::GameObject* model = reference->localSpaceBody.get()) {
        // The reference's model goes back to the origin and the other models shift by the same
        // amount, so relative places are kept. With p = (1200, 0, 0), a model at (5000, 0, 0)
        // moves to (3800, 0, 0), still 3800 from the reference. The offset must be read before the
        // model is reset.
        const vk::Vector3 p = model->transform()->position();
        model->transform()->SetPosition(vk::Vector3::zero());
        for (auto& ref : bodies) {
            AstroBody* b = ref.get();
            if (!b || b == reference || !b->localSpaceBody) continue;
            vk::Transform* t = b->localSpaceBody->transform();
            t->SetPosition(t->position() - p);
        }
    }
    LookForStar();
}

void UniverseManager::LookForStar() {
    // The search runs in scaled space: with the default scale of 1e-6 the radius comes to 2.992e8
    // units.
    const float radius = static_cast<float>(scale) * 2.992e14f;
    universe_render::StarsOverlapping(transform()->position(), radius, starsNear_, collidersNear_);
    // Each star is compared with the winner so far, so the nearest one found is current when the
    // loop ends, whatever the order of the list.
    for (Star* star : starsNear_) CheckStar(star);
}

void UniverseManager::CheckStar(Star* star) {
    if (!star) return;
    Star* current = CurrentStar();
    // With no current star the first candidate is taken unconditionally. Otherwise it must be
    // strictly nearer to the reference, so a tie keeps the present star, and so does a missing
    // reference.
    bool change = !current;
    if (!change && star != current) {
        AstroBody* reference = keepAtOrigin.get();
        if (reference) {
            const Vec3d origin = reference->Position();
            change = Vec3d::SqrDistance(star->Position(), origin) < Vec3d::SqrDistance(current->Position(), origin);
        }
    }
    if (change) {
        // The old star's light goes out before the switch, because afterwards CurrentStar no
        // longer leads to it.
        if (current && current->scaledSpaceLight.get()) universe_render::SetLightEnabled(current->scaledSpaceLight, false);
        SetCurrentStar(star);
    }
    // Read again because the star may just have changed. The check also relights an unchanged
    // current star whose light was off.
    current = CurrentStar();
    if (current && current->scaledSpaceLight && !universe_render::LightEnabled(current->scaledSpaceLight.get()))
        universe_render::SetLightEnabled(current->scaledSpaceLight, true);
}

// ---------------------------------------------------------------- environment

// The one place the pull of each other body is worked out; the query and the list both walk it, in registry order.
template <class Each>
void UniverseManager::ForEachGravityForce(AstroBody* player, Each each) {
    const Vec3d at = player->Position();
    for (auto& ref : bodies) {
        AstroBody* body = ref.get();
        if (!body || body == player) continue;
        const Vec3d offset = at - body->Position();
        const double rSquared = offset.sqrMagnitude();
        const double gravityMagnitude = bigG * body->mass / rSquared;
        // The offset points from the body to the player, so the minus sign turns the pull towards
        // the body. The player's mass plays no part, which makes this an acceleration: a mass of
        // 5.97e24 kg at 6.371e6 m gives about 9.8 m/s².
        const Vec3d gravityFeltVector = -(offset / std::sqrt(rSquared)) * gravityMagnitude;
        each(body, gravityFeltVector);
    }
}

std::vector<std::pair<AstroBody*, Vec3d>> UniverseManager::GetGravityForces(AstroBody* player) {
    std::vector<std::pair<AstroBody*, Vec3d>> forces;
    forces.reserve(bodies.size());
    ForEachGravityForce(player, [&](AstroBody* body, const Vec3d& g) { forces.emplace_back(body, g); });
    return forces;
}

void UniverseManager::SortByDistance(std::vector<AstroBody*>& list, const Vec3d& from,
                                     std::vector<BodyDistance>& scratch) {
    scratch.clear();
    // Distances are worked out once per body, not again in every comparison. The list must hold no
    // null pointers.
    for (size_t i = 0; i < list.size(); ++i) scratch.push_back({Vec3d::Distance(from, list[i]->Position()), i, list[i]});
    std::sort(scratch.begin(), scratch.end(), [](const BodyDistance& a, const BodyDistance& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
    });
    for (size_t i = 0; i < scratch.size(); ++i) list[i] = scratch[i].body;
}

double UniverseManager::GetAltitude(const Vec3d& position, AstroBody* body) {
    return Vec3d::Distance(position, body->Position()) - 0.5 * body->diameter;
}

float UniverseManager::GetPressure(float altitude, float surfacePressure, float gravity, float temperature) {
    // Pressure falls exponentially with altitude; the negative divisor supplies the sign. Starting
    // from 101325 Pa at 9.81 m/s² and 288 K, 8000 m leaves about 39200 Pa. The temperature must
    // not be zero.
    return surfacePressure * std::pow(2.7182817f, gravity * 0.029f * altitude / (temperature * -8.31446f));
}

std::optional<EnvironmentInfo> UniverseManager::GetEnvironmentInfo(AstroBody* player) {
    if (bodies.size() < 2 || !player) return std::nullopt;
    EnvironmentInfo info;
    ForEachGravityForce(player, [&](AstroBody*, const Vec3d& g) { info.gravity += g; });

    orderedList.clear();
    for (auto& ref : bodies) {
        AstroBody* b = ref.get();
        if (!b || b == player || NotValidReferencePoint(b)) continue;
        orderedList.push_back(b);
    }
    // With no body fit to be a reference point the result still carries the gravity, but astroBody
    // stays null, so callers have to check it.
    if (orderedList.empty()) return info;
    CameraManager* cameras = CameraManager::Instance();
    // The nearest body is chosen from where the camera's body is, while the altitude is the
    // player's. Without a camera body both are taken from the player.
    AstroBody* observer = cameras && cameras->astroBody ? cameras->astroBody.get() : player;
    SortByDistance(orderedList, observer->Position(), byDistance_);

    AstroBody* nearest = orderedList.front();
    info.astroBody = nearest;
    info.altitude = GetAltitude(player->Position(), nearest);
    if (nearest->atmosphericPressure > 0) {
        // The gravity used here is the sum over the other registered bodies, not the nearest
        // body's pull alone.
        const float pressure = GetPressure(static_cast<float>(info.altitude), nearest->atmosphericPressure,
                                           static_cast<float>(info.gravity.magnitude()), nearest->temperature);
        // Pascals to bar: 101325 becomes 1.01325.
        info.atmosPressure = pressure * 0.00001f;
    }
    return info;
}

// ---------------------------------------------------------------- orbit lines

void UniverseManager::FadeOutOrbits() {
    for (auto& ref : bodies)
        if (AstroBody* b = ref.get()) b->HideOrbit();
}

void UniverseManager::FadeInOrbits() {
    for (auto& ref : bodies)
        if (AstroBody* b = ref.get()) b->ShowOrbit();
}

// Celestial bodies: loading from data, motion per physics step, spin, model loading by distance, icons.
#include "src/universe/AstroBody.h"

#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"
#include "src/universe/IconInfo.h"
#include "src/universe/OrbitOnRails.h"
#include "src/universe/Star.h"
#include "src/universe/UniverseManager.h"
#include "src/universe/UniverseRender.h"

namespace {

// Keeps a body's position in universe metres and derives from it what the scene shows: a scaled
// model, a full-size local model, planet shine and a HUD icon. UpdateAstroPosition advances the
// position; PlaceInScaledSpace and UpdateLocalSpacePosition turn it into scene coordinates
// relative to the body the UniverseManager keeps at the origin. UpdatePlanetShine uses the
// distance to the camera's body to start or release the models, which LoadScaled and LoadLocal
// bring in asynchronously. Those routines and the release methods share the spawning flags, model
// refs and handles.
constexpr double kSiderealDay = 86164.0905;

// An object on the keep layer stays there, but its children are still visited and moved.
void MoveToLayerUnless(vk::Transform* t, int layer, int keep) {
    if (t->gameObject()->layer() != keep) t->gameObject()->SetLayer(layer);
    for (vk::Transform* child : t->children()) MoveToLayerUnless(child, layer, keep);
}

}  // namespace

// Copies the authored values, so later changes stay on the body until SaveBodyData writes them
// back.
void AstroBody::LoadBodyData(AstroBodyData* data) {
    astroBodyData = data;
    SetPosition(data->position);
    scaledSpaceAsset = data->scaledSpaceAsset;
    localSpaceAsset = data->localSpaceAsset;
    gameObject()->SetName(data->astroName);
    spawnLocal = data->spawnLocal;
    spawnScaled = data->spawnScaled;
    mass = data->mass;
    diameter = data->diameter;
    atmosphericPressure = data->atmosphericPressure;
    temperature = data->temperature;
    angularVelocity = data->angularVelocity;
    astroKind = data->astroKind;
    averageColor = data->averageColor;
    albedo = data->albedo;
    iconSource = data->iconSource;
    inclination = data->inclination;
    rotationOffset = data->rotationOffset;
    tidalLocked = data->tidalLocked;
    if (data->orbitData) {
        auto* o = gameObject()->AddComponent<OrbitOnRails>();
        o->orbitDataFile = data->orbitData;
        orbit = o;
    }
}

Vec3d AstroBody::Position() {
    if (std::isnan(_position.x)) _position.x = 1000000;
    if (std::isnan(_position.y)) _position.y = 1000000;
    if (std::isnan(_position.z)) _position.z = 1000000;
    return _position;
}

void AstroBody::Start() { FindOrbitAndKeepLocal(); }

void AstroBody::FindOrbitAndKeepLocal() {
    orbit = GetComponent<OrbitOnRails>();
    orbitLookedUp_ = true;
    // A body whose local model may not be released loads it here, whatever spawnLocal says,
    // instead of waiting for the camera to come near.
    if (!localBodyCanBeDestroyed) SpawnLocal();
}

// typeid compares the exact class; a dynamic_cast would also accept classes derived from Star.
bool AstroBody::IsStar() const { return typeid(*this) == typeid(Star); }

// ---------------------------------------------------------------- motion

void AstroBody::UpdateAstroPosition(const vk::DateTime& date) {
    // A body made during this step has not had its first activation yet; its orbit is already there.
    if (!orbit && !orbitLookedUp_) {
        orbit = GetComponent<OrbitOnRails>();
        // Set even when nothing was found, so a body without an orbit is not searched again on
        // each step.
        orbitLookedUp_ = true;
    }
    const double dt = vk::Time::fixedDeltaTime();
    if (orbit && orbit->enabled()) {
        if (auto state = orbit->GetOrbitPosition(date)) {
            SetVelocity(state->second);
            // Only the first state from the orbit sets the position; later ones supply just the
            // velocity. The return keeps this step's motion from being added on top of the fresh
            // position.
            if (!gotFirstPosition) {
                SetPosition(state->first);
                gotFirstPosition = true;
                return;
            }
        }
    }
    // At 1000 m/s and a 0.02 s step the body moves 20 m. A body without an orbit, or whose orbit
    // gives no state for the date, coasts on its last velocity.
    SetPosition(Position() + Velocity() * dt);
}

namespace {
// Every body spins by the same angle for a date: worked out once per date.
double SpinForDate(const vk::DateTime& date) {
    static int64_t cachedTicks = INT64_MIN;
    static double cachedSpin = 0;
    if (date.Ticks() != cachedTicks) {
        const double seconds = (date - vk::DateTime(1970, 1, 1)).TotalSeconds();
        // Half a sidereal day, 43082.04525 s, after the start of 1970 gives 180 degrees. The whole
        // turns are dropped in double, before the angle is narrowed to float, so the fraction of a
        // turn survives. Dates before 1970 give a negative angle.
        cachedSpin = std::fmod(seconds / kSiderealDay * 360.0, 360.0);
        cachedTicks = date.Ticks();
    }
    return cachedSpin;
}
}  // namespace

vk::Quaternion AstroBody::GetRotationQuaternion() const {
    UniverseManager* universe = UniverseManager::Instance();
    // Without a universe the real clock drives the spin.
    const vk::DateTime date = universe ? universe->gameDate : vk::DateTime::Now();
    // A growing angle about +Y turns clockwise seen from the north (+Y), against the orbits: a prograde
    // spin takes the angle off, so that the Sun rises in the east; a retrograde one adds it.
    const double spin = angularVelocity < 0 ? -SpinForDate(date) : SpinForDate(date);
    // With an offset of 180 and a spin of 90, a prograde body turns to 90 and a retrograde one to
    // 270. Only the sign of angularVelocity matters here, not its size.
    const float turn = static_cast<float>(rotationOffset - spin);
    // Euler(inclination, 0, 0) × Euler(0, turn, 0), multiplied out.
    constexpr double kHalfDegree = 3.14159265358979323846 / 360.0;
    double sx, cx, sy, cy;
    // Quaternions take half angles, hence the half-degree factor. Inclination 0 and turn 180 give
    // sx 0, cx 1, sy 1, cy 0 and so the rotation (0, 1, 0, 0).
    sincos(static_cast<double>(inclination) * kHalfDegree, &sx, &cx);
    sincos(static_cast<double>(turn) * kHalfDegree, &sy, &cy);
    return {static_cast<float>(sx * cy), static_cast<float>(cx * sy), static_cast<float>(sx * sy),
            static_cast<float>(cx * cy)};
}

vk::Vector3 AstroBody::GetRotation() const { return GetRotationQuaternion().eulerAngles(); }

void AstroBody::SetRotation() {
    if (astroKind == AstroKind::Spaceship || !scaledSpaceBody) return;
    vk::Transform* model = scaledSpaceBody->transform();
    // A locked body faces its barycentre instead of spinning, and keeps its rotation if the
    // barycentre is gone. Without an orbit it falls through to the ordinary spin.
    if (tidalLocked && orbit) {
        if (AstroBody* bary = orbit->orbitBarycenter.get()) model->LookAt(bary->transform());
        return;
    }
    if (angularVelocity != 0) model->SetLocalRotation(GetRotationQuaternion());
}

// Copies the scaled model's world rotation, so SetRotation has to run first for the local model to
// show the current spin.
void AstroBody::SyncLocalSpaceBodyRotation() {
    if (scaledSpaceBody && localSpaceBody)
        localSpaceBody->transform()->SetRotation(scaledSpaceBody->transform()->rotation());
}

// The limits lie far inside float range: the narrowed vector stays finite, and even its squared
// length, at most about 3.5e37, still fits in a float. NaN fails both comparisons and passes
// through.
Vec3d AstroBody::RestrainToSceneLimits(const Vec3d& v) {
    auto clamp = [](double x) {
        return x < negativeLimit ? static_cast<double>(negativeLimit)
                                 : (x > positiveLimit ? static_cast<double>(positiveLimit) : x);
    };
    return {clamp(v.x), clamp(v.y), clamp(v.z)};
}

void AstroBody::UpdateScaledSpacePosition() { PlaceInScaledSpace(transform(), shining.get()); }

void AstroBody::PlaceInScaledSpace(vk::Transform* own, vk::GameObject* shine) {
    UniverseManager* universe = UniverseManager::Instance();
    if (!universe) return;
    AstroBody* reference = universe->keepAtOrigin.get();
    if (!reference) return;
    const Vec3d referenceNode(reference->transform()->position());
    // The subtraction is done in double before narrowing, so bodies near the reference keep their
    // precision. At a scale of 1e-6, a body 1.5e9 m away lands 1500 units from the reference's
    // node; the reference itself stays where it is.
    scaledSpacePos = RestrainToSceneLimits((Position() - reference->Position()) * universe->scale + referenceNode);
    own->SetPosition(scaledSpacePos.ToVector3());
    if (shine && parent) {
        if (Star* star = universe->CurrentStar()) shine->transform()->LookAt(star->transform());
    }
}

void AstroBody::UpdateLocalSpacePosition() {
    if (!localSpaceBody) return;
    UniverseManager* universe = UniverseManager::Instance();
    AstroBody* reference = universe ? universe->keepAtOrigin.get() : nullptr;
    // Local space is unscaled metres from the reference body, or from the universe's zero point
    // when there is none.
    const Vec3d origin = reference ? reference->Position() : Vec3d::zero();
    localSpacePos = RestrainToSceneLimits(Position() - origin);
    localSpaceBody->transform()->SetPosition(localSpacePos.ToVector3());
}

// ---------------------------------------------------------------- planet shine and models

void AstroBody::UpdatePlanetShine() { UpdatePlanetShine(shining.get()); }

void AstroBody::UpdatePlanetShine(vk::GameObject* shine) {
    CameraManager* cameras = CameraManager::Instance();
    AstroBody* observer = cameras ? cameras->astroBody.get() : nullptr;
    // Without an observer there is no distance to judge by, so shine and models stay as they are.
    if (!observer) return;
    UniverseManager* universe = UniverseManager::Instance();

    if (!planetShineTemplate.empty() && !shine) {
        if ((shine = vk::Templates::Instantiate(planetShineTemplate, transform()))) {
            shine->transform()->SetPosition(transform()->position());
            shine->transform()->SetRotation(vk::Quaternion::identity());
            // Whoever keeps the shine in hand must hear when it goes.
            shine->AddComponent<PlanetShineLink>();
            shining = shine;
            universe_render::TintShine(shine, averageColor);
        }
    }
    const double d = Vec3d::Distance(Position(), observer->Position());
    Star* star = universe ? universe->CurrentStar() : nullptr;
    if (shine && star) {
        const float brightness = albedo * star->BrightnessFromAstroBody(this);
        // The size grows in proportion to distance, so at constant brightness the shine does not
        // dwindle as the observer moves away.
        const double s = d * 6.68459e-12 * brightness * universe->shiningPower;
        const float fs = static_cast<float>(s);
        shine->transform()->SetLocalScale({fs, fs, fs});
        // Once the shine outgrows the scaled model it replaces it. With a scale of 1e-6 and a
        // diameter of 12,000,000 m the model is 12 units, so any larger shine takes over. The
        // return keeps SpawnScaled from loading the model again.
        if (s > universe->scale * diameter) {
            // A load still in flight is left to finish; a later pass then finds the model and
            // releases it.
            if (scaledSpaceBody) ReleaseScaled();
            shine->SetActive(true);
            return;
        }
        shine->SetActive(false);
    }
    // Called on each pass that gets here; its guards turn repeated calls into no-ops.
    SpawnScaled();
    if (!localSpaceBody && spawnLocal) {
        // Measured from the body's centre. With a diameter of 12,000,000 m the local model loads
        // below 13,000,000 m and is released above it; at exactly that distance neither happens.
        if (d < diameter + kLocalSpawnMargin) {
            SpawnLocal();
            return;
        }
    }
    if (localBodyCanBeDestroyed && localSpaceBody) {
        if (d > diameter + kLocalSpawnMargin) ReleaseLocal();
    }
}

void AstroBody::SpawnScaled() {
    if (spawningScaled || scaledSpaceBody || !spawnScaled) return;
    // Nothing is marked as loading on an inactive object, so a later call can try again.
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(LoadScaled());
}

// Does not look at spawnLocal; callers decide whether the body should have a local model at all.
void AstroBody::SpawnLocal() {
    if (spawningLocal || localSpaceBody) return;
    if (!gameObject()->activeInHierarchy()) return;
    StartRoutine(LoadLocal());
}

void AstroBody::ReleaseScaled() {
    if (handleScaled) handleScaled->Release();
    handleScaled.reset();
    scaledSpaceBody.reset();
}

// A local model that was set without a handle only loses its ref here; nothing is released.
void AstroBody::ReleaseLocal() {
    if (handleLocal) handleLocal->Release();
    handleLocal.reset();
    localSpaceBody.reset();
}

vk::Routine AstroBody::LoadScaled() {
    if (spawningScaled || scaledSpaceBody || !spawnScaled) co_return;
    spawningScaled = true;
    if (UniverseManager* universe = UniverseManager::Instance()) {
        // Paired with RemoveSpawn below; spawningAstroBody remembers that the request was made, so
        // it is withdrawn only in that case.
        universe->RequestSpawn(this);
        spawningAstroBody = true;
    }
    vk::AsyncInstancePtr handle = scaledSpaceAsset.InstantiateAsync(transform());
    handleScaled = handle;
    // A release also ends the wait; otherwise a load released midway could leave spawningScaled
    // set and block later attempts. The lambda holds its own copy of the handle because the member
    // may be reset meanwhile.
    auto loaded = [handle] { return handle->isDone() || handle->released(); };
    co_await vk::WaitUntil(loaded);
    if (vk::GameObject* model = handle->result()) {
        scaledSpaceBody = model;
        model->transform()->SetLocalPosition(vk::Vector3::zero());
        UniverseManager* universe = UniverseManager::Instance();
        const float size = static_cast<float>(diameter * (universe ? universe->scale : 1.0));
        // Multiplies the scale authored in the model rather than replacing it: an authored scale
        // of 1 becomes 12 for a 12,000,000 m body at 1e-6.
        model->transform()->SetLocalScale(model->transform()->localScale() * size);
        // The default icon mask 256 is 1 << 8, so on layer 8 the model can block the line of sight
        // to icons. Parts authored on layer 9 stay there.
        MoveToLayerUnless(model->transform(), 8, 9);
        if (astroKind == AstroKind::Star && universe) universe->CheckStar(dynamic_cast<Star*>(this));
    }
    spawningScaled = false;
    // Runs even when the load gave no model, so an override must check scaledSpaceBody before
    // using it.
    AfterScaledSpawn();
    if (spawningAstroBody) {
        if (UniverseManager* universe = UniverseManager::Instance()) universe->RemoveSpawn(this);
        spawningAstroBody = false;
    }
}

vk::Routine AstroBody::LoadLocal() {
    if (spawningLocal || localSpaceBody) co_return;
    spawningLocal = true;
    vk::AsyncInstancePtr handle = localSpaceAsset.InstantiateAsync(transform());
    handleLocal = handle;
    auto loaded = [handle] { return handle->isDone() || handle->released(); };
    co_await vk::WaitUntil(loaded);
    if (vk::GameObject* model = handle->result()) {
        localSpaceBody = model;
        // Parked far off until UpdateLocalSpacePosition puts it in its place.
        model->transform()->SetPosition({10000000, 10000000, 10000000});
        model->transform()->SetRotation(transform()->rotation());
        // Full size, without the universe scale that LoadScaled applies.
        model->transform()->SetLocalScale(model->transform()->localScale() * static_cast<float>(diameter));
        model->SetLayerRecursively(0);
        if (auto* link = model->GetComponent<AstroBodyLinked>()) link->SetAstroBody(this);
    }
    spawningLocal = false;
}

// ---------------------------------------------------------------- orbit, icon, facts

void AstroBody::HideOrbit() {
    if (orbit) orbit->HideOrbit();
}

void AstroBody::ShowOrbit() {
    if (orbit) orbit->ShowOrbit();
}

void AstroBody::InitializeIcon() {
    // An icon hangs under the HUD panel, not under its body, so the body takes it along when it goes.
    DestroyIcon();
    if (!iconSource) return;
    UniverseManager* universe = UniverseManager::Instance();
    if (!universe || universe->iconTemplate.empty()) return;
    vk::GameObject* go = vk::Templates::Instantiate(universe->iconTemplate, nullptr);
    if (!go) return;
    IconInfo* icon = go->GetComponent<IconInfo>();
    if (!icon) {
        // The instance was made without a parent, so nothing else would take it away.
        vk::Destroy(go);
        return;
    }
    icon->belongTo = this;
    go->SetName(gameObject()->name() + " Icon");
    if (icon->iconImage) icon->iconImage->sprite = iconSource;
    // Attach first: the local position, scale and rotation set below are relative to the new
    // parent.
    icon->AttachToPanel();
    go->transform()->SetLocalPosition(vk::Vector3::zero());
    go->transform()->SetLocalScale(vk::Vector3::one());
    go->transform()->SetLocalRotation(vk::Quaternion::identity());
    iconInfo = icon;
}

void AstroBody::IconClicked() {
    if (VORNAK* vessel = VORNAK::Instance()) vessel->SetTarget(astroBodyData);
}

double AstroBody::DistanceFromParent() {
    if (!parent) return 0;
    const double km = Vec3d::Distance(Position(), parent->Position()) / 1000.0;
    // Diameter in metres / 2000 is the radius in kilometres. A body 384,400 km from the centre of
    // a parent 12,742,000 m across is 378,029 km above its surface, about 0.002527 astronomical
    // units. Below the surface the result is negative.
    return (km - parent->diameter / 2000.0) * 6.6846e-9;
}

void AstroBody::SaveBodyData() {
    AstroBodyData* data = astroBodyData;
    if (!data) return;
    data->position = Position();
    data->scaledSpaceAsset = scaledSpaceAsset;
    data->localSpaceAsset = localSpaceAsset;
    data->astroName = gameObject()->name();
    data->spawnLocal = spawnLocal;
    data->spawnScaled = spawnScaled;
    data->mass = mass;
    data->diameter = diameter;
    data->atmosphericPressure = atmosphericPressure;
    data->temperature = temperature;
    data->angularVelocity = angularVelocity;
    data->astroKind = astroKind;
    data->averageColor = averageColor;
    data->albedo = albedo;
    data->iconSource = iconSource;
    data->inclination = inclination;
    data->rotationOffset = rotationOffset;
    data->tidalLocked = tidalLocked;
    // Data without an orbit stays without one, even if the body has an orbit component. The
    // rotation goes into the orbit's own data, so whatever shares that data sees it too.
    if (orbit && data->orbitData) {
        data->orbitData = orbit->orbitDataFile;
        data->orbitData->orbitRotation = orbit->orbitRotation;
    }
}

void AstroBody::LateUpdate() {
    if (astroKind != AstroKind::Camera) UpdateIcon();
}

void AstroBody::UpdateIcon() {
    IconInfo* icon = iconInfo.get();
    if (!icon || !iconSource) return;
    UniverseManager* universe = UniverseManager::Instance();
    CameraManager* cameras = CameraManager::Instance();
    if (!universe || !cameras) return;
    AstroBody* observer = cameras->astroBody.get();
    // Each test can only turn the icon off. The body at the origin has none, a planet needs the
    // current star as its parent, and a moon needs its parent's scaled model to be loaded.
    bool visible = universe->keepAtOrigin.get() != this;
    if (visible && astroKind == AstroKind::Planet) visible = parent && parent.get() == universe->CurrentStar();
    if (visible && astroKind == AstroKind::Moon) visible = parent && parent->scaledSpaceBody;
    // The view is asked first: where icons are not allowed at all, no line needs testing.
    visible = visible && universe_render::IconsAllowed();
    // Without an observer the line test is skipped and the earlier answer stands.
    if (visible && observer)
        visible = !universe_render::LineBlocked(transform()->position(), observer->transform()->position(),
                                                iconLinecastLayerMask);
    icon->SetIconVisible(visible);
    if (visible) universe_render::PlaceIcon(icon, transform()->position());
}

void AstroBody::OnDestroy() {
    if (handleScaled) handleScaled->Release();
    // The vessel's twin has the vessel itself as its local model, set without a load handle.
    if (handleLocal) handleLocal->Release();
    if (UniverseManager* universe = UniverseManager::Instance()) {
        // Withdraws the request of a body destroyed while loading, whose routine may not reach its
        // own RemoveSpawn.
        universe->RemoveSpawn(this);
        universe->ForgetStepPlan();
    }
    DestroyIcon();
}

void PlanetShineLink::OnDestroy() {
    if (UniverseManager* universe = UniverseManager::Instance()) universe->ForgetStepPlan();
}

// Repeats the call for a link destroyed without OnDestroy, since the plan may hold the shine by
// raw pointer.
PlanetShineLink::~PlanetShineLink() {
    if (UniverseManager* universe = UniverseManager::Instance()) universe->ForgetStepPlan();
}

AstroBody::~AstroBody() {
    // A body that never woke has no OnDestroy, but the step's plan must not keep it either.
    if (UniverseManager* universe = UniverseManager::Instance()) universe->ForgetStepPlan();
}

// Destroys the icon's whole object, not just its component. The ref is empty if the icon has
// already gone, so calling this twice does no harm.
void AstroBody::DestroyIcon() {
    if (IconInfo* icon = iconInfo.get()) vk::Destroy(icon->gameObject());
    iconInfo.reset();
}

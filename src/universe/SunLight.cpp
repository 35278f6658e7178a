// Sunlight every frame: blocked by what lies between star and observer, placed in the star's direction.
#include "src/universe/SunLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "src/cameras/CameraManager.h"
#include "src/universe/Star.h"
#include "src/universe/UniverseManager.h"
#include "src/universe/UniverseRender.h"

void SunLight::Awake() {
    ClaimInstance();
    if (!sunLight) sunLight = GetComponent<vk::Light>();
    if (!lensFlare) lensFlare = GetComponent<vk::LensFlare>();
}

void SunLight::OnDestroy() { ReleaseInstance(); }

void SunLight::LateUpdate() {
    UniverseManager* universe = UniverseManager::Instance();
    Star* star = universe ? universe->CurrentStar() : nullptr;
    if (!star) return;
    auto setOn = [this](bool flare, bool light) {
        if (lensFlare) lensFlare->SetEnabled(flare);
        if (sunLight) sunLight->SetEnabled(light);
    };
    if (!universe_render::SunlightAllowed()) {
        setOn(false, false);
        return;
    }
    AstroBody* reference = universe->keepAtOrigin.get();
    CameraManager* cameras = CameraManager::Instance();
    const vk::Vector3 starNode = star->transform()->position();
    const vk::Vector3 referenceNode = reference ? reference->transform()->position() : vk::Vector3::zero();
    const vk::Vector3 toStar = starNode - referenceNode;
    const vk::Vector3 d = toStar.magnitude() < 0.00001f ? vk::Vector3::zero() : toStar.normalized();
    constexpr unsigned kLayer8 = 1u << 8;
    const vk::Vector3 cameraNode = cameras ? cameras->transform()->position() : referenceNode;
    // Both lines stop `minus` short of their observer, on the star's side: going on past it would run into the
    // planet just below a vessel in daylight and put the Sun out at noon.
    const bool flareSeen = !vk::Physics::Linecast(starNode, cameraNode + d * minus, kLayer8);
    const bool lightSeen = !vk::Physics::Linecast(starNode, referenceNode + d * minus, kLayer8);
    setOn(flareSeen, lightSeen);

    AstroBody* observer = cameras ? cameras->astroBody.get() : reference;
    if (observer) {
        const Vec3d fromObserver = Vec3d::ClampMagnitude(star->Position() - observer->Position(), 100);
        transform()->SetPosition(fromObserver.ToVector3());
        transform()->LookAt(vk::Vector3::zero());
    }
}

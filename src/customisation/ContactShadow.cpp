// Placing and darkening the contact shadow under a shell.
#include "src/customisation/ContactShadow.h"
#include "src/interior/InteriorLayers.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

void ContactShadow::LateUpdate() {
    vk::Renderer* patch = disc.get();
    ExteriorShell* worn = shell.get();
    if (!patch) return;
    if (!worn || !worn->VisualsEnabled() || worn->Opacity() <= 0) {
        patch->SetEnabled(false);
        return;
    }
    vk::Transform* foot = worn->transform();
    // The vessel's own colliders are above the start of the ray or are the vessel's: skip what it carries.
    const vk::Transform* vessel = foot->parent() ? foot->parent() : foot;
    const vk::Vector3 down = -foot->up();
    const vk::Vector3 origin = foot->position() - down * 0.05f;
    const vk::RaycastHit* ground = nullptr;
    // The console room's floor lies under the shell too, but only the walking player stands on it.
    const std::vector<vk::RaycastHit> hits =
        vk::Physics::RaycastAll(origin, down, reach, ~interior_layers::kRoomMask, vk::QueryTriggerInteraction::Ignore);
    for (const vk::RaycastHit& hit : hits) {
        if (!hit.collider || hit.collider->transform()->IsChildOf(vessel)) continue;
        if (!ground || hit.distance < ground->distance) ground = &hit;
    }
    if (!ground) {
        patch->SetEnabled(false);
        return;
    }
    const float height = std::max(0.0f, ground->distance - 0.05f);
    const float darkness = strength * (1 - height / reach) * vk::Mathf::Clamp01(worn->Opacity());
    patch->SetEnabled(darkness > 0.005f);
    patch->transform()->SetPositionAndRotation(ground->point + ground->normal * 0.02f,
                                               vk::Quaternion::FromToRotation(vk::Vector3::up(), ground->normal));
    if (vk::Material* m = patch->sharedMaterial().get()) m->SetColor(vk::Color(0, 0, 0, darkness));
}

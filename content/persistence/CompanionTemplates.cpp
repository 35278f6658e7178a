// Templates of the vessel's companions (the vessel's own lives with the vessel, the camera rigs with the
// cameras, the walking player and the monitor with the console room), holding the components they have so far.
#include "content/persistence/CompanionTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/persistence/DontDestroy.h"

namespace {

using namespace companion_templates;

vk::GameObject* Twin(vk::Transform* parent) {
    vk::GameObject* go = vk::GameObject::Create(kTwin, parent);
    go->AddComponent<DontDestroy>();
    auto* body = go->AddComponent<VORNAKAstroBody>();
    body->astroKind = AstroKind::Spaceship;
    // Its local model is the vessel itself: seen from far away (by the observer camera) it must never be let go.
    body->localBodyCanBeDestroyed = false;
    return go;
}

const vk::TemplateRegistration kTwinTemplate(kTwin, Twin);

}  // namespace

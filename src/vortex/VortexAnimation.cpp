// The vortex tube's bending and texture scrolling.
#include "src/vortex/VortexAnimation.h"

#include <functional>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"

void VortexAnimation::Start() {
    bones.clear();
    std::function<void(vk::Transform*)> gather = [&](vk::Transform* t) {
        bones.emplace_back(t);
        for (vk::Transform* child : t->children()) gather(child);
    };
    if (parent) gather(parent.get());
}

void VortexAnimation::Update() {
    // The bend eases in over the app's first second and then holds the targets.
    const float t = vk::Mathf::Clamp01(static_cast<float>(vk::Time::time()));
    for (const vk::Ref<vk::Transform>& bone : bones) {
        if (!bone) continue;
        angleX += (targetAngleX - angleX) * t;
        angleZ += (targetAngleZ - angleZ) * t;
        // One bone of the chain is authored with a quarter turn about its length, which twists the pattern.
        const float twist = bone->gameObject()->name() == "Bone.001" ? 90.256f : 0.0f;
        bone->SetLocalEulerAngles({angleX * scale, twist * scale, angleZ * scale});
    }
    if (vk::SkinnedMeshRenderer* renderer = meshRenderer.get()) {
        if (vk::Material* material = renderer->material()) {
            const float dt = vk::Time::deltaTime();
            material->SetMainTextureOffset(material->mainTextureOffset() + vk::Vector2(dt * speed, dt * speed * 0.1f));
        }
    }
}

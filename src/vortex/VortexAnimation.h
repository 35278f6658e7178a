// The vortex tube's animator: bends the tube's bone chain and scrolls its texture.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/render/SkinnedMeshRenderer.h"

class VortexAnimation : public vk::Component {
public:
    // Every transform under `parent`, `parent` included, gathered when the tube first becomes active.
    std::vector<vk::Ref<vk::Transform>> bones;
    float angleZ = 0, angleX = 0;
    float targetAngleX = 0, targetAngleZ = 0;
    // Texture widths per second.
    float speed = 0.5f;
    // Applied to every bone angle.
    float scale = 0.7f;
    vk::Ref<vk::Transform> parent;
    vk::Ref<vk::SkinnedMeshRenderer> meshRenderer;

    void Start() override;
    void Update() override;
};

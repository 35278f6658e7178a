// Skinned meshes: a bind-pose mesh deformed on the CPU by a chain of bone transforms before each draw.
#pragma once
#include <memory>
#include <vector>
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Renderer.h"

namespace vk {

// Up to two bones per vertex; the weights are normalised when the mesh is skinned.
struct BoneWeight {
    int boneIndex0 = 0;
    int boneIndex1 = 0;
    float weight0 = 1;
    float weight1 = 0;
};

// Draws like a mesh renderer; its mesh filter's mesh is rewritten from `sharedMesh` and the bones' poses in
// the late pass of every frame, in the renderer's own space.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    // The mesh in its bind pose, in the renderer's space.
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    // Per bone: from the renderer's space to the bone's space at bind time.
    std::vector<Matrix4x4> bindposes;
    // Per vertex of `sharedMesh`.
    std::vector<BoneWeight> boneWeights;

    // Takes the bones' current poses as the bind pose.
    void RecalculateBindposes();
    // Writes the deformed vertices and normals into the mesh filter's own mesh (made on first use).
    void Skin();

    void LateUpdate() override { Skin(); }
    bool wantsFrameCallbacks() const override { return true; }
};

}  // namespace vk

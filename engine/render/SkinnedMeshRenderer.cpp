// CPU skinning of meshes over bone chains.
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace vk {

namespace {
// From the renderer's space to a bone's space, as the bone stands now.
Matrix4x4 RendererToBone(const Transform* renderer, const Transform* bone) {
    // Read right to left: renderer space to world, then world to bone.
    return LocalToWorldMatrix(bone).inverse() * LocalToWorldMatrix(renderer);
}
}  // namespace

// Right after this call Skin reproduces the source mesh, since each bone's current matrix cancels
// its bind pose. Call it while the bones stand as the mesh was modelled.
void SkinnedMeshRenderer::RecalculateBindposes() {
    bindposes.clear();
    // An empty bone still gets an entry, because bindposes and bones are matched by index.
    for (const Ref<Transform>& bone : bones)
        bindposes.push_back(bone ? RendererToBone(transform(), bone.get()) : Matrix4x4::identity());
}

void SkinnedMeshRenderer::Skin() {
    if (!sharedMesh) return;
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    // The filter needs a mesh of its own: writing into the source would deform an already deformed
    // mesh on the next frame. Later calls reuse the copy.
    if (!filter->sharedMesh || filter->sharedMesh == sharedMesh) {
        auto skinned = std::make_shared<Mesh>(*sharedMesh);
        skinned->MarkDynamic();
        filter->SetMesh(skinned);
    }
    Mesh& out = *filter->sharedMesh;

    // Per bone: bind-pose renderer space → bone → world → renderer space now.
    const Matrix4x4 worldToRenderer = LocalToWorldMatrix(transform()).inverse();
    // Bones that are missing or have no bind pose keep the identity, so their vertices stay in the
    // bind pose.
    std::vector<Matrix4x4> skinning(bones.size(), Matrix4x4::identity());
    for (size_t i = 0; i < bones.size() && i < bindposes.size(); ++i)
        if (bones[i]) skinning[i] = worldToRenderer * LocalToWorldMatrix(bones[i].get()) * bindposes[i];

    const std::vector<Vector3>& vertices = sharedMesh->vertices();
    const std::vector<Vector3>& normals = sharedMesh->normals();
    std::vector<Vector3> v(vertices.size()), n(normals.size());
    const int boneCount = static_cast<int>(skinning.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        // A vertex without an entry follows bone 0 with full weight, the BoneWeight default.
        const BoneWeight w = i < boneWeights.size() ? boneWeights[i] : BoneWeight{};
        const bool first = w.boneIndex0 >= 0 && w.boneIndex0 < boneCount;
        const bool second = w.boneIndex1 >= 0 && w.boneIndex1 < boneCount && w.weight1 > 0;
        // Only usable bones count towards the total: weights 3 and 1 become 0.75 and 0.25, and if
        // the second index is out of range the first bone takes everything.
        const float total = (first ? w.weight0 : 0) + (second ? w.weight1 : 0);
        if (total <= 0) {
            v[i] = vertices[i];
            if (i < n.size()) n[i] = normals[i];
            continue;
        }
        Vector3 p = Vector3::zero(), q = Vector3::zero();
        if (first) {
            const Matrix4x4& m = skinning[static_cast<size_t>(w.boneIndex0)];
            p += m.MultiplyPoint3x4(vertices[i]) * (w.weight0 / total);
            if (i < n.size()) q += m.MultiplyVector(normals[i]) * (w.weight0 / total);
        }
        if (second) {
            const Matrix4x4& m = skinning[static_cast<size_t>(w.boneIndex1)];
            p += m.MultiplyPoint3x4(vertices[i]) * (w.weight1 / total);
            if (i < n.size()) q += m.MultiplyVector(normals[i]) * (w.weight1 / total);
        }
        v[i] = p;
        // Blending shortens normals: two unit normals at right angles, mixed half and half, have
        // length 0.71.
        if (i < n.size()) n[i] = q.normalized();
    }
    out.SetVertices(std::move(v));
    out.SetNormals(std::move(n));
}

}  // namespace vk

// Renderers (meshes here; lines and particles derive from them) and the mesh filter that holds a mesh.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vk {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Component {
public:
    enum class Kind { Mesh, Line, Particles };
    explicit Renderer(Kind kind) : kind_(kind) {}

    Kind kind() const { return kind_; }

    // The shared material is the asset itself: changing it changes every renderer that uses it.
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // This renderer's own copy of its first material, made on first use, so changes stay local.
    Material* material();
    // Own copies of all materials.
    std::vector<std::shared_ptr<Material>>& materials();
    // Installs a material as this renderer's own (no copy is made).
    void SetMaterial(std::shared_ptr<Material> m);

    // Shadows are not drawn; the flags are kept for the scenes that set them.
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    // Within a queue, lower orders draw first (transparent objects still sort by distance first).
    int sortingOrder = 0;

    // World-space box round what is drawn; empty at the object's position when there is nothing.
    virtual Bounds bounds() const;
    // True once a camera drew it during the last frame.
    bool isVisible() const;
    void MarkVisible();

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCallbacks() const override { return false; }

protected:
    std::vector<std::shared_ptr<Material>> materials_;
    bool instanced_ = false;

private:
    friend class RenderSystem;
    Kind kind_;
    long long visibleFrame_ = -10;
    // Its place in the render system's list while it is there, so that it leaves in one step.
    size_t registryIndex_ = SIZE_MAX;
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // A copy of the shared mesh owned by this filter, made on first use, so edits stay local.
    Mesh* mesh();
    void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); owned_ = true; }
    bool wantsFrameCallbacks() const override { return false; }

private:
    bool owned_ = false;
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    // The mesh of the MeshFilter on the same object.
    Mesh* mesh() const;
    Bounds bounds() const override;
};

// The world matrix of a node: parent chain composed, scale included.
Matrix4x4 LocalToWorldMatrix(const Transform* t);
// The box round `local` after transforming it by `m`.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

// A game object with a mesh filter and a mesh renderer, for code-built scenes.
MeshRenderer* AddMeshRenderer(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

}  // namespace vk

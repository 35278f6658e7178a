// Renderer materials (shared and per-object copies), mesh filters and world-space bounds.
#include "engine/render/Renderer.h"
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"

namespace vk {

// Keeps a renderer's materials shared until its own copies are asked for, and works out the world
// boxes that culling uses. The instanced_ flag links the material methods: the shared setters
// clear it, and materials() copies the slots and sets it. Mesh renderers read their mesh from the
// MeshFilter and carry its local box through the parent chain. Enabling a renderer registers it
// with the RenderSystem and disabling it takes it out.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.push_back(std::move(m));
    else materials_[0] = std::move(m);
    instanced_ = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_ = std::move(m);
    instanced_ = false;
}

std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (!instanced_) {
        // Null slots stay null, and a material used in two slots becomes two separate copies.
        for (auto& m : materials_)
            if (m) {
                auto copy = std::make_shared<Material>(*m);
                copy->name = m->name + " (Instance)";
                m = std::move(copy);
            }
        instanced_ = true;
    }
    return materials_;
}

Material* Renderer::material() {
    auto& ms = materials();
    if (ms.empty()) {
        // This new material is already private, as materials() has just set the flag.
        ms.push_back(std::make_shared<Material>(Shader::Find("Standard")));
    }
    return ms[0].get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) materials_.push_back(std::move(m));
    else materials_[0] = std::move(m);
    // Only the first slot is known to be private now; the rest are copied on the next materials() call.
    instanced_ = materials_.size() == 1;
}

Bounds Renderer::bounds() const { return Bounds(transform()->position(), Vector3()); }

// A renderer marked in frame 10 is visible in frames 10 and 11, and no longer in 12.
bool Renderer::isVisible() const { return visibleFrame_ >= Time::frameCount() - 1; }
void Renderer::MarkVisible() { visibleFrame_ = Time::frameCount(); }

void Renderer::OnEnable() { RenderSystem::Get().Add(this); }
void Renderer::OnDisable() {
    // Find can return null, so a renderer disabled when the world or its render system is gone has
    // nothing to leave.
    if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

Mesh* MeshFilter::mesh() {
    if (!owned_ && sharedMesh) {
        // The copy replaces sharedMesh itself, so MeshRenderer, which reads that field, shows the
        // edits.
        sharedMesh = std::make_shared<Mesh>(*sharedMesh);
        sharedMesh->name += " Instance";
    }
    owned_ = true;
    return sharedMesh.get();
}

Mesh* MeshRenderer::mesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Renderer::bounds();
    return TransformBounds(LocalToWorldMatrix(transform()), m->bounds());
}

Matrix4x4 LocalToWorldMatrix(const Transform* t) {
    const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // The parent's matrix stands on the left, so a point goes through the node's own transform
    // first and the root's last.
    return t->parent() ? LocalToWorldMatrix(t->parent()) * local : local;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    // Arvo's method: the new extents are the absolute matrix times the old ones.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e;
    // Absolute values keep negative entries from shrinking the box. A quarter turn about z takes
    // extents (2, 1, 0) to (1, 2, 0).
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m(r, 0)) * local.extents.x + std::fabs(m(r, 1)) * local.extents.y +
               std::fabs(m(r, 2)) * local.extents.z;
    Bounds b;
    b.center = c;
    b.extents = e;
    return b;
}

MeshRenderer* AddMeshRenderer(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    auto* f = go->GetComponent<MeshFilter>();
    if (!f) f = go->AddComponent<MeshFilter>();
    f->sharedMesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
}

}  // namespace vk

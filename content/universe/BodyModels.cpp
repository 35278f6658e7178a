// Body models: unit-diameter spheres with each body's own maps and air, Saturn's rings, and the star's sun,
// corona, light and layer-9 collider. The loaders scale them by diameter (and by the universe scale).
#include "content/universe/BodyModels.h"

#include <cstdint>
#include <memory>
#include <vector>
#include <string>

#include "content/universe/BodyTextures.h"
#include "content/universe/PlanetShading.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "src/universe/AstroBodyData.h"
#include "src/universe/StarModel.h"

namespace universe_content {

namespace {

std::shared_ptr<vk::Material> StarSurfaceMaterial(const std::string& name) {
    auto m = std::make_shared<vk::Material>("Standard");
    m->name = name + " Surface";
    m->SetMainTexture(SurfaceTexture(name));
    m->SetFloat("_Glossiness", 0.08f);
    m->SetColor("_EmissionColor", vk::Color(1, 0.96f, 0.9f, 1));
    return m;
}

// The corona's glow: white, fading from the sun's edge (u = 0) to nothing (u = 1); the material's "_Color"
// gives it the star's colour.
std::shared_ptr<vk::Texture2D> CoronaTexture() {
    static std::shared_ptr<vk::Texture2D> t = [] {
        auto tex = std::make_shared<vk::Texture2D>(64, 2, false);
        tex->wrapMode = vk::TextureWrapMode::Clamp;
        for (int x = 0; x < 64; ++x) {
            const float f = 1.0f - x / 63.0f;
            for (int y = 0; y < 2; ++y) tex->SetPixel(x, y, {1, 1, 1, 0.55f * f * f});
        }
        tex->Apply();
        return tex;
    }();
    return t;
}

// Three crossed rings round the sun, so that the glow shows from any direction.
std::shared_ptr<vk::Mesh> CoronaMesh() {
    static std::shared_ptr<vk::Mesh> mesh = [] {
        const std::shared_ptr<vk::Mesh> ring = vk::Meshes::Ring(0.5f, 1.6f, 96);
        std::vector<vk::Vector3> vertices, normals;
        std::vector<vk::Vector2> uv;
        std::vector<std::uint32_t> triangles;
        const vk::Quaternion turns[] = {vk::Quaternion::identity(), vk::Quaternion::Euler(90, 0, 0),
                                        vk::Quaternion::Euler(0, 0, 90)};
        for (const vk::Quaternion& q : turns) {
            const auto base = static_cast<std::uint32_t>(vertices.size());
            for (int i = 0; i < ring->vertexCount(); ++i) {
                vertices.push_back(q * ring->vertices()[static_cast<size_t>(i)]);
                normals.push_back(q * ring->normals()[static_cast<size_t>(i)]);
                uv.push_back(ring->uv()[static_cast<size_t>(i)]);
            }
            for (std::uint32_t index : ring->triangles()) triangles.push_back(base + index);
        }
        auto m = std::make_shared<vk::Mesh>("Corona");
        m->SetVertices(std::move(vertices));
        m->SetNormals(std::move(normals));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(triangles));
        return m;
    }();
    return mesh;
}

vk::GameObject* Planet(const std::string& name, vk::Transform* parent, bool local) {
    vk::GameObject* root = vk::GameObject::Create(name + (local ? " Local" : " Scaled"), parent);
    vk::AddMeshRenderer(root, PlanetMesh(12), PlanetSurfaceMaterial(name));
    root->AddComponent<SphereDetail>();
    if (const AtmosphereLook* air = AtmosphereOf(name)) AddAtmosphere(root, *air);
    // Scaled models hide icons and the sun behind them (the loader puts them on layer 8).
    if (!local) root->AddComponent<vk::SphereCollider>()->SetRadius(0.5f);
    if (name == "Saturn") {
        vk::GameObject* rings = vk::GameObject::Create("Rings", root->transform());
        auto material = std::make_shared<vk::Material>("Unlit/Transparent");
        material->name = "Saturn Rings";
        material->SetMainTexture(RingTexture());
        // From the C ring's inner edge to the A ring's outer edge, in units of the planet's diameter.
        vk::AddMeshRenderer(rings, vk::Meshes::Ring(0.62f, 1.14f, 128), material);
    }
    return root;
}

vk::GameObject* StarModelObject(const std::string& name, vk::Transform* parent, bool local) {
    vk::GameObject* root = vk::GameObject::Create(name + (local ? " Local" : " Scaled"), parent);
    vk::GameObject* sunNode = vk::GameObject::Create("Sun", root->transform());
    // The painted sun is laid by the mesh's uv, which the planets' cube spheres do not carry seamlessly.
    static const std::shared_ptr<vk::Mesh> sphere = vk::Meshes::Sphere(0.5f, 96, 48);
    vk::MeshRenderer* sun = vk::AddMeshRenderer(sunNode, sphere, StarSurfaceMaterial(name));

    vk::GameObject* coronaNode = vk::GameObject::Create("Corona", root->transform());
    auto coronaMaterial = std::make_shared<vk::Material>("Unlit/Transparent");
    coronaMaterial->name = name + " Corona";
    coronaMaterial->SetMainTexture(CoronaTexture());
    vk::MeshRenderer* corona = vk::AddMeshRenderer(coronaNode, CoronaMesh(), coronaMaterial);

    auto* model = root->AddComponent<StarModel>();
    model->sun = sun;
    model->corona = corona;
    if (!local) {
        // The star's light in scaled space reaches far beyond the outer planets at any universe scale.
        vk::GameObject* lightNode = vk::GameObject::Create("Light", root->transform());
        auto* light = lightNode->AddComponent<vk::Light>();
        light->type = vk::LightType::Point;
        light->range = 1e12f;
        model->scaledSpaceLight = light;
        // The star search finds stars by their collider on layer 9.
        root->SetLayer(9);
        root->AddComponent<vk::SphereCollider>()->SetRadius(0.5f);
    }
    return root;
}

}  // namespace

void RegisterBodyModels(const AstroBodyData* body) {
    const std::string name = body->astroName;
    const bool star = body->astroKind == AstroKind::Star;
    vk::Templates::Register(name + " Scaled", [name, star](vk::Transform* parent) {
        return star ? StarModelObject(name, parent, false) : Planet(name, parent, false);
    });
    vk::Templates::Register(name + " Local", [name, star](vk::Transform* parent) {
        return star ? StarModelObject(name, parent, true) : Planet(name, parent, true);
    });
}

}  // namespace universe_content

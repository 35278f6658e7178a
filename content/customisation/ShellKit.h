// Pieces the shell templates are built from: materials, procedural meshes and textures, lamps, colliders and
// the contact shadow.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "src/customisation/BeaconShell.h"

namespace shell_kit {

// Every shell stands on its origin; the console room's doors need about this much room.
constexpr float kWidth = 2.5f;
constexpr float kHeight = 3.5f;

struct Look {
    vk::Color color = vk::Color::white();
    std::shared_ptr<vk::Texture2D> texture;
    float gloss = 0.3f;
    float metal = 0.0f;
    vk::Color emission = vk::Color(0, 0, 0, 1);
    std::shared_ptr<vk::Texture2D> emissionMap;
    vk::Vector2 tiling{1, 1};
};

// A fresh material per shell, on the standard shader (drawn with a depth pre-pass once it fades) or on the
// game's shell shader.
std::shared_ptr<vk::Material> MakeMaterial(bool standard, const Look& look);
// A see-through material (lamp glass), in Fade mode on the standard shader or at that opacity on the shell shader.
std::shared_ptr<vk::Material> MakeGlass(bool standard, const vk::Color& tint, float opacity, const vk::Color& emission);

// The shell's root object with its shell component (standardShader set before it wakes).
template <class T>
T* Root(const std::string& name, vk::Transform* parent, bool standard) {
    vk::GameObject* go = vk::GameObject::Create(name, parent);
    T* shell = go->AddComponent<T>();
    shell->standardShader = standard;
    return shell;
}

// A child with the mesh and material, its vertices shaded darker toward the ground (contact darkening); the
// renderer is listed among the shell's visuals unless `visual` is false.
vk::MeshRenderer* Part(ExteriorShell* shell, vk::Transform* parent, const std::string& name, std::shared_ptr<vk::Mesh> mesh,
                       std::shared_ptr<vk::Material> material, const vk::Vector3& position,
                       const vk::Vector3& euler = vk::Vector3::zero(), bool visual = true);

// A box whose faces map the texture by size in metres (`tile` metres a repeat), so panels keep their scale.
std::shared_ptr<vk::Mesh> TiledBox(const vk::Vector3& size, float tile);
// A lumpy rock: a sphere pushed in and out by noise, flattened at its foot.
std::shared_ptr<vk::Mesh> Boulder(const vk::Vector3& size, float roughness, int seed);

// 256² textures made from noise; cached, since shells never change their pixels.
using Painter = std::function<vk::Color(float u, float v)>;
std::shared_ptr<vk::Texture2D> Paint(const std::string& key, int size, const Painter& painter);
float Fbm(float u, float v, float frequency, int seed);

// Merges the shell's visuals that share a material into one renderer each (fewer draws for the same
// picture); emissive parts stay listed as emissives. Call once every part is placed.
void CombineParts(BeaconShell* beacon, ExteriorShell* shell);

// The beacon lamp at `position`: a bulb, its glass, a point light and a flare, wired into the shell.
void AddBeacon(BeaconShell* shell, const vk::Vector3& position, const vk::Color& light, float radius);
// The contact shadow under the shell.
void AddContactShadow(ExteriorShell* shell, float radius);
// Box and capsule colliders, listed in the shell's colliders.
void AddBoxCollider(ExteriorShell* shell, const vk::Vector3& center, const vk::Vector3& size);
void AddCapsuleCollider(ExteriorShell* shell, const vk::Vector3& center, float radius, float height);

}  // namespace shell_kit

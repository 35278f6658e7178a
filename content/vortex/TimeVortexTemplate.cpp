// The time vortex template: a long bent tunnel of churning blue and violet light on its own layer, the camera
// that looks down it, a light for the vessel inside, and the space tunnel's streaks.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Noise.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/persistence/DontDestroy.h"
#include "src/vortex/SpaceTunnel.h"
#include "src/vortex/TimeVortex.h"
#include "src/vortex/VortexAnimation.h"

namespace {

using vk::Color;
using vk::GameObject;
using vk::Vector3;

// Only the vortex camera draws this layer (and the vessel's own, layer 0).
constexpr int kVortexLayer = 11;
constexpr float kTubeRadius = 12;
constexpr float kTubeLength = 420;
constexpr int kBones = 14;
// How many times the pattern repeats along the tube.
constexpr float kLengthRepeat = 6;

float Smooth(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Tiles both ways: u runs along the tube, v round it. Slow swirling bands with bright filaments in them.
std::shared_ptr<vk::Texture2D> VortexTexture() {
    constexpr int kSize = 256;
    constexpr float kTau = 6.2831853f;
    auto texture = std::make_shared<vk::Texture2D>(kSize, kSize);
    texture->name = "Vortex Swirl";
    const Color deep(0.02f, 0.01f, 0.12f, 1), indigo(0.16f, 0.06f, 0.46f, 1), blue(0.12f, 0.45f, 1.0f, 1),
        violet(0.72f, 0.22f, 0.88f, 1), glow(0.85f, 0.95f, 1.0f, 1);
    std::vector<Color> pixels(static_cast<size_t>(kSize * kSize));
    for (int j = 0; j < kSize; ++j) {
        for (int i = 0; i < kSize; ++i) {
            const float u = static_cast<float>(i) / kSize, v = static_cast<float>(j) / kSize;
            const float cu = std::cos(kTau * u), su = std::sin(kTau * u), cv = std::cos(kTau * v), sv = std::sin(kTau * v);
            // Two periodic noise samples, one per circle, so the pattern has no seams.
            const float n = 0.5f * vk::Noise::Fbm(Vector3(cu, su, cv) * 1.6f, 4, 5) +
                            0.5f * vk::Noise::Fbm(Vector3(su, cu, sv) * 1.6f + Vector3(7, 3, 1), 4, 9);
            // Spiral bands: whole turns in u and v keep the tiling.
            const float band = 0.5f + 0.5f * std::sin(kTau * (2 * u + 3 * v) + 5.0f * (n - 0.5f));
            const float filament = std::pow(0.5f + 0.5f * std::sin(kTau * (5 * u - 2 * v) + 7.0f * n), 18.0f);
            Color c = Color::Lerp(deep, indigo, Smooth(0.15f, 0.55f, band));
            c = Color::Lerp(c, blue, Smooth(0.55f, 0.9f, band) * 0.85f);
            c = Color::Lerp(c, violet, Smooth(0.6f, 0.8f, n) * 0.6f);
            c = Color::Lerp(c, glow, filament * 0.8f);
            c.a = 1;
            pixels[static_cast<size_t>(j * kSize + i)] = c;
        }
    }
    texture->SetPixels(pixels);
    texture->Apply();
    return texture;
}

// The tube along +Y (the bones' length axis), seen from inside, with u along it and v round it.
std::shared_ptr<vk::Mesh> TubeMesh() {
    auto tube = vk::Meshes::Tube(kTubeRadius, kTubeLength, 40, kBones * 4, true, kLengthRepeat);
    const vk::Quaternion toY = vk::Quaternion::Euler(-90, 0, 0);
    std::vector<Vector3> vertices = tube->vertices(), normals = tube->normals();
    for (Vector3& p : vertices) p = toY * p;
    for (Vector3& n : normals) n = toY * n;
    std::vector<vk::Vector2> uv = tube->uv();
    for (vk::Vector2& t : uv) t = {t.y, t.x};
    tube->SetVertices(std::move(vertices));
    tube->SetNormals(std::move(normals));
    tube->SetUV(std::move(uv));
    tube->name = "Vortex Tube";
    return tube;
}

GameObject* Tube(GameObject* vortexObject, VortexAnimation* animation) {
    GameObject* go = GameObject::Create("Tube", vortexObject->transform());
    go->SetLayer(kVortexLayer);
    // The tube starts behind the camera and runs away along the vortex's forward axis.
    go->transform()->SetLocalPosition({0, 0, -30});
    go->transform()->SetLocalEulerAngles({90, 0, 0});

    const float step = kTubeLength / (kBones - 1);
    std::vector<vk::Ref<vk::Transform>> bones;
    vk::Transform* parent = go->transform();
    for (int b = 0; b < kBones; ++b) {
        GameObject* bone = GameObject::Create(b == 0 ? "Bone" : "Bone." + std::string(b < 10 ? "00" : "0") + std::to_string(b),
                                              parent);
        bone->transform()->SetLocalPosition({0, b == 0 ? 0 : step, 0});
        bones.emplace_back(bone->transform());
        parent = bone->transform();
    }

    auto* renderer = go->AddComponent<vk::SkinnedMeshRenderer>();
    renderer->sharedMesh = TubeMesh();
    renderer->bones = bones;
    renderer->RecalculateBindposes();
    // Each vertex follows the two bones it lies between, in proportion to its distance along the tube.
    for (const Vector3& p : renderer->sharedMesh->vertices()) {
        const float along = std::clamp(p.y / step, 0.0f, static_cast<float>(kBones - 1));
        const int first = std::min(static_cast<int>(along), kBones - 2);
        const float w = along - static_cast<float>(first);
        renderer->boneWeights.push_back({first, first + 1, 1 - w, w});
    }
    auto material = std::make_shared<vk::Material>("Unlit/Texture");
    material->name = "Vortex";
    material->SetMainTexture(VortexTexture());
    renderer->SetSharedMaterial(material);
    renderer->shadowCastingMode = vk::ShadowCastingMode::Off;

    animation->parent = bones.front();
    animation->meshRenderer = renderer;
    return go;
}

GameObject* SpaceTunnelObject(vk::Transform* parent) {
    GameObject* go = GameObject::Create("SpaceTunnel", parent);
    auto* tunnel = go->AddComponent<SpaceTunnel>();
    GameObject* streaks = GameObject::Create("Streaks", go->transform());
    // Emitted ahead of the vessel and flying back past it.
    streaks->transform()->SetLocalPosition({0, 0, 90});
    streaks->transform()->SetLocalEulerAngles({0, 180, 0});
    auto* particles = streaks->AddComponent<vk::ParticleSystem>();
    particles->main.playOnAwake = false;
    particles->main.startLifetime = 1.4f;
    particles->main.startSpeed = 120;
    particles->main.startSize = 0.35f;
    particles->main.startColor = Color(0.6f, 0.8f, 1.0f, 0.8f);
    particles->main.maxParticles = 600;
    particles->emission.rateOverTime = 300;
    particles->shape.shapeType = vk::ParticleSystemShapeType::Cone;
    particles->shape.angle = 2;
    particles->shape.radius = 28;
    particles->shape.radiusThickness = 0.3f;
    particles->renderMode = vk::ParticleSystem::RenderMode::Stretch;
    particles->lengthScale = 2;
    particles->velocityScale = 0.08f;
    auto material = std::make_shared<vk::Material>("Particles/Additive");
    material->name = "Space Tunnel";
    material->SetMainTexture(vk::Texture2D::softDotTexture());
    particles->SetSharedMaterial(material);
    tunnel->particleSystem = particles;
    return go;
}

GameObject* TimeVortexTemplate(vk::Transform* parent) {
    GameObject* go = GameObject::Create("TimeVortex", parent);
    go->AddComponent<DontDestroy>();
    auto* vortex = go->AddComponent<TimeVortex>();
    vortex->mousePower = 0.05f;
    vortex->limit = 5.5f;
    vortex->fovIn = 72;
    vortex->fovOut = 45;
    vortex->boxDistance = 15;

    GameObject* vortexObject = GameObject::Create("VortexObject", go->transform());
    vortexObject->SetLayer(kVortexLayer);
    auto* animation = vortexObject->AddComponent<VortexAnimation>();
    animation->speed = 0.5f;
    animation->scale = 0.7f;
    animation->targetAngleX = 3.2f;
    animation->targetAngleZ = -2.1f;
    Tube(vortexObject, animation);
    // The vessel's only light in the tube: cold, from above and behind the camera.
    GameObject* light = GameObject::Create("VortexLight", vortexObject->transform());
    light->transform()->SetLocalEulerAngles({35, 20, 0});
    auto* lamp = light->AddComponent<vk::Light>();
    lamp->type = vk::LightType::Directional;
    lamp->color = Color(0.75f, 0.85f, 1.0f, 1);
    lamp->intensity = 1.3f;
    vortexObject->SetActive(false);
    vortex->vortexObject = vortexObject;

    GameObject* rig = GameObject::Create("TimeVortexCamera", go->transform());
    // A little above the axis, looking down at the point of the axis where the steering plane crosses it, so
    // the middle of the screen is the tube's centre line.
    rig->transform()->SetLocalPosition({0, 1.2f, -13});
    rig->transform()->SetLocalRotation(vk::Quaternion::LookRotation({0, -1.2f, vortex->boxDistance}));
    auto* camera = rig->AddComponent<vk::Camera>();
    camera->SetEnabled(false);
    camera->clearFlags = vk::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.01f, 0.0f, 0.04f, 1);
    camera->cullingMask = (1u << kVortexLayer) | 1u;
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 1200;
    camera->fieldOfView = vortex->fovOut;
    camera->depth = 2;
    auto* listener = rig->AddComponent<vk::AudioListener>();
    listener->SetEnabled(false);
    auto* group = rig->AddComponent<CameraComponentsGroup>();
    group->camera = camera;
    group->audioListener = listener;
    vortex->timeVortexCamera = group;

    SpaceTunnelObject(go->transform());
    return go;
}

const vk::TemplateRegistration kTimeVortexTemplate("TimeVortex", TimeVortexTemplate);

}  // namespace

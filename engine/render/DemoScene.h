// The stand-in scene shown while there is no game: a lit planet and moon against the starfield.
#pragma once
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Vector3.h"

namespace vk {

class Camera;
class GameObject;
class Light;
class LensFlare;
class MeshFilter;
class Transform;

struct DemoSceneOptions {
    // Turns the camera slowly round the planet while the mouse leaves it alone.
    bool autoOrbit = true;
    float yaw = -35.0f;    // degrees about the planet's axis
    float pitch = 12.0f;   // degrees above the equator
    float distance = 3.3f; // planet radii
};

struct DemoScene {
    GameObject* root = nullptr;
    Camera* camera = nullptr;
    GameObject* planet = nullptr;
    Light* sun = nullptr;
    float planetRadius = 1.0f;
};

DemoScene BuildDemoScene(const DemoSceneOptions& options = {});

// Orbits its camera round a target: drag with the left mouse button to turn, wheel to zoom.
class DemoOrbit : public Component {
public:
    Transform* target = nullptr;
    float distance = 3.3f;
    float minDistance = 1.4f;
    float maxDistance = 12.0f;
    float yaw = 0.0f;
    float pitch = 10.0f;
    bool autoOrbit = true;
    float autoSpeed = 3.0f;  // degrees per second
    float idleSeconds = 0.0f;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Puts the camera where yaw, pitch and distance say.
    void Apply();

private:
    int token_ = 0;
    bool dragging_ = false;
};

// Turns its node about a local axis at a steady rate.
class DemoSpin : public Component {
public:
    Vector3 axis{0, 1, 0};
    float degreesPerSecond = 2.0f;
    void Update() override;
};

// Hides the sun's flare while the planet stands between it and the camera.
class DemoFlareOcclusion : public Component {
public:
    LensFlare* flare = nullptr;
    Transform* planet = nullptr;
    float radius = 1.0f;
    void LateUpdate() override;
};

// Rebuilds the planet's spheres when the quality level changes their detail.
class DemoDetail : public Component {
public:
    std::vector<Ref<MeshFilter>> spheres;
    void OnEnable() override;
    void OnDisable() override;

private:
    int token_ = 0;
};

}  // namespace vk

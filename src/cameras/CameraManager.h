// The camera manager: owner of the views, the scaled-space camera and its celestial body that observes the universe.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "engine/render/Camera.h"

class AstroBody;
class CameraComponentsGroup;

class CameraManager : public vk::Component, public vk::Singleton<CameraManager> {
public:
    enum class GameCamera { Time_Vortex = 0, Exterior = 1, Interior = 2, Console = 3 };

    // Scaled-space models sit on layer 8 and star colliders on layer 9; the local camera leaves both to the space camera.
    static constexpr unsigned kScaledSpaceMask = (1u << 8) | (1u << 9);
    static constexpr float kDefaultRenderDistance = 5000;

    // The space camera's body (kind Camera): the observer's position in universe space.
    vk::Ref<AstroBody> astroBody;
    // Renders scaled space from where the local camera stands, scaled down.
    vk::Ref<vk::Camera> spaceCamera;
    // The exterior rig around the vessel and the walking player's rig; set by start-up.
    vk::Ref<CameraComponentsGroup> localSpace;
    vk::Ref<CameraComponentsGroup> fpsCamera;

    // The current view: the space camera and the exterior rig draw in Exterior, the walking player's rig in
    // Interior and Console. Panels, orientation and fog come with the panels that own them.
    GameCamera ActiveCamera() const { return activeCamera; }
    void SetActiveCamera(GameCamera view);

    static CameraManager* Instance() { return vk::Singleton<CameraManager>::Instance(); }

    void Awake() override;
    void Start() override;
    // Moves the observer's body to the exterior camera and the space camera to its scaled-space point.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    GameCamera activeCamera = GameCamera::Time_Vortex;
};

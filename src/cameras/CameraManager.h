// The camera manager: owner of the views; here, the space camera's celestial body that observes the universe.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class AstroBody;
class CameraComponentsGroup;

class CameraManager : public vk::Component, public vk::Singleton<CameraManager> {
public:
    enum class GameCamera { Time_Vortex = 0, Exterior = 1, Interior = 2, Console = 3 };

    // The space camera's body (kind Camera): the observer's position in universe space.
    vk::Ref<AstroBody> astroBody;
    // The exterior rig around the vessel and the walking player's rig; set by start-up.
    vk::Ref<CameraComponentsGroup> localSpace;
    vk::Ref<CameraComponentsGroup> fpsCamera;

    // The current view. Switching the rigs, panels and render settings with it comes with the views.
    GameCamera ActiveCamera() const { return activeCamera; }
    void SetActiveCamera(GameCamera view) { activeCamera = view; }

    static CameraManager* Instance() { return vk::Singleton<CameraManager>::Instance(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    GameCamera activeCamera = GameCamera::Time_Vortex;
};

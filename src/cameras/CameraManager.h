// The camera manager: owner of the four views, the sky and scaled-space cameras and the celestial body that observes
// the universe from where the exterior camera stands.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Singleton.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "src/scripting/StateDump.h"

class AstroBody;
class CameraComponentsGroup;

class CameraManager : public vk::Component, public vk::Singleton<CameraManager>, public IDescribeState {
public:
    enum class GameCamera { Time_Vortex = 0, Exterior = 1, Interior = 2, Console = 3 };

    // Scaled-space models sit on layer 8 and star colliders on layer 9; the local cameras leave both to the space
    // cameras, which see nothing else.
    static constexpr unsigned kScaledSpaceMask = (1u << 8) | (1u << 9);
    static constexpr float kDefaultRenderDistance = 5000;

    // The space camera's body (kind Camera): the observer's position in universe space.
    vk::Ref<AstroBody> astroBody;
    // Render scaled space from where the local camera stands, scaled down: the near and the far part of it.
    vk::Ref<vk::Camera> spaceCamera;
    vk::Ref<vk::Camera> farSpaceCamera;
    // The vortex rig (set by the time vortex), the exterior rig around the vessel and the walking player's rig.
    vk::Ref<CameraComponentsGroup> timeVortex;
    vk::Ref<CameraComponentsGroup> localSpace;
    vk::Ref<CameraComponentsGroup> fpsCamera;

    // Raised after every switch, once the cameras are set: the pieces that change with the view (the flight
    // panel's parts, the exterior shell, the interior's visibility and sound, the walking player's body, the
    // switch-view button's icon, the time vortex) follow it.
    vk::Event<GameCamera> viewSwitched;

    static CameraManager* Instance() { return vk::Singleton<CameraManager>::Instance(); }

    GameCamera ActiveCamera() const { return activeCamera; }
    // Switches rigs, screen orientation, render distance and fog in one place.
    void SetActiveCamera(GameCamera view);
    // The sky camera and the space cameras look the given way.
    void SyncCamerasRotation(const vk::Quaternion& rotation);

    // The local camera's far clipping distance: the setting "LocalRenderDistance", 5000 without it.
    static float RenderDistance();
    // Where the exterior view's fog ends: the scene's fog distance kept within [0, render distance].
    static float FogEnd(float fogDistance, float renderDistance);

    void Awake() override;
    void Start() override;
    // Keeps the fields of view together, puts the observer's body where the exterior camera is and places the
    // space cameras in scaled space.
    void LateUpdate() override;
    void OnDestroy() override;
    // The view, which rigs draw, the fog and the exterior camera's reach.
    void DescribeState(vk::JsonValue& out) const override;

private:
    void SetSpaceCamerasEnabled(bool on);
    void ApplyFog(bool exterior);
    GameCamera activeCamera = GameCamera::Time_Vortex;
};

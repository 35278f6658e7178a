// The camera manager's creation, view switching and the late pass that keeps scaled space in step with the vessel.
#include "src/cameras/CameraManager.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSettings.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/DisplayRotation.h"
#include "src/cameras/MouseOrbitImproved.h"
#include "src/cameras/SkyboxCamera.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/core/WorldInfo.h"
#include "src/customisation/CamouflageCircuit.h"
#include "src/hud/FlightUI.h"
#include "src/interior/VORNAKInterior.h"
#include "src/interior/VORNAKPlayer.h"
#include "src/universe/GlobeCoordinates.h"
#include "src/universe/UniverseManager.h"
#include "src/vortex/TimeVortex.h"

// Chooses which camera rig shows the game and keeps the space cameras in step with it.
// SetActiveCamera does the work of a switch: screen rotation, vessel, rigs and fog, and then it
// tells the listeners. LateUpdate does what must follow every frame: field of view, the observer's
// position, the sky's rotation and the manager's place in scaled space. It needs the origin body
// that Start supplies if the universe has none.
void CameraManager::Awake() {
    // A second manager goes before its rigs wake: its sky camera must not take over the sky and then vanish.
    if (Instance() && Instance() != this) gameObject()->SetActive(false);
    if (!ClaimUniqueInstance()) return;
    if (!transform()->parent()) vk::DontDestroyOnLoad(gameObject());
}

// Fills the origin only when it is unset, so a body chosen earlier is kept.
void CameraManager::Start() {
    UniverseManager* universe = UniverseManager::Instance();
    if (universe && !universe->keepAtOrigin && astroBody) universe->keepAtOrigin = astroBody.get();
}

void CameraManager::OnDestroy() { ReleaseInstance(); }

// Read from the settings at each call, so a changed distance reaches the local camera and the fog
// at the next view switch.
float CameraManager::RenderDistance() {
    return vk::SettingsStore::GetFloat("LocalRenderDistance", kDefaultRenderDistance);
}

// Keeps the fog's end within the render distance: 5000 with a render distance of 3000 gives 3000.
// A negative render distance counts as 0, because clamp needs an upper bound no lower than its
// lower one.
float CameraManager::FogEnd(float fogDistance, float renderDistance) {
    return std::clamp(fogDistance, 0.0f, std::max(renderDistance, 0.0f));
}

void CameraManager::SetSpaceCamerasEnabled(bool on) {
    if (spaceCamera) spaceCamera->SetEnabled(on);
    if (farSpaceCamera) farSpaceCamera->SetEnabled(on);
    SkyboxCamera::SetEnabled(on);
}

// Fog needs both the exterior view and a world that asks for it. When it is off, the stored
// distances stay as they were.
void CameraManager::ApplyFog(bool exterior) {
    const WorldInfo* world = WorldInfo::Instance();
    const bool fog = exterior && world && world->usesFog;
    vk::RenderSettings::SetFog(fog);
    if (!fog) return;
    vk::RenderSettings::SetFogEndDistance(FogEnd(world->fogDistance, RenderDistance()));
    vk::RenderSettings::SetFogStartDistance(world->startFogDistance);
}

// Works everything out from the view it is given, without comparing it with the old one, so a
// repeated call applies the state again and notifies the listeners again.
void CameraManager::SetActiveCamera(GameCamera view) {
    activeCamera = view;
    const bool exterior = view == GameCamera::Exterior;
    if (exterior) {
        if (DisplayRotation* rotation = DisplayRotation::Instance()) rotation->SetAllowedRotation();
    } else {
        // Landscape either way round, never portrait, away from the exterior view.
        vk::Screen::SetAutorotate(vk::Orientation::LandscapeLeft, true);
        vk::Screen::SetAutorotate(vk::Orientation::LandscapeRight, true);
        vk::Screen::SetAutorotate(vk::Orientation::Portrait, false);
        vk::Screen::SetAutorotate(vk::Orientation::PortraitUpsideDown, false);
        // Forces landscape first and then hands control back to autorotation, which is now limited
        // to the two landscape sides.
        vk::Screen::SetOrientation(vk::Orientation::LandscapeLeft);
        vk::Screen::SetOrientation(vk::Orientation::AutoRotation);
    }
    TimeVortex* vortex = TimeVortex::Instance();
    if (vortex) vortex->SetVortexEnabled(view == GameCamera::Time_Vortex);
    if (VORNAK* vessel = VORNAK::Instance()) {
        // The hum is muted in the interior view only; the console view does not mute it.
        if (vessel->externalHum) vessel->externalHum->SetMute(view == GameCamera::Interior);
        // From inside the room the shell would wall off the view; everywhere else it is the vessel seen.
        if (vessel->camouflageCircuit) vessel->camouflageCircuit->SetVisible(view != GameCamera::Interior);
    }

    // This is only the starting state for the interior view: LateUpdate switches the space cameras
    // there by the doors and the player.
    SetSpaceCamerasEnabled(exterior);
    if (CameraComponentsGroup* group = localSpace.get()) {
        group->SetGroupEnabled(exterior);
        group->SetRenderDistance(RenderDistance());
    }
    ApplyFog(exterior);

    // A rig that was not assigned is taken from the vortex once and then kept.
    if (!timeVortex && vortex) timeVortex = vortex->timeVortexCamera;
    if (CameraComponentsGroup* group = timeVortex.get()) group->SetGroupEnabled(view == GameCamera::Time_Vortex);
    if (CameraComponentsGroup* group = fpsCamera.get()) {
        group->SetGroupEnabled(view == GameCamera::Interior || view == GameCamera::Console);
        if (view == GameCamera::Console && group->audioListener) group->audioListener->SetEnabled(true);
    }
    // Listeners are called after the rigs and the fog have been switched, so they find the new
    // view in place.
    viewSwitched.Invoke(view);
    if (FlightUI* panel = FlightUI::Instance()) panel->CheckJoysticksVisibility();
}

// LateUpdate calls this for each enabled rig that leads the view. If several do, the last in its
// list decides the rotation.
void CameraManager::SyncCamerasRotation(const vk::Quaternion& rotation) {
    SkyboxCamera::SetCameraRotation(rotation);
    if (spaceCamera) spaceCamera->transform()->SetRotation(rotation);
}

// The order matters: the observer's body is placed beside the vessel first, and the scaled
// position at the end is worked out from it.
void CameraManager::LateUpdate() {
    CameraComponentsGroup* group = localSpace.get();
    VORNAK* vessel = VORNAK::Instance();
    AstroBody* twin = vessel ? vessel->VornakAstroBody.get() : nullptr;

    // The exterior orbit keeps the horizon level: its vertical is the local vertical of the body below.
    if (group && group->mouseOrbitImproved && twin) {
        GlobeCoordinates* probe = GlobeCoordinates::Instance();
        if (AstroBody* body = probe ? probe->Parent() : nullptr) {
            // The vertical runs from the body's centre to the vessel: a vessel at (0, 7000, 0)
            // from the centre gives (0, 1, 0). If the two coincide there is no direction to
            // normalise, and the old axis stays.
            const Vec3d up = twin->Position() - body->Position();
            if (up.sqrMagnitude() > 0) group->mouseOrbitImproved->upAxis = up.normalized().ToVector3();
        } else if (!probe) {
            // A surface scene has no globe: its own up is the vertical.
            group->mouseOrbitImproved->upAxis = vk::Vector3::up();
        }
    }
    if (group) {
        // One field of view serves the rig, both space cameras and the sky; otherwise the layers
        // would not line up when the view zooms.
        const float fov = group->SyncFovs();
        if (spaceCamera) spaceCamera->fieldOfView = fov;
        if (farSpaceCamera) farSpaceCamera->fieldOfView = fov;
        SkyboxCamera::SetFov(fov);
    }
    vk::Camera* local = group ? group->camera.get() : nullptr;
    if (vessel && vessel->monitor && twin && astroBody && local) {
        // The camera's offset from the vessel in the scene is added unscaled to the vessel's
        // position in the universe. With the vessel at x = 1000 and the camera 5 further along,
        // the observer stands at 1005.
        const vk::Vector3 offset = local->transform()->position() - vessel->transform()->position();
        astroBody->SetPosition(twin->Position() + Vec3d(offset));
    }
    // From the walking view space shows through open doors; closed doors shut it out only for a player inside.
    VORNAKInterior* room = vessel ? vessel->interior.get() : nullptr;
    if (activeCamera == GameCamera::Interior && room) {
        VORNAKPlayer* player = VORNAKPlayer::Instance();
        // With the doors closed and the player not inside, neither branch runs and the space
        // cameras stay as they were.
        if (room->Doors()) SetSpaceCamerasEnabled(true);
        else if (player && player->InsideVORNAK()) SetSpaceCamerasEnabled(false);
    }
    // Every rig that leads the view turns the sky and scaled space with it.
    for (CameraComponentsGroup* rig : {timeVortex.get(), localSpace.get(), fpsCamera.get()})
        if (rig && rig->GroupEnabled() && rig->syncSpaceCamerasRotation) SyncCamerasRotation(rig->transform()->rotation());

    // The space cameras stand at the observer's point of scaled space.
    UniverseManager* universe = UniverseManager::Instance();
    AstroBody* reference = universe ? universe->keepAtOrigin.get() : nullptr;
    if (!spaceCamera || !astroBody || !reference) return;
    const Vec3d node(reference->transform()->position());
    // The difference is taken before scaling, so the result is relative to the reference body's
    // node. With a scale of 0.001, an observer 5000 away and the node at 10, it comes to 5000 ×
    // 0.001 + 10 = 15.
    const Vec3d scaled = (astroBody->Position() - reference->Position()) * universe->scale + node;
    transform()->SetPosition(scaled.ToVector3());
}

// A missing rig is written as an empty JSON value, which tells it apart from one that is switched
// off. For single cameras, missing and disabled both read as false.
void CameraManager::DescribeState(vk::JsonValue& out) const {
    out.Set("ActiveCamera", static_cast<int>(activeCamera));
    auto on = [](const vk::Camera* camera) { return camera && camera->enabled(); };
    auto group = [](const CameraComponentsGroup* g) {
        if (!g) return vk::JsonValue();
        vk::JsonValue o;
        o.Set("name", g->gameObject()->name());
        o.Set("GroupEnabled", g->GroupEnabled());
        return o;
    };
    vk::JsonValue rigs;
    rigs.Set("skyboxCamera", SkyboxCamera::Enabled());
    rigs.Set("spaceCamera", on(spaceCamera.get()));
    rigs.Set("farSpaceCamera", on(farSpaceCamera.get()));
    rigs.Set("localSpace", group(localSpace.get()));
    rigs.Set("fpsCamera", group(fpsCamera.get()));
    rigs.Set("timeVortex", group(timeVortex.get()));
    out.Set("rigs", rigs);
    vk::JsonValue fog;
    fog.Set("enabled", vk::RenderSettings::fog());
    fog.Set("start", vk::RenderSettings::fogStartDistance());
    fog.Set("end", vk::RenderSettings::fogEndDistance());
    out.Set("fog", fog);
    const vk::Camera* local = localSpace ? localSpace->camera.get() : nullptr;
    out.Set("localFarClip", local ? vk::JsonValue(local->farClipPlane) : vk::JsonValue());
}

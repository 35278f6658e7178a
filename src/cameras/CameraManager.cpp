// The camera manager's creation, view switching and the late pass that keeps scaled space in step with the vessel.
#include "src/cameras/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/MouseOrbitImproved.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/hud/FlightUI.h"
#include "src/universe/GlobeCoordinates.h"
#include "src/universe/UniverseManager.h"

void CameraManager::Awake() {
    if (!ClaimUniqueInstance()) return;
    if (!transform()->parent()) vk::DontDestroyOnLoad(gameObject());
}

void CameraManager::Start() {
    UniverseManager* universe = UniverseManager::Instance();
    if (universe && !universe->keepAtOrigin && astroBody) universe->keepAtOrigin = astroBody.get();
}

void CameraManager::OnDestroy() { ReleaseInstance(); }

void CameraManager::SetActiveCamera(GameCamera view) {
    activeCamera = view;
    const bool exterior = view == GameCamera::Exterior;
    if (spaceCamera) spaceCamera->SetEnabled(exterior);
    if (CameraComponentsGroup* group = localSpace.get()) {
        if (group->camera) {
            group->camera->SetEnabled(exterior);
            group->camera->farClipPlane = vk::SettingsStore::GetFloat("LocalRenderDistance", kDefaultRenderDistance);
        }
        if (group->mouseOrbitImproved) group->mouseOrbitImproved->SetEnabled(exterior);
    }
    if (CameraComponentsGroup* group = fpsCamera.get())
        if (group->camera) group->camera->SetEnabled(view == GameCamera::Interior || view == GameCamera::Console);
    if (FlightUI* ui = FlightUI::Instance()) {
        if (view == GameCamera::Interior) {
            ui->SetSliders(false);
            ui->SetBottomButtons(false);
            ui->SetTopHUD(false);
        } else {
            ui->SetSliders(true);
            ui->SetBottomButtons(true);
            if (view == GameCamera::Exterior) ui->SetTopHUD(true);
            if (!ui->IsVisible()) ui->Show();
        }
        if (SwitchViewButton* button = SwitchViewButton::Instance()) {
            if (view == GameCamera::Interior || view == GameCamera::Console) button->SetExtIcon();
            else button->SetFPSIcon();
        }
        ui->CheckJoysticksVisibility();
    }
}

void CameraManager::LateUpdate() {
    CameraComponentsGroup* group = localSpace.get();
    vk::Camera* local = group ? group->camera.get() : nullptr;
    VORNAK* vessel = VORNAK::Instance();
    AstroBody* twin = vessel ? vessel->VornakAstroBody.get() : nullptr;
    UniverseManager* universe = UniverseManager::Instance();

    // The exterior orbit turns about the local vertical of the body the vessel is held over.
    if (group && group->mouseOrbitImproved && twin) {
        GlobeCoordinates* probe = GlobeCoordinates::Instance();
        if (AstroBody* body = probe ? probe->Parent() : nullptr) {
            const Vec3d up = twin->Position() - body->Position();
            if (up.sqrMagnitude() > 0) group->mouseOrbitImproved->upAxis = up.normalized().ToVector3();
        }
    }
    if (group && group->mouseOrbitImproved && group->mouseOrbitImproved->isActiveAndEnabled())
        group->mouseOrbitImproved->Apply();
    if (!local) return;
    if (spaceCamera) spaceCamera->fieldOfView = local->fieldOfView;

    if (vessel && vessel->monitor && twin && astroBody) {
        const vk::Vector3 offset = local->transform()->position() - vessel->transform()->position();
        astroBody->SetPosition(twin->Position() + Vec3d(offset));
    }
    if (!spaceCamera || !astroBody || !universe) return;
    AstroBody* reference = universe->keepAtOrigin.get();
    if (!reference) return;
    const Vec3d node(reference->transform()->position());
    const Vec3d scaled = (astroBody->Position() - reference->Position()) * universe->scale + node;
    spaceCamera->transform()->SetPosition(scaled.ToVector3());
    spaceCamera->transform()->SetRotation(local->transform()->rotation());
}

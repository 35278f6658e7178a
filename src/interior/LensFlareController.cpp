// Lamp flares: brightness over the viewer's distance.
#include "src/interior/LensFlareController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/CameraManager.h"
#include "src/cameras/MouseOrbitImproved.h"

// Sets a lamp flare's brightness every frame to fall off with viewing distance, after copying the
// light's colour to it once at load. An ordinary lamp measures from the main camera. The shell
// lamp takes its distance from the exterior orbit rig and goes dark in the interior and console
// views. Without a camera manager the authored brightness is used unscaled.
void LensFlareController::Awake() {
    lensFlare = GetComponent<vk::LensFlare>();
    light = GetComponent<vk::Light>();
    if (lensFlare && light) lensFlare->color = light->color;
}

void LensFlareController::Update() {
    vk::LensFlare* flare = lensFlare.get();
    if (!flare) return;
    CameraManager* cameras = CameraManager::Instance();
    if (!cameras) {
        flare->brightness = brightness;
        return;
    }
    float distance = 0;
    if (!shellLamp) {
        vk::Camera* viewer = vk::Camera::main();
        if (!viewer) return;
        distance = vk::Vector3::Distance(viewer->transform()->position(), transform()->position());
    } else {
        switch (cameras->ActiveCamera()) {
            case CameraManager::GameCamera::Exterior: {
                // Stands in until the orbit rig is found: with the default brightness 1 and
                // multiplier 6, a distance of 10 gives 0.6.
                distance = 10;
                CameraComponentsGroup* group = cameras->localSpace.get();
                if (group && group->mouseOrbitImproved) distance = group->mouseOrbitImproved->distanceSmooth;
                break;
            }
            case CameraManager::GameCamera::Interior:
            case CameraManager::GameCamera::Console: flare->brightness = 0; return;
            // The vortex view has no rig of its own yet: the flare keeps its last brightness.
            case CameraManager::GameCamera::Time_Vortex: return;
        }
    }
    flare->brightness = multiplier * (brightness / distance);
}

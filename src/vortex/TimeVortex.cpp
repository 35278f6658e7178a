// The time vortex's single instance, its entering and leaving, and the steering of the vessel in the tube.
#include "src/vortex/TimeVortex.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "src/cameras/CameraComponentsGroup.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"
#include "src/core/VORNAKAstroBody.h"
#include "src/hud/FlightUI.h"
#include "src/hud/HealthBars.h"
#include "src/vortex/VortexAnimation.h"

namespace {
vk::Camera* VortexCamera(const TimeVortex& vortex) {
    CameraComponentsGroup* group = vortex.timeVortexCamera.get();
    return group ? group->camera.get() : nullptr;
}
}  // namespace

void TimeVortex::Awake() {
    if (!ClaimUniqueInstance()) return;
    if (!transform()->parent()) vk::DontDestroyOnLoad(gameObject());
    // Set up at creation rather than at the first frame: the vessel builds the vortex at its first take-off
    // and switches to the vortex view in that same frame.
    if (!vortexAnimation) vortexAnimation = GetComponentInChildren<VortexAnimation>(true);
    if (vk::Camera* camera = VortexCamera(*this)) {
        camera->SetEnabled(false);
        camera->fieldOfView = fovOut;
    }
    // The camera manager switches this rig with the vortex view; a vortex made after it hands the rig over.
    if (CameraManager* cameras = CameraManager::Instance())
        if (!cameras->timeVortex) cameras->timeVortex = timeVortexCamera;
}

void TimeVortex::OnDestroy() { ReleaseInstance(); }

void TimeVortex::SetVortexEnabled(bool value) {
    _vortexEnabled = value;
    if (vortexObject) vortexObject->SetActive(value);
    VORNAK* vessel = VORNAK::Instance();
    if (vessel && vessel->VornakAstroBody) vessel->VornakAstroBody->SetEnabled(!value);
    // Only a vessel carried by the vortex is put on its axis; a view change elsewhere moves nothing.
    if (value && vessel && vessel->transform()->parent() == transform())
        vessel->transform()->SetLocalPosition(vk::Vector3::zero());
    if (FlightUI* ui = FlightUI::Instance()) {
        ui->CheckJoysticksVisibility();
        ui->SetTopHUD(!value);
    }
    if (HealthBars* bars = HealthBars::Instance()) {
        if (value) bars->Hide();
        else bars->Show();
    }

    fovTween.Kill();
    if (vk::Camera* camera = VortexCamera(*this)) {
        vk::Ref<vk::Camera> ref(camera);
        fovTween = vk::Tween::FieldOfView([ref] { return ref ? ref->fieldOfView : 0.0f; },
                                          [ref](float v) { if (ref) ref->fieldOfView = v; }, value ? fovIn : fovOut,
                                          value ? 2.0f : 1.0f)
                       .SetTarget(camera);
    }
}

void TimeVortex::Update() {
    if (!vortexObject || !vortexObject->activeInHierarchy()) return;
    VORNAK* vessel = VORNAK::Instance();
    if (!vessel) return;
    if (vk::Rigidbody* body = vessel->rigidbody.get()) {
        body->SetIsKinematic(false);
        body->SetVelocity(vk::Vector3::zero());
    }

    vk::Vector3 screenPoint(static_cast<float>(vk::Screen::width()) * 0.5f,
                            static_cast<float>(vk::Screen::height()) * 0.5f, 0);
    float rate = 0.5f;
    if (vk::Input::touchSupported() && vk::Input::touchCount() > 0) {
        const vk::Vector2 p = vk::Input::GetTouch(0).position;
        screenPoint = {p.x, p.y, 0};
        rate = 1;
    } else if (vk::Input::GetMouseButton(0)) {
        screenPoint = vk::Input::mousePosition();
        rate = 1;
    }
    screenPoint.z = boxDistance;
    vk::Camera* camera = VortexCamera(*this);
    mousePosition = camera ? camera->ScreenToWorldPoint(screenPoint) : transform()->position();
    // The offset is measured in the vortex's own frame, so the tube may stand anywhere in the world.
    const vk::Vector3 pointer = transform()->InverseTransformPoint(mousePosition);

    const float dt = vk::Time::deltaTime();
    const float follow = vk::Mathf::Clamp01(dt * mousePower);
    x += (pointer.x - x) * follow;
    y += (pointer.y - y) * follow;
    x = vk::Mathf::Clamp(x, -limit, limit);
    y = vk::Mathf::Clamp(y, -limit, limit);

    // The stabiliser pitches the vessel with its height in the tube.
    vessel->angleAttack = vk::Vector3(0, 1, y / limit);
    vk::Transform* t = vessel->transform();
    t->SetLocalPosition(vk::Vector3::Lerp(t->localPosition(), {x, y, 0}, vk::Mathf::Clamp01(rate * dt)));
}

void TimeVortex::DescribeState(vk::JsonValue& out) const {
    out.Set("VortexEnabled", _vortexEnabled);
    using vk::Json::ToJson;
    out.Set("x", ToJson(x));
    out.Set("y", ToJson(y));
    out.Set("limit", ToJson(limit));
    vk::JsonValue pointer = vk::JsonValue::MakeObject();
    pointer.Set("x", ToJson(mousePosition.x));
    pointer.Set("y", ToJson(mousePosition.y));
    pointer.Set("z", ToJson(mousePosition.z));
    out.Set("mousePosition", pointer);
    const vk::Camera* camera = VortexCamera(*this);
    out.Set("fieldOfView", camera ? ToJson(camera->fieldOfView) : vk::JsonValue());
    out.Set("cameraEnabled", camera ? camera->enabled() : false);
}

// The orbit controllers' frame: input, limits, critically damped smoothing and placing the node on its orbit.
#include "src/cameras/MouseOrbitImproved.h"

#include <algorithm>
#include <vector>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/ui/EventSystem.h"
#include "src/cameras/CameraManager.h"
#include "src/core/VORNAK.h"

namespace {
// The single-precision 0.02 of the mouse turn.
constexpr float kMouseFactor = 0.019999999552965164f;
constexpr float kTouchFactor = 0.001f;
}  // namespace

void OrbitController::Start() {
    const vk::Vector3 e = transform()->eulerAngles();
    // The horizontal angle x is the turn about the vertical axis, hence the swapped components.
    // The smoothed angles start equal to them, so the first frame does not swing.
    x = e.y;
    y = e.x;
    xSmooth = x;
    ySmooth = y;
}

void OrbitController::DescribeState(vk::JsonValue& out) const {
    out.Set("target", target ? vk::JsonValue(target->gameObject()->name()) : vk::JsonValue());
    out.Set("x", x);
    out.Set("y", y);
    out.Set("xSmooth", xSmooth);
    out.Set("ySmooth", ySmooth);
    out.Set("distance", distance);
    out.Set("distanceSmooth", distanceSmooth);
}

void MouseOrbitImproved::DescribeState(vk::JsonValue& out) const {
    OrbitController::DescribeState(out);
    out.Set("angleOffset", angleOffset);
}

bool OrbitController::IsPointerOverUI(vk::Vector2 screenPoint) {
    // One untagged hit is enough to block the point, even if tagged elements lie there too; no
    // hits at all leaves it free.
    for (const vk::RaycastResult& hit : vk::EventSystem::RaycastAll(screenPoint))
        if (hit.gameObject && !hit.gameObject->CompareTag("TouchInputController")) return true;
    return false;
}

bool OrbitController::ReadTouches() {
    if (!vk::Input::touchSupported() || vk::Input::touchCount() == 0) return false;
    std::vector<vk::Touch> kept;
    for (int i = 0; i < vk::Input::touchCount(); ++i) {
        const vk::Touch t = vk::Input::GetTouch(i);
        if (!IsPointerOverUI(t.position)) kept.push_back(t);
    }
    // Fingers over the interface have been dropped by now, so one on a panel and one beside it
    // still turn the camera. Three or more kept fingers do nothing.
    if (kept.size() == 1 && kept[0].phase == vk::TouchPhase::Moved) {
        x += kept[0].deltaPosition.x * xSpeed * kTouchFactor;
        y += kept[0].deltaPosition.y * ySpeed * kTouchFactor;
    } else if (kept.size() == 2) {
        const vk::Vector2 a = kept[0].position, b = kept[1].position;
        // Subtracting the deltas gives last frame's positions. Fingers going from 300 to 280 apart
        // add 20 to the distance at a multiplier of 1.
        const vk::Vector2 a0 = a - kept[0].deltaPosition, b0 = b - kept[1].deltaPosition;
        // Pinching in moves away, spreading moves closer.
        distance += ((a0 - b0).magnitude() - (a - b).magnitude()) * pinchMultiplier;
    }
    // True even when every finger was over the interface, so callers do not fall back to the
    // mouse.
    return true;
}

void OrbitController::TurnWithMouse() {
    // The horizontal turn grows with the distance: an axis value of 1 at distance 5 and speed 120
    // gives 12 degrees, while the vertical turn below gives 2.4 at any distance.
    x += vk::Input::GetAxis("Mouse X") * xSpeed * distance * kMouseFactor;
    y -= vk::Input::GetAxis("Mouse Y") * ySpeed * kMouseFactor;
}

void OrbitController::ClampDistance() { distance = vk::Mathf::Clamp(distance, distanceMin, distanceMax); }

vk::Quaternion OrbitController::SmoothAngles(float dt) {
    // One turn is added or removed before the limits apply, so 370 counts as 10 instead of being
    // cut to the upper limit.
    if (y < -360) y += 360;
    if (y > 360) y -= 360;
    y = vk::Mathf::Clamp(y, yMinLimit, yMaxLimit);
    // SmoothDamp keeps its speed in xVelocity between calls, so nothing else should reset it
    // during a move. The horizontal angle is left unwrapped, which spares the smoothing a jump at
    // a full turn.
    xSmooth = vk::Mathf::SmoothDamp(xSmooth, x, xVelocity, smoothTime, dt);
    ySmooth = vk::Mathf::SmoothDamp(ySmooth, y, yVelocity, smoothTime, dt);
    // The angles are applied first and then tilted to the orbit's vertical; with the world's up as
    // axis the tilt changes nothing.
    return Frame() * vk::Quaternion::Euler(ySmooth, xSmooth, 0);
}

void OrbitController::Place(const vk::Quaternion& rotation, float dt) {
    distanceSmooth = vk::Mathf::SmoothDamp(distanceSmooth, distance, smoothVelocity, smoothTime, dt);
    transform()->SetRotation(rotation);
    // The offset points backward along the rotation, which puts the target ahead. Callers must
    // have checked that there is a target.
    transform()->SetPosition(target->position() + rotation * vk::Vector3(0, 0, -distanceSmooth));
}

void MouseOrbit::LateUpdate() {
    if (!target) return;
    const float dt = vk::Time::deltaTime();
    const bool touched = ReadTouches();
    if (!touched && vk::Input::GetMouseButton(0)) {
        const vk::Vector3 pointer = vk::Input::mousePosition();
        // The pointer is tested every frame the button is held, so a drag pauses while it crosses
        // a panel.
        if (!IsPointerOverUI({pointer.x, pointer.y})) TurnWithMouse();
    }
    if (!touched) {
        distance += vk::Input::mouseScrollDelta().y * wheelSensibility;
        ClampDistance();
    }
    const vk::Quaternion rotation = SmoothAngles(dt);
    Place(rotation, dt);
    transform()->LookAt(target->position(), upAxis);
}

void MouseOrbitImproved::LateUpdate() {
    if (!target) return;
    const float dt = vk::Time::deltaTime();
    // Without touch the mouse turns only while the cursor is captured (hidden).
    if (!ReadTouches() && !vk::Input::cursorVisible()) TurnWithMouse();
    distance += vk::Input::mouseScrollDelta().y * wheelSensibility;
    ClampDistance();
    const vk::Quaternion rotation = SmoothAngles(dt);

    VORNAK* vessel = VORNAK::Instance();
    if (vessel && target.get() == vessel->transform()) {
        targetAngleOffset = vessel->FlyMode() ? flyModeAngleOffset : 0;
        // Eases by a share of the remaining gap: at 0.02 s a frame, an offset of 0 heading for 5
        // first becomes 0.2.
        angleOffset = vk::Mathf::Lerp(angleOffset, targetAngleOffset, 2 * dt);
    } else {
        // Any other target drops the shift at once, without easing.
        angleOffset = 0;
    }
    // The wheel acts a second time through its axis, as the authored rigs expect.
    distance += vk::Input::GetAxis("Mouse ScrollWheel") * -5;
    ClampDistance();
    Place(rotation, dt);
    // Looking to the right of the target moves it left of the screen's centre. The right axis is
    // read after Place, so it belongs to this frame's rotation.
    transform()->LookAt(target->position() + transform()->right() * angleOffset, upAxis);
    // Runs last because LookAt has just settled the rotation that the other cameras must share.
    if (CameraManager* cameras = CameraManager::Instance()) cameras->SyncCamerasRotation(transform()->rotation());
}

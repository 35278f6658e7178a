// The celestial orbit camera's frame: eased zoom, drag and pinch input, the turn about the target, and the
// camera body's universe position taken from where its node ends up.
#include "src/cameras/CelestialCameraOrbit.h"

#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "src/universe/AstroBody.h"
#include "src/universe/UniverseManager.h"

namespace {
// Eases the orbit distance toward the requested one each late frame, turns drags into angular
// velocities and pinches or wheel turns into a zoom step, then swings the node about the target.
// The node is placed in scene units first, and the camera body's universe position is derived from
// it afterwards. Velocities and the requested distance carry over between frames, so motion fades
// out after the input ends. SetTarget switches the component on and off, and a frame that finds no
// target switches it off too.
constexpr double kTouchFactor = 0.0010000000474974513;
constexpr double kMouseFactor = 0.019999999552965164;
// The clamped factor keeps a long frame from overshooting: with dt at 0.5 s, the distance factor
// of 2.5 counts as 1 and lands exactly on the goal.
double Lerp(double a, double b, double t) { return a + (b - a) * std::clamp(t, 0.0, 1.0); }
}  // namespace

void CelestialCameraOrbit::Awake() {
    ClaimInstance();
    if (!astroBody) astroBody = GetComponent<AstroBody>();
}

void CelestialCameraOrbit::SetTarget(AstroBody* body) {
    if (!body) {
        targetAstroBody.reset();
        target.reset();
        SetEnabled(false);
        return;
    }
    targetAstroBody = body;
    target = body->transform();
    SetEnabled(true);
}

void CelestialCameraOrbit::LateUpdate() {
    const double dt = vk::Time::deltaTime();
    distance = Lerp(distance, lerpDistance, dt * 5);
    zoomMagnitude = 0;
    if (!target) {
        SetEnabled(false);
        return;
    }
    if (vk::Input::isMobilePlatform()) {
        if (vk::Input::touchCount() == 1) {
            const vk::Touch t = vk::Input::GetTouch(0);
            if (t.phase == vk::TouchPhase::Moved) {
                velocityX += xSpeed * t.deltaPosition.x * kTouchFactor;
                velocityY += ySpeed * t.deltaPosition.y * kTouchFactor;
            }
        } else if (vk::Input::touchCount() == 2) {
            const vk::Touch a = vk::Input::GetTouch(0), b = vk::Input::GetTouch(1);
            const double before = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).magnitude();
            const double now = (a.position - b.position).magnitude();
            // Closing fingers give a positive value and move the camera away: a gap shrinking from
            // 200 to 180 at 0.02 s a frame yields 20 * 0.025 * 0.02 = 0.01.
            zoomMagnitude = pinchMultiplier * (before - now) * dt;
        }
    } else if (vk::Input::GetMouseButton(0)) {
        velocityX += xSpeed * vk::Input::GetAxis("Mouse X") * kMouseFactor;
        velocityY += ySpeed * vk::Input::GetAxis("Mouse Y") * kMouseFactor;
    } else {
        zoomMagnitude = wheelSensibility * vk::Input::mouseScrollDelta().y * std::clamp(distance, 30.0, 100.0) * dt;
    }
    // Planets and moons are small beside a star: the same wheel turn covers far more of their range.
    if (!targetAstroBody || targetAstroBody->astroKind != AstroKind::Star) zoomMagnitude *= 100;
    // The step is a share of the requested distance, so zooming feels alike near and far.
    // std::clamp needs distanceMin to be no greater than distanceMax.
    lerpDistance = std::clamp(lerpDistance + lerpDistance * zoomMagnitude * target->localScale().x, distanceMin, distanceMax);

    vk::Transform* self = transform();
    const vk::Vector3 centre = target->position();
    self->RotateAround(centre, self->right(), static_cast<float>(-velocityY));
    // Upside down, a horizontal drag turns the other way about the world's up, so it keeps its sense on screen.
    const float tilt = vk::Vector3::Angle(self->up(), vk::Vector3::up());
    self->RotateAround(centre, vk::Vector3::up(), static_cast<float>(tilt < 90 ? velocityX : -velocityX));
    // The position is rebuilt from the new rotation, so the target lies straight ahead at exactly
    // the eased distance.
    self->SetPosition(centre + self->rotation() * vk::Vector3(0, 0, static_cast<float>(-distance)));
    velocityX = Lerp(velocityX, 0, smoothTime * dt);
    velocityY = Lerp(velocityY, 0, smoothTime * dt);

    UniverseManager* universe = UniverseManager::Instance();
    // The node's scene position counts as the offset from the target, so the target's node has to
    // stand at the scene origin. The scale test keeps the division defined.
    if (astroBody && targetAstroBody && universe && universe->scale > 0)
        astroBody->SetPosition(targetAstroBody->Position() + Vec3d(self->position()) / universe->scale);
}

void CelestialCameraOrbit::DescribeState(vk::JsonValue& out) const {
    out.Set("target", targetAstroBody ? vk::JsonValue(targetAstroBody->gameObject()->name()) : vk::JsonValue());
    out.Set("distance", distance);
    out.Set("lerpDistance", lerpDistance);
    out.Set("distanceMin", distanceMin);
    out.Set("distanceMax", distanceMax);
    out.Set("velocityX", velocityX);
    out.Set("velocityY", velocityY);
}

// Camera registration, projection and the conversions between world, viewport and screen points.
#include "engine/render/Camera.h"
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"

namespace vk {

// Registers enabled cameras with RenderSystem and converts points between world, viewport and
// screen. A world point passes through ToView, ProjectionMatrix and the divide by w to the
// viewport, and then into the camera's rect in pixels. The way back undoes this with trigonometry
// or the orthographic size instead of a matrix inverse, and rays are built on it. Sizes come from
// targetTexture when set, else from Screen.
void Camera::OnEnable() { RenderSystem::Get().Add(this); }
void Camera::OnDisable() {
    if (auto* rs = RenderSystem::Find()) rs->Remove(this);
}

Camera* Camera::main() {
    auto* rs = RenderSystem::Find();
    if (!rs) return nullptr;
    for (Camera* c : rs->cameras())
        if (c->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (auto* rs = RenderSystem::Find())
        for (Camera* c : rs->cameras())
            if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

int Camera::pixelWidth() const {
    const int w = targetTexture ? targetTexture->width() : Screen::width();
    // A width of 1280 with rect.width 0.25 gives 320. The floor of 1 keeps aspect() and
    // ScreenToViewportPoint from dividing by zero.
    return std::max(1, static_cast<int>(std::lround(w * rect.width)));
}

int Camera::pixelHeight() const {
    const int h = targetTexture ? targetTexture->height() : Screen::height();
    return std::max(1, static_cast<int>(std::lround(h * rect.height)));
}

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The inverse of cameraToWorldMatrix, so the order flips: the translation acts on the point
    // first, then the inverse rotation.
    return Matrix4x4::Rotate(Quaternion::Inverse(transform()->rotation())) * Matrix4x4::Translate(-transform()->position());
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::Translate(transform()->position()) * Matrix4x4::Rotate(transform()->rotation());
}

Matrix4x4 Camera::ProjectionMatrix(float aspectOverride) const {
    const float a = aspectOverride > 0 ? aspectOverride : aspect();
    if (!orthographic) return Matrix4x4::PerspectiveLH(fieldOfView, a, nearClipPlane, farClipPlane);
    // Left-handed box: view +Z maps to clip z from -1 (near) to 1 (far).
    Matrix4x4 r = Matrix4x4::identity();
    // With orthographicSize 5 and aspect 2, x = 10 maps to 1, the right edge, and y = 5 maps to 1,
    // the top.
    r(0, 0) = 1.0f / (orthographicSize * a);
    r(1, 1) = 1.0f / orthographicSize;
    r(2, 2) = 2.0f / (farClipPlane - nearClipPlane);
    // With near 1 and far 3 the scale is 1 and the offset -2, so z = 1 gives -1 and z = 3 gives 1.
    r(2, 3) = -(farClipPlane + nearClipPlane) / (farClipPlane - nearClipPlane);
    return r;
}

namespace {
// World to the camera frame in double precision, so scaled-space distances keep their digits.
Vector3 ToView(const Camera& c, const Vector3& w) {
    const Vector3 p = c.transform()->position();
    const double dx = static_cast<double>(w.x) - p.x, dy = static_cast<double>(w.y) - p.y,
                 dz = static_cast<double>(w.z) - p.z;
    return Quaternion::Inverse(c.transform()->rotation()) *
           Vector3(static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dz));
}
}  // namespace

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 v = ToView(*this, world);
    const Vector4 clip = ProjectionMatrix() * Vector4(v, 1.0f);
    // A point level with the camera has w near 0 in perspective, and the tiny substitute avoids
    // dividing by it. Other negative values of w pass through, so points behind the camera come
    // out mirrored; the returned view z tells them apart.
    const float w = std::fabs(clip.w) > 1e-30f ? clip.w : 1e-30f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const int fw = targetTexture ? targetTexture->width() : Screen::width();
    const int fh = targetTexture ? targetTexture->height() : Screen::height();
    // On a 1280-wide target with rect.x and rect.width both 0.5, v.x = 0.5 gives 640 + 320 = 960.
    return {rect.x * fw + v.x * pixelWidth(), rect.y * fh + v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const int fw = targetTexture ? targetTexture->width() : Screen::width();
    const int fh = targetTexture ? targetTexture->height() : Screen::height();
    return {(s.x - rect.x * fw) / pixelWidth(), (s.y - rect.y * fh) / pixelHeight(), s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    const float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, vp.z};
    } else {
        const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // Half the view height at depth z is z * tan(fov / 2): at 90 degrees and depth 10, the top
        // edge lies 10 units up. At depth 0 every viewport point collapses onto the camera's
        // position.
        local = {nx * t * aspect() * vp.z, ny * t * vp.z, vp.z};
    }
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    const Vector3 onNear = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    // The direction runs from the camera through the near-plane point, so a perspective camera
    // needs a nonzero nearClipPlane; at 0 the two points coincide and the direction vanishes.
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace vk

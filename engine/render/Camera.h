// Cameras: what part of the scene is drawn from where, into the window or a render texture, and in what order.
#pragma once
#include <memory>
#include <vector>
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace vk {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    unsigned cullingMask = 0xFFFFFFFFu;  // bit i = layer i
    // Lower depths draw first; later cameras draw over them.
    float depth = 0.0f;
    // Whether the camera wants the window's multisampling. A frame whose cameras all decline it is drawn at
    // one sample a pixel, which spares the multisampled clear and resolve.
    bool allowMSAA = true;
    // Normalised viewport in the target (0..1 each way).
    Rect rect{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> targetTexture;

    // The enabled camera tagged "MainCamera" (the first one found), or nullptr.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    // Size of what the camera draws into: its viewport in the target texture or the screen, in pixels.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // Screen points are in pixels with the origin at the bottom left; z is the distance along the view
    // axis in world units. Viewport points use 0..1 instead of pixels.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& v) const;
    Vector3 ScreenToViewportPoint(const Vector3& s) const;

    // World to the camera's own left-handed frame (+Z forward, +X right, +Y up), ignoring scale.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    // OpenGL clip space from the camera frame, for the given aspect (the camera's own when <= 0).
    Matrix4x4 ProjectionMatrix(float aspectOverride = 0.0f) const;
    Matrix4x4 projectionMatrix() const { return ProjectionMatrix(); }

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCallbacks() const override { return false; }
};

// Lets a camera draw lens flares; the camera groups switch it with their camera.
class FlareLayer : public Component {
public:
    bool wantsFrameCallbacks() const override { return false; }
};

}  // namespace vk

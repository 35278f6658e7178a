// The render world: registries of render components, the per-frame CPU work and camera culling.
#pragma once
#include <vector>
#include "engine/core/World.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"

namespace vk {

class Camera;
class Renderer;
class Light;
class LensFlare;
class ParticleSystem;
class VideoPlayer;

class RenderSystem : public EngineSystem {
public:
    static constexpr int kSystemOrder = OrderOf(FrameOrder::Render);

    static RenderSystem& Get() { return World::Get().Service<RenderSystem>(); }
    // nullptr when the world has no render components yet.
    static RenderSystem* Find() { return World::Exists() ? World::Get().FindService<RenderSystem>() : nullptr; }

    void OnRender() override;

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void Add(Light* l);
    void Remove(Light* l);
    void Add(LensFlare* f);
    void Remove(LensFlare* f);
    void Add(VideoPlayer* v);
    void Remove(VideoPlayer* v);

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<LensFlare*>& flares() const { return flares_; }

    // Cameras in drawing order: those with a target texture first, then by depth (stable).
    std::vector<Camera*> CamerasInDrawOrder() const;
    // The renderers a camera would draw: enabled, on an active object whose layer is in the culling mask,
    // with something to draw, and (when `frustum`) with bounds inside the view volume.
    std::vector<Renderer*> VisibleRenderers(const Camera& cam, bool frustum = true, float aspect = 0.0f) const;
    // Whether a flare is in front of a flare-drawing camera and within its viewport.
    bool FlareSeen(const LensFlare& f) const;
    // Where the flare sits in the camera's viewport (0..1) and whether it is in front; directional lights
    // put it at infinity opposite their direction.
    static bool FlareViewportPoint(const Camera& cam, const LensFlare& f, float aspect, float& vx, float& vy);

    // Frames the CPU side (particles, videos, flares) has advanced.
    long long simulatedFrames() const { return simulatedFrames_; }

private:
    std::vector<Camera*> cameras_;
    // In the order they came; a renderer that left is a hole until a compaction, once the holes are half.
    std::vector<Renderer*> renderers_;
    size_t rendererHoles_ = 0;
    std::vector<Light*> lights_;
    std::vector<LensFlare*> flares_;
    std::vector<VideoPlayer*> videos_;
    // Snapshots the frame's advance walks, kept from frame to frame.
    std::vector<Renderer*> renderersWalked_;
    std::vector<VideoPlayer*> videosWalked_;
    std::vector<LensFlare*> flaresWalked_;
    long long simulatedFrames_ = 0;
};

// Frustum test of a world box for a camera (camera-relative, in double precision).
bool BoundsInView(const Camera& cam, const Bounds& b, float aspect);

}  // namespace vk

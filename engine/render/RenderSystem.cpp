// Render registries, the per-frame CPU work (particles, videos, flare fades) and camera culling.
#include "engine/render/RenderSystem.h"
#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/VideoPlayer.h"

namespace vk {

namespace {
// Tracks the live render components, moves particles, videos and flare fades on once a frame, and
// answers what a camera draws. Components enter and leave through Add and Remove; OnRender
// advances copies of the lists, while the culling queries read the registries and change nothing.
// The registries hold plain pointers and own nothing, so a component has to be removed before it
// is destroyed. The renderer list can contain null holes, which its readers must skip.
template <class T>
void AddUnique(std::vector<T*>& v, T* p) {
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <class T>
void RemoveOne(std::vector<T*>& v, T* p) {
    std::erase(v, p);
}
RenderBackend* gBackend = nullptr;
}  // namespace

// Clears the current backend only if it is this one, so destroying an old backend after a new one
// was installed leaves the new one current.
RenderBackend::~RenderBackend() {
    if (gBackend == this) gBackend = nullptr;
}
RenderBackend* RenderBackend::Current() { return gBackend; }
void RenderBackend::SetCurrent(RenderBackend* b) { gBackend = b; }

void RenderSystem::Add(Camera* c) { AddUnique(cameras_, c); }
void RenderSystem::Remove(Camera* c) { RemoveOne(cameras_, c); }
void RenderSystem::Add(Renderer* r) {
    // The stored index replaces a search: it counts only if it is in range and that slot holds
    // this renderer. An unregistered renderer has SIZE_MAX, fails the range test and is appended.
    if (r->registryIndex_ < renderers_.size() && renderers_[r->registryIndex_] == r) return;
    r->registryIndex_ = renderers_.size();
    renderers_.push_back(r);
}

void RenderSystem::Remove(Renderer* r) {
    if (r->registryIndex_ >= renderers_.size() || renderers_[r->registryIndex_] != r) return;
    // Leaving a hole keeps the other renderers' indices valid; erasing here would shift those
    // behind it.
    renderers_[r->registryIndex_] = nullptr;
    r->registryIndex_ = SIZE_MAX;
    // With 10 slots the first four removals stop here (4 * 2 < 10); the fifth gives 10 < 10, so
    // the list closes up to 5.
    if (++rendererHoles_ * 2 < renderers_.size()) return;
    // Tearing down thousands of renderers stays linear: the list closes up once half of it is holes.
    std::erase(renderers_, nullptr);
    rendererHoles_ = 0;
    // Closing up moved the survivors, so their indices are rewritten. With a stale one, Remove
    // would return early and Add would append a duplicate.
    for (size_t i = 0; i < renderers_.size(); ++i) renderers_[i]->registryIndex_ = i;
}
void RenderSystem::Add(Light* l) { AddUnique(lights_, l); }
void RenderSystem::Remove(Light* l) { RemoveOne(lights_, l); }
void RenderSystem::Add(LensFlare* f) { AddUnique(flares_, f); }
void RenderSystem::Remove(LensFlare* f) { RemoveOne(flares_, f); }
void RenderSystem::Add(VideoPlayer* v) { AddUnique(videos_, v); }
void RenderSystem::Remove(VideoPlayer* v) { RemoveOne(videos_, v); }

void RenderSystem::OnRender() {
    ++simulatedFrames_;
    const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
    // Snapshots: a generator or a simulation step may enable or disable components.
    renderersWalked_.assign(renderers_.begin(), renderers_.end());
    for (Renderer* r : renderersWalked_)
        if (r && r->kind() == Renderer::Kind::Particles) {
            auto* ps = static_cast<ParticleSystem*>(r);
            // Each system picks its own clock, then scales the step by its simulation speed.
            ps->Simulate((ps->main.useUnscaledTime ? udt : dt) * ps->main.simulationSpeed);
        }
    videosWalked_.assign(videos_.begin(), videos_.end());
    for (VideoPlayer* v : videosWalked_) v->Advance(dt);
    flaresWalked_.assign(flares_.begin(), flares_.end());
    // A disabled flare is still advanced, as not seen. Flares take the unscaled step, unlike the
    // videos above.
    for (LensFlare* f : flaresWalked_) f->AdvanceFade(FlareSeen(*f), udt);
}

std::vector<Camera*> RenderSystem::CamerasInDrawOrder() const {
    std::vector<Camera*> out;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        // A target texture outranks depth: a texture camera at depth 5 still draws before a screen
        // camera at depth -1. Equal depths keep registration order.
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    return out;
}

namespace {
bool HasContent(const Renderer* r) {
    switch (r->kind()) {
        case Renderer::Kind::Mesh: {
            const Mesh* m = static_cast<const MeshRenderer*>(r)->mesh();
            return m && m->vertexCount() > 0 && !m->triangles().empty() && !r->sharedMaterials().empty();
        }
        case Renderer::Kind::Line: return static_cast<const LineRenderer*>(r)->positionCount() >= 2;
        case Renderer::Kind::Particles: return static_cast<const ParticleSystem*>(r)->particleCount() > 0;
    }
    return false;
}
}  // namespace

// Rejects the box only when all eight corners lie outside the same plane. The test errs towards
// keeping: a box off a corner of the view, with corners outside different planes, can still pass.
bool BoundsInView(const Camera& cam, const Bounds& b, float aspect) {
    if (aspect <= 0) aspect = cam.aspect();
    const Vector3 cp = cam.transform()->position();
    const Quaternion inv = Quaternion::Inverse(cam.transform()->rotation());
    // Eight corners in the camera frame, relative positions taken in double precision.
    Vector3 v[8];
    // The low three bits of i choose the signs: i = 5 is +x, -y, +z. Subtracting the camera before
    // narrowing to float keeps small offsets: at a centre of 100000000 a float sum would lose an
    // extent of 1.
    for (int i = 0; i < 8; ++i) {
        const double x = static_cast<double>(b.center.x) + (i & 1 ? 1 : -1) * static_cast<double>(b.extents.x) - cp.x;
        const double y = static_cast<double>(b.center.y) + (i & 2 ? 1 : -1) * static_cast<double>(b.extents.y) - cp.y;
        const double z = static_cast<double>(b.center.z) + (i & 4 ? 1 : -1) * static_cast<double>(b.extents.z) - cp.z;
        v[i] = inv * Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    }
    auto allOutside = [&](auto&& outside) {
        for (const auto& p : v)
            if (!outside(p)) return false;
        return true;
    };
    if (allOutside([&](const Vector3& p) { return p.z < cam.nearClipPlane; })) return false;
    if (allOutside([&](const Vector3& p) { return p.z > cam.farClipPlane; })) return false;
    if (cam.orthographic) {
        // The orthographic size is half the height: size 5 at aspect 2 spans x from -10 to 10 and
        // y from -5 to 5.
        const float hy = cam.orthographicSize, hx = hy * aspect;
        if (allOutside([&](const Vector3& p) { return p.x > hx; })) return false;
        if (allOutside([&](const Vector3& p) { return p.x < -hx; })) return false;
        if (allOutside([&](const Vector3& p) { return p.y > hy; })) return false;
        if (allOutside([&](const Vector3& p) { return p.y < -hy; })) return false;
        return true;
    }
    // Half the vertical angle gives the slope of the side planes. A field of view of 90 at aspect
    // 2 gives ty = 1 and tx = 2, so at depth 10 the view reaches 20 sideways and 10 up. Comparing
    // with tx * p.z avoids dividing by a depth that may be zero or negative.
    const float ty = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f), tx = ty * aspect;
    if (allOutside([&](const Vector3& p) { return p.x > tx * p.z; })) return false;
    if (allOutside([&](const Vector3& p) { return p.x < -tx * p.z; })) return false;
    if (allOutside([&](const Vector3& p) { return p.y > ty * p.z; })) return false;
    if (allOutside([&](const Vector3& p) { return p.y < -ty * p.z; })) return false;
    return true;
}

std::vector<Renderer*> RenderSystem::VisibleRenderers(const Camera& cam, bool frustum, float aspect) const {
    std::vector<Renderer*> out;
    for (Renderer* r : renderers_) {
        if (!r || !r->isActiveAndEnabled()) continue;
        const int layer = r->gameObject()->layer();
        // The range check comes first because shifting a 32-bit value by a negative count or by 32
        // and more is undefined.
        if (layer < 0 || layer > 31 || !(cam.cullingMask & (1u << layer))) continue;
        if (!HasContent(r)) continue;
        // The costliest test runs last, on renderers that passed the others.
        if (frustum && !BoundsInView(cam, r->bounds(), aspect)) continue;
        out.push_back(r);
    }
    return out;
}

// vx and vy are written only once the point is known to be in front; after an earlier false they
// keep the caller's values.
bool RenderSystem::FlareViewportPoint(const Camera& cam, const LensFlare& f, float aspect, float& vx, float& vy) {
    if (aspect <= 0) aspect = cam.aspect();
    const Quaternion inv = Quaternion::Inverse(cam.transform()->rotation());
    Vector3 v;
    const Light* light = f.GetComponent<Light>();
    if (light && light->type == LightType::Directional) {
        // Only the direction counts here, so neither the flare's position nor the far plane
        // matters.
        v = inv * (-f.transform()->forward());
    } else {
        const Vector3 p = f.transform()->position(), c = cam.transform()->position();
        v = inv * Vector3(static_cast<float>(static_cast<double>(p.x) - c.x),
                          static_cast<float>(static_cast<double>(p.y) - c.y),
                          static_cast<float>(static_cast<double>(p.z) - c.z));
        if (v.z > cam.farClipPlane) return false;
    }
    // Must precede the division by w: in a perspective view a point behind the camera would come
    // out mirrored, possibly inside the viewport.
    if (v.z <= 0) return false;
    const Vector4 clip = cam.ProjectionMatrix(aspect) * Vector4(v, 1);
    // Maps -1..1 to 0..1, so 0.5 becomes 0.75.
    vx = clip.x / clip.w * 0.5f + 0.5f;
    vy = clip.y / clip.w * 0.5f + 0.5f;
    return vx >= 0 && vx <= 1 && vy >= 0 && vy <= 1;
}

// One matching camera with an enabled FlareLayer is enough. Geometry in front of the flare is not
// considered.
bool RenderSystem::FlareSeen(const LensFlare& f) const {
    if (!f.isActiveAndEnabled()) return false;
    const int layer = f.gameObject()->layer();
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled() || !(c->cullingMask & (1u << layer))) continue;
        auto* fl = c->GetComponent<FlareLayer>();
        if (!fl || !fl->enabled()) continue;
        float x, y;
        // Aspect 0 makes FlareViewportPoint use the camera's own.
        if (FlareViewportPoint(*c, f, 0, x, y)) return true;
    }
    return false;
}

}  // namespace vk

// The OpenGL 3.3 core / ES 3.0 backend: uploads, shader variants and the drawing of every camera.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <span>
#include <vector>
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderBackend.h"

namespace vk {

class Camera;
class Material;
class Mesh;
class Renderer;
class Shader;
class Texture;
class RenderTexture;
struct RenderState;

class GLBackend : public RenderBackend {
public:
    // Needs a current context; `es` selects the GLSL ES dialect. Check ok() afterwards.
    GLBackend(bool es, int msaaSamples);
    ~GLBackend() override;
    bool ok() const { return ok_; }
    // Samples per pixel the cameras draw with (0: none, or the multisampled target could not be made).
    int msaaSamples() const { return msaa_; }
    const std::string& rendererName() const { return renderer_; }

    void RenderFrame(RenderSystem& scene, int width, int height) override;
    std::vector<std::uint8_t> Capture(RenderSystem& scene, int width, int height, int superSize) override;
    unsigned TextureId(const Texture& t) override;
    // Waits until the GPU has finished every command so far (timing, captures).
    void Finish();

    // Identifies the live context; resources made under another one are rebuilt, never deleted twice.
    static unsigned long long liveGeneration();

    struct Program;
    struct Target {
        unsigned fbo = 0;
        int width = 0, height = 0;
    };
    // Transient geometry (lines, particles, flares), already in view space.
    struct Vertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
        float r, g, b, a;
    };
    // One camera's view, per-camera values and lights, shared by its passes; what it draws; and the
    // transient geometry of its lines and particles.
    struct CameraPass;
    struct DrawItem;
    struct Geometry;

private:
    void DrawCameras(RenderSystem& scene, const Target& screen);
    // The multisampled target the cameras draw into before it is resolved onto the screen; false when it
    // cannot be had (multisampling is then off for good).
    bool EnsureSceneTarget(int width, int height);
    // Some camera that draws to the screen this frame allows multisampling, and the backend has it.
    bool WantsMultisampling(RenderSystem& scene) const;
    void ReleaseSceneTarget();
    // Clear, sky, lights, collection, the opaque and transparent passes, then flares.
    void DrawCamera(RenderSystem& scene, Camera& cam, const Target& target);
    void BeginCamera(CameraPass& pass, const Target& target);
    void UsePerCamera(Program* p, const CameraPass& pass, const Matrix4x4& projection, float logDepth);
    void BindMaterial(Program* p, const Material& m);
    void DrawSky(const CameraPass& pass);
    void GatherLights(RenderSystem& scene, CameraPass& pass);
    void CollectDrawItems(RenderSystem& scene, const CameraPass& pass, std::vector<DrawItem>& items,
                          std::vector<Geometry>& transient);
    void DrawItems(const CameraPass& pass, std::span<const DrawItem> items,
                   const std::vector<Geometry>& transient);
    void DrawOne(const CameraPass& pass, const DrawItem& item, const std::vector<Geometry>& transient, bool depthOnly);
    void DrawFlares(RenderSystem& scene, const CameraPass& pass);
    // `lights` is the light slots the variant loops over (0, 1, 2, 4 or 8); `fog` the fog mode (0 none).
    // `logDepth`: the program writes logarithmic depth (for cameras whose range needs it); without, the
    // fragment keeps the rasterised depth and the driver may test depth before shading.
    Program* GetProgram(Shader* shader, unsigned variant, int lights = 0, int fog = 0, bool logDepth = false);
    unsigned Upload(const Texture* t, const std::string& fallback);
    unsigned EnsureTarget(RenderTexture& rt);
    void BindMesh(const Mesh& m, int& indexCount);
    void ApplyState(const RenderState& s, bool flipWinding);
    void DrawTransient(const std::vector<Vertex>& verts, const std::vector<std::uint32_t>& idx);

    bool ok_ = false;
    bool es_ = false;
    int msaa_ = 0;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    std::string renderer_;
    unsigned long long generation_ = 0;
    std::map<std::tuple<const Shader*, unsigned, int, int, bool>, std::unique_ptr<Program>> programs_;
    unsigned streamVao_ = 0, streamVbo_ = 0, streamIbo_ = 0;
    Program* current_ = nullptr;
    struct FrameState;
    std::unique_ptr<FrameState> frame_;
};

}  // namespace vk

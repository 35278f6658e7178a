// The drawing side of the renderer: an interface the OpenGL backend implements; without one nothing is drawn.
#pragma once
#include <cstdint>
#include <vector>

namespace vk {

class RenderSystem;
class Texture;

class RenderBackend {
public:
    virtual ~RenderBackend();
    // The backend of the open window, or nullptr (the null renderer: state is kept, nothing is drawn).
    static RenderBackend* Current();
    static void SetCurrent(RenderBackend* b);

    // Draws every enabled camera, in order, into the default framebuffer of the given size in pixels.
    virtual void RenderFrame(RenderSystem& scene, int width, int height) = 0;
    // Draws every camera into an offscreen target superSize times the given size; RGBA, top row first.
    virtual std::vector<std::uint8_t> Capture(RenderSystem& scene, int width, int height, int superSize) = 0;
    // The backend's name for a texture, uploading it first if needed.
    virtual unsigned TextureId(const Texture& t) = 0;
};

}  // namespace vk

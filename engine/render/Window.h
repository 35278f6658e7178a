// The game window: an SDL window with an OpenGL context, its event pump and the frame's drawing and swap.
#pragma once
#include <memory>
#include <string>
#include "engine/core/Event.h"
#include "engine/core/World.h"

struct SDL_Window;
union SDL_Event;

namespace vk {

class GLBackend;

struct WindowSettings {
    std::string title = "VORNAK";
    int width = 1280;  // in screen points; the drawable may be larger on high-density displays
    int height = 720;
    bool resizable = true;
    bool highDpi = true;
    bool visible = true;
    bool fullscreen = false;
    bool vsync = true;
    // Samples per pixel; negative takes the quality level's choice.
    int msaaSamples = -1;
};

class Window : public EngineSystem {
public:
    static constexpr int kSystemOrder = OrderOf(FrameOrder::Window);

    // Opens the window and its context and starts drawing with OpenGL 3.3 core (or OpenGL ES 3.0 when the
    // environment asks for it with VORNAK_GL=es, or when core is unavailable). nullptr on failure, logged.
    // The window joins the current world's frame loop; destroy it before the world.
    static std::unique_ptr<Window> Open(const WindowSettings& settings = {});
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The open window, nullptr in headless runs.
    static Window* Current();

    SDL_Window* sdl() const { return window_; }
    void* glContext() const { return context_; }
    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // Drawable pixels per screen point (2 on a typical high-density display).
    float pixelRatio() const { return pixelRatio_; }
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    void SetVSync(bool on);
    bool vsync() const { return vsync_; }
    void SetTitle(const std::string& title);
    int msaaSamples() const { return msaa_; }
    bool isES() const { return es_; }
    // The driver's renderer and version strings.
    std::string rendererName() const;
    GLBackend* backend() const { return backend_.get(); }

    // Every SDL event of the frame, raised in OnFrameStart (input, interface).
    static Event<const SDL_Event&>& sdlEvents();
    // Raised after the cameras are drawn and before the swap, with the window's framebuffer bound.
    static Event<>& overlayDraw();

    void OnFrameStart() override;
    void OnRender() override;

    // Pumps events and draws a frame outside the frame loop (tools, tests).
    void PumpEvents();
    void DrawFrame();

private:
    Window() = default;
    void RefreshSize();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<GLBackend> backend_;
    World* world_ = nullptr;
    int width_ = 0, height_ = 0;
    float pixelRatio_ = 1.0f;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool es_ = false;
    int msaa_ = 0;
};

}  // namespace vk

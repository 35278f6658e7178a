// SDL window and OpenGL context set-up, event pumping (quit, resize, F11) and presenting frames.
#include "engine/render/Window.h"
#include <SDL.h>
#include <cstdlib>
#include <cstring>
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"

namespace vk {

namespace {
// Set only at the end of a successful Open and cleared by that window's destructor, so a failed
// Open leaves it null and the caller may try again. While it is set, Open refuses to make a second
// window.
Window* gCurrent = nullptr;

// Only the exact value "es" asks for OpenGL ES; an unset variable or another spelling such as "ES"
// leaves the desktop profile as the first choice.
bool WantES() {
    const char* v = std::getenv("VORNAK_GL");
    return v && std::strcmp(v, "es") == 0;
}

// SDL keeps these attributes globally and reads them when a window and its context are made, so
// this has to run before each SDL_CreateWindow. The reset drops what a previous attempt had set.
void SetContextAttributes(bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}
}  // namespace

Window* Window::Current() { return gCurrent; }

Event<const SDL_Event&>& Window::sdlEvents() {
    static Event<const SDL_Event&> e;
    return e;
}

Event<>& Window::overlayDraw() {
    static Event<> e;
    return e;
}

std::unique_ptr<Window> Window::Open(const WindowSettings& s) {
    if (gCurrent) {
        Log::Error("A window is already open");
        return nullptr;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Could not start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL unloads the GL library with the last GL window, and the driver's memory then reads as leaked;
    // one load of our own keeps it for the life of the process.
    static bool glLibraryHeld = false;
    if (!glLibraryHeld) glLibraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= s.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    // Zero is a real request for no multisampling; only a negative value defers to the quality
    // level.
    const int wanted = s.msaaSamples >= 0 ? s.msaaSamples : RenderQuality::MsaaSamples();
    // The window's own surface has one sample a pixel: the backend multisamples the scene off screen.
    // Attempts in order of preference; the desktop profile may be missing.
    struct Attempt { bool es; int samples; };
    // With VORNAK_GL=es there is one attempt, ES 3.0. Otherwise 3.3 core is tried first and ES 3.0
    // second, both with the same sample count.
    std::vector<Attempt> attempts;
    const bool es = WantES();
    attempts.push_back({es, wanted});
    if (!es) attempts.push_back({true, wanted});
    for (const auto& a : attempts) {
        SetContextAttributes(a.es);
        w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
        if (!w->window_) continue;
        w->context_ = SDL_GL_CreateContext(w->window_);
        if (w->context_) {
            w->es_ = a.es;
            w->msaa_ = a.samples;
            break;
        }
        // The window's pixel format was picked from this attempt's attributes, so the next profile
        // needs a new window. Nulling the pointer also leaves nothing for the destructor to free
        // when the last attempt fails.
        SDL_DestroyWindow(w->window_);
        w->window_ = nullptr;
    }
    if (!w->context_) {
        Log::Error(std::string("Could not make an OpenGL context: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    w->backend_ = std::make_unique<GLBackend>(w->es_, w->msaa_);
    // Until here msaa_ holds the requested count; from now on it holds what the backend reports,
    // which is what msaaSamples() and the log line show.
    w->msaa_ = w->backend_->msaaSamples();
    // Teardown runs backwards: the backend goes while its context is still current, then the
    // context, then the window. The fields are nulled because ~Window runs on return and would
    // otherwise free them again.
    if (!w->backend_->ok()) {
        w->backend_.reset();
        SDL_GL_DeleteContext(w->context_);
        SDL_DestroyWindow(w->window_);
        w->context_ = nullptr;
        w->window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        Log::Error("The OpenGL driver lacks what the renderer needs");
        return nullptr;
    }
    RenderBackend::SetCurrent(w->backend_.get());
    w->fullscreen_ = s.fullscreen;
    w->SetVSync(s.vsync);
    w->RefreshSize();
    // Some displays report no DPI; the call then fails or gives 0, and Screen keeps the value it
    // had.
    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w->window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        Screen::SetDpi(ddpi);
    gCurrent = w.get();
    if (World::Exists()) {
        w->world_ = &World::Get();
        w->world_->AddSystem(w.get(), kSystemOrder);
        w->world_->Service<RenderSystem>();
    } else {
        Log::Warning("The window was opened with no world; frames will not draw by themselves");
    }
    Log::Info("Renderer: " + w->rendererName() + (w->msaa_ > 0 ? ", " + std::to_string(w->msaa_) + "x MSAA" : ""));
    return w;
}

// The world may have ended or been replaced since Open, so the pointer is only compared, and used
// only when it is still the live world. The context is made current before the backend goes,
// because OpenGL deletions act on the current context; context and window follow in that order.
Window::~Window() {
    if (world_ && World::Exists() && &World::Get() == world_) world_->RemoveSystem(this);
    if (RenderBackend::Current() == backend_.get()) RenderBackend::SetCurrent(nullptr);
    if (context_) SDL_GL_MakeCurrent(window_, context_);
    backend_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (gCurrent == this) gCurrent = nullptr;
    // SDL video stays up until the process ends: shutting it down unloads the GL driver, whose memory
    // then shows as leaked, and a later window would load it all again.
}

std::string Window::rendererName() const { return backend_ ? backend_->rendererName() : std::string(); }

// Sizes are held at 1 or more, so a drawable reported as 0 never yields an empty viewport or a
// division by zero in an aspect ratio. The ratio uses the raw values: 2560 pixels over 1280 points
// gives 2, and a window of zero width gives 1.
void Window::RefreshSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    width_ = std::max(pw, 1);
    height_ = std::max(ph, 1);
    pixelRatio_ = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    Screen::SetSize(width_, height_);
}

// The flag changes only when SDL accepts the switch, so ToggleFullscreen works from the real
// state. The desktop variant keeps the display's own resolution.
void Window::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
    RefreshSize();
}

void Window::SetVSync(bool on) {
    // Adaptive sync first, then plain; some drivers (offscreen ones) take neither, which is fine.
    if (on) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    // This records the request, not what the driver accepted.
    vsync_ = on;
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::PumpEvents() {
    SDL_Event e;
    // The queue is drained completely, and the window reacts to each event before passing it on. A
    // listener handling a resize therefore already sees the new width() and height().
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                    RefreshSize();
                break;
            case SDL_KEYDOWN:
                // Holding the key sends repeats; skipping them makes one press toggle once.
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
                break;
            default: break;
        }
        sdlEvents().Invoke(e);
    }
}

void Window::DrawFrame() {
    // Code using glContext() or another context may have changed the current one since the last
    // frame.
    SDL_GL_MakeCurrent(window_, context_);
    // A drawable can change size without an event (display moves, DPI changes).
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(window_, &pw, &ph);
    if (pw != width_ || ph != height_) RefreshSize();
    backend_->RenderFrame(RenderSystem::Get(), width_, height_);
    overlayDraw().Invoke();
    SDL_GL_SwapWindow(window_);
}

void Window::OnFrameStart() { PumpEvents(); }
void Window::OnRender() { DrawFrame(); }

}  // namespace vk

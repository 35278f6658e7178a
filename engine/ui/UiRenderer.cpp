// The overlay pass: canvases painted into ImGui's background draw list and sent through its OpenGL 3 backend.
#include "engine/ui/UiRenderer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiInternal.h"
#include "engine/ui/UiPainter.h"

namespace vk {

UiRenderer::UiRenderer() {
    overlayToken_ = Window::overlayDraw().Subscribe([this] {
        if (Window* w = Window::Current()) Draw(w->width(), w->height(), 1.0f);
    });
    screenshotToken_ = Screenshot::overlayDraw().Subscribe(
        [this](int w, int h, int superSize) { Draw(w, h, static_cast<float>(superSize > 0 ? superSize : 1)); });
}

UiRenderer::~UiRenderer() {
    Window::overlayDraw().Unsubscribe(overlayToken_);
    Screenshot::overlayDraw().Unsubscribe(screenshotToken_);
    Shutdown();
}

void UiRenderer::Shutdown() {
    if (!context_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    if (backendReady_) {
        Window* w = Window::Current();
        if (w && w == window_ && w->glContext() == glContext_) {
            SDL_GL_MakeCurrent(w->sdl(), static_cast<SDL_GLContext>(glContext_));
            ImGui_ImplOpenGL3_Shutdown();
        } else if (!SDL_GL_GetCurrentContext()) {
            // The window closed first and took the GL objects along. With no context current the backend's GL
            // calls do nothing, and its own memory is freed. (With another context current they could delete
            // that context's objects, so then the small record is left behind.)
            ImGui_ImplOpenGL3_Shutdown();
        }
    }
    backendReady_ = false;
    ImGuiContext* ctx = context_;
    context_ = nullptr;
    ImGui::DestroyContext(ctx);
    if (previous != ctx) ImGui::SetCurrentContext(previous);
}

bool UiRenderer::EnsureBackend() {
    if (failed_) return false;
    Window* w = Window::Current();
    if (!w) return false;
    if (context_ && (w != window_ || w->glContext() != glContext_)) {
        // A new window means a new GL context: start over (the old objects went with the old context).
        backendReady_ = false;
        ImGui::DestroyContext(context_);
        context_ = nullptr;
    }
    if (!context_) {
        context_ = ImGui::CreateContext(UiFonts::atlas());
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        window_ = w;
        glContext_ = w->glContext();
    }
    ImGui::SetCurrentContext(context_);
    if (!backendReady_) {
        if (!ImGui_ImplOpenGL3_Init(w->isES() ? "#version 300 es" : "#version 330 core")) {
            Log::Error("The interface could not start its OpenGL renderer");
            failed_ = true;
            return false;
        }
        backendReady_ = true;
    }
    return true;
}

void UiRenderer::PaintCanvases(ImDrawList* dl, float width, float height, float scale) {
    Canvas::ForceUpdateCanvases();
    UiPainter p(dl, width, height);
    p.SetPreScale(scale);
    for (Canvas* canvas : Canvas::RootCanvases()) {
        auto enter = [&](const Transform* t, const uiinternal::WalkState& s) {
            if (s.alpha <= 0.0005f || s.node.toScreen.degenerate()) return false;
            if (s.hasClip && (s.clip.width <= 0 || s.clip.height <= 0)) return false;
            p.SetNode(s.node.toScreen, s.node.rect, s.alpha);
            GameObject* go = t->gameObject();
            for (auto& c : go->components())
                if (auto* g = ComponentCast<Graphic>(c.get()))
                    if (g->enabled()) g->OnPaint(p);
            if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) {
                const Rect b = uiinternal::ScreenBounds(s.node);
                p.PushClip(s.hasClip ? uiinternal::Intersect(s.clip, b) : b);
            }
            return true;
        };
        auto leave = [&](const Transform* t, const uiinternal::WalkState& s) {
            GameObject* go = t->gameObject();
            if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) p.PopClip();
            for (auto& c : go->components())
                if (auto* o = ComponentCast<IPaintOverlay>(c.get()))
                    if (c->enabled()) {
                        p.SetNode(s.node.toScreen, s.node.rect, s.alpha);
                        o->PaintOverlay(p);
                    }
        };
        uiinternal::Walk(canvas, enter, leave);
    }
}

void UiRenderer::Draw(int width, int height, float scale) {
    if (width <= 0 || height <= 0) return;
    if (!uiinternal::FindEventSystem() || Canvas::RootCanvases().empty()) return;
    if (!EnsureBackend()) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-3f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    PaintCanvases(ImGui::GetBackgroundDrawList(), static_cast<float>(width), static_cast<float>(height), scale);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    ++frames_;
}

}  // namespace vk

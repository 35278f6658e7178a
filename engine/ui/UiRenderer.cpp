// The overlay pass: canvases painted into ImGui's background draw list and sent through its OpenGL 3 backend.
#include "engine/ui/UiRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/GL.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFonts.h"
#include "engine/ui/UiInternal.h"
#include "engine/ui/UiPainter.h"

namespace vk {

// Paints the canvases through a private ImGui context and sends the result to OpenGL in each
// overlay pass of the window or a screenshot. Draw readies the backend for the current window,
// paints a draw list and compares it with the previous one. A changed list is drawn directly,
// while a repeated one is rendered into a texture that is then laid over the frame as one quad.
// The last* buffers, the bounds and the picture flags carry this from frame to frame. Both
// subscriptions capture this, so the destructor removes them before it tears down the context.
UiRenderer::UiRenderer() {
    overlayToken_ = Window::overlayDraw().Subscribe([this] {
        if (Window* w = Window::Current()) Draw(w->width(), w->height(), 1.0f);
    });
    // The supersampling factor becomes the paint scale; zero or a negative factor counts as 1.
    screenshotToken_ = Screenshot::overlayDraw().Subscribe(
        [this](int w, int h, int superSize) { Draw(w, h, static_cast<float>(superSize > 0 ? superSize : 1)); });
}

UiRenderer::~UiRenderer() {
    Window::overlayDraw().Unsubscribe(overlayToken_);
    Screenshot::overlayDraw().Unsubscribe(screenshotToken_);
    Shutdown();
}

// Does nothing without a context, so a repeated call is harmless. Whatever ImGui context was
// current on entry is current again afterwards, unless it was the one destroyed here.
void UiRenderer::Shutdown() {
    if (!context_) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    if (backendReady_) {
        Window* w = Window::Current();
        // GL names mean something only in the context that made them. Both window and context must
        // therefore still be the remembered ones, and that context is made current before anything
        // is deleted.
        if (w && w == window_ && w->glContext() == glContext_) {
            SDL_GL_MakeCurrent(w->sdl(), static_cast<SDL_GLContext>(glContext_));
            ReleasePicture();
            ImGui_ImplOpenGL3_Shutdown();
        } else if (!SDL_GL_GetCurrentContext()) {
            // The window closed first and took the GL objects along. With no context current the backend's GL
            // calls do nothing, and its own memory is freed. (With another context current they could delete
            // that context's objects, so then the small record is left behind.)
            ImGui_ImplOpenGL3_Shutdown();
        }
    }
    // Names of a context that is gone, or not this one's, are only forgotten.
    pictureTexture_ = pictureFramebuffer_ = 0;
    pictureWidth_ = pictureHeight_ = 0;
    pictureCurrent_ = lastValid_ = false;
    backendReady_ = false;
    ImGuiContext* ctx = context_;
    context_ = nullptr;
    ImGui::DestroyContext(ctx);
    if (previous != ctx) ImGui::SetCurrentContext(previous);
}

// On true, context_ is current and the backend is started for the present window. A failed start
// is remembered in failed_, so the error is logged once and later calls give up at once. A missing
// window is not remembered: the next call tries again.
bool UiRenderer::EnsureBackend() {
    if (failed_) return false;
    Window* w = Window::Current();
    if (!w) return false;
    if (context_ && (w != window_ || w->glContext() != glContext_)) {
        // A new window means a new GL context: start over (the old objects went with the old context).
        backendReady_ = false;
        // Its objects went with the old context too.
        pictureTexture_ = pictureFramebuffer_ = 0;
        pictureWidth_ = pictureHeight_ = 0;
        // With lastValid_ off, the first frame in the new context counts as changed and is drawn
        // directly.
        pictureCurrent_ = lastValid_ = false;
        ImGui::DestroyContext(context_);
        context_ = nullptr;
    }
    if (!context_) {
        // An atlas handed to ImGui stays the caller's: destroying the context does not free it, so
        // the next context can use it again.
        context_ = ImGui::CreateContext(UiFonts::atlas());
        // CreateContext puts back a context that was current before it, so the new one must be
        // selected by hand before GetIO.
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        // Null names keep ImGui from writing its settings and log files.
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

// Works on the given draw list alone. For each node, enter paints the graphics and opens a mask's
// clip; leave closes that clip and paints the overlays. The scale goes to the painter once, before
// the walk.
void UiRenderer::PaintCanvases(ImDrawList* dl, float width, float height, float scale) {
    Canvas::ForceUpdateCanvases();
    UiPainter p(dl, width, height);
    p.SetPreScale(scale);
    for (Canvas* canvas : Canvas::RootCanvases()) {
        auto enter = [&](const Transform* t, const uiinternal::WalkState& s) {
            // Returning false skips the painting of a node that could not be seen. At alpha 0.0005
            // an 8-bit channel would hold about 0.0005 × 255 = 0.13, which rounds to nothing.
            if (s.alpha <= 0.0005f || s.node.toScreen.degenerate()) return false;
            if (s.hasClip && (s.clip.width <= 0 || s.clip.height <= 0)) return false;
            p.SetNode(s.node.toScreen, s.node.rect, s.alpha);
            GameObject* go = t->gameObject();
            for (auto& c : go->components())
                if (auto* g = ComponentCast<Graphic>(c.get()))
                    if (g->enabled()) g->OnPaint(p);
            // The clip is pushed after the object's own graphics, so a mask does not cut its own
            // background. It is narrowed by the clip already in force, so a nested mask cannot
            // show more than its outer one.
            if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) {
                const Rect b = uiinternal::ScreenBounds(s.node);
                p.PushClip(s.hasClip ? uiinternal::Intersect(s.clip, b) : b);
            }
            return true;
        };
        auto leave = [&](const Transform* t, const uiinternal::WalkState& s) {
            GameObject* go = t->gameObject();
            // This must be the same test as in enter, or pushes and pops would no longer pair up.
            // A mask's enabled state must therefore not change during the walk.
            if (auto* m = go->GetComponent<RectMask2D>(); m && m->enabled()) p.PopClip();
            for (auto& c : go->components())
                if (auto* o = ComponentCast<IPaintOverlay>(c.get()))
                    if (c->enabled()) {
                        // The painter may have been moved to other nodes since enter, so this node
                        // is set again. The object's own mask is already popped and does not cut
                        // its overlay.
                        p.SetNode(s.node.toScreen, s.node.rect, s.alpha);
                        o->PaintOverlay(p);
                    }
        };
        uiinternal::Walk(canvas, enter, leave);
    }
}

// The early returns all come before NewFrame, so an ImGui frame that is begun is also rendered.
// Frames skipped here are not counted in frames_.
void UiRenderer::Draw(int width, int height, float scale) {
    if (width <= 0 || height <= 0) return;
    if (!uiinternal::FindEventSystem() || Canvas::RootCanvases().empty()) return;
    if (!EnsureBackend()) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    // The size is given in target pixels with a framebuffer scale of 1, so supersampling acts
    // through the painter's scale alone. A 1280 × 720 screen shot at scale 2 is drawn as 2560 ×
    // 1440.
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui demands a time step above zero; a first or stalled frame may report none, so at least
    // a millisecond is passed.
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-3f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    PaintCanvases(ImGui::GetBackgroundDrawList(), static_cast<float>(width), static_cast<float>(height), scale);
    ImGui::Render();
    ImDrawData* d = ImGui::GetDrawData();
    // A changed interface is drawn directly; once it draws the same twice running it is kept as a picture.
    if (!SameAsLastFrame(d, width, height)) {
        // The kept picture now shows older content and must be rendered again before use. With a
        // list that changes once and then stays, frame 1 is drawn directly, frame 2 fills the
        // picture and shows it, and frame 3 only shows it.
        pictureCurrent_ = false;
        ImGui_ImplOpenGL3_RenderDrawData(d);
    } else if (pictureCurrent_ || RenderIntoPicture(d, width, height)) {
        DrawPicture(width, height);
    } else {
        // No picture could be made, so the list is drawn as usual; the next identical frame tries
        // again.
        ImGui_ImplOpenGL3_RenderDrawData(d);
    }
    ++frames_;
}

namespace {
// Copies raw bytes so that whole buffers can be compared with ==. T must be trivially copyable and
// free of padding, whose bytes could differ between equal values.
template <class T>
void Append(std::vector<unsigned char>& out, const T* data, size_t count) {
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    out.insert(out.end(), b, b + count * sizeof(T));
}
}  // namespace

// Flattens the draw lists into three byte buffers, compares them with the previous frame's and
// then makes them the new record. Because it overwrites that record, it must run just once per
// drawn frame. It also works out the bounds that DrawPicture uses.
bool UiRenderer::SameAsLastFrame(const ImDrawData* d, int width, int height) {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    // Only shapes and glyphs, whose texture (the font atlas) never changes under them, can be kept: an image
    // of a render target or a video would change with the same draw list.
    const ImTextureID atlas = ImGui::GetIO().Fonts->TexID;
    bool keepable = true;
    // The box starts inside out, so the first vertex sets it. Without vertices it stays that way
    // and DrawPicture finds nothing to draw.
    float x0 = static_cast<float>(width), y0 = static_cast<float>(height), x1 = 0, y1 = 0;
    for (int i = 0; i < d->CmdListsCount && keepable; ++i) {
        const ImDrawList* list = d->CmdLists[i];
        Append(vertices_, list->VtxBuffer.Data, static_cast<size_t>(list->VtxBuffer.Size));
        Append(indices_, list->IdxBuffer.Data, static_cast<size_t>(list->IdxBuffer.Size));
        for (const ImDrawCmd& c : list->CmdBuffer) {
            // A callback may draw anything, so equal bytes would not prove an equal result. The
            // loop then ends early with a partial record, which lastValid_ keeps from ever being
            // matched.
            if (c.UserCallback || c.TextureId != atlas) keepable = false;
            const float fields[] = {c.ClipRect.x, c.ClipRect.y, c.ClipRect.z, c.ClipRect.w};
            const unsigned counts[] = {c.VtxOffset, c.IdxOffset, c.ElemCount};
            Append(commands_, fields, 4);
            Append(commands_, counts, 3);
        }
        // The sizes mark where each list ends. Without them, lists of 4 and 8 vertices could
        // flatten to the same vertex bytes as lists of 8 and 4.
        const unsigned sizes[] = {static_cast<unsigned>(list->VtxBuffer.Size), static_cast<unsigned>(list->IdxBuffer.Size),
                                  static_cast<unsigned>(list->CmdBuffer.Size)};
        Append(commands_, sizes, 3);
        for (const ImDrawVert& v : list->VtxBuffer) {
            x0 = std::min(x0, v.pos.x);
            y0 = std::min(y0, v.pos.y);
            x1 = std::max(x1, v.pos.x);
            y1 = std::max(y1, v.pos.y);
        }
    }
    const bool same = keepable && lastValid_ && width == lastWidth_ && height == lastHeight_ &&
                      vertices_ == lastVertices_ && indices_ == lastIndices_ && commands_ == lastCommands_;
    // Swapping instead of copying keeps the capacity of both sets, so steady frames need no new
    // memory.
    std::swap(vertices_, lastVertices_);
    std::swap(indices_, lastIndices_);
    std::swap(commands_, lastCommands_);
    lastValid_ = keepable;
    lastWidth_ = width;
    lastHeight_ = height;
    // Rounding goes outwards to take in partly covered pixels: edges at 10.4 and 20.2 become 10
    // and 21. Clamping drops what lies outside the target.
    boundsX0_ = std::clamp(static_cast<int>(std::floor(x0)), 0, width);
    boundsY0_ = std::clamp(static_cast<int>(std::floor(y0)), 0, height);
    boundsX1_ = std::clamp(static_cast<int>(std::ceil(x1)), 0, width);
    boundsY1_ = std::clamp(static_cast<int>(std::ceil(y1)), 0, height);
    return same;
}

// Draws the list into a texture of the frame's size and puts back the GL state it read at the
// start. It returns false if the framebuffer is incomplete, and the caller then draws directly.
bool UiRenderer::RenderIntoPicture(ImDrawData* d, int width, int height) {
    GLint previousFramebuffer = 0, previousTexture = 0, viewport[4]{}, colorMask[4]{};
    GLfloat clearColor[4]{};
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    gl::GetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    gl::GetIntegerv(GL_VIEWPORT, viewport);
    gl::GetIntegerv(GL_COLOR_WRITEMASK, colorMask);
    gl::GetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    GLint scissor = 0;
    gl::GetIntegerv(GL_SCISSOR_TEST, &scissor);
    // The texture is kept while the size stays the same; changed content only needs it cleared and
    // drawn again.
    if (!pictureTexture_ || width != pictureWidth_ || height != pictureHeight_) {
        ReleasePicture();
        GLuint texture = 0, framebuffer = 0;
        gl::GenTextures(1, &texture);
        gl::BindTexture(GL_TEXTURE_2D, texture);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Laid over the frame texel for pixel, so nothing is filtered.
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl::GenFramebuffers(1, &framebuffer);
        gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        // The names are stored before the check so that ReleasePicture can delete them if it
        // fails.
        pictureTexture_ = texture;
        pictureFramebuffer_ = framebuffer;
        pictureWidth_ = width;
        pictureHeight_ = height;
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            ReleasePicture();
            // Deleting the bound framebuffer leaves the default one bound, so the caller's has to
            // be bound again.
            gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
            gl::BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
            return false;
        }
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer_);
    gl::Viewport(0, 0, width, height);
    // A clear obeys the colour mask and the scissor test. Both are opened up here, or parts of the
    // old picture could survive.
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::Disable(GL_SCISSOR_TEST);
    gl::ClearColor(0, 0, 0, 0);
    gl::Clear(GL_COLOR_BUFFER_BIT);
    // ImGui blends colour by its alpha and alpha by one: over a clear picture that leaves premultiplied colour.
    ImGui_ImplOpenGL3_RenderDrawData(d);
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    gl::BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    gl::Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    gl::ColorMask(colorMask[0] != 0, colorMask[1] != 0, colorMask[2] != 0, colorMask[3] != 0);
    gl::ClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    // The test was switched off above, so it only needs turning on again if the caller had it on.
    if (scissor) gl::Enable(GL_SCISSOR_TEST);
    pictureCurrent_ = true;
    return true;
}

// Builds a draw list holding one quad and sends it through the same backend. Only the bounds are
// covered, so the clear rest of the picture costs no blending.
void UiRenderer::DrawPicture(int width, int height) {
    if (boundsX1_ <= boundsX0_ || boundsY1_ <= boundsY0_) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Texture rows count from the bottom: in a frame 100 pixels high, a top edge at y = 20 reads
    // the picture at v = 1 - 20/100 = 0.8.
    const float x0 = static_cast<float>(boundsX0_), y0 = static_cast<float>(boundsY0_);
    const float x1 = static_cast<float>(boundsX1_), y1 = static_cast<float>(boundsY1_);
    ImDrawList quad(ImGui::GetDrawListSharedData());
    // A list built by hand has no draw command until this reset gives it the first one.
    quad._ResetForNewFrame();
    quad.PushClipRect({0, 0}, {w, h});
    // The picture's colour is premultiplied already.
    quad.AddCallback(
        [](const ImDrawList*, const ImDrawCmd*) {
            // Commands run in order, so this must be added before the image. ImGui's usual
            // blending would multiply by alpha a second time: white at alpha 0.5 is stored as 0.5
            // and would add only 0.25.
            gl::BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        },
        nullptr);
    // The picture's first row is the frame's bottom one.
    quad.AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pictureTexture_)), {x0, y0}, {x1, y1},
                  {x0 / w, 1 - y0 / h}, {x1 / w, 1 - y1 / h});
    // The draw data only points at this array and the quad, both local, so it must be rendered
    // before the method returns.
    ImDrawList* lists[] = {&quad};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 1;
    data.TotalVtxCount = quad.VtxBuffer.Size;
    data.TotalIdxCount = quad.IdxBuffer.Size;
    data.DisplayPos = {0, 0};
    data.DisplaySize = {w, h};
    data.FramebufferScale = {1, 1};
    ImGui_ImplOpenGL3_RenderDrawData(&data);
}

// The context that made the names must be current. Names already zero are skipped, so calling it
// without a picture is harmless.
void UiRenderer::ReleasePicture() {
    if (pictureFramebuffer_) gl::DeleteFramebuffers(1, &pictureFramebuffer_);
    if (pictureTexture_) gl::DeleteTextures(1, &pictureTexture_);
    pictureFramebuffer_ = pictureTexture_ = 0;
    pictureWidth_ = pictureHeight_ = 0;
    pictureCurrent_ = false;
}

}  // namespace vk

// Draws every canvas over the 3D picture through Dear ImGui's OpenGL 3 backend, in the window and in screenshots.
#pragma once
#include "engine/core/World.h"

#include <vector>

struct ImGuiContext;
struct ImDrawList;
struct ImDrawData;
struct ImDrawCmd;
struct ImDrawVert;

namespace vk {

class Window;

// A world service the event system starts once a window exists. It hooks the window's overlay pass and the
// screenshot overlay pass; headless runs never create it. Only ImGui's background draw list is used: no ImGui
// windows or widgets, so ImGui's own input is never fed.
class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Paints the canvases into a draw list for a target of width × height pixels (scale: target pixels per
    // screen pixel). Needs no GL; the draw is sent by Draw.
    static void PaintCanvases(ImDrawList* drawList, float width, float height, float scale);
    // Number of frames drawn so far (for tests and diagnostics).
    long long framesDrawn() const { return frames_; }

private:
    bool EnsureBackend();
    void Draw(int width, int height, float scale);
    void Shutdown();
    // Whether `d` draws what the previous frame drew, remembering it for the next frame.
    bool SameAsLastFrame(const ImDrawData* d, int width, int height);
    // The interface drawn into the kept picture, and the kept picture laid over the frame.
    bool RenderIntoPicture(ImDrawData* d, int width, int height);
    void DrawPicture(int width, int height);
    void ReleasePicture();

    ImGuiContext* context_ = nullptr;
    Window* window_ = nullptr;
    void* glContext_ = nullptr;
    bool backendReady_ = false;
    bool failed_ = false;
    int overlayToken_ = 0;
    int screenshotToken_ = 0;
    long long frames_ = 0;

    // An interface that draws the same thing frame after frame (a title, a still menu) is drawn once into a
    // picture of its own (premultiplied colour, clear where nothing is drawn), and that picture is laid over
    // each later frame: one rectangle for the driver instead of every shape and glyph again.
    std::vector<unsigned char> lastVertices_, lastIndices_, lastCommands_;
    std::vector<unsigned char> vertices_, indices_, commands_;
    int lastWidth_ = 0, lastHeight_ = 0;
    bool lastValid_ = false;
    unsigned pictureTexture_ = 0, pictureFramebuffer_ = 0;
    int pictureWidth_ = 0, pictureHeight_ = 0;
    bool pictureCurrent_ = false;
    // The part of the picture anything is drawn in, pixels from the top-left: [x0, x1) × [y0, y1).
    int boundsX0_ = 0, boundsY0_ = 0, boundsX1_ = 0, boundsY1_ = 0;
};

}  // namespace vk

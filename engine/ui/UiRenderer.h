// Draws every canvas over the 3D picture through Dear ImGui's OpenGL 3 backend, in the window and in screenshots.
#pragma once
#include "engine/core/World.h"

struct ImGuiContext;
struct ImDrawList;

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

    ImGuiContext* context_ = nullptr;
    Window* window_ = nullptr;
    void* glContext_ = nullptr;
    bool backendReady_ = false;
    bool failed_ = false;
    int overlayToken_ = 0;
    int screenshotToken_ = 0;
    long long frames_ = 0;
};

}  // namespace vk

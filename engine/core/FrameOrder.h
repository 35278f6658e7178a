// The order in which the engine's systems see each hook of the frame, in one table.
#pragma once

namespace vk {

// A system's place in every hook (OnFrameStart, OnFixedStep, OnAfterUpdate, OnRender, OnFrameEnd):
// lower runs first. Each engine system names its row as its kSystemOrder; no two rows share a value,
// so the order never depends on which system happened to be created first.
enum class FrameOrder : int {
    Render = -200,       // advances particles and videos before the window draws them
    Window = -100,       // pumps the platform's events and draws the frame ...
    Input = -50,         // ... which input turns into this frame's key, mouse and touch state ...
    EventSystem = -40,   // ... which the interface then routes to its widgets
    Audio = -30,         // mixes after the interface has had its clicks
    Physics = 100,       // steps after every FixedUpdate of a fixed step
    Tween = 200,         // eases after the physics pose and the frame's Update
};

constexpr int OrderOf(FrameOrder row) { return static_cast<int>(row); }

}  // namespace vk

// The scripted drag and pinch: each step of the gesture is one frame, so the game sees every movement.
#include "src/scripting/ScriptedGestures.h"

#include <algorithm>
#include <cmath>
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"

namespace scripted_gestures {
namespace {
// Plays a drag or a pinch as a run of frames: contact at the start, one move a frame, then a
// release with a frame of its own. Both gestures set the scripted input first and call RunFrame
// after it, and they return only when the gesture is over. Steps turns the duration into the
// number of moves, at 60 a second.
constexpr double kStepSeconds = 1.0 / 60;
constexpr float kPinchStart = 300;

// Rounds up, with 1e-9 taken off so that floating-point noise adds no step: 0.5 s gives 30, 0.51 s
// (30.6) gives 31. The minimum of 1 keeps the divisions by `steps` valid for 0 seconds.
int Steps(double seconds) { return std::max(1, static_cast<int>(std::ceil(seconds / kStepSeconds - 1e-9))); }
}  // namespace

void Drag(vk::World& world, vk::Vector2 from, vk::Vector2 to, double seconds) {
    vk::ScriptedInput& input = vk::Input::Scripted();
    const bool finger = vk::Input::touchEmulation();
    // A captured cursor has no place to jump to: only the drag's own movement reaches the game.
    const bool captured = !finger && !vk::Input::cursorVisible();
    if (finger) {
        input.TouchBegin(0, from);
    } else {
        if (!captured) input.MouseMove(from);
        input.MouseButton(0, true);
    }
    world.RunFrame();
    const int steps = Steps(seconds);
    vk::Vector2 last = from;
    // Counting from 1 to `steps` makes the last fraction exactly 1, so the drag ends on `to`.
    for (int i = 1; i <= steps; ++i) {
        const vk::Vector2 at = vk::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps));
        if (finger) input.TouchMove(0, at);
        else if (captured) input.MouseMotion(at - last);
        else input.MouseMove(at);
        last = at;
        world.RunFrame();
    }
    if (finger) input.TouchEnd(0);
    else input.MouseButton(0, false);
    world.RunFrame();
}

void Pinch(vk::World& world, float change, double seconds) {
    vk::ScriptedInput& input = vk::Input::Scripted();
    const vk::Vector2 centre(static_cast<float>(vk::Screen::width()) / 2, static_cast<float>(vk::Screen::height()) / 2);
    auto place = [&](float separation, bool begin) {
        const vk::Vector2 half(separation / 2, 0);
        if (begin) {
            input.TouchBegin(0, centre - half);
            input.TouchBegin(1, centre + half);
        } else {
            input.TouchMove(0, centre - half);
            input.TouchMove(1, centre + half);
        }
    };
    place(kPinchStart, true);
    world.RunFrame();
    const int steps = Steps(seconds);
    for (int i = 1; i <= steps; ++i) {
        // Measured from the start, so rounding does not build up: a change of 100 over 3 steps
        // gives about 333, 367 and 400.
        place(kPinchStart + change * static_cast<float>(i) / static_cast<float>(steps), false);
        world.RunFrame();
    }
    input.TouchEnd(0);
    input.TouchEnd(1);
    world.RunFrame();
}

}  // namespace scripted_gestures

// Pointer and finger gestures for scenario scripts: a drag along a line and a two-finger pinch, spread over frames.
#pragma once
#include "engine/core/World.h"
#include "engine/math/Vector3.h"

namespace scripted_gestures {

// Presses at `from`, moves in even steps to `to` over `seconds` (one step a frame, at least one), releases.
// With touch emulation finger 0 does it, otherwise the left mouse button; a captured (hidden) cursor only moves
// by the drag's own steps, as a locked mouse would.
void Drag(vk::World& world, vk::Vector2 from, vk::Vector2 to, double seconds);

// Two fingers on a horizontal line through the screen's centre, 300 pixels apart, move apart by `change`
// pixels (negative: together) over `seconds`, then lift.
void Pinch(vk::World& world, float change, double seconds);

}  // namespace scripted_gestures

// The layers of the console room and of the walking player, shared by the room, the player and the cameras.
#pragma once

namespace interior_layers {
// The walking player's body outside and inside the vessel.
inline constexpr int kOutside = 6;
inline constexpr int kInside = 7;
// The room itself: drawn by the walking player's camera only, never by the exterior cameras.
inline constexpr int kRoom = 10;
inline constexpr unsigned kRoomMask = 1u << kRoom;
inline constexpr unsigned kPlayerMask = (1u << kOutside) | (1u << kInside);
}  // namespace interior_layers

// Procedural textures and sounds of the console rooms.
#pragma once
#include <memory>
#include <vector>
#include "content/interior/RoomStyle.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "engine/render/VideoPlayer.h"

namespace room_textures {
// Square tiles with glowing seams and a little wear.
std::shared_ptr<vk::Texture2D> Floor(const RoomStyle& style);
// Raised panels between vertical ribs, with a groove line and rivets.
std::shared_ptr<vk::Texture2D> Wall(const RoomStyle& style);
// Concentric plating for the ceiling and the console's top.
std::shared_ptr<vk::Texture2D> Plating(vk::Color base, vk::Color line, int seed);
// Brushed metal.
std::shared_ptr<vk::Texture2D> Brushed(vk::Color base, int seed);
// The monitor's screen saver: slow rings of light in the room's colours.
std::shared_ptr<vk::VideoClip> ScreenSaver(const RoomStyle& style);
}  // namespace room_textures

namespace room_sounds {
vk::AudioClipPtr Hum(int seed);
vk::AudioClipPtr PowerUp();
vk::AudioClipPtr PowerDown();
std::vector<vk::AudioClipPtr> Groans(int seed);
vk::AudioClipPtr LowFuelWarning();
vk::AudioClipPtr ThrottleUp();
vk::AudioClipPtr ThrottleDown();
vk::AudioClipPtr ThrottleDownAlert();
vk::AudioClipPtr Handbrake();
vk::AudioClipPtr Music(int seed);
// Footsteps on metal: a short soft knock pair, looped while walking (faster when running).
vk::AudioClipPtr Steps(float stepsPerSecond, int seed);
vk::AudioClipPtr Thud(int seed);
}  // namespace room_sounds

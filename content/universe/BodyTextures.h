// Procedural surface textures of the Solar System's bodies, made once on first use.
#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace universe_content {

// An equirectangular map (u round the equator, v from the south pole up) that makes the body recognisable;
// bodies without a look of their own get a mottled version of their average colour.
std::shared_ptr<vk::Texture2D> SurfaceTexture(const std::string& bodyName);
// Saturn's rings: one radial strip, u from the inner edge to the outer, alpha for the gaps.
std::shared_ptr<vk::Texture2D> RingTexture();
// The Earth for a month (1-12): snow and ice grow and shrink with the northern winter.
std::shared_ptr<vk::Texture2D> EarthMonthTexture(int month);

}  // namespace universe_content

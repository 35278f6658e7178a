// Image files (JPEG, PNG, ...) read into textures.
#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace vk {

// Decodes the file into an RGBA texture with a mip chain and trilinear filtering, bottom row first as
// textures have it. Null when the file is missing or does not decode; `error` then says why.
std::shared_ptr<Texture2D> LoadImageFile(const std::string& path, std::string* error = nullptr);

}  // namespace vk

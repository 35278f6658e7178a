// Image files decoded with stb_image (the compiled library of libstb) into textures.
#include "engine/render/ImageFile.h"

#include <stb/stb_image.h>

#include <cstring>
#include <filesystem>

namespace vk {

// Loads an image from disk into a new texture, turning away anything but a regular file before
// decoding and flipping the rows as it copies. Failures return null.
std::shared_ptr<Texture2D> LoadImageFile(const std::string& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "no such file";
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 forces four channels whatever the file holds, so row sizes use 4 and not
    // `channels`.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(width, height, true);
    texture->name = std::filesystem::path(path).stem().string();
    texture->filterMode = FilterMode::Trilinear;
    const size_t row = static_cast<size_t>(width) * 4;
    // Files store the top row first.
    for (int y = 0; y < height; ++y)
        std::memcpy(texture->data() + static_cast<size_t>(height - 1 - y) * row, pixels + static_cast<size_t>(y) * row, row);
    // The texture has its own copy of the pixels by now, so the decoder's buffer can go.
    stbi_image_free(pixels);
    texture->Apply();
    return texture;
}

}  // namespace vk

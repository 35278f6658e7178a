// Textures: RGBA8 images filled on the CPU (Texture2D), and render targets that cameras draw into.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/math/Color.h"
#include "engine/render/GpuResource.h"

namespace vk {

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2 };

class Texture {
public:
    virtual ~Texture() = default;
    std::string name;
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // The backend's texture name (an OpenGL texture), uploading first if needed; 0 without a backend.
    // The interface toolkit draws raw images with it.
    unsigned nativeTextureId() const;

    unsigned long long version() const { return version_; }
    mutable std::unique_ptr<GpuResource> gpu;

protected:
    int width_ = 0, height_ = 0;
    unsigned long long version_ = 1;
    void Touch() { ++version_; }
};

class Texture2D : public Texture {
public:
    // Starts transparent black.
    Texture2D(int width, int height, bool mipChain = true);

    bool mipChain() const { return mipChain_; }
    // Pixel (0, 0) is the bottom-left corner, as texture coordinates have it.
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    // Row by row from the bottom, width × height colours (other sizes are refused).
    void SetPixels(const std::vector<Color>& colors);
    std::vector<Color> GetPixels() const;
    // Four bytes per pixel, bottom row first.
    std::uint8_t* data() { return pixels_.data(); }
    const std::vector<std::uint8_t>& rawData() const { return pixels_; }
    void Fill(const Color& c);
    // Texture lookup with wrap and bilinear filtering, for CPU-side use (uv in [0, 1] across the image).
    Color GetPixelBilinear(float u, float v) const;
    void Resize(int width, int height);
    // Marks the pixels as changed so the backend uploads them before the next use.
    void Apply() { Touch(); }

    // PNG bytes of the image (top row first, as image files have it); empty on failure.
    std::vector<std::uint8_t> EncodeToPNG() const;

    // Shared 4×4 textures that materials fall back on.
    static const std::shared_ptr<Texture2D>& whiteTexture();
    static const std::shared_ptr<Texture2D>& blackTexture();
    static const std::shared_ptr<Texture2D>& grayTexture();
    // A round soft dot, the default sprite of particles and flares.
    static const std::shared_ptr<Texture2D>& softDotTexture();

private:
    bool mipChain_;
    std::vector<std::uint8_t> pixels_;
};

// A render target: a colour texture with a depth buffer that a camera draws into.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    int depth() const { return depthBits_; }
    // Changing the size makes the backend rebuild the target before the next draw.
    void SetSize(int width, int height);
    // The backend creates the target when first drawn; these only track the request, as there is no
    // GPU work to do without a context.
    void Create() { created_ = true; }
    void Release() { created_ = false; Touch(); }
    bool IsCreated() const { return created_; }

private:
    int depthBits_;
    bool created_ = false;
};

}  // namespace vk

// Texture2D pixel access and PNG encoding, render-target bookkeeping and the shared fallback textures.
#include "engine/render/Texture.h"
#include <stb/stb_image_write.h>
#include <algorithm>
#include <cmath>
#include "engine/math/Mathf.h"
#include "engine/render/RenderBackend.h"

namespace vk {

unsigned Texture::nativeTextureId() const {
    RenderBackend* b = RenderBackend::Current();
    return b ? b->TextureId(*this) : 0;
}

namespace {
// Clamps before rounding, since 1.2 would give 306 and wrap to 50 in a byte. Halves round up, so
// 0.5 becomes 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}

Texture2D::Texture2D(int width, int height, bool mipChain) : mipChain_(mipChain) { Resize(width, height); }

// Discards the old image, even when the size stays the same. Sizes below 1 become 1, so there is
// always a pixel for GetPixel to clamp to. The cast makes the product size_t, which keeps large
// images from overflowing int.
void Texture2D::Resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    Touch();
}

// Writes outside the image are ignored, while GetPixel clamps. The version does not change here,
// so call Apply once after a batch of writes.
void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color::FromRGBA32(p[0], p[1], p[2], p[3]);
}

// A list of the wrong length leaves the image as it was. Like SetPixel, it needs Apply afterwards.
void Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != static_cast<size_t>(width_) * height_) return;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, colors[static_cast<size_t>(y) * width_ + x]);
}

// Values come back in steps of 1/255, so colours set earlier may differ slightly.
std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(width_) * height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.push_back(GetPixel(x, y));
    return out;
}

// Converts the colour once and copies the four bytes to each pixel; Apply is left to the caller.
void Texture2D::Fill(const Color& c) {
    const std::uint8_t b[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(b, b + 4, &pixels_[i]);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Texel centres lie at half positions: with width 4, u = 0.5 gives 1.5, an even mix of texels
    // 1 and 2.
    const float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    // Needs floor, not a plain cast: u = 0 gives -0.5, which must become texel -1 and not 0.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    auto at = [&](int x, int y) {
        if (wrapMode == TextureWrapMode::Repeat) {
            // The remainder of a negative number is negative in C++, hence the added width: -1
            // with width 4 becomes 3. Under Clamp the index goes on unchanged and GetPixel holds
            // it at the edge.
            x = ((x % width_) + width_) % width_;
            y = ((y % height_) + height_) % height_;
        }
        return GetPixel(x, y);
    };
    const Color a = Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
    const Color b = Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    // Rows are stored bottom first and PNG wants the top first, so the copy reverses them.
    std::vector<std::uint8_t> flipped(pixels_.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(&pixels_[static_cast<size_t>(height_ - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
    std::vector<std::uint8_t> out;
    // The writer takes a plain function pointer, so the lambda captures nothing and gets the
    // output vector through ctx. Appending lets the data arrive in several pieces.
    auto append = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &out, width_, height_, 4, flipped.data(), static_cast<int>(row))) return {};
    return out;
}

namespace {
std::shared_ptr<Texture2D> Solid(const char* name, const Color& c) {
    auto t = std::make_shared<Texture2D>(4, 4, false);
    t->name = name;
    t->Fill(c);
    return t;
}
}  // namespace

// Made on the first call and shared from then on, so painting on it would change it for every
// user.
const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    static auto t = Solid("white", Color::white());
    return t;
}
const std::shared_ptr<Texture2D>& Texture2D::blackTexture() {
    static auto t = Solid("black", Color::black());
    return t;
}
const std::shared_ptr<Texture2D>& Texture2D::grayTexture() {
    static auto t = Solid("grey", Color(0.5f, 0.5f, 0.5f, 1));
    return t;
}
const std::shared_ptr<Texture2D>& Texture2D::softDotTexture() {
    static auto t = [] {
        const int n = 64;
        auto tex = std::make_shared<Texture2D>(n, n, true);
        tex->name = "soft dot";
        tex->wrapMode = TextureWrapMode::Clamp;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres mapped to -1..1: column 0 lands at about -0.98.
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // A bright core with a long soft falloff, zero at the edge so quads never show.
                const float core = std::exp(-r * r * 9.0f);
                const float halo = Mathf::Clamp01(1 - r) * Mathf::Clamp01(1 - r);
                // The centre sums to 1.15 and is clamped to 1; halfway out it is about 0.19, and
                // at the edge the rest of the core rounds to byte 0.
                const float a = Mathf::Clamp01(0.7f * core + 0.45f * halo);
                // Colour stays white and only alpha falls off, so filtering does not darken the
                // rim.
                tex->SetPixel(x, y, Color(1, 1, 1, a));
            }
        return tex;
    }();
    return t;
}

RenderTexture::RenderTexture(int width, int height, int depthBits) : depthBits_(depthBits) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    filterMode = FilterMode::Bilinear;
    wrapMode = TextureWrapMode::Clamp;
}

void RenderTexture::SetSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Sizes are compared after clamping, and an unchanged size leaves the version alone, so
    // setting it every frame does not force a rebuild.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Touch();
}

}  // namespace vk

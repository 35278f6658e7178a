// Colour transfer curves and HSV conversion.
#include "engine/math/Color.h"

#include <cmath>

namespace vk {

// Converts colour channels between sRGB encoding and linear light, and whole colours between RGB
// and HSV. Each transfer curve is a straight line near black and a power curve above it, computed
// in double and returned as float. Neither curve clamps, so channels above 1 pass through the
// power branch.
float Color::GammaToLinearSpace(float c) {
    if (c <= 0.04045f) return c / 12.92f;
    return static_cast<float>(std::pow((static_cast<double>(c) + 0.055) / 1.055, 2.4));
}

float Color::LinearToGammaSpace(float c) {
    if (c <= 0.0031308f) return c * 12.92f;
    return static_cast<float>(1.055 * std::pow(static_cast<double>(c), 1.0 / 2.4) - 0.055);
}

Color Color::linear() const { return {GammaToLinearSpace(r), GammaToLinearSpace(g), GammaToLinearSpace(b), a}; }

Color Color::gamma() const { return {LinearToGammaSpace(r), LinearToGammaSpace(g), LinearToGammaSpace(b), a}; }

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float mx = std::max(rgb.r, std::max(rgb.g, rgb.b));
    const float mn = std::min(rgb.r, std::min(rgb.g, rgb.b));
    const float delta = mx - mn;
    v = mx;
    // Black and greys have no hue, and leaving here also keeps both divisions below away from
    // zero.
    if (mx <= 0.0f || delta <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / mx;
    float hue;
    if (rgb.r >= mx) {
        hue = (rgb.g - rgb.b) / delta;
    } else if (rgb.g >= mx) {
        hue = 2.0f + (rgb.b - rgb.r) / delta;
    } else {
        hue = 4.0f + (rgb.r - rgb.g) / delta;
    }
    hue /= 6.0f;
    // The red branch goes negative when blue exceeds green: (1, 0, 0.5) gives -0.5 / 6, which
    // wraps to about 0.917. Adding 1 to a tiny negative can round to 1, so the next test folds
    // that back to 0.
    if (hue < 0.0f) hue += 1.0f;
    if (hue >= 1.0f) hue -= 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color out(v, v, v, 1.0f);
    if (s > 0.0f) {
        const float hh = (h - std::floor(h)) * 6.0f;
        // The remainder covers h just below a whole number, where rounding can make hh exactly 6.
        // For h = 0.5 and s = v = 1, hh is 3, f is 0, and sector 3 gives (0, 1, 1).
        const int sector = static_cast<int>(std::floor(hh)) % 6;
        const float f = hh - std::floor(hh);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
            case 0: out = {v, t, p, 1.0f}; break;
            case 1: out = {q, v, p, 1.0f}; break;
            case 2: out = {p, v, t, 1.0f}; break;
            case 3: out = {p, q, v, 1.0f}; break;
            case 4: out = {t, p, v, 1.0f}; break;
            default: out = {v, p, q, 1.0f}; break;
        }
    }
    if (!hdr) {
        out.r = Mathf::Clamp01(out.r);
        out.g = Mathf::Clamp01(out.g);
        out.b = Mathf::Clamp01(out.b);
    }
    return out;
}

}  // namespace vk

// Screen-space rectangles: position of the minimum corner plus width and height.
#pragma once
#include "engine/math/Vector3.h"

namespace vk {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return std::min(x, x + width); }
    constexpr float xMax() const { return std::max(x, x + width); }
    constexpr float yMin() const { return std::min(y, y + height); }
    constexpr float yMax() const { return std::max(y, y + height); }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    void SetCenter(const Vector2& c) { x = c.x - width * 0.5f; y = c.y - height * 0.5f; }
    // Moving one edge keeps the opposite edge in place.
    void SetXMin(float v) { const float mx = x + width; x = v; width = mx - v; }
    void SetXMax(float v) { width = v - x; }
    void SetYMin(float v) { const float my = y + height; y = v; height = my - v; }
    void SetYMax(float v) { height = v - y; }

    // The minimum edges are inside, the maximum edges outside, so tiled rectangles never share a point.
    constexpr bool Contains(const Vector2& p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
    }
    // Point in [0, 1]² for a point in the rectangle (and beyond it, unclamped).
    constexpr Vector2 PointToNormalized(const Vector2& p) const {
        return {width != 0 ? (p.x - x) / width : 0.0f, height != 0 ? (p.y - y) / height : 0.0f};
    }
    constexpr Vector2 NormalizedToPoint(const Vector2& n) const { return {x + width * n.x, y + height * n.y}; }

    constexpr bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

}  // namespace vk

// Line renderer points and bounds.
#include "engine/render/LineRenderer.h"
#include <algorithm>
#include "engine/core/GameObject.h"

namespace vk {

// Stores a line's points and derives world positions and bounds from them. A negative count
// empties the line; writes outside the range are ignored and such reads give a default vector.
void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(n, 0))); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3();
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    const Matrix4x4 m = LocalToWorldMatrix(transform());
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (const auto& p : positions_) out.push_back(m.MultiplyPoint3x4(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    const auto pts = WorldPositions();
    if (pts.empty()) return Renderer::bounds();
    // Starting at the first point keeps the world origin out of the box.
    Bounds b(pts[0], Vector3());
    for (const auto& p : pts) b.Encapsulate(p);
    // The points ignore the ribbon's thickness: widths 1 and 3 with multiplier 2 expand by 6.
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

}  // namespace vk

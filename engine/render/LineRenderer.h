// Line strips drawn as ribbons that always face the camera, with widths and colours blended along them.
#pragma once
#include <vector>
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace vk {

class LineRenderer : public Renderer {
public:
    LineRenderer() : Renderer(Kind::Line) {}

    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // Points in world space, else in the object's local space.
    bool useWorldSpace = true;
    // Joins the last point back to the first.
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int n);
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    // Copies into the storage the line already has, so a line of steady length allocates nothing.
    void SetPositions(const std::vector<Vector3>& points) { positions_.assign(points.begin(), points.end()); }
    const std::vector<Vector3>& positions() const { return positions_; }
    // Points in world space, whatever useWorldSpace says.
    std::vector<Vector3> WorldPositions() const;

    void SetWidth(float start, float end) { startWidth = start; endWidth = end; }
    void SetColors(const Color& start, const Color& end) { startColor = start; endColor = end; }

    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace vk

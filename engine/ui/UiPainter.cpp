// Painting widgets into a Dear ImGui draw list: anti-aliased convex fills with per-vertex colour, soft edges,
// shapes, fills, textures and text, all mapped from a widget's space to the screen.
#include "engine/ui/UiPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/UiFonts.h"

namespace vk {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Keeps the part of a polygon on one side of a vertical (axis 0) or horizontal line by walking its
// edges in order. A convex polygon stays convex, which FillConvex relies on. One wholly outside
// comes back empty, and ConvexFan then draws nothing.
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& poly, int axis, float value, bool keepBelow) {
    std::vector<Vector2> out;
    const size_t n = poly.size();
    if (n == 0) return out;
    auto inside = [&](const Vector2& p) {
        const float c = axis == 0 ? p.x : p.y;
        return keepBelow ? c <= value : c >= value;
    };
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        // A corner exactly on the line counts as inside whichever side is kept. If its neighbour
        // is outside, the crossing repeats that corner; ConvexFan drops the copy.
        if (ia) out.push_back(a);
        if (ia != ib) {
            const float ca = axis == 0 ? a.x : a.y, cb = axis == 0 ? b.x : b.y;
            // The ends lie on different sides, so cb - ca cannot be zero. With ca = 0, cb = 10 and
            // value = 4, t is 0.4 and the new corner sits 40% along the edge.
            const float t = (value - ca) / (cb - ca);
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}

}  // namespace

// screenHeight must count pixels after preScale_ is applied, because ToScreen and PushClip both
// subtract scaled heights from it.
UiPainter::UiPainter(ImDrawList* drawList, float screenWidth, float screenHeight)
    : dl_(drawList), screenW_(screenWidth), screenH_(screenHeight) {}

// Sets the mapping and opacity that later drawing calls use, so it has to run before a widget is
// painted. The pre-scale is folded into m_ here, which makes positions, line widths and text sizes
// follow it together; given_ keeps the matrix as passed.
void UiPainter::SetNode(const UiMatrix& toScreen, const Rect& rect, float alpha) {
    given_ = toScreen;
    m_ = preScale_ != 1 ? UiMatrix::Scale({preScale_, preScale_}) * toScreen : toScreen;
    rect_ = rect;
    alpha_ = alpha;
}

// The mean of the two axis scales, for lengths that have no direction, such as stroke width. A
// widget stretched by 1 and 3 gets strokes scaled by 2 on all sides.
float UiPainter::pixelScale() const { return (m_.scaleX() + m_.scaleY()) * 0.5f; }

// Widget and canvas space have y pointing up, while ImGui has it pointing down from the top. On a
// screen 1080 high, y = 1000 becomes 80.
UiPainter::P UiPainter::ToScreen(Vector2 local) const {
    const Vector2 s = m_.Apply(local);
    return {s.x, screenH_ - s.y};
}

// The node's alpha scales only the colour's alpha, before clamping and rounding to the nearest
// byte. Alpha 0.5 under a node alpha of 0.5 gives 0.25 * 255 + 0.5 = 64.25, stored as 64.
unsigned UiPainter::Col(Color c) const {
    auto q = [](float v) { return static_cast<unsigned>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    return IM_COL32(q(c.r), q(c.g), q(c.b), q(c.a * alpha_));
}

// Fills a convex outline given in screen pixels and gives it a fading rim `feather` pixels wide,
// centred on the outline. colsIn, and outerColsIn if given, must have an entry for each point.
// Without outer colours the rim fades to the same colour at zero alpha.
void UiPainter::ConvexFan(const std::vector<P>& ptsIn, const std::vector<unsigned>& colsIn, float feather,
                          const std::vector<unsigned>* outerColsIn) {
    // Coincident points (where a corner arc meets the next one) would give edges without a normal, and
    // spikes in the fringe.
    std::vector<P> pts;
    std::vector<unsigned> cols, outer;
    // Points and colours are skipped or kept together, so that one index still finds the matching
    // entries after the clean-up.
    for (size_t i = 0; i < ptsIn.size(); ++i) {
        const P& p = ptsIn[i];
        if (!pts.empty() && std::fabs(p.x - pts.back().x) < 1e-3f && std::fabs(p.y - pts.back().y) < 1e-3f) continue;
        pts.push_back(p);
        cols.push_back(colsIn[i]);
        if (outerColsIn) outer.push_back((*outerColsIn)[i]);
    }
    // The outline is implicitly closed, so a last point lying on the first is also a duplicate,
    // one that the loop above cannot see.
    while (pts.size() > 1 && std::fabs(pts.front().x - pts.back().x) < 1e-3f &&
           std::fabs(pts.front().y - pts.back().y) < 1e-3f) {
        pts.pop_back();
        cols.pop_back();
        if (!outer.empty()) outer.pop_back();
    }
    const int n = static_cast<int>(pts.size());
    if (n < 3) return;
    // ImGui's edge normals point outwards for points in clockwise screen order (y down).
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const P& a = pts[static_cast<size_t>(i)];
        const P& b = pts[static_cast<size_t>((i + 1) % n)];
        area += a.x * b.y - b.x * a.y;
    }
    // Points on one line enclose no area and have no usable winding, so there is nothing to fill.
    if (std::fabs(area) < 1e-4f) return;
    // ShapePoints returns some shapes clockwise and others counter-clockwise, and a mirrored
    // matrix can swap them. Reversing here makes the normals point outwards in each case; the
    // colours must turn round with the points.
    if (area < 0) {
        std::reverse(pts.begin(), pts.end());
        std::reverse(cols.begin(), cols.end());
        std::reverse(outer.begin(), outer.end());
    }
    const ImVec2 uv = dl_->_Data->TexUvWhitePixel;
    // The fan takes n - 2 triangles and the rim two per edge; each point has an inner and an outer
    // vertex. A square needs 2 * 3 + 4 * 6 = 30 indices and 8 vertices. The loops below must write
    // exactly these amounts.
    const int idxCount = (n - 2) * 3 + n * 6;
    const int vtxCount = n * 2;
    dl_->PrimReserve(idxCount, vtxCount);
    // Read after PrimReserve, which may start a new vertex offset and reset this index when 16-bit
    // indices would run out.
    const unsigned inner = dl_->_VtxCurrentIdx;
    // The fan starts at point 0 and uses inner vertices only. These have the even offsets, their
    // outer partners the odd ones, hence the factor of 2.
    for (int i = 2; i < n; ++i) {
        dl_->_IdxWritePtr[0] = static_cast<ImDrawIdx>(inner);
        dl_->_IdxWritePtr[1] = static_cast<ImDrawIdx>(inner + (i - 1) * 2);
        dl_->_IdxWritePtr[2] = static_cast<ImDrawIdx>(inner + i * 2);
        dl_->_IdxWritePtr += 3;
    }
    std::vector<ImVec2> normals(static_cast<size_t>(n));
    for (int i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        const P& p0 = pts[static_cast<size_t>(i0)];
        const P& p1 = pts[static_cast<size_t>(i1)];
        float dx = p1.x - p0.x, dy = p1.y - p0.y;
        const float d2 = dx * dx + dy * dy;
        if (d2 > 0) {
            const float inv = 1.0f / std::sqrt(d2);
            dx *= inv;
            dy *= inv;
        }
        // normals[i0] belongs to the edge from i0 to i1. At a corner i1, the next loop therefore
        // finds the incoming edge's normal under i0 and the outgoing one's under i1.
        normals[static_cast<size_t>(i0)] = ImVec2(dy, -dx);
    }
    for (int i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        const ImVec2& n0 = normals[static_cast<size_t>(i0)];
        const ImVec2& n1 = normals[static_cast<size_t>(i1)];
        float dmx = (n0.x + n1.x) * 0.5f, dmy = (n0.y + n1.y) * 0.5f;
        const float d2 = dmx * dmx + dmy * dmy;
        if (d2 > 0.000001f) {
            // Dividing the averaged normal by its squared length moves both edges by the full
            // distance. At a right angle the average is (0.5, 0.5), its squared length 0.5, and
            // the result (1, 1). The cap stops very sharp corners from shooting far out.
            const float inv = std::min(1.0f / d2, 100.0f);
            dmx *= inv;
            dmy *= inv;
        }
        dmx *= feather * 0.5f;
        dmy *= feather * 0.5f;
        const P& p = pts[static_cast<size_t>(i1)];
        const unsigned ci = cols[static_cast<size_t>(i1)];
        const unsigned co = outer.empty() ? (ci & ~IM_COL32_A_MASK) : outer[static_cast<size_t>(i1)];
        // Half the feather goes inwards with the full colour and half outwards with the rim
        // colour, so the visible edge stays on the outline.
        dl_->_VtxWritePtr[0].pos = ImVec2(p.x - dmx, p.y - dmy);
        dl_->_VtxWritePtr[0].uv = uv;
        dl_->_VtxWritePtr[0].col = ci;
        dl_->_VtxWritePtr[1].pos = ImVec2(p.x + dmx, p.y + dmy);
        dl_->_VtxWritePtr[1].uv = uv;
        dl_->_VtxWritePtr[1].col = co;
        dl_->_VtxWritePtr += 2;
        dl_->_IdxWritePtr[0] = static_cast<ImDrawIdx>(inner + i1 * 2);
        dl_->_IdxWritePtr[1] = static_cast<ImDrawIdx>(inner + i0 * 2);
        dl_->_IdxWritePtr[2] = static_cast<ImDrawIdx>(inner + 1 + i0 * 2);
        dl_->_IdxWritePtr[3] = static_cast<ImDrawIdx>(inner + 1 + i0 * 2);
        dl_->_IdxWritePtr[4] = static_cast<ImDrawIdx>(inner + 1 + i1 * 2);
        dl_->_IdxWritePtr[5] = static_cast<ImDrawIdx>(inner + i1 * 2);
        dl_->_IdxWritePtr += 6;
    }
    // The vertices were written through the raw pointers, which leave this counter alone. Without
    // this step the next primitive would index into this one's vertices.
    dl_->_VtxCurrentIdx += static_cast<ImDrawIdx>(vtxCount);
}

// Replaces `out` with the outline in widget space. The winding differs between shapes, and shapes
// without a case of their own get the rectangle's corners.
void UiPainter::ShapePoints(const Rect& r, Sprite::Shape shape, float radius, std::vector<Vector2>& out) const {
    out.clear();
    const float px = pixelScale();
    switch (shape) {
        case Sprite::Shape::Circle:
        case Sprite::Shape::Ring: {
            const Vector2 c = r.center();
            const float rx = r.width * 0.5f, ry = r.height * 0.5f;
            // Detail follows the size on screen: a radius of 100 pixels gives 75 segments, while
            // one of 20 would give 15 and is raised to 20.
            const int segs = std::clamp(static_cast<int>(std::max(rx, ry) * px * 0.75f), 20, 128);
            for (int i = 0; i < segs; ++i) {
                const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segs);
                out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
            }
            return;
        }
        case Sprite::Shape::Triangle:
            out.push_back({r.xMin(), r.yMin()});
            out.push_back({r.center().x, r.yMax()});
            out.push_back({r.xMax(), r.yMin()});
            return;
        default:
            break;
    }
    // A radius above half the shorter side would make the corner arcs overlap. At exactly half,
    // neighbouring arcs share end points, which ConvexFan and Polyline remove.
    const float rad =
        std::clamp(shape == Sprite::Shape::RoundedRect ? radius : 0.0f, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (rad <= 0.01f) {
        out.push_back({r.xMin(), r.yMin()});
        out.push_back({r.xMin(), r.yMax()});
        out.push_back({r.xMax(), r.yMax()});
        out.push_back({r.xMax(), r.yMin()});
        return;
    }
    const int segs = std::clamp(static_cast<int>(rad * px * 0.5f) + 3, 3, 24);
    const Vector2 centers[4] = {{r.xMax() - rad, r.yMax() - rad},
                                {r.xMin() + rad, r.yMax() - rad},
                                {r.xMin() + rad, r.yMin() + rad},
                                {r.xMax() - rad, r.yMin() + rad}};
    // Each corner is a quarter turn, starting at the top right and going counter-clockwise. Both
    // ends of each arc are included, and the straight sides come from joining one arc's end to the
    // next one's start.
    for (int c = 0; c < 4; ++c) {
        const float a0 = static_cast<float>(c) * kPi * 0.5f;
        for (int i = 0; i <= segs; ++i) {
            const float a = a0 + kPi * 0.5f * static_cast<float>(i) / static_cast<float>(segs);
            out.push_back({centers[c].x + rad * std::cos(a), centers[c].y + rad * std::sin(a)});
        }
    }
}

// Colours are sampled at the outline's points only and blended across the triangles between them.
// colorAt receives widget-space positions, so a gradient turns with the widget.
void UiPainter::FillConvex(const std::vector<Vector2>& points, const std::function<Color(Vector2)>& colorAt) {
    std::vector<P> pts;
    std::vector<unsigned> cols;
    pts.reserve(points.size());
    cols.reserve(points.size());
    for (const Vector2& p : points) {
        pts.push_back(ToScreen(p));
        cols.push_back(Col(colorAt(p)));
    }
    ConvexFan(pts, cols, 1.0f);
}

void UiPainter::LineShape(const Rect& r, const Sprite& s, Color color) {
    const float t = std::max(0.5f, s.thickness * std::min(r.width, r.height));
    const float w = r.width, h = r.height;
    auto at = [&](float fx, float fy) { return Vector2{r.xMin() + w * fx, r.yMin() + h * fy}; };
    switch (s.shape) {
        case Sprite::Shape::Ring: {
            std::vector<Vector2> pts;
            // The path runs down the middle of the stroke, so it is inset by half the thickness.
            // In a 100 by 100 box with t = 10 it has radius 45, and the ring covers radii 40 to
            // 50.
            ShapePoints(Rect(r.x + t * 0.5f, r.y + t * 0.5f, w - t, h - t), Sprite::Shape::Circle, 0, pts);
            Polyline(pts, color, t, true);
            break;
        }
        case Sprite::Shape::Check:
            Polyline({at(0.16f, 0.52f), at(0.42f, 0.26f), at(0.86f, 0.76f)}, color, t, false);
            break;
        case Sprite::Shape::Cross:
            Line(at(0.2f, 0.2f), at(0.8f, 0.8f), color, t);
            Line(at(0.2f, 0.8f), at(0.8f, 0.2f), color, t);
            break;
        case Sprite::Shape::Chevron:
            Polyline({at(0.32f, 0.14f), at(0.7f, 0.5f), at(0.32f, 0.86f)}, color, t, false);
            break;
        default:
            break;
    }
}

void UiPainter::Shape(const Rect& r, const Sprite& s, Color color) {
    if (r.width <= 0 || r.height <= 0) return;
    switch (s.shape) {
        case Sprite::Shape::Ring:
        case Sprite::Shape::Check:
        case Sprite::Shape::Cross:
        case Sprite::Shape::Chevron:
            LineShape(r, s, color * s.gradientTop);
            return;
        case Sprite::Shape::Texture:
            Texture(r, s.resolvedTexture(), s.uv, color, s.cornerRadius);
            return;
        default:
            break;
    }
    std::vector<Vector2> pts;
    ShapePoints(r, s.shape, s.cornerRadius, pts);
    const bool gradient = s.gradientTop != s.gradientBottom;
    FillConvex(pts, [&](Vector2 p) {
        if (!gradient) return color * s.gradientTop;
        // f is 0 at the bottom edge and 1 at the top, since y points up here.
        const float f = r.height > 0 ? Mathf::Clamp01((p.y - r.yMin()) / r.height) : 0.0f;
        return color * Color::LerpUnclamped(s.gradientBottom, s.gradientTop, f);
    });
    if (s.borderWidth > 0 && s.borderColor.a > 0) {
        const float b = s.borderWidth;
        // The border is stroked along a line half its width inside the edge, which keeps it within
        // the rectangle. The corner radius shrinks by the same half: radius 10 with a border of 4
        // is drawn at radius 8.
        const Rect inner(r.x + b * 0.5f, r.y + b * 0.5f, r.width - b, r.height - b);
        std::vector<Vector2> edge;
        ShapePoints(inner, s.shape, std::max(0.0f, s.cornerRadius - b * 0.5f), edge);
        Color bc = s.borderColor;
        // The border keeps its own hue whatever the tint, but fades along with it.
        bc.a *= color.a;
        Polyline(edge, bc, b, true);
    }
}

void UiPainter::FilledShape(const Rect& r, const Sprite& s, Color color, Image::FillMethod method, float amount,
                            int origin, bool clockwise) {
    if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
    if (s.shape == Sprite::Shape::Texture) {
        // Textures fill by cropping the quad and its texture coordinates alike.
        Rect q = r, uv = s.uv;
        if (method == Image::FillMethod::Horizontal) {
            q.width *= amount;
            uv.width *= amount;
            // Origin 1 fills from the far side. For x from 0 to 200, uv from 0 to 1 and amount
            // 0.25, the quad covers 150 to 200 and shows u from 0.75 to 1, so the picture is
            // uncovered without being squeezed.
            if (origin == 1) {
                q.x = r.xMax() - q.width;
                uv.x = s.uv.xMax() - uv.width;
            }
        } else if (method == Image::FillMethod::Vertical) {
            q.height *= amount;
            uv.height *= amount;
            if (origin == 1) {
                q.y = r.yMax() - q.height;
                uv.y = s.uv.yMax() - uv.height;
            }
        }
        Texture(q, s.resolvedTexture(), uv, color);
        return;
    }
    if (s.shape == Sprite::Shape::Ring && method == Image::FillMethod::Radial360) {
        // A ring fills as an arc of its own stroke: the gauge look.
        const float t = std::max(0.5f, s.thickness * std::min(r.width, r.height));
        const Vector2 c = r.center();
        const float rx = (r.width - t) * 0.5f, ry = (r.height - t) * 0.5f;
        // Angles run counter-clockwise with y up, so origins 0 to 3 start at the bottom, right,
        // top and left. A clockwise fill therefore sweeps by a negative angle.
        const float startDeg[4] = {-90, 0, 90, 180};
        const float a0 = startDeg[std::clamp(origin, 0, 3)] * kPi / 180.0f;
        const float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
        const int segs = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * kPi) * 128)));
        std::vector<Vector2> arc;
        for (int i = 0; i <= segs; ++i) {
            const float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(segs);
            arc.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
        }
        // At a full turn the last point falls on the first; closing the line lets Polyline drop
        // the copy and join the ends without a seam.
        Polyline(arc, color * s.gradientTop, t, amount >= 1);
        return;
    }
    std::vector<Vector2> pts;
    ShapePoints(r, s.shape == Sprite::Shape::Ring ? Sprite::Shape::Circle : s.shape, s.cornerRadius, pts);
    const bool gradient = s.gradientTop != s.gradientBottom;
    // The gradient is measured over the whole rectangle, so its colours stay in place as the
    // amount changes.
    auto colorAt = [&](Vector2 p) {
        if (!gradient) return color * s.gradientTop;
        const float f = Mathf::Clamp01((p.y - r.yMin()) / r.height);
        return color * Color::LerpUnclamped(s.gradientBottom, s.gradientTop, f);
    };
    if (method == Image::FillMethod::Horizontal) {
        pts = origin == 1 ? ClipHalfPlane(pts, 0, r.xMax() - r.width * amount, false)
                          : ClipHalfPlane(pts, 0, r.xMin() + r.width * amount, true);
        FillConvex(pts, colorAt);
        return;
    }
    if (method == Image::FillMethod::Vertical) {
        pts = origin == 1 ? ClipHalfPlane(pts, 1, r.yMax() - r.height * amount, false)
                          : ClipHalfPlane(pts, 1, r.yMin() + r.height * amount, true);
        FillConvex(pts, colorAt);
        return;
    }
    // Radial: a pie from the centre, swept from the origin side; the outer arc is smoothed with a thin line.
    const Vector2 c = r.center();
    const float startDeg[4] = {-90, 0, 90, 180};
    const float a0 = startDeg[std::clamp(origin, 0, 3)] * kPi / 180.0f;
    const float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
    const int segs = std::max(3, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * kPi) * 96)));
    const bool round = s.shape == Sprite::Shape::Circle || s.shape == Sprite::Shape::Ring;
    auto boundary = [&](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        if (round) return Vector2{c.x + r.width * 0.5f * dx, c.y + r.height * 0.5f * dy};
        // The ray from the centre stops at whichever side it meets first. In a 200 by 100 box at
        // 45 degrees, tx is about 141 and ty about 71, so the point lies (50, 50) from the centre.
        // The huge value stands for a side the ray never meets.
        const float tx = std::fabs(dx) > 1e-6f ? r.width * 0.5f / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? r.height * 0.5f / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector2{c.x + dx * t, c.y + dy * t};
    };
    std::vector<Vector2> arc;
    for (int i = 0; i <= segs; ++i)
        arc.push_back(boundary(a0 + sweep * static_cast<float>(i) / static_cast<float>(segs)));
    const ImVec2 uv = dl_->_Data->TexUvWhitePixel;
    // One vertex for the centre and segs + 1 along the arc. A quarter fill has 24 segments, hence
    // 72 indices and 26 vertices.
    dl_->PrimReserve(segs * 3, segs + 2);
    // Saved before the vertices are written, because PrimWriteVtx advances the counter.
    const unsigned base = dl_->_VtxCurrentIdx;
    const P pc = ToScreen(c);
    dl_->PrimWriteVtx(ImVec2(pc.x, pc.y), uv, Col(colorAt(c)));
    for (const Vector2& a : arc) {
        const P p = ToScreen(a);
        dl_->PrimWriteVtx(ImVec2(p.x, p.y), uv, Col(colorAt(a)));
    }
    for (int i = 0; i < segs; ++i) {
        dl_->PrimWriteIdx(static_cast<ImDrawIdx>(base));
        dl_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        dl_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
    // Polyline multiplies by pixelScale again, so this division gives a line one pixel wide at
    // usual scales.
    if (round) Polyline(arc, colorAt(c), 1.0f / std::max(pixelScale(), 1e-3f), false);
}

void UiPainter::SoftRect(const Rect& r, float radius, float blur, Color color) {
    const float px = pixelScale();
    const float featherPx = std::max(1.0f, blur * px);
    // The fade straddles the edge; its inner half must fit inside the rectangle.
    const float maxFeather = std::min(r.width, r.height) * px;
    std::vector<Vector2> local;
    ShapePoints(r, radius > 0 ? Sprite::Shape::RoundedRect : Sprite::Shape::Rectangle, radius, local);
    std::vector<P> pts;
    std::vector<unsigned> cols;
    for (const Vector2& p : local) {
        pts.push_back(ToScreen(p));
        cols.push_back(Col(color));
    }
    ConvexFan(pts, cols, std::min(featherPx, std::max(1.0f, maxFeather)));
}

void UiPainter::FillRect(const Rect& r, Color color, float radius) {
    Sprite s;
    s.shape = radius > 0 ? Sprite::Shape::RoundedRect : Sprite::Shape::Rectangle;
    s.cornerRadius = radius;
    Shape(r, s, color);
}

void UiPainter::FillGradient(const Rect& r, Color top, Color bottom, float radius) {
    Sprite s;
    s.shape = radius > 0 ? Sprite::Shape::RoundedRect : Sprite::Shape::Rectangle;
    s.cornerRadius = radius;
    s.gradientTop = top;
    s.gradientBottom = bottom;
    // Shape multiplies the gradient by its tint, so white leaves both colours as given.
    Shape(r, s, Color::white());
}

// The stroke is centred on the rectangle's edge, so half the thickness lies outside it, unlike a
// sprite's border in Shape.
void UiPainter::StrokeRect(const Rect& r, Color color, float thickness, float radius) {
    std::vector<Vector2> pts;
    ShapePoints(r, radius > 0 ? Sprite::Shape::RoundedRect : Sprite::Shape::Rectangle, radius, pts);
    Polyline(pts, color, thickness, true);
}

void UiPainter::FillCircle(Vector2 center, float radius, Color color) {
    Sprite s;
    s.shape = Sprite::Shape::Circle;
    Shape(Rect(center.x - radius, center.y - radius, radius * 2, radius * 2), s, color);
}

void UiPainter::StrokeCircle(Vector2 center, float radius, Color color, float thickness) {
    std::vector<Vector2> pts;
    ShapePoints(Rect(center.x - radius, center.y - radius, radius * 2, radius * 2), Sprite::Shape::Circle, 0, pts);
    Polyline(pts, color, thickness, true);
}

void UiPainter::Line(Vector2 a, Vector2 b, Color color, float thickness) { Polyline({a, b}, color, thickness, false); }

// Duplicates are judged in pixels after mapping, since a zero-length segment has no direction to
// widen along. A line whose points all fall together draws nothing.
void UiPainter::Polyline(const std::vector<Vector2>& points, Color color, float thickness, bool closed) {
    if (points.size() < 2) return;
    std::vector<ImVec2> pts;
    pts.reserve(points.size());
    for (const Vector2& p : points) {
        const P s = ToScreen(p);
        if (!pts.empty() && std::fabs(s.x - pts.back().x) < 1e-3f && std::fabs(s.y - pts.back().y) < 1e-3f) continue;
        pts.emplace_back(s.x, s.y);
    }
    if (closed)
        while (pts.size() > 2 && std::fabs(pts.front().x - pts.back().x) < 1e-3f &&
               std::fabs(pts.front().y - pts.back().y) < 1e-3f)
            pts.pop_back();
    if (pts.size() < 2) return;
    // Strokes never get thinner than one pixel: 2 units at scale 0.25 would be 0.5 and are drawn
    // as 1.
    dl_->AddPolyline(pts.data(), static_cast<int>(pts.size()), Col(color), closed ? ImDrawFlags_Closed : 0,
                     std::max(1.0f, thickness * pixelScale()));
}

void UiPainter::Texture(const Rect& r, const UiTexture& tex, const Rect& uvRect, Color color, float radius) {
    if (!tex.valid()) return;
    // Texture coordinates here count up from the bottom; ImGui's count down from the first row.
    auto uv = [&](float u, float v) { return ImVec2(u, tex.flipY ? v : 1.0f - v); };
    const ImTextureID id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex.id));
    const P bl = ToScreen({r.xMin(), r.yMin()}), tl = ToScreen({r.xMin(), r.yMax()});
    const P tr = ToScreen({r.xMax(), r.yMax()}), br = ToScreen({r.xMax(), r.yMin()});
    // AddImageRounded takes just two opposite corners, so it can draw only an upright image.
    // Others go to the quad below, which follows rotation but has square corners.
    if (radius > 0 && m_.axisAligned() && m_.a > 0 && m_.d > 0) {
        dl_->AddImageRounded(id, ImVec2(tl.x, tl.y), ImVec2(br.x, br.y), uv(uvRect.xMin(), uvRect.yMax()),
                             uv(uvRect.xMax(), uvRect.yMin()), Col(color), radius * pixelScale());
        return;
    }
    dl_->AddImageQuad(id, ImVec2(tl.x, tl.y), ImVec2(tr.x, tr.y), ImVec2(br.x, br.y), ImVec2(bl.x, bl.y),
                      uv(uvRect.xMin(), uvRect.yMax()), uv(uvRect.xMax(), uvRect.yMax()),
                      uv(uvRect.xMax(), uvRect.yMin()), uv(uvRect.xMin(), uvRect.yMin()), Col(color));
}

void UiPainter::TextLine(std::string_view text, Vector2 topLeft, float size, bool bold, Color color) {
    if (text.empty()) return;
    const unsigned col = Col(color);
    if ((col & IM_COL32_A_MASK) == 0) return;
    const float sy = m_.scaleY(), sx = m_.scaleX();
    const float px = size * sy;
    if (px < 1.0f) return;
    ImFont* font = UiFonts::ForText(text, px, bold);
    // AddText knows a single size, so both axes must agree to within a thousandth for the direct
    // path.
    if (m_.axisAligned() && m_.a > 0 && m_.d > 0 && std::fabs(sx - sy) < 1e-3f * sy) {
        // The usual case: straight to pixels, snapped so glyphs stay crisp.
        const P p = ToScreen(topLeft);
        dl_->AddText(font, px, ImVec2(std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)), col, text.data(),
                     text.data() + text.size());
        return;
    }
    // Rotated or stretched: lay the glyphs out in the widget's space, then map every vertex.
    const int start = dl_->VtxBuffer.Size;
    const ImVec4 noClip(-1e9f, -1e9f, 1e9f, 1e9f);
    dl_->AddText(font, size, ImVec2(0, 0), col, text.data(), text.data() + text.size(), 0.0f, &noClip);
    for (int i = start; i < dl_->VtxBuffer.Size; ++i) {
        ImDrawVert& v = dl_->VtxBuffer[i];
        // AddText laid the glyphs out with y down from the origin, so y is subtracted to go down
        // from topLeft in the widget's y-up space.
        const P p = ToScreen({topLeft.x + v.pos.x, topLeft.y - v.pos.y});
        v.pos = ImVec2(p.x, p.y);
    }
}

// The layout must come from this same text, because its lines are byte ranges into it. Each line
// is aligned by its own width, the block as a whole by layout.height.
void UiPainter::TextBlock(const std::string& text, const TextLayout& layout, const Rect& r, TextAnchor alignment,
                          bool bold, Color color, Vector2 offset) {
    const int a = static_cast<int>(alignment);
    // The anchors are taken as three rows of three, from top left to bottom right. Value 5 gives
    // row 1 and column 2: middle right.
    const int row = a / 3, column = a % 3;
    float top = r.yMax();
    if (row == 1) top = r.center().y + layout.height * 0.5f;
    if (row == 2) top = r.yMin() + layout.height;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        // Inside the class, plain TextLine would name the method, so the struct needs its
        // namespace.
        const vk::TextLine& l = layout.lines[i];
        float x = r.xMin();
        if (column == 1) x = r.center().x - l.width * 0.5f;
        if (column == 2) x = r.xMax() - l.width;
        const float y = top - static_cast<float>(i) * layout.lineHeight;
        TextLine(std::string_view(text).substr(l.begin, l.end - l.begin), Vector2{x, y} + offset, layout.fontSize, bold,
                 color);
    }
}

void UiPainter::PushClip(const Rect& screenRect) {
    const Rect s(screenRect.x * preScale_, screenRect.y * preScale_, screenRect.width * preScale_,
                 screenRect.height * preScale_);
    // Flipping y swaps the edges: on a screen 1080 high, y from 100 to 300 becomes 780 to 980. The
    // last argument intersects with the current clip, so a nested one can only shrink the visible
    // area.
    dl_->PushClipRect(ImVec2(s.xMin(), screenH_ - s.yMax()), ImVec2(s.xMax(), screenH_ - s.yMin()), true);
    ++clipDepth_;
}

void UiPainter::PopClip() {
    // Counting the clips pushed here keeps a surplus call from removing one that someone else put
    // on the draw list.
    if (clipDepth_ <= 0) return;
    dl_->PopClipRect();
    --clipDepth_;
}

}  // namespace vk

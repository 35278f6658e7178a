// Mesh storage and the procedural builders (sphere, box, cylinder, capsule, plane, tube, ring, terrain).
#include "engine/render/Mesh.h"
#include <algorithm>
#include <cmath>
#include "engine/math/Mathf.h"

namespace vk {

// Stores vertex streams and an index list, derives bounds and smooth normals from them, and
// generates ready-made shapes. A setter replaces one stream whole and raises the version that
// tells the backend to upload again; setting vertices also refits the bounds. The shape functions
// add vertices to a Builder before the triangles that use them, because winding is chosen from the
// normals already there, and Build then moves the streams into a new Mesh through those same
// setters. A copied mesh gets the data but not the backend buffers or the version, so it starts at
// version 1 with nothing uploaded.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), uv_(o.uv_), colors_(o.colors_),
      triangles_(o.triangles_), bounds_(o.bounds_), dynamic_(o.dynamic_) {}

// Overwrites bounds given through SetBounds, so custom bounds have to be set after the vertices.
void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) { normals_ = std::move(n); Touch(); }
void Mesh::SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); Touch(); }
void Mesh::SetColors(std::vector<Color> c) { colors_ = std::move(c); Touch(); }
void Mesh::SetTriangles(std::vector<std::uint32_t> t) { triangles_ = std::move(t); Touch(); }

// Name, dynamic flag and backend copy stay; the raised version is what shows the backend that the
// mesh is now empty.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = Bounds();
    Touch();
}

// Sums face normals per index, so vertices duplicated along a seam or hard edge keep separate
// normals. Leftover indices that don't fill a triangle, and triangles pointing past the vertices,
// add nothing.
void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const auto a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
        // The cross product's length is twice the area, which weights big faces more.
        const Vector3 f = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        n[a] += f;
        n[b] += f;
        n[c] += f;
    }
    // A vertex used by no triangle, or only by zero-area ones, has a zero sum; up stands in for
    // it, avoiding a division by zero.
    for (auto& v : n) {
        const float m = v.magnitude();
        v = m > 0 ? v / m : Vector3::up();
    }
    normals_ = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const auto& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

namespace Meshes {
namespace {

struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<std::uint32_t> t;

    std::uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& tex) {
        v.push_back(p);
        // Normalised here, so callers can pass a plain direction such as Terrain's (-sx, 1, -sz).
        n.push_back(normal.normalized());
        uv.push_back(tex);
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // A triangle whose front is on the side its first vertex's normal points to.
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        // With a = (0,0,0), b = (0,0,1), c = (1,0,0) the cross product is (0,1,0): normals
        // pointing up keep the order, normals pointing down give a negative dot and swap b and c.
        // Callers can therefore pass the corners either way round.
        const Vector3 f = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        const Vector3 ref = n[a] + n[b] + n[c];
        if (Vector3::Dot(f, ref) < 0) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    // Quad a-b-c-d in order round its edge.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // Spends the builder: the streams are moved out, so late changes to normals, as in Sphere,
    // have to come before.
    std::shared_ptr<Mesh> Build(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV(std::move(uv));
        m->SetTriangles(std::move(t));
        return m;
    }
};

constexpr float kTau = 2.0f * Mathf::PI;

// A disc of `segments` around `centre` in the plane y = centre.y, facing `up` (±Y).
void Cap(Builder& b, const Vector3& centre, float radius, int segments, float up) {
    // The rim vertices are the cap's own, since one shared with a wall couldn't hold both the flat
    // and the sideways normal.
    const Vector3 normal(0, up, 0);
    const auto c = b.Add(centre, normal, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * i / segments;
        const float x = std::cos(a), z = std::sin(a);
        const auto idx = b.Add(centre + Vector3(x * radius, 0, z * radius), normal, {0.5f + 0.5f * x, 0.5f + 0.5f * z});
        if (i > 0) b.Tri(c, idx - 1, idx);
    }
}

}  // namespace

// Lays out lat + 1 rows of lon + 1 vertices from south to north, then joins neighbouring rows. 48
// by 24 segments make 25 × 49 = 1225 vertices.
std::shared_ptr<Mesh> Sphere(float radius, int lon, int lat) {
    lon = std::max(lon, 3);
    lat = std::max(lat, 2);
    Builder b;
    for (int j = 0; j <= lat; ++j) {
        const float v = static_cast<float>(j) / lat;
        const float theta = Mathf::PI * (v - 0.5f);  // -90° at the south pole
        const float y = std::sin(theta), r = std::cos(theta);
        for (int i = 0; i <= lon; ++i) {
            const float u = static_cast<float>(i) / lon;
            // Longitude grows from +Z toward -X, so the texture reads left to right seen from outside.
            const float phi = kTau * u;
            // On the equator u = 0 faces +Z and u = 0.25 faces -X.
            const Vector3 dir(-r * std::sin(phi), y, r * std::cos(phi));
            b.Add(dir * radius, dir, {u, v});
        }
    }
    const int row = lon + 1;
    for (int j = 0; j < lat; ++j)
        for (int i = 0; i < lon; ++i) {
            const auto a = static_cast<std::uint32_t>(j * row + i), c = a + row;
            // Rings at the poles collapse to a point: one triangle per segment there.
            if (j == 0) b.Tri(a, c, c + 1);
            else if (j == lat - 1) b.Tri(a, c, a + 1);
            else b.Quad(a, c, c + 1, a + 1);
        }
    // The pole rows all sit at the pole; give their normals the exact pole direction.
    for (int i = 0; i <= lon; ++i) {
        b.n[i] = Vector3::down();
        b.n[lat * row + i] = Vector3::up();
    }
    return b.Build("Sphere");
}

// Builds six separate grids, one per cube face, pushed out onto the sphere: 6 × 17 × 17 = 1734
// vertices for 16 segments.
std::shared_ptr<Mesh> CubeSphere(float radius, int segments) {
    segments = std::max(segments, 1);
    Builder b;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (int s = -1; s <= 1; s += 2) {
            const Vector3 n = axes[axis] * static_cast<float>(s);
            // The cyclic order makes u × w equal the positive axis (for X: up × forward = right).
            // On the negative faces it points inward, and Builder::Tri turns those triangles
            // round.
            const Vector3 u = axes[(axis + 1) % 3], w = axes[(axis + 2) % 3];
            const auto first = static_cast<std::uint32_t>(b.v.size());
            for (int j = 0; j <= segments; ++j)
                for (int i = 0; i <= segments; ++i) {
                    // The tangent spreads the cells evenly over the sphere instead of crowding the face corners.
                    const float a = std::tan((static_cast<float>(i) / segments - 0.5f) * Mathf::PI * 0.5f);
                    // Runs from -1 to 1, so neighbouring faces meet along the cube's edges. With
                    // 16 segments, step 12 gives tan(22.5°) = 0.414 where an even split would give
                    // 0.5.
                    const float c = std::tan((static_cast<float>(j) / segments - 0.5f) * Mathf::PI * 0.5f);
                    const Vector3 dir = (n + u * a + w * c).normalized();
                    const float lon = std::atan2(-dir.x, dir.z);
                    // Rounding can leave dir.y a hair over 1, for which asin returns NaN.
                    const float lat = std::asin(std::clamp(dir.y, -1.0f, 1.0f));
                    // atan2 gives -π to π, so negative turns get 1 added to match Sphere's u: +X
                    // comes out as -0.25 and is stored as 0.75.
                    b.Add(dir * radius, dir, {lon / kTau + (lon < 0 ? 1.0f : 0.0f), lat / Mathf::PI + 0.5f});
                }
            const int row = segments + 1;
            for (int j = 0; j < segments; ++j)
                for (int i = 0; i < segments; ++i) {
                    const auto a = first + static_cast<std::uint32_t>(j * row + i);
                    b.Quad(a, a + 1, a + 1 + row, a + row);
                }
        }
    return b.Build("CubeSphere");
}

std::shared_ptr<Mesh> Box(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (int s = -1; s <= 1; s += 2) {
            const Vector3 n = axes[axis] * static_cast<float>(s);
            const Vector3 u = axes[(axis + 1) % 3], w = axes[(axis + 2) % 3];
            // c is the face centre, and du and dw reach from it to the edges. For size (2, 4, 6)
            // the +X face has c = (1, 0, 0), du = (0, 2, 0) and dw = (0, 0, 3).
            const Vector3 c = Vector3::Scale(n, h);
            const Vector3 du = Vector3::Scale(u, h), dw = Vector3::Scale(w, h);
            const auto a = b.Add(c - du - dw, n, {0, 0});
            const auto bb = b.Add(c + du - dw, n, {1, 0});
            const auto cc = b.Add(c + du + dw, n, {1, 1});
            const auto d = b.Add(c - du + dw, n, {0, 1});
            b.Quad(a, bb, cc, d);
        }
    return b.Build("Box");
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const float h = height * 0.5f;
    // The extra column at u = 1 repeats the first one's position; without it the last quad would
    // run the texture backwards from near 1 to 0.
    for (int i = 0; i <= segments; ++i) {
        const float u = static_cast<float>(i) / segments;
        const float a = kTau * u;
        const Vector3 dir(std::cos(a), 0, std::sin(a));
        b.Add(dir * radius + Vector3(0, -h, 0), dir, {u, 0});
        b.Add(dir * radius + Vector3(0, h, 0), dir, {u, 1});
    }
    for (int i = 0; i < segments; ++i) {
        const auto a = static_cast<std::uint32_t>(2 * i);
        b.Quad(a, a + 1, a + 3, a + 2);
    }
    Cap(b, {0, h, 0}, radius, segments, 1);
    Cap(b, {0, -h, 0}, radius, segments, -1);
    return b.Build("Cylinder");
}

std::shared_ptr<Mesh> Lathe(const std::vector<Vector2>& profile, int segments, float uRepeat, float vMetres) {
    segments = std::max(segments, 3);
    Builder b;
    const size_t n = profile.size();
    // Also keeps the unsigned n - 1 below from wrapping round on an empty profile.
    if (n < 2) return b.Build("Lathe");
    // Each profile span's outward normal in the (radius, height) plane.
    std::vector<Vector2> spanNormal(n - 1);
    for (size_t j = 0; j + 1 < n; ++j) {
        // The normal is the span turned a quarter: a wall going up, d = (0, 1), faces (1, 0), and
        // a base going outward, d = (1, 0), faces (0, -1). This is why the profile has to run from
        // the bottom up.
        const Vector2 d = profile[j + 1] - profile[j];
        const float len = std::max(d.magnitude(), 1e-6f);
        spanNormal[j] = Vector2(d.y / len, -d.x / len);
    }
    const float smoothCos = std::cos(35.0f * Mathf::Deg2Rad);
    // Normal at one end of a span, blended with the span that shares the point if the two differ
    // by under 35 degrees (cosine above about 0.819). Both spans compute the same blend, so
    // shading runs smoothly across the joint.
    auto normalAt = [&](size_t span, size_t point) {
        Vector2 nn = spanNormal[span];
        const size_t other = point == span ? span - 1 : span + 1;
        // Has to be tested before spanNormal[other] is read: at the start of span 0, other wraps
        // to a huge index.
        const bool hasOther = point == span ? span > 0 : span + 1 < n - 1;
        if (hasOther && Vector2::Dot(spanNormal[span], spanNormal[other]) > smoothCos)
            nn = (spanNormal[span] + spanNormal[other]).normalized();
        return nn;
    };
    // With 12 segments or fewer, a quad's vertices share the direction of its middle, so facets
    // look flat; above that, normals follow the circle. Positions don't change: the radius still
    // measures to the corners, so 4 segments of radius 1 give sides 1.41 wide.
    const bool flatSides = segments <= 12;
    float along = 0;
    for (size_t j = 0; j + 1 < n; ++j) {
        const float spanLength = (profile[j + 1] - profile[j]).magnitude();
        // v follows distance along the profile: spans of 1 and 2 with vMetres 2 give v = 0, 0.5
        // and 1.5.
        const float v0 = along / vMetres, v1 = (along + spanLength) / vMetres;
        along += spanLength;
        const Vector2 n0 = normalAt(j, j), n1 = normalAt(j, j + 1);
        for (int i = 0; i < segments; ++i) {
            const float a0 = kTau * i / segments, a1 = kTau * (i + 1) / segments;
            const Vector3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
            const Vector3 side = flatSides ? (d0 + d1).normalized() : Vector3::zero();
            auto vertex = [&](const Vector3& dir, const Vector2& p, const Vector2& nn, float u, float v) {
                const Vector3 radial = flatSides ? side : dir;
                return b.Add(dir * p.x + Vector3(0, p.y, 0), radial * nn.x + Vector3(0, nn.y, 0), {u, v});
            };
            const float u0 = uRepeat * i / segments, u1 = uRepeat * (i + 1) / segments;
            const auto q0 = vertex(d0, profile[j], n0, u0, v0);
            const auto q1 = vertex(d0, profile[j + 1], n1, u0, v1);
            const auto q2 = vertex(d1, profile[j + 1], n1, u1, v1);
            const auto q3 = vertex(d1, profile[j], n0, u1, v0);
            b.Quad(q0, q1, q2, q3);
        }
    }
    // Compared exactly, so a ring profile has to end on the very values it started with, or it
    // counts as open.
    const bool closed = profile.front().x == profile.back().x && profile.front().y == profile.back().y;
    if (!closed && profile.front().x > 0) Cap(b, {0, profile.front().y, 0}, profile.front().x, segments, -1);
    if (!closed && profile.back().x > 0) Cap(b, {0, profile.back().y, 0}, profile.back().x, segments, 1);
    return b.Build("Lathe");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // A smaller height would make half negative and push the hemispheres through each other; at 2
    // * radius the shape is a sphere.
    height = std::max(height, 2 * radius);
    const float half = height * 0.5f - radius;  // centre of each hemisphere
    Builder b;
    // Rings from the bottom tip to the top tip: capRings+1 in each hemisphere, the two equators apart.
    struct RingDef { float y, r, ny, nr, v; };
    std::vector<RingDef> rings;
    // For radius 0.5 and height 2, half is 0.5: these rings run from y = -1 to -0.5 and the next
    // loop's from 0.5 to 1. The band between the two equators becomes the straight wall.
    for (int k = 0; k <= capRings; ++k) {
        const float t = -Mathf::PI / 2 + (Mathf::PI / 2) * k / capRings;
        rings.push_back({-half + radius * std::sin(t), radius * std::cos(t), std::sin(t), std::cos(t), 0});
    }
    for (int k = 0; k <= capRings; ++k) {
        const float t = (Mathf::PI / 2) * k / capRings;
        rings.push_back({half + radius * std::sin(t), radius * std::cos(t), std::sin(t), std::cos(t), 0});
    }
    for (auto& r : rings) r.v = (r.y + height * 0.5f) / height;
    const int row = segments + 1;
    for (const auto& r : rings)
        for (int i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / segments;
            const float a = kTau * u;
            const Vector3 d(std::cos(a), 0, std::sin(a));
            b.Add(Vector3(d.x * r.r, r.y, d.z * r.r), Vector3(d.x * r.nr, r.ny, d.z * r.nr), {u, r.v});
        }
    const int ringCount = static_cast<int>(rings.size());
    for (int j = 0; j + 1 < ringCount; ++j)
        for (int i = 0; i < segments; ++i) {
            const auto a = static_cast<std::uint32_t>(j * row + i), c = a + row;
            if (j == 0) b.Tri(a, c, c + 1);
            else if (j == ringCount - 2) b.Tri(a, c, a + 1);
            else b.Quad(a, c, c + 1, a + 1);
        }
    return b.Build("Capsule");
}

std::shared_ptr<Mesh> Plane(float width, float depth, int sx, int sz) {
    sx = std::max(sx, 1);
    sz = std::max(sz, 1);
    Builder b;
    for (int j = 0; j <= sz; ++j)
        for (int i = 0; i <= sx; ++i) {
            const float u = static_cast<float>(i) / sx, v = static_cast<float>(j) / sz;
            b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up(), {u, v});
        }
    for (int j = 0; j < sz; ++j)
        for (int i = 0; i < sx; ++i) {
            const auto a = static_cast<std::uint32_t>(j * (sx + 1) + i);
            // A row holds sx + 1 vertices, so a + sx + 1 is the neighbour toward +Z and a + sx + 2
            // the far corner.
            b.Quad(a, a + 1, a + sx + 2, a + sx + 1);
        }
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Tube(float radius, float length, int radial, int lengthSegments, bool inward, float vRepeat) {
    radial = std::max(radial, 3);
    lengthSegments = std::max(lengthSegments, 1);
    Builder b;
    for (int j = 0; j <= lengthSegments; ++j) {
        const float s = static_cast<float>(j) / lengthSegments;
        for (int i = 0; i <= radial; ++i) {
            const float u = static_cast<float>(i) / radial;
            const float a = kTau * u;
            const Vector3 d(std::cos(a), std::sin(a), 0);
            // Only the normal's sign depends on inward; Builder::Tri reads it and turns the
            // winding to match.
            b.Add(d * radius + Vector3(0, 0, s * length), inward ? -d : d, {u, s * vRepeat});
        }
    }
    const int row = radial + 1;
    for (int j = 0; j < lengthSegments; ++j)
        for (int i = 0; i < radial; ++i) {
            const auto a = static_cast<std::uint32_t>(j * row + i);
            b.Quad(a, a + 1, a + row + 1, a + row);
        }
    return b.Build("Tube");
}

std::shared_ptr<Mesh> Ring(float inner, float outer, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    for (int side = 0; side < 2; ++side) {
        const Vector3 n = side == 0 ? Vector3::up() : Vector3::down();
        // The two faces need separate vertices for their opposite normals. base skips the first
        // face's: 2 × 97 = 194 with 96 segments.
        const auto base = static_cast<std::uint32_t>(b.v.size());
        for (int i = 0; i <= segments; ++i) {
            const float v = static_cast<float>(i) / segments;
            const float a = kTau * v;
            const Vector3 d(std::cos(a), 0, std::sin(a));
            b.Add(d * inner, n, {0, v});
            b.Add(d * outer, n, {1, v});
        }
        for (int i = 0; i < segments; ++i) {
            const auto a = base + static_cast<std::uint32_t>(2 * i);
            b.Quad(a, a + 1, a + 3, a + 2);
        }
    }
    return b.Build("Ring");
}

std::shared_ptr<Mesh> Terrain(const std::vector<float>& heights, int rx, int rz, const Vector3& size) {
    rx = std::max(rx, 2);
    rz = std::max(rz, 2);
    // Clamping lets the slope code ask for neighbours beyond the border; a sample missing from a
    // short heights array reads as 0.
    auto h = [&](int i, int j) {
        i = std::clamp(i, 0, rx - 1);
        j = std::clamp(j, 0, rz - 1);
        const size_t k = static_cast<size_t>(j) * rx + i;
        return k < heights.size() ? heights[k] * size.y : 0.0f;
    };
    // rx samples span rx - 1 gaps: 3 samples over 10 units are 5 apart. The minimum of 2 keeps
    // these divisors above zero.
    const float dx = size.x / (rx - 1), dz = size.z / (rz - 1);
    Builder b;
    for (int j = 0; j < rz; ++j)
        for (int i = 0; i < rx; ++i) {
            // Central differences give the slope; the normal is (-dh/dx, 1, -dh/dz).
            const float sx = (h(i + 1, j) - h(i - 1, j)) / ((i > 0 && i < rx - 1 ? 2 : 1) * dx);
            // On a border row the clamped neighbour is the row itself, so the difference covers
            // one step instead of two and is divided by a single dz.
            const float sz = (h(i, j + 1) - h(i, j - 1)) / ((j > 0 && j < rz - 1 ? 2 : 1) * dz);
            b.Add({i * dx, h(i, j), j * dz}, Vector3(-sx, 1, -sz),
                  {static_cast<float>(i) / (rx - 1), static_cast<float>(j) / (rz - 1)});
        }
    for (int j = 0; j + 1 < rz; ++j)
        for (int i = 0; i + 1 < rx; ++i) {
            const auto a = static_cast<std::uint32_t>(j * rx + i);
            b.Quad(a, a + 1, a + rx + 1, a + rx);
        }
    return b.Build("Terrain");
}

}  // namespace Meshes
}  // namespace vk

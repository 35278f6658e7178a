// Triangle meshes: vertex streams, an index list and bounds, uploaded by the backend when they change.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/GpuResource.h"

namespace vk {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
    Mesh(const Mesh& o);
    Mesh& operator=(const Mesh&) = delete;

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    // Three indices per triangle, clockwise as seen from the front (the engine's left-handed convention).
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

    // Setting the vertices recomputes the bounds. A stream whose length differs from the vertices' is not
    // drawn; it reads as its default instead (normal up, uv 0, colour white).
    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> c);
    void SetTriangles(std::vector<std::uint32_t> t);
    void Clear();

    // Smooth normals from the triangles, weighted by face area.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }

    // A hint that the mesh changes often: the backend keeps its buffers streaming instead of static.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    // Bumped by every change, so the backend knows when to upload again.
    unsigned long long version() const { return version_; }

    // Backend copy (buffers); see GpuResource.
    mutable std::unique_ptr<GpuResource> gpu;

private:
    void Touch() { ++version_; }
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<std::uint32_t> triangles_;
    Bounds bounds_;
    bool dynamic_ = false;
    unsigned long long version_ = 1;
};

// Procedural builders. Every mesh has unit normals, uv and bounds; winding is clockwise from outside.
namespace Meshes {
// Y is the polar axis; u runs once round the equator (seam duplicated), v from the south pole (0) to north (1).
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 48, int latitudeSegments = 24);
// A cube's faces blown up to a sphere, `segments` cells along each face edge: cells of nearly even size and
// no crowded poles, so the outline stays round with far fewer triangles. The uv are as Sphere's, with no
// seam duplicated: shaders that map the surface work from the vertex direction instead.
std::shared_ptr<Mesh> CubeSphere(float radius = 0.5f, int segments = 16);
// Separate faces so each has a flat normal; every face maps the whole texture.
std::shared_ptr<Mesh> Box(const Vector3& size = Vector3(1, 1, 1));
// Axis Y, centred; capped at both ends.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 32);
// Axis Y; `height` is the full length tip to tip (at least 2 radius).
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 32, int capRings = 8);
// In XZ facing +Y, centred.
std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int segmentsX = 10, int segmentsZ = 10);
// An open tube along +Z from z=0 to `length`, seen from inside when `inward` (a tunnel), else from outside.
// u runs round, v along the length (`vRepeat` times), so a scrolled texture flows through it.
std::shared_ptr<Mesh> Tube(float radius = 1.0f, float length = 10.0f, int radialSegments = 32, int lengthSegments = 16,
                           bool inward = true, float vRepeat = 1.0f);
// A flat annulus in XZ, both faces; u runs from the inner edge (0) to the outer (1), v round the ring:
// the usual mapping of planetary ring textures (one texture row, radial).
std::shared_ptr<Mesh> Ring(float innerRadius = 1.5f, float outerRadius = 2.5f, int segments = 96);
// A surface of revolution about Y through (radius, height) points given from the bottom up, closed by flat
// caps where the radius is not zero, unless the profile ends where it starts (a ring, a rim). Few `segments` (4, 6, 8) make square, hexagonal or octagonal plans with
// flat sides; along the profile, corners sharper than 35 degrees stay sharp and gentler ones are smoothed.
// u runs round the axis `uRepeat` times, v up the profile by its length in metres divided by `vMetres`.
std::shared_ptr<Mesh> Lathe(const std::vector<Vector2>& profile, int segments = 32, float uRepeat = 1.0f,
                            float vMetres = 1.0f);
// A height field of resolutionX × resolutionZ samples (row-major, x fastest), heights in [0, 1] scaled by
// size.y, spread over size.x × size.z from the origin toward +X and +Z.
std::shared_ptr<Mesh> Terrain(const std::vector<float>& heights, int resolutionX, int resolutionZ, const Vector3& size);
}  // namespace Meshes

}  // namespace vk

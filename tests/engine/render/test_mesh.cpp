// Procedural meshes: vertex and triangle counts, unit normals that agree with the winding, bounds.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include "engine/render/Mesh.h"

using namespace vk;

namespace {
void ExpectWellFormed(const Mesh& m) {
    ASSERT_EQ(m.normals().size(), m.vertices().size());
    ASSERT_EQ(m.uv().size(), m.vertices().size());
    ASSERT_EQ(m.triangles().size() % 3, 0u);
    for (const auto& n : m.normals()) ASSERT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    for (const auto& uv : m.uv()) {
        ASSERT_GE(uv.x, -1e-5f);
        ASSERT_LE(uv.x, 1 + 1e-5f);
        ASSERT_GE(uv.y, -1e-5f);
    }
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        ASSERT_LT(t[i], v.size());
        ASSERT_LT(t[i + 1], v.size());
        ASSERT_LT(t[i + 2], v.size());
        // Clockwise from the front in a left-handed frame: the face normal by the cross product points
        // the way the vertex normals do.
        const Vector3 f = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        const Vector3 n = m.normals()[t[i]] + m.normals()[t[i + 1]] + m.normals()[t[i + 2]];
        ASSERT_GT(Vector3::Dot(f, n), 0.0f) << "triangle " << i / 3;
    }
}
}  // namespace

TEST(Mesh, BuildersMakeWellFormedMeshes) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
        int vertices, triangles;
        Vector3 boundsSize;
    };
    const std::vector<float> flat(4 * 3, 0.5f);
    const Case cases[] = {
        {"sphere", [] { return Meshes::Sphere(2.0f, 16, 8); }, 17 * 9, 16 * 6 * 2 + 2 * 16, {4, 4, 4}},
        {"box", [] { return Meshes::Box(Vector3(1, 2, 3)); }, 24, 12, {1, 2, 3}},
        {"cylinder", [] { return Meshes::Cylinder(0.5f, 2.0f, 12); }, 2 * 13 + 2 * 14, 2 * 12 + 2 * 12, {1, 2, 1}},
        {"capsule", [] { return Meshes::Capsule(0.5f, 3.0f, 12, 4); }, 10 * 13, 12 * 7 * 2 + 2 * 12, {1, 3, 1}},
        {"plane", [] { return Meshes::Plane(10, 4, 5, 2); }, 6 * 3, 5 * 2 * 2, {10, 0, 4}},
        {"tube", [] { return Meshes::Tube(1.0f, 5.0f, 8, 3); }, 9 * 4, 8 * 3 * 2, {2, 2, 5}},
        {"ring", [] { return Meshes::Ring(1.5f, 2.5f, 24); }, 2 * 2 * 25, 2 * 24 * 2, {5, 0, 5}},
        {"cube sphere", [] { return Meshes::CubeSphere(2.0f, 4); }, 6 * 5 * 5, 6 * 4 * 4 * 2, {4, 4, 4}},
        {"terrain", [&] { return Meshes::Terrain(flat, 4, 3, Vector3(30, 10, 20)); }, 12, 3 * 2 * 2, {30, 0, 20}},
        // A capped octagonal prism: four corners per side, a fan per cap.
        {"lathe", [] { return Meshes::Lathe({{1, 0}, {1, 2}}, 8); }, 8 * 4 + 2 * 10, 8 * 2 + 2 * 8, {2, 2, 2}},
        // A profile that ends where it starts is a ring: no caps.
        {"lathe ring", [] { return Meshes::Lathe({{1, 0}, {1.2f, 0}, {1.2f, 0.5f}, {1, 0.5f}, {1, 0}}, 16); },
         4 * 16 * 4, 4 * 16 * 2, {2.4f, 0.5f, 2.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        EXPECT_EQ(m->vertexCount(), c.vertices);
        EXPECT_EQ(m->triangleCount(), c.triangles);
        ExpectWellFormed(*m);
        const Vector3 size = m->bounds().size();
        EXPECT_NEAR(size.x, c.boundsSize.x, 1e-4f);
        EXPECT_NEAR(size.y, c.boundsSize.y, 1e-4f);
        EXPECT_NEAR(size.z, c.boundsSize.z, 1e-4f);
    }
}

TEST(Mesh, SphereNormalsPointOutAndTheTubeFacesItsInside) {
    auto s = Meshes::Sphere(3.0f, 24, 12);
    for (int i = 0; i < s->vertexCount(); ++i) {
        EXPECT_NEAR(s->vertices()[i].magnitude(), 3.0f, 1e-4f);
        EXPECT_GT(Vector3::Dot(s->normals()[i], s->vertices()[i]), 2.99f);
    }
    // Texture longitude 0 faces +Z and grows toward -X, latitude runs up: row 6 of 12 is the equator.
    const int row = 25, equator = 6 * row;
    EXPECT_NEAR(Vector3::Distance(s->vertices()[equator], Vector3(0, 0, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(s->vertices()[equator + 6], Vector3(-3, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(s->vertices()[equator + row].y, 3.0f * std::sin(Mathf::PI / 12), 1e-4f);
    auto tube = Meshes::Tube(2.0f, 4.0f, 8, 2, true);
    for (int i = 0; i < tube->vertexCount(); ++i) {
        const Vector3 radial(tube->vertices()[i].x, tube->vertices()[i].y, 0);
        EXPECT_LT(Vector3::Dot(tube->normals()[i], radial), 0.0f);
    }
}

TEST(Mesh, TerrainFollowsTheHeightField) {
    // A ramp rising along +X by 1 m per metre: normals lean back toward -X at 45 degrees.
    const int rx = 5, rz = 3;
    std::vector<float> h;
    for (int j = 0; j < rz; ++j)
        for (int i = 0; i < rx; ++i) h.push_back(i / 4.0f);
    auto m = Meshes::Terrain(h, rx, rz, Vector3(4, 4, 2));
    EXPECT_FLOAT_EQ(m->vertices()[4].y, 4.0f);
    EXPECT_FLOAT_EQ(m->vertices()[4].x, 4.0f);
    const Vector3 n = m->normals()[2 + rx];
    EXPECT_NEAR(n.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(n.y, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(n.z, 0.0f, 1e-4f);
}

TEST(Mesh, ChangesBumpTheVersionAndNormalsCanBeRecomputed) {
    Mesh m;
    const auto v0 = m.version();
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    EXPECT_GT(m.version(), v0);
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 3u);
    // Clockwise seen from -Z: the face looks toward -Z.
    EXPECT_EQ(m.normals()[0], Vector3(0, 0, -1));
    EXPECT_EQ(m.bounds().size(), Vector3(1, 1, 0));
    Mesh copy(m);
    EXPECT_EQ(copy.vertexCount(), 3);
    EXPECT_EQ(copy.gpu, nullptr);
}

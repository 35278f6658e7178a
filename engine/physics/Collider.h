// Collider components: the box, sphere, capsule, mesh and terrain shapes, solid or trigger, static or on a body.
#pragma once
#include <memory>
#include <vector>
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"

namespace vk {

class Rigidbody;
struct TerrainData;

namespace physics_detail {
struct ColliderRec;
struct Impl;
}

// A collider belongs to the nearest enabled Rigidbody on its object or above it, and moves with it; without one
// it is static (moving it by code is allowed, it simply does not push anything). Its shape takes the
// transform's lossy scale. It is in the physics world while enabled on an active object; a trigger has no
// contact response and reports OnTriggerEnter/Stay/Exit instead of collisions, and only when one side of the
// pair has a rigid body. Callbacks go to every component on the collider's object and on its body's object.
// Disabling or destroying a collider ends its contacts silently: neither side hears an exit. While every body
// of a pair sleeps, the pair stays in contact but sends no Stay.
class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh, Terrain };
    virtual Kind kind() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; a zero-size box at the transform while the collider is not in the world.
    Bounds bounds() const;
    // Surface response of a contact: the two sides' values are averaged.
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCallbacks() const override { return false; }

protected:
    // Subclasses call this when a shape parameter changes, so the world rebuilds the shape.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend struct physics_detail::Impl;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    physics_detail::ColliderRec* rec_ = nullptr;
};

class BoxCollider : public Collider {
public:
    Kind kind() const override { return Kind::Box; }
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& s) { size_ = s; ShapeChanged(); }

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    Kind kind() const override { return Kind::Sphere; }
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    Kind kind() const override { return Kind::Capsule; }
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; ShapeChanged(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; ShapeChanged(); }
    // Full height, caps included; never less than the diameter.
    float height() const { return height_; }
    void SetHeight(float h) { height_ = h; ShapeChanged(); }
    // Axis of the capsule in the object's local frame: 0 = X, 1 = Y, 2 = Z.
    int direction() const { return direction_; }
    void SetDirection(int axis) { direction_ = axis < 0 ? 0 : (axis > 2 ? 2 : axis); ShapeChanged(); }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

// A mesh from vertex and triangle index arrays (three indices per triangle), in the object's local frame.
// Convex: the hull of the vertices, usable on a moving body. Otherwise the triangles themselves, meant for
// static or kinematic geometry.
class MeshCollider : public Collider {
public:
    Kind kind() const override { return Kind::Mesh; }
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    bool convex() const { return convex_; }
    void SetConvex(bool value) { convex_ = value; ShapeChanged(); }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    bool convex_ = false;
};

// A height field: its own terrain data when set, else that of the Terrain component on the same object.
// Like a terrain, it ignores the transform's rotation and scale.
class TerrainCollider : public Collider {
public:
    Kind kind() const override { return Kind::Terrain; }
    const std::shared_ptr<TerrainData>& terrainData() const { return terrainData_; }
    void SetTerrainData(std::shared_ptr<TerrainData> data) { terrainData_ = std::move(data); ShapeChanged(); }
    // The data in use: the own one, else the Terrain's on this object (may be null).
    std::shared_ptr<TerrainData> ResolvedData() const;

private:
    std::shared_ptr<TerrainData> terrainData_;
};

}  // namespace vk

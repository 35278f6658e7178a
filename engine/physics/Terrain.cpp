// Terrain data and sampling, and the registry of enabled terrains behind Terrain::activeTerrain.
#include "engine/physics/Terrain.h"
#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace vk {

// Keeps a square grid of normalised heights and turns it into metres by bilinear interpolation.
// Edits to the data raise a version number that users of the grid can compare. A Terrain component
// shares one such data object, places it at its transform's position, and registers with the
// physics world while enabled; the active-terrain lookups read that registry.
TerrainData::TerrainData(int resolution, float width, float length, float heightScale) {
    SetResolution(resolution);
    SetSize(width, length, heightScale);
}

void TerrainData::SetResolution(int resolution) {
    // Two samples per side is the minimum that forms one cell, which SampleHeightLocal relies on
    // when it reads the next sample along each axis.
    resolution_ = std::max(resolution, 2);
    heights_.assign(static_cast<size_t>(resolution_) * resolution_, 0.0f);
    ++version_;
}

void TerrainData::SetSize(float width, float length, float heightScale) {
    width_ = std::max(width, 0.0f);
    length_ = std::max(length, 0.0f);
    heightScale_ = std::max(heightScale, 0.0f);
    ++version_;
}

void TerrainData::SetHeights(const std::vector<float>& heights) {
    // A short array overwrites only the leading samples and leaves the rest as they were.
    const size_t n = std::min(heights.size(), heights_.size());
    for (size_t i = 0; i < n; ++i) heights_[i] = std::clamp(heights[i], 0.0f, 1.0f);
    ++version_;
}

void TerrainData::SetHeight(int x, int z, float h) {
    // Writes off the grid are ignored and leave the version unchanged, whereas GetHeight clamps
    // its indices to the edge.
    if (x < 0 || z < 0 || x >= resolution_ || z >= resolution_) return;
    heights_[static_cast<size_t>(z) * resolution_ + x] = std::clamp(h, 0.0f, 1.0f);
    ++version_;
}

float TerrainData::GetHeight(int x, int z) const {
    x = std::clamp(x, 0, resolution_ - 1);
    z = std::clamp(z, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(z) * resolution_ + x];
}

float TerrainData::SampleHeightLocal(float x, float z) const {
    const float cells = static_cast<float>(resolution_ - 1);
    // Converts metres to grid units: at resolution 33 and width 100, x = 50 gives u = 16. A zero
    // width would divide by zero, so it maps to the first column.
    const float u = width_ > 0 ? std::clamp(x / width_, 0.0f, 1.0f) * cells : 0.0f;
    const float v = length_ > 0 ? std::clamp(z / length_, 0.0f, 1.0f) * cells : 0.0f;
    // The cell index stops one short of the last sample so that x0 + 1 exists. At the far edge u =
    // 32 gives x0 = 31 and fx = 1, which yields the last sample exactly.
    const int x0 = std::min(static_cast<int>(std::floor(u)), resolution_ - 2);
    const int z0 = std::min(static_cast<int>(std::floor(v)), resolution_ - 2);
    const float fx = u - static_cast<float>(x0), fz = v - static_cast<float>(z0);
    const float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0);
    const float h01 = GetHeight(x0, z0 + 1), h11 = GetHeight(x0 + 1, z0 + 1);
    // Blends along x on both sides of the cell, then along z between the results; the scale to
    // metres comes last.
    const float near = h00 + (h10 - h00) * fx;
    const float far = h01 + (h11 - h01) * fx;
    return (near + (far - near) * fz) * heightScale_;
}

Terrain::Terrain() : data_(std::make_shared<TerrainData>()) {}

void Terrain::SetTerrainData(std::shared_ptr<TerrainData> data) {
    // Null is replaced by default flat data, so data_ is never null and the other methods can
    // dereference it unchecked.
    data_ = data ? std::move(data) : std::make_shared<TerrainData>();
}

float Terrain::SampleHeight(const Vector3& worldPoint) const {
    const Vector3 origin = GetPosition();
    return data_->SampleHeightLocal(worldPoint.x - origin.x, worldPoint.z - origin.z);
}

Vector3 Terrain::size() const { return data_->size(); }
Vector3 Terrain::GetPosition() const { return transform()->position(); }

Terrain* Terrain::activeTerrain() {
    PhysicsWorld* pw = PhysicsWorld::Find();
    return pw && !pw->terrains().empty() ? pw->terrains().front() : nullptr;
}

std::vector<Terrain*> Terrain::activeTerrains() {
    PhysicsWorld* pw = PhysicsWorld::Find();
    // Returns a copy, so callers may enable or disable terrains while looping over the result.
    return pw ? pw->terrains() : std::vector<Terrain*>{};
}

void Terrain::OnEnable() { PhysicsWorld::Get().AddTerrain(this); }

void Terrain::OnDisable() {
    if (PhysicsWorld* pw = PhysicsWorld::Find()) pw->RemoveTerrain(this);
}

}  // namespace vk

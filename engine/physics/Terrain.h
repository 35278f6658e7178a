// Terrain height fields: the data (size, resolution, heights 0..1), height sampling and the scene's active terrain.
#pragma once
#include <memory>
#include <vector>
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace vk {

// A square grid of resolution × resolution samples spread over width (x) by length (z) metres; a sample of
// 1 lies heightScale metres above the terrain's origin. heights[z * resolution + x], each in 0..1.
struct TerrainData {
    TerrainData() = default;
    TerrainData(int resolution, float width, float length, float heightScale);

    int resolution() const { return resolution_; }
    float width() const { return width_; }
    float length() const { return length_; }
    float heightScale() const { return heightScale_; }
    // (width, heightScale, length).
    Vector3 size() const { return {width_, heightScale_, length_}; }
    // Resizes the grid to resolution² samples, all 0.
    void SetResolution(int resolution);
    void SetSize(float width, float length, float heightScale);

    const std::vector<float>& heights() const { return heights_; }
    // Values are clamped to 0..1; the array must hold resolution² values (others are ignored).
    void SetHeights(const std::vector<float>& heights);
    void SetHeight(int x, int z, float h);
    // Raw sample (0..1), indices clamped to the grid.
    float GetHeight(int x, int z) const;
    // Bilinear height in metres above the origin at a point given in metres from the terrain's corner, clamped to
    // the terrain's area.
    float SampleHeightLocal(float x, float z) const;

    // Bumped by every change, so colliders built over the data can rebuild.
    unsigned long long version() const { return version_; }

private:
    int resolution_ = 33;
    float width_ = 100, length_ = 100, heightScale_ = 30;
    std::vector<float> heights_ = std::vector<float>(33 * 33, 0.0f);
    unsigned long long version_ = 0;
};

// The terrain of a scene. It spreads from its object's position along +x and +z and ignores rotation and scale.
class Terrain : public Component {
public:
    Terrain();
    const std::shared_ptr<TerrainData>& terrainData() const { return data_; }
    void SetTerrainData(std::shared_ptr<TerrainData> data);
    // Height of the surface under a world point, in metres above the terrain object's own height (add
    // GetPosition().y for a world height); points off the terrain take the height of its nearest edge.
    float SampleHeight(const Vector3& worldPoint) const;
    // (width, heightScale, length).
    Vector3 size() const;
    Vector3 GetPosition() const;

    // The first enabled terrain of the current world, or null.
    static Terrain* activeTerrain();
    static std::vector<Terrain*> activeTerrains();

    void OnEnable() override;
    void OnDisable() override;
    bool wantsFrameCallbacks() const override { return false; }

private:
    std::shared_ptr<TerrainData> data_;
};

}  // namespace vk

// How planets are drawn: the surface shader (maps laid by direction, per-pixel normals, night lights,
// clouds, glinting oceans), the atmosphere shell, and round meshes whose detail follows their size on screen.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace vk {
class GameObject;
class MeshFilter;
}

namespace universe_content {

// A material of the planet surface shader with the body's maps (real ones where installed).
std::shared_ptr<vk::Material> PlanetSurfaceMaterial(const std::string& bodyName);

// The look of a body's air as seen from outside.
struct AtmosphereLook {
    vk::Color color;          // scattered light at full sun
    vk::Color sunsetColor;    // toward the terminator
    float density = 0.25f;    // optical depth straight down to the surface
    float height = 0.015f;    // shell height as a share of the body's radius
};
// The look of the named body's air, if the body has one that shows from space.
const AtmosphereLook* AtmosphereOf(const std::string& bodyName);
// Adds the atmosphere shell round a unit-diameter planet node (a child, so it turns and scales with it).
vk::GameObject* AddAtmosphere(vk::GameObject* planet, const AtmosphereLook& look);

// The unit-diameter cube sphere with `segments` cells along each face edge, one shared mesh per level.
std::shared_ptr<vk::Mesh> PlanetMesh(int segments);

// Picks the planet mesh level each frame so that the outline, seen by the cameras that draw the object,
// never strays more than about half a pixel from a true circle.
class SphereDetail : public vk::Component {
public:
    // The level chosen for a sphere of radius r seen from distance d through a vertical field of view
    // (degrees) over that many pixels.
    static int SegmentsFor(double radius, double distance, float fieldOfView, int pixelHeight);
    int segments() const { return segments_; }

    void Start() override;
    void LateUpdate() override;

private:
    vk::MeshFilter* filter_ = nullptr;
    int segments_ = 0;
};

}  // namespace universe_content

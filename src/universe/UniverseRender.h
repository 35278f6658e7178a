// The universe's calls into rendering, physics queries and the HUD, kept in one place.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class IconInfo;
class Star;
namespace vk { class Collider; class Light; class LineRenderer; }

namespace universe_render {

// The planet-shine material: emission at four times the colour, base colour the colour.
void TintShine(vk::GameObject* shine, const vk::Color& color);
// Whether a collider of the layer mask lies on the segment.
bool LineBlocked(const vk::Vector3& from, const vk::Vector3& to, unsigned layerMask);
// Stars whose colliders on layer 9 overlap the sphere (their colliders sit under the star's node), into the
// caller's list (cleared first); `colliders` is the caller's scratch for the query.
void StarsOverlapping(const vk::Vector3& centre, float radius, std::vector<Star*>& stars,
                      std::vector<vk::Collider*>& colliders);

// HUD shown, no interior view, no vortex: the conditions that no single body decides.
bool IconsAllowed();
// The astronomical HUD is shown (or there is none).
bool AstroHudVisible();
// Neither the time vortex nor the closed interior hides the star.
bool SunlightAllowed();
// Anchors the icon at the node's point as the space camera sees it.
void PlaceIcon(IconInfo* icon, const vk::Vector3& worldPoint);
void AttachIcon(IconInfo* icon);

// Star lights.
bool LightEnabled(vk::Light* light);
void SetLightEnabled(vk::Light* light, bool enabled);
// Colours a loaded star model (its authored colour, or its temperature's) and returns its light.
vk::Light* ColourStarModel(vk::GameObject* model, bool useColour, const vk::Color& colour, float temperature);
// Points the star's light at the observer node and hands colour and intensity to the scene's sunlight.
void ApplyStarLight(Star* star, vk::Transform* lookAt, float intensity, float flareBrightness);

// Orbit lines.
vk::LineRenderer* FindLine(vk::GameObject* go);
void SetLinePointCount(vk::LineRenderer* line, int count);
void SetLinePoints(vk::LineRenderer* line, const std::vector<vk::Vector3>& points);
void SetLineColor(vk::LineRenderer* line, const vk::Color& color);
void SetLineEnabled(vk::LineRenderer* line, bool enabled);
void SetLineWidth(vk::LineRenderer* line, float width);

// Plays or stops the first particle effect among the node's children.
void SetChildParticlesPlaying(vk::GameObject* go, bool playing);

}  // namespace universe_render

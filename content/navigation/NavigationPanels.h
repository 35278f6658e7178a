// Builders of the four console panels that compose a trip, for whatever window hosts them.
#pragma once

namespace vk {
class Transform;
}
class WindowAnimations;

namespace navigation_panels {

// Each builds its panel (named `coordinates`, `timeZone`, `history`, `saves`) filling `parent`, a rectangle
// on a canvas, and returns the panel's component. A panel starts at scale 0 until its Show.
WindowAnimations* BuildCoordinatesPanel(vk::Transform* parent);
WindowAnimations* BuildSetTimePanel(vk::Transform* parent);
WindowAnimations* BuildHistoryPanel(vk::Transform* parent);
WindowAnimations* BuildFavoritesPanel(vk::Transform* parent);

// Templates of the list rows.
inline constexpr const char* kAstroRow = "AstroListItem";
inline constexpr const char* kHistoryRow = "HistoryItem";
inline constexpr const char* kSavedPlaceRow = "SavedPlaceItem";

}  // namespace navigation_panels

// A stand-in console window for the trip panels while the console has no menu of its own.
#pragma once

namespace vk {
class GameObject;
class Transform;
}  // namespace vk
class ConsoleMenu;

namespace navigation_panels {

// A canvas with a button for each trip panel down the left edge (`ShowCoordinates`, `ShowTimeZone`,
// `ShowHistory`, `ShowSaves`) and for the camouflage panel (`ShowCamouflage`), and the panels beside them; a button shows its panel and hides the others, and
// pressed again hides its panel. The console window's panel fields are set to the panels built.
vk::GameObject* BuildNavigationHost(vk::Transform* parent, ConsoleMenu& menu);

}  // namespace navigation_panels

// A demonstration canvas with every kind of widget, for looking at the toolkit (vornak --ui-demo).
#pragma once

namespace vk {

class GameObject;

struct UiDemo {
    // Builds the canvas "UiDemo" in the active scene and returns it.
    static GameObject* Build();
};

}  // namespace vk

// The exterior orbit controller: keeps its camera at a distance from the target, looking at it from above.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

class MouseOrbitImproved : public vk::Component {
public:
    // The node orbited.
    vk::Ref<vk::Transform> target;
    float distance = 20;
    // Turn about the vertical and elevation above the horizon, in degrees.
    float x = 0;
    float y = 20;
    // The orbit's vertical: away from the body below.
    vk::Vector3 upAxis = vk::Vector3::up();

    void LateUpdate() override { Apply(); }

    // Puts the camera on its orbit; the camera manager runs it before reading the camera, whatever the late order.
    void Apply() {
        vk::Transform* t = target.get();
        if (!t) return;
        const vk::Quaternion rotation =
            vk::Quaternion::FromToRotation(vk::Vector3::up(), upAxis) * vk::Quaternion::Euler(y, x, 0);
        transform()->SetRotation(rotation);
        transform()->SetPosition(t->position() + rotation * vk::Vector3(0, 0, -distance));
    }
};

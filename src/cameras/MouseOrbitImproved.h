// The exterior orbit controller: here only its target, which start-up points at the vessel.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class MouseOrbitImproved : public vk::Component {
public:
    // The node orbited.
    vk::Ref<vk::Transform> target;

    bool wantsFrameCallbacks() const override { return false; }
};

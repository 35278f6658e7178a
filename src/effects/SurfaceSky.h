// The sky of a surface scene: a small dome drawn behind everything, kept round the camera that sees it.
#pragma once
#include "engine/core/Component.h"

class SurfaceSky : public vk::Component {
public:
    // Centres the dome on the nearest-drawn camera that sees its layer.
    void LateUpdate() override;
};

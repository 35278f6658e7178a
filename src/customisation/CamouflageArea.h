// An authored marker in a scene: the camouflage circuit's area while the scene is loaded.
#pragma once
#include <string>
#include "engine/core/Component.h"

// While its scene is loaded the circuit's `currentArea` is `area`, so the adaptive mode wears the camouflage
// of that landscape; when the scene goes, the area is "space" again. In adaptive mode either change puts on
// the matching shell at once.
class CamouflageArea : public vk::Component {
public:
    std::string area;

    void Start() override;
    void OnDestroy() override;
    bool wantsFrameCallbacks() const override { return false; }
};

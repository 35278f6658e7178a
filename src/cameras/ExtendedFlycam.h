// The desktop free-fly camera: the right mouse button captures the cursor to look around, the movement keys fly
// the camera's celestial body (or, without one, its node).
#pragma once
#include "engine/core/Component.h"

class AstroBody;

class ExtendedFlycam : public vk::Component {
public:
    bool moveEnabled = true;
    float cameraSensitivity = 90;
    float climbSpeed = 4;
    float normalMoveSpeed = 10;
    float slowMoveFactor = 0.25f;
    float fastMoveFactor = 3;
    // Degrees.
    float rotationX = 0, rotationY = 0;
    vk::Ref<AstroBody> astroBody;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
};

// A camera rig: its main camera and the orbit controller that moves it around a target.
#pragma once
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

class MouseOrbitImproved;

class CameraComponentsGroup : public vk::Component {
public:
    vk::Ref<vk::Camera> camera;
    vk::Ref<MouseOrbitImproved> mouseOrbitImproved;

    bool wantsFrameCallbacks() const override { return false; }
};

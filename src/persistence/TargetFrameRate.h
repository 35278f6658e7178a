// Holds the application's target frame rate at an authored value, every frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/platform/Application.h"

class TargetFrameRate : public vk::Component {
public:
    int targetFrameRate = 120;

    void Update() override { vk::Application::SetTargetFrameRate(targetFrameRate); }
};

// A dark patch on the ground under a shell, so the shell sits on the surface instead of floating over it.
#pragma once
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "src/customisation/ExteriorShell.h"

class ContactShadow : public vk::Component {
public:
    vk::Ref<ExteriorShell> shell;
    // The patch: a flat disc whose colour alpha sets how dark it makes the ground.
    vk::Ref<vk::Renderer> disc;
    // Ground farther below the shell's foot than this gets no shadow.
    float reach = 4.0f;
    // Darkness with the shell standing on the ground, fully opaque.
    float strength = 0.7f;

    // Finds the ground straight below the shell, lays the patch on it and sets its darkness from the height
    // above the ground and the shell's opacity; hidden where there is no ground (space) or no visible shell.
    void LateUpdate() override;
};

// Reflection probes: a cube of the surroundings, drawn from the probe's position when asked to, not every frame.
#pragma once
#include <array>
#include <memory>
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace vk {

class ReflectionProbe : public Component {
public:
    // Pixels along each face's side.
    int resolution = 64;
    // Layers drawn into the cube.
    unsigned cullingMask = 0xFFFFFFFFu;
    float nearClipPlane = 0.1f;
    float farClipPlane = 100.0f;

    // Draws the six faces during the next frame; several requests in one frame draw once.
    void RenderProbe();
    // Face i looks along +X, -X, +Y, -Y, +Z, -Z; null until the first render.
    const std::shared_ptr<RenderTexture>& face(int i) const { return faces_.at(static_cast<size_t>(i)); }
    // Completed renders, for tests and state dumps.
    int renderCount() const { return renderCount_; }
    bool renderPending() const { return pending_; }

    // Switches the face cameras on for the frame of a request and off again after it was drawn.
    void LateUpdate() override;
    void OnDisable() override;

private:
    void MakeFaces();
    void SetFacesEnabled(bool on);
    std::array<std::shared_ptr<RenderTexture>, 6> faces_;
    std::array<Ref<Camera>, 6> cameras_;
    bool pending_ = false;
    bool drawing_ = false;
    int renderCount_ = 0;
};

}  // namespace vk

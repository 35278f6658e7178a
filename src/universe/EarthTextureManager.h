// A texture per month on a globe model of the Earth, loaded when the present's month changes.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace vk { class Renderer; class Material; class Texture; }

// A texture that loads on a later frame: the loader gives the texture, or nothing when the load fails.
struct TextureReference {
    std::string name;
    std::function<std::shared_ptr<vk::Texture>()> load;
    bool valid() const { return static_cast<bool>(load); }
};

class EarthTextureManager : public vk::Component {
public:
    vk::Ref<vk::Renderer> meshRenderer;
    vk::Material* material = nullptr;
    // January first.
    std::array<TextureReference, 12> textures;
    int32_t currentMonth = -1;

    void Awake() override;
    void FixedUpdate() override;

private:
    vk::Routine LoadMonth(int month);
};

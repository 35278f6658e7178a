// Shaders by name: the built-in ones (Standard, Unlit, Particles, the starfield sky) and any the game adds.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/math/Vector4.h"

namespace vk {

enum class ShaderPropertyType { Float, Range, Int, Color, Vector, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;           // x for scalars
    std::string defaultTexture;     // "white", "black", "grey" for textures
};

// Render queues: opaque geometry first, then alpha-tested, then transparent (sorted back to front).
struct RenderQueue {
    static constexpr int Background = 1000;
    static constexpr int Geometry = 2000;
    static constexpr int AlphaTest = 2450;
    // Queues above this draw in the transparent pass.
    static constexpr int GeometryLast = 2500;
    static constexpr int Transparent = 3000;
    static constexpr int Overlay = 4000;
};

struct ShaderDefinition {
    std::string name;
    int renderQueue = RenderQueue::Geometry;
    std::vector<ShaderProperty> properties;
    // Keywords that select compiled variants; each enabled one becomes a #define in both stages.
    std::vector<std::string> keywords;
    std::map<std::string, std::string> tags;
    // GLSL bodies without a #version line; the backend adds the version and the shared prelude
    // (see ShaderLibrary.h for the inputs, outputs and helpers every shader can use).
    std::string vertexSource;
    std::string fragmentSource;
    // A sky shader is drawn as a full-screen pass behind everything by cameras that clear to the sky.
    bool skybox = false;
};

class Shader {
public:
    explicit Shader(ShaderDefinition def);

    // nullptr for an unknown name.
    static Shader* Find(const std::string& name);
    // Adds a shader, or replaces the definition of the one of that name (its materials then draw with the new one).
    static Shader* Register(ShaderDefinition def);

    const std::string& name() const { return def_.name; }
    int renderQueue() const { return def_.renderQueue; }
    const std::vector<ShaderProperty>& properties() const { return def_.properties; }
    const ShaderProperty* FindProperty(const std::string& name) const;
    const std::vector<std::string>& keywords() const { return def_.keywords; }
    // Index of a variant keyword, -1 if it selects nothing.
    int KeywordIndex(const std::string& keyword) const;
    std::string GetTag(const std::string& tag) const;
    const ShaderDefinition& definition() const { return def_; }
    bool isSkybox() const { return def_.skybox; }
    // Whether the sources read the engine's lights, so the backend compiles a variant per light count.
    bool usesLights() const { return usesLights_; }
    // Whether the sources read the fog, so the backend compiles a variant per fog mode.
    bool usesFog() const { return usesFog_; }
    // Bumped when the shader is replaced through Register, so compiled programs are rebuilt.
    unsigned long long version() const { return version_; }

private:
    friend struct ShaderRegistry;
    void Scan();
    ShaderDefinition def_;
    unsigned long long version_ = 1;
    bool usesLights_ = false;
    bool usesFog_ = false;
};

}  // namespace vk

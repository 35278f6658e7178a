// The shader registry: lookup by name, game-registered shaders, and lazily added built-ins.
#include "engine/render/Shader.h"
#include <algorithm>
#include "engine/render/ShaderLibrary.h"

namespace vk {

// Holds the shaders by name in one map, made on first use, that owns them. Find adds the built-ins
// before it looks, while Register adds a shader or swaps the definition inside the existing one,
// so pointers handed out stay valid. Scan has to run for each new definition, since the light and
// fog flags come from its source text.
struct ShaderRegistry {
    static std::map<std::string, std::unique_ptr<Shader>>& map() {
        static std::map<std::string, std::unique_ptr<Shader>> m;
        return m;
    }
};

Shader::Shader(ShaderDefinition def) : def_(std::move(def)) { Scan(); }

void Shader::Scan() {
    // A plain text search, so a longer name that starts with vk_Light, or a mention in a GLSL
    // comment, counts too.
    usesLights_ = def_.vertexSource.find("vk_Light") != std::string::npos ||
                  def_.fragmentSource.find("vk_Light") != std::string::npos;
    usesFog_ = def_.vertexSource.find("vk_Fog") != std::string::npos ||
               def_.fragmentSource.find("vk_Fog") != std::string::npos;
}

Shader* Shader::Find(const std::string& name) {
    ShaderLibrary::RegisterBuiltins();
    auto& m = ShaderRegistry::map();
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

Shader* Shader::Register(ShaderDefinition def) {
    auto& m = ShaderRegistry::map();
    auto it = m.find(def.name);
    if (it != m.end()) {
        // Materials hold the pointer, so the shader is replaced in place.
        it->second->def_ = std::move(def);
        it->second->Scan();
        ++it->second->version_;
        return it->second.get();
    }
    // The name is copied first because the move below empties def.
    const std::string name = def.name;
    auto s = std::make_unique<Shader>(std::move(def));
    Shader* raw = s.get();
    m[name] = std::move(s);
    return raw;
}

const ShaderProperty* Shader::FindProperty(const std::string& name) const {
    for (const auto& p : def_.properties)
        if (p.name == name) return &p;
    return nullptr;
}

int Shader::KeywordIndex(const std::string& keyword) const {
    auto it = std::find(def_.keywords.begin(), def_.keywords.end(), keyword);
    return it == def_.keywords.end() ? -1 : static_cast<int>(it - def_.keywords.begin());
}

std::string Shader::GetTag(const std::string& tag) const {
    auto it = def_.tags.find(tag);
    return it == def_.tags.end() ? std::string() : it->second;
}

}  // namespace vk

// Material property stores, keywords, tags and queue, and the render state they select.
#include "engine/render/Material.h"
#include <algorithm>
#include "engine/core/Log.h"

namespace vk {

// Holds a material's own property values, keywords and tags over those of its shader, and turns
// them into render state. Float and vector reads try the material's map, then the shader's
// declared default, then fall back to a zero or default value; textures have no such shader step.
// ResolveRenderState reads through the same getters, so a shader default steers blending and depth
// just as a set value does. A null shader is replaced by Standard.
Material::Material(Shader* shader) : shader_(shader ? shader : Shader::Find("Standard")) {
    if (shader_) name = shader_->name();
}

Material::Material(const std::string& shaderName) : Material(Shader::Find(shaderName)) {
    // The lookup is repeated because the delegated constructor has already put Standard in place
    // of a null result.
    if (!Shader::Find(shaderName)) Log::Warning("Shader \"" + shaderName + "\" not found; using Standard");
}

// The maps are copied, so later property changes stay with one material, but both point to the
// same texture objects.
Material::Material(const Material& o)
    : name(o.name), shader_(o.shader_), floats_(o.floats_), vectors_(o.vectors_), textures_(o.textures_),
      keywords_(o.keywords_), tags_(o.tags_), renderQueue_(o.renderQueue_) {}

void Material::SetShader(Shader* s) {
    // Null is ignored, so the current shader stays.
    if (s) shader_ = s;
}

void Material::SetFloat(const std::string& prop, float v) { floats_[prop] = v; }

float Material::GetFloat(const std::string& prop) const {
    if (auto it = floats_.find(prop); it != floats_.end()) return it->second;
    if (shader_)
        if (const auto* p = shader_->FindProperty(prop)) return p->defaultValue.x;
    return 0.0f;
}

void Material::SetColor(const std::string& prop, const Color& c) { vectors_[prop] = Vector4(c.r, c.g, c.b, c.a); }

Color Material::GetColor(const std::string& prop) const { return GetVector(prop).ToColor(); }

void Material::SetVector(const std::string& prop, const Vector4& v) { vectors_[prop] = v; }

Vector4 Material::GetVector(const std::string& prop) const {
    if (auto it = vectors_.find(prop); it != vectors_.end()) return it->second;
    if (shader_)
        if (const auto* p = shader_->FindProperty(prop)) return p->defaultValue;
    return Vector4();
}

void Material::SetTexture(const std::string& prop, std::shared_ptr<Texture> tex) { textures_[prop].texture = std::move(tex); }

std::shared_ptr<Texture> Material::GetTexture(const std::string& prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? nullptr : it->second.texture;
}

// Creates the entry if needed, so HasProperty can be true while GetTexture still returns null.
void Material::SetTextureOffset(const std::string& prop, const Vector2& offset) { textures_[prop].offset = offset; }
void Material::SetTextureScale(const std::string& prop, const Vector2& scale) { textures_[prop].scale = scale; }

Vector2 Material::GetTextureOffset(const std::string& prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? Vector2(0, 0) : it->second.offset;
}

Vector2 Material::GetTextureScale(const std::string& prop) const {
    auto it = textures_.find(prop);
    return it == textures_.end() ? Vector2(1, 1) : it->second.scale;
}

bool Material::HasProperty(const std::string& prop) const {
    if (floats_.count(prop) || vectors_.count(prop) || textures_.count(prop)) return true;
    return shader_ && shader_->FindProperty(prop);
}

void Material::EnableKeyword(const std::string& k) { keywords_.insert(k); }
void Material::DisableKeyword(const std::string& k) { keywords_.erase(k); }

// Each enabled keyword sets the bit at its index in the shader: indices 0 and 3 give 1 + 8 = 9.
// Keywords with a negative index or one past 31 leave the mask unchanged.
unsigned Material::variantMask() const {
    if (!shader_) return 0;
    unsigned mask = 0;
    for (const auto& k : keywords_) {
        const int i = shader_->KeywordIndex(k);
        if (i >= 0 && i < 32) mask |= 1u << i;
    }
    return mask;
}

void Material::SetOverrideTag(const std::string& tag, const std::string& value) {
    // An empty value drops the override, so GetTag can reach the shader's tag again.
    if (value.empty()) tags_.erase(tag);
    else tags_[tag] = value;
}

std::string Material::GetTag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue) const {
    if (auto it = tags_.find(tag); it != tags_.end()) return it->second;
    if (searchFallbacks && shader_) {
        std::string s = shader_->GetTag(tag);
        // An empty shader tag counts as unset and yields the caller's default.
        if (!s.empty()) return s;
    }
    return defaultValue;
}

namespace {
BlendFactor ToBlend(float v, BlendFactor fallback) {
    // The cast truncates, so 5.9 selects factor 5, while 11 is out of range and takes the
    // fallback.
    const int i = static_cast<int>(v);
    return i >= 0 && i <= 10 ? static_cast<BlendFactor>(i) : fallback;
}
}  // namespace

RenderState ResolveRenderState(const Material& m) {
    RenderState s;
    if (m.HasProperty("_SrcBlend")) s.srcBlend = ToBlend(m.GetFloat("_SrcBlend"), BlendFactor::One);
    if (m.HasProperty("_DstBlend")) s.dstBlend = ToBlend(m.GetFloat("_DstBlend"), BlendFactor::Zero);
    if (m.HasProperty("_ZWrite")) s.zWrite = m.GetFloat("_ZWrite") != 0.0f;
    if (m.HasProperty("_Cull")) {
        const int c = m.GetInt("_Cull");
        s.cull = c >= 0 && c <= 2 ? static_cast<CullMode>(c) : CullMode::Back;
    }
    s.alphaTest = m.IsKeywordEnabled("_ALPHATEST_ON");
    s.alphaBlend = m.IsKeywordEnabled("_ALPHABLEND_ON");
    s.premultiply = m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON");
    s.cutoff = m.HasProperty("_Cutoff") ? m.GetFloat("_Cutoff") : 0.5f;
    s.queue = m.renderQueue();
    // This tag names a float property. While that property is below 1, alpha blending replaces the
    // blend factors and depth write chosen above, and max keeps a queue that is already later than
    // Transparent.
    const std::string fade = m.GetTag("FadeProperty");
    if (!fade.empty() && m.GetFloat(fade) < 1.0f) {
        s.srcBlend = BlendFactor::SrcAlpha;
        s.dstBlend = BlendFactor::OneMinusSrcAlpha;
        s.zWrite = false;
        s.queue = std::max(s.queue, static_cast<int>(RenderQueue::Transparent));
        s.depthPrepass = true;
    }
    // Must come after the fade step, which may have raised the queue.
    s.transparent = s.queue > RenderQueue::GeometryLast;
    // An undeclared, unset _ZPrepass reads as 0, leaving depthPrepass as it was.
    if (s.transparent && m.GetFloat("_ZPrepass") != 0.0f) s.depthPrepass = true;
    return s;
}

}  // namespace vk

// Materials: a shader with named float, colour, vector and texture properties, keywords and a render queue.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "engine/math/Color.h"
#include "engine/math/Vector4.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace vk {

// Blend factor codes as materials store them in "_SrcBlend" and "_DstBlend".
enum class BlendFactor {
    Zero = 0, One = 1, DstColor = 2, SrcColor = 3, OneMinusDstColor = 4, SrcAlpha = 5, OneMinusSrcColor = 6,
    DstAlpha = 7, OneMinusDstAlpha = 8, SrcAlphaSaturate = 9, OneMinusSrcAlpha = 10,
};
// Face culling codes as "_Cull" stores them.
enum class CullMode { Off = 0, Front = 1, Back = 2 };

class Material {
public:
    // A null shader, or an unknown name, falls back to "Standard".
    explicit Material(Shader* shader);
    explicit Material(const std::string& shaderName);
    // Copies every property, keyword, tag and the queue (the renderer's per-object material instances).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    Shader* shader() const { return shader_; }
    // Keeps the properties that were set; the new shader's defaults show through for the rest.
    void SetShader(Shader* s);

    // Floats and ints share one store, as shaders read both as floats.
    void SetFloat(const std::string& prop, float v);
    float GetFloat(const std::string& prop) const;
    void SetInt(const std::string& prop, int v) { SetFloat(prop, static_cast<float>(v)); }
    int GetInt(const std::string& prop) const { return static_cast<int>(GetFloat(prop)); }
    // Colours and vectors share one store too.
    void SetColor(const std::string& prop, const Color& c);
    Color GetColor(const std::string& prop) const;
    void SetVector(const std::string& prop, const Vector4& v);
    Vector4 GetVector(const std::string& prop) const;
    void SetTexture(const std::string& prop, std::shared_ptr<Texture> tex);
    // The texture set, else nullptr (the backend draws the shader's default in its place).
    std::shared_ptr<Texture> GetTexture(const std::string& prop) const;
    void SetTextureOffset(const std::string& prop, const Vector2& offset);
    void SetTextureScale(const std::string& prop, const Vector2& scale);
    Vector2 GetTextureOffset(const std::string& prop) const;
    Vector2 GetTextureScale(const std::string& prop) const;
    // Declared by the shader or set on this material.
    bool HasProperty(const std::string& prop) const;

    // Shorthands for "_Color", "_MainTex" and its offset and scale.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& v) { SetTextureOffset("_MainTex", v); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& v) { SetTextureScale("_MainTex", v); }

    void EnableKeyword(const std::string& k);
    void DisableKeyword(const std::string& k);
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) != 0; }
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }
    // Bit i set when the shader's variant keyword i is enabled.
    unsigned variantMask() const;

    // The queue in effect: the one set, or the shader's when it is -1 (the default).
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : (shader_ ? shader_->renderQueue() : 2000); }
    void SetRenderQueue(int q) { renderQueue_ = q < 0 ? -1 : q; }
    // The stored value, -1 for "the shader's".
    int rawRenderQueue() const { return renderQueue_; }

    void SetOverrideTag(const std::string& tag, const std::string& value);
    // This material's override, else the shader's tag, else the default.
    std::string GetTag(const std::string& tag, bool searchFallbacks = true, const std::string& defaultValue = "") const;

    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }
    const std::map<std::string, TextureSlot>& textures() const { return textures_; }

private:
    Shader* shader_ = nullptr;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, TextureSlot> textures_;
    std::set<std::string> keywords_;
    std::map<std::string, std::string> tags_;
    int renderQueue_ = -1;
};

// How the renderer draws a material: read from its "_SrcBlend", "_DstBlend", "_ZWrite", "_Cull" and "_Cutoff"
// values, its alpha keywords and its queue, so a standard-shader blend-mode setup takes effect as written.
// A shader whose "FadeProperty" tag names a float fades by it: at 1 or more the material draws as declared,
// below 1 it blends by source alpha in the transparent queue, without depth writes, after a depth pre-pass.
struct RenderState {
    BlendFactor srcBlend = BlendFactor::One;
    BlendFactor dstBlend = BlendFactor::Zero;
    bool zWrite = true;
    CullMode cull = CullMode::Back;
    bool alphaTest = false;       // "_ALPHATEST_ON": fragments below "_Cutoff" are dropped
    float cutoff = 0.5f;
    bool alphaBlend = false;      // "_ALPHABLEND_ON": colour alpha fades everything, highlights too
    bool premultiply = false;     // "_ALPHAPREMULTIPLY_ON": alpha fades the diffuse part, highlights stay
    int queue = RenderQueue::Geometry;
    // Drawn after every opaque object, back to front: a queue above GeometryLast.
    bool transparent = false;
    // Drawn into depth alone before the transparent pass, so a fading solid shows only its nearest surfaces
    // and not its own inside: set by a "_ZPrepass" value other than 0 on a transparent material, and always
    // while a shader's fade property (below) is under 1.
    bool depthPrepass = false;
    bool blending() const { return !(srcBlend == BlendFactor::One && dstBlend == BlendFactor::Zero); }
};
RenderState ResolveRenderState(const Material& m);

}  // namespace vk

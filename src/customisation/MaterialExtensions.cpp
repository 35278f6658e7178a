// The material state behind each blend mode of the standard shader.
#include "src/customisation/MaterialExtensions.h"

namespace MaterialExtensions {

namespace {

// Turns a blend mode into render state: StateOf looks up one row of settings and SetupBlendMode
// writes the whole row to the material. Since a call writes the full row, no setting from the
// previous mode is left behind.
struct ModeState {
    const char* renderType;
    vk::BlendFactor src, dst;
    int zWrite;
    bool alphaTest, alphaBlend;
    int queue;
};

ModeState StateOf(BlendMode mode) {
    using B = vk::BlendFactor;
    switch (mode) {
        case BlendMode::Opaque: return {"", B::One, B::Zero, 1, false, false, -1};
        case BlendMode::Cutout: return {"TransparentCutout", B::One, B::Zero, 1, true, false, 2450};
        // A source alpha of 0.25 keeps 75% of the colour behind. Depth isn't written, so the
        // surface doesn't hide what is drawn after it.
        case BlendMode::Fade: return {"Transparent", B::SrcAlpha, B::OneMinusSrcAlpha, 0, false, true, 3000};
        case BlendMode::Transparent: return {"Transparent", B::SrcAlpha, B::OneMinusSrcAlpha, 0, false, true, 3000};
    }
    // Reached only by a value outside the enumeration, such as one cast from a number; it counts
    // as opaque.
    return StateOf(BlendMode::Opaque);
}

void Keyword(vk::Material& m, const char* keyword, bool on) {
    if (on) m.EnableKeyword(keyword);
    else m.DisableKeyword(keyword);
}

}  // namespace

void SetupBlendMode(vk::Material& material, BlendMode mode) {
    const ModeState s = StateOf(mode);
    material.SetOverrideTag("RenderType", s.renderType);
    material.SetInt("_SrcBlend", static_cast<int>(s.src));
    material.SetInt("_DstBlend", static_cast<int>(s.dst));
    material.SetInt("_ZWrite", s.zWrite);
    Keyword(material, "_ALPHATEST_ON", s.alphaTest);
    Keyword(material, "_ALPHABLEND_ON", s.alphaBlend);
    // No row uses premultiplied alpha, so the keyword is cleared whatever the mode.
    Keyword(material, "_ALPHAPREMULTIPLY_ON", false);
    material.SetRenderQueue(s.queue);
    material.SetFloat("_Mode", static_cast<float>(static_cast<int>(mode)));
}

}  // namespace MaterialExtensions

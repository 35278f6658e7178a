// Materials: property stores, keywords, queue, tags, per-renderer copies and the blend-mode render state.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

using namespace vk;

// Checks what a material stores and what the renderer derives from it, without drawing anything.
// Values set on a material take precedence over the defaults of its shader, and keywords, queue
// and tags are kept beside them. ResolveRenderState combines material and shader into the blend
// factors, depth writing, culling and queue of a draw; the blend-mode, fade and defaults tests
// feed it different materials and compare the fields. The last test shares one material between
// two renderers to show when a renderer gets its own copy.
TEST(Material, PropertiesFallBackToShaderDefaultsAndKeepWhatIsSet) {
    Material m(Shader::Find("Standard"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(m.GetColor("_Color"), Color::white());
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 0, 0, 1));
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    // A name that is neither declared by the shader nor set on the material counts as absent and
    // reads as 0. Setting it, as done below, is enough to make it present.
    EXPECT_FALSE(m.HasProperty("_Opacity"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Opacity"), 0.0f);

    m.SetFloat("_Glossiness", 0.8f);
    m.SetFloat("_Opacity", 0.25f);
    m.SetColor("_Color", Color(1, 0, 0, 0.5f));
    m.SetVector("_Params", Vector4(1, 2, 3, 4));
    m.SetInt("_ZWrite", 0);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.8f);
    EXPECT_TRUE(m.HasProperty("_Opacity"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Opacity"), 0.25f);
    EXPECT_EQ(m.color(), Color(1, 0, 0, 0.5f));
    // Colours and vectors are one store, as are ints and floats.
    EXPECT_EQ(m.GetColor("_Params"), Color(1, 2, 3, 4));
    EXPECT_EQ(m.GetVector("_Color"), Vector4(1, 0, 0, 0.5f));
    EXPECT_EQ(m.GetInt("_ZWrite"), 0);
    EXPECT_FLOAT_EQ(m.GetFloat("_ZWrite"), 0.0f);
}

TEST(Material, TexturesCarryOffsetAndScalePerProperty) {
    Material m(Shader::Find("Unlit/Texture"));
    auto tex = std::make_shared<Texture2D>(8, 4);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
    m.SetTexture("_MainTex", tex);
    m.SetTextureOffset("_MainTex", Vector2(0.25f, 0));
    // Offset and scale can be set on a property that has no texture. The half that was not set
    // stays neutral: scale (1, 1) for _MainTex, offset (0, 0) for _Detail.
    m.SetTextureScale("_Detail", Vector2(2, 3));
    EXPECT_EQ(m.mainTexture(), tex);
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0.25f, 0));
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(m.GetTextureScale("_Detail"), Vector2(2, 3));
    EXPECT_EQ(m.GetTextureOffset("_Detail"), Vector2(0, 0));
    // Scrolling a texture accumulates, as the vortex tube and the flappy backdrop do it.
    for (int i = 0; i < 4; ++i) m.SetMainTextureOffset(m.mainTextureOffset() + Vector2(0.5f, 0.05f));
    // The offset is not wrapped into 0..1: 0.25 + 4 * 0.5 = 2.25, and 4 * 0.05 = 0.2.
    EXPECT_FLOAT_EQ(m.mainTextureOffset().x, 2.25f);
    EXPECT_FLOAT_EQ(m.mainTextureOffset().y, 0.2f);
}

TEST(Material, KeywordsQueueAndTags) {
    Material m(Shader::Find("Standard"));
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    m.EnableKeyword("_ALPHABLEND_ON");
    m.EnableKeyword("MOBILE_ON");  // not a variant of this shader, but kept
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_TRUE(m.IsKeywordEnabled("MOBILE_ON"));
    // The mask has one bit per enabled keyword, at the index the shader gives it. MOBILE_ON is
    // enabled too but adds no bit, so the mask equals the single bit of _ALPHABLEND_ON.
    EXPECT_EQ(m.variantMask(), 1u << Shader::Find("Standard")->KeywordIndex("_ALPHABLEND_ON"));
    m.DisableKeyword("_ALPHABLEND_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_EQ(m.variantMask(), 0u);

    // A raw queue of -1 means that the material has no queue of its own and the shader's is used,
    // here 2000. Writing -1 later therefore drops the override of 3000.
    EXPECT_EQ(m.rawRenderQueue(), -1);
    EXPECT_EQ(m.renderQueue(), 2000);
    m.SetRenderQueue(3000);
    EXPECT_EQ(m.renderQueue(), 3000);
    m.SetRenderQueue(-1);
    EXPECT_EQ(m.renderQueue(), 2000);
    EXPECT_EQ(Material(Shader::Find("Particles/Additive")).renderQueue(), 3000);

    EXPECT_EQ(m.GetTag("RenderType"), "Opaque");
    m.SetOverrideTag("RenderType", "Transparent");
    EXPECT_EQ(m.GetTag("RenderType"), "Transparent");
    m.SetOverrideTag("RenderType", "");
    EXPECT_EQ(m.GetTag("RenderType"), "Opaque");
    // A tag found on neither the material nor the shader yields the third argument.
    EXPECT_EQ(m.GetTag("Missing", true, "x"), "x");
}

TEST(Material, UnknownShaderFallsBackToStandard) {
    Material m(std::string("No/Such Shader"));
    ASSERT_NE(m.shader(), nullptr);
    EXPECT_EQ(m.shader()->name(), "Standard");
}

// What a standard-shader blend-mode setup writes for each mode (Opaque, Cutout, Fade, Transparent), and the
// state the renderer draws with as a result.
TEST(Material, BlendModeSetupSelectsTheRenderState) {
    // The fields up to queue are what the setup writes. The three keyword flags are also expected
    // results, since each is compared with the matching field of the resolved state.
    // effectiveQueue differs from queue only for Opaque, where the written -1 hands the choice
    // back to the shader and gives 2000.
    struct Row {
        const char* mode;
        int src, dst, zwrite;
        bool alphaTest, alphaBlend, premultiply;
        int queue;
        // Expected result.
        int effectiveQueue;
        bool transparent, blending;
    };
    // Blending is expected wherever the factors are not 1 and 0. Cutout at queue 2450 still counts
    // as solid, while the rows at 3000 count as transparent.
    const Row rows[] = {
        {"Opaque", 1, 0, 1, false, false, false, -1, 2000, false, false},
        {"Cutout", 1, 0, 1, true, false, false, 2450, 2450, false, false},
        {"Fade", 5, 10, 0, false, true, false, 3000, 3000, true, true},
        {"Transparent", 5, 10, 0, false, true, false, 3000, 3000, true, true},
        // The premultiplied variant some setups use for Transparent.
        {"Premultiplied", 1, 10, 0, false, false, true, 3000, 3000, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.mode);
        Material m(Shader::Find("Standard"));
        // Start from the opposite state so that every write matters.
        m.EnableKeyword("_ALPHATEST_ON");
        m.EnableKeyword("_ALPHABLEND_ON");
        m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
        m.SetRenderQueue(1234);
        m.SetOverrideTag("RenderType", r.transparent ? "Transparent" : "");
        m.SetInt("_SrcBlend", r.src);
        m.SetInt("_DstBlend", r.dst);
        m.SetInt("_ZWrite", r.zwrite);
        r.alphaTest ? m.EnableKeyword("_ALPHATEST_ON") : m.DisableKeyword("_ALPHATEST_ON");
        r.alphaBlend ? m.EnableKeyword("_ALPHABLEND_ON") : m.DisableKeyword("_ALPHABLEND_ON");
        r.premultiply ? m.EnableKeyword("_ALPHAPREMULTIPLY_ON") : m.DisableKeyword("_ALPHAPREMULTIPLY_ON");
        m.SetRenderQueue(r.queue);

        EXPECT_EQ(m.GetInt("_SrcBlend"), r.src);
        EXPECT_EQ(m.GetInt("_DstBlend"), r.dst);
        EXPECT_EQ(m.GetInt("_ZWrite"), r.zwrite);
        const RenderState s = ResolveRenderState(m);
        // The enums are compared by number: the integers stored in _SrcBlend and _DstBlend have to
        // be the values of BlendFactor itself, so renumbering that enum would break materials that
        // store them.
        EXPECT_EQ(static_cast<int>(s.srcBlend), r.src);
        EXPECT_EQ(static_cast<int>(s.dstBlend), r.dst);
        EXPECT_EQ(s.zWrite, r.zwrite == 1);
        EXPECT_EQ(s.alphaTest, r.alphaTest);
        EXPECT_EQ(s.alphaBlend, r.alphaBlend);
        EXPECT_EQ(s.premultiply, r.premultiply);
        EXPECT_EQ(s.queue, r.effectiveQueue);
        EXPECT_EQ(s.transparent, r.transparent);
        EXPECT_EQ(s.blending(), r.blending);
    }
}

// A shader that names its fade property draws as declared when solid and blends, after a depth pre-pass,
// below 1; a standard material asks for the pre-pass only while it is transparent.
TEST(Material, FadePropertyAndDepthPrepassSelectTheRenderState) {
    // The tag holds the name of the property to watch, not a value. The property defaults to 1, so
    // a material that sets nothing is solid. Nothing is drawn here, so empty shader bodies are
    // enough.
    ShaderDefinition d;
    d.name = "Test/Fading";
    d.properties = {{"_Opacity", ShaderPropertyType::Float, Vector4(1, 0, 0, 0), ""}};
    d.tags = {{"FadeProperty", "_Opacity"}};
    d.vertexSource = "void main() {}";
    d.fragmentSource = "void main() {}";
    Material fading(Shader::Register(d));
    // The cases sit on both sides of the limit: exactly 1 and anything above it are solid, 0.999
    // already blends, and 0 is still resolved as a blended draw.
    struct Case {
        float opacity;
        bool transparent;
    } cases[] = {{1.0f, false}, {1.5f, false}, {0.999f, true}, {0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opacity);
        fading.SetFloat("_Opacity", c.opacity);
        const RenderState s = ResolveRenderState(fading);
        EXPECT_EQ(s.transparent, c.transparent);
        EXPECT_EQ(s.depthPrepass, c.transparent);
        // Below 1 the depth comes from the pre-pass, so the colour pass does not write it; at 1
        // and above there is no pre-pass and the draw writes its own.
        EXPECT_EQ(s.zWrite, !c.transparent);
        EXPECT_EQ(s.blending(), c.transparent);
        if (c.transparent) {
            EXPECT_EQ(s.srcBlend, BlendFactor::SrcAlpha);
            EXPECT_EQ(s.dstBlend, BlendFactor::OneMinusSrcAlpha);
            EXPECT_GE(s.queue, RenderQueue::Transparent);
        }
    }
    Material standard(Shader::Find("Standard"));
    standard.SetFloat("_ZPrepass", 1);
    EXPECT_FALSE(ResolveRenderState(standard).depthPrepass) << "an opaque material needs no pre-pass";
    // Only the queue changes here, while keywords and blend factors stay as they were, so moving
    // the material to the transparent queue is enough for its _ZPrepass to take effect.
    standard.SetRenderQueue(RenderQueue::Transparent);
    EXPECT_TRUE(ResolveRenderState(standard).depthPrepass);
    standard.SetFloat("_ZPrepass", 0);
    EXPECT_FALSE(ResolveRenderState(standard).depthPrepass);
}

TEST(Material, ShaderStateDefaultsWhenTheMaterialSetsNothing) {
    // Nothing is set on either material, so the whole state comes from the shader. SrcAlpha with
    // One adds to the background: red 1 at alpha 0.5 over red 0.2 gives 0.7.
    const RenderState additive = ResolveRenderState(Material(Shader::Find("Particles/Additive")));
    EXPECT_EQ(additive.srcBlend, BlendFactor::SrcAlpha);
    EXPECT_EQ(additive.dstBlend, BlendFactor::One);
    EXPECT_FALSE(additive.zWrite);
    EXPECT_EQ(additive.cull, CullMode::Off);
    EXPECT_TRUE(additive.transparent);
    const RenderState opaque = ResolveRenderState(Material(Shader::Find("Unlit/Color")));
    EXPECT_FALSE(opaque.blending());
    EXPECT_TRUE(opaque.zWrite);
    EXPECT_EQ(opaque.cull, CullMode::Back);
}

TEST(Material, RendererCopiesItsMaterialOnFirstUseOnly) {
    World world(std::make_unique<VirtualClock>(1.0 / 60));
    auto shared = std::make_shared<Material>(Shader::Find("Standard"));
    auto* a = AddMeshRenderer(GameObject::Create("a"), Meshes::Box(), shared);
    auto* b = AddMeshRenderer(GameObject::Create("b"), Meshes::Box(), shared);

    // The first call to material() makes a copy and installs it in this renderer, so the red goes
    // into the copy while the shared material, still used by b, stays white.
    a->material()->SetColor("_Color", Color::red());
    EXPECT_EQ(shared->color(), Color::white());
    EXPECT_EQ(a->material()->color(), Color::red());
    // Later calls return the same copy. A new one per call would lose changes made through an
    // earlier pointer.
    EXPECT_EQ(a->material(), a->material());
    EXPECT_EQ(a->sharedMaterial().get(), a->material());  // the copy is now what it draws with

    // b has not called material(), so it still holds the original and this write changes it for
    // everyone sharing it. a has its own copy by now and stays red.
    b->sharedMaterial()->SetColor("_Color", Color::green());
    EXPECT_EQ(shared->color(), Color::green());
    EXPECT_EQ(a->material()->color(), Color::red());
}

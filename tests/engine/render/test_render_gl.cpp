// The OpenGL backend drawing for real with Mesa: stand-in scene, log depth, render textures, ES 3.0.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <cmath>
#include <cstdlib>
#include <set>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Quality.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"

using namespace vk;

namespace {

struct Image {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // Screen points have y up; images are stored top row first.
    Color At(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        const std::uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return Color::FromRGBA32(p[0], p[1], p[2], p[3]);
    }
    float Luma(const Vector3& screen, int r = 2) const {
        float sum = 0;
        int n = 0;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx, ++n) sum += At(static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy).grayscale();
        return sum / n * 255.0f;
    }
};

Image Grab() {
    Image img;
    img.px = Screenshot::CaptureToPixels(1, img.w, img.h);
    return img;
}

std::unique_ptr<Window> OpenTestWindow(int w = 640, int h = 360) {
    WindowSettings s;
    s.title = "render test";
    s.width = w;
    s.height = h;
    s.vsync = false;
    return Window::Open(s);
}

struct GLTest : ::testing::Test {
    World world{std::make_unique<VirtualClock>(1.0 / 60)};
    void TearDown() override { Quality::ResetForTest(); }
};

}  // namespace

// The smoke test of the whole path: 60 frames of the stand-in scene, a PNG, and a picture that shows a
// planet lit on the sun's side against a sky that is not one flat colour.
TEST_F(GLTest, StandInSceneShowsALitPlanet) {
    auto window = OpenTestWindow();
    ASSERT_NE(window, nullptr) << "no OpenGL context could be made";
    const DemoScene scene = BuildDemoScene();
    world.RunFrames(60);

    const std::string path = ::testing::TempDir() + "render_smoke_demo.png";
    ASSERT_TRUE(Screenshot::Capture(path));
    Image img;
    int channels = 0;
    std::uint8_t* data = stbi_load(path.c_str(), &img.w, &img.h, &channels, 4);
    ASSERT_NE(data, nullptr);
    img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
    stbi_image_free(data);
    EXPECT_EQ(img.w, window->width());
    EXPECT_EQ(img.h, window->height());

    std::set<std::uint32_t> colours;
    for (size_t i = 0; i < img.px.size(); i += 4 * 7)
        colours.insert(img.px[i] | img.px[i + 1] << 8 | img.px[i + 2] << 16);
    EXPECT_GT(colours.size(), 200u);

    // Points of the planet's surface on the visible side: halfway between the viewer and the sun, and
    // halfway between the viewer and the night side.
    const Vector3 c = scene.planet->transform()->position();
    const Vector3 v = (scene.camera->transform()->position() - c).normalized();
    const Vector3 toSun = -scene.sun->transform()->forward();
    const float r = scene.planetRadius;
    const float lit = img.Luma(scene.camera->WorldToScreenPoint(c + (v + toSun).normalized() * r));
    const float dark = img.Luma(scene.camera->WorldToScreenPoint(c + (v - toSun).normalized() * r));
    EXPECT_GT(lit, 50.0f);
    EXPECT_LT(dark, 25.0f);
    EXPECT_GT(lit, dark + 40.0f);
}

// One camera from 1 m to 1e13 m still puts the nearer of two distant bodies in front.
TEST_F(GLTest, LogarithmicDepthSortsAcrossScaledSpaceRanges) {
    auto window = OpenTestWindow(320, 180);
    ASSERT_NE(window, nullptr);
    auto* cam = GameObject::Create("far camera")->AddComponent<Camera>();
    cam->nearClipPlane = 1;
    cam->farClipPlane = 1e13f;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    auto unlit = [](const Color& c) {
        auto m = std::make_shared<Material>(Shader::Find("Unlit/Color"));
        m->SetColor("_Color", c);
        return m;
    };
    // The near box is drawn first (an earlier queue), so where the two overlap the far box must fail the
    // depth test: 5e8 m apart at 1.5e12 m, which a plain depth buffer with a 1 m near plane cannot tell.
    auto* farBody = GameObject::Create("far");
    farBody->transform()->SetPosition({0, 0, 2.0e12f});
    farBody->transform()->SetLocalScale(Vector3(1e12f, 1e12f, 1e12f));  // front face at 1.5e12 m
    auto farMat = unlit(Color::blue());
    AddMeshRenderer(farBody, Meshes::Box(), farMat);
    auto* nearBody = GameObject::Create("near");
    nearBody->transform()->SetPosition({0, 0, 1.4995e12f});  // 5e8 m in front of it
    nearBody->transform()->SetLocalScale(Vector3(2e11f, 2e11f, 1e8f));
    auto nearMat = unlit(Color::red());
    nearMat->SetRenderQueue(1900);
    AddMeshRenderer(nearBody, Meshes::Box(), nearMat);
    // A second camera stacked on top for the metres around the viewer.
    auto* local = GameObject::Create("local camera")->AddComponent<Camera>();
    local->depth = 1;
    local->clearFlags = CameraClearFlags::Depth;
    local->nearClipPlane = 0.1f;
    local->farClipPlane = 5000;
    local->cullingMask = 1u << 9;
    auto* ship = GameObject::Create("ship");
    ship->SetLayer(9);
    ship->transform()->SetPosition({60, 0, 300});  // right of the centre, well inside the far bodies' area
    ship->transform()->SetLocalScale(Vector3(40, 40, 40));
    AddMeshRenderer(ship, Meshes::Box(), unlit(Color::green()));
    cam->cullingMask = ~(1u << 9);
    world.RunFrames(2);
    const Image img = Grab();
    ASSERT_FALSE(img.px.empty());
    const Color centre = img.At(160, 90);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_LT(centre.b, 0.1f);
    const Color ring = img.At(160, 90 + 30);  // outside the near box, inside the far one
    EXPECT_GT(ring.b, 0.9f);
    const Vector3 shipOnScreen = local->WorldToScreenPoint(ship->transform()->position());
    const Color shipColour = img.At(static_cast<int>(shipOnScreen.x), static_cast<int>(shipOnScreen.y));
    EXPECT_GT(shipColour.g, 0.9f);
    EXPECT_LT(shipColour.r, 0.1f);
}

// A camera draws into a render texture that a material shows; fade materials blend over what is behind.
TEST_F(GLTest, RenderTexturesAndFadeBlending) {
    auto window = OpenTestWindow(200, 200);
    ASSERT_NE(window, nullptr);
    // The monitor's picture: a camera that sees a yellow box on layer 10.
    auto rt = std::make_shared<RenderTexture>(64, 64);
    auto* monitorCam = GameObject::Create("monitor camera")->AddComponent<Camera>();
    monitorCam->targetTexture = rt;
    monitorCam->cullingMask = 1u << 10;
    monitorCam->clearFlags = CameraClearFlags::SolidColor;
    monitorCam->backgroundColor = Color(1, 1, 0, 1);
    // The main view: the render texture on a quad, half covered by a 50 % white fade plane.
    auto* cam = GameObject::Create("camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    cam->cullingMask = ~(1u << 10);
    auto screenMat = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    screenMat->SetTexture("_MainTex", rt);
    auto* screen = GameObject::Create("screen");
    screen->transform()->SetPosition({0, 0, 5});
    screen->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));  // the plane's +Y toward the camera
    AddMeshRenderer(screen, Meshes::Plane(4, 4, 1, 1), screenMat);
    auto fade = std::make_shared<Material>(Shader::Find("Standard"));
    fade->SetColor("_Color", Color(1, 1, 1, 0.5f));
    fade->SetColor("_EmissionColor", Color(1, 1, 1, 1));
    fade->SetInt("_SrcBlend", 5);
    fade->SetInt("_DstBlend", 10);
    fade->SetInt("_ZWrite", 0);
    fade->EnableKeyword("_ALPHABLEND_ON");
    fade->SetRenderQueue(3000);
    auto* veil = GameObject::Create("veil");
    veil->transform()->SetPosition({1, 0, 4});
    veil->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
    AddMeshRenderer(veil, Meshes::Plane(2, 4, 1, 1), fade);
    world.RunFrames(2);
    // A texture no camera draws into, made while the main camera draws (it is the nearest, so drawn first):
    // making it must not send the rest of the picture elsewhere.
    auto unused = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
    unused->SetTexture("_MainTex", std::make_shared<RenderTexture>(16, 16));
    auto* badge = GameObject::Create("badge");
    badge->transform()->SetPosition({-1.5f, -1.5f, 3});
    badge->transform()->SetRotation(Quaternion::Euler(-90, 0, 0));
    AddMeshRenderer(badge, Meshes::Plane(0.3f, 0.3f, 1, 1), unused);
    // The capture is the first drawing that meets it.
    const Image img = Grab();
    ASSERT_FALSE(img.px.empty());
    const Color clear = img.At(70, 100);
    EXPECT_GT(clear.r, 0.9f);
    EXPECT_GT(clear.g, 0.9f);
    EXPECT_LT(clear.b, 0.1f);
    const Color veiled = img.At(140, 100);
    EXPECT_GT(veiled.b, 0.4f);
    EXPECT_LT(veiled.b, 0.7f);
    EXPECT_GT(veiled.r, 0.9f);
    // With _ZWrite 0 and opaque blending the veil would cover the yellow completely.
    fade->SetInt("_SrcBlend", 1);
    fade->SetInt("_DstBlend", 0);
    world.RunFrame();
    EXPECT_GT(Grab().At(140, 100).b, 0.9f);
}

// Lines, particles and flares draw, and a capture at twice the size has twice the pixels.
TEST_F(GLTest, LinesParticlesFlaresAndSupersizedCaptures) {
    auto window = OpenTestWindow(160, 120);
    ASSERT_NE(window, nullptr);
    auto* camGo = GameObject::Create("camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    camGo->AddComponent<FlareLayer>();
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{-3, -1, 10}, {3, -1, 10}});
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = line->endColor = Color::green();
    auto lineMat = std::make_shared<Material>(Shader::Find("Particles/Additive"));
    lineMat->SetColor("_TintColor", Color(0.5f, 0.5f, 0.5f, 0.5f));
    line->SetSharedMaterial(lineMat);
    auto* ps = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    ps->transform()->SetPosition({-2, 1.5f, 10});
    ps->main.startSpeed = 0;
    ps->main.startSize = 1.5f;
    ps->main.startColor = Color(1, 0, 0, 1);
    ps->emission.rateOverTime = 0;
    ps->shape.enabled = false;
    ps->Emit(1);
    auto* sun = GameObject::Create("sun");
    sun->transform()->SetPosition({2.5f, 1.5f, 10});
    auto* flare = sun->AddComponent<LensFlare>();
    flare->fadeSpeed = 100;
    world.RunFrames(3);
    const Image img = Grab();
    const Vector3 lineAt = cam->WorldToScreenPoint({0, -1, 10});
    EXPECT_GT(img.At(static_cast<int>(lineAt.x), static_cast<int>(lineAt.y)).g, 0.8f);
    const Vector3 sparkAt = cam->WorldToScreenPoint({-2, 1.5f, 10});
    EXPECT_GT(img.At(static_cast<int>(sparkAt.x), static_cast<int>(sparkAt.y)).r, 0.5f);
    const Vector3 flareAt = cam->WorldToScreenPoint(sun->transform()->position());
    EXPECT_GT(img.Luma(flareAt, 1), 200.0f);
    int w = 0, h = 0;
    const auto big = Screenshot::CaptureToPixels(2, w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_EQ(big.size(), 320u * 240u * 4u);
}

// The shaders keep to what OpenGL ES 3.0 has: the stand-in scene draws through an ES context too.
TEST_F(GLTest, StandInSceneDrawsWithOpenGLES3) {
    setenv("VORNAK_GL", "es", 1);
    auto window = OpenTestWindow(320, 180);
    unsetenv("VORNAK_GL");
    ASSERT_NE(window, nullptr) << "no OpenGL ES 3 context could be made";
    EXPECT_TRUE(window->isES());
    int errors = 0;
    const int token = Log::messageReceived().Subscribe([&](const std::string&, const std::string&, LogType t) {
        if (t == LogType::Error) ++errors;
    });
    const DemoScene scene = BuildDemoScene();
    world.RunFrames(5);
    Log::messageReceived().Unsubscribe(token);
    EXPECT_EQ(errors, 0);
    const Image img = Grab();
    const Vector3 c = scene.planet->transform()->position();
    const Vector3 v = (scene.camera->transform()->position() - c).normalized();
    const Vector3 toSun = -scene.sun->transform()->forward();
    EXPECT_GT(img.Luma(scene.camera->WorldToScreenPoint(c + (v + toSun).normalized() * scene.planetRadius)), 50.0f);
}

// A slanted edge gets in-between shades where the camera allows multisampling and none where it declines it:
// a frame whose cameras all decline is drawn at one sample a pixel.
TEST_F(GLTest, CamerasThatDeclineMultisamplingGetHardEdges) {
    WindowSettings s;
    s.title = "render test";
    s.width = 160;
    s.height = 120;
    s.vsync = false;
    s.msaaSamples = 4;
    auto window = Window::Open(s);
    ASSERT_NE(window, nullptr) << "no OpenGL context could be made";
    if (window->msaaSamples() == 0) GTEST_SKIP() << "no multisampling here";
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0, 0, 0, 1);
    camera->transform()->SetPosition({0, 0, -4});
    auto white = std::make_shared<Material>("Unlit/Color");
    white->SetColor(Color::white());
    GameObject* card = GameObject::Create("Card");
    AddMeshRenderer(card, Meshes::Box(Vector3(1.5f, 1.5f, 0.1f)), white);
    card->transform()->SetEulerAngles({0, 0, 17});
    auto inBetween = [&] {
        world.RunFrames(2);
        const Image img = Grab();
        int n = 0;
        for (size_t i = 0; i < img.px.size(); i += 4)
            if (img.px[i] > 20 && img.px[i] < 235) ++n;
        return n;
    };
    EXPECT_GT(inBetween(), 20);
    camera->allowMSAA = false;
    EXPECT_EQ(inBetween(), 0);
}

// A camera draws only the patches of stars its view reaches: looking anywhere, through a narrow or a wide
// lens, the sky shows the same stars as when the whole field is drawn (up to the last bit of the blending).
TEST_F(GLTest, StarsOutsideTheViewAreSkippedWithoutLosingAnyInside) {
    auto window = OpenTestWindow(320, 180);
    ASSERT_NE(window, nullptr);
    RenderSettings::SetSkybox(nullptr);
    const RenderSettings::Stars patched = RenderSettings::stars();
    ASSERT_FALSE(patched.patches.empty());
    RenderSettings::Stars whole = patched;
    whole.patches.clear();
    auto* cam = GameObject::Create("sky camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->allowMSAA = false;
    struct View {
        Vector3 euler;
        float fieldOfView;
    };
    for (const View& view : {View{{0, 0, 0}, 40}, View{{-80, 30, 0}, 40}, View{{35, 200, 70}, 12}, View{{10, 95, 0}, 100}}) {
        cam->transform()->SetEulerAngles(view.euler);
        cam->fieldOfView = view.fieldOfView;
        RenderSettings::SetStars(whole);
        world.RunFrames(1);
        const Image expected = Grab();
        RenderSettings::SetStars(patched);
        world.RunFrames(1);
        const Image drawn = Grab();
        ASSERT_EQ(drawn.px.size(), expected.px.size());
        int lit = 0, differing = 0;
        for (size_t i = 0; i < drawn.px.size(); ++i) {
            lit += expected.px[i] > 8;
            differing += std::abs(drawn.px[i] - expected.px[i]) > 2;
        }
        EXPECT_GT(lit, 100) << "fov " << view.fieldOfView;
        EXPECT_EQ(differing, 0) << "fov " << view.fieldOfView;
    }
}

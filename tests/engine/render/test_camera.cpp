// Cameras: which renderers they draw (layers, frustum), their order, the main camera, and point conversions.
#include <gtest/gtest.h>
#include <algorithm>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

using namespace vk;

namespace {
// Builds small scenes of cameras and boxes, then asks the render system which renderers a camera
// would draw and in what order, and asks cameras to convert points between world, viewport and
// screen. Nothing is rendered: the checks read lists of names and coordinates. The fixture
// provides a world, a shared material and a 1280 by 720 screen, on which the expected pixel
// positions rest. Objects are made without a parent and found through the global render system, so
// the world member has to exist before a test creates them.
struct CameraTest : ::testing::Test {
    World world{std::make_unique<VirtualClock>(1.0 / 60)};
    std::shared_ptr<Material> mat = std::make_shared<Material>(Shader::Find("Unlit/Color"));
    // The screen size is global, so it is set anew for each test. The expected screen centre (640,
    // 360) and the 16:9 shape follow from it.
    void SetUp() override {
        Screen::ResetForTest();
        Screen::SetSize(1280, 720);
    }
    Camera* MakeCamera(const char* name, const Vector3& pos, unsigned mask = 0xFFFFFFFFu) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* c = go->AddComponent<Camera>();
        c->cullingMask = mask;
        return c;
    }
    MeshRenderer* MakeBox(const char* name, const Vector3& pos, int layer) {
        auto* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        return AddMeshRenderer(go, Meshes::Box(), mat);
    }
    // Sorted by name, so the callers check which renderers are drawn and not their order. With
    // `frustum` false only the view test is left out.
    std::vector<std::string> Drawn(const Camera& c, bool frustum = true) {
        std::vector<std::string> names;
        for (Renderer* r : RenderSystem::Get().VisibleRenderers(c, frustum)) names.push_back(r->gameObject()->name());
        std::sort(names.begin(), names.end());
        return names;
    }
};
}  // namespace

// The boxes share one position in front of the cameras, so only the mask can tell them apart.
// Layer n is bit n: 1u << 8 keeps layer 8, and ~(1u << 5) drops only layer 5.
TEST_F(CameraTest, CullingMaskSelectsRenderersByTheirObjectsLayer) {
    MakeBox("default", {0, 0, 10}, 0);
    MakeBox("scaled", {0, 0, 10}, 8);
    MakeBox("ui", {0, 0, 10}, 5);
    Camera* all = MakeCamera("all", {0, 0, 0});
    Camera* scaled = MakeCamera("scaled cam", {0, 0, 0}, 1u << 8);
    Camera* notUi = MakeCamera("not ui", {0, 0, 0}, ~(1u << 5));
    Camera* none = MakeCamera("none", {0, 0, 0}, 0);
    EXPECT_EQ(Drawn(*all), (std::vector<std::string>{"default", "scaled", "ui"}));
    EXPECT_EQ(Drawn(*scaled), std::vector<std::string>{"scaled"});
    EXPECT_EQ(Drawn(*notUi), (std::vector<std::string>{"default", "scaled"}));
    EXPECT_TRUE(Drawn(*none).empty());
}

TEST_F(CameraTest, DisabledInactiveEmptyAndOutOfViewRenderersAreNotDrawn) {
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    cam->farClipPlane = 100;
    MakeBox("visible", {0, 0, 10}, 0);
    MakeBox("disabled", {0, 0, 10}, 0)->SetEnabled(false);
    MakeBox("inactive", {0, 0, 10}, 0)->gameObject()->SetActive(false);
    MakeBox("behind", {0, 0, -10}, 0);
    MakeBox("beyond far", {0, 0, 200}, 0);
    // 50 across at a depth of 10 is about 79 degrees off the view axis.
    MakeBox("off to the side", {50, 0, 10}, 0);
    auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 5}});  // a single point draws nothing
    EXPECT_EQ(Drawn(*cam), std::vector<std::string>{"visible"});
    // Without the view test the three boxes outside the view come back, but the disabled box, the
    // inactive one and the line with a single point stay out.
    EXPECT_EQ(Drawn(*cam, false), (std::vector<std::string>{"behind", "beyond far", "off to the side", "visible"}));
    line->SetPositions({{0, 0, 5}, {1, 0, 5}});
    EXPECT_EQ(Drawn(*cam), (std::vector<std::string>{"line", "visible"}));
}

TEST_F(CameraTest, RenderersThatLeaveKeepTheRestInTheOrderTheyCame) {
    // Leaving through both disabling and destruction, past the point where the list closes up, and coming
    // back: the rest stay in the order they came, a returning one is last, and a double removal is harmless.
    Camera* cam = MakeCamera("cam", {0, 0, 0});
    std::vector<MeshRenderer*> boxes;
    // Named by their index, so the order strings below read as positions in this list.
    for (int i = 0; i < 12; ++i) boxes.push_back(MakeBox(std::to_string(i).c_str(), {0, 0, 10}, 0));
    auto order = [&] {
        std::string names;
        for (Renderer* r : RenderSystem::Get().VisibleRenderers(*cam)) names += r->gameObject()->name() + " ";
        return names;
    };
    for (int i : {1, 4, 5, 7, 8, 10}) boxes[i]->SetEnabled(false);
    // Disabling has already taken this one out, so this is the second removal.
    RenderSystem::Get().Remove(boxes[4]);
    EXPECT_EQ(order(), "0 2 3 6 9 11 ");
    DestroyImmediate(boxes[0]->gameObject());
    boxes[5]->SetEnabled(true);
    // Box 0 has left through destruction. Box 5 rejoins at the end, behind 11, and not in its old
    // place.
    EXPECT_EQ(order(), "2 3 6 9 11 5 ");
    boxes[5]->SetEnabled(true);
    // Neither enabling it again nor adding it directly may list it twice or move it.
    RenderSystem::Get().Add(boxes[5]);
    EXPECT_EQ(order(), "2 3 6 9 11 5 ");
}

// The numbers leave little room in a float: a squared distance of 1e24 still fits, while its
// square, 1e48, would overflow.
TEST_F(CameraTest, ScaledSpaceDistancesStayInView) {
    // A planet 1e12 m away with a camera whose range reaches 1e13 m.
    Camera* cam = MakeCamera("far", {1e11f, 0, 0});
    cam->nearClipPlane = 1;
    cam->farClipPlane = 1e13f;
    auto* planet = MakeBox("planet", {1e11f, 0, 1e12f}, 0);
    planet->transform()->SetLocalScale(Vector3(6e9f, 6e9f, 6e9f));
    EXPECT_EQ(Drawn(*cam), std::vector<std::string>{"planet"});
    // Camera and planet share x and y, so the planet must land exactly in the middle of the
    // screen.
    const Vector3 s = cam->WorldToScreenPoint(planet->transform()->position());
    EXPECT_NEAR(s.x, 640, 1e-2f);
    EXPECT_NEAR(s.y, 360, 1e-2f);
    // Neighbouring floats near 1e12 are 65536 apart, so a tolerance of 1e6 is about fifteen steps.
    EXPECT_NEAR(s.z, 1e12f, 1e6f);
}

TEST_F(CameraTest, DrawOrderMainCameraAndAllCameras) {
    Camera* local = MakeCamera("local", {0, 0, 0});
    local->depth = 3;
    Camera* sky = MakeCamera("sky", {0, 0, 0});
    sky->depth = -10;
    Camera* nearSpace = MakeCamera("near space", {0, 0, 0});
    nearSpace->depth = 0;
    Camera* toTexture = MakeCamera("monitor", {0, 0, 0});
    toTexture->depth = 50;
    toTexture->targetTexture = std::make_shared<RenderTexture>(64, 64);
    Camera* off = MakeCamera("off", {0, 0, 0});
    off->SetEnabled(false);

    std::vector<std::string> order;
    for (Camera* c : RenderSystem::Get().CamerasInDrawOrder()) order.push_back(c->gameObject()->name());
    // The camera with a target texture comes first despite its depth of 50, so its picture is
    // ready for the cameras that follow. The rest go by rising depth: -10, 0, 3. The disabled one
    // is missing.
    EXPECT_EQ(order, (std::vector<std::string>{"monitor", "sky", "near space", "local"}));
    EXPECT_EQ(Camera::allCameras().size(), 4u);

    // With no camera tagged there is no main one; none of the enabled cameras steps in.
    EXPECT_EQ(Camera::main(), nullptr);
    local->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), local);
    // The tag alone isn't enough: a disabled camera no longer counts as the main one.
    local->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenViewportAndWorldPointsConvertBothWays) {
    Camera* cam = MakeCamera("cam", {1, 2, 3});
    cam->transform()->SetRotation(Quaternion::Euler(10, 30, 0));
    cam->fieldOfView = 60;
    const Vector3 point(4, 1, 12);
    const Vector3 s = cam->WorldToScreenPoint(point);
    // The z of a screen point is its depth from the camera, which is what makes the way back to a
    // single world point possible.
    const Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(Vector3::Distance(back, point), 0.0f, 1e-3f);

    const Ray ray = cam->ScreenPointToRay(s);
    const Vector3 toWorld = (point - ray.origin).normalized();
    // A dot product of 1 between unit vectors means the same direction, so the ray passes through
    // the point.
    EXPECT_NEAR(Vector3::Dot(toWorld, ray.direction), 1.0f, 1e-5f);

    // The viewport centre at distance d lies d along the view axis; the top edge is half the field above.
    const Vector3 centre = cam->ViewportToWorldPoint({0.5f, 0.5f, 10});
    EXPECT_NEAR(Vector3::Distance(centre, cam->transform()->position() + cam->transform()->forward() * 10), 0, 1e-4f);
    const Vector3 top = cam->ViewportToWorldPoint({0.5f, 1.0f, 10});
    // The field of view is measured vertically: half of 60 degrees lies between the axis and the
    // top edge.
    EXPECT_NEAR(Vector3::Angle(top - cam->transform()->position(), cam->transform()->forward()), 30.0f, 1e-3f);
    // +X of the camera is the right of the screen.
    EXPECT_GT(cam->WorldToScreenPoint(cam->transform()->position() + cam->transform()->forward() * 5 +
                                      cam->transform()->right())
                  .x,
              640.0f);
    EXPECT_NEAR(cam->pixelWidth() / static_cast<float>(cam->pixelHeight()), 16.0f / 9.0f, 1e-5f);

    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    // The texture's size now replaces the screen's, and the rect takes its right half: 256 * 0.5 =
    // 128 pixels wide and the full 128 high.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    EXPECT_EQ(cam->pixelWidth(), 128);
    EXPECT_EQ(cam->pixelHeight(), 128);
    // Screen points count from the target's left edge, not the rect's: 128 to where the rect
    // begins plus half its width, 64, makes 192.
    EXPECT_NEAR(cam->ViewportToScreenPoint({0.5f, 0.5f, 1}).x, 192.0f, 1e-4f);
}

// Each shell drawn for real (Mesa) in a neutral lit scene from a fixed camera, compared with its golden
// picture by downscaled luminance; and the fades of both shader paths blending between the empty and the
// solid picture.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <cmath>
#include <cstdlib>
#include "content/customisation/Shells.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "src/customisation/ExteriorShell.h"
#include "tests/src/GoldenImage.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;
// The golden pictures are this many cells across and down, each the mean luminance (0-255) of its pixels.
constexpr int kCellsX = 32, kCellsY = 24;
using golden::Grid;

std::filesystem::path GoldenPath(const std::string& shell) {
    std::string name = shell;
    for (char& c : name)
        if (c == ' ') c = '_';
    return golden::Path("shell-" + name + ".pgm");
}

// Sum of luminance over the cells where the shell differs from the empty scene.
float Coverage(const Grid& picture, const Grid& empty) {
    return golden::Compare(picture, empty).mean * static_cast<float>(picture.cells.size());
}

class ShellPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        vk::Log::SetEcho(false);
        vk::WindowSettings s;
        s.title = "shells";
        s.width = kWidth;
        s.height = kHeight;
        s.vsync = false;
        window = vk::Window::Open(s);
        if (!window) GTEST_SKIP() << "no OpenGL context could be made";
        vk::RenderSettings::SetAmbientMode(vk::AmbientMode::Trilight);
        vk::RenderSettings::SetAmbientSkyColor(vk::Color(0.42f, 0.45f, 0.5f));
        vk::RenderSettings::SetAmbientEquatorColor(vk::Color(0.3f, 0.3f, 0.3f));
        vk::RenderSettings::SetAmbientGroundColor(vk::Color(0.15f, 0.14f, 0.13f));

        vk::GameObject* eye = vk::GameObject::Create("Camera");
        auto* camera = eye->AddComponent<vk::Camera>();
        camera->clearFlags = vk::CameraClearFlags::SolidColor;
        camera->backgroundColor = vk::Color(0.46f, 0.5f, 0.56f, 1);
        camera->fieldOfView = 40;
        camera->farClipPlane = 200;
        eye->AddComponent<vk::FlareLayer>();
        // Three quarters from the front, a little above the shell's middle.
        eye->transform()->SetPosition({-4.2f, 2.6f, -8.2f});
        eye->transform()->LookAt(vk::Vector3(0, 1.7f, 0));

        vk::GameObject* sun = vk::GameObject::Create("Sun");
        auto* light = sun->AddComponent<vk::Light>();
        light->type = vk::LightType::Directional;
        light->intensity = 1.1f;
        light->color = vk::Color(1, 0.97f, 0.92f);
        sun->transform()->SetEulerAngles({40, 60, 0});

        ground = vk::GameObject::Create("Ground");
        auto groundMaterial = std::make_shared<vk::Material>("Standard");
        groundMaterial->SetColor(vk::Color(0.5f, 0.5f, 0.48f));
        groundMaterial->SetFloat("_Glossiness", 0.1f);
        vk::AddMeshRenderer(ground, vk::Meshes::Plane(40, 40, 1, 1), groundMaterial);
        auto* floor = ground->AddComponent<vk::BoxCollider>();
        floor->SetCenter({0, -0.5f, 0});
        floor->SetSize({40, 1, 40});
        // The vessel that carries the shell.
        holder = vk::GameObject::Create("Vessel");
    }

    void TearDown() override {
        vk::RenderSettings::SetAmbientMode(vk::AmbientMode::Skybox);
    }

    Grid Picture(const std::string& pngName) {
        world.RunFrames(3);
        int w = 0, h = 0;
        const std::vector<std::uint8_t> px = vk::Screenshot::CaptureToPixels(1, w, h);
        EXPECT_EQ(w, kWidth);
        if (const char* dir = std::getenv("VORNAK_SHELL_PICTURES"))
            stbi_write_png((std::string(dir) + "/" + pngName + ".png").c_str(), w, h, 4, px.data(), w * 4);
        return golden::Downscale(px, w, h, kCellsX, kCellsY);
    }

    ExteriorShell* Wear(const std::string& name) {
        vk::GameObject* go = vk::Templates::Instantiate(name, holder->transform());
        return go ? go->GetComponent<ExteriorShell>() : nullptr;
    }

    vk::World world{std::make_unique<vk::VirtualClock>(1.0 / 60)};
    std::unique_ptr<vk::Window> window;
    vk::GameObject* ground = nullptr;
    vk::GameObject* holder = nullptr;
};

TEST_F(ShellPictureTest, EveryShellMatchesItsGoldenPicture) {
    const Grid empty = Picture("empty");
    const bool update = std::getenv("VORNAK_UPDATE_GOLDEN") != nullptr;
    for (const std::string& name : shells::AllShellTemplates()) {
        SCOPED_TRACE(name);
        ExteriorShell* shell = Wear(name);
        ASSERT_NE(shell, nullptr);
        const Grid picture = Picture(name);
        // A shell that stops drawing leaves the empty scene: it must cover a good part of the picture.
        EXPECT_GT(Coverage(picture, empty), 2500.0f);
        if (update) golden::Write(GoldenPath(name), picture);
        const Grid stored = golden::Read(GoldenPath(name), kCellsX, kCellsY);
        if (stored.cells.empty()) ADD_FAILURE() << "no golden picture at " << GoldenPath(name);
        else EXPECT_LT(golden::Compare(picture, stored).mean, 3.0f);
        vk::DestroyImmediate(shell->gameObject());
    }
}

// Both shader paths fade: half opacity lies between the empty and the solid picture, nothing is left at 0.
TEST_F(ShellPictureTest, FadesBlendBetweenEmptyAndSolidOnBothShaderPaths) {
    const Grid empty = Picture("empty");
    for (const std::string& name : {std::string(shells::kFactoryShell), shells::ExteriorTemplate("Classic")}) {
        SCOPED_TRACE(name);
        ExteriorShell* shell = Wear(name);
        ASSERT_NE(shell, nullptr);
        const float solid = Coverage(Picture(name + " solid"), empty);
        shell->SetOpacity(0.5f);
        const float half = Coverage(Picture(name + " half"), empty);
        // Gone, as at the end of a take-off: the lamp is out too.
        shell->SetOpacity(0);
        shell->SetLampIntensity(0);
        const float gone = Coverage(Picture(name + " gone"), empty);
        EXPECT_GT(half, solid * 0.25f);
        EXPECT_LT(half, solid * 0.8f);
        EXPECT_LT(gone, solid * 0.02f);
        vk::DestroyImmediate(shell->gameObject());
    }
}

}  // namespace

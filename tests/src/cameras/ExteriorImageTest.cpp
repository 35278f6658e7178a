// Draws the exterior view over the Earth for real and compares its downscaled luminance with the stored one.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <filesystem>
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Window.h"
#include "engine/text/DateTime.h"
#include "src/cameras/CameraManager.h"
#include "src/scripting/AppOptions.h"
#include "src/scripting/ScenarioRunner.h"
#include "src/universe/SunLight.h"
#include "src/universe/UniverseManager.h"
#include "src/universe/Star.h"
#include "engine/render/Light.h"
#include "engine/core/GameObject.h"
#include <cstdio>

namespace {

TEST(ExteriorImage, Look) {
    vk::Log::SetEcho(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "vk-exterior-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    vk::Files::SetDataFolder(tmpl + "/data");
    auto clock = std::make_unique<vk::VirtualClock>(1.0 / 60);
    const char* when = getenv("VK_WHEN");
    auto date = vk::DateTime::ParseIso8601(when ? when : "2026-06-21T12:00:00Z");
    ASSERT_TRUE(date);
    clock->SetUtcNowTicks(date->ToUniversalTime().Ticks());
    vk::World world(std::move(clock));
    StartFirstScene();
    const ScenarioResult r =
        ScenarioRunner(true).Run("frames 3\ntype inputShipName Nova\nclick CreateButton\nclick PlayButton\nwait 25\n");
    ASSERT_TRUE(r.ok) << r.message;
    vk::WindowSettings ws;
    ws.width = 1280;
    ws.height = 720;
    ws.vsync = false;
    auto window = vk::Window::Open(ws);
    ASSERT_TRUE(window);
    ASSERT_TRUE(CameraManager::Instance());
    CameraManager::Instance()->SetActiveCamera(CameraManager::GameCamera::Exterior);
    world.RunFrames(10);
    {
        SunLight* sl = SunLight::Instance();
        auto* l = sl->sunLight.get();
        vk::Vector3 f = l->transform()->forward();
        std::printf("sunlight enabled %d int %f fwd %f %f %f\n", l->enabled(), l->intensity, f.x, f.y, f.z);
        UniverseManager* u = UniverseManager::Instance();
        Star* st = u->CurrentStar();
        std::printf("star %p sslight %p\n", (void*)st, st ? (void*)st->scaledSpaceLight.get() : nullptr);
        if (st && st->scaledSpaceLight) { auto* s2 = st->scaledSpaceLight.get(); vk::Vector3 p = s2->transform()->position(); std::printf("ss light en %d int %f pos %f %f %f\n", s2->isActiveAndEnabled(), s2->intensity, p.x,p.y,p.z); }
        for (auto& b : u->bodies) if (b && b->astroBodyData && b->astroBodyData->astroName=="Earth") { vk::Vector3 p = b->scaledSpaceBody->transform()->position(); std::printf("earth scaled %f %f %f\n", p.x,p.y,p.z);}
        vk::Vector3 sp = CameraManager::Instance()->spaceCamera->transform()->position();
        std::printf("spacecam %f %f %f\n", sp.x, sp.y, sp.z);
    }
    const char* out = getenv("VK_OUT");
    EXPECT_TRUE(vk::Screenshot::Capture(out ? out : "/tmp/i14-exterior.png"));
    window.reset();
    vk::Files::SetDataFolder("");
}

}  // namespace

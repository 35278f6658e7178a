// The stand-in scene without a window: what it builds, and the camera turning and zooming under the mouse.
#include <gtest/gtest.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

using namespace vk;

TEST(DemoScene, BuildsALitPlanetAndAMainCameraThatTheMouseTurns) {
    World world(std::make_unique<VirtualClock>(1.0 / 60));
    DemoSceneOptions o;
    // The checks below compare camera positions across frames, so only the mouse may move the
    // camera.
    o.autoOrbit = false;
    const DemoScene s = BuildDemoScene(o);
    ASSERT_NE(s.camera, nullptr);
    EXPECT_EQ(Camera::main(), s.camera);
    EXPECT_EQ(s.sun->type, LightType::Directional);
    world.RunFrames(2);
    // The planet, its clouds and glow are in view.
    std::vector<std::string> drawn;
    for (Renderer* r : RenderSystem::Get().VisibleRenderers(*s.camera)) drawn.push_back(r->gameObject()->name());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Planet"), drawn.end());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Clouds"), drawn.end());

    const Vector3 centre = s.planet->transform()->position();
    const Vector3 before = s.camera->transform()->position();
    const float distance = Vector3::Distance(before, centre);
    auto send = [](SDL_Event e) { Window::sdlEvents().Invoke(e); };
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    send(e);
    // SDL_Event is a union, so bytes left from the button event would otherwise be read as motion
    // fields.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 100;  // 30 degrees round the planet
    send(e);
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    send(e);
    world.RunFrame();
    const Vector3 after = s.camera->transform()->position();
    EXPECT_NEAR(Vector3::Distance(after, centre), distance, 1e-3f);
    // Turning about the vertical axis from 12 degrees of latitude follows a smaller circle, so 30
    // degrees of turn is about 30 * 0.978 = 29.3 degrees as seen from the centre.
    EXPECT_NEAR(Vector3::Angle(before - centre, after - centre), 30.0f * std::cos(12 * Mathf::Deg2Rad), 1.5f);
    EXPECT_NEAR(Vector3::Angle(s.camera->transform()->forward(), centre - after), 0.0f, 0.05f);

    // Motion without the button held does nothing; the wheel zooms in.
    e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = 100;
    send(e);
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 2;
    send(e);
    world.RunFrame();
    // Each of the two wheel steps scales the distance by 0.9, and 0.9 * 0.9 = 0.81.
    EXPECT_NEAR(Vector3::Distance(s.camera->transform()->position(), centre), distance * 0.81f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(after - centre, s.camera->transform()->position() - centre), 0.0f, 0.05f);
}

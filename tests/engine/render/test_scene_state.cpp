// Scene-wide settings, lights, lines and video players as the null renderer keeps them.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/VideoPlayer.h"

using namespace vk;

// Exercises scene settings, the default sky, a light with a flare, a line and a video player
// without setting up a render backend. Each test builds a World on a VirtualClock stepping 1/60 s,
// so RunFrames(60) advances exactly one second and timing can be predicted. RenderSettings is
// reached through static calls whose state follows the current World: the first test changes it
// inside one World, lets that World be destroyed, and expects defaults in the next.
TEST(RenderSettings, EachWorldStartsFromTheDefaultsAndAmbientModesBlend) {
    {
        World world(std::make_unique<VirtualClock>(1.0 / 60));
        RenderSettings::SetFog(true);
        RenderSettings::SetFogEndDistance(3000);
        RenderSettings::SetAmbientMode(AmbientMode::Flat);
        RenderSettings::SetAmbientLight(Color(0.1f, 0.2f, 0.3f));
        Color sky, eq, ground;
        // Flat mode has one colour, so the equator and ground come back equal to the ambient light
        // although neither was set.
        RenderSettings::AmbientColors(sky, eq, ground);
        EXPECT_EQ(eq, Color(0.1f, 0.2f, 0.3f));
        EXPECT_EQ(ground, Color(0.1f, 0.2f, 0.3f));
        EXPECT_EQ(RenderSettings::ambientSkyColor(), Color(0.1f, 0.2f, 0.3f));
        RenderSettings::SetAmbientMode(AmbientMode::Trilight);
        RenderSettings::SetAmbientGroundColor(Color(0, 0, 1));
        RenderSettings::AmbientColors(sky, eq, ground);
        EXPECT_EQ(ground, Color(0, 0, 1));
        // The sky keeps the colour set through SetAmbientLight in Flat mode, because switching to
        // Trilight only changes how the stored colours are combined.
        EXPECT_EQ(sky, Color(0.1f, 0.2f, 0.3f));
    }
    World world(std::make_unique<VirtualClock>(1.0 / 60));
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance(), 300.0f);
    EXPECT_EQ(RenderSettings::ambientMode(), AmbientMode::Skybox);
}

TEST(RenderSettings, TheDefaultSkyIsTheStarfield) {
    World world(std::make_unique<VirtualClock>(1.0 / 60));
    auto sky = RenderSettings::skybox();
    ASSERT_NE(sky, nullptr);
    EXPECT_TRUE(sky->shader()->isSkybox());
    // The cast gives null when the texture is missing or is not a Texture2D, so the assertion
    // below has to come before the pixel reads.
    auto band = std::dynamic_pointer_cast<Texture2D>(sky->GetTexture("_BandTex"));
    ASSERT_NE(band, nullptr);
    // The band is bright along a great circle and dark away from it.
    float lo = 1, hi = 0;
    // Every eighth texel in each direction is enough to find the extremes. The limits start
    // reversed, lo at 1 and hi at 0, so the samples pull them apart.
    for (int y = 0; y < band->height(); y += 8)
        for (int x = 0; x < band->width(); x += 8) {
            const float g = band->GetPixel(x, y).grayscale();
            lo = std::min(lo, g);
            hi = std::max(hi, g);
        }
    EXPECT_LT(lo, 0.02f);
    EXPECT_GT(hi, 0.15f);
    // Stars: three corners round one direction per star, a few pixels wide, grouped into patches of sky that
    // follow one another through the mesh and whose cones hold each of their stars (a camera draws only the
    // patches it sees, so a star outside its cone would vanish).
    const auto& stars = RenderSettings::stars();
    ASSERT_NE(stars.mesh, nullptr);
    ASSERT_NE(stars.material, nullptr);
    const auto& dirs = stars.mesh->vertices();
    // Three vertices per star, so this asks for more than 4000 stars.
    EXPECT_GT(dirs.size(), 4000u * 3);
    EXPECT_EQ(dirs[0], dirs[2]);
    EXPECT_NEAR(dirs[0].magnitude(), 1.0f, 1e-5f);
    // A component of 1.5 or more cannot belong to a unit normal: the normal channel carries
    // per-star data here, so it must not be normalised.
    EXPECT_GE(stars.mesh->normals()[0].x, 1.5f);
    ASSERT_GT(stars.patches.size(), 24u);
    // next is the star index at which the following patch has to begin. Checking it at each patch
    // rules out gaps and overlaps, and the total after the loop shows that the patches cover the
    // whole mesh.
    std::uint32_t next = 0, outside = 0;
    for (const auto& patch : stars.patches) {
        EXPECT_EQ(patch.firstStar, next);
        next += patch.starCount;
        // sinReach is the sine of the cone's half angle, so its cosine is sqrt(1 - sin²): a reach
        // of 0.6 gives 0.8. A star is inside when its dot product with the axis is at least that
        // cosine.
        const float cosReach = std::sqrt(1 - patch.sinReach * patch.sinReach);
        // The second condition keeps a wrong starCount from reading past the vertices; the 1e-5
        // slack below admits stars lying on the cone's edge.
        for (std::uint32_t i = patch.firstStar; i < next && 3 * i < dirs.size(); ++i)
            if (Vector3::Dot(patch.axis, dirs[3 * i]) < cosReach - 1e-5f) ++outside;
        EXPECT_LT(patch.sinReach, 0.6f) << "a patch spans about 20 degrees";
    }
    EXPECT_EQ(next * 3, dirs.size());
    EXPECT_EQ(outside, 0u);
    // Clearing the sky must stick: the getters return null afterwards and do not bring the default
    // starfield back.
    RenderSettings::SetSkybox(nullptr);
    RenderSettings::SetStars({});
    EXPECT_EQ(RenderSettings::skybox(), nullptr);
    EXPECT_EQ(RenderSettings::stars().mesh, nullptr);
}

TEST(NullRenderer, KeepsStateAndDrawsNothing) {
    World world(std::make_unique<VirtualClock>(1.0 / 60));
    ASSERT_EQ(RenderBackend::Current(), nullptr);
    auto* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::red();
    auto* light = GameObject::Create("sun")->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 2;
    auto* flare = light->gameObject()->AddComponent<LensFlare>();
    camGo->AddComponent<FlareLayer>();
    // Looking against the light's forward direction points the camera at where the light comes
    // from. The 30 frames that follow give the fade half a second to reach 1.
    camGo->transform()->SetRotation(Quaternion::LookRotation(-light->transform()->forward()));
    world.RunFrames(30);
    EXPECT_EQ(RenderSystem::Get().lights().size(), 1u);
    EXPECT_EQ(cam->backgroundColor, Color::red());
    // The flare's fade still runs: the camera looks straight at the light.
    EXPECT_FLOAT_EQ(flare->fade(), 1.0f);
    // Turned along the light, the camera has the source behind it, and the fade must fall back to
    // 0 within the same half second.
    camGo->transform()->SetRotation(Quaternion::LookRotation(light->transform()->forward()));
    world.RunFrames(30);
    EXPECT_FLOAT_EQ(flare->fade(), 0.0f);
    // Starting from -1 shows that the failed capture really writes 0 to the width.
    int w = -1, h = -1;
    EXPECT_TRUE(Screenshot::CaptureToPixels(1, w, h).empty());
    EXPECT_EQ(w, 0);
    EXPECT_FALSE(Screenshot::Capture(::testing::TempDir() + "/none.png"));
}

TEST(LineRenderer, LocalPointsFollowTheObjectAndWidenTheBounds) {
    World world(std::make_unique<VirtualClock>(1.0 / 60));
    auto* go = GameObject::Create("line");
    go->transform()->SetPosition({10, 0, 0});
    auto* lr = go->AddComponent<LineRenderer>();
    lr->useWorldSpace = false;
    lr->SetPositionCount(2);
    lr->SetPosition(0, {0, 0, 0});
    lr->SetPosition(1, {0, 4, 0});
    lr->SetPosition(7, {1, 1, 1});  // out of range: ignored
    EXPECT_EQ(lr->positionCount(), 2);
    // The local point (0, 4, 0) is shifted by the object's position (10, 0, 0).
    EXPECT_EQ(lr->WorldPositions()[1], Vector3(10, 4, 0));
    lr->startWidth = 2;
    lr->endWidth = 0.5f;
    // The points span 4 in y, and half the larger width of 2 is added at both ends: 4 + 1 + 1 = 6.
    // The end width of 0.5 alone would give only 4.5.
    const Bounds b = lr->bounds();
    EXPECT_NEAR(b.center.x, 10, 1e-5f);
    EXPECT_NEAR(b.size().y, 6, 1e-5f);
    lr->useWorldSpace = true;
    EXPECT_EQ(lr->WorldPositions()[1], Vector3(0, 4, 0));
}

TEST(VideoPlayer, DrawsFramesAtTheClipRateWhilePlaying) {
    World world(std::make_unique<VirtualClock>(1.0 / 60));
    auto clip = std::make_shared<VideoClip>();
    clip->name = "screen saver";
    clip->width = 16;
    clip->height = 8;
    clip->frameRate = 10;
    clip->length = 2;
    std::vector<long long> drawn;
    // Records which frames are requested and paints the frame number into red, so frame 10 gives
    // 10 / 20 = 0.5. The clip holds 2 s at 10 frames a second, which is 20 frames.
    clip->generator = [&](Texture2D& t, double, long long frame) {
        drawn.push_back(frame);
        t.Fill(Color(static_cast<float>(frame) / 20.0f, 0, 0, 1));
    };
    auto* vp = GameObject::Create("monitor")->AddComponent<VideoPlayer>();
    // Must be off before any frame runs, so that the first six frames show nothing is drawn until
    // Play().
    vp->playOnAwake = false;
    vp->clip = clip;
    world.RunFrames(6);
    EXPECT_FALSE(vp->isPlaying());
    EXPECT_TRUE(drawn.empty());

    vp->Play();
    // Six world frames make one clip frame, and time 1.0 is the start of frame 10, hence eleven
    // draws with no frame drawn twice.
    world.RunFrames(60);  // one second: frames 0..10
    EXPECT_TRUE(vp->isPlaying());
    EXPECT_NEAR(vp->time(), 1.0, 1e-6);
    EXPECT_EQ(drawn.front(), 0);
    EXPECT_EQ(drawn.back(), 10);
    EXPECT_EQ(drawn.size(), 11u);
    ASSERT_NE(vp->texture(), nullptr);
    EXPECT_EQ(vp->texture()->width(), 16);
    // The tolerance is smaller than the 0.05 step between frames, so a neighbouring frame's
    // picture would fail.
    EXPECT_NEAR(vp->texture()->GetPixel(3, 3).r, 0.5f, 0.01f);

    vp->Pause();
    world.RunFrames(60);
    EXPECT_TRUE(vp->isPaused());
    EXPECT_NEAR(vp->time(), 1.0, 1e-6);
    EXPECT_EQ(drawn.size(), 11u);

    int loops = 0;
    vp->loopPointReached().Subscribe([&](VideoPlayer*) { ++loops; });
    vp->Play();
    // Resuming at 1.0 s and adding 1.5 s gives 2.5 s, which passes the 2 s end once and leaves 0.5
    // s. The test does not set looping, so it relies on the player's default.
    world.RunFrames(90);
    EXPECT_EQ(loops, 1);
    EXPECT_NEAR(vp->time(), 0.5, 1e-6);
}

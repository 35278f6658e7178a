// Tween timing at frame lengths that do not divide the duration, loops' carried-over time, and completions that
// must not run (a setter that kills its own tween, a completing kill after the target is gone).
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

using namespace vk;

namespace {

// 1/60 s frames, the game's own.
struct TweenTiming : ::testing::Test {
    TweenTiming() : world(std::make_unique<VirtualClock>(1.0 / 60)) {}
    World world;
    float x = 0;
    int completions = 0;
    TweenHandle FloatTo(float end, float duration) {
        return Tween::To([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++completions; });
    }
};

}  // namespace

TEST_F(TweenTiming, ADurationBetweenFramesEndsOnTheFirstFrameAtOrPastIt) {
    // 0.108 s is 6.48 frames: the sixth frame (0.1 s) is 8 ms short of the end.
    struct Case {
        float duration;
        int framesShort;
    };
    for (const Case c : {Case{0.108f, 6}, Case{0.259f, 15}, Case{0.0255f, 1}}) {
        SCOPED_TRACE(c.duration);
        x = 0;
        completions = 0;
        TweenHandle h = FloatTo(1, c.duration);
        world.RunFrames(c.framesShort);
        EXPECT_TRUE(h.IsActive());
        EXPECT_LT(x, 1.0f);
        EXPECT_NEAR(x, c.framesShort / 60.0f / c.duration, 1e-4f);
        EXPECT_EQ(completions, 0);
        world.RunFrame();
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(x, 1.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTiming, ALoopCarriesTheOvershootIntoItsNextLeg) {
    // Legs of 0.025 s: the second frame (1/30 s) ends the first leg 1/120 s in the past.
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(static_cast<int>(type));
        x = 0;
        TweenHandle h = FloatTo(1, 0.025f).SetLoops(3, type);
        world.RunFrame();
        EXPECT_NEAR(x, 2.0f / 3, 1e-4f);
        world.RunFrame();
        EXPECT_EQ(h.CompletedLoops(), 1);
        // A third of the way into the second leg: up from 0 again, or back down from 1.
        EXPECT_NEAR(x, type == LoopType::Restart ? 1.0f / 3 : 2.0f / 3, 1e-4f);
        world.RunFrames(2);
        EXPECT_EQ(h.CompletedLoops(), 2);
        // 1/15 s in: two thirds into the third leg, which runs forward in both kinds.
        EXPECT_NEAR(x, 2.0f / 3, 1e-4f);
        h.Kill();
    }
}

TEST_F(TweenTiming, ASetterThatKillsItsOwnTweenGetsNoCompletion) {
    TweenHandle h;
    int writes = 0;
    h = Tween::To([this] { return x; },
                  [&](float v) {
                      x = v;
                      ++writes;
                      h.Kill();
                  },
                  1, 0.05f)
            .OnComplete([this] { ++completions; });
    world.RunFrames(10);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(h.IsComplete());
}

TEST_F(TweenTiming, ACompletingKillAfterTheTargetIsDestroyedRunsNothing) {
    GameObject* go = GameObject::Create("Panel");
    TweenHandle h = Tween::Scale(go->transform(), Vector3::zero(), 1).OnComplete([this] { ++completions; });
    world.RunFrame();
    Destroy(go);
    world.RunFrame();
    h.Kill(true);
    world.RunFrame();
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(h.IsComplete());
}

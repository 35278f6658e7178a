// Tweens under the virtual clock: timing, loops, time scale, delays, kills, rotation modes and dead targets.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Tween.h"

using namespace vk;

namespace {

// 0.1 s frames: ten frames are one second.
struct TweenFixture : ::testing::Test {
    TweenFixture() : world(std::make_unique<VirtualClock>(0.1)) {}
    World world;
    float x = 0;
    // The start value is not passed in but read through the getter, so a test sets x before the
    // tween starts. Both lambdas go through this, which lets a test overwrite x between frames and
    // see whether the tween still writes.
    TweenHandle FloatTo(float end, float duration) {
        return Tween::To([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasNoJumps) {
    // Walks the enum by number, so the curves must stay contiguous between Linear and InOutBounce;
    // one placed outside that range would go untested.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        const Ease ease = static_cast<Ease>(e);
        SCOPED_TRACE(e);
        EXPECT_EQ(EaseValue(ease, 0), 0.0f);
        EXPECT_EQ(EaseValue(ease, 1), 1.0f);
        // The halves of in-out curves and the arcs of bounces must meet.
        float prev = 0;
        for (int i = 1; i <= 1000; ++i) {
            const float v = EaseValue(ease, i / 1000.0f);
            // Steps are 0.001 wide, so the bound allows a slope of up to 50. That leaves room for
            // the steep curves, while halves that fail to meet by 0.05 or more are caught.
            EXPECT_LT(std::fabs(v - prev), 0.05f) << "at " << i / 1000.0f;
            prev = v;
        }
    }
    // The back curves leave the 0 to 1 range on purpose: past the end on the way out, below the
    // start on the way in. Clamping the eased value would break them.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
    EXPECT_NEAR(EaseValue(Ease::InOutCubic, 0.5f), 0.5f, 1e-6f);
}

TEST_F(TweenFixture, RunsForItsDurationAndCompletesOnce) {
    int completions = 0;
    auto h = FloatTo(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    float y = 0;
    Tween::To([&] { return y; }, [&](float v) { y = v; }, 10, 1);  // default ease: out-quad
    world.RunFrames(5);
    EXPECT_NEAR(x, 5, 1e-3);
    // Out-quad at half time is 1 - (1 - 0.5)^2 = 0.75, hence 7.5 where the linear tween stands at
    // 5.
    EXPECT_NEAR(y, 7.5, 1e-3);
    EXPECT_TRUE(h.IsActive());
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_EQ(completions, 0);
    world.RunFrames(5);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(h.IsComplete());
    // Moved away from the end value, so that one more write of 10 would show.
    x = 3;
    world.RunFrames(5);
    EXPECT_EQ(x, 3);  // a finished tween writes nothing more
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::ActiveCount(nullptr), 0);
}

TEST_F(TweenFixture, LoopsCountSingleLegs) {
    struct Case {
        LoopType type;
        float at15, at20;
    };
    // Two legs of one second each: yoyo ends where it began, restart ends at the target. Both pass
    // through 5 at 1.5 s.
    for (Case c : {Case{LoopType::Yoyo, 5, 0}, Case{LoopType::Restart, 5, 10}}) {
        x = 0;
        int completions = 0;
        auto h = FloatTo(10, 1).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] { ++completions; });
        world.RunFrames(5);
        EXPECT_NEAR(x, 5, 1e-3);
        world.RunFrames(5);
        EXPECT_NEAR(x, c.type == LoopType::Yoyo ? 10 : 0, 1e-3);  // restart jumps back at the leg's end
        world.RunFrames(2);
        // 1.2 s is 0.2 s into the second leg: yoyo has come back to 10 - 2 = 8, restart has
        // climbed again to 2.
        EXPECT_NEAR(x, c.type == LoopType::Yoyo ? 8 : 2, 1e-3);
        world.RunFrames(3);
        EXPECT_NEAR(x, c.at15, 1e-3);
        // The end of the first leg is no completion; the callback waits for the last one.
        EXPECT_EQ(completions, 0);
        world.RunFrames(5);
        EXPECT_EQ(x, c.at20);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TweenFixture, EndlessLoopsKeepGoingUntilKilled) {
    bool completed = false;
    auto h = FloatTo(10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    // 10.2 s is ten finished legs and 0.2 s of the next. Counting from 0 that leg is number 10, an
    // even one, so it runs forward and x is 2.
    world.RunFrames(102);
    EXPECT_TRUE(h.IsActive());
    EXPECT_EQ(h.CompletedLoops(), 10);
    EXPECT_NEAR(x, 2, 1e-2);
    world.RunFrames(10);
    EXPECT_NEAR(x, 8, 1e-2);  // odd leg: on the way back
    h.Kill();
    world.RunFrames(3);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(x, 8, 1e-2);
}

TEST_F(TweenFixture, UnscaledTweensPlayAtTimeScaleZeroScaledOnesWait) {
    Time::SetTimeScale(0);
    float y = 2;
    auto unscaled = FloatTo(10, 1).SetUpdate(true);
    auto scaled = Tween::To([&] { return y; }, [&](float v) { y = v; }, 10, 1);
    world.RunFrames(10);
    EXPECT_EQ(x, 10);
    EXPECT_TRUE(unscaled.IsComplete());
    EXPECT_EQ(y, 2);
    EXPECT_TRUE(scaled.IsActive());
    // With no scaled time passing, the tween is not merely held at its first value: it has not
    // started at all, so its start value is still unread.
    EXPECT_FALSE(scaled.IsStarted());
    Time::SetTimeScale(0.5f);
    // Twenty frames at half speed make 1 s of scaled time, just the tween's duration.
    world.RunFrames(20);
    EXPECT_EQ(y, 10);
}

TEST_F(TweenFixture, DelayDefersReadingTheStartValue) {
    auto h = FloatTo(10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    int calls = 0;
    Tween::DelayedCall(0.5f, [&] { ++calls; });
    world.RunFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(h.IsStarted());
    EXPECT_TRUE(h.IsActive());
    x = 4;  // someone else moves the value during the delay
    world.RunFrames(2);
    EXPECT_TRUE(h.IsStarted());
    // The delay ends on the fifth frame, and only then is the start value read: 4, not the 0 that
    // x held when the tween was made.
    EXPECT_NEAR(x, 4, 1e-3);
    EXPECT_EQ(calls, 1);
    world.RunFrames(5);
    // Half of the way from 4 to 10 is 4 + 6 * 0.5 = 7. A start value taken at creation would give
    // 5.
    EXPECT_NEAR(x, 7, 1e-3);
    world.RunFrames(5);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenFixture, KillLeavesTheValueKillCompleteJumpsToTheFinalState) {
    int completions = 0;
    auto plain = FloatTo(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    world.RunFrames(3);
    plain.Kill();
    EXPECT_FALSE(plain.IsActive());
    EXPECT_FALSE(plain.IsComplete());
    world.RunFrames(3);
    EXPECT_NEAR(x, 3, 1e-3);
    EXPECT_EQ(completions, 0);

    struct Case {
        int loops;
        LoopType type;
        float delay, final;
    };
    // The final state depends on the loops: an even number of yoyo legs ends at the start value 0,
    // an odd number at 10. The last case is killed 0.3 s into a delay of 5 s, so the tween must
    // still reach 10 without having started.
    for (Case c : {Case{1, LoopType::Restart, 0, 10}, Case{2, LoopType::Yoyo, 0, 0}, Case{3, LoopType::Yoyo, 0, 10},
                   Case{1, LoopType::Restart, 5, 10}}) {
        x = 0;
        completions = 0;
        auto h = FloatTo(10, 1).SetLoops(c.loops, c.type).SetDelay(c.delay).OnComplete([&] { ++completions; });
        world.RunFrames(3);
        h.Kill(true);
        // The second kill finds the tween finished, and the completion count must stay at 1.
        h.Kill(true);
        EXPECT_EQ(x, c.final);
        EXPECT_EQ(completions, 1);
        EXPECT_TRUE(h.IsComplete());
        x = -1;
        world.RunFrames(3);
        EXPECT_EQ(x, -1);
    }
}

TEST_F(TweenFixture, KillAllMatchesTheTargetAndItsObject) {
    auto* go = GameObject::Create("mover");
    auto move = Tween::Move(go->transform(), {10, 0, 0}, 1);
    auto other = FloatTo(10, 1);
    // Moves the fixture's own x, but counts as the object's because its target is a component of
    // that object. Without SetTarget the tween named other stays out of the count.
    auto linked = FloatTo(5, 1).SetTarget(go->transform());
    EXPECT_EQ(Tween::ActiveCount(go), 2);
    EXPECT_EQ(Tween::KillAll(go), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_TRUE(other.IsActive());
    world.RunFrames(2);
    // Killed before the first frame, so the move never wrote a position.
    ExpectNear(go->transform()->position(), {0, 0, 0});
}

TEST_F(TweenFixture, TransformTweensWriteTheirOwnSpace) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({5, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* a = GameObject::Create("a", parent->transform());
    auto* b = GameObject::Create("b", parent->transform());
    auto* c = GameObject::Create("c", parent->transform());
    Tween::Move(a->transform(), {9, 0, 0}, 1);
    Tween::LocalMove(b->transform(), {1, 0, 0}, 1);
    Tween::Scale(c->transform(), {3, 3, 3}, 1);
    world.RunFrames(10);
    // The parent sits at x = 5 with scale 2. World 9 is therefore local (9 - 5) / 2 = 2, and local
    // 1 is world 5 + 1 * 2 = 7.
    ExpectNear(a->transform()->position(), {9, 0, 0});
    ExpectNear(a->transform()->localPosition(), {2, 0, 0});
    ExpectNear(b->transform()->position(), {7, 0, 0});
    ExpectNear(c->transform()->localScale(), {3, 3, 3});
}

TEST_F(TweenFixture, ColourTweensAndAlphaKeepsOtherChannels) {
    vk::Color c = vk::Color::red();
    auto get = [&] { return c; };
    auto set = [&](vk::Color v) { c = v; };
    Tween::Alpha(get, set, 0, 1).SetEase(Ease::Linear);
    world.RunFrames(5);
    EXPECT_NEAR(c.a, 0.5f, 1e-3);
    c.r = 0;
    c.g = 1;  // a tint applied elsewhere mid-fade survives it
    world.RunFrames(5);
    // Only alpha is taken from the tween; the other channels are read back through the getter at
    // each write. Writing a whole colour remembered from the start would bring the red back.
    EXPECT_EQ(c, vk::Color(0, 1, 0, 0));

    Tween::Color(get, set, vk::Color(1, 1, 1, 1), 1).SetEase(Ease::Linear);
    world.RunFrames(5);
    EXPECT_NEAR(c.r, 0.5f, 1e-3);
    // This tween starts from (0, 1, 0, 0), so green is already at its target and stays there while
    // red and alpha reach one half.
    EXPECT_NEAR(c.g, 1.0f, 1e-3);
    EXPECT_NEAR(c.a, 0.5f, 1e-3);
}

TEST_F(TweenFixture, FastTakesTheShortWayBeyond360SpinsLiterally) {
    struct Case {
        RotateMode mode;
        float endYaw;
        int frames;
        float expectedYaw;
    };
    // Fast turns to 270 by way of -90, so half time is -45; the literal mode is at 135. For 720,
    // Fast has nothing to turn, while the literal mode passes 0.3 * 720 = 216 and 0.6 * 720 = 432.
    for (Case k : {Case{RotateMode::Fast, 270, 5, -45}, Case{RotateMode::FastBeyond360, 270, 5, 135},
                   Case{RotateMode::Fast, 720, 3, 0}, Case{RotateMode::FastBeyond360, 720, 3, 216},
                   Case{RotateMode::FastBeyond360, 720, 6, 432}}) {
        SCOPED_TRACE(k.endYaw + 1000 * static_cast<int>(k.mode));
        auto* go = GameObject::Create("door");
        Transform* t = go->transform();
        auto h = Tween::LocalRotate(t, {0, k.endYaw, 0}, 1, k.mode).SetEase(Ease::Linear);
        world.RunFrames(k.frames);
        // Directions are compared rather than angles, since a rotation does not keep whole turns:
        // 432 degrees looks the same as 72.
        ExpectNear(t->forward(), Quaternion::Euler(0, k.expectedYaw, 0) * Vector3::forward());
        world.RunFrames(10 - k.frames);
        EXPECT_TRUE(h.IsComplete());
        EXPECT_LT(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, k.endYaw, 0)), 0.05f);
    }
}

TEST_F(TweenFixture, DestroyedTargetStopsTheTweenSilently) {
    auto* go = GameObject::Create("ship");
    auto* child = GameObject::Create("hull", go->transform());
    bool completed = false;
    auto move = Tween::LocalMove(child->transform(), {10, 0, 0}, 1).OnComplete([&] { completed = true; });
    auto linked = FloatTo(10, 1).SetTarget(go->transform()).OnComplete([&] { completed = true; });
    auto rotate = Tween::LocalRotate(go->transform(), {0, 90, 0}, 1);
    world.RunFrames(3);
    Destroy(go);
    world.RunFrame();
    // Sampled one frame after the destruction, so the test leaves open whether the linked tween
    // still wrote during that frame. From here on x must not move.
    const float frozen = x;
    world.RunFrames(10);
    EXPECT_EQ(x, frozen);
    EXPECT_FALSE(completed);
    // The hull's tween ends too, although only its parent was destroyed. Being inactive without
    // being complete is what tells a lost target from a finished tween.
    for (auto* h : {&move, &linked, &rotate}) {
        EXPECT_FALSE(h->IsActive());
        EXPECT_FALSE(h->IsComplete());
        h->Kill(true);  // on a dead target: no write, no completion
    }
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::ActiveCount(nullptr), 0);

    // Gone at once, between two tween steps.
    auto* now = GameObject::Create("now");
    auto scale = Tween::Scale(now->transform(), {4, 4, 4}, 1);
    world.RunFrame();
    DestroyImmediate(now);
    world.RunFrames(12);
    EXPECT_FALSE(scale.IsActive());
}

TEST(TweenHandleLifetime, HandlesOutliveTheirWorld) {
    TweenHandle h;
    EXPECT_FALSE(h.IsActive());
    h.SetDelay(1).Kill(true);  // an empty handle is inert
    // Declared outside the inner block because the tween's lambdas refer to them; they must
    // outlive the world that runs the tween.
    float x = 0;
    bool completed = false;
    {
        World world(std::make_unique<VirtualClock>(0.1));
        // Ten seconds long, so the two frames leave it unfinished when the world goes.
        h = Tween::To([&] { return x; }, [&](float v) { x = v; }, 1, 10).OnComplete([&] { completed = true; });
        world.RunFrames(2);
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    h.Kill(true);
    EXPECT_FALSE(completed);
}

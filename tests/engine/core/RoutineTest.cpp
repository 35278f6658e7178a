// Routines under the virtual clock: every kind of wait, nesting, stopping, and owners going away.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

using namespace vk;

namespace {

// Drives coroutines at 0.1 s a frame and reads what they leave behind: a log on the owning
// component, or a counter or flag reached through a pointer. Routines started through an owner end
// when it is deactivated or destroyed, while the free StartRoutine needs no owner. A routine runs
// at once up to its first wait, so whatever precedes that wait counts before a frame has passed.
struct Fixture : ::testing::Test {
    Fixture() : world(std::make_unique<VirtualClock>(0.1)) {}
    World world;
};

struct Owner : Component {
    std::vector<std::string> log;
    Routine Seconds(double s) {
        log.push_back("begin");
        co_await WaitForSeconds(s);
        log.push_back("after " + std::to_string(Time::frameCount()));
    }
    Routine Child() {
        co_await NextFrame{};
        log.push_back("child");
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent");
    }
    Routine Instant() {
        log.push_back("instant");
        co_return;
    }
    Routine WaitsInstant() {
        co_await Instant();
        log.push_back("same frame " + std::to_string(Time::frameCount()));
    }
};

Routine Counter(int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame{};
    }
}

Routine Realtime(bool* done) {
    co_await WaitForSecondsRealtime(0.5);
    *done = true;
}

Routine Fixed(int* steps) {
    for (int i = 0; i < 3; ++i) {
        co_await WaitForFixedUpdate{};
        ++*steps;
    }
}

Routine UntilShared(std::shared_ptr<int> value, bool* done) {
    // The parameter and the lambda each hold a copy of the pointer in the coroutine's frame, so
    // that frame must be freed before the count can fall back.
    auto ready = [value] { return *value == 1; };
    co_await WaitUntil(ready);
    *done = true;
}

Routine Until(bool* flag, bool* done) {
    co_await WaitUntil([flag] { return *flag; });
    *done = true;
}

}  // namespace

TEST_F(Fixture, SecondsWaitScaledTime) {
    auto* o = GameObject::Create("o")->AddComponent<Owner>();
    o->StartRoutine(o->Seconds(0.3));
    EXPECT_EQ(o->log, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait
    world.RunFrames(2);
    EXPECT_EQ(o->log.size(), 1u);
    world.RunFrame();
    ASSERT_EQ(o->log.size(), 2u);
    EXPECT_EQ(o->log[1], "after 3");
}

TEST_F(Fixture, ScaledWaitsStopAtTimeScaleZeroButRealtimeGoesOn) {
    auto* o = GameObject::Create("o")->AddComponent<Owner>();
    Time::SetTimeScale(0);
    o->StartRoutine(o->Seconds(0.1));
    bool realDone = false;
    StartRoutine(Realtime(&realDone));
    world.RunFrames(10);
    EXPECT_EQ(o->log.size(), 1u);
    EXPECT_TRUE(realDone);
}

TEST_F(Fixture, NestedRoutinesResumeTheirParent) {
    auto* o = GameObject::Create("o")->AddComponent<Owner>();
    auto h = o->StartRoutine(o->Parent());
    EXPECT_TRUE(h.running());
    // The child waits for one frame and its end resumes the parent, so both entries are logged
    // within the two frames.
    world.RunFrames(2);
    EXPECT_EQ(o->log, (std::vector<std::string>{"child", "parent"}));
    EXPECT_FALSE(h.running());
    o->StartRoutine(o->WaitsInstant());
    // Started between frames, so the count is still 2: awaiting a routine that ends without
    // waiting costs no frame.
    EXPECT_EQ(o->log.back(), "same frame 2");
}

TEST_F(Fixture, StopDeactivateAndDestroyEndRoutines) {
    auto* go = GameObject::Create("o");
    auto* o = go->AddComponent<Owner>();
    int a = 0, b = 0;
    auto ha = o->StartRoutine(Counter(&a));
    auto hb = o->StartRoutine(Counter(&b));
    world.RunFrames(2);
    ha.Stop();
    world.RunFrames(2);
    // One increment on starting plus one a frame: a is stopped after two frames at 1 + 2 = 3, b
    // goes on to 1 + 4 = 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    go->SetActive(false);
    world.RunFrames(2);
    EXPECT_EQ(b, 5);
    EXPECT_FALSE(hb.running());
    go->SetActive(true);
    int c = 0;
    auto hc = o->StartRoutine(Counter(&c));
    Destroy(go);
    world.RunFrames(3);
    EXPECT_FALSE(hc.running());
    // One increment on starting, and at most one more in the frame that carries out the
    // destruction.
    EXPECT_LE(c, 2);
}

TEST_F(Fixture, FixedStepAndConditionWaits) {
    int steps = 0;
    StartRoutine(Fixed(&steps));
    world.RunFrame();  // 0.1 s = 5 fixed steps, one resumption per step
    EXPECT_EQ(steps, 3);
    bool flag = false, done = false;
    StartRoutine(Until(&flag, &done));
    world.RunFrames(3);
    EXPECT_FALSE(done);
    flag = true;
    world.RunFrame();
    EXPECT_TRUE(done);
}

TEST_F(Fixture, ACapturingConditionIsReleasedOnce) {
    auto value = std::make_shared<int>(0);
    bool done = false;
    auto h = StartRoutine(UntilShared(value, &done));
    world.RunFrames(2);
    *value = 1;
    world.RunFrames(2);
    EXPECT_TRUE(done);
    EXPECT_FALSE(h.running());
    // Only the test's own pointer is left. A missed release would leave a higher count, a second
    // release a lower one.
    EXPECT_EQ(value.use_count(), 1);
}

// Audio sources over virtual time: ending on time, loops, pauses, pitch, one-shots, delays and the mix itself.
#include <gtest/gtest.h>
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace vk;

namespace {

// Fills each channel with one value, so the expected mix doesn't depend on the play position.
// `samples` counts per channel: 48000 samples at 48000 Hz last one second whatever `channels` is.
AudioClipPtr Constant(int samples, int frequency, float value, int channels = 1) {
    auto c = AudioClip::Create("constant", samples, channels, frequency);
    std::vector<float> data(static_cast<size_t>(samples * channels), value);
    c->SetData(data, 0);
    return c;
}

// Googletest builds a new fixture for each test, so each starts with its own world, stepping 1/60
// s a frame. Sixty frames are therefore one second of sound.
struct AudioFixture : ::testing::Test {
    AudioFixture() : world(std::make_unique<VirtualClock>(1.0 / 60)) {}
    AudioSource* NewSource(const std::string& name = "source") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    AudioSystem& audio() { return world.Service<AudioSystem>(); }
    World world;
};

TEST_F(AudioFixture, AClipEndsOnTheFrameItsLengthRunsOut) {
    struct Case {
        int frequency;
        float pitch;
        double frameSeconds;
        int framesPlaying;
    };
    // `framesPlaying` is the one-second clip divided by the absolute pitch and by the frame
    // length. Pitch 3 at 1/60 s gives 60 / 3 = 20 frames, and pitch -1 takes the same 60 frames as
    // pitch 1. The clip's sample rate makes no difference.
    const Case cases[] = {
        {48000, 1, 1.0 / 60, 60}, {44100, 1, 1.0 / 60, 60}, {22050, 1, 1.0 / 60, 60},
        {48000, 2, 1.0 / 60, 30}, {48000, 0.5f, 1.0 / 60, 120}, {48000, -1, 1.0 / 60, 60},
        {48000, 3, 1.0 / 60, 20},
        {48000, 1, 1.0 / 50, 50},  // 0.02 s as a float is a hair short: 50 of them must still end the clip
        {44100, 1, 0.1, 10},
    };
    for (const auto& c : cases) {
        world.virtualClock()->SetFrameSeconds(c.frameSeconds);
        auto* s = NewSource();
        s->SetClip(Constant(c.frequency, c.frequency, 0.1f));  // one second
        s->SetPitch(c.pitch);
        s->Play();
        // Stopping one frame short pins the end to an exact frame: the source must still play here
        // and must have ended after the next frame.
        world.RunFrames(c.framesPlaying - 1);
        EXPECT_TRUE(s->isPlaying()) << c.frequency << " Hz, pitch " << c.pitch << ", frame " << c.frameSeconds;
        world.RunFrame();
        EXPECT_FALSE(s->isPlaying()) << c.frequency << " Hz, pitch " << c.pitch << ", frame " << c.frameSeconds;
        // A clip that runs out leaves the position at the start, not at the clip's length.
        EXPECT_EQ(s->time(), 0.0f);
        Destroy(s->gameObject());
    }
}

TEST_F(AudioFixture, ALoopingClipKeepsPlayingAndWraps) {
    auto* s = NewSource();
    s->SetClip(Constant(48000, 48000, 0.1f));
    s->SetLoop(true);
    s->Play();
    // 150 frames are 2.5 s, so the one-second clip has wrapped twice and stands at 0.5 s, which is
    // sample 24000.
    world.RunFrames(150);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    EXPECT_NEAR(s->timeSamples(), 24000, 1);

    // The way a section looper moves the play head back.
    s->SetTimeSamples(12000);
    EXPECT_NEAR(s->time(), 0.25f, 1e-6f);
    s->SetTime(5);  // past the end: clamped
    // The clamp lands on the sample count itself, one past the last sample index of 47999.
    EXPECT_EQ(s->timeSamples(), 48000);
}

TEST_F(AudioFixture, PausesHoldThePosition) {
    auto* s = NewSource();
    s->SetClip(Constant(48000, 48000, 0.1f));
    s->Play();
    world.RunFrames(30);
    // The exact position is kept so that the holds below can be compared for equality. Even a tiny
    // drift over 100 frames would fail.
    const float at = s->time();
    EXPECT_NEAR(at, 0.5f, 1e-3f);

    s->Pause();
    world.RunFrames(100);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), at);
    s->UnPause();

    AudioListener::SetPause(true);
    world.RunFrames(100);
    EXPECT_EQ(s->time(), at);
    AudioListener::SetPause(false);

    // Pitch 0 freezes the position but the source still counts as playing, whereas `Pause` makes
    // `isPlaying` false.
    s->SetPitch(0);
    world.RunFrames(100);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), at);
    s->SetPitch(1);

    Time::SetTimeScale(0);  // sound runs in real time, as the game's pause menus expect
    // Half of the clip is left, which is 30 frames. With the time scale at 0 the source must still
    // play after 29 of them and end on the 30th, so the holds above cost no playing time.
    world.RunFrames(29);
    EXPECT_TRUE(s->isPlaying());
    world.RunFrame();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, SourcesThatIgnoreTheListenerPauseGoOn) {
    auto* held = NewSource("held");
    auto* free = NewSource("free");
    free->SetIgnoreListenerPause(true);
    // Both sources get the same clip and start together, so the ignore flag alone explains the
    // difference. The pause comes before the first frame, which is why `held` stays at exactly 0.
    for (auto* s : {held, free}) {
        s->SetClip(Constant(48000, 48000, 0.1f));
        s->Play();
    }
    AudioListener::SetPause(true);
    world.RunFrames(30);
    EXPECT_EQ(held->time(), 0.0f);
    EXPECT_NEAR(free->time(), 0.5f, 1e-3f);
}

TEST_F(AudioFixture, OneShotsOverlapAndEndOnTheirOwn) {
    auto* s = NewSource();
    auto clip = Constant(48000, 48000, 0.1f);
    s->PlayOneShot(clip);
    // The two shots start 30 frames apart and last 60 frames each. The first ends at frame 60 and
    // the second at frame 90, so the count goes 2, 1, 0.
    world.RunFrames(30);
    s->PlayOneShot(clip, 0.5f);
    EXPECT_EQ(s->oneShotCount(), 2);
    world.RunFrames(30);
    EXPECT_EQ(s->oneShotCount(), 1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);  // the source's own clip never started
    world.RunFrames(30);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_FALSE(s->isPlaying());

    s->PlayOneShot(clip);
    s->PlayOneShot(clip);
    // `Stop` drops one-shots at once, with no frame run in between.
    s->Stop();
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, ADelayedClipStartsAfterTheDelay) {
    auto* s = NewSource();
    s->SetClip(Constant(48000, 48000, 0.1f));
    // The delay takes 30 frames and the clip 60, so the end falls on frame 90. While waiting, the
    // source already reports that it is playing, with its position at 0.
    s->PlayDelayed(0.5f);
    world.RunFrames(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    world.RunFrames(59);
    EXPECT_TRUE(s->isPlaying());
    world.RunFrame();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, PlayOnAwakeFollowsTheObjectsActivation) {
    AudioSource* s;
    {
        // Clip and loop flag are set before the scope closes. There is no `Play` call, yet the
        // source must be playing right after the scope ends.
        BuildScope scope;
        s = NewSource();
        s->SetClip(Constant(48000, 48000, 0.1f));
        s->SetLoop(true);
    }
    EXPECT_TRUE(s->isPlaying());
    world.RunFrames(30);
    // Deactivating stops and rewinds the source instead of pausing it: 30 frames had played, and
    // the position is back at 0.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);

    Log::SetEcho(false);
    s->Play();  // an inactive source only warns
    Log::SetEcho(true);
    EXPECT_FALSE(s->isPlaying());

    // Reactivation starts the clip again by itself. The refused `Play` above left the source
    // stopped, so this start comes from the activation.
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());

    s->SetClip(Constant(100, 48000, 0.1f));  // another clip stops the one playing
    EXPECT_FALSE(s->isPlaying());
}

// The mix renders exactly the frame's time: 800 stereo frames per 1/60 s at 48 kHz.
TEST_F(AudioFixture, TheMixSumsVoicesWithTheirGains) {
    audio().SetCapture(true);
    auto* s = NewSource();
    s->SetVolume(0.5f);
    auto clip = Constant(48000, 48000, 0.25f);
    struct Step {
        std::function<void()> change;
        float expected;
    };
    // The steps build on each other, so their order matters. Each expected value is clip 0.25 ×
    // source volume × the sum of the shot scales × listener volume. The second step gives 0.25 ×
    // 0.5 × (1 + 0.5) = 0.1875, and the fourth halves that. Six frames are far less than the
    // one-second clip, so both shots sound to the end.
    const Step steps[] = {
        {[&] { s->PlayOneShot(clip); }, 0.125f},
        {[&] { s->PlayOneShot(clip, 0.5f); }, 0.1875f},  // overlapping one-shots add up
        {[&] { s->SetMute(true); }, 0.0f},
        {[&] { s->SetMute(false); AudioListener::SetVolume(0.5f); }, 0.09375f},
        {[&] { s->SetIgnoreListenerVolume(true); }, 0.1875f},
        {[&] { s->SetVolume(2); }, 0.375f},  // volume clamps to 1
    };
    int i = 0;
    for (const auto& step : steps) {
        step.change();
        // Clearing first leaves just this step's frame in the capture, which the size check below
        // relies on.
        audio().ClearCapture();
        world.RunFrame();
        const auto& out = audio().captured();
        ASSERT_EQ(out.size(), 1600u) << "step " << i;
        // Checking both ends of the block shows that the new gain holds for the whole frame and
        // isn't ramped in.
        EXPECT_FLOAT_EQ(out.front(), step.expected) << "step " << i;
        EXPECT_FLOAT_EQ(out.back(), step.expected) << "step " << i;
        ++i;
    }
}

TEST_F(AudioFixture, TheMixStopsWhereTheClipEndsAndKeepsChannelsApart) {
    audio().SetCapture(true);
    auto* s = NewSource();
    auto clip = AudioClip::Create("stereo", 1000, 2, 48000);
    std::vector<float> lr;
    for (int i = 0; i < 1000; ++i) lr.insert(lr.end(), {0.1f, 0.2f});
    clip->SetData(lr, 0);
    s->SetClip(clip);
    s->Play();
    world.RunFrame();
    // Drops the first 800 stereo frames, so index 0 of the capture is clip frame 800.
    audio().ClearCapture();
    world.RunFrame();  // samples 800..999, then silence
    const auto& out = audio().captured();
    ASSERT_EQ(out.size(), 1600u);
    // The output interleaves left and right. Frame 199 of this block is clip frame 999, the last
    // one, and frame 200 is the first silent one.
    EXPECT_FLOAT_EQ(out[2 * 199], 0.1f);
    EXPECT_FLOAT_EQ(out[2 * 199 + 1], 0.2f);
    EXPECT_EQ(out[2 * 200], 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, SpatialSourcesFadeWithDistanceAndPan) {
    audio().SetCapture(true);
    // The listener keeps its default place, and the source's distance and side are measured from
    // it.
    GameObject::Create("ears")->AddComponent<AudioListener>();
    auto* s = NewSource();
    s->SetSpatialBlend(1);
    s->transform()->SetPosition({4, 0, 0});  // to the listener's right, 4 m away
    s->SetLoop(true);
    s->SetClip(Constant(48000, 48000, 0.5f));
    s->Play();
    world.RunFrame();
    const auto& out = audio().captured();
    EXPECT_FLOAT_EQ(out[0], 0.0f);           // fully panned right
    // At 4 m the inverse rolloff gives 1 / 4, so the right channel holds 0.5 × 0.25 = 0.125.
    EXPECT_FLOAT_EQ(out[1], 0.5f * 0.25f);   // inverse rolloff from 1 m
}

TEST(AudioDevice, PositionsAdvanceWithOrWithoutADevice) {
    for (bool null : {true, false}) {
        // The switch is set before the world is built, and the inner block destroys the world
        // before the switch is put back.
        AudioSystem::ForceNullDevice(null);
        {
            World w(std::make_unique<VirtualClock>(1.0 / 60));
            auto* s = GameObject::Create("s")->AddComponent<AudioSource>();
            auto& sys = w.Service<AudioSystem>();
            // With the switch off, a machine may or may not have a sound device, so `hasDevice` is
            // checked for the forced case alone.
            if (null) {
                EXPECT_FALSE(sys.hasDevice());
            }
            s->SetClip(Constant(24000, 48000, 0.1f));
            s->Play();
            // 24000 samples at 48000 Hz are 0.5 s, or 30 frames, with a device or without.
            w.RunFrames(29);
            EXPECT_TRUE(s->isPlaying()) << (null ? "null" : sys.deviceDriver());
            w.RunFrame();
            EXPECT_FALSE(s->isPlaying()) << (null ? "null" : sys.deviceDriver());
        }
        AudioSystem::ForceNullDevice(false);
    }
}

TEST(AudioClip, CreateSetAndGetData) {
    Log::SetEcho(false);
    EXPECT_EQ(AudioClip::Create("bad", 0, 1, 44100), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 10, 0, 44100), nullptr);
    Log::SetEcho(true);

    auto c = AudioClip::Create("c", 4, 2, 8);
    EXPECT_EQ(c->name(), "c");
    EXPECT_EQ(c->samples(), 4);
    EXPECT_EQ(c->channels(), 2);
    EXPECT_EQ(c->frequency(), 8);
    EXPECT_FLOAT_EQ(c->length(), 0.5f);

    const float in[] = {1, 2, 3, 4, 5, 6};  // frames 1..3, and one value past the end is dropped
    EXPECT_TRUE(c->SetData(in, 6, 1));
    // Frame 4 is already past the end of a four-frame clip, so the write is refused, not wrapped
    // as a read would be.
    EXPECT_FALSE(c->SetData(in, 6, 4));
    std::vector<float> out(10);
    EXPECT_TRUE(c->GetData(out, 2));  // reads wrap round the end
    // Offsets count frames, not values. Ten values are five stereo frames: 2, 3, then 0, 1, 2
    // after the wrap. Frame 0 was not written and reads as zeros.
    EXPECT_EQ(out, (std::vector<float>{3, 4, 5, 6, 0, 0, 1, 2, 3, 4}));
    EXPECT_FALSE(c->GetData(out, -1));

    auto f = AudioClip::FromSamples("f", {1, 2, 3, 4, 5}, 2, 44100);  // the odd value is no whole frame
    // Five values at two channels make two whole frames. `Sample(1, 1)` is then value 1 × 2 + 1 =
    // 3 counting from zero, which is 4.
    EXPECT_EQ(f->samples(), 2);
    EXPECT_EQ(f->Sample(1, 1), 4.0f);
}

}  // namespace

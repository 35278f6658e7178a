// Tests of the small platform services: browser, clipboard, gallery, quality, screen and application.
#include <gtest/gtest.h>
#include <SDL.h>
#include <stb/stb_image.h>
#include <filesystem>
#include "engine/core/Files.h"
#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Gallery.h"
#include "engine/platform/Quality.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Vibration.h"

namespace fs = std::filesystem;
using namespace vk;

namespace {

// Calls the platform services through their static functions and checks what they recorded,
// reported or wrote to disk. Their state outlives a single test, so the tests reset it before
// relying on starting values or after changing them. The gallery test goes furthest: it saves an
// image under the data folder, loads the file back and compares the pixels. Handlers that capture
// local variables are unsubscribed before those variables go away.
TEST(Browser, OpensOnlyWebAddresses) {
    Browser::SetLaunchEnabled(false);
    Browser::ClearForTest();
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"HTTP://Example.org", true},
        {"http://127.0.0.1:8080/x?y=1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.org", false},
        {"ftp://example.org", false},
        {"http://", false},
        {"https:///path", false},
        {"http://exa mple.org", false},
        {"http://example.org\n--flag", false},
        {"", false},
        {" https://example.org", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(Browser::OpenURL(c.url), c.accepted) << c.url;
        if (c.accepted) expected.push_back(c.url);
    }
    EXPECT_EQ(Browser::openedForTest(), expected);
}

TEST(Clipboard, RoundTripsWithAndWithoutVideo) {
    Clipboard::Set("first");
    EXPECT_EQ(Clipboard::Get(), "first");

    // The final 0 keeps a driver that the environment has already chosen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // Without a video driver only the second half is skipped; the round trip before video starts
    // has already been checked.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    Clipboard::Set("{\"name\":\"ship\"}\n");
    EXPECT_EQ(Clipboard::Get(), "{\"name\":\"ship\"}\n");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(Gallery, WritesAReadablePngIntoTheTestFolder) {
    const int w = 3, h = 2;
    std::vector<std::uint8_t> rgba;
    // Each pixel differs and none is opaque: the last one, i = 5, is (200, 250, 7, 105). Swapped
    // rows or channels, or a lost alpha, would show in the comparison, and width 3 against height
    // 2 reveals swapped sides.
    for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {std::uint8_t(i * 40), std::uint8_t(255 - i), 7, std::uint8_t(100 + i)});

    EXPECT_EQ(Gallery::SaveImage(rgba, w, h, "VORNAK", "VORNAK_2024-03-05_14-02-05-123.png"),
              Gallery::Permission::Granted);
    const fs::path expectedPath = fs::path(Files::DataFolder()) / "gallery" / "VORNAK" / "VORNAK_2024-03-05_14-02-05-123.png";
    EXPECT_EQ(Gallery::lastSavedPathForTest(), expectedPath.string());

    int rw = 0, rh = 0, comp = 0;
    stbi_uc* pixels = stbi_load(expectedPath.c_str(), &rw, &rh, &comp, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    // PNG is lossless, so all 3 * 2 * 4 = 24 bytes must match exactly.
    EXPECT_EQ(std::vector<std::uint8_t>(pixels, pixels + w * h * 4), rgba);
    stbi_image_free(pixels);

    // Names can't leave the album folder, and the extension is added when missing.
    EXPECT_EQ(Gallery::SaveImage(rgba, w, h, "../..", "../../escape"), Gallery::Permission::Granted);
    const fs::path root = fs::path(Files::DataFolder()) / "gallery";
    // Only the slashes turn into underscores. The dots may stay, since ".._.." is an ordinary
    // folder name and no longer a path upwards.
    EXPECT_EQ(Gallery::lastSavedPathForTest(), (root / ".._.." / ".._.._escape.png").string());
    EXPECT_TRUE(fs::exists(Gallery::lastSavedPathForTest()));

    // Three rows of three pixels need 36 bytes and the buffer holds 24, so the size has to be
    // checked before the pixels are read.
    EXPECT_EQ(Gallery::SaveImage(rgba, w, h + 1, "VORNAK", "short"), Gallery::Permission::Denied);
    EXPECT_EQ(Gallery::SaveImage({}, 0, 0, "VORNAK", "empty"), Gallery::Permission::Denied);
    EXPECT_STREQ(Gallery::PermissionName(Gallery::Permission::Denied), "Denied");
}

// The result is a single path component: separators and the tab become "_", and so does a whole
// name that is empty, "." or "..". Dots within a longer name are kept, as in "a..b".
TEST(Gallery, SanitizeName) {
    const std::pair<const char*, const char*> cases[] = {
        {"VORNAK", "VORNAK"}, {"a/b", "a_b"}, {"a\\b", "a_b"}, {"..", "_"}, {".", "_"},
        {"", "_"}, {"../x", ".._x"}, {"tab\there", "tab_here"}, {"a..b", "a..b"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(Gallery::SanitizeName(in), out) << in;
}

TEST(Quality, ClampsAndRaisesItsEventOnChange) {
    Quality::ResetForTest();
    ASSERT_EQ(Quality::names(), (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"}));
    std::vector<int> seen;
    auto token = Quality::changed().Subscribe([&](int level) { seen.push_back(level); });

    // With six names the levels run from 0 to 5, so 9 becomes 5.
    Quality::SetLevel(9);
    EXPECT_EQ(Quality::GetLevel(), 5);
    Quality::SetLevel(5);  // no change, no event
    // Clamps to 0 and still raises the event; the false argument is what lastChangeWasExpensive
    // reports afterwards.
    Quality::SetLevel(-4, false);
    EXPECT_EQ(Quality::GetLevel(), 0);
    EXPECT_FALSE(Quality::lastChangeWasExpensive());
    Quality::SetLevel(2);
    // Handlers get the clamped level, not the requested one, and the repeated 5 adds nothing.
    EXPECT_EQ(seen, (std::vector<int>{5, 0, 2}));

    // The handler writes to the local `seen`, so it must be gone before this test returns.
    Quality::changed().Unsubscribe(token);
    Quality::ResetForTest();
}

TEST(PlatformState, ScreenApplicationAndVibrationRecordRequests) {
    Screen::ResetForTest();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    std::vector<std::pair<int, int>> sizes;
    auto token = Screen::resized().Subscribe([&](int w, int h) { sizes.emplace_back(w, h); });
    Screen::SetSize(1920, 1080);
    Screen::SetSize(1920, 1080);
    Screen::SetSize(0, 500);
    // One event for three calls: repeating the size is no change, and a width of 0 is refused.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{1920, 1080}}));
    Screen::resized().Unsubscribe(token);

    Screen::SetAutorotate(Orientation::Portrait, false);
    Screen::SetOrientation(Orientation::LandscapeLeft);
    Screen::SetOrientation(Orientation::AutoRotation);
    // The setting for a single orientation survives the later orientation requests.
    EXPECT_FALSE(Screen::autorotate(Orientation::Portrait));
    EXPECT_TRUE(Screen::autorotate(Orientation::LandscapeRight));
    EXPECT_EQ(Screen::orientation(), Orientation::AutoRotation);
    EXPECT_EQ(Screen::orientationRequestsForTest(),
              (std::vector<Orientation>{Orientation::LandscapeLeft, Orientation::AutoRotation}));
    Screen::ResetForTest();

    EXPECT_FALSE(Application::isMobilePlatform());
    EXPECT_FALSE(Application::platformName().empty());
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(120);
    EXPECT_EQ(Application::targetFrameRate(), 120);
    // Zero reads back as -1, the same value as before a rate was set.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);

    int warnings = 0;
    auto lm = Application::lowMemory().Subscribe([&] { ++warnings; });
    Application::RaiseLowMemoryForTest();
    EXPECT_EQ(warnings, 1);
    Application::lowMemory().Unsubscribe(lm);

    EXPECT_FALSE(Application::quitRequested());
    // Only raises a flag that can be polled, so the test runs on; the flag is cleared again below.
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    Application::ResetQuitForTest();

    Vibration::ClearForTest();
    Vibration::Vibrate(10);
    Vibration::Vibrate(-5);
    // A negative length is recorded as 0 rather than dropped.
    EXPECT_EQ(Vibration::pulsesForTest(), (std::vector<int>{10, 0}));
}

}  // namespace

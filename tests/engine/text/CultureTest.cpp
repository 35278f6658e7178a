// Cultures read from ICU against the fixed tables, and the device culture taken from the environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/text/Culture.h"

namespace vk {
namespace {

// Looks cultures up by locale name and compares them with the fixed British and American ones,
// then with expected German and Hindi conventions. Names may use a hyphen or an underscore and may
// carry an encoding suffix. The device culture is shared state, so its fixture saves LC_ALL and
// LANG, and a change to them is followed by ResetDevice() before Device() is read.
TEST(Culture, IcuReaderAgreesWithTheFixedEnglishTables) {
    EXPECT_EQ(Culture::FromName("en_GB.UTF-8"), Culture::EnGB());
    EXPECT_EQ(Culture::FromName("en-US"), Culture::EnUS());
    EXPECT_EQ(Culture::EnGB().shortDatePattern, "dd/MM/yyyy");
    EXPECT_EQ(Culture::EnUS().shortDatePattern, "M/d/yyyy");  // ICU's "M/d/yy" with the full year
    EXPECT_EQ(Culture::EnUS().longTimePattern, "h:mm:ss tt");
}

TEST(Culture, OtherLocalesComeFromIcu) {
    Culture de = Culture::FromName("de_DE.UTF-8");
    EXPECT_EQ(de.name, "de-DE");
    EXPECT_EQ(de.decimalSeparator, ",");
    EXPECT_EQ(de.groupSeparator, ".");
    EXPECT_EQ(de.shortDatePattern, "dd.MM.yyyy");
    EXPECT_EQ(de.dateSeparator, ".");
    // Index 2 is March, as months count from zero; the two escaped bytes are ä in UTF-8.
    EXPECT_EQ(de.monthNames[2], "M\xC3\xA4rz");

    Culture hi = Culture::FromName("hi_IN");
    // Indian grouping takes three digits first and then pairs: 12,34,567.
    EXPECT_EQ(hi.groupSize, 3);
    EXPECT_EQ(hi.secondaryGroupSize, 2);

    for (const char* name : {"C", "POSIX", "", "C.UTF-8", "xx_YY"}) {
        EXPECT_EQ(Culture::FromName(name), Culture::Invariant()) << name;
    }
}

class DeviceCulture : public ::testing::Test {
protected:
    void SetUp() override {
        // The optional tells an unset variable from one set to an empty text, and the string copy
        // outlives later setenv calls. TearDown relies on this order of names.
        for (const char* var : {"LC_ALL", "LANG"}) {
            const char* v = std::getenv(var);
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        const char* vars[] = {"LC_ALL", "LANG"};
        for (size_t i = 0; i < 2; ++i) {
            if (saved_[i]) setenv(vars[i], saved_[i]->c_str(), 1);
            else unsetenv(vars[i]);
        }
        // Comes after the variables are restored, so the next lookup sees the real environment.
        Culture::ResetDevice();
    }
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(DeviceCulture, ComesFromLcAllThenLang) {
    unsetenv("LC_ALL");
    setenv("LANG", "en_US.UTF-8", 1);
    Culture::ResetDevice();
    EXPECT_EQ(Culture::Device().name, "en-US");

    // LANG still says en_US, so getting de-DE proves that LC_ALL wins.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    Culture::ResetDevice();
    EXPECT_EQ(Culture::Device().name, "de-DE");

    const Culture& before = Culture::Device();
    Culture::SetDevice(Culture::EnGB());
    EXPECT_EQ(Culture::Device().name, "en-GB");
    EXPECT_EQ(before.name, "de-DE");  // a replaced culture stays valid for whoever holds it
}

}  // namespace
}  // namespace vk

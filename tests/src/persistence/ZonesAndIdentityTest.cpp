// The save's identity under a fixed clock, and dates given in local time under a zone other than UTC.
#include "engine/text/TimeZone.h"
#include "src/persistence/JsonDateTime.h"
#include "tests/src/persistence/PersistenceFixture.h"

namespace {

constexpr int64_t kNoonUtc = 638'452'368'000'000'000;  // 2024-03-05 12:00:00 UTC

class ZonesTest : public PersistenceTest {
protected:
    void TearDown() override {
        vk::TimeZone::ResetLocal();
        PersistenceTest::TearDown();
    }
    static void SetZone(vk::TimeSpan offset) { vk::TimeZone::SetLocal(vk::TimeZone::Fixed(offset, "test zone")); }
};

TEST_F(ZonesTest, TheIdentityIsTheDigestOfTheLocalCreationTicksAndTheName) {
    struct Case {
        vk::TimeSpan offset;
        const char* id;  // MD5 of the local tick count's digits followed by "Nova"
    };
    const Case cases[] = {
        {vk::TimeSpan(0), "7AE7697330B954EEC932BF47F0661529"},  // "638452368000000000Nova"
        {vk::TimeSpan::FromMinutes(5 * 60 + 30), "33E121E1FBBEA22A32C7D3896EDCC578"},  // "638452566000000000Nova"
    };
    SaveManager* sm = MakeSaveManager();
    sm->defaultPlanet = earth.get();
    SetNow(kNoonUtc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        SetZone(c.offset);
        sm->CreateNewVORNAK("Nova");
        EXPECT_EQ(sm->ReadConfig()->uniqueID, c.id);
    }
}

TEST_F(ZonesTest, LocalDatesAreStoredAsTheirUtcInstant) {
    SetZone(vk::TimeSpan::FromHours(-7));
    const int64_t noonFileTime = kNoonUtc - vk::DateTime::FileTimeEpochTicks;
    // 05:00 on the clocks of a zone seven hours behind is noon UTC.
    const vk::DateTime local(2024, 3, 5, 5, 0, 0, vk::DateTimeKind::Local);
    EXPECT_EQ(JsonDateTime(local).value, noonFileTime);
    EXPECT_EQ(JsonDateTime(vk::DateTime(kNoonUtc, vk::DateTimeKind::Utc).ToLocalTime()).value, noonFileTime);
    // A date of no stated zone counts as UTC, and reading gives the UTC date back.
    EXPECT_EQ(JsonDateTime(vk::DateTime(kNoonUtc)).value, noonFileTime);
    const vk::DateTime back = JsonDateTime(noonFileTime);
    EXPECT_EQ(back.Ticks(), kNoonUtc);
    EXPECT_EQ(back.Kind(), vk::DateTimeKind::Utc);
}

}  // namespace

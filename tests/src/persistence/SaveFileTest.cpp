// Tests of the save file: its exact format, reading with defaults, broken files, and the save manager's operations.
#include <nlohmann/json.hpp>
#include <cfloat>
#include <functional>
#include <random>
#include <regex>
#include "engine/core/Files.h"
#include "engine/platform/Clipboard.h"
#include "src/persistence/SaveJson.h"
#include "src/shared/AlertWindow.h"
#include "tests/src/persistence/PersistenceFixture.h"

using Json = nlohmann::ordered_json;

namespace {

// Drives a SaveManager against a file on disk and checks the text it writes, what it makes of
// hand-written or damaged text, and whether records survive the trip out and back. A typical test
// takes its manager from MakeSaveManager, changes the file at SavePath() behind the manager's back
// or calls one of its operations, and then reads again. ConfigToJson and ConfigFromJson are also
// called directly, without a file. The fixture holds the shared state: bodies such as earth and
// moon, the messages gathered in logged, and the clock set by SetNow. Body lookup finds nothing
// until MakeSaveManager has run.
constexpr int64_t kTicks2024 = 638'452'368'000'000'000;  // 2024-03-05 12:00:00

// Keys come back in the order they stand in the file, because Json is the ordered variant. With
// plain nlohmann::json they would come out sorted, and the order checks would prove nothing.
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> out;
    for (auto& [k, v] : j.items()) out.push_back(k);
    return out;
}

// A file that cannot be read gives the same empty text as an empty one, so tests that care about
// existence ask vk::Files::Exists.
std::string ReadText(const std::string& path) { return vk::Files::ReadAllText(path).value_or(""); }

}  // namespace

TEST_F(PersistenceTest, NewSaveHoldsExactlyTheKeysInOrderWithTheirValues) {
    SaveManager* sm = MakeSaveManager();
    // The checks below expect Earth. Left alone, the manager's default place is on Mars, as
    // LocationsTakeTheirNamesFromTheBody shows.
    sm->defaultPlanet = earth.get();
    sm->CreateNewVORNAK("Nova");

    const std::string text = ReadText(SavePath());
    // The widened single-precision coordinates, digit for digit.
    EXPECT_NE(text.find("36.72016143798828"), std::string::npos);
    EXPECT_NE(text.find("-4.420340061187744"), std::string::npos);

    Json j = Json::parse(text);
    // Comparing whole key lists catches an added, lost or moved key, which checks of single values
    // would let through.
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"name", "uniqueID", "flightMode", "mainPellux", "emergencyPellux",
                                                 "Future", "Present", "Past", "timeDifference", "History",
                                                 "SavedPlaces", "poweredOn", "lightsOn", "camouflageCircuitHealth",
                                                 "exteriorName", "interiorName", "camouflageCircuitMode"}));
    EXPECT_EQ(j["name"], "Nova");
    EXPECT_EQ(j["flightMode"], 0);
    // nlohmann counts 0 and 0.0 as equal, so the value check alone would accept a mode written as
    // a fraction. The type is asked for separately, here and for timeDifference.
    EXPECT_TRUE(j["flightMode"].is_number_integer());
    EXPECT_EQ(j["mainPellux"].get<double>(), 50000.0);
    EXPECT_EQ(j["emergencyPellux"].get<double>(), 10000.0);
    EXPECT_TRUE(j["timeDifference"].is_number_integer());
    EXPECT_EQ(j["timeDifference"], 0);
    EXPECT_EQ(j["History"], Json::array());
    EXPECT_EQ(j["SavedPlaces"], Json::array());
    EXPECT_EQ(j["poweredOn"], false);
    EXPECT_EQ(j["lightsOn"], false);
    EXPECT_EQ(j["camouflageCircuitHealth"].get<double>(), 0.0);
    EXPECT_EQ(j["exteriorName"], "Classic");
    EXPECT_EQ(j["interiorName"], "Classic");
    EXPECT_EQ(j["camouflageCircuitMode"], 0);
    EXPECT_FALSE(j.contains("emergencyMode"));

    // Future and Past are compared as whole objects, so only Present needs to be taken apart
    // below.
    EXPECT_EQ(j["Future"], j["Present"]);
    EXPECT_EQ(j["Past"], j["Present"]);
    const Json& present = j["Present"];
    EXPECT_EQ(Keys(present), (std::vector<std::string>{"useRealTime", "location", "dateTime"}));
    EXPECT_EQ(present["useRealTime"], true);
    // A real-time place carries no date of its own when it is created. Showing it fills the value
    // in, as DisplayTexts checks.
    EXPECT_EQ(present["dateTime"], (Json{{"value", 0}}));
    const Json& loc = present["location"];
    EXPECT_EQ(Keys(loc), (std::vector<std::string>{"name", "starName", "sceneName", "position", "eulerAngles"}));
    EXPECT_EQ(loc["name"], "Earth");
    EXPECT_EQ(loc["starName"], "Sun");
    EXPECT_EQ(loc["sceneName"], "Space");
    EXPECT_EQ(Keys(loc["position"]), (std::vector<std::string>{"x", "y", "z"}));
    // The expected value has to pass through float as well: 36.72016f widens to 36.72016143798828,
    // which differs from the double 36.72016.
    EXPECT_EQ(loc["position"]["x"].get<double>(), static_cast<double>(36.72016f));
    EXPECT_EQ(loc["position"]["y"].get<double>(), static_cast<double>(-4.42034f));
    EXPECT_EQ(loc["position"]["z"].get<double>(), 400000.0);
    EXPECT_EQ(loc["eulerAngles"], (Json{{"x", 0.0}, {"y", 0.0}, {"z", 0.0}}));

    // The manager keeps what it created, and the three places are separate copies.
    ASSERT_TRUE(sm->current());
    EXPECT_EQ(sm->current()->name, "Nova");
}

// The identities are taken from ReadConfig, so it is the stored ones that are compared and not a
// value kept in memory.
TEST_F(PersistenceTest, SavesGetDistinctThirtyTwoDigitIdentities) {
    SaveManager* sm = MakeSaveManager();
    SetNow(kTicks2024);
    sm->CreateNewVORNAK("Nova");
    const std::string first = sm->ReadConfig()->uniqueID;
    // The name stays the same and the clock moves by a single tick, so the creation time alone has
    // to make the second identity different.
    SetNow(kTicks2024 + 1);
    sm->CreateNewVORNAK("Nova");
    const std::string second = sm->ReadConfig()->uniqueID;
    const std::regex hex32("^[0-9A-F]{32}$");
    EXPECT_TRUE(std::regex_match(first, hex32)) << first;
    EXPECT_TRUE(std::regex_match(second, hex32)) << second;
    EXPECT_NE(first, second);
}

TEST_F(PersistenceTest, CreateMD5WritesUpperCaseHexOfTheAsciiBytes) {
    EXPECT_EQ(SaveManager::CreateMD5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(SaveManager::CreateMD5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // A character outside ASCII is the single byte '?'.
    EXPECT_EQ(SaveManager::CreateMD5("\xC3\xA9"), SaveManager::CreateMD5("?"));
}

// An absent mode and a new ship's mode are not the same thing. An object without the key reads as
// Shorted, while a new save writes 0, which reads as Factory. Changing the construction default
// therefore changes how saves lacking the key are read.
TEST_F(PersistenceTest, MissingKeysKeepTheirConstructionDefaults) {
    struct Case {
        const char* file;
        std::string exterior, interior;
        VORNAKConfig::CamouflageCircuitMode mode;
    };
    const Case cases[] = {
        {R"({})", "Classic", "Classic", VORNAKConfig::CamouflageCircuitMode::Shorted},
        {R"({"name": "Nova", "camouflageCircuitMode": 2})", "Classic", "Classic",
         VORNAKConfig::CamouflageCircuitMode::Adaptive},
        {R"({"exteriorName": "Cube", "interiorName": "Copper", "camouflageCircuitMode": 0})", "Cube", "Copper",
         VORNAKConfig::CamouflageCircuitMode::Factory},
    };
    SaveManager* sm = MakeSaveManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(vk::Files::WriteAllText(SavePath(), c.file));
        auto config = sm->ReadConfig();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->exteriorName, c.exterior);
        EXPECT_EQ(config->interiorName, c.interior);
        EXPECT_EQ(config->camouflageCircuitMode, c.mode);
    }
    // Everything else of an empty object is the bare record.
    auto bare = ConfigFromJson("{}");
    ASSERT_TRUE(bare);
    // Comparing with a default-constructed record also covers fields added later, as far as its
    // equality operator includes them.
    EXPECT_EQ(*bare, VORNAKConfig());
    // A place that is not in the file stays unset. It is not filled with a default location.
    EXPECT_FALSE(bare->Present);
}

TEST_F(PersistenceTest, PlaceReadWithoutNamesIsEarthOfTheSun) {
    auto config = ConfigFromJson(
        R"({"Present": {"useRealTime": false, "location": {"sceneName": "Space", "position": {"x": 1}},
                        "dateTime": {"value": 5}},
            "History": [{"location": {"name": "Mars"}}, {}]})");
    ASSERT_TRUE(config && config->Present);
    EXPECT_EQ(config->Present->location.name, "Earth");
    EXPECT_EQ(config->Present->location.starName, "Sun");
    // Only x was given; the missing y and z stay 0 and do not invalidate the position.
    EXPECT_EQ(config->Present->location.position, Vec3d(1, 0, 0));
    EXPECT_EQ(config->Present->dateTime.value, 5);
    // The empty object in History still counts as an entry and becomes a place made of defaults,
    // so indexes match those in the file.
    ASSERT_EQ(config->History.size(), 2u);
    EXPECT_EQ(config->History[0].location.name, "Mars");
    EXPECT_EQ(config->History[0].location.starName, "Sun");
    EXPECT_EQ(config->History[1].location.name, "Earth");
}

// Every field gets a value other than its default where that matters, since a field forgotten by
// the writer or the reader would otherwise come back right by accident.
TEST_F(PersistenceTest, EveryFieldReadsBackUnchangedButTheInMemoryEmergencyFlag) {
    SaveManager* sm = MakeSaveManager();
    VORNAKConfig c;
    c.name = "Nova";
    c.uniqueID = "00FF";
    c.flightMode = VORNAK_FlightMode::Fast;
    // Seventeen significant digits, as many as a double may need to come back exactly; a writer
    // that rounds to fewer would fail the comparison.
    c.mainPellux = 1234.5678901234567;
    c.emergencyPellux = 0.1;
    SpaceTimeLocation dated(vk::DateTime(kTicks2024, vk::DateTimeKind::Utc), moon.get(), -12.345678901, 170.5,
                            1e-3, 0.1f, 359.99f, -7.25f, "Space");
    c.Future = dated;
    c.Present = SpaceTimeLocation(nullptr, 1.5, 2.5, 3.5, 10, 20, 30, "Zandoreth");
    c.Past = dated;
    // Far above 2 to the 53rd power, the limit up to which a double holds every whole number.
    // Passing this count through a double on the way would change its last digits.
    c.timeDifference = -3'155'378'975'999'999'999;
    c.History = {dated, *c.Present};
    c.SavedPlaces = {*c.Present};
    c.poweredOn = true;
    c.lightsOn = true;
    c.camouflageCircuitHealth = 0.1f;
    c.exteriorName = "Cube";
    c.interiorName = "Copper";
    c.camouflageCircuitMode = VORNAKConfig::CamouflageCircuitMode::Adaptive;
    // Set to true so that its absence from the file and its return as false can be told apart from
    // a flag that was simply never set.
    c.emergencyMode = true;
    sm->WriteConfig(c);

    auto back = sm->ReadConfig();
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->emergencyMode);
    // The flag is the one field the file does not carry, so the expected record is adjusted before
    // the whole comparison.
    c.emergencyMode = false;
    EXPECT_EQ(*back, c);
    EXPECT_EQ(ReadText(SavePath()).find("emergencyMode"), std::string::npos);
    // Single-precision fields are written short, not as their widened digits.
    EXPECT_NE(ReadText(SavePath()).find("\"camouflageCircuitHealth\": 0.1,"), std::string::npos);
}

// Three kinds of damage are covered: text that does not parse, including a save cut in half, valid
// JSON whose root is not an object, and a field of the wrong type. A single wrongly typed field
// rejects the whole record, whereas a missing key, or null in a number field, only leaves the
// default.
TEST_F(PersistenceTest, UnreadableSavesAreReportedAndReadAsNothing) {
    SaveManager* sm = MakeSaveManager();
    sm->CreateNewVORNAK("Nova");
    const std::string good = ReadText(SavePath());
    const std::string cases[] = {
        "",
        "{",
        good.substr(0, good.size() / 2),
        "[]",
        "42",
        "not json at all",
        R"({"name": 5})",
        R"({"History": {}})",
        R"({"Present": "Earth"})",
        R"({"timeDifference": "soon"})",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        // Cleared for each case, because the error logged by the previous one would satisfy the
        // check below.
        logged.clear();
        ASSERT_TRUE(vk::Files::WriteAllText(SavePath(), text));
        EXPECT_FALSE(sm->ReadConfig());
        EXPECT_TRUE(Logged("Failed to read VORNAK config", vk::LogType::Error));
    }
    logged.clear();
    // Having no save is a normal state: the result is empty as with a broken file, but the message
    // is an ordinary log line and not an error.
    sm->DeleteConfig();
    EXPECT_FALSE(sm->ReadConfig());
    EXPECT_TRUE(Logged("No config file found", vk::LogType::Log));
}

TEST_F(PersistenceTest, DeleteExportAndPath) {
    SaveManager* sm = MakeSaveManager();
    EXPECT_EQ(sm->GetConfigPath(), SavePath());
    EXPECT_EQ(sm->savePath, SavePath());

    // Drops whatever making the manager logged, so that the emptiness check speaks of DeleteConfig
    // alone.
    logged.clear();
    sm->DeleteConfig();  // no file: nothing happens
    EXPECT_TRUE(logged.empty());
    EXPECT_FALSE(vk::Files::Exists(SavePath()));

    sm->CreateNewVORNAK("Nova");
    sm->ExportConfig();
    // The export is the file's own text, character for character, and not a fresh conversion of
    // the record.
    EXPECT_EQ(vk::Clipboard::Get(), ReadText(SavePath()));

    sm->DeleteConfig();
    EXPECT_FALSE(vk::Files::Exists(SavePath()));
}

TEST_F(PersistenceTest, AFailedWriteLeavesThePreviousSave) {
    SaveManager* sm = MakeSaveManager();
    sm->CreateNewVORNAK("Nova");
    const std::string before = ReadText(SavePath());
    // Armed right before the creation of "Other", so that its write is the one that fails. The
    // earlier file must then be neither emptied nor partly overwritten.
    vk::Files::FailNextWriteForTest();
    sm->CreateNewVORNAK("Other");
    EXPECT_EQ(ReadText(SavePath()), before);
    // ReadConfig goes back to the file, so it gives Nova although "Other" was the last ship asked
    // for.
    EXPECT_EQ(sm->ReadConfig()->name, "Nova");
}

TEST_F(PersistenceTest, OutOfTheTitleScreenAFailingSaveIsToldInTheAlertWindow) {
    SaveManager* sm = MakeSaveManager();
    sm->CreateNewVORNAK("Nova");
    // This replaces all permission bits and leaves only reading for the owner, so the save stays
    // readable while the next write is turned down.
    std::filesystem::permissions(SavePath(), std::filesystem::perms::owner_read);
    EXPECT_FALSE(sm->WriteConfig(*sm->current()));
    // One frame is enough for the failure to reach the alert window; the last check makes sure
    // that no notice is still waiting after it.
    vk::World::Get().RunFrame();
    ASSERT_NE(AlertWindow::Instance(), nullptr);
    EXPECT_TRUE(AlertWindow::Instance()->IsVisible());
    EXPECT_EQ(AlertWindow::Instance()->message->text,
              "Saving your ship failed (the file is read-only). What was saved before is kept; saving goes on being "
              "tried.");
    EXPECT_FALSE(PlayerNotices::AnyPending());
}

// A date value of 0 means that no date was set, so 1 already passes. The name only has to be
// non-empty: no manager is made here, and Zandoreth is accepted without any lookup in the
// catalogue.
TEST_F(PersistenceTest, ValidDestinationsNeedADateAndAName) {
    struct Case {
        int64_t value;
        std::string name;
        bool valid;
    };
    for (const Case& c : {Case{0, "Earth", false}, Case{1, "", false}, Case{0, "", false}, Case{1, "Earth", true},
                          Case{kTicks2024, "Zandoreth", true}}) {
        SpaceTimeLocation s;
        s.dateTime.value = c.value;
        s.location.name = c.name;
        EXPECT_EQ(s.ValidDestionation(), c.valid) << c.value << " '" << c.name << "'";
    }
}

TEST_F(PersistenceTest, PlacesFindTheirBodyInTheCatalogue) {
    // The returned manager is not needed, but making it puts the catalogue in place that
    // GetAstroBodyData searches.
    MakeSaveManager();
    struct Case {
        const char* name;
        const char* star;
        const AstroBodyData* expected;
    };
    // The star is found first, and an unknown one is replaced by the first star, Sun. A name equal
    // to the requested star name means the star itself, which is why Nowhere / Nowhere gives Sun
    // although no body bears that name. Otherwise planets and their moons are searched, and Mars
    // is the answer when nothing matches. So Alpha b / Nowhere is looked for around Sun, is not
    // found there, and ends at Mars.
    const Case cases[] = {
        {"Sun", "Sun", sun.get()},
        {"Earth", "Sun", earth.get()},
        {"Moon", "Sun", moon.get()},
        {"Pebble", "Sun", mars.get()},      // a moon of a moon is two levels too deep
        {"earth", "Sun", mars.get()},       // exact names only
        {"Earth ", "Sun", mars.get()},
        {"Alpha b", "Alpha", alphaB.get()},
        {"Alpha b", "Nowhere", mars.get()}, // unknown star: the first one, which has no Alpha b
        {"Nowhere", "Nowhere", sun.get()},  // a star's own place: the fallback star itself
        {"Alpha", "Alpha", alpha.get()},
    };
    for (const Case& c : cases) {
        Location l;
        l.name = c.name;
        l.starName = c.star;
        EXPECT_EQ(l.GetAstroBodyData(), c.expected) << c.name << " / " << c.star;
    }
}

TEST_F(PersistenceTest, LocationsTakeTheirNamesFromTheBody) {
    // The arguments after the body are the three position values, then the three angles, then the
    // scene. Distinct numbers from 1 to 6 make a swapped pair visible.
    Location ofMoon(moon.get(), 1, 2, 3, 4, 5, 6, "Space");
    EXPECT_EQ(ofMoon.name, "Moon");
    EXPECT_EQ(ofMoon.starName, "Sun");
    EXPECT_EQ(ofMoon.sceneName, "Space");
    EXPECT_EQ(ofMoon.position, Vec3d(1, 2, 3));
    EXPECT_EQ(ofMoon.eulerAngles, vk::Vector3(4, 5, 6));

    // A star has no other star to name, so it gives its own name for both parts; the lookup test
    // relies on that pairing to find it.
    Location ofStar(alpha.get(), 0, 0, 0, 0, 0, 0, "Space");
    EXPECT_EQ(ofStar.starName, "Alpha");

    // Without a body the scene name takes the place of the body's name, and the star name stays
    // empty.
    Location noBody(nullptr, 0, 0, 0, 0, 0, 0, "Pellux Collect");
    EXPECT_EQ(noBody.name, "Pellux Collect");
    EXPECT_EQ(noBody.starName, "");

    SaveManager* sm = MakeSaveManager();
    SpaceTimeLocation def = sm->DefaultSpaceTimeLocation();
    EXPECT_TRUE(def.useRealTime);
    EXPECT_EQ(def.dateTime.value, 0);
    EXPECT_EQ(def.location.name, "Mars");
    EXPECT_EQ(def.location.sceneName, "Space");
}

// Runs the same place before and after the catalogue exists. The order matters: once
// MakeSaveManager has run, the short form without coordinates can no longer be produced here.
TEST_F(PersistenceTest, DisplayTexts) {
    Location l;
    l.position = Vec3d(12.5, -3.25, 400);
    // Without a catalogue there is no body, so only the name shows.
    EXPECT_EQ(l.ToString(), "Earth");
    EXPECT_EQ(l.ToStringNoLines(), " - Earth - ");

    MakeSaveManager();
    // Altitude is stored in metres and shown in kilometres, so 400 becomes 0.4KM and 400000
    // becomes 400KM.
    EXPECT_EQ(l.ToString(), "Earth\nφ 12.5 λ -3.25\nALT: 0.4KM");
    EXPECT_EQ(l.ToStringNoLines(), " - Earth - φ 12.5 λ -3.25 ALT: 0.4KM");
    // These are the widened single-precision coordinates of a new save. The display must drop the
    // extra digits: 36.72016143798828 shows as 36.72016 and -4.420340061187744 as -4.42034.
    l.position = Vec3d(36.72016143798828, -4.420340061187744, 400000);
    EXPECT_EQ(l.ToString(), "Earth\nφ 36.72016 λ -4.42034\nALT: 400KM");
    EXPECT_EQ(l.ToStringNoLines(), " - Earth - φ 36.72016 λ -4.42034 ALT: 400KM");

    // The added 59 seconds show that seconds are displayed and not cut to the minute. In the
    // result the day comes before the month: 05/03 is the fifth of March.
    SpaceTimeLocation dated(vk::DateTime(kTicks2024 + 59 * vk::kTicksPerSecond, vk::DateTimeKind::Utc), earth.get(),
                            12.5, -3.25, 400, 0, 0, 0, "Space");
    EXPECT_EQ(dated.ToString(), "05/03/2024 12:00:59\nEarth\nφ 12.5 λ -3.25\nALT: 0.4KM");
    EXPECT_EQ(dated.ToStringNoLines(), "05/03/2024  - 12:00:59 - Earth - φ 12.5 λ -3.25 ALT: 0.4KM");

    // A real-time place takes the current time when shown, in both forms.
    SpaceTimeLocation live(earth.get(), 0, 0, 0, 0, 0, 0, "Space");
    SetNow(kTicks2024);
    // Only the date and time are compared: ten characters of date, four of separator and eight of
    // time make 22. The form with line breaks has a single space between them, hence 19 below.
    EXPECT_EQ(live.ToStringNoLines().substr(0, 22), "05/03/2024  - 12:00:00");
    EXPECT_EQ(live.DateTime().Ticks(), kTicks2024);
    SetNow(kTicks2024 + vk::kTicksPerSecond * 3600);
    EXPECT_EQ(live.ToString().substr(0, 19), "05/03/2024 13:00:00");
    // Showing the place has changed it: ToString stored the current time in dateTime, counted from
    // the file-time epoch. Code that compares or saves a real-time place after displaying it sees
    // the new value.
    EXPECT_EQ(live.dateTime.value, kTicks2024 + vk::kTicksPerSecond * 3600 - vk::DateTime::FileTimeEpochTicks);
}

TEST_F(PersistenceTest, FileTimesConvertLocalDatesToUtc) {
    const vk::DateTime utc(kTicks2024, vk::DateTimeKind::Utc);
    JsonDateTime fromUtc = utc;
    EXPECT_EQ(fromUtc.value, kTicks2024 - vk::DateTime::FileTimeEpochTicks);
    // The same instant expressed in local time must give the same number, so the conversion has to
    // look at the date's kind and not only at its ticks.
    EXPECT_EQ(JsonDateTime(utc.ToLocalTime()).value, fromUtc.value);
    vk::DateTime back = fromUtc;
    EXPECT_EQ(back.Ticks(), kTicks2024);
    EXPECT_EQ(back.Kind(), vk::DateTimeKind::Utc);
    // A stored 0 reads back as the first instant of file time, not as tick 0 of the date type.
    EXPECT_EQ(vk::DateTime(JsonDateTime()).Ticks(), vk::DateTime::FileTimeEpochTicks);
}

TEST_F(PersistenceTest, NumbersThatDoNotFitTheirFieldAreRefusedAndTheSaveStillPlays) {
    SaveManager* sm = MakeSaveManager();
    sm->CreateNewVORNAK("Nova");
    // A valid save serves as the base, so each case differs from a good file only by its own edit.
    const Json good = Json::parse(ReadText(SavePath()));
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        std::function<void(const VORNAKConfig&)> check;
    };
    // Health has a range and is clamped into it: 1e39 gives 1 and -3 gives 0. An angle has no such
    // range, so a number beyond float is dropped and the default stays. Null counts as no value
    // for the number fields tried here.
    const Case cases[] = {
        {"health too large clamps to its range", [](Json& j) { j["camouflageCircuitHealth"] = 1e39; },
         [](const VORNAKConfig& c) { EXPECT_EQ(c.camouflageCircuitHealth, 1.0f); }},
        {"negative health clamps", [](Json& j) { j["camouflageCircuitHealth"] = -3; },
         [](const VORNAKConfig& c) { EXPECT_EQ(c.camouflageCircuitHealth, 0.0f); }},
        {"health written as null keeps its default", [](Json& j) { j["camouflageCircuitHealth"] = nullptr; },
         [](const VORNAKConfig& c) { EXPECT_EQ(c.camouflageCircuitHealth, 0.0f); }},
        {"an orientation beyond single precision is refused",
         [](Json& j) {
             j["Present"]["location"]["eulerAngles"]["x"] = 1e39;
             // A valid neighbour of the refused angle, to show that refusal concerns the single
             // number and does not discard the whole vector.
             j["Present"]["location"]["eulerAngles"]["y"] = 12.5;
         },
         [](const VORNAKConfig& c) {
             EXPECT_EQ(c.Present->location.eulerAngles.x, 0.0f);
             EXPECT_EQ(c.Present->location.eulerAngles.y, 12.5f);
         }},
        {"the largest float is kept", [](Json& j) { j["History"] = Json::array({j["Present"]});
                                                     // Exactly at the edge of float, so a range test that
                                                     // excludes its limit would lose it. The entry has to
                                                     // be made first, as a new save has an empty History.
                                                     j["History"][0]["location"]["eulerAngles"]["z"] = -FLT_MAX; },
         [](const VORNAKConfig& c) { EXPECT_EQ(c.History.at(0).location.eulerAngles.z, -FLT_MAX); }},
        {"an energy written as null keeps its default", [](Json& j) { j["mainPellux"] = nullptr; },
         [](const VORNAKConfig& c) {
             // The default here is the bare record's 0, not the 50000 of a new ship, while
             // emergencyPellux keeps the 10000 that the file still holds.
             EXPECT_EQ(c.mainPellux, 0);
             EXPECT_EQ(c.emergencyPellux, 10000);
         }},
        {"a position written as null keeps its default", [](Json& j) { j["Past"]["location"]["position"]["z"] = nullptr; },
         [](const VORNAKConfig& c) { EXPECT_EQ(c.Past->location.position.z, 0); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case edits its own copy; otherwise the edits would pile up and a later check could
        // fail because of an earlier case.
        Json edited = good;
        k.edit(edited);
        ASSERT_TRUE(vk::Files::WriteAllText(SavePath(), edited.dump(4)));
        logged.clear();
        auto read = sm->ReadConfig();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->name, "Nova");
        k.check(*read);
        // What was read is written and read again unchanged: the next boarding finds the same ship.
        sm->WriteConfig(*read);
        auto again = sm->ReadConfig();
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *read);
        // The defaults that were read replace the nulls in the rewritten text: a mainPellux of
        // null, for example, is now written as 0.
        EXPECT_EQ(ReadText(SavePath()).find("null,"), std::string::npos);
    }
}

// Records with every field drawn at random, over the extremes of each type, read back equal.
TEST_F(PersistenceTest, GeneratedRecordsReadBackEqual) {
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a record
    // that fails once fails in every run.
    std::mt19937_64 rng(20261225);
    // Gives 0 to n - 1, and n must not be 0. Plain modulo is used because the results of the
    // standard distributions may differ between libraries.
    auto pick = [&](size_t n) { return size_t(rng() % n); };
    auto real = [&]() -> double {
        // A third of the draws come from this list, since random numbers would practically never
        // hit the limits, the zeros or a subnormal such as 1e-310.
        const double specials[] = {0.0, -0.0, 1e-310, -1e308, DBL_MAX, -DBL_MAX, DBL_MIN, 0.1, 1.0 / 3, 400000};
        if (pick(3) == 0) return specials[pick(std::size(specials))];
        // The quotient lies within about 1.003 of zero and the exponent between -1000 and 999, so
        // the result stays below about 5.4e300 and is always finite. JSON has no way to write
        // infinity.
        return std::ldexp(double(int64_t(rng())) / 9.2e18, int(pick(2000)) - 1000);
    };
    auto single = [&]() -> float {
        const float specials[] = {0.0f, -0.0f, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45f, 0.1f, 359.99f};
        if (pick(3) == 0) return specials[pick(std::size(specials))];
        // The same scheme for float: a factor below 1 and an exponent of at most 124 stay far
        // under FLT_MAX.
        return std::ldexp(float(int32_t(rng())) / 2.2e9f, int(pick(250)) - 125);
    };
    auto text = [&]() {
        // Pieces that need escaping, a control character, characters of two to four UTF-8 bytes,
        // and text that looks like JSON itself.
        const std::string pieces[] = {"a", "Z", " ", "\"", "\\", "\n", "\t", "\x01", "é", "☄", "🚀", "{}", "null"};
        // The fixed first letter keeps the text from ever being empty; 0 to 11 pieces follow.
        std::string t = "n";
        for (size_t k = pick(12); k > 0; --k) t += pieces[pick(std::size(pieces))];
        return t;
    };
    auto place = [&]() {
        SpaceTimeLocation p;
        p.useRealTime = pick(2);
        p.location.name = text();
        p.location.starName = text();
        p.location.sceneName = text();
        p.location.position = {real(), real(), real()};
        p.location.eulerAngles = {single(), single(), single()};
        p.dateTime.value = int64_t(rng());
        return p;
    };
    auto places = [&]() {
        // Zero to three entries, so that empty lists are covered too.
        std::vector<SpaceTimeLocation> list(pick(4));
        for (auto& p : list) p = place();
        return list;
    };
    for (int n = 0; n < 500; ++n) {
        VORNAKConfig c;
        c.name = text();
        c.uniqueID = text();
        c.flightMode = static_cast<VORNAK_FlightMode>(pick(2));
        c.mainPellux = real();
        c.emergencyPellux = real();
        // About one record in four lacks the place, which must come back as unset and not as a
        // default place. The three are drawn independently, so mixtures occur.
        if (pick(4)) c.Future = place();
        if (pick(4)) c.Present = place();
        if (pick(4)) c.Past = place();
        c.timeDifference = int64_t(rng());
        c.History = places();
        c.SavedPlaces = places();
        c.poweredOn = pick(2);
        c.lightsOn = pick(2);
        // Drawn from 0 to 1 inclusive, as the reader clamps health to that range and a value
        // outside it could not come back equal.
        c.camouflageCircuitHealth = float(pick(1000001)) / 1e6f;
        c.exteriorName = text();
        c.interiorName = text();
        c.camouflageCircuitMode = static_cast<VORNAKConfig::CamouflageCircuitMode>(pick(3));
        // emergencyMode was left at its default above, because it is not written and a true value
        // would make the comparison fail. The text is kept so that a failure can print the record
        // that caused it.
        const std::string written = ConfigToJson(c);
        auto back = ConfigFromJson(written);
        ASSERT_TRUE(back) << written;
        ASSERT_EQ(*back, c) << written;
    }
}

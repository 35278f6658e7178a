// JSON for plain records: key order, exact numbers, defaults for missing keys, wrong types, failures.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace {

// Written as its number, so `Standard` becomes 0 in the text.
enum class Mode { Standard = 0, Fast = 1 };

// The defaults are part of what is tested: a key missing from the text leaves the member as it
// was, so `name` reads back as "Earth". The order in the field list is the order of the keys.
struct Place {
    std::string name = "Earth";
    double latitude = 0;
    double longitude = 0;
    float heading = 0;
    VK_JSON_FIELDS(name, latitude, longitude, heading)
};

struct Stamp {
    int64_t value = 0;
    // The long form of a field list: the visitor is called with a key and a member, so the key is
    // free to differ from the member's name.
    template <class V>
    void JsonFields(V& v) {
        v("value", value);
    }
};

struct Save {
    std::string name;
    // The default is not the zero value, so a mode that was skipped can be told from one that was
    // read as 0.
    Mode mode = Mode::Fast;
    double energy = 0;
    int64_t timeDifference = 0;
    std::vector<Place> history;
    std::optional<Place> future;
    bool lightsOn = false;
    float health = 0;
    std::string exterior = "Classic";
    vk::Vector3 euler;
    Stamp stamp;
    bool emergencyMode = false;  // kept in memory only
    VK_JSON_FIELDS(name, mode, energy, timeDifference, history, future, lightsOn, health, exterior, euler, stamp)
};

struct Numbers {
    int64_t big = 0;
    uint64_t huge = 0;
    int32_t small = 0;
    double d = 0;
    VK_JSON_FIELDS(big, huge, small, d)
};

struct Small {
    // Starts at 9 so that a refused value shows. 300 cut down to eight bits would be 44.
    uint8_t b = 9;
    VK_JSON_FIELDS(b)
};

struct Vec3dLike {
    double x = 0, y = 0, z = 0;
};

// Compares bytes because `==` treats 0.0 and -0.0 as equal. `T` must be trivially copyable.
template <class T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

// Gives a field list to a struct that has none of its own. It stands at global scope, outside the
// unnamed namespace, as the struct does.
VK_JSON_EXTERNAL(Vec3dLike, x, y, z)

namespace vk {
namespace {

TEST(Json, WritesKeysInDeclarationOrderWithExactNumbers) {
    // The float 0.1f must come out as 0.1, the shortest text that reads back to the same float,
    // without the extra digits it would show as a double.
    Place p{"Mars", 36.72016143798828, -4.420340061187744, 0.1f};
    EXPECT_EQ(Json::Dump(p),
              R"({"name":"Mars","latitude":36.72016143798828,"longitude":-4.420340061187744,"heading":0.1})");

    Save s;
    s.name = "Tardy";
    s.mode = Mode::Standard;
    s.timeDifference = 133000000000000000;
    s.history = {p, Place{}};
    s.emergencyMode = true;
    std::string text = Json::Dump(s, 4);
    const char* keys[] = {"\"name\"", "\"mode\": 0", "\"energy\"", "\"timeDifference\": 133000000000000000",
                          "\"history\": [", "\"future\": null", "\"lightsOn\"", "\"health\"", "\"exterior\"",
                          "\"euler\": {", "\"stamp\": {"};
    size_t at = 0;
    for (const char* k : keys) {
        // Each search starts where the last key was found, so the test passes only if the keys
        // come in the declared order.
        size_t found = text.find(k, at);
        ASSERT_NE(found, std::string::npos) << k << " after " << at << " in\n" << text;
        at = found;
    }
    EXPECT_EQ(text.find("emergencyMode"), std::string::npos);
    EXPECT_NE(text.find("\n    \"name\": \"Tardy\""), std::string::npos);  // pretty-printed with the indent

    auto back = Json::Parse<Save>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->mode, Mode::Standard);
    EXPECT_EQ(back->timeDifference, 133000000000000000);
    ASSERT_EQ(back->history.size(), 2u);
    EXPECT_TRUE(SameBits(back->history[0].latitude, 36.72016143798828));
    EXPECT_TRUE(SameBits(back->history[0].longitude, -4.420340061187744));
    EXPECT_TRUE(SameBits(back->history[0].heading, 0.1f));
    EXPECT_EQ(back->history[1].name, "Earth");
    EXPECT_FALSE(back->future.has_value());
    // Set to true before writing, but it isn't in the field list, so the parsed record has its
    // default.
    EXPECT_FALSE(back->emergencyMode);
}

TEST(Json, EveryFloatAndIntegerReadsBackBitExactly) {
    // The hard cases are negative zero, the largest float, and values below the normal range, such
    // as 3.4e-39f.
    const float floats[] = {0.1f, 36.72016f, -4.42034f, 1e20f, 400000.0f, -0.0f, std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), 3.4e-39f};
    for (float f : floats) {
        auto back = Json::ParseValue(Json::Dump(Json::ToJson(f)));
        ASSERT_TRUE(back.has_value());
        float g = 1;
        ASSERT_TRUE(Json::FromJson(*back, g));
        EXPECT_TRUE(SameBits(f, g)) << f << " came back as " << g;
    }
    EXPECT_EQ(Json::Dump(Json::ToJson(1e20f)), "1e+20");

    // `INT64_MIN` and `UINT64_MAX` are the outer limits of the two integer kinds, and `UINT64_MAX`
    // fits neither a signed 64-bit integer nor a double exactly. 5e-324 is the smallest positive
    // double.
    Numbers n{INT64_MIN, UINT64_MAX, -7, 5e-324};
    auto back = Json::Parse<Numbers>(Json::Dump(n));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->big, INT64_MIN);
    EXPECT_EQ(back->huge, UINT64_MAX);
    EXPECT_EQ(back->small, -7);
    EXPECT_TRUE(SameBits(back->d, 5e-324));
}

TEST(Json, MissingKeysKeepDefaultsAndWrongTypesAreSkipped) {
    auto s = Json::Parse<Save>(R"({"name":"X","future":{"latitude":1.5}})");
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->name, "X");
    EXPECT_EQ(s->mode, Mode::Fast);
    EXPECT_EQ(s->exterior, "Classic");
    ASSERT_TRUE(s->future.has_value());
    EXPECT_EQ(s->future->name, "Earth");  // a nested record starts from its own defaults
    EXPECT_EQ(s->future->latitude, 1.5);

    // Wrong types sit next to good ones to show that one bad field doesn't stop the rest:
    // `lightsOn` is still read. A mode of 1.5 is no whole number, so it keeps its default.
    const char* wrong = R"({"name":5,"energy":"lots","mode":1.5,"lightsOn":true,"history":{},"timeDifference":2.0})";
    s = Json::Parse<Save>(wrong);
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->name, "");
    EXPECT_EQ(s->energy, 0);
    EXPECT_EQ(s->mode, Mode::Fast);
    EXPECT_TRUE(s->lightsOn);
    EXPECT_TRUE(s->history.empty());
    EXPECT_EQ(s->timeDifference, 2);  // a whole double is a fine integer

    Save target;
    // `Parse` forgives fields of the wrong type, while `FromJson` reports them by returning false.
    // Callers that must know about a mismatch need the second.
    EXPECT_FALSE(Json::FromJson(*Json::ParseValue(wrong), target));  // the strict answer is still there
    EXPECT_EQ(Json::Parse<Small>(R"({"b":300})")->b, 9);

    // `ParseInto` changes an existing record in place: members whose keys are missing keep their
    // current values, not the type's defaults.
    Save existing;
    existing.name = "Kept";
    ASSERT_TRUE(Json::ParseInto(R"({"energy":10})", existing));
    EXPECT_EQ(existing.name, "Kept");
    EXPECT_EQ(existing.energy, 10);
}

TEST(Json, TextThatIsNotARecordFails) {
    // Some of these are valid JSON, such as `[1,2]` and `42`, but a record needs an object at the
    // top.
    for (const char* bad : {R"({"name":"X")", "", "   ", "nul", "[1,2]", "42", R"({"name":"X"} trailing)",
                            R"({"name": NaN})"}) {
        EXPECT_FALSE(Json::Parse<Save>(bad).has_value()) << bad;
    }
    // The brackets balance, so it is the depth of 1000 nested arrays that makes the parser refuse.
    EXPECT_FALSE(Json::ParseValue(std::string(1000, '[') + std::string(1000, ']')).has_value());
}

TEST(Json, ValuesAndExternalFieldLists) {
    Vec3dLike v{1.5, -2, 1e300};
    // A whole double is written with ".0", which keeps it apart from an integer in the text.
    EXPECT_EQ(Json::Dump(v), R"({"x":1.5,"y":-2.0,"z":1e+300})");
    auto back = Json::Parse<Vec3dLike>(R"({"z":3})");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->z, 3);

    JsonValue j;
    j.Set("b", 1);
    j.Set("a", "text");
    // Setting a key again replaces its value but keeps its place, so "b" stays first. `Set`
    // returns the stored value, which lets `Push` add to the array inside the object.
    j.Set("b", JsonValue::MakeArray()).Push(true);
    EXPECT_EQ(Json::Dump(j), R"({"b":[true],"a":"text"})");
    EXPECT_EQ(Json::ParseValue(Json::Dump(j)), j);
    // A byte that isn't valid UTF-8 is replaced by U+FFFD, whose UTF-8 form is EF BF BD, so the
    // output stays valid text.
    EXPECT_EQ(Json::Dump(JsonValue(std::string("bad \xFF byte"))), "\"bad \xEF\xBF\xBD byte\"");
}

}  // namespace
}  // namespace vk

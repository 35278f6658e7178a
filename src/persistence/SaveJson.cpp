// Reading and writing the save record and the content catalogue through the engine's ordered JSON tree.
#include "src/persistence/SaveJson.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {

using vk::JsonValue;

// Any part of the text that does not have the record's shape fails the whole read: a save that is
// only half understood is not played.
struct BadShape : std::runtime_error {
    // The readers below throw this at any depth, and the two public readers catch it, so no partly
    // filled record leaves this file.
    BadShape() : std::runtime_error("unexpected JSON shape") {}
};

JsonValue Object() { return JsonValue::MakeObject(); }

JsonValue ToJson(const Vec3d& v) {
    JsonValue j = Object();
    j.Set("x", v.x);
    j.Set("y", v.y);
    j.Set("z", v.z);
    return j;
}

JsonValue ToJson(const Location& l) {
    JsonValue j = Object();
    j.Set("name", l.name);
    j.Set("starName", l.starName);
    j.Set("sceneName", l.sceneName);
    j.Set("position", ToJson(l.position));
    j.Set("eulerAngles", vk::Json::ToJson(l.eulerAngles));
    return j;
}

// The date is nested in an object with the single key "value"; ReadPlace unpacks the same two
// levels, so both must change together.
JsonValue ToJson(const SpaceTimeLocation& s) {
    JsonValue j = Object();
    j.Set("useRealTime", s.useRealTime);
    j.Set("location", ToJson(s.location));
    JsonValue date = Object();
    date.Set("value", s.dateTime.value);
    j.Set("dateTime", std::move(date));
    return j;
}

// An absent place is written as null rather than left out, and the optional overload of Read turns
// that null back into an absent place.
JsonValue ToJson(const std::optional<SpaceTimeLocation>& s) { return s ? ToJson(*s) : JsonValue(); }

JsonValue ToJson(const std::vector<SpaceTimeLocation>& list) {
    JsonValue j = JsonValue::MakeArray();
    for (auto& s : list) j.Push(ToJson(s));
    return j;
}

void RequireObject(const JsonValue& j) {
    if (!j.GetObject()) throw BadShape();
}
// A missing key leaves `out` untouched, which is how defaults survive in the record. A key that is
// present but does not convert fails the whole read.
template <class T>
void ReadPlain(const JsonValue& j, const char* key, T& out) {
    if (const JsonValue* v = j.Find(key))
        if (!vk::Json::FromJson(*v, out)) throw BadShape();
}

// Magnitudes from here up round to infinity in single precision (the midpoint above the largest float).
constexpr double kSingleLimit = 0x1.ffffffp127;

// Only logs. The default stays because the callers skip their assignment when ReadNumber returns
// nothing.
void Refuse(const std::string& field, const std::string& why) {
    vk::Log::Warning("Ignored " + field + " in the save: " + why + "; it keeps its default");
}
std::string NumberText(double v) {
    // Nine significant digits need at most 16 characters, as in "-1.23456789e+308", so the buffer
    // has room to spare.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// A number field's value, or nothing when the field is to be refused. A null is what a non-finite number
// was once written as; neither it nor a value that does not fit the field can be played, but the rest of
// the save still can.
std::optional<double> ReadNumber(const JsonValue& j, const char* key, const std::string& field, double limit) {
    const JsonValue* v = j.Find(key);
    // A missing key is not worth a warning: the field silently keeps its default.
    if (!v) return std::nullopt;
    // Null has to be tested before the type check below, which would otherwise give up the whole
    // save for it.
    if (v->IsNull()) {
        Refuse(field, "it holds no number");
        return std::nullopt;
    }
    std::optional<double> d = v->GetDouble();
    // A value of another type, unlike a null or an oversized number, means the text is not a save
    // of this shape, so everything is rejected.
    if (!d) throw BadShape();
    // The comparison is negated so that NaN, for which every comparison is false, is refused as
    // well. The limit itself is excluded.
    if (!(std::abs(*d) < limit)) {
        Refuse(field, NumberText(*d) + " is out of range");
        return std::nullopt;
    }
    return d;
}
void ReadDouble(const JsonValue& j, const char* key, double& out, const std::string& field) {
    // With infinity as the limit every finite double passes.
    if (auto d = ReadNumber(j, key, field, HUGE_VAL)) out = *d;
}
void ReadSingle(const JsonValue& j, const char* key, float& out, const std::string& field) {
    // The check comes before the cast, so the cast can't yield infinity. For example, 3.4028235e38
    // is slightly above the largest float but rounds down to it and is kept, while 3.4028236e38
    // lies past the midpoint and is refused.
    if (auto d = ReadNumber(j, key, field, kSingleLimit)) out = static_cast<float>(*d);
}
// A field with a range takes the nearest value inside it.
void ReadSingleIn(const JsonValue& j, const char* key, float& out, float low, float high) {
    // The limit is infinity and not kSingleLimit, so that a finite number too big for a float is
    // clamped like any other: with a range of 0 to 1, 1e39 becomes 1. A null is still refused and
    // leaves the default.
    std::optional<double> d = ReadNumber(j, key, key, HUGE_VAL);
    if (!d) return;
    // Clamping is done in double precision, before the narrowing, so the cast below only sees
    // values between `low` and `high`.
    const double clamped = std::clamp(*d, double(low), double(high));
    // Clamping returns a value in range unchanged, so the exact comparison warns only when
    // something was altered.
    if (clamped != *d) vk::Log::Warning(std::string("Clamped ") + key + " in the save from " + NumberText(*d) +
                                        " to " + NumberText(clamped));
    out = static_cast<float>(clamped);
}

// Each component is read on its own: a null "y" keeps the default y while x and z still come from
// the file. A value that is not an object fails the read.
void Read(const JsonValue& j, const char* key, Vec3d& out, const std::string& field) {
    if (const JsonValue* v = j.Find(key)) {
        RequireObject(*v);
        ReadDouble(*v, "x", out.x, field + ".x");
        ReadDouble(*v, "y", out.y, field + ".y");
        ReadDouble(*v, "z", out.z, field + ".z");
    }
}
// Same as the double version, except that components too large for single precision are refused
// too.
void Read(const JsonValue& j, const char* key, vk::Vector3& out, const std::string& field) {
    if (const JsonValue* v = j.Find(key)) {
        RequireObject(*v);
        ReadSingle(*v, "x", out.x, field + ".x");
        ReadSingle(*v, "y", out.y, field + ".y");
        ReadSingle(*v, "z", out.z, field + ".z");
    }
}

Location ReadLocation(const JsonValue& j) {
    RequireObject(j);
    Location l;
    ReadPlain(j, "name", l.name);
    ReadPlain(j, "starName", l.starName);
    ReadPlain(j, "sceneName", l.sceneName);
    // The label in the warnings can't tell which place is meant, because this reader serves the
    // three current places and both lists alike.
    Read(j, "position", l.position, "position of a place");
    Read(j, "eulerAngles", l.eulerAngles, "eulerAngles of a place");
    return l;
}

// Missing keys keep the defaults of a bare SpaceTimeLocation, so an empty object reads as a place
// with no name and no real time.
SpaceTimeLocation ReadPlace(const JsonValue& j) {
    RequireObject(j);
    SpaceTimeLocation s;
    ReadPlain(j, "useRealTime", s.useRealTime);
    if (const JsonValue* v = j.Find("location")) s.location = ReadLocation(*v);
    if (const JsonValue* v = j.Find("dateTime")) {
        RequireObject(*v);
        ReadPlain(*v, "value", s.dateTime.value);
    }
    return s;
}

// There are three outcomes: a missing key leaves `out` alone, null empties it, and anything else
// must read as a place or the whole read fails.
void Read(const JsonValue& j, const char* key, std::optional<SpaceTimeLocation>& out) {
    if (const JsonValue* v = j.Find(key)) {
        if (v->IsNull()) out.reset();
        else out = ReadPlace(*v);
    }
}
// A list is read whole or not at all: one malformed entry throws, and that rejects the entire file
// rather than dropping the entry. The order of the file is kept, which History and SavedPlaces
// rely on.
void Read(const JsonValue& j, const char* key, std::vector<SpaceTimeLocation>& out) {
    if (const JsonValue* v = j.Find(key)) {
        const JsonValue::Array* a = v->GetArray();
        if (!a) throw BadShape();
        // The list in the file replaces what `out` held; it is not appended.
        out.clear();
        for (auto& e : *a) out.push_back(ReadPlace(e));
    }
}

// An asset reference is written as the identifier of its template plus the (unused) sub-object parts.
JsonValue ToJson(const vk::AssetReference& r) {
    JsonValue j = Object();
    j.Set("assetId", r.name);
    j.Set("subObjectName", "");
    j.Set("subObjectType", "");
    return j;
}
// The keys here must stay equal to those in ReadItem, since a key that is not found is no error
// there and its value would be lost without a word.
JsonValue ToJson(const ExtraContentItem& item) {
    JsonValue j = Object();
    j.Set("name", item.name);
    j.Set("unlocked", item.unlocked);
    j.Set("prefab", ToJson(item.prefab));
    j.Set("valentineAsset", item.valentineAsset);
    return j;
}
JsonValue ToJson(const std::vector<ExtraContentItem>& list) {
    JsonValue j = JsonValue::MakeArray();
    for (auto& i : list) j.Push(ToJson(i));
    return j;
}
ExtraContentItem ReadItem(const JsonValue& j) {
    RequireObject(j);
    ExtraContentItem item;
    ReadPlain(j, "name", item.name);
    ReadPlain(j, "unlocked", item.unlocked);
    if (const JsonValue* v = j.Find("prefab")) {
        // The prefab may be a plain string holding the identifier, or the object that ToJson
        // writes. Null leaves the reference as constructed, and any other type fails the read. The
        // sub-object keys are not read back.
        if (const std::string* s = v->GetString()) {
            item.prefab.name = *s;
        } else if (!v->IsNull()) {
            RequireObject(*v);
            ReadPlain(*v, "assetId", item.prefab.name);
        }
    }
    ReadPlain(j, "valentineAsset", item.valentineAsset);
    return item;
}
// Works like the reader for lists of places: a missing key changes nothing, and a bad entry fails
// the whole catalogue.
void Read(const JsonValue& j, const char* key, std::vector<ExtraContentItem>& out) {
    if (const JsonValue* v = j.Find(key)) {
        const JsonValue::Array* a = v->GetArray();
        if (!a) throw BadShape();
        out.clear();
        for (auto& e : *a) out.push_back(ReadItem(e));
    }
}

}  // namespace

// The order of the Set calls is the order of the keys in the file. A field added here needs its
// counterpart in ConfigFromJson under the same key; otherwise it is written but comes back as its
// default after each load, with no warning.
std::string ConfigToJson(const VORNAKConfig& c) {
    JsonValue j = Object();
    j.Set("name", c.name);
    j.Set("uniqueID", c.uniqueID);
    j.Set("flightMode", vk::Json::ToJson(c.flightMode));
    j.Set("mainPellux", c.mainPellux);
    j.Set("emergencyPellux", c.emergencyPellux);
    j.Set("Future", ToJson(c.Future));
    j.Set("Present", ToJson(c.Present));
    j.Set("Past", ToJson(c.Past));
    j.Set("timeDifference", c.timeDifference);
    j.Set("History", ToJson(c.History));
    j.Set("SavedPlaces", ToJson(c.SavedPlaces));
    j.Set("poweredOn", c.poweredOn);
    j.Set("lightsOn", c.lightsOn);
    j.Set("camouflageCircuitHealth", vk::Json::ToJson(c.camouflageCircuitHealth));
    j.Set("exteriorName", c.exteriorName);
    j.Set("interiorName", c.interiorName);
    j.Set("camouflageCircuitMode", vk::Json::ToJson(c.camouflageCircuitMode));
    return vk::Json::Dump(j, 4);
}

std::optional<VORNAKConfig> ConfigFromJson(std::string_view text) {
    // Text that is not JSON ends here; text that is JSON but has the wrong shape ends in the catch
    // below. The caller sees the same empty result for both.
    auto parsed = vk::Json::ParseValue(text);
    if (!parsed) return std::nullopt;
    // The record is built in a local, so when a reader throws halfway the fields already read are
    // discarded with it.
    try {
        const JsonValue& j = *parsed;
        RequireObject(j);
        VORNAKConfig c;
        ReadPlain(j, "name", c.name);
        ReadPlain(j, "uniqueID", c.uniqueID);
        ReadPlain(j, "flightMode", c.flightMode);
        ReadDouble(j, "mainPellux", c.mainPellux, "mainPellux");
        ReadDouble(j, "emergencyPellux", c.emergencyPellux, "emergencyPellux");
        Read(j, "Future", c.Future);
        Read(j, "Present", c.Present);
        Read(j, "Past", c.Past);
        ReadPlain(j, "timeDifference", c.timeDifference);
        Read(j, "History", c.History);
        Read(j, "SavedPlaces", c.SavedPlaces);
        ReadPlain(j, "poweredOn", c.poweredOn);
        ReadPlain(j, "lightsOn", c.lightsOn);
        // The health is a fraction, so 1.5 loads as 1 and -0.2 as 0, each with a warning, instead
        // of falling back to the default of 0.
        ReadSingleIn(j, "camouflageCircuitHealth", c.camouflageCircuitHealth, 0.0f, 1.0f);
        ReadPlain(j, "exteriorName", c.exteriorName);
        ReadPlain(j, "interiorName", c.interiorName);
        ReadPlain(j, "camouflageCircuitMode", c.camouflageCircuitMode);
        return c;
    } catch (const BadShape&) {
        return std::nullopt;
    }
}

std::string ExtraContentToJson(const ExtraContent& content) {
    JsonValue j = Object();
    j.Set("exteriors", ToJson(content.exteriors));
    j.Set("interiors", ToJson(content.interiors));
    return vk::Json::Dump(j, 4);
}

// Follows the same path as ConfigFromJson: parse, fill a local, and turn BadShape into an empty
// result.
std::optional<ExtraContent> ExtraContentFromJson(std::string_view text) {
    auto parsed = vk::Json::ParseValue(text);
    if (!parsed) return std::nullopt;
    try {
        RequireObject(*parsed);
        ExtraContent c;
        Read(*parsed, "exteriors", c.exteriors);
        Read(*parsed, "interiors", c.interiors);
        return c;
    } catch (const BadShape&) {
        return std::nullopt;
    }
}

// JSON values: typed reads, object and array edits, and text through nlohmann::ordered_json (kept to this file).
#include "engine/core/Json.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

namespace vk {
namespace {

using nlohmann::ordered_json;

// Deeper nesting than this is no save file: refuse it rather than recurse without bound.
constexpr int kMaxDepth = 256;

// 2^63, which a double holds exactly. The largest int64_t, 2^63 - 1, has no exact double and would
// round up to this value, so the range checks below compare with a strict less-than against it.
constexpr double kTwoTo63 = 9223372036854775808.0;

// Copies the tree recursively. Each case calls the getter of the type just switched on, which
// cannot come back empty, so the results are dereferenced unchecked.
ordered_json ToLibrary(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null: return nullptr;
        case JsonValue::Type::Bool: return *v.GetBool();
        case JsonValue::Type::Int: return *v.GetInt64();
        case JsonValue::Type::UInt: return *v.GetUInt64();
        case JsonValue::Type::Double: return *v.GetDouble();
        case JsonValue::Type::String: return *v.GetString();
        case JsonValue::Type::Array: {
            ordered_json a = ordered_json::array();
            for (const JsonValue& e : *v.GetArray()) a.push_back(ToLibrary(e));
            return a;
        }
        case JsonValue::Type::Object: {
            ordered_json o = ordered_json::object();
            // Indexing by key keeps first-insertion order; if a key occurs twice in the source
            // object, the later value takes the earlier one's place.
            for (const auto& [k, e] : *v.GetObject()) o[k] = ToLibrary(e);
            return o;
        }
    }
    return nullptr;
}

// The inverse of ToLibrary. The top value has depth 0, so nesting down to depth 256 is accepted
// and 257 makes the whole conversion fail. On failure the caller's value at this level is not
// assigned, since arrays and objects are built in a local first.
bool FromLibrary(const ordered_json& j, JsonValue& out, int depth) {
    if (depth > kMaxDepth) return false;
    switch (j.type()) {
        case ordered_json::value_t::null: out = JsonValue(); return true;
        case ordered_json::value_t::boolean: out = JsonValue(j.get<bool>()); return true;
        case ordered_json::value_t::number_integer: out = JsonValue(j.get<int64_t>()); return true;
        // The library parses non-negative integers as unsigned; the JsonValue constructor stores
        // those that fit as signed, so 7 becomes Int and only values from 2^63 up stay UInt.
        case ordered_json::value_t::number_unsigned: out = JsonValue(j.get<uint64_t>()); return true;
        case ordered_json::value_t::number_float: out = JsonValue(j.get<double>()); return true;
        case ordered_json::value_t::string: out = JsonValue(j.get_ref<const std::string&>()); return true;
        case ordered_json::value_t::array: {
            JsonValue::Array a;
            a.reserve(j.size());
            for (const auto& e : j) {
                a.emplace_back();
                if (!FromLibrary(e, a.back(), depth + 1)) return false;
            }
            out = JsonValue(std::move(a));
            return true;
        }
        case ordered_json::value_t::object: {
            JsonValue::Object o;
            o.reserve(j.size());
            for (const auto& item : j.items()) {
                // Appends without searching for the key, as the library's object already holds
                // each key once.
                o.emplace_back(item.key(), JsonValue());
                if (!FromLibrary(item.value(), o.back().second, depth + 1)) return false;
            }
            out = JsonValue(std::move(o));
            return true;
        }
        default: return false;  // binary or discarded: not from JSON text
    }
}

}  // namespace

std::optional<bool> JsonValue::GetBool() const {
    if (const bool* b = std::get_if<bool>(&v_)) return *b;
    return std::nullopt;
}

std::optional<int64_t> JsonValue::GetInt64() const {
    if (const int64_t* i = std::get_if<int64_t>(&v_)) return *i;
    if (const uint64_t* u = std::get_if<uint64_t>(&v_)) {
        if (*u <= uint64_t(std::numeric_limits<int64_t>::max())) return int64_t(*u);
        return std::nullopt;
    }
    if (const double* d = std::get_if<double>(&v_)) {
        // NaN fails the trunc comparison, and the infinities pass it but fail the range. The lower
        // bound is inclusive because -2^63 is a valid int64_t. Without the range check the cast
        // would be undefined.
        if (std::trunc(*d) == *d && *d >= -kTwoTo63 && *d < kTwoTo63) return int64_t(*d);
    }
    return std::nullopt;
}

std::optional<uint64_t> JsonValue::GetUInt64() const {
    if (const uint64_t* u = std::get_if<uint64_t>(&v_)) return *u;
    if (const int64_t* i = std::get_if<int64_t>(&v_)) {
        if (*i >= 0) return uint64_t(*i);
        return std::nullopt;
    }
    if (const double* d = std::get_if<double>(&v_)) {
        // The upper limit is 2 * 2^63 = 2^64, one past the largest uint64_t and again exact as a
        // double.
        if (std::trunc(*d) == *d && *d >= 0 && *d < 2 * kTwoTo63) return uint64_t(*d);
    }
    return std::nullopt;
}

std::optional<double> JsonValue::GetDouble() const {
    if (const double* d = std::get_if<double>(&v_)) return *d;
    if (const int64_t* i = std::get_if<int64_t>(&v_)) return double(*i);
    if (const uint64_t* u = std::get_if<uint64_t>(&v_)) return double(*u);
    return std::nullopt;
}

// A linear scan that returns the first match. The pointer refers into the member vector, so a
// later Set that appends a key may invalidate it.
const JsonValue* JsonValue::Find(std::string_view key) const {
    const Object* o = GetObject();
    if (!o) return nullptr;
    for (const auto& [k, v] : *o) {
        if (k == key) return &v;
    }
    return nullptr;
}

JsonValue& JsonValue::Set(std::string key, JsonValue value) {
    if (IsNull()) v_ = Object{};
    Object* o = GetObject();
    // A value of another kind, such as a number or an array, is discarded and replaced by an empty
    // object, not only null.
    if (!o) {
        v_ = Object{};
        o = GetObject();
    }
    for (auto& [k, v] : *o) {
        if (k == key) return v = std::move(value);
    }
    o->emplace_back(std::move(key), std::move(value));
    return o->back().second;
}

// As with Set, any value that is not an array is dropped for an empty one. The returned reference
// lasts only until the next Push may reallocate.
JsonValue& JsonValue::Push(JsonValue value) {
    Array* a = GetArray();
    if (!a) {
        v_ = Array{};
        a = GetArray();
    }
    a->push_back(std::move(value));
    return a->back();
}

namespace Json {

double FloatAsShortDouble(float f) {
    // Infinities and NaN have no decimal digits to shorten, so they pass through unchanged.
    if (!std::isfinite(f)) return double(f);
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf, f);  // shortest text that reads back as f
    double d = 0;
    std::from_chars(buf, r.ptr, d);
    // The text is shortest for a float but was read as a double, so narrowing it back checks that
    // the round trip still gives f.
    if (static_cast<float>(d) != f) {
        // The shortest text can sit so close to a rounding boundary that the double nearest to it
        // rounds to the neighbouring float; nine digits always land inside.
        r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 9);
        std::from_chars(buf, r.ptr, d);
    }
    return d;
}

std::string Dump(const JsonValue& value, int indent) {
    try {
        return ToLibrary(value).dump(indent, ' ', false, ordered_json::error_handler_t::replace);
    } catch (...) {
        return {};  // only allocation can fail here; the callers write no half text
    }
}

std::optional<JsonValue> ParseValue(std::string_view text) {
    try {
        // The last argument turns parse exceptions off, so bad text yields a discarded value,
        // tested next. The surrounding catch is still needed for failed allocations.
        ordered_json j = ordered_json::parse(text.begin(), text.end(), nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        JsonValue out;
        // Valid JSON that is nested too deeply is reported the same way as text that is not JSON.
        if (!FromLibrary(j, out, 0)) return std::nullopt;
        return out;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace Json
}  // namespace vk

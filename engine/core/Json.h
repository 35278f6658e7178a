// JSON for plain records: a small value tree, field lists declared once per record, ordered text in and out.
//
// A record lists its fields once, in the order they appear in the file:
//
//     struct Location {
//         std::string name;
//         vk::Vector3 eulerAngles;
//         VK_JSON_FIELDS(name, eulerAngles)
//     };
//
// or, for other key names or a type you cannot edit, writes the visitor by hand, or declares it
// from outside (at global scope):
//
//     template <class V> void JsonFields(V& v) { v("value", value); }
//     VK_JSON_EXTERNAL(Vec3d, x, y, z)
//
// Then vk::Json::Dump(record, 4) writes it and vk::Json::Parse<Location>(text) reads it back.
// Keys come out in declaration order; enumerations are integers; vectors are arrays; optionals are
// null when empty; a float is written as its shortest decimal form, so it reads back as the same
// float; doubles and 64-bit integers read back exactly. Reading starts from the record as it is (or
// as constructed) and overwrites only the keys present; a key whose value has the wrong JSON type
// leaves the field as it was. Parse reports text that is not JSON by returning nothing; nothing
// here throws. The JSON library itself stays inside Json.cpp.
#pragma once
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/math/Vector3.h"

namespace vk {

class JsonValue {
public:
    // Int holds every integer that fits in 64 signed bits; UInt only larger ones.
    enum class Type { Null, Bool, Int, UInt, Double, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;  // keeps insertion order

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool v) : v_(v) {}
    // Every integer type; unsigned values that fit are stored as signed so equal numbers compare equal.
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    JsonValue(I v) {
        if constexpr (std::is_signed_v<I>) {
            v_ = int64_t(v);
        } else if (uint64_t(v) <= uint64_t(std::numeric_limits<int64_t>::max())) {
            v_ = int64_t(v);
        } else {
            v_ = uint64_t(v);
        }
    }
    JsonValue(double v) : v_(v) {}
    JsonValue(const char* v) : v_(std::string(v)) {}
    JsonValue(std::string v) : v_(std::move(v)) {}
    JsonValue(std::string_view v) : v_(std::string(v)) {}
    JsonValue(Array v) : v_(std::move(v)) {}
    JsonValue(Object v) : v_(std::move(v)) {}
    static JsonValue MakeArray() { return JsonValue(Array{}); }
    static JsonValue MakeObject() { return JsonValue(Object{}); }

    Type type() const { return Type(v_.index()); }
    bool IsNull() const { return type() == Type::Null; }
    bool IsNumber() const { return type() == Type::Int || type() == Type::UInt || type() == Type::Double; }

    // Typed reads: nothing when the value is of another kind. Numbers convert among themselves when
    // the value fits exactly (5.0 reads as the integer 5; 2.5 does not).
    std::optional<bool> GetBool() const;
    std::optional<int64_t> GetInt64() const;
    std::optional<uint64_t> GetUInt64() const;
    std::optional<double> GetDouble() const;
    const std::string* GetString() const { return std::get_if<std::string>(&v_); }
    const Array* GetArray() const { return std::get_if<Array>(&v_); }
    Array* GetArray() { return std::get_if<Array>(&v_); }
    const Object* GetObject() const { return std::get_if<Object>(&v_); }
    Object* GetObject() { return std::get_if<Object>(&v_); }

    // Object access. Find returns null for a missing key or a value that is not an object; Set
    // replaces a key in place or appends it (turning a null value into an object first).
    const JsonValue* Find(std::string_view key) const;
    JsonValue& Set(std::string key, JsonValue value);
    // Array access: Push turns a null value into an array first.
    JsonValue& Push(JsonValue value);

    bool operator==(const JsonValue& o) const { return v_ == o.v_; }

private:
    std::variant<std::monostate, bool, int64_t, uint64_t, double, std::string, Array, Object> v_;
};

// Specialise (or use VK_JSON_EXTERNAL) to give a type you cannot edit a field list:
//   template <> struct vk::JsonFieldsOf<T> { template <class V> static void Visit(V& v, T& t); };
template <class T>
struct JsonFieldsOf {};

template <>
struct JsonFieldsOf<Vector2> {
    template <class V>
    static void Visit(V& v, Vector2& t) {
        v("x", t.x);
        v("y", t.y);
    }
};

template <>
struct JsonFieldsOf<Vector3> {
    template <class V>
    static void Visit(V& v, Vector3& t) {
        v("x", t.x);
        v("y", t.y);
        v("z", t.z);
    }
};

namespace Json {

// Text of a value: compact for indent < 0, else pretty-printed with that many spaces. Strings that
// are not valid UTF-8 have their bad bytes replaced by U+FFFD rather than failing.
std::string Dump(const JsonValue& value, int indent = -1);
// Nothing when the text is not one complete JSON value.
std::optional<JsonValue> ParseValue(std::string_view text);

// The double that a float's shortest decimal text reads as: written by a double-based JSON library,
// it prints as that short text ("0.1" for 0.1f, not 0.10000000149011612).
double FloatAsShortDouble(float f);

template <class T>
JsonValue ToJson(const T& value);
// Fills `out` from `j`; false when some part had the wrong type (that part keeps its old value).
template <class T>
bool FromJson(const JsonValue& j, T& out);

namespace detail {

struct Probe {
    template <class F>
    void operator()(const char*, F&) {}
};

template <class T>
concept MemberRecord = requires(T& t, Probe& p) { t.JsonFields(p); };
template <class T>
concept ExternalRecord = requires(T& t, Probe& p) { JsonFieldsOf<T>::Visit(p, t); };
template <class T>
concept Record = MemberRecord<T> || ExternalRecord<T>;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T, class V>
void VisitFields(T& record, V& visitor) {
    if constexpr (MemberRecord<T>) {
        record.JsonFields(visitor);
    } else {
        JsonFieldsOf<T>::Visit(visitor, record);
    }
}

struct Writer {
    JsonValue::Object* object;
    template <class F>
    void operator()(const char* key, const F& field) {
        object->emplace_back(key, ToJson(field));
    }
};

struct Reader {
    const JsonValue* object;
    bool ok = true;
    template <class F>
    void operator()(const char* key, F& field) {
        if (const JsonValue* v = object->Find(key)) ok = FromJson(*v, field) && ok;
    }
};

template <class I>
bool ReadInteger(const JsonValue& j, I& out) {
    if constexpr (std::is_signed_v<I>) {
        auto v = j.GetInt64();
        if (!v || *v < int64_t(std::numeric_limits<I>::min()) || *v > int64_t(std::numeric_limits<I>::max())) {
            return false;
        }
        out = I(*v);
    } else {
        auto v = j.GetUInt64();
        if (!v || *v > uint64_t(std::numeric_limits<I>::max())) return false;
        out = I(*v);
    }
    return true;
}

}  // namespace detail

template <class T>
JsonValue ToJson(const T& value) {
    using namespace detail;
    if constexpr (std::is_same_v<T, JsonValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return JsonValue(value);
    } else if constexpr (std::is_enum_v<T>) {
        return ToJson(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>) {
            return JsonValue(int64_t(value));
        } else {
            return JsonValue(uint64_t(value));
        }
    } else if constexpr (std::is_same_v<T, float>) {
        return JsonValue(FloatAsShortDouble(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        return JsonValue(double(value));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return JsonValue(std::string_view(value));
    } else if constexpr (IsOptional<T>::value) {
        return value ? ToJson(*value) : JsonValue();
    } else if constexpr (IsVector<T>::value) {
        JsonValue::Array a;
        a.reserve(value.size());
        for (const auto& e : value) a.push_back(ToJson(e));
        return JsonValue(std::move(a));
    } else if constexpr (IsStringMap<T>::value) {
        JsonValue::Object o;
        for (const auto& [k, e] : value) o.emplace_back(k, ToJson(e));
        return JsonValue(std::move(o));
    } else {
        static_assert(Record<T>, "declare the type's fields with VK_JSON_FIELDS or VK_JSON_EXTERNAL");
        JsonValue::Object o;
        Writer w{&o};
        VisitFields(const_cast<T&>(value), w);  // the writer only reads
        return JsonValue(std::move(o));
    }
}

template <class T>
bool FromJson(const JsonValue& j, T& out) {
    using namespace detail;
    if constexpr (std::is_same_v<T, JsonValue>) {
        out = j;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        auto v = j.GetBool();
        if (v) out = *v;
        return v.has_value();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(j, raw)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(j, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        auto v = j.GetDouble();
        if (v) out = static_cast<T>(*v);
        return v.has_value();
    } else if constexpr (std::is_same_v<T, std::string>) {
        const std::string* s = j.GetString();
        if (s) out = *s;
        return s != nullptr;
    } else if constexpr (IsOptional<T>::value) {
        if (j.IsNull()) {
            out.reset();
            return true;
        }
        if (!out) out.emplace();
        return FromJson(j, *out);
    } else if constexpr (IsVector<T>::value) {
        const JsonValue::Array* a = j.GetArray();
        if (!a) return false;
        T result;
        result.reserve(a->size());
        bool ok = true;
        for (const JsonValue& e : *a) {
            result.emplace_back();
            ok = FromJson(e, result.back()) && ok;
        }
        out = std::move(result);
        return ok;
    } else if constexpr (IsStringMap<T>::value) {
        const JsonValue::Object* o = j.GetObject();
        if (!o) return false;
        T result;
        bool ok = true;
        for (const auto& [k, e] : *o) ok = FromJson(e, result[k]) && ok;
        out = std::move(result);
        return ok;
    } else {
        static_assert(Record<T>, "declare the type's fields with VK_JSON_FIELDS or VK_JSON_EXTERNAL");
        if (!j.GetObject()) return false;
        Reader r{&j};
        VisitFields(out, r);
        return r.ok;
    }
}

template <class T>
std::string Dump(const T& record, int indent = -1) {
    return Dump(ToJson(record), indent);
}

// Overwrites the fields of `record` that the text holds; false when the text is not JSON or not of
// the record's shape at the top (a record needs an object). Wrongly typed fields are skipped.
template <class T>
bool ParseInto(std::string_view text, T& record) {
    auto j = ParseValue(text);
    if (!j) return false;
    if constexpr (detail::Record<T>) {
        if (!j->GetObject()) return false;
    }
    FromJson(*j, record);
    return true;
}

// A record built with its construction defaults, then filled from the text; nothing when the
// text is not JSON (truncated, empty) or its top level is not an object.
template <class T>
std::optional<T> Parse(std::string_view text) {
    T record{};
    if (!ParseInto(text, record)) return std::nullopt;
    return record;
}

}  // namespace Json
}  // namespace vk

// ---- Field-list macros ----
#define VK_JSON_DETAIL_EXPAND(...) __VA_ARGS__
#define VK_JSON_DETAIL_FIELD(f) v_(#f, f);
#define VK_JSON_DETAIL_EXT_FIELD(f) v_(#f, t_.f);

// Applies M to each of up to 32 arguments.
#define VK_JSON_DETAIL_MAP(M, ...) \
    VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_PICK(__VA_ARGS__, VK_JSON_DETAIL_32, VK_JSON_DETAIL_31, VK_JSON_DETAIL_30, \
        VK_JSON_DETAIL_29, VK_JSON_DETAIL_28, VK_JSON_DETAIL_27, VK_JSON_DETAIL_26, VK_JSON_DETAIL_25,              \
        VK_JSON_DETAIL_24, VK_JSON_DETAIL_23, VK_JSON_DETAIL_22, VK_JSON_DETAIL_21, VK_JSON_DETAIL_20,              \
        VK_JSON_DETAIL_19, VK_JSON_DETAIL_18, VK_JSON_DETAIL_17, VK_JSON_DETAIL_16, VK_JSON_DETAIL_15,              \
        VK_JSON_DETAIL_14, VK_JSON_DETAIL_13, VK_JSON_DETAIL_12, VK_JSON_DETAIL_11, VK_JSON_DETAIL_10,              \
        VK_JSON_DETAIL_9, VK_JSON_DETAIL_8, VK_JSON_DETAIL_7, VK_JSON_DETAIL_6, VK_JSON_DETAIL_5, VK_JSON_DETAIL_4,  \
        VK_JSON_DETAIL_3, VK_JSON_DETAIL_2, VK_JSON_DETAIL_1)(M, __VA_ARGS__))
#define VK_JSON_DETAIL_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, \
                            _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, NAME, ...)             \
    NAME
#define VK_JSON_DETAIL_1(M, a) M(a)
#define VK_JSON_DETAIL_2(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_1(M, __VA_ARGS__))
#define VK_JSON_DETAIL_3(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_2(M, __VA_ARGS__))
#define VK_JSON_DETAIL_4(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_3(M, __VA_ARGS__))
#define VK_JSON_DETAIL_5(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_4(M, __VA_ARGS__))
#define VK_JSON_DETAIL_6(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_5(M, __VA_ARGS__))
#define VK_JSON_DETAIL_7(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_6(M, __VA_ARGS__))
#define VK_JSON_DETAIL_8(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_7(M, __VA_ARGS__))
#define VK_JSON_DETAIL_9(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_8(M, __VA_ARGS__))
#define VK_JSON_DETAIL_10(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_9(M, __VA_ARGS__))
#define VK_JSON_DETAIL_11(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_10(M, __VA_ARGS__))
#define VK_JSON_DETAIL_12(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_11(M, __VA_ARGS__))
#define VK_JSON_DETAIL_13(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_12(M, __VA_ARGS__))
#define VK_JSON_DETAIL_14(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_13(M, __VA_ARGS__))
#define VK_JSON_DETAIL_15(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_14(M, __VA_ARGS__))
#define VK_JSON_DETAIL_16(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_15(M, __VA_ARGS__))
#define VK_JSON_DETAIL_17(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_16(M, __VA_ARGS__))
#define VK_JSON_DETAIL_18(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_17(M, __VA_ARGS__))
#define VK_JSON_DETAIL_19(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_18(M, __VA_ARGS__))
#define VK_JSON_DETAIL_20(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_19(M, __VA_ARGS__))
#define VK_JSON_DETAIL_21(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_20(M, __VA_ARGS__))
#define VK_JSON_DETAIL_22(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_21(M, __VA_ARGS__))
#define VK_JSON_DETAIL_23(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_22(M, __VA_ARGS__))
#define VK_JSON_DETAIL_24(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_23(M, __VA_ARGS__))
#define VK_JSON_DETAIL_25(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_24(M, __VA_ARGS__))
#define VK_JSON_DETAIL_26(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_25(M, __VA_ARGS__))
#define VK_JSON_DETAIL_27(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_26(M, __VA_ARGS__))
#define VK_JSON_DETAIL_28(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_27(M, __VA_ARGS__))
#define VK_JSON_DETAIL_29(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_28(M, __VA_ARGS__))
#define VK_JSON_DETAIL_30(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_29(M, __VA_ARGS__))
#define VK_JSON_DETAIL_31(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_30(M, __VA_ARGS__))
#define VK_JSON_DETAIL_32(M, a, ...) M(a) VK_JSON_DETAIL_EXPAND(VK_JSON_DETAIL_31(M, __VA_ARGS__))

// Inside a record: its JSON fields, in file order, each keyed by its own name.
#define VK_JSON_FIELDS(...)                                          \
    template <class VkJsonVisitor_>                                  \
    void JsonFields(VkJsonVisitor_& v_) {                            \
        VK_JSON_DETAIL_MAP(VK_JSON_DETAIL_FIELD, __VA_ARGS__)        \
    }

// At global scope: the JSON fields of a type declared elsewhere (fully qualify the type).
#define VK_JSON_EXTERNAL(Type, ...)                                  \
    template <>                                                      \
    struct vk::JsonFieldsOf<Type> {                                  \
        template <class VkJsonVisitor_>                              \
        static void Visit(VkJsonVisitor_& v_, Type& t_) {            \
            VK_JSON_DETAIL_MAP(VK_JSON_DETAIL_EXT_FIELD, __VA_ARGS__) \
        }                                                            \
    };

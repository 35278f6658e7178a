// Composite formatting, .NET's string.Format: "{0:00}:{1:00}" with numbers, text, dates and time spans.
#pragma once
#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/text/Culture.h"
#include "engine/text/DateTime.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/TimeSpan.h"

namespace vk {

// One argument of a composite format. It borrows text (string_view): it lives only for the call.
class FormatArg {
public:
    enum class Kind { Int, UInt, Float, Double, Bool, Char, Text, Date, Span };

    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, char>)
    FormatArg(I v) : bits_(int(sizeof(I) * 8)) {
        if constexpr (std::is_signed_v<I>) {
            kind_ = Kind::Int;
            i_ = v;
        } else {
            kind_ = Kind::UInt;
            u_ = v;
        }
    }
    FormatArg(bool v) : kind_(Kind::Bool), i_(v) {}
    FormatArg(char v) : kind_(Kind::Char), i_(v) {}
    FormatArg(float v) : kind_(Kind::Float), f_(v) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    FormatArg(long double v) : kind_(Kind::Double), d_(double(v)) {}
    FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::Text), text_(v) {}
    FormatArg(const DateTime& v) : kind_(Kind::Date), date_(v) {}
    FormatArg(const TimeSpan& v) : kind_(Kind::Span), span_(v) {}

    Kind kind() const { return kind_; }
    // The argument written with a format item's pattern ("" when the item has none). Text ignores
    // the pattern; bool writes "True"/"False".
    std::string Format(std::string_view pattern, const Culture& culture) const;

private:
    Kind kind_ = Kind::Int;
    int bits_ = 64;
    union {
        int64_t i_ = 0;
        uint64_t u_;
        float f_;
        double d_;
    };
    std::string_view text_;
    DateTime date_;
    TimeSpan span_;
};

// Items are "{index}", "{index:pattern}", "{index,width}" and "{index,width:pattern}" (a negative width
// aligns left); "{{" and "}}" write braces. An item that is malformed or names a missing argument is
// copied as it stands instead of failing.
std::string StringFormatArgs(const Culture& culture, std::string_view format, std::span<const FormatArg> args);

// string.Format with the device culture, or with the culture given first.
template <class... A>
std::string StringFormat(std::string_view format, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return StringFormatArgs(Culture::Device(), format, list);
}

template <class... A>
std::string StringFormat(const Culture& culture, std::string_view format, const A&... args) {
    const std::array<FormatArg, sizeof...(A)> list{FormatArg(args)...};
    return StringFormatArgs(culture, format, list);
}

}  // namespace vk

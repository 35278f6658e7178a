// Composite formatting: parsing of "{index,width:pattern}" items and writing each argument.
#include "engine/text/StringFormat.h"

#include <cstdlib>

namespace vk {

// Expands a composite format in one pass from left to right. StringFormatArgs copies literal text,
// cuts out each item's body and lets ParseItem split it into index, width and pattern; the chosen
// argument then writes itself through Format and the result is padded to the width. Format
// switches on kind_, which tells which union member holds the value; bool and char share i_ with
// the signed integers. A new kind therefore needs its case here as well as its constructor.
std::string FormatArg::Format(std::string_view pattern, const Culture& culture) const {
    switch (kind_) {
        case Kind::Int: return FormatInteger(i_, bits_, pattern, culture);
        case Kind::UInt: return FormatInteger(u_, bits_, pattern, culture);
        case Kind::Float: return FormatNumber(f_, pattern, culture);
        case Kind::Double: return FormatNumber(d_, pattern, culture);
        case Kind::Bool: return i_ ? "True" : "False";
        case Kind::Char: return std::string(1, char(i_));
        case Kind::Text: return std::string(text_);
        case Kind::Date: return date_.ToString(pattern, culture);
        case Kind::Span: return span_.ToString(pattern.empty() ? std::string_view("c") : pattern, culture);
    }
    return {};
}

namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte "é" takes one
// column of the width.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char ch : s) {
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    }
    return n;
}

// The pattern is a view into the body given to ParseItem, so that string must outlive the item. A
// width of 0 means no padding.
struct Item {
    size_t index = 0;
    long width = 0;
    std::string_view pattern;
};

// Parses the inside of one item, "0", "1,-5", "2:00", "3,8:N2".
bool ParseItem(std::string_view body, Item& item) {
    size_t i = 0;
    auto skipBlanks = [&]() {
        while (i < body.size() && body[i] == ' ') ++i;
    };
    size_t start = i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
        item.index = item.index * 10 + size_t(body[i] - '0');
        // Checking after each digit keeps the next multiplication from overflowing, however long
        // the digit run is.
        if (item.index > 1'000'000) return false;
        ++i;
    }
    // Blanks are skipped only after the index, so "{ 0}" is rejected just like "{}".
    if (i == start) return false;
    skipBlanks();
    if (i < body.size() && body[i] == ',') {
        ++i;
        skipBlanks();
        bool negative = false;
        if (i < body.size() && body[i] == '-') {
            negative = true;
            ++i;
        }
        size_t wstart = i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            item.width = item.width * 10 + (body[i] - '0');
            if (item.width > 1'000'000) return false;
            ++i;
        }
        if (i == wstart) return false;
        if (negative) item.width = -item.width;
        skipBlanks();
    }
    if (i < body.size()) {
        if (body[i] != ':') return false;
        // Everything after the first colon belongs to the pattern: "2:hh:mm" gives index 2 and
        // "hh:mm".
        item.pattern = body.substr(i + 1);
    }
    return true;
}

}  // namespace

std::string StringFormatArgs(const Culture& culture, std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size();) {
        char ch = format[i];
        if (ch == '}') {
            out += '}';
            i += i + 1 < format.size() && format[i + 1] == '}' ? 2 : 1;
            continue;
        }
        if (ch != '{') {
            out += ch;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        // After the ':' a pattern may hold escaped braces "}}"; before it, the first '}' ends the item.
        std::string body;
        size_t j = i + 1;
        bool closed = false, inPattern = false;
        while (j < format.size()) {
            if (format[j] == ':') inPattern = true;
            if (format[j] == '}') {
                if (inPattern && j + 1 < format.size() && format[j + 1] == '}') {
                    body += '}';
                    j += 2;
                    continue;
                }
                closed = true;
                break;
            }
            if (format[j] == '{' && j + 1 < format.size() && format[j + 1] == '{') {
                body += '{';
                j += 2;
                continue;
            }
            body += format[j++];
        }
        Item item;
        // ParseItem must run before the range check because it fills the index. A rejected item is
        // copied from the format, not from body, so its doubled braces survive; an unclosed one
        // takes the rest of the format with it.
        if (!closed || !ParseItem(body, item) || item.index >= args.size()) {
            size_t end = closed ? j + 1 : format.size();
            out.append(format.substr(i, end - i));
            i = end;
            continue;
        }
        std::string text = args[item.index].Format(item.pattern, culture);
        size_t width = size_t(std::labs(item.width));
        size_t len = CodePoints(text);
        // The test guards the unsigned subtraction, which would wrap for longer text; such text is
        // written whole. With 7, "{0,3}" gives "  7" and "{0,-3}" gives "7  ".
        if (len < width && item.width > 0) out.append(width - len, ' ');
        out += text;
        if (len < width && item.width < 0) out.append(width - len, ' ');
        i = j + 1;
    }
    return out;
}

}  // namespace vk

// .NET-style number formatting and parsing over exact decimal digits.
#include "engine/text/NumberFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace vk {
namespace {

// Every double is m x 2^e with m < 2^53, so its exact decimal expansion has at most 767 significant digits
// (reached just under the smallest normal value, where e = -1074) and an integral one at most 309.
constexpr size_t kMaxDigits = 767;

// A decimal number as .NET's formatter holds it: value = 0.d1d2d3... x 10^scale. The digits are held in place,
// so that formatting a number never reaches for the heap for them; one holder serves a whole call, filled and
// rounded where it stands (it is never copied).
class Digits {
public:
    // Kept even when the value is zero, so General can write "-0" while Fixed, Scientific and
    // CustomSection drop the sign of a zero.
    bool negative = false;
    // Number of digits before the decimal point: 123.45 holds "12345" with scale 3, and 0.00123
    // holds "123" with scale -2. A zero has scale 0, which IntPart and the scale changes rely on.
    int scale = 0;

    Digits() = default;
    Digits(const Digits&) = delete;
    Digits& operator=(const Digits&) = delete;

    // Significant digits: no leading zeros, no trailing zeros; empty for zero.
    std::string_view View() const { return {digits_.data(), size_}; }
    size_t Size() const { return size_; }
    // No bounds check: the caller keeps i below Size().
    char operator[](size_t i) const { return digits_[i]; }
    bool IsZero() const { return size_ == 0; }

    // Replaces the digits only; the sign and scale stay as they were, so the caller sets those
    // itself.
    void Set(std::string_view text) {
        size_ = 0;
        Append(text);
    }
    // Past the capacity nothing is kept; no double's expansion gets there.
    void Append(std::string_view text) {
        // size_ never exceeds kMaxDigits, so the subtraction cannot wrap around.
        const size_t n = std::min(text.size(), kMaxDigits - size_);
        std::copy_n(text.data(), n, digits_.data() + size_);
        size_ += n;
    }
    // Keeps the first `count` digits.
    void Truncate(size_t count) { size_ = std::min(size_, count); }
    // Raises digit i by one (the caller knows it is not a 9).
    void Increment(size_t i) { ++digits_[i]; }

private:
    // Left uninitialised on purpose of cost: only the first size_ characters hold digits, and View
    // exposes no more than those.
    std::array<char, kMaxDigits> digits_;
    size_t size_ = 0;
};

// Restores the rule that no trailing zeros are stored. The scale does not move when zeros are cut:
// "1200" with scale 4 becomes "12" with scale 4, still 1200. If nothing is left the scale goes
// back to 0.
void Trim(Digits& n) {
    size_t end = n.View().find_last_not_of('0');
    n.Truncate(end == std::string_view::npos ? 0 : end + 1);
    if (n.IsZero()) n.scale = 0;
}

// "00123.4500" -> digits "12345", scale 3.
void FromFixed(std::string_view s, bool negative, Digits& n) {
    // The holder is reset first, so the early return for an all-zero text leaves a proper zero
    // that still carries its sign.
    n.negative = negative;
    n.scale = 0;
    n.Set({});
    size_t dot = s.find('.');
    std::string_view ip = s.substr(0, dot);
    std::string_view fp = dot == std::string_view::npos ? std::string_view{} : s.substr(dot + 1);
    size_t nz = ip.find_first_not_of('0');
    if (nz != std::string_view::npos) {
        n.Set(ip.substr(nz));
        n.Append(fp);
        // Counts the integer digits after the leading zeros, and is set before Trim so that zeros
        // at the end of an integer still count.
        n.scale = int(ip.size() - nz);
    } else {
        // The value is below 1, so zeros right after the point turn into a negative scale:
        // "0.00123" has two of them, giving "123" with scale -2.
        size_t fz = fp.find_first_not_of('0');
        if (fz == std::string_view::npos) return;
        n.Set(fp.substr(fz));
        n.scale = -int(fz);
    }
    Trim(n);
}

// Every binary double has a finite decimal expansion; asking for exactly as many decimals as the
// lowest set bit needs makes to_chars write it without rounding.
void ExactDigits(double v, Digits& n) {
    // signbit also sees the sign of minus zero, which a comparison with 0 would miss.
    bool negative = std::signbit(v);
    double a = std::fabs(v);
    if (a == 0) {
        FromFixed({}, negative, n);
        return;
    }
    int e2 = 0;
    double f = std::frexp(a, &e2);
    // frexp gives f in [0.5, 1), so f x 2^53 is a whole number and the conversion loses nothing; a
    // equals mantissa x 2^(e2 - 53).
    auto mantissa = static_cast<uint64_t>(std::ldexp(f, 53));
    // Exponent of the lowest set bit. A value whose lowest bit is 2^-k needs exactly k decimals.
    // For 0.75, e2 is 0 and the mantissa is 3 x 2^51, so e = 0 - 53 + 51 = -2 and two decimals are
    // asked for.
    int e = e2 - 53 + std::countr_zero(mantissa);
    int precision = e < 0 ? -e : 0;
    // The longest text is "0." followed by 1074 decimals, for the smallest subnormal values, so
    // the result of to_chars fits.
    char buf[1600];
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, precision);
    FromFixed(std::string_view(buf, size_t(r.ptr - buf)), negative, n);
}

// The shortest digits that read back as the same value of type T.
template <class T>
void ShortestDigits(T v, Digits& n) {
    bool negative = std::signbit(v);
    T a = std::fabs(v);
    if (a == 0) {
        FromFixed({}, negative, n);
        return;
    }
    char buf[64];
    // Without a precision to_chars picks the shortest text for T itself. That is why the float
    // case is not widened first: 0.1f gives "1", not the longer digits of its double value.
    auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    std::string_view s(buf, size_t(r.ptr - buf));
    size_t e = s.find('e');
    n.negative = negative;
    // "d.ddd": the lead digit, then the ones after the point.
    std::string_view mantissa = s.substr(0, e);
    n.Set(mantissa.substr(0, 1));
    // A one-digit mantissa such as the one in "5e-07" has no point, so there is nothing to append.
    if (mantissa.size() > 2) n.Append(mantissa.substr(2));
    std::string_view ex = s.substr(e + 1);
    bool expNegative = ex.front() == '-';
    // from_chars does not accept a plus sign, so the sign is taken off and applied by hand.
    if (ex.front() == '+' || ex.front() == '-') ex.remove_prefix(1);
    int exponent = 0;
    std::from_chars(ex.data(), ex.data() + ex.size(), exponent);
    // The text has one digit before the point and the holder has none, hence the extra 1: 123.45
    // is "1.2345e+02", which becomes "12345" with scale 3.
    n.scale = (expNegative ? -exponent : exponent) + 1;
    Trim(n);
}

// The sign comes separately so that the magnitude of the lowest int64_t, which has no positive
// int64_t, still fits.
void IntegerDigits(uint64_t magnitude, bool negative, Digits& n) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude);
    FromFixed(std::string_view(buf, size_t(r.ptr - buf)), negative, n);
}

// Keeps `pos` significant digits, rounding half away from zero on the digits (which are exact).
void RoundAt(Digits& n, int pos) {
    // There are no more digits than wanted, so nothing has to be rounded.
    if (pos >= int(n.Size())) return;
    // The cut lies left of the first digit's own neighbour, so the value is under a tenth of the
    // last kept unit and becomes zero: 0.004 to one decimal has scale -2 and pos -1.
    if (pos < 0) {
        n.Truncate(0);
        n.scale = 0;
        return;
    }
    // The first dropped digit alone decides. With pos 0 no digit is kept, but the value can still
    // round up into one: 0.05 to one decimal becomes 0.1.
    bool up = n[size_t(pos)] >= '5';
    n.Truncate(size_t(pos));
    if (up) {
        int i = pos - 1;
        while (i >= 0 && n[size_t(i)] == '9') --i;
        // Only nines were kept, so the carry makes a new leading digit: 999 to two digits becomes
        // "1" with scale 4, that is 1000.
        if (i < 0) {
            n.Set("1");
            n.scale += 1;
        } else {
            n.Increment(size_t(i));
            // The nines that were passed over turn into zeros, which are dropped instead of
            // written: 1996 to three digits becomes "2" with scale 4.
            n.Truncate(size_t(i) + 1);
        }
    }
    // Cutting can expose zeros ("1004" to three digits leaves "100") or leave no digit at all, so
    // the holder is normalised again.
    Trim(n);
}

// Integer digits without sign, or an empty string for a value below 1; callers that want a "0" add
// it. Zeros that Trim removed are put back: "12" with scale 4 gives "1200".
std::string IntPart(const Digits& n) {
    if (n.scale <= 0) return {};
    std::string s(n.View().substr(0, size_t(n.scale)));
    s.append(size_t(n.scale) - s.size(), '0');
    return s;
}

// Exactly `count` decimals, cut and not rounded, so callers run RoundAt first. A negative index
// stands for a zero between the point and the first digit: "5" with scale -1 and count 2 gives
// "05".
std::string FracPart(const Digits& n, int count) {
    std::string s;
    s.reserve(size_t(std::max(count, 0)));
    for (int k = 0; k < count; ++k) {
        int idx = n.scale + k;
        s += idx >= 0 && idx < int(n.Size()) ? n[size_t(idx)] : '0';
    }
    return s;
}

// Whether a group separator goes between an integer digit and the `right` digits after it.
bool GroupBoundary(int right, const Culture& c) {
    // A group size of zero or less turns grouping off. The second test also keeps a separator from
    // following the last digit, where `right` is 0.
    if (c.groupSize <= 0 || right < c.groupSize) return false;
    // The secondary size applies to every group left of the first. With sizes 3 and 2, boundaries
    // fall at 3, 5, 7 digits from the right, so 1234567 becomes 12,34,567.
    int secondary = c.secondaryGroupSize > 0 ? c.secondaryGroupSize : c.groupSize;
    return (right - c.groupSize) % secondary == 0;
}

std::string Grouped(const std::string& digits, const Culture& c) {
    std::string out;
    int len = int(digits.size());
    for (int i = 0; i < len; ++i) {
        out += digits[size_t(i)];
        if (GroupBoundary(len - 1 - i, c)) out += c.groupSeparator;
    }
    return out;
}

// Writes the digits it is given without rounding; `maxDigits` only decides when to switch to an
// exponent, so callers round beforehand if they need to.
std::string General(const Digits& n, int maxDigits, char expChar, const Culture& c) {
    std::string out = n.negative ? c.negativeSign : std::string();
    if (n.IsZero()) return out + "0";
    // A small value stays in plain notation down to 0.0001 (scale -3); 0.00001 has scale -4 and is
    // written as 1E-05.
    bool scientific = n.scale > maxDigits || n.scale < -3;
    int digPos = scientific ? 1 : n.scale;
    size_t i = 0;
    if (digPos > 0) {
        // Runs out of digits when the number ends in zeros, which were not stored, and fills them
        // in.
        for (int k = 0; k < digPos; ++k) out += i < n.Size() ? n[i++] : '0';
    } else {
        out += '0';
    }
    if (i < n.Size() || digPos < 0) {
        out += c.decimalSeparator;
        // Zeros between the point and the first digit: 0.0001 has digPos -3, giving "0." then
        // "000" then "1".
        for (; digPos < 0; ++digPos) out += '0';
        out += n.View().substr(i);
    }
    if (scientific) {
        // One digit stands before the point here, against none in the holder, so the exponent is
        // one less than the scale.
        int exponent = n.scale - 1;
        out += expChar;
        out += exponent < 0 ? c.negativeSign : c.positiveSign;
        std::string e = std::to_string(std::abs(exponent));
        // At least two exponent digits here, while Scientific pads to three.
        if (e.size() < 2) e.insert(0, 2 - e.size(), '0');
        out += e;
    }
    return out;
}

std::string Fixed(Digits& n, int decimals, bool grouped, const Culture& c) {
    // The last wanted decimal is at significant digit scale + decimals: 1234.567 to two decimals
    // keeps 4 + 2 = 6 digits. A carry can change the scale, so the integer part is read only
    // afterwards.
    RoundAt(n, n.scale + decimals);
    // Tested after rounding, so -0.001 with two decimals gives "0.00" and not "-0.00".
    std::string out = n.negative && !n.IsZero() ? c.negativeSign : std::string();
    std::string ip = IntPart(n);
    if (ip.empty()) ip = "0";
    out += grouped ? Grouped(ip, c) : ip;
    if (decimals > 0) out += c.decimalSeparator + FracPart(n, decimals);
    return out;
}

std::string Scientific(Digits& n, int decimals, char expChar, const Culture& c) {
    // One digit before the point plus the decimals. A carry moves the scale and so the exponent:
    // 9.99 with one decimal becomes 1.0E+001.
    RoundAt(n, decimals + 1);
    std::string out = n.negative && !n.IsZero() ? c.negativeSign : std::string();
    out += n.IsZero() ? '0' : n[0];
    if (decimals > 0) {
        out += c.decimalSeparator;
        for (int k = 1; k <= decimals; ++k) out += k < int(n.Size()) ? n[size_t(k)] : '0';
    }
    int exponent = n.IsZero() ? 0 : n.scale - 1;
    out += expChar;
    out += exponent < 0 ? c.negativeSign : c.positiveSign;
    std::string e = std::to_string(std::abs(exponent));
    if (e.size() < 3) e.insert(0, 3 - e.size(), '0');
    return out + e;
}

std::string Percent(Digits& n, int decimals, const Culture& c) {
    // Multiplies by 100 before rounding, so the decimals count in the percent value. Zero is
    // skipped because a scale of 2 without digits would make IntPart return "00".
    if (!n.IsZero()) n.scale += 2;
    return Fixed(n, decimals, true, c) + (c.percentWithSpace ? " " : "") + c.percentSymbol;
}

// ---- Custom patterns ----

struct Token {
    enum Kind { Zero, Hash, Point, Comma, Percent, PerMille, Literal } kind;
    // Used by Literal tokens only. It points into the pattern, so a token must not be used after
    // the pattern's text is gone.
    std::string_view text;
};

constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// Length of a character judged by its first byte. A stray continuation byte counts as 1, so
// scanning moves forward on malformed text too.
size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Into the caller's list (cleared first), whose storage a warm caller reuses.
void Tokenize(std::string_view s, std::vector<Token>& out) {
    out.clear();
    // No increment in the loop head: every branch moves i by the length of what it consumed.
    for (size_t i = 0; i < s.size();) {
        char ch = s[i];
        switch (ch) {
            case '0': out.push_back({Token::Zero, {}}); ++i; continue;
            case '#': out.push_back({Token::Hash, {}}); ++i; continue;
            case '.': out.push_back({Token::Point, {}}); ++i; continue;
            case ',': out.push_back({Token::Comma, {}}); ++i; continue;
            case '%': out.push_back({Token::Percent, {}}); ++i; continue;
            case '\'':
            case '"': {
                size_t end = s.find(ch, i + 1);
                // An unclosed quote runs to the end of the section. i then ends up past the size,
                // which stops the loop.
                if (end == std::string_view::npos) end = s.size();
                out.push_back({Token::Literal, s.substr(i + 1, end - i - 1)});
                i = end + 1;
                continue;
            }
            case '\\': {
                // A lone backslash at the end is dropped.
                if (i + 1 >= s.size()) { ++i; continue; }
                // An escape covers a whole UTF-8 character, not one byte; the minimum keeps a
                // cut-off sequence inside the text.
                size_t len = std::min(Utf8Length(static_cast<unsigned char>(s[i + 1])), s.size() - i - 1);
                out.push_back({Token::Literal, s.substr(i + 1, len)});
                i += 1 + len;
                continue;
            }
            default: break;
        }
        // Checked outside the switch because the sign takes several bytes and a case can match
        // only one.
        if (s.substr(i, kPerMille.size()) == kPerMille) {
            out.push_back({Token::PerMille, {}});
            i += kPerMille.size();
            continue;
        }
        size_t len = std::min(Utf8Length(static_cast<unsigned char>(ch)), s.size() - i);
        out.push_back({Token::Literal, s.substr(i, len)});
        i += len;
    }
}

// At most three sections, so they are held in place rather than in a vector.
struct Sections {
    std::array<std::string_view, 3> part;
    size_t count = 0;
    size_t size() const { return count; }
    std::string_view operator[](size_t i) const { return part[i]; }
    // Does not check for room; SplitSections keeps to three by no longer splitting after two.
    void push_back(std::string_view v) { part[count++] = v; }
};

// Splits at semicolons outside quotes and escapes, and always returns at least one section.
// Semicolons after the second stay in the third section, where Tokenize makes them literals.
Sections SplitSections(std::string_view s) {
    Sections out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        if (quote) {
            if (ch == quote) quote = 0;
        } else if (ch == '\'' || ch == '"') {
            quote = ch;
        } else if (ch == '\\') {
            // Skips the escaped character so that an escaped semicolon or quote has no effect
            // here. Quotes and escapes must be read as in Tokenize, or the two would disagree on
            // where a literal ends.
            ++i;
        } else if (ch == ';' && out.size() < 2) {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(s.substr(start));
    return out;
}

// Formats one section; `withSign` adds the negative sign (not for the negative section, which writes
// its own). Returns false in `nonZero` when the number rounded to zero.
std::string CustomSection(Digits& n, std::string_view section, bool withSign, const Culture& c, bool& nonZero) {
    // Sections are formatted one at a time (nothing here calls back out), so one list per thread serves all.
    thread_local std::vector<Token> tokens;
    Tokenize(section, tokens);
    // The first pass only measures. Positions count placeholders: firstDigit is the index of the
    // first '0', lastDigit is one past the last '0', and decimalPos is the number of placeholders
    // before the point. For "#,##0.00" they end as 3, 6 and 4.
    int digitCount = 0, decimalPos = -1, firstDigit = 0x7FFFFFFF, lastDigit = 0;
    int thousandPos = -1, thousandCount = 0, scaleAdjust = 0;
    bool thousandSeps = false;
    for (const Token& t : tokens) {
        switch (t.kind) {
            case Token::Hash: ++digitCount; break;
            case Token::Zero:
                if (firstDigit == 0x7FFFFFFF) firstDigit = digitCount;
                ++digitCount;
                lastDigit = digitCount;
                break;
            case Token::Point:
                if (decimalPos < 0) decimalPos = digitCount;
                break;
            case Token::Comma:
                // Commas before the first placeholder or after the point have no effect.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        // Another comma at the same place only adds to the count. If placeholders
                        // came in between, the earlier comma stood inside the number and asks for
                        // grouping.
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            // Each unquoted percent sign multiplies the value by 100 and each per mille sign by
            // 1000, by shifting the scale.
            case Token::Percent: scaleAdjust += 2; break;
            case Token::PerMille: scaleAdjust += 3; break;
            case Token::Literal: break;
        }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
        // Commas directly before the point, or after the last placeholder when there is no point,
        // divide by 1000 each: "0,," writes 1234567 as 1. Commas further left turn on grouping.
        if (thousandPos == decimalPos) {
            scaleAdjust -= 3 * thousandCount;
        } else {
            thousandSeps = true;
        }
    }
    // With no '0' before the point the minimum of integer digits becomes 0, so "#.##" writes 0.5
    // as ".5". The next line does the same for the decimals.
    if (firstDigit > decimalPos) firstDigit = decimalPos;
    if (lastDigit < decimalPos) lastDigit = decimalPos;
    const int minInt = decimalPos - firstDigit;
    const int maxFrac = digitCount - decimalPos;
    const int minFrac = lastDigit - decimalPos;

    // A zero must keep scale 0, or IntPart would invent digits for it.
    if (!n.IsZero()) n.scale += scaleAdjust;
    RoundAt(n, n.scale + maxFrac);
    // Taken after scaling and rounding, as Custom uses it to choose the zero section.
    nonZero = !n.IsZero();

    std::string S = IntPart(n);
    // Pads up to the first '0' placeholder: 7 with "000" becomes "007".
    if (int(S.size()) < minInt) S.insert(0, size_t(minInt) - S.size(), '0');
    const int L = int(S.size());
    // Starts with all the decimals the pattern has room for; trailing zeros are then removed down
    // to the last '0' placeholder, so 1.5 with "0.0##" keeps just "5".
    std::string F = FracPart(n, maxFrac);
    while (int(F.size()) > minFrac && F.back() == '0') F.pop_back();

    // The sign goes before everything in the section, literals included: -5 with "$0" gives "-$5".
    std::string out = withSign && n.negative && nonZero ? c.negativeSign : std::string();
    auto emitInt = [&](int i) {
        out += S[size_t(i)];
        // Grouping depends on the digit's place in the number, not in the pattern, so literals
        // between placeholders do not disturb it.
        if (thousandSeps && GroupBoundary(L - 1 - i, c)) out += c.groupSeparator;
    };
    int intSeen = 0, fracSeen = 0;
    bool inFraction = false, intEmitted = false;
    for (const Token& t : tokens) {
        switch (t.kind) {
            case Token::Zero:
            case Token::Hash:
                if (!inFraction) {
                    // Integer digits are lined up from the right. `remaining` counts the
                    // placeholders from this one to the point, so L - remaining is its digit. With
                    // "0-00", 12345 has L = 5 and remaining = 3: the first placeholder writes "12"
                    // and then "3", giving "123-45".
                    int remaining = decimalPos - intSeen++;
                    if (!intEmitted) {
                        for (int i = 0; i < L - remaining; ++i) emitInt(i);  // digits beyond the placeholders
                        intEmitted = true;
                    }
                    // A negative index means the number has fewer digits than the pattern, and the
                    // placeholder writes nothing.
                    if (int idx = L - remaining; idx >= 0) emitInt(idx);
                } else {
                    // Placeholders past the trimmed decimals write nothing.
                    if (fracSeen < int(F.size())) out += F[size_t(fracSeen)];
                    ++fracSeen;
                }
                break;
            case Token::Point:
                if (!inFraction) {
                    // The pattern has no integer placeholder, so the whole integer part is written
                    // at the point: 12.5 with ".00" gives "12.50".
                    if (!intEmitted) {
                        for (int i = 0; i < L; ++i) emitInt(i);
                        intEmitted = true;
                    }
                    inFraction = true;
                    // No separator without decimals behind it: 5 with "0.##" gives "5".
                    if (!F.empty()) out += c.decimalSeparator;
                }
                break;
            case Token::Comma: break;
            case Token::Percent: out += c.percentSymbol; break;
            case Token::PerMille: out += c.perMilleSymbol; break;
            case Token::Literal: out += t.text; break;
        }
    }
    return out;
}

// The section that formats the digits rounds them in place.
std::string Custom(Digits& n, std::string_view pattern, const Culture& c) {
    const Sections sections = SplitSections(pattern);
    bool nonZero = false;
    if (sections.size() == 1) return CustomSection(n, sections[0], true, c, nonZero);
    // An empty second section does not count: the first one is then used, with the sign added.
    bool useNegative = n.negative && !n.IsZero() && !sections[1].empty();
    std::string out = CustomSection(n, useNegative ? sections[1] : sections[0], !useNegative, c, nonZero);
    // The choice is made again when the value rounds to zero: -0.01 with "0.0;(0.0);none" first
    // goes through the second section and ends as "none". Without a third section the first one
    // writes the zero, unsigned.
    if (!nonZero) {
        std::string_view zeroSection = sections.size() >= 3 && !sections[2].empty() ? sections[2] : sections[0];
        Digits zero;
        out = CustomSection(zero, zeroSection, false, c, nonZero);
    }
    return out;
}

struct Standard {
    char letter;     // upper case
    bool lower;      // the letter was lower case ("e", "x")
    int precision;   // -1 when none was given
};

// Reads a letter with an optional precision. Returning nothing tells the caller to treat the text
// as a custom pattern, as for "0.00" or "F2x".
std::optional<Standard> ParseStandard(std::string_view p) {
    if (p.empty()) return Standard{'G', false, -1};
    char ch = p[0];
    bool lower = ch >= 'a' && ch <= 'z';
    char upper = lower ? char(ch - 'a' + 'A') : ch;
    if (std::string_view("GRFNEPDX").find(upper) == std::string_view::npos || upper == 0) return std::nullopt;
    if (p.size() == 1) return Standard{upper, lower, -1};
    // At most nine precision digits, so the sum below cannot overflow an int.
    if (p.size() > 10) return std::nullopt;
    int precision = 0;
    for (char d : p.substr(1)) {
        if (d < '0' || d > '9') return std::nullopt;
        precision = precision * 10 + (d - '0');
    }
    // The exact expansion of a double never needs more decimals than this.
    return Standard{upper, lower, std::min(precision, 1100)};
}

std::string Special(double v, const Culture& c) {
    if (std::isnan(v)) return c.nanSymbol;
    return v > 0 ? c.positiveInfinitySymbol : c.negativeInfinitySymbol;
}

template <class T>
std::string FormatFloating(T value, std::string_view pattern, const Culture& c) {
    // NaN and the infinities have no digits, so the pattern is ignored for them.
    if (!std::isfinite(value)) return Special(double(value), c);
    // Least number of digits General writes before it turns to an exponent. For a double 1e14 is
    // written out (scale 15), while 1e15 (scale 16) becomes 1E+15.
    const int roundTripLimit = std::is_same_v<T, float> ? 7 : 15;
    Digits n;
    if (auto fmt = ParseStandard(pattern)) {
        char expChar = fmt->lower ? 'e' : 'E';
        switch (fmt->letter) {
            case 'G':
                if (fmt->precision > 0) {
                    // An explicit precision rounds the exact expansion, so rounding happens once
                    // and on the true value. "G" and "G0" go on to the shortest digits instead.
                    ExactDigits(double(value), n);
                    RoundAt(n, fmt->precision);
                    return General(n, fmt->precision, expChar, c);
                }
                [[fallthrough]];
            case 'R':
            case 'D':  // integer-only formats fall back to the general form
            case 'X':
                ShortestDigits(value, n);
                // The limit grows with the digit count, since shortest digits may number more than
                // 15 (or 7 for float).
                return General(n, std::max(int(n.Size()), roundTripLimit), expChar, c);
            case 'F':
            case 'N':
                // Exact digits matter for apparent ties: 2.675 is stored slightly below that value
                // and gives 2.67 with two decimals, while 0.125 is a true tie and gives 0.13.
                ExactDigits(double(value), n);
                return Fixed(n, fmt->precision < 0 ? c.numberDecimalDigits : fmt->precision, fmt->letter == 'N', c);
            case 'E':
                ExactDigits(double(value), n);
                return Scientific(n, fmt->precision < 0 ? 6 : fmt->precision, expChar, c);
            case 'P':
                ExactDigits(double(value), n);
                return Percent(n, fmt->precision < 0 ? 2 : fmt->precision, c);
            default: break;
        }
    }
    ExactDigits(double(value), n);
    return Custom(n, pattern, c);
}

// The decimal forms use the magnitude and sign; only 'X' uses the raw bits, with `bits` as the
// width of the caller's type.
std::string FormatIntegral(bool negative, uint64_t magnitude, uint64_t bitsAsUnsigned, int bits,
                           std::string_view pattern, const Culture& c) {
    Digits n;
    IntegerDigits(magnitude, negative, n);
    if (auto fmt = ParseStandard(pattern)) {
        char expChar = fmt->lower ? 'e' : 'E';
        switch (fmt->letter) {
            case 'G':
                if (fmt->precision > 0) {
                    RoundAt(n, fmt->precision);
                    // 12345 with "G2" is rounded to "12" with scale 5, which exceeds 2, so it is
                    // written as 1.2E+04.
                    return General(n, fmt->precision, expChar, c);
                }
                [[fallthrough]];
            // The limit is never below the scale, so a plain integer is not written with an
            // exponent.
            case 'R': return General(n, std::max(int(n.Size()), n.scale), expChar, c);
            case 'D': {
                std::string digits = IntPart(n);
                if (digits.empty()) digits = "0";
                // The precision counts digits without the sign: -42 with "D5" gives "-00042".
                if (int(digits.size()) < fmt->precision) digits.insert(0, size_t(fmt->precision) - digits.size(), '0');
                return (negative && magnitude != 0 ? c.negativeSign : std::string()) + digits;
            }
            case 'X': {
                // A negative value arrives sign-extended to 64 bits; the mask cuts it back, so -1
                // at 32 bits gives FFFFFFFF and not sixteen digits. Shifting by 64 would be
                // undefined, hence the separate case.
                uint64_t v = bits < 64 ? bitsAsUnsigned & ((uint64_t(1) << bits) - 1) : bitsAsUnsigned;
                char buf[32];
                auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
                std::string hex(buf, r.ptr);
                if (!fmt->lower) std::transform(hex.begin(), hex.end(), hex.begin(), [](char h) { return char(std::toupper(h)); });
                if (int(hex.size()) < fmt->precision) hex.insert(0, size_t(fmt->precision) - hex.size(), '0');
                return hex;
            }
            case 'F':
            case 'N': return Fixed(n, fmt->precision < 0 ? c.numberDecimalDigits : fmt->precision, fmt->letter == 'N', c);
            case 'E': return Scientific(n, fmt->precision < 0 ? 6 : fmt->precision, expChar, c);
            case 'P': return Percent(n, fmt->precision < 0 ? 2 : fmt->precision, c);
            default: break;
        }
    }
    return Custom(n, pattern, c);
}

// ---- Parsing ----

bool IsWhite(char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); }

// Whether `what` stands at position i, which must not be past the end of s. An empty culture
// symbol never matches; otherwise the digit loop in Scan could match an empty separator forever
// without moving.
bool At(std::string_view s, size_t i, std::string_view what) {
    return !what.empty() && s.substr(i, what.size()) == what;
}

// Folds ASCII letters only; other bytes must be equal.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct Scanned {
    bool negative = false;
    // The digits as written, leading zeros included, with the group separators left out.
    std::string intDigits, fracDigits;
    long exponent = 0;
};

// Walks the text once from left to right, with each style flag opening one optional part. A part
// that is not allowed is left unread, and the check for leftover text at the end then rejects it.
std::optional<Scanned> Scan(std::string_view s, NumberStyles st, const Culture& c) {
    using NS = NumberStyles;
    Scanned r;
    size_t i = 0;
    if (HasStyle(st, NS::AllowLeadingWhite)) {
        while (i < s.size() && IsWhite(s[i])) ++i;
    }
    bool parens = false, signSeen = false;
    if (HasStyle(st, NS::AllowParentheses) && i < s.size() && s[i] == '(') {
        parens = true;
        r.negative = true;
        // Parentheses count as the sign, so no leading or trailing sign is accepted along with
        // them.
        signSeen = true;
        ++i;
    }
    if (!signSeen && HasStyle(st, NS::AllowLeadingSign)) {
        if (At(s, i, c.negativeSign)) {
            r.negative = signSeen = true;
            i += c.negativeSign.size();
        } else if (At(s, i, c.positiveSign)) {
            signSeen = true;
            i += c.positiveSign.size();
        }
    }
    bool anyDigit = false;
    while (i < s.size()) {
        if (s[i] >= '0' && s[i] <= '9') {
            r.intDigits += s[i++];
            anyDigit = true;
        } else if (anyDigit && HasStyle(st, NS::AllowThousands) && At(s, i, c.groupSeparator)) {
            // Group lengths are not checked, so with a comma as separator "1,2,3" reads as 123.
            i += c.groupSeparator.size();
        } else {
            break;
        }
    }
    if (HasStyle(st, NS::AllowDecimalPoint) && At(s, i, c.decimalSeparator)) {
        i += c.decimalSeparator.size();
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            r.fracDigits += s[i++];
            anyDigit = true;
        }
    }
    // Digits on one side of the point are enough (".5" and "5."), but a sign or point alone is not
    // a number.
    if (!anyDigit) return std::nullopt;
    if (HasStyle(st, NS::AllowExponent) && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        // Looks ahead with j and moves i only once an exponent digit is found. In "12e" i stays on
        // the 'e', which is then left over.
        size_t j = i + 1;
        bool expNegative = false;
        if (At(s, j, c.negativeSign)) {
            expNegative = true;
            j += c.negativeSign.size();
        } else if (At(s, j, c.positiveSign)) {
            j += c.positiveSign.size();
        }
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            long e = 0;
            while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
                // Stops growing once it reaches a million, so e stays below ten million and cannot
                // overflow; the remaining digits are still consumed.
                if (e < 1'000'000) e = e * 10 + (s[j] - '0');
                ++j;
            }
            r.exponent = expNegative ? -e : e;
            i = j;
        }
    }
    if (!signSeen && HasStyle(st, NS::AllowTrailingSign)) {
        if (At(s, i, c.negativeSign)) {
            r.negative = true;
            i += c.negativeSign.size();
        } else if (At(s, i, c.positiveSign)) {
            i += c.positiveSign.size();
        }
    }
    if (parens) {
        if (i >= s.size() || s[i] != ')') return std::nullopt;
        ++i;
    }
    if (HasStyle(st, NS::AllowTrailingWhite)) {
        while (i < s.size() && IsWhite(s[i])) ++i;
    }
    // The whole text has to be used up; leftovers make it no number.
    if (i != s.size()) return std::nullopt;
    return r;
}

std::string_view Trimmed(std::string_view s, NumberStyles st) {
    if (HasStyle(st, NumberStyles::AllowLeadingWhite)) {
        while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    }
    if (HasStyle(st, NumberStyles::AllowTrailingWhite)) {
        while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    }
    return s;
}

// Tried only after Scan has failed. Accepts the culture's symbols as well as fixed English names.
std::optional<double> ParseSymbol(std::string_view text, NumberStyles st, const Culture& c) {
    std::string_view s = Trimmed(text, st);
    const std::string inf = "\xE2\x88\x9E";
    for (std::string_view nan : {std::string_view(c.nanSymbol), std::string_view("NaN")}) {
        if (EqualsIgnoreCase(s, nan)) return std::nan("");
    }
    for (std::string_view p : {std::string_view(c.positiveInfinitySymbol), std::string_view("Infinity"), std::string_view(inf)}) {
        // A positive sign in front is accepted for each of these spellings.
        if (EqualsIgnoreCase(s, p) || (At(s, 0, c.positiveSign) && EqualsIgnoreCase(s.substr(c.positiveSign.size()), p)))
            return HUGE_VAL;
    }
    // "-Infinity" with a plain hyphen is accepted even where the culture's negative sign is
    // another character.
    for (std::string_view p : {std::string_view(c.negativeInfinitySymbol), std::string_view("-Infinity")}) {
        if (EqualsIgnoreCase(s, p)) return -HUGE_VAL;
    }
    if (At(s, 0, c.negativeSign)) {
        std::string_view rest = s.substr(c.negativeSign.size());
        if (EqualsIgnoreCase(rest, "Infinity") || rest == inf || rest == c.positiveInfinitySymbol) return -HUGE_VAL;
    }
    return std::nullopt;
}

template <class T>
std::optional<T> ParseFloating(std::string_view text, NumberStyles st, const Culture& c) {
    auto scanned = Scan(text, st, c);
    if (!scanned) {
        if (auto sym = ParseSymbol(text, st, c)) return static_cast<T>(*sym);
        return std::nullopt;
    }
    // Rebuilds the number in the form from_chars expects, whatever the culture's separators were.
    // The sign is left out and applied at the end, so "-0" gives minus zero.
    std::string canonical = scanned->intDigits.empty() ? "0" : scanned->intDigits;
    if (!scanned->fracDigits.empty()) canonical += "." + scanned->fracDigits;
    canonical += "e" + std::to_string(scanned->exponent);
    T value{};
    // Reads straight into T, so a float is rounded once and not first to a double.
    auto r = std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (r.ec == std::errc::result_out_of_range) {
        // Overflow reads as an infinity and underflow as zero, as .NET Core does.
        size_t lead = scanned->intDigits.find_first_not_of('0');
        long magnitude = lead != std::string::npos ? long(scanned->intDigits.size() - lead)
                                                   : -long(scanned->fracDigits.find_first_not_of('0'));
        // from_chars reports overflow and underflow with the same error, so the decimal magnitude
        // tells them apart: "1e400" gives 1 + 400, an infinity, and "0.001e-400" gives -2 - 400, a
        // zero.
        value = magnitude + scanned->exponent > 0 ? std::numeric_limits<T>::infinity() : T(0);
    } else if (r.ec != std::errc()) {
        return std::nullopt;
    }
    return scanned->negative ? -value : value;
}

}  // namespace

std::string FormatNumber(double value, std::string_view pattern, const Culture& culture) {
    return FormatFloating(value, pattern, culture);
}

std::string FormatNumber(float value, std::string_view pattern, const Culture& culture) {
    return FormatFloating(value, pattern, culture);
}

std::string FormatInteger(int64_t value, int bits, std::string_view pattern, const Culture& culture) {
    // Negated as unsigned because the lowest int64_t cannot be negated as a signed value.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    return FormatIntegral(value < 0, magnitude, uint64_t(value), bits, pattern, culture);
}

std::string FormatInteger(uint64_t value, int bits, std::string_view pattern, const Culture& culture) {
    return FormatIntegral(false, value, value, bits, pattern, culture);
}

std::optional<double> ParseDouble(std::string_view text, NumberStyles styles, const Culture& culture) {
    return ParseFloating<double>(text, styles, culture);
}

std::optional<float> ParseFloat(std::string_view text, NumberStyles styles, const Culture& culture) {
    return ParseFloating<float>(text, styles, culture);
}

std::optional<int64_t> ParseInt64(std::string_view text, NumberStyles styles, const Culture& culture) {
    auto scanned = Scan(text, styles, culture);
    // Any exponent other than zero is refused, even where the result would be whole: "1e3" gives
    // nothing.
    if (!scanned || scanned->exponent != 0) return std::nullopt;
    // Decimals are accepted as long as they are all zeros: "12.00" reads as 12, "12.50" gives
    // nothing.
    if (scanned->fracDigits.find_first_not_of('0') != std::string::npos) return std::nullopt;
    // The sign is parsed together with the digits so that the lowest int64_t can be read; its
    // magnitude alone would be out of range.
    std::string digits = (scanned->negative ? "-" : "") + (scanned->intDigits.empty() ? "0" : scanned->intDigits);
    int64_t value = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (r.ec != std::errc() || r.ptr != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::optional<int32_t> ParseInt32(std::string_view text, NumberStyles styles, const Culture& culture) {
    auto v = ParseInt64(text, styles, culture);
    // Parsed in 64 bits first, so a value just outside the 32-bit range, such as 2147483648, is
    // refused and not wrapped.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    return int32_t(*v);
}

}  // namespace vk

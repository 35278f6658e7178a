// Cultures: the fixed tables, the ICU reader that turns a locale into a .NET-style culture, the device culture.
#include "engine/text/Culture.h"

#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

namespace vk {
namespace {

// Shared base for the two English tables. Whatever is not set here or by the callers keeps the
// struct's defaults, including the day and month names.
Culture MakeEnglish() {
    Culture c;
    c.positiveInfinitySymbol = "\xE2\x88\x9E";  // U+221E, as ICU-backed runtimes write it
    c.negativeInfinitySymbol = "-\xE2\x88\x9E";
    c.percentWithSpace = false;
    return c;
}

Culture MakeEnGB() {
    Culture c = MakeEnglish();
    c.name = "en-GB";
    c.shortDatePattern = "dd/MM/yyyy";
    c.longDatePattern = "dddd, d MMMM yyyy";
    c.shortTimePattern = "HH:mm";
    c.longTimePattern = "HH:mm:ss";
    c.monthDayPattern = "d MMMM";
    c.yearMonthPattern = "MMMM yyyy";
    c.amDesignator = "am";
    c.pmDesignator = "pm";
    // Months are indexed from 0, so 8 is September.
    c.abbreviatedMonthNames[8] = "Sept";
    return c;
}

Culture MakeEnUS() {
    Culture c = MakeEnglish();
    c.name = "en-US";
    c.shortDatePattern = "M/d/yyyy";
    c.longDatePattern = "dddd, MMMM d, yyyy";
    c.shortTimePattern = "h:mm tt";
    c.longTimePattern = "h:mm:ss tt";
    c.monthDayPattern = "MMMM d";
    c.yearMonthPattern = "MMMM yyyy";
    return c;
}

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Narrow and ordinary no-break spaces in ICU's time patterns ("h:mm\u202Fa") become plain blanks, as
// users expect from a date line.
std::string PlainSpaces(std::string s) {
    const std::string nnbsp = "\xE2\x80\xAF", nbsp = "\xC2\xA0";
    // The narrow space is three bytes and the ordinary one two, and each shrinks to a single
    // blank. UTF-8 sequences cannot match in the middle of another character, so a plain byte
    // search is enough.
    for (const std::string* from : {&nnbsp, &nbsp}) {
        for (size_t p = s.find(*from); p != std::string::npos; p = s.find(*from, p + 1)) s.replace(p, from->size(), " ");
    }
    return s;
}

// The first run of non-letters between two fields of a pattern: '/' in "dd/MM/y", '.' in "dd.MM.yy".
std::string FirstSeparator(const std::string& icuPattern, const std::string& fallback) {
    size_t i = 0;
    auto isLetter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
    while (i < icuPattern.size() && isLetter(icuPattern[i])) ++i;
    size_t start = i;
    while (i < icuPattern.size() && !isLetter(icuPattern[i]) && icuPattern[i] != '\'') ++i;
    // Falls back when the pattern is empty, starts with a non-letter, or has no second field after
    // the separator. A quote also ends the run, since quoted text is wording and not a separator.
    if (start == 0 || i == start || i >= icuPattern.size()) return fallback;
    std::string sep = icuPattern.substr(start, i - start);
    return sep.find(' ') == std::string::npos ? sep : fallback;
}

// Turns an ICU date pattern into the .NET custom syntax. A two-digit or bare year becomes four digits,
// because the short dates users know from .NET ("M/d/yyyy") always show the full year.
std::string ToDotNetPattern(const std::string& icu, const std::string& dateSep, const std::string& timeSep) {
    // Walks the pattern field by field, turning quoted text into backslash escapes. For example
    // "EEEE, d 'de' MMMM 'de' y" becomes "dddd, d \d\e MMMM \d\e yyyy".
    std::string out;
    auto isLetter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
    auto literal = [&](char ch) {
        // A bare '/' or ':' in the .NET syntax stands for the culture's separator. It may stay
        // bare only when that separator is the same character; otherwise it is escaped so that the
        // formatter prints it unchanged.
        if ((ch == '/' && dateSep == "/") || (ch == ':' && timeSep == ":")) {
            out += ch;
        } else if (ch == '/' || ch == ':' || ch == '\\' || ch == '%' || ch == '"' || ch == '\'' || isLetter(ch)) {
            out += '\\';
            out += ch;
        } else {
            out += ch;
        }
    };
    for (size_t i = 0; i < icu.size();) {
        char ch = icu[i];
        if (ch == '\'') {
            if (i + 1 < icu.size() && icu[i + 1] == '\'') {  // '' is one quote
                literal('\'');
                i += 2;
                continue;
            }
            // Inside quotes a doubled quote is a quote mark and a single one ends the text.
            // Without a closing quote the rest of the pattern is literal.
            ++i;
            while (i < icu.size()) {
                if (icu[i] == '\'') {
                    if (i + 1 < icu.size() && icu[i + 1] == '\'') {
                        literal('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal(icu[i++]);
            }
            continue;
        }
        if (!isLetter(ch)) {
            literal(ch);
            ++i;
            continue;
        }
        size_t n = 1;
        while (i + n < icu.size() && icu[i + n] == ch) ++n;
        i += n;
        switch (ch) {
            case 'y': case 'u': case 'U': case 'r': out += "yyyy"; break;
            // Five letters mean a one-letter month name in ICU, which .NET lacks, so the
            // abbreviated name stands in. One to four letters carry over unchanged.
            case 'M': case 'L': out += std::string(n >= 5 ? 3 : n, 'M'); break;
            case 'd': out += std::string(n > 2 ? 2 : n, 'd'); break;
            case 'E': case 'c': case 'e': out += n >= 4 ? "dddd" : "ddd"; break;
            // ICU's b and B can also name periods such as noon; they are reduced to the AM/PM
            // designator.
            case 'a': case 'b': case 'B': out += "tt"; break;
            // ICU's K counts hours 0 to 11 and k counts 1 to 24. .NET has only h (1 to 12) and H
            // (0 to 23), so under k midnight is written as 0 and not 24.
            case 'h': case 'K': out += std::string(n > 2 ? 2 : n, 'h'); break;
            case 'H': case 'k': out += std::string(n > 2 ? 2 : n, 'H'); break;
            case 'm': out += std::string(n > 2 ? 2 : n, 'm'); break;
            case 's': out += std::string(n > 2 ? 2 : n, 's'); break;
            // Seven digits are as fine as a tick, and the formatter writes no more than that.
            case 'S': out += std::string(n > 7 ? 7 : n, 'f'); break;
            case 'G': out += "gg"; break;
            case 'z': case 'Z': case 'O': case 'v': case 'V': case 'X': case 'x': out += "zzz"; break;
            default: break;  // week numbers, quarters, day of year: no .NET equivalent
        }
    }
    // Trim blanks left by dropped fields.
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Pass one style and kNone for the other; when a date style is given the time style is ignored.
// The result is empty if ICU returns nothing or a formatter that exposes no pattern.
std::string DatePattern(const icu::Locale& loc, icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle) {
    std::unique_ptr<icu::DateFormat> f(dateStyle != icu::DateFormat::kNone
                                           ? icu::DateFormat::createDateInstance(dateStyle, loc)
                                           : icu::DateFormat::createTimeInstance(timeStyle, loc));
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(f.get());
    if (!simple) return {};
    icu::UnicodeString p;
    simple->toPattern(p);
    return PlainSpaces(Utf8(p));
}

// icu::Locale accepts well-formed names it has no data for and would quietly serve root data, so
// isBogus alone does not reject them. Only the language is compared: a known language with an
// unknown region passes.
bool HasLanguage(const icu::Locale& loc) {
    int32_t count = 0;
    const icu::Locale* all = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) {
        if (std::string_view(all[i].getLanguage()) == loc.getLanguage()) return true;
    }
    return false;
}

// The mutex guards both the list and the pointer. A std::list is needed because its nodes never
// move when more are added; a growing vector would break references already handed out by
// Device().
struct DeviceState {
    std::mutex mutex;
    std::list<Culture> kept;  // every culture handed out stays alive: callers hold references
    const Culture* current = nullptr;
};

DeviceState& TheDeviceState() {
    static DeviceState s;
    return s;
}

}  // namespace

// The invariant culture is simply the struct's default member values.
const Culture& Culture::Invariant() {
    static const Culture c;
    return c;
}

const Culture& Culture::EnGB() {
    static const Culture c = MakeEnGB();
    return c;
}

const Culture& Culture::EnUS() {
    static const Culture c = MakeEnUS();
    return c;
}

Culture Culture::FromName(std::string_view localeName) {
    // Cuts off the encoding and modifier: "en_GB.UTF-8" becomes "en_GB" and "de_DE@euro" becomes
    // "de_DE". With neither present find_first_of gives npos and the whole name is kept.
    std::string id(localeName.substr(0, localeName.find_first_of(".@")));
    for (char& ch : id) {
        if (ch == '-') ch = '_';
    }
    if (id.empty() || id == "C" || id == "POSIX") return Invariant();
    icu::Locale loc(id.c_str());
    if (loc.isBogus() || !HasLanguage(loc)) return Invariant();

    Culture c;
    // The name holds language and region only, so "zh-Hant-TW" is named "zh-TW", while the data
    // below is still read with the full locale including its script.
    c.name = loc.getLanguage();
    if (*loc.getCountry()) c.name += std::string("-") + loc.getCountry();

    // ICU calls do nothing when handed a status that already failed, so the status is reset before
    // each block. A block that fails leaves the defaults for its fields and does not stop the
    // later ones.
    UErrorCode status = U_ZERO_ERROR;
    icu::DecimalFormatSymbols sym(loc, status);
    if (U_SUCCESS(status)) {
        c.decimalSeparator = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
        c.groupSeparator = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
        c.negativeSign = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol));
        c.positiveSign = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kPlusSignSymbol));
        c.percentSymbol = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kPercentSymbol));
        c.perMilleSymbol = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kPerMillSymbol));
        c.nanSymbol = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kNaNSymbol));
        c.positiveInfinitySymbol = Utf8(sym.getSymbol(icu::DecimalFormatSymbols::kInfinitySymbol));
        c.negativeInfinitySymbol = c.negativeSign + c.positiveInfinitySymbol;
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> nf(icu::NumberFormat::createInstance(loc, status));
    if (auto* df = dynamic_cast<icu::DecimalFormat*>(nf.get()); U_SUCCESS(status) && df) {
        // Hindi's "#,##,##0.###" gives 3 and a secondary size of 2, hence "12,34,567". A missing
        // secondary size, or one equal to the first, is stored as 0, meaning the same size
        // throughout.
        c.groupSize = df->getGroupingSize();
        int secondary = df->getSecondaryGroupingSize();
        c.secondaryGroupSize = secondary > 0 && secondary != c.groupSize ? secondary : 0;
    }
    status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> pf(icu::NumberFormat::createPercentInstance(loc, status));
    if (auto* df = dynamic_cast<icu::DecimalFormat*>(pf.get()); U_SUCCESS(status) && df) {
        icu::UnicodeString p;
        df->toPattern(p);
        std::string pattern = Utf8(p);
        size_t pct = pattern.find('%');
        // Looks at the byte before the sign: in "#,##0%" it is '0', so there is no space, while in
        // "#,##0 %" it is part of a blank. A pattern that starts with '%' counts as having no
        // space.
        c.percentWithSpace = pct != std::string::npos && pct > 0 && pattern[pct - 1] != '0' && pattern[pct - 1] != '#';
    }

    std::string icuShortDate = DatePattern(loc, icu::DateFormat::kShort, icu::DateFormat::kNone);
    std::string icuLongTime = DatePattern(loc, icu::DateFormat::kNone, icu::DateFormat::kMedium);
    // The separators must be set before convert is first called, because it reads them from c to
    // decide what to escape. For German "dd.MM.yy" yields '.', and the short date then becomes
    // "dd.MM.yyyy".
    c.dateSeparator = FirstSeparator(icuShortDate, "/");
    c.timeSeparator = FirstSeparator(icuLongTime, ":");
    auto convert = [&](const std::string& p) { return ToDotNetPattern(p, c.dateSeparator, c.timeSeparator); };
    c.shortDatePattern = convert(icuShortDate);
    c.longDatePattern = convert(DatePattern(loc, icu::DateFormat::kFull, icu::DateFormat::kNone));
    c.shortTimePattern = convert(DatePattern(loc, icu::DateFormat::kNone, icu::DateFormat::kShort));
    c.longTimePattern = convert(icuLongTime);

    status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> gen(icu::DateTimePatternGenerator::createInstance(loc, status));
    if (U_SUCCESS(status)) {
        // The skeleton names only the fields wanted; ICU picks their order for the locale, such as
        // "d MMMM" for British and "MMMM d" for American English.
        c.monthDayPattern = convert(PlainSpaces(Utf8(gen->getBestPattern("MMMMd", status))));
        c.yearMonthPattern = convert(PlainSpaces(Utf8(gen->getBestPattern("yMMMM", status))));
    }

    status = U_ZERO_ERROR;
    icu::DateFormatSymbols dfs(loc, status);
    if (U_SUCCESS(status)) {
        int32_t n = 0;
        const icu::UnicodeString* ampm = dfs.getAmPmStrings(n);
        if (n >= 2) {
            c.amDesignator = Utf8(ampm[0]);
            c.pmDesignator = Utf8(ampm[1]);
        }
        using S = icu::DateFormatSymbols;
        // FORMAT names are the forms used inside a date, which in languages such as Russian differ
        // from the standalone ones. Each getter overwrites n with the length of its own array, so
        // the loops check it afresh.
        const icu::UnicodeString* days = dfs.getWeekdays(n, S::FORMAT, S::WIDE);
        for (int i = 0; i < 7 && i + 1 < n; ++i) c.dayNames[i] = Utf8(days[i + 1]);  // ICU counts from 1
        days = dfs.getWeekdays(n, S::FORMAT, S::ABBREVIATED);
        for (int i = 0; i < 7 && i + 1 < n; ++i) c.abbreviatedDayNames[i] = Utf8(days[i + 1]);
        const icu::UnicodeString* months = dfs.getMonths(n, S::FORMAT, S::WIDE);
        for (int i = 0; i < 12 && i < n; ++i) c.monthNames[i] = Utf8(months[i]);
        months = dfs.getMonths(n, S::FORMAT, S::ABBREVIATED);
        for (int i = 0; i < 12 && i < n; ++i) c.abbreviatedMonthNames[i] = Utf8(months[i]);
    }
    return c;
}

// An LC_ALL that is set but empty counts as unset, and with neither variable the empty name gives
// the invariant culture. The returned reference outlives the lock because entries of kept are
// never removed.
const Culture& Culture::Device() {
    DeviceState& s = TheDeviceState();
    std::lock_guard lock(s.mutex);
    if (!s.current) {
        const char* name = std::getenv("LC_ALL");
        if (!name || !*name) name = std::getenv("LANG");
        s.kept.push_back(FromName(name ? name : ""));
        s.current = &s.kept.back();
    }
    return *s.current;
}

// Each call adds a copy that stays for the life of the program, so this suits occasional changes
// and not per-frame use.
void Culture::SetDevice(const Culture& culture) {
    DeviceState& s = TheDeviceState();
    std::lock_guard lock(s.mutex);
    s.kept.push_back(culture);
    s.current = &s.kept.back();
}

void Culture::ResetDevice() {
    DeviceState& s = TheDeviceState();
    std::lock_guard lock(s.mutex);
    // Only the pointer is cleared; the list stays, so references from earlier Device() calls
    // remain valid.
    s.current = nullptr;
}

}  // namespace vk

// Cultures: the separators, names and date patterns that number and date formatting read, .NET-style.
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace vk {

// Everything a formatter needs to know about one culture. Strings are UTF-8 and may hold more than
// one byte (a French group separator is U+202F). Date patterns use the .NET custom date syntax
// ("dd/MM/yyyy", "h:mm:ss tt").
struct Culture {
    std::string name;                 // "en-GB"; empty for the invariant culture

    // Numbers.
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";
    std::string negativeSign = "-";
    std::string positiveSign = "+";
    std::string percentSymbol = "%";
    std::string perMilleSymbol = "\xE2\x80\xB0";  // U+2030
    std::string nanSymbol = "NaN";
    std::string positiveInfinitySymbol = "Infinity";
    std::string negativeInfinitySymbol = "-Infinity";
    int groupSize = 3;                // digits in the group next to the decimal point; 0 = no grouping
    int secondaryGroupSize = 0;       // size of the further groups (Indian "12,34,567"); 0 = groupSize
    int numberDecimalDigits = 2;      // precision of "N" and "F" when none is given
    bool percentWithSpace = true;     // "P": "50 %" (invariant) or "50%" (English)

    // Dates and times.
    std::string shortDatePattern = "MM/dd/yyyy";
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string shortTimePattern = "HH:mm";
    std::string longTimePattern = "HH:mm:ss";
    std::string monthDayPattern = "MMMM dd";
    std::string yearMonthPattern = "yyyy MMMM";
    std::string dateSeparator = "/";  // what '/' in a date pattern writes
    std::string timeSeparator = ":";  // what ':' in a date pattern writes
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";
    std::array<std::string, 7> dayNames{"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    std::array<std::string, 7> abbreviatedDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 12> monthNames{"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 12> abbreviatedMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

    std::string FullDateTimePattern() const { return longDatePattern + " " + longTimePattern; }

    bool operator==(const Culture&) const = default;

    // Fixed tables, independent of the machine's ICU data: what the texts about places and dates use.
    static const Culture& Invariant();
    static const Culture& EnGB();
    static const Culture& EnUS();

    // A culture read from ICU. Accepts "en-GB", "en_GB", "en_GB.UTF-8", "de_DE@euro"; "C", "POSIX",
    // an empty name or a language ICU has no data for give the invariant culture. ICU's date patterns
    // are turned into .NET ones: a bare or two-digit year becomes "yyyy", 'a' becomes "tt",
    // EEEE/EEE become dddd/ddd.
    static Culture FromName(std::string_view localeName);

    // The user's culture: LC_ALL, else LANG, read once on first use. Tests pin it with SetDevice; the
    // reference stays valid for the life of the program (a replaced culture is kept, not freed).
    static const Culture& Device();
    static void SetDevice(const Culture& culture);
    // Forget a pinned culture: the next Device() reads the environment again.
    static void ResetDevice();
};

}  // namespace vk

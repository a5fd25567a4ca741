/*
 * Turns one key and value into a change of the global program options. ApplyDrillOption picks the
 * setter by the key, and the setter either stores a complete new value or leaves the option alone
 * and writes a message to *error. The returned bool tells only whether the key is known, so a
 * caller has to look at *error to learn that a value was refused.
 */
#include "tools/cli/cli_drill_options.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/program_options.h"
#include "formats/gerber/number_format.h"
#include "platform/core/text_scanner.h"

namespace cli {

namespace {

// Returns true for a cleared bit too, since the result means that the word was accepted.
bool SetFlag(uint8_t& flags, uint8_t bit, bool on) {
    flags = static_cast<uint8_t>(on ? (flags | bit) : (flags & ~bit));
    return true;
}

// One word of a DrillFormat value.
bool ApplyFormatWord(const std::string& word, std::array<uint8_t, 3>& format) {
    if (word == "leading") return SetFlag(format[0], formats::kLeadingZerosOmitted, true);
    if (word == "trailing") return SetFlag(format[0], formats::kLeadingZerosOmitted, false);
    if (word == "absolute") return SetFlag(format[0], formats::kAbsoluteFormat, true);
    if (word == "incremental") return SetFlag(format[0], formats::kAbsoluteFormat, false);
    if (word == "metric") return SetFlag(format[0], formats::kMetricFormat, true);
    if (word == "inch") return SetFlag(format[0], formats::kMetricFormat, false);
    // Exactly one digit on each side: "2.4" stores 2 and 4, while "2.10" is refused for its length
    // and "0.0" for having no digits at all.
    if (word.size() == 3 && platform::IsDigit(word[0]) && word[1] == '.' &&
        platform::IsDigit(word[2])) {
        format[1] = static_cast<uint8_t>(word[0] - '0');
        format[2] = static_cast<uint8_t>(word[2] - '0');
        return format[1] + format[2] > 0;
    }
    return false;
}

bool SetDrillFormat(const std::string& value, std::string* error) {
    // The words work on a copy of the current bytes, so parts not named stay, and a bad word after
    // good ones changes nothing. Of two opposite words the later one wins.
    std::array<uint8_t, 3> format = engine::gOptions.DrillFormat().Bytes();
    for (const std::string_view piece : platform::SplitAt(value)) {
        const std::string word = platform::LowerCase(piece);
        if (!ApplyFormatWord(word, format)) {
            *error =
                "DrillFormat takes leading|trailing, absolute|incremental, inch|metric and digits "
                "I.D, not '" +
                word + "'";
            return false;
        }
    }
    engine::gOptions.DrillFormat() = format;
    return true;
}

bool SetDrillDialect(const std::string& value, std::string* error) {
    const std::string name = platform::LowerCase(value);
    // The row number is the value stored as the dialect, so the order of the rows matters.
    const char* const names[3][2] = {{"excellon", "0"}, {"wessel", "1"}, {"sieb-meyer", "2"}};
    for (uint8_t d = 0; d < 3; ++d) {
        if (name == names[d][0] || name == names[d][1]) {
            engine::gOptions.gDrillDialect() = d;
            return true;
        }
    }
    *error = "gDrillDialect takes excellon, wessel or sieb-meyer, not '" + value + "'";
    return false;
}

}  // namespace

bool ApplyDrillOption(const std::string& key, const std::string& value, std::string* error) {
    error->clear();
    if (key == "DrillFormat") {
        SetDrillFormat(value, error);
        return true;
    }
    if (key == "gDrillDialect") {
        SetDrillDialect(value, error);
        return true;
    }
    return false;
}

}  // namespace cli

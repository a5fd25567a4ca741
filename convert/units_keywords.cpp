#include "convert/units_keywords.h"

#include "convert/conversion_state.h"
#include "convert/text_input.h"
#include "platform/core/text_scanner.h"

namespace convert {

const char* const UnitsNames[kUnitsCount + 1] = {"inches",     "mils",    "0.1 mils", "0.01 mils",
                                                 "0.001 mils", "cm",      "mm",       "0.1 mm",
                                                 "0.01 mm",    "microns", nullptr};
const char* const WheelSizeNames[3] = {"255", "24", nullptr};

int gUnitsIndex = 0;
double gUnitsScale = 1.0;

namespace {

constexpr double kUnitsFactors[kUnitsCount] = {1.0, 0.001, 0.0001, 0.00001, 0.000001,
                                               1.0, 0.1,   0.01,   0.001,   0.0001};

// The report's inch or centimetre words turned into the other output unit.
constexpr double kCentimetresToInches = 0.3937;  // as the reports' tables round it
constexpr double kInchesToCentimetres = 2.54;

// An unknown units word converts the factor to metric output once: the
// factor it started from is kept, so that a parser calling it on every line
// does not multiply again. Any other change of gUnitsScale starts afresh.
double gUnknownWordBase = 1.0;
double gUnknownWordResult = 0.0;
bool gUnknownWordApplied = false;

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> words) {
    for (std::string_view word : words)
        if (text.substr(0, word.size()) == word) return true;
    return false;
}

// "MIL" between double quotes: the word as reports write it after a size.
constexpr std::string_view kQuotedMil = "\"MIL\"";

// The index of an upper-cased units word, -1 when it names none.
int IndexOfWord(std::string_view upper) {
    if (StartsWithAny(upper, {"MM", "M.M.", "MILLIMETER"})) return 6;
    if (StartsWithAny(upper, {"CM", "C.M.", "CENTIMETER"})) return 5;
    if (StartsWithAny(upper, {"0.1 MM", "0.1 M.M."}) || upper == "0.1 MILLIMETER") return 7;
    if (StartsWithAny(upper, {"MIL", "0.001 IN", kQuotedMil, "CENTIMIL", "IMPERIAL"})) return 1;
    if (StartsWithAny(upper, {"0.1 MIL", "0.0001 IN"})) return 2;
    if (StartsWithAny(upper, {"METRIC"})) return 5;
    return -1;
}

}  // namespace

bool IsMetricOutput() { return (gCurrentSettings.formatFlags & kMetricOutput) != 0; }

void SetMetricOutput(bool metric) {
    if (metric)
        gCurrentSettings.formatFlags |= kMetricOutput;
    else
        gCurrentSettings.formatFlags &= static_cast<std::uint8_t>(~kMetricOutput);
}

void ApplyUnitsIndex() {
    SetMetricOutput(gUnitsIndex >= kFirstMetricUnits);
    if (gUnitsIndex >= 0 && gUnitsIndex < kUnitsCount) gUnitsScale = kUnitsFactors[gUnitsIndex];
}

void UnitsWordToIndex(std::string_view text) {
    const int index = IndexOfWord(platform::UpperCase(text));
    gUnitsIndex = index < 0 ? 0 : index;
    ApplyUnitsIndex();
}

bool UnitsWordToScale(std::string& text) {
    UpperCaseText(text);
    const std::string_view word = text;
    const bool metric = IsMetricOutput();
    double factor = 0.0;
    bool metricWord = true;
    if (StartsWithAny(word, {"MM", "M.M.", "MILLIMETER"}))
        factor = 0.1;
    else if (StartsWithAny(word, {"CM", "C.M.", "CENTIMETER", "METRIC"}))
        factor = 1.0;
    else if (word == "0.1 MM" || word == "0.1 M.M." || word == "0.1 MILLIMETER")
        factor = 0.01;
    else {
        metricWord = false;
        if (StartsWithAny(word, {"MIL", "0.001 IN", kQuotedMil, "CENTIMIL"}))
            factor = 0.001;
        else if (StartsWithAny(word, {"IN"}) || word == "\"")
            factor = 1.0;
        else if (StartsWithAny(word, {"0.1 MIL", "0.0001 IN"}))
            factor = 0.0001;
    }
    if (factor == 0.0) {
        const bool unchanged = gUnknownWordApplied && gUnitsScale == gUnknownWordResult;
        if (!unchanged) gUnknownWordBase = gUnitsScale;
        gUnitsScale = gUnknownWordBase * (metric ? kInchesToCentimetres : 1.0);
        gUnknownWordResult = gUnitsScale;
        gUnknownWordApplied = true;
        return false;
    }
    if (metricWord && !metric) factor *= kCentimetresToInches;
    if (!metricWord && metric) factor *= kInchesToCentimetres;
    gUnitsScale = factor;
    gUnknownWordApplied = false;
    return true;
}

void ResetUnitsKeywordsState() {
    gUnitsIndex = 0;
    gUnitsScale = 1.0;
    gUnknownWordBase = 1.0;
    gUnknownWordResult = 0.0;
    gUnknownWordApplied = false;
}

}  // namespace convert

// The units of aperture reports: ten indexes, each with the factor that turns
// a report size into an output size (inches, or centimetres when the output is
// metric), and the recognisers of units words.
#pragma once

#include <string>
#include <string_view>

namespace convert {

inline constexpr int kUnitsCount = 10;
inline constexpr int kFirstMetricUnits = 5;  // indexes from here on are metric
// "inches" ... "microns", null-ended.
extern const char* const UnitsNames[kUnitsCount + 1];
// "255", "24", null-ended.
extern const char* const WheelSizeNames[3];

extern int gUnitsIndex;
extern double gUnitsScale;

// The metric-output bit and gUnitsScale from gUnitsIndex.
void ApplyUnitsIndex();
void SetMetricOutput(bool metric);
bool IsMetricOutput();
// gUnitsIndex from a units word (inches when none matches), then ApplyUnitsIndex.
void UnitsWordToIndex(std::string_view text);
// gUnitsScale from a units word for the output units already chosen; the text
// is upper-cased in place. False when the word is not a units word.
bool UnitsWordToScale(std::string& text);

void ResetUnitsKeywordsState();

}  // namespace convert

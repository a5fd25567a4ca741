// The state a conversion call sets and its run reads: the number format of
// the list, the list's type, where its units come from, the D04-D09 choice
// and the run flags (aborted, dry run).
#pragma once

#include <cstdint>
#include <string>

namespace convert {

// Bits of ConversionSettings::formatFlags.
inline constexpr std::uint8_t kLeadingZerosOmitted = 0x01;  // clear: trailing zeros omitted
inline constexpr std::uint8_t kAbsoluteCoordinates = 0x02;  // clear: incremental
inline constexpr std::uint8_t kMetricOutput = 0x04;         // clear: inches
inline constexpr std::uint8_t kMultiQuadrantArcs = 0x08;

// The number format printed in the environment section's header.
struct ConversionSettings {
    static constexpr std::size_t kNameLimit = 30;
    std::string name = "in.pho";
    std::uint8_t formatFlags = 0x0B;
    int integerDigits = 2;
    int decimalDigits = 3;
};

// Filled from each request; a run starts from a copy of it.
extern ConversionSettings gDefaultSettings;
extern ConversionSettings gCurrentSettings;

// The list's type: a row of the built-in source types (0..106), or, where a
// dialog's list is meant, a row of that list, whose wizard templates come
// before the built-in types; so any int row is possible. The two sentinels lie
// outside every list.
inline constexpr int kNoApertureListType = -1;       // no type chosen yet
inline constexpr int kApertureTypeGuessFailed = -2;  // the built-in guess found none
extern int gApertureListType;

// Where the units of the list come from.
inline constexpr int kUnitsModeReset = 0;
inline constexpr int kUnitsFromReport = 1;  // the call returns them
inline constexpr int kUnitsFromCaller = 2;
extern int gUnitsMode;
// Every aperture list of the caller's import shares one units setting.
extern bool gSameUnits;

// D codes 4 to 9 may be defined; settled: the question is not asked again.
extern bool gAllowDCodes4Thru9;
extern bool gDCodes4Thru9Decided;

// Bits of gRunFlags.
inline constexpr std::uint32_t kRunAborted = 0x01;
inline constexpr std::uint32_t kRunDry = 0x02;
extern std::uint32_t gRunFlags;

// Set when the user cancels a progress window of the library; the running
// work polls it.
extern bool gCancelRequested;
bool IsCancelRequested();

// While a dry run is on, no writer writes and no question or box is shown.
void SetDryRun(bool on);
bool IsDryRun();

void ResetConversionState();

}  // namespace convert

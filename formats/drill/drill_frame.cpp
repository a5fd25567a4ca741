// The drill read as a whole: the dialect, the number set-up, the reader's
// start state, the pattern stack, warnings and the hook of the load driver.
#include "formats/drill/drill_frame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "formats/channel/coded_channel.h"
#include "formats/drill/excellon.h"
#include "formats/drill/sieb_meyer.h"
#include "formats/drill/wessel.h"
#include "formats/reader_abort.h"
#include "formats/reader_hooks.h"

namespace formats {

// Indexed by the DrillDialect value, so the order must follow that enum.
const char* const DrillDialectNames[3] = {"Excellon", "Wessel", "Sieb & Meyer"};

NumberFormat gDrillFormat;
DrillNumberSetup gDrillNumbers;
bool gDrillFormatGiven = false;
engine::Point gDrillOrigin;
engine::Point gDrillPosition;
engine::Point gDrillModal;
uint8_t gDrillMirror = 0;
bool gDrillAbsolute = true;
int32_t gDrillTool = 0;
engine::ApertureSlot* gDrillToolAperture = nullptr;
bool gDrillNewBlock = true;
bool gDrillWarnings = true;
bool gBlockDelete = false;
std::array<DrillPatternLevel, kDrillPatternLevels> gDrillPatternLevels;
int gDrillPatternLevel = 0;
engine::Point gDrillTextOrigin;
int32_t gDrillTextPitch = 0;
bool gDrillTextRotated = false;
int32_t gHolesAfterRejectedTool = 0;

namespace {

// One microinch is 25.4 nm, so 10 nm is 10 / 25.4 = 0.3937 microinch; the two factors are
// reciprocals.
constexpr double kMicroInchPer10Nm = 0.39370078740157477;  // a metric file in an inch job
constexpr double k10NmPerMicroInch = 2.54;                 // an inch file in a metric job
constexpr int kMaxPaddedDigits = 15;
constexpr int kMaxDecimalDigits = 9;

// Counts replays over the whole read, not per pattern; only ResetDrillReaderState clears it.
int32_t gDrillReplays = 0;

// Copies the setting into a plain value, so a file that changes gDrillFormat leaves the program's
// options alone.
NumberFormat ProgramDrillFormat() {
    const auto ref = engine::gOptions.DrillFormat();
    return NumberFormat{ref.Flags(), ref.IntegerDigits(), ref.DecimalDigits()};
}

// Gives one total after the read instead of a message per hole.
void ReportRejectedToolHoles() {
    if (gHolesAfterRejectedTool <= 0) return;
    engine::ShowWarning(
        "%d hole(s) after a tool number above 255 were drilled with the previous tool",
        static_cast<int>(gHolesAfterRejectedTool));
}

}  // namespace

// The result also indexes DrillDialectNames, so it must stay within 0..2.
uint8_t CurrentDrillDialect() {
    const uint8_t d = engine::gOptions.gDrillDialect();
    return d == kWesselDialect || d == kSiebMeyerDialect ? d
                                                         : static_cast<uint8_t>(kExcellonDialect);
}

// ---- The read ------------------------------------------------------------------------------

void ReadDrillFile(const char* path) {
    const uint8_t dialect = CurrentDrillDialect();
    engine::ShowProgressStatus("Reading %s drill file '%s'", DrillDialectNames[dialect],
                               path ? path : "");
    engine::WarnOnce(0, 0, nullptr);
    // This clears the number format and the tool state, so it has to come before the format is set
    // and tool 1 is selected.
    ResetDrillReaderState();
    SetDrillNumberFormat(ProgramDrillFormat());
    gDrillLineNumber = 0;
    gDrillOrigin = engine::Point{};
    // Needs the origin and the line number set above: it starts the position at the origin and
    // records where the first pattern begins.
    ResetDrillReader();
    switch (dialect) {
        case kWesselDialect:
            ReadWessel();
            break;
        case kSiebMeyerDialect:
            ReadSiebMeyer();
            break;
        default:
            ReadExcellon();
            break;
    }
    // Reached only when the dialect reader returns; an aborted read leaves through the load guard
    // without this summary.
    ReportRejectedToolHoles();
}

void SetDrillNumberFormat(const NumberFormat& format) {
    gDrillFormat = format;
    ApplyDrillNumberFormat();
}

void ApplyDrillNumberFormat() {
    const NumberFormat& f = gDrillFormat;
    DrillNumberSetup& n = gDrillNumbers;
    n.padRight = (f.flags & kLeadingZerosOmitted) == 0;
    // With padding the digit count fixes the value, so the limit is the format's own length: 6 for
    // 2.4, and at least 1 even for 0.0.
    n.maxDigits =
        n.padRight ? std::clamp(f.integerDigits + f.decimalDigits, 1, kMaxPaddedDigits) : 12;
    const bool metric = (f.flags & kMetricFormat) != 0;
    const int decimals = std::min<int>(f.decimalDigits, kMaxDecimalDigits);
    double scale = std::pow(10.0, 6 - decimals - (metric ? 1 : 0));
    if (metric && engine::gMetricUnits == 0) scale *= kMicroInchPer10Nm;
    if (!metric && engine::gMetricUnits != 0) scale *= k10NmPerMicroInch;
    n.scale = scale;
    gDrillAbsolute = (f.flags & kAbsoluteFormat) != 0;
}

void SetDrillMetric(bool metric) {
    gDrillFormat.flags = static_cast<uint8_t>(metric ? (gDrillFormat.flags | kMetricFormat)
                                                     : (gDrillFormat.flags & ~kMetricFormat));
    // Only the scale follows the unit: the coordinate reader stays as it is.
    const bool absolute = gDrillAbsolute;
    // Sets gDrillAbsolute from the format flag, which would undo a mode chosen through
    // SetDrillAbsolute; hence the saved copy.
    ApplyDrillNumberFormat();
    gDrillAbsolute = absolute;
}

void SetDrillDigits(uint8_t integerDigits, uint8_t decimalDigits) {
    gDrillFormat.integerDigits = integerDigits;
    gDrillFormat.decimalDigits = decimalDigits;
    const bool absolute = gDrillAbsolute;
    ApplyDrillNumberFormat();
    gDrillAbsolute = absolute;
}

// ---- Warnings and errors ---------------------------------------------------------------------

void DrillWarning(uint32_t bit, int error) {
    // A warning already asked is not asked again: its text is not made, so
    // that a long line of faulty characters costs no copy per character.
    if (!gDrillWarnings || (engine::gWarnedMask & bit) != 0) return;
    // An overlong line is shown as read; other errors show the line with a '?' at the scan
    // position.
    const std::string text = error == kLongDrillLineError ? gDrillLine : FaultyDrillLine();
    // A false result means the user declined to continue, so the error is shown and the read ends.
    if (!engine::WarnOnce(error, bit, nullptr, gDrillLineNumber, text)) {
        engine::ReportError(error, gDrillLineNumber, text);
        AbortOperationQuietly();
    }
}

void AbortDrillRead(int error) {
    if (error == kDrillNestingError) {
        engine::ReportError(error, gDrillLineNumber);
    } else {
        engine::ReportError(error, FaultyDrillLine());
    }
    // The message is already out, so the abort adds none. It must not return, because this
    // function is declared noreturn.
    AbortOperationQuietly();
}

// ---- Origin, modes and patterns ----------------------------------------------------------------

void SetDrillOrigin(const engine::Point& p) { gDrillOrigin = p; }

// Leaves the flag in gDrillFormat unchanged, so a bare ApplyDrillNumberFormat afterwards would
// bring back the format's mode.
void SetDrillAbsolute(bool absolute) { gDrillAbsolute = absolute; }

// Makes the next unread line the start of a new pattern at level 0, with the current origin and no
// mirror. The upper levels get the same origin and lose their repeat mark, so nothing there points
// back into an earlier pattern.
void BeginDrillPattern() {
    gDrillMirror = 0;
    for (int level = 1; level < kDrillPatternLevels; ++level) {
        DrillPatternLevel& l = gDrillPatternLevels[static_cast<std::size_t>(level)];
        l.origin = gDrillOrigin;
        l.mirror = gDrillMirror;
        l.repeatOffset = -1;
    }
    gDrillPatternLevel = 0;
    gDrillModal = engine::Point{};
    DrillPatternLevel& base = gDrillPatternLevels[0];
    base.origin = gDrillOrigin;
    base.mirror = gDrillMirror;
    // Fills startLine as well; offset and line number must belong together for SeekDrillLine.
    base.startOffset = NextDrillLineOffset(&base.startLine);
    base.startHoles = DrillHolesMade();
}

void PushDrillPatternLevel() {
    // Level 7 is the deepest: there 7 + 1 reaches 8 and the read ends before the index can leave
    // the array.
    if (gDrillPatternLevel + 1 >= kDrillPatternLevels) AbortDrillRead(kDrillNestingError);
    ++gDrillPatternLevel;
}

void CountDrillReplay() {
    // Replay 100000 still runs and the next one ends the read. Polling for the user's abort here
    // lets a long chain of replays be stopped.
    if (++gDrillReplays > kMaxDrillReplays) AbortDrillRead(kDrillNestingError);
    if (engine::PollUserAbort()) AbortOperationQuietly();
}

// Number format, origin and coordinate mode are kept; the position returns to the origin, not to
// zero.
void ResetDrillReader() {
    gDrillPosition = gDrillOrigin;
    gDrillModal = engine::Point{};
    // Holes that come before any tool command are drilled with tool 1.
    SelectDrillTool(1);
    gDrillWarnings = true;
    gDrillNewBlock = true;
    gBlockDelete = false;
    gDrillMirror = 0;
    BeginDrillPattern();
}

// ---- Set-up
// ----------------------------------------------------------------------------------------

void InstallDrillHooks() {
    ReadDrillFileHook.Set([](const char* path) {
        ReadDrillFile(path);
        // A failed read leaves through the load guard, so returning at all means the read
        // finished.
        return true;
    });
}

// gDrillFormatGiven is left out, since it is set before the read and this runs at the read's
// start.
void ResetDrillReaderState() {
    ResetDrillLineState();
    gDrillFormat = NumberFormat{};
    gDrillNumbers = DrillNumberSetup{};
    gDrillOrigin = gDrillPosition = gDrillModal = engine::Point{};
    gDrillMirror = 0;
    gDrillAbsolute = true;
    gDrillTool = 0;
    gDrillToolAperture = nullptr;
    gDrillNewBlock = true;
    gDrillWarnings = true;
    gBlockDelete = false;
    gDrillPatternLevels = {};
    gDrillPatternLevel = 0;
    gDrillTextOrigin = engine::Point{};
    gDrillTextPitch = 0;
    gDrillTextRotated = false;
    gHolesAfterRejectedTool = 0;
    gDrillReplays = 0;
    // Clears the count of elements made, which BeginDrillPattern later stores as the first
    // pattern's startHoles.
    ResetDrillToolState();
    ResetExcellonState();
}

}  // namespace formats

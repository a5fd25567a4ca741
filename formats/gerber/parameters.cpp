// RS-274X parameter blocks (mode 0), the dispatch of the definition modes and
// the end of every plot-file read.
#include "formats/gerber/parameters.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/apertures/transcoding.h"
#include "engine/core/messages.h"
#include "engine/job/layer_table.h"
#include "engine/job/step_repeat.h"
#include "formats/channel/block_scanner.h"
#include "formats/channel/coded_channel.h"
#include "formats/gerber/aperture_comments.h"
#include "formats/gerber/aperture_definition.h"
#include "formats/gerber/aperture_parameter.h"
#include "formats/gerber/block_reader.h"
#include "formats/gerber/include_files.h"
#include "formats/gerber/keywords.h"
#include "formats/gerber/macros.h"
#include "formats/gerber/parameter_items.h"
#include "formats/gerber/selection_aperture.h"
#include "formats/load_driver.h"
#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"

namespace formats {

using namespace engine;

namespace {

// The order must match the Parameter enum, which counts from 1: "FS" is the third name and kFS is
// 3. Statement switches on the position found here, so a name inserted in one list alone would
// shift the ones after it.
const char* const kParameterNames[] = {"AD", "AM", "FS", "IP", "LP", "MO",   "IF",
                                       "SR", "OF", "SF", "IO", "MI", nullptr};
enum Parameter { kAD = 1, kAM, kFS, kIP, kLP, kMO, kIF, kSR, kOF, kSF, kIO, kMI };

using platform::ToUpper;

// An empty value does not match, so an IP or LP without its letter passes false as the new
// polarity flag.
bool StartsWithLetter(std::string_view value, char letter) {
    return !value.empty() && ToUpper(value[0]) == letter;
}

// "A<real>B<real>", both required.
bool ReadAB(std::string_view value, double* a, double* b) {
    if (!StartsWithLetter(value, 'A')) return false;
    // The count excludes the letter, hence the 1 + used below: for "A1.5B2" used is 3 and the
    // remainder is "B2".
    std::size_t used = platform::ParseDoublePrefix(value.substr(1), *a);
    if (used == 0) return false;
    value = value.substr(1 + used);
    if (!StartsWithLetter(value, 'B')) return false;
    // Text after the second number is not looked at. When this fails, *a has already been written,
    // so callers use the values only on success.
    return platform::ParseDoublePrefix(value.substr(1), *b) != 0;
}

// More than 6 integer or decimal digits is beyond the format and beyond what
// the reader holds: the read ends with the statement named (error 3).
[[noreturn]] void RefuseFormatStatement(std::string_view value) {
    FailDefinition(3, "%FS" + std::string(value) + "*%");
}

// Edits a copy of the current format letter by letter and applies it once the whole text has been
// understood, so an unknown letter or a malformed X leaves the reader's format as it was. Settings
// the statement does not name keep their present value. "LAX24Y24" sets both flags, 2 integer
// digits and 4 decimal digits.
void FormatStatement(std::string_view value) {
    NumberFormat f = gReaderFormat.format;
    for (std::size_t i = 0; i < value.size(); ++i) {
        switch (ToUpper(value[i])) {
            case 'L':
                f.flags |= kLeadingZerosOmitted;
                break;
            case 'T':
                f.flags &= static_cast<uint8_t>(~kLeadingZerosOmitted);
                break;
            case 'A':
                f.flags |= kAbsoluteFormat;
                break;
            case 'I':
                f.flags &= static_cast<uint8_t>(~kAbsoluteFormat);
                break;
            case 'X': {
                // X needs two more characters; in "X24" the X is at 0 and the size of 3 is just
                // enough.
                if (i + 2 >= value.size()) return;
                const char a = value[i + 1];
                const char b = value[i + 2];
                if (!platform::IsDigit(a) || !platform::IsDigit(b)) return;
                // These are character comparisons on known digits: '6' is accepted, while '7' ends
                // the read with error 3 instead of dropping the statement.
                if (a > '6' || b > '6') RefuseFormatStatement(value);
                f.integerDigits = static_cast<uint8_t>(a - '0');
                f.decimalDigits = static_cast<uint8_t>(b - '0');
                i += 2;
                break;
            }
            case 'Y':
                // The Y digits are checked against the limit but not stored; the pair that is kept
                // comes from X.
                if (i + 2 < value.size() && platform::IsDigit(value[i + 1]) &&
                    platform::IsDigit(value[i + 2]) && (value[i + 1] > '6' || value[i + 2] > '6')) {
                    RefuseFormatStatement(value);
                }
                [[fallthrough]];
            // Digits after these letters, and after a Y falling through, are stepped over. Without
            // that the next pass would meet a bare digit, reach the default case and drop the
            // statement.
            case 'D':
            case 'G':
            case 'M':
            case 'N':
            case 'Z':
                while (i + 1 < value.size() && platform::IsDigit(value[i + 1])) ++i;
                break;
            default:
                return;
        }
    }
    ApplyReaderFormat(f);
}

void StepRepeatStatement(std::string_view value) {
    int64_t counts[2] = {1, 1};
    double steps[2] = {0.0, 0.0};
    std::size_t i = 0;
    while (i < value.size()) {
        const char letter = ToUpper(value[i++]);
        const std::string_view rest = value.substr(i);
        std::size_t used = 0;
        switch (letter) {
            case 'X':
            case 'Y':
                used = platform::ParseIntPrefix(rest, counts[letter == 'Y']);
                break;
            case 'I':
            case 'J':
                used = platform::ParseDoublePrefix(rest, steps[letter == 'J']);
                break;
            default:
                return;
        }
        if (used == 0) return;
        i += used;
    }
    StepRepeatLevel level;
    for (int axis = 0; axis < 2; ++axis) {
        // The counts are parsed as 64-bit numbers so that one too large for 32 bits is caught here
        // and not cut short by the casts below. Zero passes.
        if (counts[axis] < 0 || counts[axis] > UINT32_MAX) return;
    }
    int32_t stepX = 0;
    int32_t stepY = 0;
    if (!TryDefinitionLength(steps[0], &stepX) || !TryDefinitionLength(steps[1], &stepY)) return;
    level.countX = static_cast<uint32_t>(counts[0]);
    level.countY = static_cast<uint32_t>(counts[1]);
    level.stepX = stepX;
    level.stepY = stepY;
    // A refused level has been reported (error 4); the read ends with it.
    if (!BeginStepRepeat(level)) AbortTo<gDefinitionAbortJump>(kStepRepeatLimitError);
}

// "A<real>B<real>" in file units as a point in internal units; false when a
// value is missing or out of range.
bool ReadABPoint(std::string_view value, Point* p) {
    double a = 0.0;
    double b = 0.0;
    return ReadAB(value, &a, &b) && TryDefinitionLength(a, &p->x) && TryDefinitionLength(b, &p->y);
}

void OffsetStatement(std::string_view value) {
    Point p;
    if (ReadABPoint(value, &p)) SetGerberOrigin(p);
}

// A scales X and B scales Y; both must be given and positive.
void ScaleStatement(std::string_view value) {
    double a = 0.0;
    double b = 0.0;
    // The negated comparisons also turn away NaN, which a plain a <= 0.0 would let through;
    // infinity is greater than zero and needs its own test.
    if (!ReadAB(value, &a, &b) || !(a > 0.0) || !std::isfinite(a) || !(b > 0.0) ||
        !std::isfinite(b)) {
        return;
    }
    gGerber.image.scale[kAxisX] = a;
    gGerber.image.scale[kAxisY] = b;
}

// The image offset, added to every position after scaling and mirroring.
void ImageOffsetStatement(std::string_view value) {
    Point p;
    if (ReadABPoint(value, &p)) gGerber.image.offset = p;
}

// Mirroring: A1 negates X, B1 negates Y (about the file's origin); a letter
// left out is 0. Any other text drops the statement.
void MirrorStatement(std::string_view value) {
    // Both axes start as false and are written back together, so a statement replaces the earlier
    // mirroring: "B1" after "A1" mirrors Y and switches X off again.
    bool mirror[2] = {false, false};
    std::size_t i = 0;
    while (i < value.size()) {
        const char letter = ToUpper(value[i++]);
        int64_t flag = 0;
        const std::size_t used = platform::ParseIntPrefix(value.substr(i), flag);
        if ((letter != 'A' && letter != 'B') || used == 0 || (flag != 0 && flag != 1)) return;
        mirror[letter == 'B' ? kAxisY : kAxisX] = flag == 1;
        i += used;
    }
    gGerber.image.mirror[kAxisX] = mirror[kAxisX];
    gGerber.image.mirror[kAxisY] = mirror[kAxisY];
}

// The items after "AM" up to the closing '%' become a stored macro.
void StoreMacroStatement(std::string_view name) {
    ApertureMacro macro;
    macro.name = std::string(name);
    MacroCommentFilter comments;
    std::string item;
    // Starts as '*' to enter the loop, because the item holding AM and the name was itself ended
    // by one.
    int end = '*';
    while (end == '*') {
        end = ReadParameterItem(item);
        // The item that '%' or the end of the file closes is still examined here before the loop
        // condition is tested, so a last primitive without its '*' is stored too.
        if (!item.empty() && comments.Keep(item)) macro.items.push_back(item);
    }
    StoreMacro(std::move(macro));
}

void IncludeStatement(std::string_view name) {
    // The rest of the block is skipped; reading resumes after it.
    SkipToBlockEnd();
    PushBackChar(0);
    const int result = OpenIncludeFile(std::string(name));
    // The result code of the failed open becomes the error the read ends with; FinishDefinitions
    // is reached after a successful open.
    if (result != 0) AbortTo<gDefinitionAbortJump>(result);
    FinishDefinitions();
}

// One parameter; true when it has read its block up to the closing '%'.
bool Statement(const std::string& item) {
    // The first two characters choose the parameter and the rest is its value: "MOIN" gives kMO
    // and "IN".
    const int parameter = FindKeywordPrefixOf(item, kParameterNames);
    // For an item shorter than two characters the start is its own size, which gives an empty
    // value; substr with a start past the end would throw.
    const std::string_view value =
        std::string_view(item).substr(item.size() >= 2 ? 2 : item.size());
    // Done again for each item, since an MO earlier in the same block can have switched between
    // millimetres and inches.
    UseReaderFileUnit();
    switch (parameter) {
        case kAD:
            DefineApertureParameter(value);
            break;
        case kAM:
            StoreMacroStatement(value);
            // The macro has taken everything up to the '%', so the caller must not read another
            // item for this block.
            return true;
        case kFS:
            FormatStatement(value);
            break;
        case kIP:
            ChangeLoadLayerPolarity(kLayerNegative, StartsWithLetter(value, 'N'), false);
            break;
        case kLP:
            ChangeLoadLayerPolarity(kLayerScratch, StartsWithLetter(value, 'C'), true);
            CloseGerberArea();
            break;
        case kMO:
            // A value matching neither test leaves the unit unchanged.
            if (IsPrefixNoCase("MM", value)) SetReaderMetric(true);
            if (IsPrefixNoCase("IN", value)) SetReaderMetric(false);
            break;
        case kIF:
            IncludeStatement(value);
            break;
        case kSR:
            StepRepeatStatement(value);
            break;
        case kOF:
            OffsetStatement(value);
            break;
        case kSF:
            ScaleStatement(value);
            break;
        case kIO:
            ImageOffsetStatement(value);
            break;
        case kMI:
            MirrorStatement(value);
            break;
        default:
            break;  // other parameters (attributes, names, ...) are ignored
    }
    return false;
}

// Runs items as parameters while they end in '*'. For "FSLAX24Y24*MOIN*%" that is FS, then MO,
// then an empty item whose '%' ends the inner loop. A first item closed directly by '%' goes to
// ReadTaggedDefinition instead.
void ReadParameterBlocks() {
    std::string item;
    bool missingPercent = false;
    for (;;) {
        int end = ReadParameterItem(item);
        // The look-ahead below has taken the leading 'A', so "ADD10C,0.1*" arrives as "DD10C,0.1"
        // and is completed again here.
        if (missingPercent) item.insert(item.begin(), 'A');
        if (end == '*') {
            while (!Statement(item)) {
                end = ReadParameterItem(item);
                // Text between the last '*' and the '%' is dropped, as Statement runs only for
                // items ended by '*'.
                if (end != '*') break;
            }
        } else if (end == '%') {
            ReadTaggedDefinition(item);
        }
        if (end == -1) return;
        // A missing '%' before AD or AM is tolerated.
        missingPercent = NextChar() == 'A';
        if (!missingPercent) return;
        PushBackChar(0);
    }
}

}  // namespace

bool ReadApertureDefinitions(int mode) {
    // Both globals are set before RunDefinition starts, because the code it runs reads them; Add
    // in the selection reader, for one, picks its way out by gDefinitionMode.
    gDefinitionMode = static_cast<uint8_t>(mode);
    gDefinitionFromFile = mode == kParameterBlock || mode == kCommentDefinitions;
    const bool ok = RunDefinition([mode] {
        switch (mode) {
            case kParameterBlock:
                ReadParameterBlocks();
                break;
            case kCommentDefinitions:
                ReadCommentDefinitions();
                break;
            case kSelectionAperture:
            case kSelectionApertureInOperation:
                ReadSelectionAperture();
                break;
            default:
                break;
        }
    });
    // Runs whether the definition succeeded or not; the result is kept in ok so that it can still
    // be returned afterwards.
    EndCustomDefinition();
    return ok;
}

void FinishRead(int error) {
    CloseCodedChannel();
    // PopIncludeEntry must come first because it sets the offset tested here. Returning early when
    // an including file is to be resumed keeps the macros and step-and-repeat levels alive for the
    // rest of that file.
    if (PopIncludeEntry(error != 0) && gPendingInputOffset != 0) return;
    CompleteTranscoding();
    CloseGerberArea();
    ClearStepRepeatStack();
    FreeMacroList();
}

void ResetParametersState() {
    ResetIncludeFilesState();
    ResetMacroState();
    ResetApertureDefinitionState();
}

}  // namespace formats

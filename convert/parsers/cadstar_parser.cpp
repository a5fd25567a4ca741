/*
 * Converts an aperture list line by line, starting only once a column heading has been found. The
 * heading selects one of three column layouts, by which each later line is scanned into the global
 * D code, shape, size and angle fields. The shape word becomes an index, which is recorded under
 * the D code and then picks the writer. A line may instead refer to another code, which works only
 * if that code was defined earlier in the list. The records live for one call of the parser.
 */
#include "convert/parsers/cadstar_parser.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/conversion_state.h"
#include "convert/library_messages.h"
#include "convert/library_state.h"
#include "convert/option_strings.h"
#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/dcode_record.h"
#include "convert/parsers/macro_files.h"
#include "convert/text_input.h"
#include "convert/text_scan.h"
#include "convert/units_keywords.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

constexpr std::uint32_t kFirstDCode = 10;

// The long form names a shape by its first character: a digit code or a word.
const char* const kLongShapes[] = {"1",   "2",   "6",   "0",   "5",   "4",   "3",   "7",    "CIR",
                                   "SQU", "REC", "FIN", "ANN", "BUL", "DIA", "OCT", nullptr};
// Each value is a position in kLongShapes, not the digit code: "6" stands at position 2. The eight
// words begin with eight different letters, so a lookup by one character can tell them apart.
enum LongShape {
    kRound1 = 0,
    kSquare2 = 1,
    kRectangle6 = 2,
    kObround0 = 3,
    kOctagon5 = 4,
    kDiamond4 = 5,
    kRound3 = 6,
    kBullet7 = 7,
    kCircle = 8,
    kSquare = 9,
    kRectangle = 10,
    kFinger = 11,
    kAnnulus = 12,
    kBullet = 13,
    kDiamond = 14,
    kOctagon = 15,
};
// The short form spells its shapes out; an annulus is written as a round.
const char* const kShortShapes[] = {"CIRCUL", "SQUARE", "RECTAN", "OBROUN", "ANNULU", nullptr};
// Runs parallel to kShortShapes, so OBROUN at 3 becomes kFinger. ANNULU must not become kAnnulus:
// with four values that case takes Y from gAngleValue, which the short form leaves at zero, and
// the second size would be lost.
const int kShortToLong[] = {kCircle, kSquare, kRectangle, kFinger, kCircle};

}  // namespace

namespace {

enum class LineForm { LongSizeFirst, LongShapeFirst, Short };

struct CadstarList {
    std::vector<DCodeRecord> records;
    LineForm form = LineForm::LongSizeFirst;
    bool addLengthAndSize = false;

    // D10 is slot 0 and D25 slot 15. Codes below 10 or past the last record give null, which
    // callers must test.
    DCodeRecord* Find(std::uint32_t dcode) {
        if (dcode < kFirstDCode || dcode - kFirstDCode >= records.size()) return nullptr;
        return &records[dcode - kFirstDCode];
    }
};

bool AskAddLengthAndSize() {
    // A dry run gets false without a question. A value found in the input options is returned as
    // it is; only an answer from the user is stored.
    if (IsDryRun()) return false;
    bool add = false;
    if (GetOptionBool(gKestreliteApp.optionsIn, "AddLengthAndSize", add)) return add;
    add = AskYesNo("Add length and size?");
    SetOptionBool(gKestreliteApp.optionsOut, "AddLengthAndSizeInCadstarFiles", add);
    return add;
}

// The column heading line names the form of the lines after it.
bool ReadHeading(CadstarList& list) {
    const std::string_view line = std::string_view(gLineBuffer).substr(SkipToLetter(gLineBuffer));
    std::optional<std::size_t> after = MatchWord(line, "POSITION");
    if (!after) after = MatchWord(line, "DCODE");
    if (!after) return false;
    const std::string_view rest = line.substr(*after);
    const bool usage = MatchWord(rest, "USAGE").has_value();
    std::string upper(line);
    UpperCaseText(upper);
    // USAGE after the first word means the short form, unless ORIENT occurs in the line. The
    // search is made in an upper-case copy, so the heading may be in either case.
    if (!usage || upper.find("ORIENT") != std::string::npos) {
        list.form = MatchWord(rest, "SHAPE") ? LineForm::LongShapeFirst : LineForm::LongSizeFirst;
    } else {
        list.form = LineForm::Short;
    }
    gHeaderSeen = true;
    return true;
}

int ScanApertureLine(const CadstarList& list) {
    switch (list.form) {
        case LineForm::LongSizeFirst:
            return ScanText(gLineBuffer, "%u %40s %40s %*s %lf %40s",
                            {&gDCode, &gTextField1, &gShapeWord, &gAngleValue, &gTextField2});
        case LineForm::LongShapeFirst:
            return ScanText(gLineBuffer, "%u %40s %*s %40s %lf %40s",
                            {&gDCode, &gTextField1, &gShapeWord, &gAngleValue, &gTextField2});
        case LineForm::Short:
            break;
    }
    return ScanText(gLineBuffer, "%u %*s %40s %40s %40s",
                    {&gDCode, &gShapeWord, &gTextField1, &gTextField2});
}

// A quarter-turn count 0..3 from an angle in degrees or in quarter turns.
int QuarterTurns(int angle) {
    // The result is 0 to 3: -90 becomes 270 and then 3, and 450 becomes 90 and then 1. Values 1 to
    // 3 are taken as turns already, and 45 gives 0.
    angle %= 360;
    if (angle < 0) angle += 360;
    if (angle > 3) angle /= 90;
    return angle;
}

// A bullet: a rectangle with a round end, as an aperture macro of its own.
bool WriteBulletMacro(int angle) {
    if (IsDryRun()) return true;
    const double x = gSizeX * MacroFileScale();
    const double y = gSizeY * MacroFileScale();
    // The overall size is kept. With x 100, y 40 and no turn, the rectangle is 80 wide around -10,
    // from -50 to 30, and the circle of 40 around 30 ends at 50. Odd turns do the same along y.
    double w = x, h = y, cx = 0.0, cy = 0.0, d = 0.0, ex = 0.0, ey = 0.0;
    switch (QuarterTurns(angle)) {
        case 0:
            w = x - y / 2, h = y, cx = -y / 4, d = y, ex = x / 2 - y / 2;
            break;
        case 1:
            h = y - x / 2, cy = -x / 4, d = x, ey = y / 2 - x / 2;
            break;
        case 2:
            w = x - y / 2, h = y, cx = y / 4, d = y, ex = y / 2 - x / 2;
            break;
        default:
            h = y - x / 2, cy = x / 4, d = x, ey = x / 2 - y / 2;
            break;
    }
    return WriteMacroFile("Bullet", "21,1," + FormatG(w) + ',' + FormatG(h) + ',' + FormatG(cx) +
                                        ',' + FormatG(cy) + ",0*\n1,1," + FormatG(d) + ',' +
                                        FormatG(ex) + ',' + FormatG(ey) + "*%\n");
}

void WriteRound(int index) {
    if (index != kAnnulus && gLineBuffer.find("MOIRE") != std::string::npos) {
        gSizeX = TextToDouble(gTextField1);
        if (!CheckApertureSize("Target", gSizeX, 0.0, 0.0, true)) return;
        WriteSizedTarget();
        return;
    }
    WriteStandardApertureWithY(kShapeRound);
}

void WriteDefinition(int index, int values, const CadstarList& list) {
    const int angle = ToWholeNumber(gAngleValue);
    switch (index) {
        case kAnnulus:
            // With four values the number in the angle column is really the second size: "10 60
            // ANN a 40" gives X 60 and Y 40.
            if (values == 4) gSizeY = gAngleValue;
            WriteRound(index);
            break;
        case kRound1:
        case kRound3:
        case kCircle:
            WriteRound(index);
            break;
        case kSquare2:
        case kSquare:
            WriteStandardApertureWithY(kShapeSquare);
            break;
        case kRectangle6:
        case kRectangle:
        case kObround0:
        case kFinger: {
            if (list.addLengthAndSize) {
                // Sizes 10 and 50 become X 60 and Y 10. This precedes the quarter turn, which has
                // to work on the final sizes.
                const double width = gSizeX;
                gSizeX = gSizeX + gSizeY;
                gSizeY = width;
            }
            ApplyQuarterTurn(angle);
            const bool rectangle = index == kRectangle6 || index == kRectangle;
            WriteStandardApertureWithY(rectangle ? kShapeRectangle : kShapeObround);
            break;
        }
        case kDiamond4:
        case kDiamond:
            WriteStandardApertureWithY(kShapeDiamond);
            break;
        case kOctagon5:
        case kOctagon:
            WriteStandardApertureWithY(kShapeOctagon);
            break;
        case kBullet7:
        case kBullet:
            if (!WriteBulletMacro(angle)) {
                ReportUnrecognizedShape();
                // The lookup or the reference had counted this line as recognized, so the failed
                // macro takes that back.
                --gRecognizedCount;
                if (gMapUnrecognized)
                    WriteCustomAperture("bullet" + FormatG(gSizeX) + 'X' + FormatG(gSizeY) + 'R' +
                                        std::to_string(angle));
            }
            break;
        default:
            WriteRotatedCustom(ToWholeCount(gAngleValue));
            break;
    }
}

// A "SAME AS" line takes the definition of a code defined before; false
// when the line is not one of the aperture lines.
bool ReadReference(CadstarList& list, DCodeRecord& record, int& index) {
    std::uint32_t dcode = 0;
    std::uint32_t referenced = 0;
    if (ScanText(gLineBuffer, " %u %*c SAME AS %u", {&dcode, &referenced}) < 2) return false;
    const DCodeRecord* source = list.Find(referenced);
    // Only codes defined so far can be referred to; a forward reference is reported and the line
    // dropped.
    if (source == nullptr || !source->defined) {
        ReportParserError(kErrorUnassignedDCode, {gLineNumber, gLineBuffer, gInputPath});
        return false;
    }
    record.CopyFrom(*source);
    ++gRecognizedCount;
    index = source->shapeIndex;
    // The referenced code's number is no rotation of this line.
    gAngleValue = 0.0;
    return true;
}

void ConvertApertureLine(CadstarList& list) {
    // A short line stops the scan before these fields, and the previous line's angle or second
    // size must not be used for it.
    gAngleValue = 0.0;
    gTextField2.clear();
    const int values = ScanApertureLine(list);
    if (values < 3 || values > 5) return;
    if (!CheckDCode(false)) return;
    // The memory holds D10 on: a low code allowed earlier in the load is passed over.
    DCodeRecord* record = list.Find(gDCode);
    if (record == nullptr) return;

    int index = -1;
    if (gShapeWord.rfind("SAME", 0) == 0) {
        if (!ReadReference(list, *record, index)) return;
        // Passing 0 values keeps an annulus from replacing its second size with gAngleValue, which
        // is zero here.
        WriteDefinition(index, 0, list);
        return;
    }
    // The shape-first layout scans the two columns into each other's variable, so they are
    // exchanged before the sizes are read.
    if (list.form == LineForm::LongShapeFirst) std::swap(gShapeWord, gTextField1);
    gSizeX = TextToDouble(gTextField1);
    gSizeY = gTextField2.empty() ? 0.0 : TextToDouble(gTextField2);
    if (list.form == LineForm::Short) {
        index = LookUpShapeWord(kShortShapes, 6);
        if (index >= 0) index = kShortToLong[index];
    } else {
        index = LookUpShapeWord(kLongShapes, 1);
    }
    // The lookup has already counted the line, so a refused record takes back whichever count it
    // raised, and nothing is written.
    if (!record->Record(index)) {
        if (index < 0)
            --gUnrecognizedCount;
        else
            --gRecognizedCount;
        return;
    }
    WriteDefinition(index, values, list);
}

void ConvertList(CadstarList& list) {
    do {
        // A continue still reads the next line. The heading itself is not converted, and a
        // repeated one later fails the aperture scan for want of a number.
        if (gLineBuffer == "\n") continue;
        if (!gHeaderSeen) {
            ReadHeading(list);
            continue;
        }
        ConvertApertureLine(list);
    } while (ReadLine(gInputFile, gInputPath, TapeCode::Ascii) == 0);
}

}  // namespace

void ParseCadstar() {
    CadstarList list;
    try {
        try {
            // All records are allocated before the user is asked anything, so a lack of memory
            // ends the parse without a question.
            list.records.resize(kDCodeRecords);
        } catch (const std::bad_alloc&) {
            ReportParserMemoryError();
            return;
        }
        list.addLengthAndSize = AskAddLengthAndSize();
        ConvertList(list);
    } catch (const RunErrorExit&) {
        // A fatal error inside the list ends the run as cancelled.
        throw RunCancelExit{};
    }
}

}  // namespace convert

// The Excellon program: the characters of each line in order.
#include "formats/drill/excellon.h"

#include "engine/core/shell_services.h"
#include "formats/drill/drill_frame.h"
#include "formats/reader_abort.h"
#include "platform/core/text_scanner.h"

namespace formats {

bool gExcellonHeaderSeen = false;

namespace {

constexpr int32_t kHolesPerAbortPoll = 4096;

// Whether the line goes on with the word, in any case.
bool AtDrillWord(std::string_view word) {
    return gDrillScan <= gDrillLine.size() &&
           platform::StartsWithNoCase(std::string_view(gDrillLine).substr(gDrillScan), word);
}

// 'T': a tool; with X or Y after it the line goes on, otherwise the rest of
// the line may give the tool's diameter after a 'C'. False when the line is done.
bool ReadToolSelection() {
    if (SelectDrillTool(ReadDrillInt(3)) == 0) return false;
    if (AtDrillCoordinate()) return true;
    const std::size_t c = gDrillLine.find('C', gDrillScan);
    if (c != std::string::npos) {
        gDrillScan = c + 1;
        SetCurrentToolDiameter(ReadDrillNumber());
    }
    return false;
}

// 'R': a count, then an M code that runs with it or a step of repeated holes.
bool ReadRepeat() {
    const int32_t count = ReadDrillInt(4);
    if (PeekDrillChar() == 'M') {
        TakeDrillChar();
        int32_t code = 0;
        if (!ReadDrillCode(2, &code)) {
            DrillWarning(kExcellonMCodeWarning, kDrillLineError);
            return false;
        }
        return !RunExcellonMCode(code, count);
    }
    if (AtDrillCoordinate()) {
        DrillRepeatedHoles(count, ReadDrillOffset());
        return true;
    }
    DrillWarning(kExcellonRepeatWarning, kDrillLineError);
    return false;
}

// X or Y: a position, then a slot (G85), a drilled circle (G84), repeated
// holes (R) or a hole.
void ReadPosition() {
    const std::size_t mark = gDrillScan;
    const engine::Point modal = gDrillModal;
    const engine::Point p = ReadDrillPoint();
    SkipDrillSpaces();
    if (AtDrillWord("G85")) {
        gDrillScan += 3;
        gDrillPosition = p;
        const engine::Point q = ReadDrillPoint();
        if (q == p) {
            DrillHoleAt(q);
        } else {
            DrillSlot(p, q);
        }
    } else if (AtDrillWord("G84")) {
        gDrillScan += 3;
        TakeDrillChar();
        const int64_t ring = static_cast<int64_t>(ReadDrillNumber()) - CurrentToolDiameter();
        gDrillPosition = p;
        if (ring < 2) {
            DrillWarning(kDrilledCircleWarning, kDrillLineError);
        } else {
            DrillCircle(p, static_cast<int32_t>(ring / 2));
        }
    } else if (PeekDrillChar() == 'R') {
        TakeDrillChar();
        const int32_t count = ReadDrillInt(4);
        const std::size_t end = gDrillScan;
        // The X and Y of the line are the step.
        gDrillScan = mark;
        gDrillModal = modal;
        const engine::Point step = ReadDrillOffset();
        gDrillScan = end;
        DrillRepeatedHoles(count, step);
    } else {
        DrillHoleAt(p);
    }
}

void ParseLine() {
    for (;;) {
        const char c = TakeDrillChar();
        switch (c) {
            case '\0':
                return;
            case ';':
                ReadExcellonComment(DrillLineRest());
                return;
            case ' ':
                break;
            case '%':
                BeginDrillPattern();
                return;
            case '/':
                if (gBlockDelete) return;
                break;
            case 'G': {
                int32_t code = -1;
                ReadDrillCode(2, &code);
                if (code >= 0 && code <= 3) {
                    RunExcellonMotion(code);
                    break;
                }
                RunExcellonGCode(code);
                return;
            }
            case 'M': {
                int32_t code = 0;
                if (!ReadDrillCode(2, &code)) {
                    DrillWarning(kExcellonMCodeWarning, kDrillLineError);
                    return;
                }
                if (RunExcellonMCode(code, 1)) return;
                break;
            }
            case 'N':
                ReadDrillInt(0);
                break;
            case 'R':
                if (!ReadRepeat()) return;
                break;
            case 'T':
                if (!ReadToolSelection()) return;
                break;
            case 'X':
            case 'Y':
                --gDrillScan;
                if (ExcellonRouting()) {
                    RunExcellonMotion(-1);
                } else {
                    ReadPosition();
                }
                break;
            default:
                --gDrillScan;
                DrillWarning(kDrilledCircleWarning, kDrillLineError);
                return;
        }
    }
}

}  // namespace

void ReadExcellon() {
    while (ReadDrillLine()) {
        if (!gExcellonHeaderSeen && IsExcellonKeywordLine()) {
            ReadExcellonHeaderLine();
        } else {
            ParseLine();
        }
    }
}

void DrillRepeatedHoles(int32_t count, const engine::Point& step) {
    CheckDrillHoleBudget(count);
    const engine::Point mirrored = MirrorDrillPoint(step, gDrillMirror);
    for (int32_t i = 0; i < count; ++i) {
        if (i % kHolesPerAbortPoll == kHolesPerAbortPoll - 1 && engine::PollUserAbort())
            AbortOperationQuietly();
        DrillHoleAt(AddDrillPoints(gDrillPosition, mirrored));
    }
    const engine::Point fromOrigin = AddDrillPoints(
        gDrillPosition,
        engine::Point{engine::NegateInt32(gDrillOrigin.x), engine::NegateInt32(gDrillOrigin.y)});
    gDrillModal = UnmirrorDrillPoint(fromOrigin, gDrillMirror);
}

void ResetExcellonState() {
    gExcellonHeaderSeen = false;
    gExcellonDigitsDeclared = false;
    ResetExcellonRouting();
}

}  // namespace formats

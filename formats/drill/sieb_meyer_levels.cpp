// Sieb & Meyer levels: the scan of a level for its end and its first repeat
// line, the copies its repeat lines give, and the body that drills.
#include "engine/core/messages.h"
#include "formats/channel/coded_channel.h"
#include "formats/drill/drill_frame.h"
#include "formats/drill/sieb_meyer.h"
#include "formats/reader_abort.h"

namespace formats {

namespace {

// The row of the body: its mode and first position.
int32_t gRowMode = 0;
// Set together with gRowMode by "V", used by the "W" that follows, and reset before each copy.
engine::Point gRowFirst;

DrillPatternLevel& Level(int level) { return gDrillPatternLevels[static_cast<std::size_t>(level)]; }

// The next line when it starts before end; otherwise the channel stays where it was.
bool ReadLineBefore(int64_t end) {
    // Kept from before the read, so that a line starting at or past end can be given back to the
    // enclosing level.
    const int64_t offset = CodedChannelOffset();
    const int32_t number = gDrillLineNumber;
    if (offset >= end) return false;
    if (!ReadDrillLineAt() || gDrillLineStart >= end) {
        SeekDrillLine(offset, number);
        return false;
    }
    return true;
}

// A G or M code of at most two digits; -1 without one.
int32_t ReadCodeNumber() {
    // The -1 stays when no code can be read; it equals none of the codes the callers test for.
    int32_t code = -1;
    ReadDrillCode(2, &code);
    return code;
}

// M47 with a ',' (the rest of the line is the message).
bool AskOperatorMessage() {
    if (PeekDrillChar() != ',') return false;
    TakeDrillChar();
    // The question depends on gDrillWarnings, which ReadSiebMeyerBlock turns on before each scan.
    // A refusal aborts the read.
    if (gDrillWarnings &&
        !engine::AskContinuePrintf("Operator message: '%s'", DrillLineRest().c_str())) {
        AbortOperationQuietly();
    }
    // True tells the scan to drop the rest of the line, so that letters in the message are not
    // taken for codes.
    return true;
}

// Step 2 of a level: its closing M30 (at the level's own depth) and its first
// repeat line. True when the M30 was found.
bool ScanLevel(int level, int count, int64_t enclosingEnd) {
    DrillPatternLevel& l = Level(level);
    // Nesting is counted from the level's own number. At level 1 an inner M31 raises depth to 2,
    // its M30 brings it back to 1, and the next M30 closes the level.
    int depth = level;
    bool firstLine = true;
    while (ReadLineBefore(enclosingEnd)) {
        // The M31 codes that opened this level stand on its first line too; counting them again
        // would make the scan miss the closing M30.
        int callerCodes = firstLine ? count : 0;
        firstLine = false;
        while (!AtDrillLineEnd() && PeekDrillChar() != '(') {
            if (TakeDrillChar() != 'M') continue;
            const int32_t code = ReadCodeNumber();
            if (code == 30) {
                if (depth == level) {
                    // The end lies behind the whole line with the M30, so that line still belongs
                    // to the level.
                    l.endOffset = CodedChannelOffset();
                    l.endLine = gDrillLineNumber;
                    return true;
                }
                --depth;
            } else if (code == 31) {
                if (callerCodes > 0) {
                    --callerCodes;
                } else {
                    ++depth;
                }
            } else if (code == 47) {
                if (AskOperatorMessage()) break;
            } else if (SiebMeyerMirrorCodeBit(code) != 0) {
                // Only the first repeat line at the level's own depth counts; deeper ones belong
                // to inner subroutines, which find them in their own scan.
                if (depth == level && l.repeatOffset < 0) {
                    l.repeatOffset = gDrillLineStart;
                    l.repeatLine = gDrillLineNumber - 1;
                }
            } else {
                DrillWarning(kSiebMeyerMCodeWarning, kDrillLineError);
            }
        }
    }
    return false;
}

// What one repeat line says, before RunSiebMeyerRepeats turns it into copies. The has... flags
// tell a missing value from a zero: no "W" means one copy, "W0" means none.
struct RepeatLine {
    uint8_t codes = 0;        // SiebMeyerMirrorCode bits
    bool closing = false;     // holds an M30
    bool firstOfRow = false;  // V2
    bool hasCount = false;
    int32_t count = 0;  // W
    bool hasPosition = false;
    engine::Point position;
};

// One repeat line at the current position; false when there is none left
// before the level's end.
bool ReadRepeatLine(const DrillPatternLevel& l, RepeatLine* out) {
    *out = RepeatLine{};
    // Lines are taken only up to the level's end, so the repeat lines run out at the closing M30.
    if (!ReadLineBefore(l.endOffset)) return false;
    if (gDrillLine[0] == '(') DrillWarning(kSiebMeyerRepeatWarning, kDrillLineError);
    while (!AtDrillLineEnd() && PeekDrillChar() != '(') {
        // Only peeked at, because the point reader needs the axis letter itself.
        const char c = PeekDrillChar();
        if (c == 'X' || c == 'Y') {
            // Cleared so that an axis left out does not carry over from an earlier position.
            gDrillModal = engine::Point{};
            out->position = ReadDrillPointAbsolute();
            out->hasPosition = true;
            continue;
        }
        TakeDrillChar();
        if (c == 'M') {
            const int32_t code = ReadCodeNumber();
            // Several codes on a line add up to a set: M60 with M70 gives 0x06. M30 has no bit and
            // changes nothing here.
            out->codes |= SiebMeyerMirrorCodeBit(code);
            if (code == 30) out->closing = true;
        } else if (c == 'V') {
            out->firstOfRow = ReadDrillInt(2) == 2;
        } else if (c == 'W') {
            out->count = ReadDrillInt(5);
            out->hasCount = true;
        }
    }
    return true;
}

// After a body line: a row of holes from the row's first position to here.
void DrillBodyRow(int32_t count) {
    const engine::Point here = gDrillPosition;
    // Points from the row's last hole back to its first: from 0 to 300 it is -300. The difference
    // is taken in 64 bits, since two int32 coordinates can lie further apart than an int32 holds.
    const engine::Point delta{engine::ClampToInt32(static_cast<int64_t>(gRowFirst.x) - here.x),
                              engine::ClampToInt32(static_cast<int64_t>(gRowFirst.y) - here.y)};
    // The mode is still 0 when no "V" came before the "W" in this copy, which ends in the warning.
    if (gRowMode == 2) {
        DrillRow(count, gRowFirst, delta);
    } else if (gRowMode == 1) {
        DrillTwoRows(count, gRowFirst, delta, delta.y <= 0);
    } else {
        DrillWarning(kSiebMeyerBodyWarning, kDrillLineError);
    }
}

}  // namespace

// Opens the level, scans it for its limits, runs its repeat lines one by one and leaves the
// channel behind its end. The caller must have set gDrillPatternLevel, at least 1, with the origin
// and mirror in the globals.
bool ReadSiebMeyerBlock(int count) {
    const int level = gDrillPatternLevel;
    DrillPatternLevel& l = Level(level);
    const DrillPatternLevel& enclosing = Level(level - 1);
    gDrillWarnings = true;
    l.origin = gDrillOrigin;
    l.mirror = gDrillMirror;
    // Negative means that no repeat line is known; ScanLevel fills in the first one it meets.
    l.repeatOffset = -1;
    l.startOffset = CodedChannelOffset();
    l.startLine = gDrillLineNumber;
    // Negative until one copy has run to its end, so the first copy has no hole count to be
    // checked by.
    l.passHoles = -1;
    if (!ScanLevel(level, count, enclosing.endOffset)) {
        // Without a closing M30 the level reaches to the end of the enclosing one. False here is
        // what ends the loop in ReadSiebMeyer.
        l.endOffset = enclosing.endOffset;
        l.endLine = enclosing.endLine;
        if (l.endOffset <= l.startOffset) return false;
    }
    while (RunSiebMeyerRepeats(count)) {
    }
    SeekDrillLine(l.endOffset, l.endLine);
    return true;
}

// repeatOffset carries the progress between calls: negative for no repeat line, otherwise where
// the next one is looked for, and the level's end or beyond when all are done.
bool RunSiebMeyerRepeats(int count) {
    const int level = gDrillPatternLevel;
    DrillPatternLevel& l = Level(level);
    const DrillPatternLevel& enclosing = Level(level - 1);
    if (l.repeatOffset >= l.endOffset) return false;
    // Each repeat line starts afresh from the enclosing level, as the copies of the line before
    // have moved l.origin.
    gDrillOrigin = l.origin = enclosing.origin;
    gDrillMirror = l.mirror = enclosing.mirror;
    engine::Point step;
    int32_t copies = 1;
    if (l.repeatOffset < 0) {
        // A level without repeat lines runs once, in place; the next call then finds nothing left.
        l.repeatOffset = l.endOffset;
    } else {
        SeekDrillLine(l.repeatOffset, l.repeatLine);
        RepeatLine line;
        if (!ReadRepeatLine(l, &line)) {
            l.repeatOffset = l.endOffset;
            return false;
        }
        engine::Point first = l.origin;
        // "V2" gives only the row's first position; the line after it holds the last position, the
        // count and the codes.
        if (line.firstOfRow) {
            first = line.position;
            if (!ReadRepeatLine(l, &line)) {
                l.repeatOffset = l.endOffset;
                return false;
            }
        }
        if (line.codes == 0 && line.closing) {
            // The subroutine's closing line: no copies are left.
            l.repeatOffset = l.endOffset;
            return false;
        }
        if (line.codes == 0) DrillWarning(kSiebMeyerRepeatWarning, kDrillLineError);
        if (line.hasPosition) l.origin = line.position;
        if (line.hasCount) copies = line.count;
        // With the first copy at 0, the last at 300 and "W4", the step is 300 / 3 = 100, giving 0,
        // 100, 200 and 300. The division truncates: a last position of 100 gives steps of 33 and
        // ends at 99. Below two copies there is no step, which also avoids dividing by zero.
        if (copies >= 2) {
            step = engine::Point{
                engine::ClampToInt32((static_cast<int64_t>(l.origin.x) - first.x) / (copies - 1)),
                engine::ClampToInt32((static_cast<int64_t>(l.origin.y) - first.y) / (copies - 1))};
            l.origin = first;
        }
        // Stays 0 for a combination without a meaning, so after the warning the copies run with
        // the enclosing mirror alone.
        uint8_t mirror = 0;
        if (line.codes != 0 && !SiebMeyerMirrorBits(line.codes, &mirror)) {
            DrillWarning(kSiebMeyerRepeatWarning, kDrillLineError);
        }
        // Flips combine by XOR: M70 inside a level already mirrored by M70 cancels out.
        l.mirror ^= mirror;
        // Noted before the copies move the channel, so that the next call goes on with the
        // following line.
        l.repeatOffset = CodedChannelOffset();
        l.repeatLine = gDrillLineNumber;
    }
    CheckDrillReplayBudget(int64_t{l.endLine - l.startLine} * copies,
                           (l.endOffset - l.startOffset) * copies);
    for (int32_t copy = 0; copy < copies; ++copy) {
        // The copies left drill what the last whole copy drilled.
        if (l.passHoles >= 0) CheckDrillHoleBudget(l.passHoles * (copies - copy));
        l.startHoles = DrillHolesMade();
        CountDrillReplay();
        // Each copy is made by reading the level's text again with another origin and mirror.
        SeekDrillLine(l.startOffset, l.startLine);
        gDrillOrigin = l.origin;
        gDrillMirror = l.mirror;
        gRowMode = 0;
        gRowFirst = gDrillPosition;
        // A false return has used up the line with the M code, so calling again moves on and the
        // loop comes to an end.
        while (!RunSiebMeyerBody(count)) {
        }
        l.passHoles = DrillHolesMade() - l.startHoles;
        l.origin = AddDrillPoints(l.origin, step);
    }
    return true;
}

// Each line is scanned whole before anything is drilled, so a line left at an M code, such as a
// repeat line, makes no hole.
bool RunSiebMeyerBody(int count) {
    const int level = gDrillPatternLevel;
    DrillPatternLevel& l = Level(level);
    while (ReadLineBefore(l.endOffset)) {
        const bool openingLine = gDrillLineStart == l.startOffset;
        int callCodes = 0;
        bool hasCount = false;
        int32_t rowCount = 0;
        bool hasPosition = false;
        while (!AtDrillLineEnd() && PeekDrillChar() != '(') {
            const char c = TakeDrillChar();
            switch (c) {
                case ' ':
                    break;
                case 'N':
                    ReadDrillInt(0);
                    break;
                case 'T': {
                    const int32_t tool = ReadDrillInt(3);
                    if (tool == 0) {
                        // With tool 0 positions still move but no longer drill.
                        gDrillTool = 0;
                    } else {
                        SelectDrillTool(tool);
                    }
                    break;
                }
                case 'G': {
                    const int32_t code = ReadCodeNumber();
                    if (code == 90 || code == 91) {
                        SetDrillAbsolute(code == 90);
                    } else if (code != 0) {
                        DrillWarning(kSiebMeyerBodyWarning, kDrillLineError);
                    }
                    break;
                }
                case 'M': {
                    const int32_t code = ReadCodeNumber();
                    // M31 is only counted here and acted on after the line. M30 needs no action,
                    // since endOffset already bounds the level.
                    if (code == 31) {
                        ++callCodes;
                    } else if (code != 30) {
                        return false;
                    }
                    break;
                }
                case 'V':
                    gRowMode = ReadDrillInt(2);
                    // Takes the position reached so far; an X or Y further along the line is not
                    // part of it.
                    gRowFirst = gDrillPosition;
                    break;
                case 'W':
                    rowCount = ReadDrillInt(5);
                    hasCount = true;
                    if (rowCount < 2) DrillWarning(kSiebMeyerBodyWarning, kDrillLineError);
                    break;
                case 'X':
                case 'Y':
                    // Steps back onto the letter, which the point reader expects.
                    --gDrillScan;
                    gDrillPosition = ReadDrillPoint();
                    hasPosition = true;
                    break;
                default:
                    DrillWarning(kSiebMeyerBodyWarning, kDrillLineError);
                    break;
            }
        }
        // The opening line is met again inside its own level; its M31 codes then equal count and
        // must not open the level once more. In the main program count is 0, so an M31 on its
        // first line does open a subroutine.
        if (callCodes > 0 && !(openingLine && callCodes == count)) {
            // A subroutine opens here: it is read from this line as a level of its own.
            PushDrillPatternLevel();
            // Back to the start of this line, because the new level reads its opening line itself.
            SeekDrillLine(gDrillLineStart, gDrillLineNumber - 1);
            ReadSiebMeyerBlock(callCodes);
            --gDrillPatternLevel;
            // The subroutine's copies changed the shared origin and mirror; the rest of this level
            // needs its own again.
            gDrillOrigin = l.origin;
            gDrillMirror = l.mirror;
        } else if (hasCount) {
            DrillBodyRow(rowCount);
        } else if (hasPosition && gDrillTool != 0) {
            DrillHole();
        }
    }
    // Once a pass has reached the level's end, its further copies do not repeat the same warnings.
    gDrillWarnings = false;
    return true;
}

}  // namespace formats

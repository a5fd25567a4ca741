// Excellon patterns: M25 begins a pattern, M01 ends it, M02 repeats it at an
// offset (with mirror codes) by reading the file again from the pattern's
// start, M08 ends the step and repeat.
#include <algorithm>

#include "formats/channel/coded_channel.h"
#include "formats/drill/drill_frame.h"
#include "formats/drill/excellon.h"
#include "platform/core/text_scanner.h"

namespace formats {

namespace {

struct RepeatOffset {
    engine::Point offset;
    uint8_t mirror = 0;
};

// X and Y (missing = 0), then the mirror codes M21 / M80 (negate X), M22 /
// M90 (negate Y), M23 / M70 (swap); parentheses are skipped. False, after the
// warning, for anything else.
bool ReadRepeatOffset(RepeatOffset* out) {
    out->offset = ReadDrillOffset();
    out->mirror = 0;
    for (;;) {
        const char c = PeekDrillChar();
        if (c == '\0' || c == ';') return true;
        if (c == ' ' || c == '(' || c == ')') {
            TakeDrillChar();
            continue;
        }
        int32_t code = 0;
        if (c == 'M') {
            TakeDrillChar();
            if (ReadDrillCode(2, &code)) {
                if (code == 21 || code == 80) {
                    out->mirror |= kMirrorNegateX;
                    continue;
                }
                if (code == 22 || code == 90) {
                    out->mirror |= kMirrorNegateY;
                    continue;
                }
                if (code == 23 || code == 70) {
                    out->mirror |= kMirrorSwap;
                    continue;
                }
            }
        }
        DrillWarning(kExcellonMCodeWarning, kDrillLineError);
        return false;
    }
}

// The line after this one ends the pattern (M01, M08, M24, M27), or the file ends.
bool NextLineEndsPattern() {
    std::string next;
    if (!PeekNextDrillLine(&next)) return true;
    std::size_t i = next.find_first_not_of(' ');
    if (i == std::string::npos || next[i] != 'M') return false;
    int code = 0;
    int digits = 0;
    for (++i; i < next.size() && digits < 2 && platform::IsDigit(next[i]); ++i, ++digits) {
        code = code * 10 + (next[i] - '0');
    }
    return digits > 0 && (code == 1 || code == 8 || code == 24 || code == 27);
}

// The pattern again from its start, moved by the offset.
void ReplayPattern(int level, const RepeatOffset& repeat) {
    DrillPatternLevel& l = gDrillPatternLevels[static_cast<std::size_t>(level)];
    l.origin = AddDrillPoints(l.origin, MirrorDrillPoint(repeat.offset, l.mirror));
    gDrillOrigin = l.origin;
    gDrillMirror = static_cast<uint8_t>(l.mirror ^ repeat.mirror);
    for (int i = 1; i < level; ++i) {
        DrillPatternLevel& inner = gDrillPatternLevels[static_cast<std::size_t>(i)];
        inner.origin = gDrillOrigin;
        inner.mirror = gDrillMirror;
        inner.repeatOffset = -1;
    }
    gDrillPatternLevel = 0;
    gDrillWarnings = false;
    CountDrillReplay();
    const DrillPatternLevel& base = gDrillPatternLevels[0];
    SeekDrillLine(base.startOffset, base.startLine);
}

}  // namespace

void RepeatExcellonPattern(int32_t count) {
    const int level = gDrillPatternLevel;
    if (level <= 0) {
        DrillWarning(kExcellonMCodeWarning, kDrillLineError);
        return;
    }
    DrillPatternLevel& l = gDrillPatternLevels[static_cast<std::size_t>(level)];
    const int64_t after = CodedChannelOffset();
    RepeatOffset repeat;
    if (after == l.repeatOffset) {
        // Met again while its pattern is replayed.
        if (--l.repeatCount <= 0) return;
        if (!ReadRepeatOffset(&repeat)) return;
    } else if (after > l.repeatOffset) {
        gDrillWarnings = true;
        if (!ReadRepeatOffset(&repeat)) return;
        if (repeat.offset == engine::Point{} && repeat.mirror == 0) return;
        l.repeatOffset = after;
        l.repeatLine = gDrillLineNumber;
        l.repeatCount = count - (NextLineEndsPattern() ? 1 : 0);
        // Each replay reads and drills again what the pattern did so far.
        const DrillPatternLevel& base = gDrillPatternLevels[0];
        const int64_t replays = std::max(l.repeatCount, 0);
        CheckDrillHoleBudget((DrillHolesMade() - base.startHoles) * replays);
        CheckDrillReplayBudget(int64_t{gDrillLineNumber - base.startLine} * replays,
                               (after - base.startOffset) * replays);
    } else {
        return;
    }
    ReplayPattern(level, repeat);
}

}  // namespace formats

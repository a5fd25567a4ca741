// The walks over a Gerber or drill file's coordinates that measure the board
// and count the digits of its numbers, with the step-and-repeat patterns of
// the drill dialects.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "convert/classify_input.h"
#include "convert/file_info.h"
#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

// A longer number is still read to its end, but only this many characters are kept.
constexpr std::size_t kMaxNumberText = 200;
// A block that reaches this length is handed over as it stands and the rest follows as the next
// block, so input without a '*' cannot grow one string without end.
constexpr std::size_t kMaxBlock = 500;
// Holes a drill scan places in all, and holes a pattern keeps, before the
// scan stops: a small file cannot ask for endless repeats.
constexpr std::uint64_t kHoleBudget = 4'000'000;
constexpr std::size_t kMaxPatternHoles = 100'000;
// Upper bound for the count on an R line; a negative count is raised to 0 and places nothing.
constexpr std::int64_t kMaxRepeatCount = 100'000;

struct Point {
    double x = 0, y = 0;
};

// Both ends are tested for each value, so the first point sets high and low alike, provided the
// extents start inverted, with high below and low above the coordinates.
void UpdateExtents(double value, double& high, double& low) {
    high = std::max(high, value);
    low = std::min(low, value);
}

void Widen(CoordinateExtents& extents, const Point& p) {
    UpdateExtents(p.x, extents.highX, extents.lowX);
    UpdateExtents(p.y, extents.highY, extents.lowY);
}

// The number text after the first occurrence of letter, "" without one.
bool LetterText(const std::string& line, char letter, std::string& text) {
    std::size_t at = line.find(letter);
    if (at == std::string::npos) return false;
    // For 'X' in "X-0125Y03" this gives "-0125". A letter with no number behind it gives true and
    // an empty text; without the letter the caller's text is left alone.
    text = CFileInfo::CopyNumberText(line, at);
    return true;
}

bool Contains(const std::string& line, const char* word) {
    return line.find(word) != std::string::npos;
}

bool BeginsWith(const std::string& line, const char* word) { return line.rfind(word, 0) == 0; }

// Lets a line read as "M02\r\n" compare equal to "M02".
std::string WithoutLineEnd(const std::string& line) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The line's X and Y move the position (to them or by them); false when it has neither.
bool MovePosition(const std::string& line, const FileRecord& record, int digits, Point& position) {
    std::string text;
    bool moved = false;
    if (LetterText(line, 'X', text)) {
        const double v = CoordinateTextToInt(text, record, digits);
        // From (100, 200), an X worth 50 leads to (50, 200) in an absolute file and to (150, 200)
        // in an incremental one. An axis the line does not name keeps its value.
        position.x = record.absolute != 0 ? v : position.x + v;
        moved = true;
    }
    if (LetterText(line, 'Y', text)) {
        const double v = CoordinateTextToInt(text, record, digits);
        position.y = record.absolute != 0 ? v : position.y + v;
        moved = true;
    }
    return moved;
}

// A step is a distance even in an absolute file, so it is returned without being added to a
// position; a missing axis counts as 0.
Point LineStep(const std::string& line, const FileRecord& record, int digits) {
    Point step;
    std::string text;
    if (LetterText(line, 'X', text)) step.x = CoordinateTextToInt(text, record, digits);
    if (LetterText(line, 'Y', text)) step.y = CoordinateTextToInt(text, record, digits);
    return step;
}

// The holes of a drill pattern, kept within their bound.
struct PatternState {
    Point origin;
    // Offsets from origin noted since the last KeepRecorded. They reach pattern, which the repeat
    // lines copy, only through that call.
    std::vector<Point> recorded;
    std::vector<Point> pattern;
    std::uint64_t placed = 0;

    void Record(const Point& offset) {
        if (recorded.size() < kMaxPatternHoles) recorded.push_back(offset);
    }
    void KeepRecorded() {
        // The inner min keeps the unsigned subtraction from wrapping. With 99,990 holes in the
        // pattern and 25 recorded, room is 10: the first 10 are appended and the other 15 dropped.
        const std::size_t room = kMaxPatternHoles - std::min(pattern.size(), kMaxPatternHoles);
        pattern.insert(
            pattern.end(), recorded.begin(),
            recorded.begin() + static_cast<std::ptrdiff_t>(std::min(room, recorded.size())));
        recorded.clear();
    }
    bool OverBudget() const { return placed >= kHoleBudget; }
};

}  // namespace

// The M must be the first character: "M 15X100" gives 15, "X100M15" gives false. The code is
// written only when the result is true.
bool ReadMCode(const std::string& line, int& code) {
    if (line.empty() || line[0] != 'M') return false;
    std::size_t at = 1;
    while (at < line.size() && platform::IsBlank(line[at])) ++at;
    std::int32_t value = 0;
    if (platform::ParseIntPrefix(std::string_view(line).substr(at), value) == 0) return false;
    code = value;
    return true;
}

// On entry position is the index of the letter, on return that of the first character that cannot
// belong to a number. Signs and dots are accepted wherever they stand; the text is not checked for
// being a valid number.
std::string CFileInfo::CopyNumberText(const std::string& text, std::size_t& position) {
    std::string number;
    std::size_t i = position + 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (!platform::IsDigit(c) && c != '+' && c != '-' && c != '.') break;
        if (number.size() < kMaxNumberText) number += c;
    }
    position = i;
    return number;
}

// Line ends are dropped, so a block may run over several lines. Text after the last '*' is still
// returned as a block, and the call after it gives false. An empty block can come with true, so
// only the result marks the end of the file.
bool ReadGerberBlock(int tapeCode, std::string& block) {
    block.clear();
    bool any = false;
    for (;;) {
        const int c = ReadClassifiedChar(tapeCode);
        if (c < 0) return any;
        any = true;
        if (c == '*') return true;
        if (c == '\r' || c == '\n') continue;
        block += static_cast<char>(c);
        if (block.size() >= kMaxBlock) return true;
    }
}

// One walk serves three purposes. Statistics feeds stats, IntegerExtents widens the caller's
// extents directly and may set arcs360, and RealExtents gathers its own extents and replaces the
// caller's at the end. It rewinds first, so the modes can be run one after another.
void CFileInfo::ScanGerberCoordinates(GerberScan mode, FileRecord& record, DigitStats& stats,
                                      CoordinateExtents& extents) const {
    RewindClassifiedFile();
    std::string lastX, lastY;
    bool drawing = false;
    double realX = 0.0, realY = 0.0;
    CoordinateExtents real;
    InitCoordinateExtents(real, stats.maxDigits);
    const auto collect = [&](const std::string& x, const std::string& y) {
        switch (mode) {
            case GerberScan::Statistics:
                CollectDigitStats(x, stats);
                CollectDigitStats(y, stats);
                break;
            case GerberScan::IntegerExtents:
                UpdateExtents(CoordinateTextToInt(x, record, stats.maxDigits), extents.highX,
                              extents.lowX);
                UpdateExtents(CoordinateTextToInt(y, record, stats.maxDigits), extents.highY,
                              extents.lowY);
                break;
            case GerberScan::RealExtents:
                UpdateExtents(CoordinateTextToReal(x, record, realX), real.highX, real.lowX);
                UpdateExtents(CoordinateTextToReal(y, record, realY), real.highY, real.lowY);
                break;
        }
    };
    std::string block;
    while (ReadGerberBlock(record.tapeCode, block)) {
        // The D codes are handled before the block's coordinates are stored, so lastX and lastY
        // still hold the previous point. After a D02 move to (100, 200), "X300Y200D01" first
        // collects (100, 200) as the start of the stroke and then, further down, (300, 200) as its
        // end.
        for (std::size_t i = 0; i < block.size(); ++i) {
            if (block[i] != 'D') continue;
            std::int32_t code = 0;
            if (platform::ParseIntPrefix(std::string_view(block).substr(i + 1), code) == 0)
                continue;
            if (code == 1) {
                collect(lastX, lastY);
                drawing = true;
            } else if (code == 3) {
                drawing = true;
            } else if (code == 2) {
                // A move is not collected, but its coordinates are still stored below, as the
                // start of a stroke that may follow.
                drawing = false;
            } else if (code > 3) {
                lastX.clear();
                lastY.clear();
            }
        }
        if (mode == GerberScan::IntegerExtents && record.arcs360 == 0) {
            // Only G75 or a negative arc offset speaks of full-circle arcs;
            // G74 is the single-quadrant mode.
            for (std::size_t i = 0; i < block.size(); ++i) {
                std::int32_t code = 0;
                if (block[i] == 'G' &&
                    platform::ParseIntPrefix(std::string_view(block).substr(i + 1), code) != 0 &&
                    code == 75)
                    record.arcs360 = 1;
            }
            std::string i, j;
            if (LetterText(block, 'I', i) && LetterText(block, 'J', j) &&
                ((!i.empty() && i[0] == '-') || (!j.empty() && j[0] == '-')))
                record.arcs360 = 1;
        }
        std::string x, y;
        const bool hasX = LetterText(block, 'X', x);
        const bool hasY = LetterText(block, 'Y', y);
        // A missing coordinate repeats the last one in an absolute file and means no movement in
        // an incremental one. After "X100Y200", the block "X300" gives 300 and 200 in the first
        // case, 300 and 0 in the second.
        if (hasX) {
            lastX = x;
        } else if (record.absolute == 0) {
            lastX = "0";
        }
        if (hasY) {
            lastY = y;
        } else if (record.absolute == 0) {
            lastY = "0";
        }
        if (drawing && (hasX || hasY)) collect(lastX, lastY);
    }
    if (mode == GerberScan::RealExtents) {
        extents = real;
        SetBoardSizeText(record, real);
    }
}

// Reads on from the file's current position without rewinding. M25 starts recording a pattern, M01
// adds the recorded holes to it, M02 places copies of it, and M08 ends recording and drops it.
void CFileInfo::ScanExcellonCoordinates(FileRecord& record, CoordinateExtents& extents,
                                        int digits) const {
    Point position;
    Point accumulated;
    PatternState state;
    bool recording = false;
    // Direct holes and pattern copies both pass through here, so copies made while recording is on
    // are recorded as well and the next M01 can build a larger pattern from them.
    const auto place = [&](const Point& hole) {
        Widen(extents, hole);
        ++state.placed;
        if (record.absolute == 0) position = hole;
        if (recording) state.Record({hole.x - state.origin.x, hole.y - state.origin.y});
    };
    const auto repeat = [&](const std::string& line, std::int64_t times) {
        const Point step = LineStep(line, record, digits);
        const bool mirrorX = Contains(line, "M80");
        const bool mirrorY = Contains(line, "M90");
        const bool swap = Contains(line, "M70");
        const std::vector<Point> holes = state.pattern;
        // The budget is tested between copies, so it can be passed by at most one copy of the
        // pattern.
        for (std::int64_t n = 0; n < times && !state.OverBudget(); ++n) {
            // Steps add up over successive repeat lines: two lines with a step of 10 in X place
            // copies at 10 and at 20 from the origin.
            accumulated.x += step.x;
            accumulated.y += step.y;
            for (Point offset : holes) {
                // Mirroring comes before the swap, and the order matters: with M80 and M70 an
                // offset of (3, 1) becomes (-3, 1) and then (1, -3).
                if (mirrorX) offset.x = -offset.x;
                if (mirrorY) offset.y = -offset.y;
                if (swap) std::swap(offset.x, offset.y);
                place({state.origin.x + accumulated.x + offset.x,
                       state.origin.y + accumulated.y + offset.y});
            }
        }
    };
    std::string line, pending;
    bool havePending = false;
    while (!state.OverBudget()) {
        // A line read ahead by the R branch is handled here before the file is read again.
        if (havePending) {
            line = pending;
            havePending = false;
        } else if (!ReadClassifiedLine(record.tapeCode, line)) {
            break;
        }
        if (line.empty()) continue;
        const std::string bare = WithoutLineEnd(line);
        if (BeginsWith(line, "M25")) {
            recording = true;
            state.origin = position;
            accumulated = {};
        } else if (BeginsWith(line, "M01")) {
            // Holes are kept as offsets from the place where M25 stood, so the position goes back
            // there once the block is closed.
            state.KeepRecorded();
            position = state.origin;
        } else if (Contains(line, "M02")) {
            // A bare M02 ends a series of steps, so the next one counts from the pattern's origin
            // again.
            if (bare == "M02") accumulated = {};
            std::int64_t times = 1;
            bool resetAfter = false;
            if (line[0] == 'R') {
                std::int64_t count = 0;
                platform::ParseIntPrefix(std::string_view(line).substr(1), count);
                times = std::clamp<std::int64_t>(count, 0, kMaxRepeatCount);
                // The line after decides how the count is taken. "R4M02X010" before a bare M02
                // places four copies and clears the summed steps; before another line it places
                // three, and that line waits in pending for its turn.
                if (ReadClassifiedLine(record.tapeCode, pending)) {
                    if (WithoutLineEnd(pending) == "M02") {
                        resetAfter = true;
                    } else {
                        --times;
                        havePending = true;
                    }
                }
            }
            repeat(line, times);
            if (resetAfter) accumulated = {};
        } else if (BeginsWith(line, "M08")) {
            recording = false;
            state.pattern.clear();
            state.recorded.clear();
        } else if (line[0] == 'R' && (Contains(line, "X") || Contains(line, "Y"))) {
            // An R line with M02 was taken by the branch above, so this one repeats a single hole
            // and not the pattern.
            std::int64_t count = 0;
            platform::ParseIntPrefix(std::string_view(line).substr(1), count);
            const Point step = LineStep(line, record, digits);
            count = std::clamp<std::int64_t>(count, 0, kMaxRepeatCount);
            for (std::int64_t n = 0; n < count && !state.OverBudget(); ++n) {
                place({position.x + step.x, position.y + step.y});
                position = {position.x + step.x, position.y + step.y};
            }
        } else if (line[0] == 'X' || line[0] == 'Y') {
            MovePosition(line, record, digits, position);
            const Point hole = position;
            place(hole);
        }
    }
}

// Between M31 and its closing lines holes are recorded, and each closing line (M50 to M90) places
// a copy of the pattern at its own X and Y from the origin. It reads on from the current position
// of the file.
void CFileInfo::ScanSiebMeyerCoordinates(FileRecord& record, CoordinateExtents& extents,
                                         int digits) const {
    Point position;
    PatternState state;
    int depth = 0;
    std::string line;
    while (!state.OverBudget() && ReadClassifiedLine(record.tapeCode, line)) {
        if (line.empty()) continue;
        // The mode is changed in the record itself, so it already applies to this line's
        // coordinates and stays set after the scan.
        if (Contains(line, "G90")) record.absolute = 1;
        if (Contains(line, "G91")) record.absolute = 0;
        const std::size_t m31 = line.find("M31");
        if (m31 != std::string::npos) {
            state.pattern.clear();
            state.recorded.clear();
            // Several M31 on one line open nested patterns: "M31M31" gives depth 2, so two closing
            // lines belong to it.
            depth = 1;
            for (std::size_t at = line.find("M31", m31 + 3); at != std::string::npos;
                 at = line.find("M31", at + 3))
                ++depth;
            state.origin = position;
        } else if (Contains(line, "M50") || Contains(line, "M60") || Contains(line, "M70") ||
                   Contains(line, "M80") || Contains(line, "M90")) {
            position = state.origin;
            --depth;
            state.KeepRecorded();
            const Point step = LineStep(line, record, digits);
            // The codes differ from the Excellon scan: here M80 mirrors X and M70 mirrors Y, while
            // M50, M60 and M90 copy without mirroring.
            const bool mirrorX = Contains(line, "M80");
            const bool mirrorY = Contains(line, "M70");
            const std::vector<Point> holes = state.pattern;
            for (Point offset : holes) {
                if (state.OverBudget()) break;
                if (mirrorX) offset.x = -offset.x;
                if (mirrorY) offset.y = -offset.y;
                const Point hole{state.origin.x + step.x + offset.x,
                                 state.origin.y + step.y + offset.y};
                Widen(extents, hole);
                ++state.placed;
                if (record.absolute == 0) position = hole;
                // While an outer pattern is still open, the copies are recorded too, so the next
                // closing line repeats originals and copies together. With depth 2, three holes
                // give three copies at the first closing line and six at the second.
                if (depth > 0) state.Record({hole.x - state.origin.x, hole.y - state.origin.y});
            }
        } else if (line[0] == 'X' || line[0] == 'Y') {
            MovePosition(line, record, digits, position);
            ++state.placed;
            // A hole inside a pattern is only recorded; it widens the extents when a closing line
            // places it.
            if (depth < 1) {
                Widen(extents, position);
            } else {
                state.Record({position.x - state.origin.x, position.y - state.origin.y});
            }
        }
    }
}

// Only lines that begin with an M code count. A line adds at most two points and nothing is
// repeated, so no hole budget is needed.
void CFileInfo::ScanWesselCoordinates(FileRecord& record, CoordinateExtents& extents,
                                      int digits) const {
    Point position;
    Point offset;
    std::string line;
    while (ReadClassifiedLine(record.tapeCode, line)) {
        int code = 0;
        if (!ReadMCode(line, code)) continue;
        switch (code) {
            case 0:
                MovePosition(line, record, digits, position);
                break;
            case 1:
                MovePosition(line, record, digits, position);
                Widen(extents, {position.x + offset.x, position.y + offset.y});
                break;
            case 13:
            case 42:
                // A new offset replaces the former one. It is added only when extents are measured
                // and never enters position, so later coordinates are unaffected by it.
                offset = LineStep(line, record, digits);
                break;
            case 15:
                // This code covers a path and not one hole, so the point before the move and the
                // point after it both count.
                Widen(extents, {position.x + offset.x, position.y + offset.y});
                MovePosition(line, record, digits, position);
                Widen(extents, {position.x + offset.x, position.y + offset.y});
                break;
            default:
                break;
        }
    }
}

}  // namespace convert

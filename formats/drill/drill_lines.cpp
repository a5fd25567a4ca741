// Lines, numbers and positions of the NC drill reader.
#include <cmath>

#include "engine/core/numeric.h"
#include "engine/core/shell_services.h"
#include "formats/channel/coded_channel.h"
#include "formats/drill/drill_frame.h"
#include "formats/reader_abort.h"
#include "platform/core/text_scanner.h"

namespace formats {

// Supplies the drill reader with one line at a time and turns its characters into numbers, codes
// and board positions. The line buffer and its scan index are shared: the line functions refill
// them, and the number and position functions advance the index. A line can be handed out again,
// looked at ahead of time or reached by a seek, and lines read more than once draw on a replay
// budget. Coordinates are read raw, then mirrored, then added to the origin or to the last
// position. ResetDrillLineState has to run before a new file is read.
std::string gDrillLine;
std::size_t gDrillScan = 0;
// Physical lines are counted, including the empty ones that ReadDrillLineAt passes over.
int32_t gDrillLineNumber = 0;
// The offset of the buffered line, which lets a pending line be found again by a seek.
int64_t gDrillLineStart = 0;

namespace {

// The keys are looked at once per this many lines.
constexpr int32_t kLinesPerAbortPoll = 256;
// Digits beyond these cannot change a coordinate.
constexpr int kMaxMantissaDigits = 18;

bool gLinePending = false;  // the line in the buffer is read again

// Lines met again after a seek back (replays), their bytes, and the furthest line start read.
int64_t gReplayedLines = 0;
int64_t gReplayedBytes = 0;
// The value -1 makes a first line at offset 0 count as new.
int64_t gFurthestLineStart = -1;

using platform::IsDigit;

double PowerOfTen(int n) { return std::pow(10.0, n); }

// One physical line into the buffer; false at the end of the file. A line
// that reaches the length limit is warned about and comes back empty.
bool ReadPhysicalLine(int64_t* start) {
    *start = CodedChannelOffset();
    // The first character is read before any state changes, so the end of the file does not raise
    // the line number.
    int c = ReadCodedChar();
    if (c < 0) return false;
    if (++gDrillLineNumber % kLinesPerAbortPoll == 0 && engine::PollUserAbort())
        AbortOperationQuietly();
    // A line at or before the furthest start has been read already. This includes a line seen by
    // PeekNextDrillLine, which counts as a replay when it is then read normally.
    const bool replayed = *start <= gFurthestLineStart;
    if (replayed) {
        CheckDrillReplayBudget(1, 0);
        ++gReplayedLines;
    } else {
        gFurthestLineStart = *start;
    }
    gDrillLine.clear();
    gDrillScan = 0;
    bool tooLong = false;
    while (c >= 0 && c != '\n') {
        // Control characters are dropped, so a carriage return before the newline disappears and
        // tabs do not reach the parser. An overlong line is still consumed up to its newline, so
        // the next read starts on a fresh line.
        if (c >= 32 && !tooLong) {
            gDrillLine.push_back(static_cast<char>(c));
            tooLong = gDrillLine.size() >= kMaxDrillLineLength;
        }
        c = ReadCodedChar();
    }
    if (replayed) {
        // The length is known only after reading, so bytes are charged here and the line itself
        // above.
        const int64_t bytes = CodedChannelOffset() - *start;
        CheckDrillReplayBudget(0, bytes);
        gReplayedBytes += bytes;
    }
    if (tooLong) {
        DrillWarning(kLongLineWarning, kLongDrillLineError);
        gDrillLine.clear();
    }
    return true;
}

}  // namespace

void SkipDrillSpaces() {
    while (gDrillScan < gDrillLine.size() && gDrillLine[gDrillScan] == ' ') ++gDrillScan;
}

// ---- Lines -------------------------------------------------------------------------------

bool ReadDrillLineAt() {
    // The buffer is still intact, so only the scan restarts; line number and offset already belong
    // to this line.
    if (gLinePending) {
        gLinePending = false;
        gDrillScan = 0;
        return true;
    }
    int64_t start = 0;
    while (ReadPhysicalLine(&start)) {
        // Blank lines, and overlong lines that were cleared, are passed over here.
        if (!gDrillLine.empty()) {
            gDrillLineStart = start;
            return true;
        }
    }
    gDrillLine.clear();
    gDrillScan = 0;
    // At the end of the file, start holds the end offset, because it is set before the failed
    // read.
    gDrillLineStart = start;
    return false;
}

bool ReadDrillLine() { return ReadDrillLineAt(); }

// lineNumber is the count of lines before the offset, since the next read adds one. A pending line
// is dropped, or it would be returned ahead of the line sought.
void SeekDrillLine(int64_t offset, int32_t lineNumber) {
    SeekCodedChannel(offset);
    gDrillLineNumber = lineNumber;
    gLinePending = false;
    gDrillLine.clear();
    gDrillScan = 0;
}

// Only the one line in the buffer can be given back, and it is scanned again from its first
// character.
void UnreadDrillLine() { gLinePending = true; }

int64_t NextDrillLineOffset(int32_t* linesBefore) {
    if (gLinePending) {
        *linesBefore = gDrillLineNumber - 1;
        return gDrillLineStart;
    }
    *linesBefore = gDrillLineNumber;
    return CodedChannelOffset();
}

bool PeekNextDrillLine(std::string* line) {
    if (gLinePending) {
        *line = gDrillLine;
        return true;
    }
    // The read below overwrites buffer, scan, number and start, so all four are saved, along with
    // the channel offset, and put back whether or not a line is found.
    const std::string current = gDrillLine;
    const std::size_t scan = gDrillScan;
    const int32_t number = gDrillLineNumber;
    const int64_t start = gDrillLineStart;
    const int64_t offset = CodedChannelOffset();
    const bool found = ReadDrillLine();
    if (found) *line = gDrillLine;
    SeekCodedChannel(offset);
    gDrillLine = current;
    gDrillScan = scan;
    gDrillLineNumber = number;
    gDrillLineStart = start;
    return found;
}

// '\0' can only mean the end of the line, because control characters are not stored.
char PeekDrillChar() { return gDrillScan < gDrillLine.size() ? gDrillLine[gDrillScan] : '\0'; }

// At the end the index stays put, so further calls keep returning '\0'.
char TakeDrillChar() { return gDrillScan < gDrillLine.size() ? gDrillLine[gDrillScan++] : '\0'; }

bool AtDrillLineEnd() { return gDrillScan >= gDrillLine.size(); }

std::string DrillLineRest() {
    return gDrillScan < gDrillLine.size() ? gDrillLine.substr(gDrillScan) : std::string();
}

std::string FaultyDrillLine() {
    // substr throws when its start lies beyond the end of the string.
    if (gDrillScan > gDrillLine.size()) return gDrillLine + "?";
    // The mark goes where scanning stopped: "X12Q5" with the scan at 3 becomes "X12?Q5".
    return gDrillLine.substr(0, gDrillScan) + "?" + gDrillLine.substr(gDrillScan);
}

// Only compares; ReadPhysicalLine adds to the counters after the check has passed.
void CheckDrillReplayBudget(int64_t lines, int64_t bytes) {
    if (lines > kMaxReplayedDrillLines - gReplayedLines ||
        bytes > kMaxReplayedDrillBytes - gReplayedBytes) {
        AbortDrillRead(kDrillNestingError);
    }
}

void ResetDrillLineState() {
    gReplayedLines = 0;
    gReplayedBytes = 0;
    gFurthestLineStart = -1;
    gDrillLine.clear();
    // Reserved once, so that appending character by character need not reallocate.
    gDrillLine.reserve(kMaxDrillLineLength + 1);
    gDrillScan = 0;
    gDrillLineNumber = 0;
    gDrillLineStart = 0;
    gLinePending = false;
}

// ---- Numbers -----------------------------------------------------------------------------------

int32_t ReadDrillNumber() {
    // Without a point, digits count in the format's smallest unit, or are filled up on the right
    // with padRight: "015" with 6 digits gives 15000, otherwise 15. With a point the value is
    // explicit: "1.5" with 4 decimal digits is 15 times 10^3, also 15000. The scale is applied
    // last, and no digits give 0.
    SkipDrillSpaces();
    bool negative = false;
    if (PeekDrillChar() == '+' || PeekDrillChar() == '-') negative = TakeDrillChar() == '-';
    int64_t mantissa = 0;
    int digits = 0;
    while (digits < gDrillNumbers.maxDigits && IsDigit(PeekDrillChar())) {
        mantissa = mantissa * 10 + (TakeDrillChar() - '0');
        ++digits;
    }
    int exponent = 0;
    if (PeekDrillChar() == '.') {
        TakeDrillChar();
        int decimals = 0;
        while (IsDigit(PeekDrillChar())) {
            const char c = TakeDrillChar();
            // Further decimals are consumed but not stored, which stops them from overflowing the
            // mantissa.
            if (digits + decimals < kMaxMantissaDigits) {
                mantissa = mantissa * 10 + (c - '0');
                ++decimals;
            }
        }
        exponent = gDrillFormat.decimalDigits - decimals;
    } else {
        // Surplus digits, signs, points and blanks are swallowed, so ParseLine does not meet them
        // as commands.
        for (char c = PeekDrillChar(); IsDigit(c) || c == '+' || c == '-' || c == '.' || c == ' ';
             c = PeekDrillChar()) {
            TakeDrillChar();
        }
        if (gDrillNumbers.padRight && digits > 0) exponent = gDrillNumbers.maxDigits - digits;
    }
    double value = static_cast<double>(mantissa);
    // The exponent is negative when more decimals are written than the format has: "1.23456" with
    // 4 gives 12345.6, rounded only after scaling.
    value = exponent >= 0 ? value * PowerOfTen(exponent) : value / PowerOfTen(-exponent);
    value *= gDrillNumbers.scale;
    return engine::RoundToInt32(negative ? -value : value);
}

// Digits beyond maxDigits are skipped: "1234" with 3 gives 123. A maxDigits of 0 just passes over
// a number, as for N. No digits give 0; more than 9 could overflow the result.
int32_t ReadDrillInt(int maxDigits) {
    if (PeekDrillChar() == '+') TakeDrillChar();
    int32_t value = 0;
    for (int digits = 0; digits < maxDigits && IsDigit(PeekDrillChar()); ++digits) {
        value = value * 10 + (TakeDrillChar() - '0');
    }
    while (IsDigit(PeekDrillChar())) TakeDrillChar();
    return value;
}

// Tells a missing number from a zero. On false the scan is put back and *code keeps the caller's
// value, which is how G without a number stays -1.
bool ReadDrillCode(int maxDigits, int32_t* code) {
    const std::size_t at = gDrillScan;
    if (PeekDrillChar() == '+') TakeDrillChar();
    if (!IsDigit(PeekDrillChar())) {
        gDrillScan = at;
        return false;
    }
    *code = ReadDrillInt(maxDigits);
    return true;
}

// ---- Positions
// -----------------------------------------------------------------------------------

engine::Point MirrorDrillPoint(engine::Point p, uint8_t mirror) {
    // Negation comes before the swap: (10,20) with negate X and swap becomes (20,-10).
    if (mirror & kMirrorNegateX) p.x = engine::NegateInt32(p.x);
    if (mirror & kMirrorNegateY) p.y = engine::NegateInt32(p.y);
    if (mirror & kMirrorSwap) std::swap(p.x, p.y);
    return p;
}

engine::Point UnmirrorDrillPoint(engine::Point p, uint8_t mirror) {
    // Undoes the steps of MirrorDrillPoint in reverse order, so (20,-10) becomes (10,20) again.
    if (mirror & kMirrorSwap) std::swap(p.x, p.y);
    if (mirror & kMirrorNegateY) p.y = engine::NegateInt32(p.y);
    if (mirror & kMirrorNegateX) p.x = engine::NegateInt32(p.x);
    return p;
}

// The sum is made in 64 bits and clamped, so a large offset cannot wrap round to the opposite
// sign.
engine::Point AddDrillPoints(const engine::Point& a, const engine::Point& b) {
    return engine::Point{engine::ClampToInt32(static_cast<int64_t>(a.x) + b.x),
                         engine::ClampToInt32(static_cast<int64_t>(a.y) + b.y)};
}

// Blanks are consumed even when the answer is false.
bool AtDrillCoordinate() {
    SkipDrillSpaces();
    const char c = PeekDrillChar();
    return c == 'X' || c == 'Y';
}

// An axis missing from the line does not take the modal value, unlike in absolute reading. If an
// axis is repeated, the last one counts.
engine::Point ReadDrillOffset() {
    engine::Point offset;
    while (AtDrillCoordinate()) {
        const char axis = TakeDrillChar();
        (axis == 'X' ? offset.x : offset.y) = ReadDrillNumber();
    }
    return offset;
}

engine::Point ReadDrillPointAbsolute() {
    // A missing axis keeps its last raw value. The modal point is stored before mirror and origin
    // are applied: with modal (100,50), origin (1000,0) and no mirror, "X200" gives (1200,50).
    engine::Point raw = gDrillModal;
    while (AtDrillCoordinate()) {
        const char axis = TakeDrillChar();
        (axis == 'X' ? raw.x : raw.y) = ReadDrillNumber();
    }
    gDrillModal = raw;
    return AddDrillPoints(gDrillOrigin, MirrorDrillPoint(raw, gDrillMirror));
}

// The origin is not added, as gDrillPosition is already a board position. The caller has to store
// the result in gDrillPosition before reading another step.
engine::Point ReadDrillPointIncremental() {
    return AddDrillPoints(gDrillPosition, MirrorDrillPoint(ReadDrillOffset(), gDrillMirror));
}

engine::Point ReadDrillPoint() {
    return gDrillAbsolute ? ReadDrillPointAbsolute() : ReadDrillPointIncremental();
}

}  // namespace formats

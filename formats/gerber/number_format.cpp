/*
 * Keeps the number format of the reader and reads numbers from the block scanner in that format.
 * Changes of the format go through ApplyReaderFormat, which derives padding, digit limit and scale
 * into the shared gReaderFormat and may write the format back to the program's option. The reading
 * functions share one digit loop and push back the character that ends a number, so the next field
 * starts there. Coordinates come out in raw file units; the scale is only prepared here, not
 * applied to them.
 */
#include "formats/gerber/number_format.h"

#include <algorithm>
#include <cmath>

#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "formats/channel/block_scanner.h"
#include "platform/core/text_scanner.h"

namespace formats {

ReaderFormat gReaderFormat;

namespace {

constexpr double kMicroInchPer10Nm = 0.39370078740157477;  // a metric file in an inch job
constexpr double k10NmPerMicroInch = 2.54;                 // an inch file in a metric job
// Digits beyond these cannot change a coordinate that fits the limits.
constexpr int kMaxIntegerPartDigits = 15;
constexpr int kMaxDecimalDigits = 9;
constexpr int64_t kSaturation = 1000000000000000LL;  // 10^15

// Gives 1 for n of 0 or less; up to n = 18 the result fits 64 bits.
int64_t PowerOfTen(int n) {
    int64_t p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

using platform::IsDigit;

// Consumes the digits (and a decimal point with digits) that follow.
void SkipNumberRest(int c) {
    while (IsDigit(c) || c == '.') c = TakeChar();
    // The character that ended the number belongs to the next field.
    PushBackChar(c);
}

}  // namespace

NumberFormat ProgramGerberFormat() {
    const auto ref = engine::gOptions.gGerberInputFormat();
    return NumberFormat{ref.Flags(), ref.IntegerDigits(), ref.DecimalDigits()};
}

void StoreProgramGerberFormat(const NumberFormat& format) {
    engine::gOptions.gGerberInputFormat() =
        std::array<uint8_t, 3>{format.flags, format.integerDigits, format.decimalDigits};
}

// Turning kMetricFormat on in 0x0B gives 0x0F; turning it off again restores 0x0B.
uint8_t SetFlagBits(uint8_t* flags, bool on, uint8_t bits) {
    *flags = static_cast<uint8_t>(on ? (*flags | bits) : (*flags & ~bits));
    return *flags;
}

// Changes only the stored option. gReaderFormat keeps its format until ApplyReaderFormat is
// called.
void SetGerberFormatFlags(bool on, uint8_t bits) {
    NumberFormat format = ProgramGerberFormat();
    SetFlagBits(&format.flags, on, bits);
    StoreProgramGerberFormat(format);
}

// The format is stored first because UpdateReaderScale reads it from gReaderFormat.
void ApplyReaderFormat(const NumberFormat& format) {
    ReaderFormat& r = gReaderFormat;
    r.format = format;
    r.padRight = (format.flags & kLeadingZerosOmitted) == 0;
    // When trailing zeros are omitted the limit is also the width to pad to, so it must equal the
    // format's digits: 2 + 3 gives 5. Otherwise nothing is padded and the limit only bounds the
    // input.
    r.maxDigits = r.padRight
                      ? std::min(format.integerDigits + format.decimalDigits, kMaxIntegerPartDigits)
                      : 12;
    r.absolute = (format.flags & kAbsoluteFormat) != 0;
    if (r.usesProgramFormat) StoreProgramGerberFormat(format);
    UpdateReaderScale();
}

void SetReaderMetric(bool metric) {
    NumberFormat f = gReaderFormat.format;
    SetFlagBits(&f.flags, metric, kMetricFormat);
    ApplyReaderFormat(f);
}

// Must run after any change of the base scale, the decimals or either unit system. A metric file
// with 3 decimals has scale 100, so raw 1000 (1 mm) is 100000 units of 10 nm; in an inch job the
// correction makes it 39370 microinches.
void UpdateReaderScale() {
    ReaderFormat& r = gReaderFormat;
    const bool fileMetric = (r.format.flags & kMetricFormat) != 0;
    // The same cap as in ReadCoordinateDigits, so that raw values and scale agree on the number of
    // decimals.
    const int decimals = std::min<int>(r.format.decimalDigits, kMaxDecimalDigits);
    double scale = r.baseScale * std::pow(10.0, 6 - decimals - (fileMetric ? 1 : 0));
    if (fileMetric && engine::gMetricUnits == 0) scale *= kMicroInchPer10Nm;
    if (!fileMetric && engine::gMetricUnits != 0) scale *= k10NmPerMicroInch;
    r.scale = scale;
}

namespace {

// An optional sign and at most maxDigits digits; next is the first character
// not taken (not pushed back).
struct DigitRun {
    int64_t value = 0;
    int digits = 0;
    bool negative = false;
    int next = 0;
};

// A sign is consumed even when no digit follows it. The loop has no overflow check, so maxDigits
// should not exceed 18.
DigitRun ReadSignedDigits(int maxDigits) {
    int c = TakeChar();
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = TakeChar();
    }
    // Locals, not the result's fields: the block text's character stores
    // would otherwise make the compiler keep them in memory.
    int64_t value = 0;
    int digits = 0;
    // Each pass takes one character through TakeChar, then as many buffered digits as the limit
    // still allows; it repeats if digits go on after the buffered run.
    while (digits < maxDigits && IsDigit(c)) {
        value = value * 10 + (c - '0');
        ++digits;
        // TakeChar left nothing pushed back: the rest of the run comes
        // straight from the buffer.
        digits += ScanBufferedDigits(maxDigits - digits, value);
        c = TakeChar();
    }
    return DigitRun{value, digits, negative, c};
}

}  // namespace

// Digits beyond maxDigits stay for the next read. Without any digit, *value becomes 0 and the
// result is false.
bool ReadFieldInteger(int maxDigits, int64_t* value) {
    const DigitRun run = ReadSignedDigits(maxDigits);
    PushBackChar(run.next);
    *value = run.negative ? -run.value : run.value;
    return run.digits > 0;
}

CoordinateRead ReadCoordinateDigits(int64_t* value, int maxDigits, bool forcePadRight) {
    const ReaderFormat& r = gReaderFormat;
    if (maxDigits < 0) maxDigits = r.maxDigits;
    maxDigits = std::clamp(maxDigits, 0, kMaxIntegerPartDigits);
    const DigitRun run = ReadSignedDigits(maxDigits);
    const bool negative = run.negative;
    int digits = run.digits;
    int64_t v = run.value;
    int c = run.next;
    // A digit after the full count means the number is too long. The rest is consumed so that
    // reading resumes behind it, not in its middle.
    if (IsDigit(c)) {
        SkipNumberRest(c);
        return CoordinateRead::TooLarge;
    }
    // With 3 decimals, "1.5" gives 15 and is filled up to 1500; "1.2345" gives 1234, and the
    // dropped 5 rounds it to 1235. Only the first dropped digit decides.
    if (c == '.') {
        int decimalsLeft = std::min<int>(r.format.decimalDigits, kMaxDecimalDigits);
        int firstDropped = -1;
        c = TakeChar();
        while (IsDigit(c)) {
            if (decimalsLeft > 0) {
                v = v * 10 + (c - '0');
                --decimalsLeft;
            } else if (firstDropped < 0) {
                firstDropped = c - '0';
            }
            // Counting fraction digits makes ".5" a number although its integer part is empty.
            ++digits;
            c = TakeChar();
        }
        v *= PowerOfTen(decimalsLeft);
        if (firstDropped >= 5) ++v;  // halves away from zero
    } else if ((r.padRight || forcePadRight) && digits > 0) {
        // With a limit of 5 digits, "12" stands for 12000.
        v *= PowerOfTen(maxDigits - digits);
    }
    PushBackChar(c);
    // Here and when the value is too large, *value is left untouched. The limit is tested on the
    // magnitude, so it is the same for both signs.
    if (digits == 0) return CoordinateRead::NoDigits;
    if (v > kMaxRawCoordinate || v >= kSaturation) return CoordinateRead::TooLarge;
    *value = negative ? -v : v;
    return CoordinateRead::Value;
}

// Back to the defaults, where the scale is a plain 1.0 and not derived from the format;
// ApplyReaderFormat or UpdateReaderScale has to run before values are scaled.
void ResetNumberFormatState() { gReaderFormat = ReaderFormat{}; }

}  // namespace formats

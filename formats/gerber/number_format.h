// Number formats for coordinates, shared by the Gerber and NC drill readers
// and the RS-274 writer: the format itself, values derived from it, and
// parsing coordinate digits into internal units.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/geometry/point.h"

namespace formats {

enum NumberFormatFlag : uint8_t {
    kLeadingZerosOmitted = 0x01,  // else trailing zeros omitted
    kAbsoluteFormat = 0x02,       // else incremental
    kMetricFormat = 0x04,         // else inch
    kMultiQuadrantFormat = 0x08,  // arcs start in multi-quadrant mode
};

struct NumberFormat {
    uint8_t flags = 0x0B;
    uint8_t integerDigits = 2;
    uint8_t decimalDigits = 3;
    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

// The Gerber input format option of the settings record, and its update.
NumberFormat ProgramGerberFormat();
void StoreProgramGerberFormat(const NumberFormat& format);

// Sets (on) or clears the bits of *flags; returns the new flags.
uint8_t SetFlagBits(uint8_t* flags, bool on, uint8_t bits);
// The same on the flags of the program's Gerber input format.
void SetGerberFormatFlags(bool on, uint8_t bits);

// The format in use by the reader and what follows from it.
struct ReaderFormat {
    NumberFormat format;
    bool padRight = false;  // trailing zeros omitted
    int maxDigits = 12;     // digits of a coordinate without a decimal point
    bool absolute = true;
    double baseScale = 1.0;  // set by scale parameters; 1.0 at the start of a file
    double scale = 1.0;      // internal units per file unit
    // The format in use is the program's own input format option, so changes
    // of the format are written back to it.
    bool usesProgramFormat = true;
};
extern ReaderFormat gReaderFormat;

// Takes the format and sets the derived values (and the option, when the
// reader uses the program's format).
void ApplyReaderFormat(const NumberFormat& format);
// Sets or clears the metric bit of the format in use and applies it.
void SetReaderMetric(bool metric);
// scale = base scale x 10^(6 - decimals - (1 when metric)) x the unit
// correction between the file's and the job's unit system.
void UpdateReaderScale();

// ---- Reading numbers (through the block scanner) -------------------------------

// An optional sign, then at most maxDigits digits; the next character stays
// pushed back. False when no digit was read.
bool ReadFieldInteger(int maxDigits, int64_t* value);

enum class CoordinateRead : uint8_t {
    Value,     // *value holds the coordinate in file units
    NoDigits,  // no digit was read
    TooLarge,  // more digits than a coordinate holds, or beyond 32 bits
};
// A coordinate in file units: sign, up to the maximum digits, then either a
// decimal point with all the digits that follow (scaled to the format's
// decimals, excess digits rounded half away from zero) or, when padding
// right, the omitted trailing zeros. maxDigits < 0 takes the format's.
CoordinateRead ReadCoordinateDigits(int64_t* value, int maxDigits = -1, bool forcePadRight = false);

// Limit of a raw coordinate in file units.
inline constexpr int64_t kMaxRawCoordinate = 0x7FFFFFFF;

// ---- Reading numbers straight from an ASCII buffer -----------------------------------

// The most bytes a buffered field looks at after its letter: a sign and the
// two words its digits are read from.
inline constexpr std::ptrdiff_t kBufferedFieldBytes = 1 + 16;

// Powers of ten up to the most digits of a coordinate.
inline constexpr int64_t kPowersOfTen[16] = {1,
                                             10,
                                             100,
                                             1000,
                                             10000,
                                             100000,
                                             1000000,
                                             10000000,
                                             100000000,
                                             1000000000,
                                             10000000000,
                                             100000000000,
                                             1000000000000,
                                             10000000000000,
                                             100000000000000,
                                             1000000000000000};

// Eight bytes at p as a little-endian word.
inline uint64_t LoadWord(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

// Each byte of w that is not an ASCII digit marked by its top bit; the digit
// bytes of w ^ 0x30.. are 0..9, and adding 0x76 to a byte of 0..0x7F sets its
// top bit from 10 on.
inline uint64_t NonDigitBytes(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    const uint64_t x = w ^ (kOnes * '0');
    return (((x & (kOnes * 0x7F)) + kOnes * 0x76) | x) & (kOnes * 0x80);
}

// The eight digits of w (0..9 per byte, the first in the lowest byte) as a
// number: neighbouring bytes joined into pairs, then the pairs weighted.
inline uint64_t EightDigitsValue(uint64_t w) {
    w = w * 10 + (w >> 8);
    constexpr uint64_t kPairMask = 0x000000FF000000FF;
    return ((w & kPairMask) * (100 + (uint64_t{1000000} << 32)) +
            ((w >> 16) & kPairMask) * (1 + (uint64_t{10000} << 32))) >>
           32;
}

// The digits at p, at most maxDigits (0..15) of them, as a value; *digits
// gets their count. 16 bytes must be readable at p; all of them are looked at
// at once, in two words.
inline int64_t TakeBufferedDigits(const uint8_t* p, int maxDigits, int* digits) {
    constexpr uint64_t kZeros = 0x0101010101010101 * '0';
    const uint64_t low = LoadWord(p);
    const uint64_t high = LoadWord(p + 8);
    const uint64_t lowStops = NonDigitBytes(low);
    int n = lowStops != 0 ? std::countr_zero(lowStops) / 8
                          : 8 + std::countr_zero(NonDigitBytes(high) | (uint64_t{1} << 63)) / 8;
    if (n > maxDigits) n = maxDigits;
    *digits = n;
    if (n == 0) return 0;
    // The digits shifted to the top of their words, zeros coming in before them.
    if (n <= 8) return static_cast<int64_t>(EightDigitsValue((low ^ kZeros) << (8 * (8 - n))));
    return static_cast<int64_t>(EightDigitsValue(low ^ kZeros) * kPowersOfTen[n - 8] +
                                EightDigitsValue((high ^ kZeros) << (8 * (16 - n))));
}

inline bool IsDigitByte(uint8_t c) { return static_cast<unsigned>(c) - '0' <= 9; }

// A coordinate's sign and digits at p, read as ReadCoordinateDigits reads
// them from a plain ASCII channel. Returns the byte after them, or null when
// the general reader must take the field (no digit, a decimal point, more
// digits than the format holds, a value beyond a raw coordinate).
// kBufferedFieldBytes bytes must be readable at p.
inline const uint8_t* ReadBufferedCoordinate(const uint8_t* p, int64_t* value) {
    const ReaderFormat& r = gReaderFormat;
    const bool negative = *p == '-';
    if (negative || *p == '+') ++p;
    const int maxDigits = r.maxDigits < 0 ? 0 : (r.maxDigits > 15 ? 15 : r.maxDigits);
    int digits = 0;
    int64_t v = TakeBufferedDigits(p, maxDigits, &digits);
    p += digits;
    if (digits == 0 || IsDigitByte(*p) || *p == '.') return nullptr;
    if (r.padRight) v *= kPowersOfTen[maxDigits - digits];
    if (v > kMaxRawCoordinate) return nullptr;
    *value = negative ? -v : v;
    return p;
}

// An unsigned field integer of at most maxDigits (0..15) digits at p, read
// as ReadFieldInteger reads it; returns the byte after it, or null when the
// general reader must take it (a sign, no digit, a digit after the most).
// 16 bytes must be readable at p.
inline const uint8_t* ReadBufferedInteger(const uint8_t* p, int maxDigits, int* value) {
    int digits = 0;
    const int64_t v = TakeBufferedDigits(p, maxDigits, &digits);
    p += digits;
    if (digits == 0 || IsDigitByte(*p)) return nullptr;
    *value = static_cast<int>(v);
    return p;
}

// round(raw x scale x factor), halves to even (no origin added), as a 64-bit
// value. Inline: the reader scales every position it reads.
inline int64_t ScaleRawValue(int64_t raw, double factor = 1.0) {
    const double d = std::nearbyint(static_cast<double>(raw) * (gReaderFormat.scale * factor));
    if (!(d > -9.0e18 && d < 9.0e18)) return d < 0 ? INT64_MIN : INT64_MAX;
    return static_cast<int64_t>(d);
}

void ResetNumberFormatState();

}  // namespace formats

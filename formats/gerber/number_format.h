// Number formats for coordinates, shared by the Gerber and NC drill readers
// and the RS-274 writer: the format itself, values derived from it, and
// parsing coordinate digits into internal units.
#pragma once

#include <cstdint>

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

// round(raw x scale x factor), halves to even (no origin added), as a 64-bit
// value.
int64_t ScaleRawValue(int64_t raw, double factor = 1.0);

void ResetNumberFormatState();

}  // namespace formats

// Units. Lengths in the job are whole internal units; the user works in the
// unit picked by gUnitIndex in the options (0 inch, 1 mil, 2 cm, 3 mm), and
// the other globals follow from it:
//
//   gUnitIndex  internal unit   gMetricUnits  gUnitsPerUserUnit  gUnitsPerMil  gCoordDecimals
//   0 inch      micro-inch      0             1,000,000          1000          6
//   1 mil       micro-inch      0             1,000              1000          3
//   2 cm        10 nm           1             1,000,000          2540          6
//   3 mm        10 nm           1             100,000            2540          5
//
// Coordinate text is formatted in the "C" notation whatever the process
// locale (std::to_chars). The texts are returned as strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"

namespace engine {

inline constexpr const char* UnitNames[4] = {"inch", "mil", "cm", "mm"};

// Derived from gUnitIndex by ApplyUnitSystem.
extern std::uint8_t gMetricUnits;
extern std::int32_t gUnitsPerMil;
extern double gUnitsPerUserUnit;
extern std::int32_t gCoordDecimals;

// The user unit of the options record, 0..3; a value outside that range (a
// damaged options or job file) counts as inch.
int CurrentUnitIndex();

// Recomputes the derived globals above from gUnitIndex; run once the options
// are loaded and again whenever the job is converted to other units.
void ApplyUnitSystem();
// UnitNames[gUnitIndex].
const char* UnitName();

// ---- User values and internal units ----------------------------------------
// Doubles in user units; user to internal rounds to nearest, halves to even.

std::int32_t UserToInternal(double value);
double InternalToUser(std::int32_t value);
Point UserToInternalPoint(double x, double y);
void InternalToUserPoint(double out[2], std::int32_t x, std::int32_t y);

// For each (destination, value) pair: *dst = UserToInternal(value).
inline void UserToInternalValues() {}
template <typename... Rest>
void UserToInternalValues(std::int32_t* dst, double value, Rest... rest) {
    *dst = UserToInternal(value);
    UserToInternalValues(rest...);
}
// For each (destination, value) pair: *dst = InternalToUser(value).
inline void InternalToUserValues() {}
template <typename... Rest>
void InternalToUserValues(double* dst, std::int32_t value, Rest... rest) {
    *dst = InternalToUser(value);
    InternalToUserValues(rest...);
}

// ---- Coordinate text ---------------------------------------------------------

// The size a buffer of FormatUserValueTo must have (room for any int32 in any
// unit and the terminating NUL).
inline constexpr std::size_t kUserValueTextSize = 32;

// v / gUnitsPerUserUnit with gCoordDecimals decimals ("%.*f"); when the text
// ends in '0' the trailing zeros are removed, then a trailing '.'. Writes at
// most kUserValueTextSize bytes; returns buffer.
char* FormatUserValueTo(char* buffer, std::int32_t v);
std::string FormatUserValue(std::int32_t v);
// FormatUserValue, one blank, UnitName: "1.5 inch".
std::string FormatUserValueWithUnit(std::int32_t v);
// The two numbers joined by one blank, no unit.
std::string FormatUserPair(std::int32_t x, std::int32_t y);
// "X=%.10g Y=%.10g %s" in user units with UnitName.
std::string FormatPointXY(const Point& p);
// "(%.10g, %.10g) (%.10g, %.10g) %s" of x1, y1, x2, y2 in user units.
std::string FormatRectangle(const Segment& s);

// "%d"; the buffer must hold 12 bytes; returns buffer.
char* FormatIntTo(char* buffer, std::int32_t v);
std::string IntToText(std::int32_t v);

// ---- Unit-system conversion ratio -------------------------------------------

// factor = numerator / denominator. A denominator of 0 marks a ratio that was
// never set.
struct ScaleRatio {
    double factor = 1.0;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;

    // A numerator or denominator of 0 leaves the ratio unchanged and returns
    // false; otherwise stores both and the factor and returns
    // numerator != denominator (whether anything will change).
    bool Set(std::int32_t num, std::int32_t den);
    // Stores the factor and a binary fraction for it. A ratio that was never
    // set takes the integer part over 1; otherwise the denominator is the
    // largest power of two that keeps the numerator within 31 bits
    // (2^30 for factors below 1).
    void SetFactor(double f);
};

// The ratio between inch-based and metric internal units (1:1, 100:254 or
// 254:100); the aperture table's D code Scale uses it too.
extern ScaleRatio gUnitScale;

// Sets gUnitScale for converting between the job's units and the system named
// by otherMetric: job to other with towardOther, other to job without. The
// same system gives 1:1; otherwise 100:254 or 254:100 as the direction needs.
void SetUnitConversion(bool towardOther, bool otherMetric);
// SetUnitConversion(towardOther, false); toMil also multiplies the factor by
// 0.001 and the denominator by 1000.
void SetInchConversion(bool towardOther, bool toMil);
// *v = round(*v x factor); returns v.
std::int32_t* ScaleByUnitScale(std::int32_t* v);
// Point::Scale by the factor (a point transform).
void ScalePointByUnitScale(Point& p);
// v x factor x 0.000001: database units into the file's number.
double ToFileUnits(std::int32_t v);
// round(d x 1,000,000 / factor): the file's number into database units.
std::int32_t FromFileUnits(double d);

// ---- D code numbers -----------------------------------------------------------

// 4 when gGerberInterpretFlags allows "D04 - D09 Apertures" (bit 0x02), else 10.
std::int32_t MinDCodeNumber();
// MinDCodeNumber() <= n < 10000: D codes typed by the user or read from Gerber
// and aperture files.
bool IsValidDCodeNumber(std::int32_t n);
// 4 <= n < 10000 whatever the option: D codes read from job files.
bool IsDCodeInFullRange(std::int32_t n);

// Restores the initial state: a never-set gUnitScale and the derived values of
// the current gUnitIndex (which belongs to the options record).
void ResetUnitsState();

}  // namespace engine

/*
 * Converts lengths between whole internal units and the user's unit, formats them as text, and
 * holds the ratio used to rescale data between inch and metric systems. ApplyUnitSystem copies one
 * table row into globals that the value conversions and coordinate texts read, so it must run
 * again after the unit index changes. The unit name is looked up from the index directly.
 * gUnitScale is separate shared state: set a direction first, then call the scaling and file
 * number functions.
 */
#include "engine/core/units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/numeric.h"
#include "engine/core/program_options.h"

namespace engine {

// These starting values equal the inch row of kUnitRows, so conversions already agree with each
// other before the first ApplyUnitSystem.
std::uint8_t gMetricUnits = 0;
std::int32_t gUnitsPerMil = 1000;
double gUnitsPerUserUnit = 1000000.0;
std::int32_t gCoordDecimals = 6;
ScaleRatio gUnitScale;

namespace {

struct UnitRow {
    std::uint8_t metric;
    std::int32_t unitsPerMil;
    double unitsPerUserUnit;
    std::int32_t decimals;
};

// Indexed by CurrentUnitIndex, as is UnitNames, so both must keep the same order.
constexpr UnitRow kUnitRows[4] = {
    {0, 1000, 1000000.0, 6},  // inch: one internal unit is one micro-inch
    {0, 1000, 1000.0, 3},     // mil
    {1, 2540, 1000000.0, 6},  // cm: one internal unit is 10 nanometres
    {1, 2540, 100000.0, 5},   // mm
};

// Appends the text of v in the "C" notation; fixed with the given decimals.
char* AppendFixed(char* first, char* last, double v, int decimals) {
    const auto r = std::to_chars(first, last, v, std::chars_format::fixed, decimals);
    // If the number does not fit, returning first drops it whole, and the next append continues
    // from there.
    return r.ec == std::errc() ? r.ptr : first;
}

// "%.10g"
char* AppendGeneral10(char* first, char* last, double v) {
    const auto r = std::to_chars(first, last, v, std::chars_format::general, 10);
    return r.ec == std::errc() ? r.ptr : first;
}

// Stops at last and writes no NUL, so callers build their string from the two pointers.
char* AppendText(char* first, char* last, const char* text) {
    while (*text && first < last) *first++ = *text++;
    return first;
}

}  // namespace

int CurrentUnitIndex() {
    const int index = gOptions.gUnitIndex();
    return index >= 0 && index < 4 ? index : 0;
}

void ApplyUnitSystem() {
    const UnitRow& row = kUnitRows[CurrentUnitIndex()];
    gMetricUnits = row.metric;
    gUnitsPerMil = row.unitsPerMil;
    gUnitsPerUserUnit = row.unitsPerUserUnit;
    gCoordDecimals = row.decimals;
}

const char* UnitName() { return UnitNames[CurrentUnitIndex()]; }

// ---- User values and internal units ----------------------------------------

std::int32_t UserToInternal(double value) { return RoundToInt32(value * gUnitsPerUserUnit); }

double InternalToUser(std::int32_t value) { return value / gUnitsPerUserUnit; }

Point UserToInternalPoint(double x, double y) { return {UserToInternal(x), UserToInternal(y)}; }

void InternalToUserPoint(double out[2], std::int32_t x, std::int32_t y) {
    out[0] = InternalToUser(x);
    out[1] = InternalToUser(y);
}

// ---- Coordinate text ---------------------------------------------------------

char* FormatUserValueTo(char* buffer, std::int32_t v) {
    char text[kUserValueTextSize + 16];
    char* end = AppendFixed(text, text + sizeof text, InternalToUser(v), gCoordDecimals);
    // Zeros are stripped only when there is a decimal point, otherwise "100" would shrink to "1".
    // In inches 1500000 goes from "1.500000" to "1.5", and 2000000 from "2.000000" to "2". The
    // point also ends the loop below.
    if (end > text && end[-1] == '0' &&
        std::memchr(text, '.', static_cast<std::size_t>(end - text))) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    std::size_t length = static_cast<std::size_t>(end - text);
    if (length >= kUserValueTextSize) length = kUserValueTextSize - 1;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return buffer;
}

std::string FormatUserValue(std::int32_t v) {
    char text[kUserValueTextSize];
    return FormatUserValueTo(text, v);
}

std::string FormatUserValueWithUnit(std::int32_t v) {
    std::string s = FormatUserValue(v);
    s += ' ';
    s += UnitName();
    return s;
}

std::string FormatUserPair(std::int32_t x, std::int32_t y) {
    std::string s = FormatUserValue(x);
    s += ' ';
    s += FormatUserValue(y);
    return s;
}

std::string FormatPointXY(const Point& p) {
    char text[96];
    char* const last = text + sizeof text;
    char* q = AppendText(text, last, "X=");
    // Ten significant digits are enough for each int32, so no digit is lost, but tiny values turn
    // to exponent form: 1 internal unit in inches prints as 1e-06.
    q = AppendGeneral10(q, last, InternalToUser(p.x));
    q = AppendText(q, last, " Y=");
    q = AppendGeneral10(q, last, InternalToUser(p.y));
    q = AppendText(q, last, " ");
    q = AppendText(q, last, UnitName());
    return std::string(text, q);
}

std::string FormatRectangle(const Segment& s) {
    char text[128];
    char* const last = text + sizeof text;
    char* q = AppendText(text, last, "(");
    q = AppendGeneral10(q, last, InternalToUser(s.x1));
    q = AppendText(q, last, ", ");
    q = AppendGeneral10(q, last, InternalToUser(s.y1));
    q = AppendText(q, last, ") (");
    q = AppendGeneral10(q, last, InternalToUser(s.x2));
    q = AppendText(q, last, ", ");
    q = AppendGeneral10(q, last, InternalToUser(s.y2));
    q = AppendText(q, last, ") ");
    q = AppendText(q, last, UnitName());
    return std::string(text, q);
}

char* FormatIntTo(char* buffer, std::int32_t v) {
    // The twelfth byte of the buffer is left for the NUL written next.
    const auto r = std::to_chars(buffer, buffer + 11, v);  // "-2147483648" is 11 characters
    *r.ptr = '\0';
    return buffer;
}

std::string IntToText(std::int32_t v) {
    char text[12];
    return FormatIntTo(text, v);
}

// ---- Unit-system conversion ratio -------------------------------------------

bool ScaleRatio::Set(std::int32_t num, std::int32_t den) {
    // Tested before anything is stored, so a refused call keeps the old ratio and never divides by
    // zero.
    if (num == 0 || den == 0) return false;
    numerator = num;
    denominator = den;
    // The cast forces a floating division; 100 / 254 in integers would give 0 instead of about
    // 0.3937.
    factor = static_cast<double>(num) / den;
    return num != den;
}

void ScaleRatio::SetFactor(double f) {
    factor = f;
    // Truncating toward zero gives the whole part and the rest the same sign, so they add up for
    // negative factors too: -2.5 splits into -2 and -0.5.
    const double whole = std::trunc(f);
    const double rest = f - whole;
    const double bounded =
        std::isfinite(whole) ? std::clamp(whole, -2147483648.0, 2147483647.0) : 0.0;
    const std::int64_t i = static_cast<std::int64_t>(bounded);
    // Here the fraction drops the rest while factor keeps it: 2.5 stores 2 / 1 beside a factor of
    // 2.5.
    if (denominator == 0) {  // never set
        numerator = static_cast<std::int32_t>(i);
        denominator = 1;
        return;
    }
    std::int64_t d = 1;
    // Needs its own case, because with a whole part of 0 the doubling loop below would have no
    // end. A factor of 0.5 becomes 2^29 / 2^30.
    if (i == 0) {
        d = std::int64_t{1} << 30;
    } else {
        // The largest power of two for which 2 |i| d first leaves 31 bits.
        const std::int64_t twice = 2 * std::llabs(i);
        while (twice * d <= 0x7FFFFFFF) d *= 2;
    }
    // A fraction that rounds up to the next whole number could still pass 31
    // bits: halve the denominator until the numerator fits.
    for (;;) {
        // For 2.5 the loop above stops at d = 2^29, so n = 2 * 2^29 + 2^28 = 1342177280, which
        // fits at once.
        const std::int64_t n =
            i * d + static_cast<std::int64_t>(std::nearbyint(static_cast<double>(d) * rest));
        if ((n >= -0x7FFFFFFF - 1 && n <= 0x7FFFFFFF) || d == 1) {
            numerator = ClampToInt32(n);
            denominator = static_cast<std::int32_t>(d);
            return;
        }
        // 1.9999999999 needs this step: with d = 2^30 the rest rounds up to 2^30 and n reaches
        // 2^31, one too many; with d = 2^29 it is 2^30, which fits.
        d /= 2;
    }
}

void SetUnitConversion(bool towardOther, bool otherMetric) {
    const bool metric = gMetricUnits != 0;
    // Otherwise the test below picks the metric to inch ratio in two cases: a metric job going to
    // the other system, or an inch job reading from it. 254 units of 10 nm are 100 micro-inches,
    // both 2540 nm; the reverse turns 1000 micro-inches into 2540 units.
    if (otherMetric == metric) {
        gUnitScale.Set(1, 1);
    } else if (metric == towardOther) {
        gUnitScale.Set(100, 254);
    } else {
        gUnitScale.Set(254, 100);
    }
}

void SetInchConversion(bool towardOther, bool toMil) {
    SetUnitConversion(towardOther, false);
    if (toMil) {
        // Only the factor and denominator change, so 1:1 becomes 1:1000 and both forms still
        // agree. The product is formed in 64 bits because it may pass the int32 range.
        gUnitScale.factor *= 0.001;
        gUnitScale.denominator =
            ClampToInt32(static_cast<std::int64_t>(gUnitScale.denominator) * 1000);
    }
}

std::int32_t* ScaleByUnitScale(std::int32_t* v) {
    *v = RoundToInt32(*v * gUnitScale.factor);
    return v;
}

void ScalePointByUnitScale(Point& p) { p.Scale(gUnitScale.factor); }

double ToFileUnits(std::int32_t v) { return v * gUnitScale.factor * 0.000001; }

// Inverse of ToFileUnits up to rounding: with factor 1, 1.5 becomes 1500000 and back. The factor
// must not be 0; Set refuses that, but SetFactor stores what it is given.
std::int32_t FromFileUnits(double d) { return RoundToInt32(d * 1000000.0 / gUnitScale.factor); }

// ---- D code numbers -----------------------------------------------------------

std::int32_t MinDCodeNumber() { return (gOptions.gGerberInterpretation() & 0x02) ? 4 : 10; }

bool IsValidDCodeNumber(std::int32_t n) { return n >= MinDCodeNumber() && n < 10000; }

bool IsDCodeInFullRange(std::int32_t n) { return n >= 4 && n < 10000; }

void ResetUnitsState() {
    // A fresh ratio has factor 1.0, so scaling leaves values as they are, and denominator 0, so
    // SetFactor treats it as never set.
    gUnitScale = ScaleRatio{};
    ApplyUnitSystem();
}

}  // namespace engine

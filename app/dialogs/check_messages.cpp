/*
 * Builds the refusal texts for dialog value checks and converts user values into internal units.
 * Limit texts are made in two passes: the limits are written in first, in the current user unit,
 * and the rejected value is filled in later by ComposeCheckMessage or FormatValueMessage.
 */
#include "app/dialogs/check_messages.h"

#include <cmath>

#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/units.h"

namespace app {

namespace {

constexpr double kLimit = engine::kCoordinateLimit;

// The highest D code number a user may enter.
constexpr int kMaxDCodeNumber = 9999;

}  // namespace

void FormatDimensionLimit(std::string& out) {
    // The doubled percent sign survives this pass as "%.10g", the placeholder for the rejected
    // value.
    out = engine::FormatWithArgs("%%.10g is not a valid dimension.\nEnter a value between 0 and %g",
                                 {kLimit / engine::gUnitsPerUserUnit});
}

void FormatLengthLimit(std::string& out) {
    out = engine::FormatWithArgs(
        "%%.10g is not a valid length.\nEnter a value larger than 0 and smaller or equal to %g",
        {kLimit / engine::gUnitsPerUserUnit});
}

void FormatCoordinateLimit(std::string& out) {
    out = engine::FormatWithArgs(
        "%%.10g is not a valid coordinate.\nEnter a value between %g and %g",
        {-kLimit / engine::gUnitsPerUserUnit, kLimit / engine::gUnitsPerUserUnit});
}

void FormatDCodeLimit(std::string& out) {
    out = engine::FormatWithArgs("%%g is not a valid D Code\nEnter a value between %d and %d",
                                 {engine::MinDCodeNumber(), kMaxDCodeNumber});
}

std::string FormatValueMessage(const std::string& format, double value) {
    return engine::FormatWithArgs(format.c_str(), {value});
}

std::string ComposeCheckMessage(double value, const char* format, const char* rangeText) {
    std::string message =
        engine::FormatWithArgs(format != nullptr ? format : kDefaultValueFormat, {value});
    if (rangeText != nullptr) {
        message += ".\nEnter a value ";
        message += rangeText;
    }
    return message;
}

std::optional<std::int32_t> UserValueToInternal(double userValue) {
    const double product = userValue * engine::gUnitsPerUserUnit;
    // This test has to come first: NaN compares false with both bounds below and would slip
    // through to the cast.
    if (!std::isfinite(product)) return std::nullopt;
    const double rounded = std::nearbyint(product);
    // Checked after rounding, so 2147483647.4 still fits, while 2147483647.6 rounds past the bound
    // and is refused. Casting an out-of-range double would be undefined.
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

}  // namespace app

#include "app/dialogs/check_messages.h"

#include <cmath>

#include "engine/core/numeric.h"
#include "engine/core/units.h"
#include "platform/core/numbers.h"

namespace app {

namespace {

constexpr double kLimit = engine::kCoordinateLimit;

// The highest D code number a user may enter.
constexpr int kMaxDCodeNumber = 9999;

// The largest user value of the unit system in force, as "%g" writes it.
std::string UserLimit(double sign) {
    return platform::FormatGeneral(sign * kLimit / engine::gUnitsPerUserUnit);
}

}  // namespace

void FormatDimensionLimit(std::string& out) {
    out = "%.10g is not a valid dimension.\nEnter a value between 0 and " + UserLimit(1);
}

void FormatLengthLimit(std::string& out) {
    out = "%.10g is not a valid length.\nEnter a value larger than 0 and smaller or equal to " +
          UserLimit(1);
}

void FormatCoordinateLimit(std::string& out) {
    out = "%.10g is not a valid coordinate.\nEnter a value between " + UserLimit(-1) + " and " +
          UserLimit(1);
}

void FormatDCodeLimit(std::string& out) {
    out = "%g is not a valid D Code\nEnter a value between " +
          std::to_string(engine::MinDCodeNumber()) + " and " + std::to_string(kMaxDCodeNumber);
}

std::string FormatValueMessage(std::string_view format, double value) {
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        if (format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // "%g" or "%.<digits>g"; anything else stays as written.
        size_t j = i + 1;
        int precision = 6;
        if (format[j] == '.') {
            precision = 0;
            ++j;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                if (precision < 100) precision = precision * 10 + (format[j] - '0');
                ++j;
            }
        }
        if (j < format.size() && format[j] == 'g') {
            out += platform::FormatGeneral(value, precision);
            i = j;
        } else {
            out += c;
        }
    }
    return out;
}

std::string ComposeCheckMessage(double value, const char* format, const char* rangeText) {
    std::string message =
        FormatValueMessage(format != nullptr ? format : kDefaultValueFormat, value);
    if (rangeText != nullptr) {
        message += ".\nEnter a value ";
        message += rangeText;
    }
    return message;
}

std::optional<std::int32_t> UserValueToInternal(double userValue) {
    const double product = userValue * engine::gUnitsPerUserUnit;
    if (!std::isfinite(product)) return std::nullopt;
    const double rounded = std::nearbyint(product);
    if (rounded < -2147483648.0 || rounded > 2147483647.0) return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

}  // namespace app

/*
 * Converts between text and numbers with std::from_chars and std::to_chars, which ignore the
 * locale. The prefix parsers return the count of characters used, and the whole-text parsers
 * accept when that count equals the text's length. Zero can stand for failure because a number
 * takes at least one character. Results go through a local first, so the caller's value changes on
 * success alone.
 */
#include "platform/core/numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>

namespace platform {

void PinNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the number text at the start of text (sign, digits, point,
// fraction, exponent), 0 when there is no digit in its mantissa. Limits what
// from_chars sees to the plain decimal forms (no "inf", "nan" or hex).
std::size_t NumberTextLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // Digits on either side of the point will do: ".5" and "5." pass, "-" and "." do not.
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // j looks ahead so that an exponent without digits is left unread: for "2e+" i stays at 1
        // and the number is "2".
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

}  // namespace

std::size_t ParseDoublePrefix(std::string_view text, double& value) {
    const std::size_t length = NumberTextLength(text);
    if (length == 0) return 0;
    std::size_t skip = text[0] == '+' ? 1 : 0;  // from_chars takes no '+'
    double parsed = 0;
    const char* first = text.data() + skip;
    const char* last = text.data() + length;
    const auto [end, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
    // Refuses a value too large for a double, such as "1e999", and any case where from_chars stops
    // before the end that NumberTextLength found.
    if (ec != std::errc() || end != last || !std::isfinite(parsed)) return 0;
    value = parsed;
    // Counts the skipped '+' too: "+1.5" returns 4.
    return length;
}

bool ParseDouble(std::string_view text, double& value) {
    double parsed = 0;
    // "12mm" uses 2 of 4 characters and is refused.
    if (text.empty() || ParseDoublePrefix(text, parsed) != text.size()) return false;
    value = parsed;
    return true;
}

std::size_t ParseIntPrefix(std::string_view text, std::int64_t& value) {
    std::size_t skip = 0;
    if (!text.empty() && text[0] == '+') {
        // Without the digit test, skipping the '+' of "+-5" would let from_chars read -5.
        if (text.size() < 2 || !IsDigit(text[1])) return 0;
        skip = 1;
    }
    std::int64_t parsed = 0;
    const char* first = text.data() + skip;
    const auto [end, ec] = std::from_chars(first, text.data() + text.size(), parsed, 10);
    if (ec != std::errc()) return 0;
    value = parsed;
    // Measured from the start of text, not from first, so "+42x" gives 3.
    return static_cast<std::size_t>(end - text.data());
}

std::size_t ParseIntPrefix(std::string_view text, std::int32_t& value) {
    std::int64_t wide = 0;
    const std::size_t used = ParseIntPrefix(text, wide);
    // Parsed wide first, then range checked: "3000000000" fits 64 bits but returns 0 here.
    if (used == 0 || wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max()) {
        return 0;
    }
    value = static_cast<std::int32_t>(wide);
    return used;
}

bool ParseInt(std::string_view text, std::int64_t& value) {
    std::int64_t parsed = 0;
    if (text.empty() || ParseIntPrefix(text, parsed) != text.size()) return false;
    value = parsed;
    return true;
}

bool ParseInt(std::string_view text, std::int32_t& value) {
    std::int32_t parsed = 0;
    if (text.empty() || ParseIntPrefix(text, parsed) != text.size()) return false;
    value = parsed;
    return true;
}

namespace {

// Room for 309 integer digits of the largest double, sign, point and decimals.
constexpr int kMaxDecimals = 100;
// The longest fixed text is 309 digits, a sign, a point and 100 decimals, 411 characters, so 430
// is enough.
constexpr std::size_t kFormatRoom = 330 + kMaxDecimals;

std::string Format(double value, std::chars_format format, int precision) {
    std::array<char, kFormatRoom> buffer;
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    // Infinity and not-a-number are no error here; they come out as "inf" and "nan", which
    // ParseDouble does not read back.
    if (ec != std::errc()) return std::string();
    return std::string(buffer.data(), end);
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
    return Format(value, std::chars_format::fixed, std::clamp(decimals, 0, kMaxDecimals));
}

std::string FormatGeneral(double value, int significant) {
    // With 6 digits 1234567 becomes "1.23457e+06", so large values lose digits unless the caller
    // asks for more.
    return Format(value, std::chars_format::general, std::clamp(significant, 1, kMaxDecimals));
}

}  // namespace platform

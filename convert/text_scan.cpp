/*
 * Reads values out of a text under a scanf-like format and stores them in typed targets. ScanText
 * walks the format and the text side by side, with helpers that read a character set, read a
 * decimal and take the next target. Text that does not fit ends the scan with the count reached so
 * far, while a mistake in the format or the target list throws logic_error. Such a mistake shows
 * only when the scan gets as far as the faulty conversion.
 */
#include "convert/text_scan.h"

#include <array>
#include <limits>
#include <stdexcept>

#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

constexpr std::size_t kNoWidth = std::numeric_limits<std::size_t>::max();

bool IsSpace(char c) { return platform::IsBlank(static_cast<unsigned char>(c)); }

// The characters of a "[...]" set, which starts at format[at] after the '['.
struct CharSet {
    std::array<bool, 256> member{};
    bool negated = false;
};

std::size_t ReadSet(std::string_view format, std::size_t at, CharSet& set) {
    if (at < format.size() && format[at] == '^') {
        set.negated = true;
        ++at;
    }
    // A ']' in this first place, also right after '^', is a member and does not close the set.
    std::size_t first = at;
    for (; at < format.size(); ++at) {
        const unsigned char c = static_cast<unsigned char>(format[at]);
        if (c == ']' && at != first) return at + 1;
        // A '-' makes a range only between two characters: "0-9" adds ten digits, while the '-' in
        // "[+-]" stands for itself. A range whose end lies below its start adds nothing.
        if (at + 2 < format.size() && format[at + 1] == '-' && format[at + 2] != ']') {
            const unsigned char last = static_cast<unsigned char>(format[at + 2]);
            for (unsigned x = c; x <= last; ++x) set.member[x] = true;
            at += 2;
            continue;
        }
        set.member[c] = true;
    }
    throw std::logic_error("scan format: unterminated [");
}

// Hands out the targets in order, one for each conversion that stores. Callers come here after the
// text has matched, so a failed conversion uses up no target.
template <typename T>
T* TargetOf(const ScanTarget*& next, const ScanTarget* end) {
    if (next == end) throw std::logic_error("scan format: more conversions than targets");
    T* const* target = std::get_if<T*>(next++);
    if (target == nullptr) throw std::logic_error("scan format: target of the wrong type");
    return *target;
}

// An unsigned or signed decimal of at most width characters: its value (the
// magnitude clamped to 64 bits) and sign; 0 characters when there is none.
std::size_t ReadDecimal(std::string_view text, std::size_t width, bool& negative,
                        std::uint64_t& magnitude) {
    const std::size_t limit = width < text.size() ? width : text.size();
    std::size_t i = 0;
    negative = false;
    // The sign counts towards the width: "-123" with width 3 gives 12 with negative set and 3
    // characters used. A sign without digits gives 0 characters.
    if (i < limit && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t digitsStart = i;
    magnitude = 0;
    for (; i < limit && platform::IsDigit(static_cast<unsigned char>(text[i])); ++i) {
        const unsigned digit = static_cast<unsigned>(text[i] - '0');
        // Tests before multiplying, so the product cannot overflow. Once clamped, the value stays
        // at the maximum while the remaining digits are still consumed.
        magnitude = magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10
                        ? std::numeric_limits<std::uint64_t>::max()
                        : magnitude * 10 + digit;
    }
    return i == digitsStart ? 0 : i;
}

}  // namespace

// Returns the number of values stored, leaving out %n and suppressed conversions, or -1 when the
// text ends before any conversion has read something. With "%d,%d", the text "12,5" gives 2, "12,"
// gives 1, "x" gives 0 and an empty text gives -1.
int ScanText(std::string_view text, std::string_view format,
             std::initializer_list<ScanTarget> targets) {
    const ScanTarget* next = targets.begin();
    const ScanTarget* const end = targets.end();
    std::size_t pos = 0;
    int assigned = 0;
    bool converted = false;  // a conversion has read something
    auto inputFailure = [&] { return converted ? assigned : -1; };

    for (std::size_t f = 0; f < format.size();) {
        const char fc = format[f];
        // White space in the format matches any amount in the text, including none, so running out
        // of text here is no failure.
        if (IsSpace(fc)) {
            while (f < format.size() && IsSpace(format[f])) ++f;
            while (pos < text.size() && IsSpace(text[pos])) ++pos;
            continue;
        }
        if (fc != '%' || (f + 1 < format.size() && format[f + 1] == '%')) {
            // "%%" skips white space before the percent sign in the text; other literal characters
            // must match at the very position.
            if (fc == '%') {
                ++f;
                while (pos < text.size() && IsSpace(text[pos])) ++pos;
            }
            if (pos >= text.size()) return inputFailure();
            if (text[pos] != fc) return assigned;
            ++pos;
            ++f;
            continue;
        }
        ++f;
        const bool suppress = f < format.size() && format[f] == '*';
        if (suppress) ++f;
        std::size_t width = kNoWidth;
        if (f < format.size() && platform::IsDigit(static_cast<unsigned char>(format[f]))) {
            width = 0;
            while (f < format.size() && platform::IsDigit(static_cast<unsigned char>(format[f])))
                width = width * 10 + static_cast<std::size_t>(format[f++] - '0');
            if (width == 0) throw std::logic_error("scan format: width 0");
        }
        // The length mark changes nothing, as the target's type is fixed by the conversion: %f and
        // %lf both store a double.
        if (f < format.size() && format[f] == 'l') ++f;
        if (f >= format.size()) throw std::logic_error("scan format: conversion missing");
        const char conversion = format[f++];

        // Handled before the test for the end of the text, so that a closing %n still stores its
        // position once everything has been read.
        if (conversion == 'n') {
            if (!suppress) *TargetOf<int>(next, end) = static_cast<int>(pos);
            continue;
        }
        // For %c and %[ a blank is a character like any other, so it must not be skipped.
        if (conversion != 'c' && conversion != '[')
            while (pos < text.size() && IsSpace(text[pos])) ++pos;
        if (pos >= text.size()) return inputFailure();
        const std::string_view rest = text.substr(pos);
        const std::size_t limit = width < rest.size() ? width : rest.size();

        switch (conversion) {
            case 's': {
                // At least one character is taken here, since blanks were skipped, text is left
                // and the width is not 0.
                std::size_t n = 0;
                while (n < limit && !IsSpace(rest[n])) ++n;
                if (!suppress) *TargetOf<std::string>(next, end) = std::string(rest.substr(0, n));
                pos += n;
                break;
            }
            case '[': {
                CharSet set;
                // Moves f behind the closing ']', from where the format goes on.
                f = ReadSet(format, f, set);
                std::size_t n = 0;
                while (n < limit && set.member[static_cast<unsigned char>(rest[n])] != set.negated)
                    ++n;
                if (n == 0) return assigned;
                if (!suppress) *TargetOf<std::string>(next, end) = std::string(rest.substr(0, n));
                pos += n;
                break;
            }
            case 'c': {
                if (width != kNoWidth && width != 1)
                    throw std::logic_error("scan format: %c of more than one character");
                if (!suppress) *TargetOf<char>(next, end) = rest[0];
                pos += 1;
                break;
            }
            case 'u':
            case 'd': {
                bool negative = false;
                std::uint64_t magnitude = 0;
                const std::size_t n = ReadDecimal(rest, width, negative, magnitude);
                if (n == 0) return assigned;
                if (!suppress && conversion == 'u') {
                    // "5000000000" is clamped to 4294967295. A minus sign wraps around as in
                    // unsigned arithmetic, so "-1" also stores 4294967295.
                    const std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
                    const std::uint32_t value =
                        static_cast<std::uint32_t>(magnitude > most ? most : magnitude);
                    *TargetOf<std::uint32_t>(next, end) = negative ? 0u - value : value;
                } else if (!suppress) {
                    // The negative side reaches one further: "-3000000000" is clamped to a
                    // magnitude of 2147483648, which int cannot hold as a positive number, hence
                    // the negation in 64 bits.
                    const std::uint64_t most =
                        static_cast<std::uint64_t>(std::numeric_limits<int>::max()) +
                        (negative ? 1 : 0);
                    const std::uint64_t clamped = magnitude > most ? most : magnitude;
                    *TargetOf<int>(next, end) =
                        negative ? static_cast<int>(-static_cast<std::int64_t>(clamped))
                                 : static_cast<int>(clamped);
                }
                pos += n;
                break;
            }
            case 'f':
            case 'g':
            case 'e': {
                double value = 0.0;
                // The width cuts the text before parsing: %4f on "12.755" sees "12.7" and leaves
                // "55" for the next conversion.
                const std::size_t n = platform::ParseDoublePrefix(rest.substr(0, limit), value);
                if (n == 0) return assigned;
                if (!suppress) *TargetOf<double>(next, end) = value;
                pos += n;
                break;
            }
            default:
                throw std::logic_error("scan format: unknown conversion");
        }
        // Suppressed conversions count here too: "%*d %d" on "5" returns 0 and not -1.
        converted = true;
        if (!suppress) ++assigned;
    }
    // Text left over after the format is not examined; a caller that needs to know where the scan
    // stopped can end the format with %n.
    return assigned;
}

}  // namespace convert

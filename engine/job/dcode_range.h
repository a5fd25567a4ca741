// Number ranges ("12", "7-9"), D code range lists written as "10, 12-15" or
// "All", and helpers for joining and splitting ", " lists, which the layer
// sets use as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/hook.h"
#include "platform/core/text_scanner.h"

namespace engine {

// An inclusive range of numbers (layers or D codes).
struct NumberRange {
    int32_t first = 0;
    int32_t last = 0;

    // Reads "a-b" or a lone "a" (then first = last = a) the way scanf("%d-%d")
    // would: blanks before a skipped, '-' directly after a, trailing text
    // ignored. False, range untouched, when no number is found.
    bool Parse(const char* text);
    // "%d-%d" when first < last, else "%d" of first. Format writes into buffer
    // (at least 24 characters) and returns it.
    char* Format(char* buffer) const;
    std::string ToString() const;

    // first <= last, test(first) and (first == last or test(last)).
    template <typename Test>
    bool BothEndsPass(Test&& test) const {
        return first <= last && test(first) && (first == last || test(last));
    }
    bool Contains(int32_t n) const { return first <= n && n <= last; }
    bool ContainsStrictly(int32_t n) const { return first < n && n < last; }
    bool Overlaps(const NumberRange& other) const {
        return first <= other.last && other.first <= last;
    }
    bool IsWithin(int32_t lo, int32_t hi) const {
        return first <= last && lo <= first && last <= hi;
    }

    // Layer ranges (layer_set.cpp): an All text gives 1 .. gHighestLayerShown;
    // otherwise Parse and both ends valid layer numbers (1..99).
    bool ParseLayerRange(const char* text);

    // D code ranges: first <= last and both ends pass CheckDCodeNumber (an
    // invalid end reports error 18).
    bool CheckDCodes() const;
    // An All text (a prefix of "All" ignoring case, also the empty text) gives
    // the lowest to the highest D code of the directory, unchecked; otherwise
    // Parse followed by CheckDCodes.
    bool ParseDCodes(const char* text);
    // "All" when the range runs from the lowest to the highest defined D code,
    // holds more than one number and every number in it is defined; else Format.
    char* FormatDCodes(char* buffer) const;
};

// The text of a ", "-separated list. The scratch string is the working text of
// the formatting members.
struct OptionList {
    std::string text;
    std::string scratch;

    OptionList() = default;
    explicit OptionList(std::string s) : text(std::move(s)) {}

    // Appends ", " when the text is not empty, then the item.
    OptionList& Append(const char* item);
    OptionList& Append(const std::string& item) { return Append(item.c_str()); }
    OptionList& AppendInt(int value);            // "%d"
    OptionList& AppendDouble(double value);      // "%.10g"
    OptionList& AppendQuoted(const char* item);  // the item in double quotes
    OptionList& AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    OptionList& AppendChoice(bool which, const char* ifTrue, const char* ifFalse);
    OptionList& AppendBool(bool value);  // "True" / "False"

    // key=value items.
    OptionList& AppendKeyValue(const char* key, const char* value);
    OptionList& AppendKeyValue(const char* key, int value);
    OptionList& AppendKeyValue(const char* key, double value);
    OptionList& AppendKeyBool(const char* key, bool value);
    OptionList& AppendKeyChoice(const char* key, bool which, const char* ifTrue,
                                const char* ifFalse);
};

// ---- Items of the form key=value -----------------------------------------------

// The item up to its first '=', trailing blanks removed.
std::string OptionKey(const std::string& item);
// The text after the first '=', leading blanks removed; false when there is no
// '=' or the value is empty.
bool OptionValue(const std::string& item, std::string& value);

// Typed readers, each false when OptionValue fails. Numbers are read as atoi and
// atof read them (leading number, C locale; no number reads as 0).
bool ReadIntOption(const std::string& item, int& out, bool (*validator)(int) = nullptr);
bool ReadIntOptionInRange(const std::string& item, int& out, int min, int max);
bool ReadDoubleOption(const std::string& item, double& out, bool (*validator)(double) = nullptr);
bool ReadDoubleOptionInRange(const std::string& item, double& out, double min, double max);
// True when the value's first letter is T or t; the item is cut back to its key.
bool ReadBoolOption(std::string& item, bool& out);
// The 0-based position in a null-terminated keyword table of the first entry
// that starts with the value, ignoring case; false when none.
bool ParseKeyword(const std::string& item, const char* const* table, int& out);

// Keyword lookup of the RS-274X parameter reader (index of the first entry that
// starts with the text ignoring case, -1 when none or the text is empty).
// Default: -1 (no keyword known) until the reader installs its lookup.
extern Hook<int(const char* text, const char* const* table)> FindKeywordByPrefixHook;

// ---- Tokens ------------------------------------------------------------------------

// Cuts the first token (everything before a separator) off text and returns
// it; text is left with the rest minus its leading separators, or emptied.
std::string TakeToken(const char* separators, std::string& text);
// The same, the token trimmed of blanks on both sides.
std::string TakeTrimmedToken(const char* separators, std::string& text);

// Eats text one comma-separated item at a time, calling fn(trimmed item, index)
// for each non-empty one (empty items still use up an index). A false from fn
// ends the walk with false; else the result is fn's last answer, or false if
// there were no items.
template <typename Fn>
bool ForEachToken(std::string& text, Fn&& fn) {
    bool result = false;
    platform::TextScanner scan(text);
    for (int index = 0; !scan.AtEnd(); ++index) {
        std::string item(scan.ReadField(','));
        if (item.empty()) continue;
        result = fn(item, index);
        if (!result) {
            text.erase(0, scan.Position());
            return false;
        }
    }
    text.clear();
    return result;
}

// Calls fn(item, index of its key in the keyword table) for every item of the
// text; an unknown key fails (false) unless allowUnknown, when fn gets -1.
bool ForEachKeywordItem(std::string& text, const char* const* table, bool allowUnknown,
                        bool (*fn)(std::string& item, int keyIndex, void* arg), void* arg);

std::string IntToCString(int value);     // "%d"
std::string FormatDouble(double value);  // "%.10g"

// True when the text is empty or, ignoring case, a prefix of "All".
bool IsAllText(const char* text);

// ---- D code range lists ----------------------------------------------------------------

// D code ranges as entered, kept in entry order; they may overlap or be out of
// order.
class CDCodeRangeList {
  public:
    std::vector<NumberRange> ranges;

    bool IsEmpty() const { return ranges.empty(); }
    void Clear() { ranges.clear(); }
    void Append(const NumberRange& r) { ranges.push_back(r); }

    // The list becomes the one range {dcode, dcode}.
    void SetSingle(int dcode);
    // Calls fn on each D code, range by range in ascending order within each;
    // stops with false on the first refusal. True for an empty list.
    template <typename Fn>
    bool ForEach(Fn&& fn) const {
        for (const NumberRange& r : ranges)
            for (int64_t d = r.first; d <= r.last; ++d)
                if (!fn(static_cast<int>(d))) return false;
        return true;
    }
    // Rebuilds the list from n directory positions (positions[i], or i when
    // positions is null): consecutive D codes in the given order merge into one
    // range. Positions outside the directory are skipped.
    void FromDirectoryPositions(const int* positions, int n);
    // "All" lists every defined D code; any other text is read item by item
    // (comma-separated, NumberRange::ParseDCodes). Fails on a bad item and
    // succeeds only with a non-empty list.
    bool Parse(const std::string& text);
    // Text form: "All" if the list covers exactly the defined D codes and there
    // are at least two, else the ranges (NumberRange::FormatDCodes) joined by
    // ", ". As a side effect flag 0x0020 ends up set on exactly the listed slots.
    OptionList ToText() const;
};

// The D codes still to be set up by Setup > Current D Code.
extern CDCodeRangeList gSetupDCodeRanges;

// Sets flag 0x0020 of a defined D code's slot; false when it is not defined.
bool MarkDCode(int dcode);

void ResetDCodeRangeState();

}  // namespace engine

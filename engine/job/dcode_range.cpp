/*
 * Converts between text and number ranges, D code lists and key=value options. Text is split into
 * items by ForEachToken or TakeToken; an item is then read as a range by NumberRange or as an
 * option by the typed readers, which share OptionValue for the part after '='. In the other
 * direction OptionList joins formatted items. The D code functions also depend on the shared
 * aperture directory, both to resolve "All" and to decide when a list may be written that way, and
 * ToText changes the mark flags of the aperture slots.
 */
#include "engine/job/dcode_range.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"

namespace engine {

CDCodeRangeList gSetupDCodeRanges;

// While this default stands, ParseKeyword fails for any value and ForEachKeywordItem treats each
// key as unknown.
Hook<int(const char*, const char* const*)> FindKeywordByPrefixHook(
    "FindKeywordByPrefix", [](const char*, const char* const*) { return -1; });

void ResetDCodeRangeState() { gSetupDCodeRanges.Clear(); }

// ---- NumberRange text ----------------------------------------------------------

namespace {

using platform::IsBlank;

// Reads one "%d" at *p the way scanf does: blanks skipped, an optional sign,
// digits. A number outside int32 counts as no number.
bool ScanInt(const char*& p, int32_t& out) {
    platform::TextScanner scan(p);
    scan.SkipBlanks();
    if (!scan.ReadInt(out)) return false;
    // The caller's pointer moves only after a successful read, so a failed attempt can be followed
    // by another reading of the same text.
    p += scan.Position();
    return true;
}

}  // namespace

bool NumberRange::Parse(const char* text) {
    if (!text) return false;
    const char* p = text;
    int32_t a = 0;
    if (!ScanInt(p, a)) return false;
    int32_t b = a;
    // "7-9" gives 7 to 9. In "7-x" the second scan fails and the range stays 7 to 7; in "7 -9" the
    // blank after 7 hides the '-', with the same result. The order of the ends is not checked
    // here: "9-7" succeeds as first 9, last 7, and CheckDCodes refuses it later.
    if (*p == '-') {
        const char* q = p + 1;
        int32_t second = 0;
        if (ScanInt(q, second)) b = second;
    }
    first = a;
    last = b;
    return true;
}

char* NumberRange::Format(char* buffer) const {
    // The longest text, "-2147483648--2147483647", has 23 characters and fills the 24 with its
    // terminator. A reversed range prints its first number alone.
    if (first < last)
        std::snprintf(buffer, 24, "%d-%d", first, last);
    else
        std::snprintf(buffer, 24, "%d", first);
    return buffer;
}

std::string NumberRange::ToString() const {
    char buffer[24];
    return Format(buffer);
}

// ---- OptionList --------------------------------------------------------------------

OptionList& OptionList::Append(const char* item) {
    // A null item still gets its separator when text is not empty: after "a" the text becomes "a,
    // ".
    if (!text.empty()) text += ", ";
    if (item) text += item;
    return *this;
}

OptionList& OptionList::AppendInt(int value) {
    // The item is built in scratch, apart from text, and stays there until the next formatting
    // member overwrites it.
    scratch = IntToCString(value);
    return Append(scratch);
}

OptionList& OptionList::AppendDouble(double value) {
    scratch = FormatDouble(value);
    return Append(scratch);
}

OptionList& OptionList::AppendQuoted(const char* item) {
    scratch = "\"";
    if (item) scratch += item;
    scratch += '"';
    return Append(scratch);
}

OptionList& OptionList::AppendFormat(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    scratch = FormatTextV(fmt, args);
    va_end(args);
    return Append(scratch);
}

OptionList& OptionList::AppendChoice(bool which, const char* ifTrue, const char* ifFalse) {
    return Append(which ? ifTrue : ifFalse);
}

OptionList& OptionList::AppendBool(bool value) { return Append(value ? "True" : "False"); }

OptionList& OptionList::AppendKeyValue(const char* key, const char* value) {
    // A null key or value counts as empty, so "key=" can result, which OptionValue reports as
    // having no value.
    scratch = key ? key : "";
    scratch += '=';
    if (value) scratch += value;
    return Append(scratch);
}

OptionList& OptionList::AppendKeyValue(const char* key, int value) {
    return AppendKeyValue(key, IntToCString(value).c_str());
}

OptionList& OptionList::AppendKeyValue(const char* key, double value) {
    return AppendKeyValue(key, FormatDouble(value).c_str());
}

OptionList& OptionList::AppendKeyBool(const char* key, bool value) {
    return AppendKeyValue(key, value ? "True" : "False");
}

OptionList& OptionList::AppendKeyChoice(const char* key, bool which, const char* ifTrue,
                                        const char* ifFalse) {
    return AppendKeyValue(key, which ? ifTrue : ifFalse);
}

// ---- key=value items -----------------------------------------------------------------

std::string OptionKey(const std::string& item) {
    // Without '=', find returns npos and substr takes the whole item, so a bare word is its own
    // key.
    std::string key = item.substr(0, item.find('='));
    while (!key.empty() && IsBlank(key.back())) key.pop_back();
    return key;
}

bool OptionValue(const std::string& item, std::string& value) {
    // Only the first '=' splits: "a=b=c" has the value "b=c". With nothing but blanks after it the
    // call fails and value is left alone.
    std::size_t eq = item.find('=');
    if (eq == std::string::npos) return false;
    std::size_t start = eq + 1;
    while (start < item.size() && IsBlank(item[start])) ++start;
    if (start >= item.size()) return false;
    value = item.substr(start);
    return true;
}

namespace {

// atoi without its undefined overflow: the leading number, 0 when none,
// clamped to int.
int LeadingInt(const std::string& text) {
    const char* p = text.c_str();
    int32_t v = 0;
    if (ScanInt(p, v)) return v;
    // ScanInt fails both for no number and for one outside int32; strtoll tells them apart. "abc"
    // gives 0, "99999999999" gives 2147483647.
    long long wide = std::strtoll(text.c_str(), nullptr, 10);
    if (wide > INT32_MAX) return INT32_MAX;
    if (wide < INT32_MIN) return INT32_MIN;
    return static_cast<int>(wide);
}

// atof in the "C" locale: the leading number, 0 when none.
double LeadingDouble(const std::string& text) {
    // from_chars takes neither leading blanks nor a '+', so both are passed over by hand. A number
    // beyond the range of double, such as "1e999", sets ec and reads as 0.
    const char* p = text.c_str();
    while (IsBlank(*p)) ++p;
    if (*p == '+') ++p;
    double v = 0;
    auto [ptr, ec] = std::from_chars(p, text.c_str() + text.size(), v);
    if (ec != std::errc() || ptr == p) return 0;
    return v;
}

// The option's leading number into out when accept takes it; false (out
// untouched) without a value or when accept refuses it.
template <typename T, typename Accept>
bool ReadNumberOption(const std::string& item, T& out, T (*leading)(const std::string&),
                      Accept accept) {
    std::string value;
    if (!OptionValue(item, value)) return false;
    const T v = leading(value);
    if (!accept(v)) return false;
    out = v;
    return true;
}

}  // namespace

// A null validator accepts any number. Text without one reads as 0, so "key=abc" succeeds with 0
// unless the validator refuses it.
bool ReadIntOption(const std::string& item, int& out, bool (*validator)(int)) {
    return ReadNumberOption(item, out, LeadingInt,
                            [validator](int v) { return !validator || validator(v); });
}

// The test sees the clamped number, so an oversized one passes only if max is INT32_MAX, or min is
// INT32_MIN for a negative one.
bool ReadIntOptionInRange(const std::string& item, int& out, int min, int max) {
    return ReadNumberOption(item, out, LeadingInt,
                            [min, max](int v) { return v >= min && v <= max; });
}

bool ReadDoubleOption(const std::string& item, double& out, bool (*validator)(double)) {
    return ReadNumberOption(item, out, LeadingDouble,
                            [validator](double v) { return !validator || validator(v); });
}

// A NaN fails both comparisons and is refused.
bool ReadDoubleOptionInRange(const std::string& item, double& out, double min, double max) {
    return ReadNumberOption(item, out, LeadingDouble,
                            [min, max](double v) { return v >= min && v <= max; });
}

bool ReadBoolOption(std::string& item, bool& out) {
    std::string value;
    if (!OptionValue(item, value)) return false;
    // OptionValue succeeds only with a non-empty value, so value[0] exists. Any other first letter
    // or digit means false: "x=1" gives false. The item is cut after the value has been read from
    // it.
    out = value[0] == 'T' || value[0] == 't';
    item = OptionKey(item);
    return true;
}

bool ParseKeyword(const std::string& item, const char* const* table, int& out) {
    std::string value;
    if (!OptionValue(item, value)) return false;
    int index = FindKeywordByPrefixHook(value.c_str(), table);
    if (index < 0) return false;
    out = index;
    return true;
}

// ---- Tokens ----------------------------------------------------------------------------

std::string TakeToken(const char* separators, std::string& text) {
    std::size_t cut = text.find_first_of(separators ? separators : "");
    if (cut == std::string::npos) {
        // Null separators also end up here and yield the whole text. The clear is needed because a
        // moved-from string has unspecified contents.
        std::string token = std::move(text);
        text.clear();
        return token;
    }
    std::string token = text.substr(0, cut);
    // A run of separators is dropped at once: with ",", "a,,b" gives "a" and leaves "b". A leading
    // separator gives an empty token first.
    std::size_t rest = text.find_first_not_of(separators, cut);
    if (rest == std::string::npos)
        text.clear();
    else
        text.erase(0, rest);
    return token;
}

std::string TakeTrimmedToken(const char* separators, std::string& text) {
    return std::string(platform::TrimBlanks(TakeToken(separators, text)));
}

bool ForEachKeywordItem(std::string& text, const char* const* table, bool allowUnknown,
                        bool (*fn)(std::string& item, int keyIndex, void* arg), void* arg) {
    // When a key is refused or fn returns false, ForEachToken stops and text keeps what follows
    // that item.
    return ForEachToken(text, [&](std::string& item, int) {
        std::string key = OptionKey(item);
        int index = FindKeywordByPrefixHook(key.c_str(), table);
        if (index < 0 && !allowUnknown) return false;
        return fn(item, index, arg);
    });
}

std::string IntToCString(int value) {
    // The longest int, "-2147483648", takes 11 characters, so the conversion cannot fail. to_chars
    // writes no terminator, hence the end pointer.
    char buffer[16];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, ptr);
}

std::string FormatDouble(double value) { return platform::FormatGeneral(value, 10); }

// The text is tested as a prefix of "All", not the reverse: "al" passes, "All 5" does not. Null
// counts as empty.
bool IsAllText(const char* text) { return !text || platform::StartsWithNoCase("All", text); }

// ---- D code ranges ------------------------------------------------------------------------

namespace {

// Must hold before LowestDCode or HighestDCode is called: with a count of 0 the latter would index
// entry -1. Both rely on the directory being in ascending order.
bool HasDCodes() { return gDCodeCount > 0 && gDCodeCount <= kMaxDCodes; }
int LowestDCode() { return gDCodeDirectory[0].dcode; }
int HighestDCode() { return gDCodeDirectory[gDCodeCount - 1].dcode; }

// Defined D codes that lie in the range.
int64_t DefinedDCodesIn(const NumberRange& r) {
    int64_t n = 0;
    for (int32_t i = 0; HasDCodes() && i < gDCodeCount; ++i)
        if (r.Contains(gDCodeDirectory[i].dcode)) ++n;
    return n;
}

}  // namespace

bool NumberRange::CheckDCodes() const {
    return BothEndsPass([](int32_t n) { return CheckDCodeNumber(n); });
}

bool NumberRange::ParseDCodes(const char* text) {
    if (IsAllText(text)) {
        // An empty directory has no lowest and highest D code.
        if (!HasDCodes()) return false;
        first = LowestDCode();
        last = HighestDCode();
        return true;
    }
    // Read into a temporary so that a bad text leaves this range unchanged.
    NumberRange r;
    if (!r.Parse(text) || !r.CheckDCodes()) return false;
    *this = r;
    return true;
}

char* NumberRange::FormatDCodes(char* buffer) const {
    // With distinct codes in the directory, a span equal to the count means no gaps. Codes 10, 11,
    // 12 turn 10-12 into "All"; with 10, 11, 13 the span of 10-13 is 4 against 3 codes, and the
    // numbers are written.
    if (HasDCodes() && first < last && first == LowestDCode() && last == HighestDCode() &&
        int64_t(last) - first + 1 == gDCodeCount) {
        std::snprintf(buffer, 24, "%s", "All");
        return buffer;
    }
    return Format(buffer);
}

void CDCodeRangeList::SetSingle(int dcode) { ranges.assign(1, NumberRange{dcode, dcode}); }

void CDCodeRangeList::FromDirectoryPositions(const int* positions, int n) {
    Clear();
    // With first above last, CheckDCodes fails before it tests a number, so this start value
    // reports no error.
    NumberRange current{1, 0};  // not valid
    for (int i = 0; i < n; ++i) {
        int position = positions ? positions[i] : i;
        if (position < 0 || position >= gDCodeCount || position >= kMaxDCodes) continue;
        int d = gDCodeDirectory[position].dcode;
        bool valid = current.CheckDCodes();
        // Codes 10, 11, 12, 20 in that order give 10-12 and 20; taken as 12, 11, 10 they would
        // stay three ranges.
        if (valid && int64_t(d) == int64_t(current.last) + 1) {
            current.last = d;
        } else {
            if (valid) Append(current);
            current = NumberRange{d, d};
        }
    }
    // The last range is still open when the loop ends.
    if (current.CheckDCodes()) Append(current);
}

bool CDCodeRangeList::Parse(const std::string& text) {
    Clear();
    if (IsAllText(text.c_str())) {
        // Built from the directory, so gaps split the list, whereas an "All" inside a longer list
        // becomes one range from lowest to highest.
        FromDirectoryPositions(nullptr, gDCodeCount);
        return !IsEmpty();
    }
    std::string rest = text;
    bool ok = true;
    ForEachToken(rest, [&](std::string& item, int) {
        NumberRange r;
        // Ranges read before the bad item stay in the list, so after a failure it may be partly
        // filled.
        if (!r.ParseDCodes(item.c_str())) return ok = false;
        Append(r);
        return true;
    });
    return ok && !IsEmpty();
}

OptionList CDCodeRangeList::ToText() const {
    // Earlier marks must go first, or slots outside this list would stay marked.
    ClearApertureFlags(kSlotMarked);
    // Every defined D code of the list is marked; the scan goes over the
    // directory, so a wide range costs no more than a narrow one.
    int32_t marked = 0;
    for (int32_t i = 0; HasDCodes() && i < gDCodeCount; ++i) {
        int d = gDCodeDirectory[i].dcode;
        bool listed = std::any_of(ranges.begin(), ranges.end(),
                                  [d](const NumberRange& r) { return r.Contains(d); });
        // Each directory entry is counted at most once, however many ranges overlap on it.
        if (listed && MarkDCode(d)) ++marked;
    }
    // Guards against ranges that also name undefined codes. With 10, 11, 20 defined, "10-11, 20"
    // becomes "All", but 10-20 marks the same three while spanning 11 numbers and is written out.
    // Reversed ranges hold nothing and are passed over.
    bool everyListedDefined = std::all_of(ranges.begin(), ranges.end(), [](const NumberRange& r) {
        return r.first > r.last || DefinedDCodesIn(r) == int64_t(r.last) - r.first + 1;
    });
    OptionList list;
    if (everyListedDefined && marked == gDCodeCount && gDCodeCount > 1) {
        list.Append("All");
        return list;
    }
    char buffer[24];
    for (const NumberRange& r : ranges) list.Append(r.FormatDCodes(buffer));
    return list;
}

bool MarkDCode(int dcode) {
    ApertureSlot* slot = FindDCode(dcode);
    if (!slot) return false;
    slot->flags |= kSlotMarked;
    return true;
}

}  // namespace engine

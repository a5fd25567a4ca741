/*
 * Reads and edits option strings of the form "A=1, B=2". Getters and setters share FindKey, which
 * accepts a key only at the start of an item that has its own '='. The typed functions convert to
 * or from text and leave the searching to GetOption and SetOption. Setting removes the old items
 * first and appends the new one, so a changed option moves to the end.
 */
#include "convert/option_strings.h"

#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"

namespace convert {

namespace {

// Where the item holding position begins: after the ',' before it and the
// blanks that follow that comma.
bool IsItemStart(std::string_view options, std::size_t position) {
    // Steps back over blanks: for B at position 5 of "A=1, B=2" it passes the blank at 4 and stops
    // behind the comma at 3.
    std::size_t i = position;
    while (i > 0 && platform::IsBlank(static_cast<unsigned char>(options[i - 1]))) --i;
    return i == 0 || options[i - 1] == ',';
}

// The next place at or after from where key begins an item and is followed,
// within that item, by '='; npos when there is none. An exact key must be the
// whole text before the '=' (blanks aside).
std::size_t FindKey(std::string_view options, std::string_view key, bool exactKey,
                    std::size_t from = 0) {
    // An empty key would match at every position.
    if (key.empty()) return std::string_view::npos;
    for (std::size_t at = options.find(key, from); at != std::string_view::npos;
         at = options.find(key, at + 1)) {
        // Skips hits inside a value or in the middle of a longer key, and items without '='.
        if (!IsItemStart(options, at) || !IsOptionKeyAt(options, at)) continue;
        if (exactKey) {
            const std::size_t equals = options.find('=', at);
            // Without exactKey a prefix is enough, so "Min" finds "MinSizeX=3"; with it the whole
            // trimmed name must agree.
            if (platform::TrimBlanks(options.substr(at, equals - at)) != key) continue;
        }
        return at;
    }
    return std::string_view::npos;
}

}  // namespace

void AppendOption(std::string& options, std::string_view item) {
    if (!options.empty()) options += ", ";
    options += item;
}

bool IsOptionKeyAt(std::string_view options, std::size_t position) {
    if (position > options.size()) return false;
    const std::size_t equals = options.find('=', position);
    if (equals == std::string_view::npos) return false;
    const std::size_t comma = options.find(',', position);
    // A comma before the '=' means the '=' belongs to a later item: in "A, B=2" position 0 is
    // refused.
    return comma == std::string_view::npos || comma > equals;
}

bool GetOption(std::string_view options, std::string_view key, std::string& value, bool exactKey) {
    const std::size_t at = FindKey(options, key, exactKey);
    if (at == std::string_view::npos) return false;
    // FindKey has made sure of an '=' after the key, so the search cannot fail here. With
    // duplicates the first item wins.
    std::string_view rest = options.substr(options.find('=', at) + 1);
    rest = rest.substr(0, rest.find(','));
    value = std::string(platform::TrimBlanks(rest));
    return true;
}

bool GetOptionBool(std::string_view options, std::string_view key, bool& value) {
    std::string text;
    if (!GetOption(options, key, text)) return false;
    // Only the first letter counts: "true" and "T" are true, "1" and an empty value are false, yet
    // still reported as present.
    value = !text.empty() && platform::ToUpper(text[0]) == 'T';
    return true;
}

bool GetOptionIntBool(std::string_view options, std::string_view key, int& value) {
    bool flag = false;
    if (!GetOptionBool(options, key, flag)) return false;
    value = flag ? 1 : 0;
    return true;
}

bool GetOptionDouble(std::string_view options, std::string_view key, double& value) {
    std::string text;
    if (!GetOption(options, key, text)) return false;
    double number = 0.0;
    platform::ParseDoublePrefix(text, number);
    value = number;
    return true;
}

void RemoveOption(std::string& options, std::string_view key, bool exactKey) {
    // Searches again from the start after each removal, so duplicates go too. Taking B out of
    // "A=1, B=2, C=3" leaves head "A=1" and tail "C=3", joined again as "A=1, C=3".
    for (std::size_t at = FindKey(options, key, exactKey); at != std::string::npos;
         at = FindKey(options, key, exactKey)) {
        std::string head = options.substr(0, at);
        const std::size_t lastComma = head.rfind(',');
        if (lastComma != std::string::npos) head.resize(lastComma);
        while (!head.empty() && platform::IsBlank(static_cast<unsigned char>(head.back())))
            head.pop_back();
        const std::size_t comma = options.find(',', at);
        // The last item has no tail, so the head alone remains, without its trailing comma.
        if (comma == std::string::npos) {
            options = head;
            continue;
        }
        std::size_t tailStart = comma + 1;
        while (tailStart < options.size() &&
               platform::IsBlank(static_cast<unsigned char>(options[tailStart])))
            ++tailStart;
        const std::string tail = options.substr(tailStart);
        options = head.empty() ? tail : head + ", " + tail;
    }
}

void SetOption(std::string& options, std::string_view key, std::string_view value, bool exactKey) {
    RemoveOption(options, key, exactKey);
    std::string item(key);
    item += '=';
    item += value;
    AppendOption(options, item);
}

void SetOptionBool(std::string& options, std::string_view key, bool flag) {
    SetOption(options, key, flag ? "True" : "False");
}

void SetOptionIntBool(std::string& options, std::string_view key, int flag) {
    // Only 1 is written as "True"; 2 or -1 becomes "False".
    SetOption(options, key, flag == 1 ? "True" : "False");
}

void SetOptionDouble(std::string& options, std::string_view key, double value) {
    SetOption(options, key, FormatDoubleString(value));
}

std::string FormatIntString(int value) { return std::to_string(value); }

std::string FormatDoubleString(double value) { return platform::FormatGeneral(value, 6); }

// A comma would cut the value short on reading: GetOption finds just "a" in "Name=a,b".
bool IsOptionSafeValue(std::string_view value) {
    return value.find_first_of(",=") == std::string_view::npos;
}

}  // namespace convert

// Option strings: "key=value" items joined by ", ". A reader's key matches an
// item whose key begins with it ("FileN" finds "FileName=..."), looked for at
// the start of each item only, so "Units" never finds "GerberUnits". File
// lists, whose keys are paths, match their keys whole (exactKey).
//
// A value runs to the next ',' and is read without the blanks around it; it
// cannot hold a ','. Booleans are written "True" or "False" and read true when
// they begin with 't' or 'T'; numbers are written as "%g" and read in the "C"
// locale (the leading number of the value, 0 when there is none).
#pragma once

#include <string>
#include <string_view>

namespace convert {

// Appends ", " (unless the string is empty) and the item.
void AppendOption(std::string& options, std::string_view item);
// An '=' follows at or after position before any ','.
bool IsOptionKeyAt(std::string_view options, std::size_t position);

// The value is written only when the key is found.
bool GetOption(std::string_view options, std::string_view key, std::string& value,
               bool exactKey = false);
bool GetOptionBool(std::string_view options, std::string_view key, bool& value);
bool GetOptionIntBool(std::string_view options, std::string_view key, int& value);
bool GetOptionDouble(std::string_view options, std::string_view key, double& value);

// Removes every item of the key.
void RemoveOption(std::string& options, std::string_view key, bool exactKey = false);
// Removes the key's items and appends key=value at the end.
void SetOption(std::string& options, std::string_view key, std::string_view value,
               bool exactKey = false);
void SetOptionBool(std::string& options, std::string_view key, bool flag);
void SetOptionIntBool(std::string& options, std::string_view key, int flag);
void SetOptionDouble(std::string& options, std::string_view key, double value);

// A value the format can carry whole: no ',' (which ends a value) and no '='
// (which would make a file list's key ambiguous). Paths that are not are
// refused rather than written.
bool IsOptionSafeValue(std::string_view value);

// "%d" and "%g" in the "C" locale.
std::string FormatIntString(int value);
std::string FormatDoubleString(double value);

}  // namespace convert

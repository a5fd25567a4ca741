// The filter text of the file choosers: pairs of a label and a pattern,
// each field ended by '|', with one more '|' closing the list:
// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||".
#pragma once

#include <initializer_list>
#include <string>

namespace app {

struct FileFilterEntry {
    const char* label;    // "Gerber Files"
    const char* pattern;  // "*.gb?;*.ge?;*.pho"
};

// The text BuildFileFilter built last; the next call overwrites it.
extern std::string gFileFilter;

// The entries as "label (pattern)|pattern|" in order, with the All Files
// entry first (allFilesFirst, so that the chooser opens on it) or last, and
// the closing '|'. Returns gFileFilter.
const std::string& BuildFileFilter(bool allFilesFirst,
                                   std::initializer_list<FileFilterEntry> entries);

}  // namespace app

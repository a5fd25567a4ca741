/*
 * Assembles the filter text in one shared string, so a reference kept from an earlier call shows
 * the text of the latest one.
 */
#include "app/dialogs/file_filter.h"

namespace app {

std::string gFileFilter;

namespace {

constexpr const char* kAllFilesEntry = "All Files (*.*)|*.*|";

}  // namespace

const std::string& BuildFileFilter(bool allFilesFirst,
                                   std::initializer_list<FileFilterEntry> entries) {
    gFileFilter.clear();
    if (allFilesFirst) gFileFilter += kAllFilesEntry;
    // {"Text Files", "*.txt"} adds "Text Files (*.txt)|*.txt|"; the pattern goes in twice, first
    // as part of the label.
    for (const FileFilterEntry& entry : entries) {
        gFileFilter += entry.label;
        gFileFilter += " (";
        gFileFilter += entry.pattern;
        gFileFilter += ")|";
        gFileFilter += entry.pattern;
        gFileFilter += '|';
    }
    if (!allFilesFirst) gFileFilter += kAllFilesEntry;
    gFileFilter += '|';
    return gFileFilter;
}

}  // namespace app

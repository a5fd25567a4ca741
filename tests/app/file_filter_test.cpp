// The filter texts of the file choosers.
#include "app/dialogs/file_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace app;

// The '|'-separated fields of a filter text, the closing empty one included.
std::vector<std::string> Fields(const std::string& filter) {
    // Each '|' closes one field, so "a|b||" gives {"a", "b", ""}: the second of two adjacent
    // separators pushes the empty field.
    std::vector<std::string> fields;
    std::string field;
    for (char c : filter) {
        if (c == '|') {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // Text after the last '|' would stay in field and be lost from the result, so it is reported
    // here. ASSERT_ macros cannot be used in a function that returns a value.
    EXPECT_TRUE(field.empty()) << "a filter ends with '|'";
    return fields;
}

struct FilterCase {
    const char* name;
    // This must stay a copy. BuildFileFilter returns a reference to one shared string, so a
    // reference here would show the last row's text in every row.
    std::string filter;
    std::vector<std::string> fields;
};

TEST(FileFilterTest, EntriesInOrderWithAllFilesFirstOrLastAndAClosingEmptyField) {
    const FilterCase cases[] = {
        {"one entry, all files last",
         BuildFileFilter(false, {{"Text Files", "*.txt"}}),
         {"Text Files (*.txt)", "*.txt", "All Files (*.*)", "*.*", ""}},
        {"two entries, all files first",
         BuildFileFilter(true, {{"Gerber Files", "*.gb?;*.ge?;*.pho"}, {"Quorvin Env", "*.env"}}),
         {"All Files (*.*)", "*.*", "Gerber Files (*.gb?;*.ge?;*.pho)", "*.gb?;*.ge?;*.pho",
          "Quorvin Env (*.env)", "*.env", ""}},
        {"no entry", BuildFileFilter(false, {}), {"All Files (*.*)", "*.*", ""}},
    };
    for (const FilterCase& c : cases) EXPECT_EQ(Fields(c.filter), c.fields) << c.name;
    EXPECT_EQ(BuildFileFilter(false, {{"Text Files", "*.txt"}}),
              "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
}

TEST(FileFilterTest, EachBuildOverwritesTheSharedText) {
    // Kept as a reference so that its address can be compared. After the second build it reads the
    // new text.
    const std::string& first = BuildFileFilter(false, {{"Drill Files", "*.drl"}});
    EXPECT_EQ(&first, &gFileFilter);
    BuildFileFilter(true, {});
    EXPECT_EQ(gFileFilter, "All Files (*.*)|*.*||");
}

}  // namespace

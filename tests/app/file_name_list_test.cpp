// The lists of paths from a drop of files, and the walk over them.
#include "app/dialogs/file_name_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/paths.h"

namespace {

using namespace app;

struct DropCase {
    const char* name;
    std::vector<std::string> drop;
    std::vector<std::string> paths;
};

TEST(FileNameListTest, DroppedFilesInDropOrderAsFullPathsOfAnyLength) {
    // 6 + 300 + 4 = 310 characters, well past 260.
    const std::string longName = "/data/" + std::string(300, 'n') + ".gbr";
    // The expected path of the relative case depends on where the tests run, so the folder is
    // asked for and not written out.
    const std::string here = platform::CurrentFolder();
    const DropCase cases[] = {
        {"no file", {}, {}},
        {"one file", {"/jobs/top.gbr"}, {"/jobs/top.gbr"}},
        {"drop order kept",
         {"/b/z.drl", "/a/a.gbr", "/c/m.env"},
         {"/b/z.drl", "/a/a.gbr", "/c/m.env"}},
        {"a name past 260 characters is kept whole", {longName}, {longName}},
        {"a relative name is completed", {"rel/x.gbr"}, {platform::JoinPath(here, "rel/x.gbr")}},
    };
    for (const DropCase& c : cases) {
        // A new list for each row keeps its count free of the earlier drops.
        CFileNameList list;
        list.FromDroppedFiles(c.drop);
        EXPECT_EQ(list.Paths(), c.paths) << c.name;
        EXPECT_EQ(list.Count(), static_cast<int>(c.paths.size())) << c.name;
    }
}

TEST(FileNameListTest, ForEachStopsAtTheFirstFailureAndPassesIndexAndCount) {
    CFileNameList list;
    list.FromDroppedFiles({"/a/one", "/a/two", "/a/three"});
    std::vector<std::string> calls;
    const bool all = list.ForEach([&](const char* path, int index, int count) {
        // The call is recorded before the result is returned, so the refused path at index 1 still
        // shows up. Indices start at 0 and the count stays 3 throughout.
        calls.push_back(std::string(path) + " " + std::to_string(index) + "/" +
                        std::to_string(count));
        return index != 1;
    });
    EXPECT_FALSE(all);
    EXPECT_EQ(calls, (std::vector<std::string>{"/a/one 0/3", "/a/two 1/3"}));

    // Cleared so that only the second walk is counted. That walk starts again from the first path
    // although the one before it stopped early.
    calls.clear();
    EXPECT_TRUE(list.ForEach([&](const char* path, int, int) {
        calls.push_back(path);
        return true;
    }));
    EXPECT_EQ(calls.size(), 3u);

    CFileNameList empty;
    int called = 0;
    // The comma expression counts the call and then returns false, so even one call would show
    // twice: in the counter and in the result.
    EXPECT_TRUE(empty.ForEach([&](const char*, int, int) { return ++called, false; }));
    EXPECT_EQ(called, 0);
}

}  // namespace

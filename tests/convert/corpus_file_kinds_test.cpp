// FileType on every file of the public boards. The boards' Gerber layers are
// RS-274X files whose format statement comes before their first coordinate
// block, and their drill files are Excellon with integer coordinates; the
// pictures, manifests and licences are no kind the library knows. The files
// listed apart are those where the kind tests give another answer than a
// person reading the file would.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "convert/kestrelite.h"
#include "platform/core/text_scanner.h"
#include "tests/convert/export_fixture.h"

namespace {

namespace fs = std::filesystem;

// Relative path -> the kind FileType gives, where it is not what a person would name.
const std::map<std::string, std::string>& KindsThatDiffer() {
    static const std::map<std::string, std::string> kinds = {
        // KiCad writes decimal coordinates ("X41.7Y-51.7"), which the Excellon
        // test (integers after a tool line) does not take.
        {"boards/mchck/mchck.drl", ""},
        // An arc block with its centre offset between Y and D ("X0Y0I5000D01*"),
        // so no block reads as X, Y, D and '*'.
        {"gerbers/arc-strokes/zero-length.gbr", ""},
        // Only flashes at the current point ("D03*"): no coordinate block at all.
        {"gerbers/step-repeats/multi-polarity-over-self.gbr", ""},
    };
    return kinds;
}

std::string ExpectedKind(const fs::path& relative) {
    const auto differs = KindsThatDiffer().find(relative.generic_string());
    if (differs != KindsThatDiffer().end()) return differs->second;
    const std::string ext = platform::LowerCase(relative.extension().string());
    const std::string name = relative.filename().string();
    if (ext == ".svg" || ext == ".json" || ext == ".md" || name == "LICENSE") return "";
    if (ext == ".drl" || ext == ".drd" || (ext == ".txt" && relative.begin()->string() == "boards"))
        return "NC-Excellon";
    return "EXT. GERBER";
}

class CorpusFileKindsTest : public exporttest::ExportFixture {};

TEST_F(CorpusFileKindsTest, EveryFileGetsTheKindItsContentShows) {
    const fs::path corpus = exporttest::CorpusFolder();
    if (!fs::is_directory(corpus)) GTEST_SKIP() << "the public boards are not here";
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), corpus);
        EXPECT_EQ(FileType(entry.path().c_str()), ExpectedKind(relative)) << relative;
        ++files;
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(messages().empty());
}

}  // namespace

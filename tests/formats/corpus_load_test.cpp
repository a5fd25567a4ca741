// Every Gerber file of the public boards loads, showing no message but those
// that what the file holds calls for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/formats/load_fixture.h"

namespace {

using namespace loadtest;
namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The Gerber layers of the boards' manifests and every file of gerbers/ that
// is not a drill file, relative to the corpus folder.
std::vector<std::string> CorpusGerberFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(kCorpus, ec)) return {"<absent>"};
    const std::regex entry(R"re("name"\s*:\s*"([^"]+)"[^}]*?"format"\s*:\s*"([^"]+)")re");
    for (const auto& board : fs::directory_iterator(kCorpus / "boards", ec)) {
        const std::string manifest = ReadText(board.path() / "manifest.json");
        for (std::sregex_iterator it(manifest.begin(), manifest.end(), entry), end; it != end;
             ++it) {
            if ((*it)[2] == "gerber") {
                files.push_back(
                    (fs::path("boards") / board.path().filename() / (*it)[1].str()).string());
            }
        }
    }
    for (const auto& item : fs::recursive_directory_iterator(kCorpus / "gerbers", ec)) {
        if (item.is_regular_file() && item.path().extension() == ".gbr") {
            files.push_back(fs::relative(item.path(), kCorpus).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Files that hold draws of zero length (a D01 to the point the draw starts
// at, outside regions), found by scanning the files' coordinates.
const char* const kZeroLengthDrawFiles[] = {
    "boards/8bit-mixtape/mixtape.gbl",
    "boards/arduino-uno/arduino-uno.cmp",
    "boards/arduino-uno/arduino-uno.sol",
    "boards/bus-pirate/BusPirate-v3.6a-SSOP.cmp",
    "boards/bus-pirate/BusPirate-v3.6a-SSOP.sol",
    "boards/clockblock/clockblock-B_Cu.gbr",
    "boards/clockblock/clockblock-F_Cu.gbr",
    "boards/core/core.GBL",
    "boards/core/core.GTL",
    "boards/freeduino/freeduino.cmp",
    "boards/freeduino/freeduino.sol",
    "boards/mchck/mchck-B_Cu.pho",
    "boards/mchck/mchck-F_Cu.pho",
    "boards/usbvil/pic18f14k50.gbl",
    "gerbers/strokes/circle-tool-zero-length.gbr",
    "gerbers/strokes/rect-tool-zero-length.gbr",
};

// The messages a file's contents call for: the zero-length-draw question
// (asked once per run) and, for a full turn in single-quadrant mode, error 27.
std::vector<std::string> ExpectedMessages(const std::string& file) {
    if (file == "gerbers/arc-strokes/zero-length.gbr") {
        return {"Null arc in quadrant mode: X0Y0I5000D01?. Continue?"};
    }
    for (const char* zeroLength : kZeroLengthDrawFiles) {
        if (file == zeroLength) return {"Zero length draw detected. Convert to pad?"};
    }
    return {};
}

class CorpusLoadTest : public LoadTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorpusLoadTest, LoadsWithOnlyTheMessagesItsContentsCallFor) {
    const std::string file = GetParam();
    if (file == "<absent>") GTEST_SKIP() << "The public boards are not at " << kCorpus;
    ASSERT_TRUE(LoadPath((kCorpus / file).string())) << shell->Transcript();
    EXPECT_EQ(Messages(), ExpectedMessages(file)) << shell->Transcript();
    std::size_t elements = 0;
    for (int layer = 1; layer <= kHighestLayerNumber; ++layer) elements += Contents(layer).Count();
    // The single-quadrant full turn draws nothing; every other file draws.
    if (file == "gerbers/arc-strokes/zero-length.gbr") {
        EXPECT_EQ(elements, 0u);
    } else {
        EXPECT_GT(elements, 0u);
    }
    EXPECT_FALSE(IsCodedChannelOpen());
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(PublicBoards, CorpusLoadTest, ::testing::ValuesIn(CorpusGerberFiles()),
                         TestName);

}  // namespace

// Every layer of every public board written as RS-274-X and read back: the
// same elements and apertures, and the same picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "tests/platform/temp_folder.h"
#include "tests/tools/run_program.h"

namespace {

namespace fs = std::filesystem;
using tooltest::RunProgram;
using tooltest::RunResult;

struct BoardLayer {
    std::string path;
    std::string kind;  // the load step's --kind
};

fs::path Boards() { return fs::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards" / "boards"; }

// Takes the layers from each board's manifest.json. An absent board folder yields no entries
// because of ec, and an absent manifest reads as empty text, so neither adds a layer.
std::vector<BoardLayer> CorpusLayers() {
    std::vector<BoardLayer> layers;
    std::error_code ec;
    // The name must come before the format, and [^}] keeps both within one JSON object: "name":
    // "top.gbr", "format": "drill" gives top.gbr as a drill layer. A format other than drill is
    // loaded as gerber.
    const std::regex entry(R"re("name"\s*:\s*"([^"]+)"[^}]*?"format"\s*:\s*"([^"]+)")re");
    for (const auto& board : fs::directory_iterator(Boards(), ec)) {
        std::ifstream in(board.path() / "manifest.json");
        const std::string manifest((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(manifest.begin(), manifest.end(), entry), end; it != end;
             ++it) {
            layers.push_back({(board.path() / (*it)[1].str()).string(),
                              (*it)[2] == "drill" ? "drill" : "gerber"});
        }
    }
    // Directory order is unspecified; sorting by path makes the order of the layers repeatable.
    std::sort(layers.begin(), layers.end(),
              [](const BoardLayer& a, const BoardLayer& b) { return a.path < b.path; });
    return layers;
}

// A dump line with a trace's ends in one order.
std::string CanonicalLine(const std::string& line) {
    // Other kinds of element are compared with the order of their numbers untouched.
    if (line.rfind("trace ", 0) != 0) return line;
    std::istringstream in(line);
    std::string word, layer, dcode;
    long long x1, y1, x2, y2;
    in >> word >> layer >> dcode >> x1 >> y1 >> x2 >> y2;
    // The rest keeps its leading space, so it is joined below without another one.
    std::string rest;
    std::getline(in, rest);
    // The end with the smaller x comes first, and the smaller y decides a tie: "trace 1 D10 500 0
    // 100 0" becomes "trace 1 D10 100 0 500 0".
    if (std::tie(x2, y2) < std::tie(x1, y1)) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    return word + " " + layer + " " + dcode + " " + std::to_string(x1) + " " + std::to_string(y1) +
           " " + std::to_string(x2) + " " + std::to_string(y2) + rest;
}

// Two views of one dump: the sets are compared between the runs, while the raw lines keep the
// direction that the canonical ones lose, which ReversedTraces needs.
struct Dump {
    std::set<std::string> elements;   // canonical element lines (a repeated pad counts once)
    std::set<std::string> apertures;  // the aperture lines of the D codes in use
    std::multiset<std::string> raw;   // element lines as dumped
};

// Aperture lines are set aside until the whole dump has been read, since which D codes are in use
// is known only then.
Dump ParseDump(const std::vector<std::string>& lines) {
    Dump dump;
    std::set<std::string> used;
    std::vector<std::string> apertureLines;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string word, layer, dcode;
        in >> word >> layer >> dcode;
        if (word == "aperture") {
            apertureLines.push_back(line);
        } else if (word == "pad" || word == "trace" || word == "arc" || word == "polygon") {
            dump.elements.insert(CanonicalLine(line));
            dump.raw.insert(line);
            used.insert(dcode);
        }
    }
    // An aperture line has its D code as the second word, where an element line has its layer, so
    // it is parsed again in its own form.
    for (const std::string& line : apertureLines) {
        std::istringstream in(line);
        std::string word, dcode;
        in >> word >> dcode;
        if (used.count(dcode) != 0) dump.apertures.insert(line);
    }
    return dump;
}

// Trace lines of the first dump that the second holds only the other way round.
std::size_t ReversedTraces(const Dump& a, const Dump& b) {
    std::size_t n = 0;
    for (const std::string& line : a.raw) {
        // A trace that is missing altogether would count as well, so the number means reversals
        // only if the canonical elements of both dumps agree.
        if (line.rfind("trace ", 0) == 0 && b.raw.count(line) == 0) ++n;
    }
    return n;
}

std::size_t DifferingPixels(const std::string& a, const std::string& b) {
    platform::Surface pa, pb;
    // An unreadable picture or another size gives the largest count, which is above the allowance
    // of the caller and so fails the test.
    if (!platform::ReadPng(a, pa) || !platform::ReadPng(b, pb)) return SIZE_MAX;
    if (pa.Width() != pb.Width() || pa.Height() != pb.Height()) return SIZE_MAX;
    std::size_t n = 0;
    for (std::size_t i = 0; i < pa.Pixels().size(); ++i) n += pa.Pixels()[i] != pb.Pixels()[i];
    return n;
}

TEST(WriterRoundTrip, EveryCorpusLayerReadsBackTheSame) {
    std::error_code ec;
    if (!fs::is_directory(Boards(), ec))
        GTEST_SKIP() << "the public boards are not at " << Boards();
    const std::vector<BoardLayer> layers = CorpusLayers();
    // Once the boards are there, finding no layer is a failure; the loop below would otherwise
    // pass without testing anything.
    ASSERT_FALSE(layers.empty());
    testsupport::TempFolder folder;
    for (const BoardLayer& layer : layers) {
        SCOPED_TRACE(layer.path);
        // One run writes the layer, dumps it and paints it, so the dump and a.png describe the
        // layer as loaded from the board. Relative names land in the temporary folder, where
        // RunProgram starts the child.
        std::vector<std::string> first = {
            tooltest::CliPath(), "load",       layer.path, "--kind", layer.kind, "write-gerber",
            "out.gbr",           "--extended", "dump",     "render", "a.png",    "--size",
            "240x180",           "--fit"};
        const RunResult written = RunProgram(first, folder.Path(), 120);
        ASSERT_TRUE(written.exited && !written.timedOut) << written.err;
        ASSERT_EQ(written.exitCode, 0) << written.err;
        // No --kind here: the file read back is RS-274-X even where the board's layer was a drill
        // file.
        const RunResult read = RunProgram({tooltest::CliPath(), "load", "out.gbr", "dump", "render",
                                           "b.png", "--size", "240x180", "--fit"},
                                          folder.Path(), 120);
        ASSERT_EQ(read.exitCode, 0) << read.err;
        const Dump a = ParseDump(written.OutLines());
        const Dump b = ParseDump(read.OutLines());
        // Two empty dumps would be equal, so an empty one has to fail first.
        ASSERT_FALSE(a.elements.empty());
        EXPECT_EQ(a.elements, b.elements);
        EXPECT_EQ(a.apertures, b.apertures);
        // A trace written from its far end is drawn from that end, whose
        // rounding may move a few edge pixels; otherwise the pictures agree.
        const std::size_t reversed = ReversedTraces(a, b);
        const std::size_t pixels = DifferingPixels(folder / "a.png", folder / "b.png");
        // With no reversed trace the limit is 0 and the pictures must be identical; three reversed
        // traces allow 12 pixels.
        EXPECT_LE(pixels, 4 * reversed) << reversed << " traces reversed";
    }
}

}  // namespace

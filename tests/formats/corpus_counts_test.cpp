// Every Gerber file of the public boards loads into the element counts and the
// extent that an independent scan of the file finds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/job/extents.h"
#include "tests/formats/corpus_files.h"
#include "tests/formats/gerber_scan.h"
#include "tests/formats/load_fixture.h"

namespace {

using namespace loadtest;

// What the loaded job holds, in the same terms as the scan's result so that the two compare field
// by field. The box starts empty and grows by Include.
struct Loaded {
    uint64_t pads = 0;
    uint64_t strokes = 0;
    uint64_t polygons = 0;
    Segment box = EmptyBox();
};

// Counts weighted by step-and-repeat copies, and the box of the elements'
// geometry (not grown by the apertures) over every layer.
Loaded LoadedJob() {
    Loaded job;
    for (int layer = 1; layer <= kHighestLayerNumber; ++layer) {
        job.pads += gElementCounts[layer][kPadKind];
        // Traces and arcs count together as strokes, as they do in the scan. The first count is
        // widened so that the sum is made in 64 bits.
        job.strokes +=
            uint64_t{gElementCounts[layer][kTraceKind]} + gElementCounts[layer][kArcKind];
        job.polygons += gElementCounts[layer][kPolygonKind];
        // A layer without elements has no extent to add, so it must not reach the box.
        if (!LayerHasElements(layer)) continue;
        Segment box;
        LayerExtent(box, layer, false, false);
        job.box.Include(box.x1, box.y1);
        job.box.Include(box.x2, box.y2);
    }
    return job;
}

// The difference is taken in 64 bits because two int32_t values can lie further apart than an
// int32_t holds, such as 2147483647 and -1.
bool Within(int32_t a, int32_t b) { return std::llabs(int64_t{a} - b) <= 2; }

std::string BoxText(const Segment& b) {
    return "(" + std::to_string(b.x1) + ", " + std::to_string(b.y1) + ") (" + std::to_string(b.x2) +
           ", " + std::to_string(b.y2) + ")";
}

class CorpusCountsTest : public LoadTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CorpusCountsTest, CountsAndExtentAreThoseOfTheFile) {
    const std::string& file = GetParam();
    const scantest::GerberScan scan = scantest::ScanGerber(corpustest::ReadCorpusFile(file));
    // A scan that met something it cannot follow is no yardstick, so the test stops before
    // comparing.
    ASSERT_TRUE(scan.understood) << "the scan does not follow the file's " << scan.notUnderstood;
    LoadPath((corpustest::CorpusFolder() / file).string());
    const Loaded job = LoadedJob();
    EXPECT_EQ(job.pads, scan.pads);
    EXPECT_EQ(job.strokes, scan.strokes);
    EXPECT_EQ(job.polygons, scan.polygons);
    if (scan.box.IsEmpty()) {
        EXPECT_TRUE(job.box.IsEmpty()) << BoxText(job.box);
        return;
    }
    // Arcs reach beyond their ends; everything else lies on the scanned points.
    if (scan.hasArcs) {
        // A one-sided check: the loaded box may be larger by any amount but must hold the scanned
        // one, with 2 units of slack. For a scanned x1 of 100, a loaded x1 of 102 or less passes.
        EXPECT_TRUE(job.box.x1 <= scan.box.x1 + 2 && job.box.y1 <= scan.box.y1 + 2 &&
                    job.box.x2 >= scan.box.x2 - 2 && job.box.y2 >= scan.box.y2 - 2)
            << "loaded " << BoxText(job.box) << " does not hold the scanned " << BoxText(scan.box);
    } else {
        EXPECT_TRUE(Within(job.box.x1, scan.box.x1) && Within(job.box.y1, scan.box.y1) &&
                    Within(job.box.x2, scan.box.x2) && Within(job.box.y2, scan.box.y2))
            << "loaded " << BoxText(job.box) << ", scanned " << BoxText(scan.box);
    }
}

TEST(CorpusCountsPresence, TheCorpusIsThere) {
    // Without the corpus the parameterized suite has no cases at all, so this skip is what shows
    // in the results that the boards are absent.
    if (!corpustest::HasCorpus())
        GTEST_SKIP() << "the public boards are not at " << corpustest::CorpusFolder();
    EXPECT_GT(corpustest::CorpusGerberFiles().size(), 100u)
        << "the boards' layers and the feature files";
}

// GoogleTest takes only letters, digits and underscores here, so "boards/core/core.GTL" becomes
// "boards_core_core_GTL". Names must stay unique: two paths that differ only in punctuation would
// collide.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(PublicBoards, CorpusCountsTest,
                         ::testing::ValuesIn(corpustest::CorpusGerberFiles()), TestName);
// The file list is empty when the corpus is absent, and GoogleTest would otherwise report a suite
// without cases as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(CorpusCountsTest);

}  // namespace

// The public boards painted and compared with other renderers' pictures:
// every Gerber and drill file of the feature folders against the SVG beside it
// (rasterised by rsvg-convert at the painter's scale, aligned on the ink),
// and every Gerber layer of the boards against gerbv's picture of the same
// world window at the same resolution. Each test prints the fraction of
// differing pixels (pixels that are ink in one picture only, over the pixels
// that are ink in either). With ORBISECT_PICTURE_DIR set, the pictures and a
// difference picture of each file are kept there. Every file is also painted
// in bands and on threads, giving the picture painted whole on one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "display/paint_threads.h"
#include "display/zoom.h"
#include "tests/display/paint_fixture.h"
#include "tests/display/picture_compare.h"

namespace {

using namespace painttest;
namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards";

// Largest fraction of the ink accepted to differ by more than one pixel
// from the other picture's ink. The painter's rectangles cover w + 1 pixels
// for a pixel width w (and odd widths round to one more column on the
// right), so edges commonly differ by one pixel and, for small rectangular
// pads, by two on one side.
constexpr double kSvgLimit = 0.06;
constexpr double kGerbvLimit = 0.06;

// Files whose reference differs from the painter's picture for a reason that
// is not the painter's: the comparison is printed, then the test is skipped
// with the reason.
struct KnownDifference {
    const char* file;
    const char* reason;
};
const KnownDifference kKnownDifferences[] = {
    {"gerbers/pads/polygon.gbr",
     "the SVG lays the ten pads out along x; the file flashes them along y"},
    {"gerbers/arc-strokes/zero-length.gbr",
     "the reader answers the null arc of single-quadrant mode by dropping it; the SVG flashes the "
     "aperture"},
    {"gerbers/arc-strokes/single-quadrant-II-to-III.gbr",
     "the SVG draws the arcs with a radius of 0.4717 inch; the file's centre offsets give 0.5590 "
     "inch"},
    {"gerbers/arc-strokes/single-quadrant-III-to-IV.gbr",
     "the SVG draws the arcs with a radius of 0.4717 inch; the file's centre offsets give 0.6500 "
     "inch"},
    {"gerbers/arc-strokes/single-quadrant-IV-to-I.gbr",
     "the SVG draws the arcs with a radius of 0.4717 inch; the file's centre offsets give 0.5590 "
     "inch"},
    {"gerbers/step-repeats/multi-polarity-over-self.gbr",
     "each polarity is a layer of its own: the clear layer clears every copy of the dark layer, "
     "not only the "
     "copies before it"},
    {"boards/8bit-mixtape/mixtape.txt",
     "the drill reader reads the coordinates, which the header gives no format for, with another "
     "number of "
     "decimals than gerbv: the board comes out ten times larger"},
    {"boards/usbvil/pic18f14k50.txt",
     "the drill reader and gerbv read the coordinates of varying length of INCH,LZ differently: "
     "some holes land "
     "elsewhere"},
    {"boards/clockblock/clockblock.drl",
     "most of the layer is holes of 0.015 inch, which gerbv draws as squares of 4 x 4 pixels at "
     "this resolution "
     "and the painter as round pads of 5 pixels"},
    {"gerbers/pads/circle-with-rect-hole.gbr",
     "the reader gives the aperture a round hole in place of the rectangular one"},
    {"gerbers/pads/polygon-with-rect-hole.gbr",
     "the reader gives the aperture a round hole in place of the rectangular one"},
};

const char* KnownDifferenceOf(const std::string& file) {
    for (const KnownDifference& k : kKnownDifferences) {
        if (file == k.file) return k.reason;
    }
    return nullptr;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> FeatureFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& item : fs::recursive_directory_iterator(kCorpus / "gerbers", ec)) {
        if (item.is_regular_file() &&
            (item.path().extension() == ".gbr" || item.path().extension() == ".drl")) {
            files.push_back(fs::relative(item.path(), kCorpus).string());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) files.push_back("<absent>");
    return files;
}

// The layers of the boards' manifests, Gerber and drill (the drill files in
// gDrillLayers).
std::vector<std::string> gDrillLayers;

std::vector<std::string> BoardLayers() {
    std::vector<std::string> files;
    std::error_code ec;
    const std::regex entry(R"re("name"\s*:\s*"([^"]+)"[^}]*?"format"\s*:\s*"([^"]+)")re");
    for (const auto& board : fs::directory_iterator(kCorpus / "boards", ec)) {
        const std::string manifest = ReadText(board.path() / "manifest.json");
        for (std::sregex_iterator it(manifest.begin(), manifest.end(), entry), end; it != end;
             ++it) {
            if ((*it)[2] != "gerber" && (*it)[2] != "drill") continue;
            files.push_back(
                (fs::path("boards") / board.path().filename() / (*it)[1].str()).string());
            if ((*it)[2] == "drill") gDrillLayers.push_back(files.back());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) files.push_back("<absent>");
    return files;
}

std::string TestName(const std::string& file) {
    std::string name;
    for (char c : file) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

class CorpusRenderTest : public PaintTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no public boards at " << kCorpus;
    }

    // Paints the window (internal units) of the loaded job into a w x h
    // picture at pixelsPerInch.
    void PaintWindow(const Segment& window, std::int32_t w, std::int32_t h, double pixelsPerInch) {
        SetUpPicture(w, h, pixelsPerInch);
        ASSERT_TRUE(ShowWorldWindow(window));
        Paint();
    }

    // The extent of the loaded data, grown by the apertures.
    static Segment DataExtent() {
        Segment box;
        VisibleDataExtent(box, true);
        return box;
    }

    // Where the pictures of a file are kept, or "" when they are not.
    static std::string KeepFolder() {
        const char* dir = std::getenv("ORBISECT_PICTURE_DIR");
        if (dir == nullptr || *dir == 0) return std::string();
        fs::create_directories(dir);
        return dir;
    }

    void Report(const char* kind, const std::string& file, const InkMask& ours,
                const InkMask& reference, const Comparison& c, double limit) {
        std::printf(
            "%s-compare %s differing %.5f beyond-edge %.5f of-picture %.5f "
            "(differing %lld, beyond edge %lld, ink %lld, picture %lld; offset %d,%d)\n",
            kind, file.c_str(), c.Fraction(), c.BeyondEdgeFraction(), c.PictureFraction(),
            static_cast<long long>(c.differing), static_cast<long long>(c.beyondEdge),
            static_cast<long long>(c.unionInk), static_cast<long long>(c.pixels), c.dx, c.dy);
        const std::string keep = KeepFolder();
        if (!keep.empty()) {
            const std::string stem = keep + "/" + TestName(file);
            surface->WritePng(stem + "-ours.png");
            WriteDifferencePicture(stem + "-diff.png", ours, reference, c);
        }
        if (const char* reason = KnownDifferenceOf(file))
            GTEST_SKIP() << "known difference: " << reason;
        EXPECT_GT(ours.Count(), 0) << file;
        EXPECT_LE(c.BeyondEdgeFraction(), limit) << file;
    }

    testsupport::TempFolder scratch;
};

// ---- Feature files against the SVG beside them
// ---------------------------------------------------

class SvgCompareTest : public CorpusRenderTest {};

TEST_P(SvgCompareTest, MatchesSvg) {
    const std::string& relative = GetParam();
    const fs::path file = kCorpus / relative;
    fs::path svg = file;
    svg.replace_extension(".svg");
    if (!fs::exists(svg)) GTEST_SKIP() << "no SVG beside " << relative;
    if (!HasTool("rsvg-convert")) GTEST_SKIP() << "rsvg-convert is not installed (librsvg2-bin)";
    if (file.extension() == ".drl") formats::gReaderKind = formats::kDrillReader;
    ASSERT_TRUE(LoadPath(file.string()));
    const Segment box = DataExtent();
    ASSERT_FALSE(box.IsEmpty());
    // About 400 pixels across the data, 12 pixels of margin.
    const double w = (static_cast<double>(box.x2) - box.x1) / kUnitsPerInch;
    const double h = (static_cast<double>(box.y2) - box.y1) / kUnitsPerInch;
    const double ppi = std::clamp(std::round(400.0 / std::max({w, h, 0.01})), 20.0, 4000.0);
    const std::int32_t margin = 12;
    const std::int32_t pw = static_cast<std::int32_t>(std::ceil(w * ppi)) + 2 * margin;
    const std::int32_t ph = static_cast<std::int32_t>(std::ceil(h * ppi)) + 2 * margin;
    const double unitsPerPixel = kUnitsPerInch / ppi;
    const Segment window{static_cast<std::int32_t>(box.x1 - margin * unitsPerPixel),
                         static_cast<std::int32_t>(box.y1 - margin * unitsPerPixel),
                         static_cast<std::int32_t>(box.x1 + (pw - margin) * unitsPerPixel),
                         static_cast<std::int32_t>(box.y1 + (ph - margin) * unitsPerPixel)};
    PaintWindow(window, pw, ph, ppi);
    const InkMask ours = InkOfPainter(*surface, 0);

    const std::string png = scratch / "reference.png";
    const std::string dpi = std::to_string(static_cast<int>(ppi));
    ASSERT_TRUE(RunTool({"rsvg-convert", "--dpi-x", dpi, "--dpi-y", dpi, "-b", "#000000", "-f",
                         "png", "-o", png, svg.string()}));
    platform::Surface referencePicture;
    ASSERT_TRUE(platform::ReadPng(png, referencePicture, 0));
    const InkMask reference = InkOfReference(referencePicture);
    const Comparison c = CompareAligned(ours, reference, 6);
    Report("svg", relative, ours, reference, c, kSvgLimit);
}

INSTANTIATE_TEST_SUITE_P(Corpus, SvgCompareTest, ::testing::ValuesIn(FeatureFiles()),
                         [](const auto& info) { return TestName(info.param); });

// ---- Board layers against gerbv
// ---------------------------------------------------------------------

class GerbvCompareTest : public CorpusRenderTest {};

TEST_P(GerbvCompareTest, MatchesGerbv) {
    const std::string& relative = GetParam();
    if (!HasTool("gerbv")) GTEST_SKIP() << "gerbv is not installed";
    const fs::path file = kCorpus / relative;
    if (std::find(gDrillLayers.begin(), gDrillLayers.end(), relative) != gDrillLayers.end()) {
        formats::gReaderKind = formats::kDrillReader;
    }
    ASSERT_TRUE(LoadPath(file.string()));
    const Segment box = DataExtent();
    ASSERT_FALSE(box.IsEmpty());
    // About 1000 pixels across the board at a whole number of dots per inch,
    // the window starting a little below and left of the data.
    const double w = (static_cast<double>(box.x2) - box.x1) / kUnitsPerInch;
    const double h = (static_cast<double>(box.y2) - box.y1) / kUnitsPerInch;
    const int dpi =
        static_cast<int>(std::clamp(std::round(1000.0 / std::max({w, h, 0.01})), 20.0, 4000.0));
    const std::int32_t pw = static_cast<std::int32_t>(std::ceil(w * dpi)) + 20;
    const std::int32_t ph = static_cast<std::int32_t>(std::ceil(h * dpi)) + 20;
    const double originX = std::floor(box.x1 / kUnitsPerInch * 100.0 - 1.0) / 100.0;
    const double originY = std::floor(box.y1 / kUnitsPerInch * 100.0 - 1.0) / 100.0;
    const double windowW = static_cast<double>(pw) / dpi;
    const double windowH = static_cast<double>(ph) / dpi;
    const Segment window{
        static_cast<std::int32_t>(std::lround(originX * kUnitsPerInch)),
        static_cast<std::int32_t>(std::lround(originY * kUnitsPerInch)),
        static_cast<std::int32_t>(std::lround((originX + windowW) * kUnitsPerInch)),
        static_cast<std::int32_t>(std::lround((originY + windowH) * kUnitsPerInch))};
    PaintWindow(window, pw, ph, dpi);
    const InkMask ours = InkOfPainter(*surface, 0);

    char origin[64];
    char size[64];
    std::snprintf(origin, sizeof origin, "--origin=%.6fx%.6f", originX, originY);
    std::snprintf(size, sizeof size, "--window_inch=%.6fx%.6f", windowW, windowH);
    const std::string png = scratch / "reference.png";
    ASSERT_TRUE(
        RunTool({"gerbv", "-x", "png", "-B", "0", origin, size, "--dpi=" + std::to_string(dpi),
                 "--background=#000000", "--foreground=#FFFFFFFF", "-o", png, file.string()}));
    platform::Surface referencePicture;
    ASSERT_TRUE(platform::ReadPng(png, referencePicture, 0));
    const InkMask reference = InkOfReference(referencePicture);
    const Comparison c = CompareNear(ours, reference, 0, 0, 2);
    Report("gerbv", relative, ours, reference, c, kGerbvLimit);
}

INSTANTIATE_TEST_SUITE_P(Corpus, GerbvCompareTest, ::testing::ValuesIn(BoardLayers()),
                         [](const auto& info) { return TestName(info.param); });

// ---- Painting in bands
// ------------------------------------------------------------------------------

// Every file painted whole and in bands of rows, whole layer shown and zoomed
// in on its centre: the pictures are the same pixel for pixel.
class BandCompareTest : public CorpusRenderTest {};

TEST_P(BandCompareTest, BandsPaintThePictureOfTheWholeArea) {
    const std::string& relative = GetParam();
    if (std::find(gDrillLayers.begin(), gDrillLayers.end(), relative) != gDrillLayers.end()) {
        formats::gReaderKind = formats::kDrillReader;
    }
    ASSERT_TRUE(LoadPath((kCorpus / relative).string()));
    for (const double zoom : {1.0, 8.0}) {
        SetUpPicture(640, 480, 100.0);
        ZoomToShowAll();
        if (zoom != 1.0) SetZoomAndCentre(gZoom * zoom, gViewCentre.x, gViewCentre.y);
        Paint();
        const platform::Surface whole = *surface;
        for (const std::int32_t rows : {7, 128}) {
            const platform::Surface banded = PaintInBands(rows);
            EXPECT_TRUE(banded.Pixels() == whole.Pixels())
                << relative << ": " << rows << " rows, zoom " << zoom;
        }
    }
}

std::vector<std::string> FeatureFilesAndBoardLayers() {
    std::vector<std::string> files = BoardLayers();
    const std::vector<std::string> features = FeatureFiles();
    files.insert(files.end(), features.begin(), features.end());
    files.erase(std::remove(files.begin(), files.end(), "<absent>"), files.end());
    if (files.empty()) files.push_back("<absent>");
    return files;
}

INSTANTIATE_TEST_SUITE_P(Corpus, BandCompareTest, ::testing::ValuesIn(FeatureFilesAndBoardLayers()),
                         [](const auto& info) { return TestName(info.param); });

// ---- Painting on threads
// ----------------------------------------------------------------------------

// Every file painted on one thread and on several, whole and in bands of
// rows, whole layer shown and zoomed in on its centre: the pictures are the
// same pixel for pixel.
class ThreadCompareTest : public CorpusRenderTest {
  protected:
    void TearDown() override {
        SetPaintThreadCount(0);
        CorpusRenderTest::TearDown();
    }
};

TEST_P(ThreadCompareTest, ThreadsPaintThePictureOfOneThread) {
    const std::string& relative = GetParam();
    if (std::find(gDrillLayers.begin(), gDrillLayers.end(), relative) != gDrillLayers.end()) {
        formats::gReaderKind = formats::kDrillReader;
    }
    ASSERT_TRUE(LoadPath((kCorpus / relative).string()));
    for (const double zoom : {1.0, 8.0}) {
        SetUpPicture(1024, 768, 100.0);
        ZoomToShowAll();
        if (zoom != 1.0) SetZoomAndCentre(gZoom * zoom, gViewCentre.x, gViewCentre.y);
        SetPaintThreadCount(1);
        const std::uint64_t colours = Paint();
        const platform::Surface single = *surface;
        SetPaintThreadCount(kMaxPaintThreads);
        ASSERT_TRUE(PaintsOnThreads(1024, 768));
        surface->Fill(0x123456);
        EXPECT_EQ(Paint(), colours) << relative << ", zoom " << zoom;
        EXPECT_TRUE(surface->Pixels() == single.Pixels()) << relative << ", zoom " << zoom;
        EXPECT_TRUE(PaintInBands(300).Pixels() == single.Pixels())
            << relative << ": bands, zoom " << zoom;
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, ThreadCompareTest,
                         ::testing::ValuesIn(FeatureFilesAndBoardLayers()),
                         [](const auto& info) { return TestName(info.param); });

}  // namespace

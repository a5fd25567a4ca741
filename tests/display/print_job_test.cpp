// Printing pages: the scale at a factor on the page's pixels, a page per
// board layer with its header, the four colour modes, pages painted in bands,
// and the view as it was after every kind of job, finished or not.
#include "display/print_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "display/zoom.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "platform/core/print_page.h"
#include "tests/display/allocation_failure.h"
#include "tests/display/paint_fixture.h"

namespace {

using namespace painttest;

constexpr platform::Colour kWhite = 0xFFFFFF;

// A page that keeps what is drawn on it in one surface, white to start.
class CapturePage : public platform::PrintPage {
  public:
    CapturePage(std::int32_t width, std::int32_t height, std::int32_t dpi)
        : picture(width, height, kWhite) {
        facts.deviceName = "Test printer";
        facts.driverName = "capture";
        facts.width = width;
        facts.height = height;
        facts.dpiX = dpi;
        facts.dpiY = dpi;
    }

    const platform::PrinterFacts& Facts() const override { return facts; }
    std::int32_t TextLineHeight() override { return kHeaderHeight; }
    void DrawTextLine(std::int32_t, std::int32_t, const std::string& text) override {
        // The position is dropped; tests check the text of a header, not where it was drawn.
        headers.push_back(text);
    }
    bool DrawBand(std::int32_t x, std::int32_t y, const platform::Surface& band,
                  std::int32_t rows) override {
        // The band is counted and copied before the answer, so a refused band is still in the
        // picture. With refuseAfter at 0 the very first band is refused.
        ++bands;
        picture.Blit(x, y, band.Width(), rows, band, 0, 0, platform::RasterOp::SourceCopy);
        return bands <= refuseAfter;
    }

    // A new page: white again, no header.
    void NextPage() {
        // The band count is kept on purpose: bands and refuseAfter apply to all pages drawn on
        // this object, not to one page.
        picture.Fill(kWhite);
        headers.clear();
    }

    static constexpr std::int32_t kHeaderHeight = 40;
    platform::PrinterFacts facts;
    platform::Surface picture;
    std::vector<std::string> headers;
    int bands = 0;
    // The default is far above the number of bands a test draws, so the device accepts everything
    // unless a test lowers it.
    int refuseAfter = 1 << 30;
};

// Two round pads one inch apart and a square pad one inch on a side.
constexpr const char* kInchPads = R"(%FSLAX24Y24*%
%MOIN*%
%ADD10C,0.0500*%
%ADD11R,1.0000X1.0000*%
D10*
X0Y0D03*
X10000Y0D03*
D11*
X5000Y-15000D03*
M02*
)";

// One round pad of 0.2 inch at (x, y) in 2.4 inch units.
std::string PadLayer(int x, int y) {
    // The format has four decimals in inches, so x = 10000 is one inch. Leading zeros may be left
    // out, which lets the plain decimal text of the number serve as a coordinate.
    return "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.2000*%\nD10*\nX" + std::to_string(x) + "Y" +
           std::to_string(y) + "D03*\nM02*\n";
}

class PrintJobTest : public PaintTest {
  protected:
    void SetUp() override {
        PaintTest::SetUp();
        SetUpPicture(320, 240, 96.0);
    }

    // The options of the print options dialog.
    static void SetPrintOptions(std::uint8_t range, std::uint8_t colourMode, bool fit, bool header,
                                double factor = 1.0) {
        gOptions.gPrintRange() = range;
        // The colour mode and the flags share one byte, and the assignment replaces all of it. A
        // test that also wants kPrintShowCapabilities must add it after this call.
        gOptions.gPrintOptions() = static_cast<std::uint8_t>(
            colourMode | (fit ? kPrintFitToPage : 0) | (header ? kPrintPageHeader : 0));
        gOptions.gPrintScale() = factor;
    }

    // A whole job onto the page: every page painted, the header texts of all
    // pages gathered; the picture left is the last page's.
    std::vector<std::string> PrintAll(CapturePage& page, std::int64_t bandPixels = kPrintBandPixels,
                                      bool confirm = true) {
        std::vector<std::string> headers;
        // The job takes its page count from the options and layers as they are now, so both must
        // be set before this call.
        std::unique_ptr<PrintJobState> state = PreparePrintJob();
        BeginPrintJob(*state, page, [&](const std::string& text) {
            // This runs only when the capabilities are to be shown; the text is kept for the test,
            // and answering false cancels the job.
            capabilities = text;
            return confirm;
        });
        for (int p = 1; p <= state->pageCount; ++p) {
            page.NextPage();
            // The result is ignored, so a cancelled job still runs through the loop and leaves a
            // blank page in pages.
            PrintJobPage(*state, page, p, bandPixels);
            // The headers are copied now because NextPage erases them. The pictures gather over
            // several PrintAll calls, so a test that counts pages clears them in between.
            headers.insert(headers.end(), page.headers.begin(), page.headers.end());
            pages.push_back(page.picture);
        }
        // Everything down to the sample pixels must be read before EndPrintJob, which gives the
        // drawing area and the scales back to the view.
        origin = state->origin;
        areaSize = gDrawingAreaSize;
        samplePixels.clear();
        // WorldToScreen counts from the corner of the picture; adding the origin gives the pixel
        // on the page.
        for (const Point& w : samplePoints) samplePixels.push_back(origin + WorldToScreen(w));
        EndPrintJob(*state);
        return headers;
    }

    // The ink of the page, dark pixels, as columns and rows.
    struct Ink {
        // The starting bounds are inverted so that the first dark pixel sets all four. Without ink
        // they stay inverted and count is 0, so count must be checked before dividing sumX by it.
        std::int32_t x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
        std::int64_t count = 0;
        double sumX = 0.0;
    };
    // The searched range leaves out x2 and y2, but the bounds returned include their last pixel,
    // so a width is x2 - x1 + 1.
    static Ink InkIn(const platform::Surface& s, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                     std::int32_t y2) {
        Ink ink;
        for (std::int32_t y = y1; y < y2; ++y) {
            for (std::int32_t x = x1; x < x2; ++x) {
                // Only pure black counts as ink, so this measures pages printed black on white and
                // not coloured ones.
                if (s.Pixel(x, y) != 0) continue;
                ink.x1 = std::min(ink.x1, x);
                ink.x2 = std::max(ink.x2, x);
                ink.y1 = std::min(ink.y1, y);
                ink.y2 = std::max(ink.y2, y);
                ++ink.count;
                ink.sumX += x;
            }
        }
        return ink;
    }

    std::string capabilities;
    std::vector<platform::Surface> pages;
    Point origin;
    Point areaSize;  // the page's picture in pixels
    // World points, and their page pixels while the job was set up.
    std::vector<Point> samplePoints;
    std::vector<Point> samplePixels;
};

TEST_F(PrintJobTest, FactorOneAt600DotsPerInchGives600PixelsPerInch) {
    ASSERT_TRUE(Load(kInchPads));
    SetPrintOptions(kPrintCurrentBoardLayer, kBlackOnWhite, false, false, 1.0);
    // At 600 dots per inch this is a page of 8.5 by 11 inches, large enough for the pads at factor
    // one without fitting.
    CapturePage page(5100, 6600, 600);
    PrintAll(page);
    const platform::Surface& p = page.picture;
    // The first inked row, all.y1, is the top of the round pads. They are 30 pixels tall and the
    // square starts about 615 rows below that top, so limits of 40 and 100 rows separate the two
    // kinds.
    const Ink all = InkIn(p, 0, 0, p.Width(), p.Height());
    ASSERT_GT(all.count, 0);
    // Below the round pads only the square is inked: 600 pixels each way.
    const Ink square = InkIn(p, 0, all.y1 + 100, p.Width(), p.Height());
    EXPECT_NEAR(square.x2 - square.x1 + 1, 600, 1);
    EXPECT_NEAR(square.y2 - square.y1 + 1, 600, 1);
    // The round pads' centres lie 600 pixels apart, the square's centre between them.
    const std::int32_t middle = (square.x1 + square.x2) / 2;
    const Ink left = InkIn(p, 0, all.y1, middle, all.y1 + 40);
    const Ink right = InkIn(p, middle, all.y1, p.Width(), all.y1 + 40);
    ASSERT_GT(left.count, 0);
    ASSERT_GT(right.count, 0);
    // The mean column of all ink pixels locates a centre to a fraction of a pixel, which allows a
    // tighter tolerance than the edges do.
    EXPECT_NEAR(right.sumX / right.count - left.sumX / left.count, 600.0, 0.5);
    EXPECT_NEAR(left.x2 - left.x1 + 1, 30, 1);  // 0.05 inch
}

TEST_F(PrintJobTest, AllBoardLayersPrintsOnePagePerBoardLayerAndKeepsTheVisibility) {
    // Layers 1 and 2 share board layer 1 and must come out on one page, while layers 3 and 4 each
    // have a board layer of their own.
    const int boardLayers[] = {1, 1, 3, 4};
    for (int layer = 1; layer <= 4; ++layer) {
        SetCurrentLayer(layer);
        // The pads lie one inch apart, so the place of a dark pixel tells which layer was printed.
        ASSERT_TRUE(
            Load(PadLayer((layer - 1) * 10000, 0), "layer" + std::to_string(layer) + ".gbr"));
        LayerRecordOf(layer).boardLayer = static_cast<std::uint8_t>(boardLayers[layer - 1]);
    }
    // A hidden layer of a board layer of its own is not printed.
    SetLayerFlags(4, false, kLayerVisible);
    // The extra mark gives the saved flags something besides visibility that a job could lose.
    SetLayerFlags(2, true, kLayerMarked);
    std::vector<std::uint8_t> flags;
    for (int layer = 0; layer < kLayerTableSize; ++layer) flags.push_back(gLayerTable[layer].flags);
    SetPrintOptions(kPrintAllBoardLayers, kBlackOnWhite, true, true);
    // World units are a hundred times finer than the file's numbers: 10000 * 100 is one inch, the
    // centre of the pad of layer 2.
    samplePoints = {{0, 0}, {10000 * 100, 0}, {20000 * 100, 0}};
    CapturePage page(850, 1100, 100);
    const std::vector<std::string> headers = PrintAll(page);
    ASSERT_EQ(headers.size(), 2u);
    ASSERT_EQ(pages.size(), 2u);
    // A shared page is named after the first of its layers, so layer 2 does not appear. The text
    // stops before the number, because fitting to the page chooses the scale.
    const std::string first = std::string(LayerNameOf(1)) + " (Board layer 1) Scale=";
    const std::string third = std::string(LayerNameOf(3)) + " (Board layer 3) Scale=";
    EXPECT_NE(first.find("layer1.gbr"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(headers[0].rfind(first, 0), 0u) << headers[0];
    EXPECT_EQ(headers[1].rfind(third, 0), 0u) << headers[1];
    // Page 1 shows the pads of layers 1 and 2, page 2 the pad of layer 3 alone.
    const bool expected[2][3] = {{true, true, false}, {false, false, true}};
    for (int p = 0; p < 2; ++p) {
        for (int i = 0; i < 3; ++i) {
            // The sample pixels were computed once for the job and serve both pages, which
            // therefore must share one scale and origin.
            const Point at = samplePixels[static_cast<std::size_t>(i)];
            EXPECT_EQ(pages[static_cast<std::size_t>(p)].Pixel(at.x, at.y) == 0, expected[p][i])
                << "page " << p + 1 << " pad " << i + 1;
        }
    }
    // Below the header, the picture starts.
    EXPECT_GE(origin.y, CapturePage::kHeaderHeight);
    for (int layer = 0; layer < kLayerTableSize; ++layer)
        EXPECT_EQ(gLayerTable[layer].flags, flags[static_cast<std::size_t>(layer)]) << layer;
}

TEST_F(PrintJobTest, NoBoardLayerToPrintGivesNoPage) {
    SetPrintOptions(kPrintAllBoardLayers, kBlackOnWhite, true, true);
    CapturePage page(850, 1100, 100);
    std::unique_ptr<PrintJobState> state = PreparePrintJob();
    EXPECT_EQ(state->pageCount, 0);
    BeginPrintJob(*state, page, {});
    EXPECT_TRUE(state->cancelled);
    // A page of a cancelled job reports success without touching the device; EndPrintJob is still
    // called afterwards.
    EXPECT_TRUE(PrintJobPage(*state, page, 1));
    EXPECT_EQ(page.bands, 0);
    EndPrintJob(*state);
    EXPECT_EQ(gDrawingSuspend, 0);
}

// Two overlapping pads of layers in red and green, and a third far away so
// that the area holds background too.
class PrintColourTest : public PrintJobTest {
  protected:
    void LoadColourBoard() {
        SetCurrentLayer(1);
        ASSERT_TRUE(Load(PadLayer(0, 0), "red.gbr"));
        SetCurrentLayer(2);
        // The pads are 0.2 inch wide with centres 0.1 inch apart, covering -0.1 to 0.1 and 0 to
        // 0.2. The sample at -0.05 is therefore on the first pad only and the one at 0.05 on both.
        ASSERT_TRUE(Load(PadLayer(1000, 0) + "", "green.gbr"));
        SetCurrentLayer(3);
        // This pad at (1, 1) inch stretches the area, so that the sample at (0.5, 0.5) is inside
        // the picture but on no pad.
        ASSERT_TRUE(Load(PadLayer(10000, 10000), "far.gbr"));
        ASSERT_TRUE(SetLayerColour(1, 4));
        ASSERT_TRUE(SetLayerColour(2, 2));
        ASSERT_TRUE(SetLayerColour(3, 4));
        auto palette = gOptions.gColorPalette();
        palette[4] = 0x0000FF;
        palette[2] = 0x00FF00;
        // The value differs from black on purpose: the screen colours mode is expected to print a
        // background of 0, not this one.
        palette[0] = 0x202020;  // the screen's background
        SetCurrentLayer(1);
        // Red only, red and green, inside the area with nothing, and the
        // paper's corner.
        samplePoints = {{-500 * 100, 0}, {500 * 100, 0}, {5000 * 100, 5000 * 100}};
    }
};

TEST_F(PrintColourTest, EachColourModeGivesItsColours) {
    LoadColourBoard();
    struct Case {
        std::uint8_t mode;
        platform::Colour red, both, background;
    };
    // Where both pads lie, red 0x0000FF and green 0x00FF00 give 0x00FFFF as their OR on black and
    // 0 as their AND on white.
    const Case cases[] = {
        {kBlackOnWhite, 0, 0, kWhite},
        {kWhiteOnBlack, kWhite, kWhite, 0},
        {kScreenColours, 0x0000FF, 0x00FFFF, 0},
        // On white the layers' colours combine as their AND.
        {kColoursOnWhite, 0x0000FF, 0x000000, kWhite},
    };
    std::vector<platform::Colour> palette;
    // The palette is copied before the first job and compared after each one, as a job must not
    // leave print colours in the options.
    for (int i = 0; i < 16; ++i) palette.push_back(gOptions.gColorPalette()[i]);
    for (const Case& c : cases) {
        pages.clear();
        SetPrintOptions(kPrintAllBoardLayers, c.mode, false, false, 1.0);
        // Every layer on one board layer: one page.
        for (int layer = 1; layer <= 3; ++layer) LayerRecordOf(layer).boardLayer = 1;
        CapturePage page(850, 1100, 100);
        PrintAll(page);
        ASSERT_EQ(pages.size(), 1u);
        const platform::Surface& p = pages.front();
        EXPECT_EQ(p.Pixel(samplePixels[0].x, samplePixels[0].y), c.red) << int(c.mode);
        EXPECT_EQ(p.Pixel(samplePixels[1].x, samplePixels[1].y), c.both) << int(c.mode);
        EXPECT_EQ(p.Pixel(samplePixels[2].x, samplePixels[2].y), c.background) << int(c.mode);
        // At factor one the picture takes up only a small part of the page, so this corner is
        // outside it and stays white even in the modes with a black background.
        EXPECT_EQ(p.Pixel(0, p.Height() - 1), kWhite) << int(c.mode);  // paper
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(gOptions.gColorPalette()[i], palette[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(PrintColourTest, WhiteOnBlackIsTheInverseOfBlackOnWhite) {
    LoadColourBoard();
    SetPrintOptions(kPrintCurrentScreen, kBlackOnWhite, true, false);
    // This range prints what the view shows, so the zoom has to be set before the job is prepared.
    ZoomToShowAll();
    CapturePage black(850, 1100, 100);
    PrintAll(black);
    // The next PrintAll overwrites origin, and the comparison below is valid only if both jobs
    // placed their pictures alike.
    const Point blackOrigin = origin;
    SetPrintOptions(kPrintCurrentScreen, kWhiteOnBlack, true, false);
    CapturePage white(850, 1100, 100);
    PrintAll(white);
    ASSERT_EQ(origin, blackOrigin);
    ASSERT_GT(areaSize.x, 100);
    ASSERT_GT(areaSize.y, 100);
    long inked = 0;
    long differ = 0;
    for (std::int32_t y = 0; y < black.picture.Height(); ++y) {
        for (std::int32_t x = 0; x < black.picture.Width(); ++x) {
            const bool inArea = x >= origin.x && x < origin.x + areaSize.x && y >= origin.y &&
                                y < origin.y + areaSize.y;
            const platform::Colour b = black.picture.Pixel(x, y);
            const platform::Colour w = white.picture.Pixel(x, y);
            inked += b == 0 ? 1 : 0;
            // Outside the picture both pages are paper.
            const platform::Colour expected = inArea ? (b ^ 0xFFFFFFu) : kWhite;
            // Inside the picture each pixel must have all its bits inverted; outside it both pages
            // must be white. A single count keeps a mismatch from reporting every pixel.
            differ += (w != expected || (!inArea && b != kWhite)) ? 1 : 0;
        }
    }
    // Two pages without any drawing would also be inverses of each other, so some ink is required.
    EXPECT_GT(inked, 500);
    EXPECT_EQ(differ, 0);
}

TEST_F(PrintColourTest, APageInBandsIsThePagePaintedWhole) {
    LoadColourBoard();
    // Long diagonal traces cross many band borders, where a row lost, doubled or shifted would
    // show.
    SetCurrentLayer(4);
    ASSERT_TRUE(Load(R"(%FSLAX24Y24*%
%MOIN*%
%ADD10C,0.0300*%
D10*
X-1000Y-1000D02*
X11000Y11000D01*
X-1000Y11000D01*
M02*
)",
                     "traces.gbr"));
    for (const std::uint8_t mode :
         {kBlackOnWhite, kWhiteOnBlack, kScreenColours, kColoursOnWhite}) {
        SetPrintOptions(kPrintCurrentScreen, mode, true, true);
        ZoomToShowAll();
        CapturePage whole(900, 1200, 150);
        PrintAll(whole);
        ASSERT_EQ(whole.bands, 1);
        CapturePage banded(900, 1200, 150);
        // The budget of 6300 pixels is seven rows at the full page width of 900, so the picture is
        // cut into many bands, while the default budget above takes it in one.
        PrintAll(banded, 900 * 7);
        EXPECT_GT(banded.bands, 50);
        EXPECT_TRUE(banded.picture.Pixels() == whole.picture.Pixels()) << int(mode);
    }
}

TEST_F(PrintColourTest, CapabilitiesShowTheDeviceAndTheirCancelPrintsNothing) {
    LoadColourBoard();
    SetPrintOptions(kPrintCurrentBoardLayer, kBlackOnWhite, true, true);
    gOptions.gPrintOptions() = gOptions.gPrintOptions() | kPrintShowCapabilities;
    CapturePage page(850, 1100, 100);
    const std::vector<std::string> headers = PrintAll(page, kPrintBandPixels, false);
    // Names, resolution and size are the facts set in the constructor of CapturePage.
    EXPECT_EQ(capabilities, "Test printer\ncapture\n100 X 100 dpi\n850 X 1100\ncolour\noptions=1C");
    EXPECT_TRUE(headers.empty());
    EXPECT_EQ(page.bands, 0);
    // The cancelled job still went through the page loop, so there is a page to compare, and it
    // must be blank paper.
    EXPECT_TRUE(pages.front().Pixels() == platform::Surface(850, 1100, kWhite).Pixels());
    // Confirmed, the same job prints.
    pages.clear();
    PrintAll(page, kPrintBandPixels, true);
    EXPECT_EQ(page.bands, 1);
}

// However a job ends, the view is as it was and is painted again.
TEST_F(PrintColourTest, EveryEndOfAJobLeavesTheViewAsItWas) {
    LoadColourBoard();
    // A macro pad: painting it copies its primitives, an allocation that can fail.
    SetCurrentLayer(5);
    ASSERT_TRUE(
        Load("%FSLAX24Y24*%\n%MOIN*%\n%AMTWO*1,1,0.1,0,0*1,1,0.1,0.1,0*%\n%ADD10TWO*%\n"
             "D10*\nX10000Y0D03*\nM02*\n",
             "macro.gbr"));
    // The macro pad has to be on the page printed for current layer 1, or no allocation would fail
    // while that page is painted.
    LayerRecordOf(5).boardLayer = 1;
    SetCurrentLayer(1);
    // An unusual zoom and centre, and a hidden layer below, make a job that restores mere defaults
    // fail the comparison.
    SetZoomAndCentre(2.0, 3000, -2000);
    SetLayerFlags(3, false, kLayerVisible);
    struct Snapshot {
        ViewScale sx, sy;
        Point area, client, centre;
        Segment visible;
        std::vector<platform::Colour> palette;
        std::vector<std::uint8_t> flags;
    };
    auto take = [] {
        // The values follow the order of the members in Snapshot; the two empty lists are filled
        // by the loops below.
        Snapshot s{gViewScaleX, gViewScaleY, gDrawingAreaSize,
                   gClientSize, gViewCentre, gVisibleWindow,
                   {},          {}};
        for (int i = 0; i < 16; ++i) s.palette.push_back(gOptions.gColorPalette()[i]);
        for (int layer = 1; layer < kLayerTableSize; ++layer)
            s.flags.push_back(gLayerTable[layer].flags);
        return s;
    };
    const Snapshot before = take();
    enum class End { kFinished, kCapabilitiesCancelled, kDeviceRefused, kNoMemory, kUserAbort };
    // kNoMemory: the painting of the page runs out of memory.
    for (const End end : {End::kFinished, End::kCapabilitiesCancelled, End::kDeviceRefused,
                          End::kNoMemory, End::kUserAbort}) {
        const int label = static_cast<int>(end);
        SetPrintOptions(kPrintCurrentBoardLayer, kColoursOnWhite, true, true);
        if (end == End::kCapabilitiesCancelled)
            gOptions.gPrintOptions() = gOptions.gPrintOptions() | kPrintShowCapabilities;
        CapturePage page(850, 1100, 100);
        if (end == End::kDeviceRefused) page.refuseAfter = 0;
        // Read before the job starts, so that the last check of the loop proves the view was asked
        // to paint again.
        const int invalidated = shell->InvalidateCount();
        std::unique_ptr<PrintJobState> state = PreparePrintJob();
        // The answer is false in every case but cancels only the one that shows the capabilities;
        // the others never ask.
        BeginPrintJob(*state, page, [](const std::string&) { return false; });
        // Drawing stays suspended from here to EndPrintJob, except when the job was cancelled
        // before its area was begun.
        EXPECT_EQ(gDrawingSuspend, state->cancelled && !state->areaBegun ? 0 : 1) << label;
        if (end == End::kUserAbort) shell->AbortAfterPolls(0);
        // Armed directly before the page is painted, because any allocation in between would use
        // up the failure.
        if (end == End::kNoMemory) FailNextAllocation();
        const bool printed = PrintJobPage(*state, page, 1);
        shell->NeverAbort();
        // The failure is disarmed before the checks and EndPrintJob, which may allocate
        // themselves.
        DisarmAllocationFailure();
        if (end == End::kNoMemory) {
            EXPECT_TRUE(AllocationFailed());
            EXPECT_EQ(Messages().back(), "Error 43: Insufficient memory");
        }
        if (end != End::kNoMemory) {
            // Only a refusing device makes a page report failure; a cancelled job and a user abort
            // both return true.
            EXPECT_EQ(printed, end != End::kDeviceRefused) << label;
        }
        EndPrintJob(*state);
        const Snapshot after = take();
        EXPECT_EQ(after.sx.multiplier, before.sx.multiplier) << label;
        EXPECT_EQ(after.sx.shift, before.sx.shift) << label;
        EXPECT_EQ(after.sy.multiplier, before.sy.multiplier) << label;
        EXPECT_EQ(after.area, before.area) << label;
        EXPECT_EQ(after.client, before.client) << label;
        EXPECT_EQ(after.centre, before.centre) << label;
        EXPECT_EQ(after.visible, before.visible) << label;
        EXPECT_EQ(after.palette, before.palette) << label;
        EXPECT_EQ(after.flags, before.flags) << label;
        // Beyond equal values, the masks used for painting must be usable again for the view's own
        // size.
        EXPECT_TRUE(gLayerMask.Fits()) << label;
        EXPECT_TRUE(gStampMask.data != nullptr) << label;
        EXPECT_EQ(gDrawingSuspend, 0) << label;
        EXPECT_GT(shell->InvalidateCount(), invalidated) << label;
    }
    // The view paints as before.
    EXPECT_GT(Paint(), 0u);
}

}  // namespace

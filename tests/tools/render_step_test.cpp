// The render step of the batch driver: the picture's size, the world window,
// fitting the data, the background colour, the pixel density and the
// refused options.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "tests/platform/temp_folder.h"
#include "tests/tools/run_program.h"

namespace {

using tooltest::RunProgram;
using tooltest::RunResult;

// A pad below one pixel at (0.255, 0.745) inch and, far away, nothing else.
constexpr const char* kDotLayer = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.004*%D10*X2550Y7450D03*M02*";
// A 0.2 inch round pad at the origin.
constexpr const char* kPadLayer = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.2*%D10*X0Y0D03*M02*";

class RenderStepTest : public ::testing::Test {
  protected:
    RunResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), tooltest::CliPath());
        RunResult r = RunProgram(args, folder.Path(), 60);
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.timedOut);
        return r;
    }
    platform::Surface Picture(const std::string& name) {
        platform::Surface s;
        EXPECT_TRUE(platform::ReadPng(folder / name, s)) << name;
        return s;
    }
    static std::vector<std::pair<int, int>> InkedPixels(const platform::Surface& s,
                                                        platform::Colour background) {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < s.Height(); ++y) {
            for (int x = 0; x < s.Width(); ++x) {
                if (s.Pixel(x, y) != background) out.emplace_back(x, y);
            }
        }
        return out;
    }

    testsupport::TempFolder folder;
};

TEST_F(RenderStepTest, TheWindowFillsThePicture) {
    folder.Write("dot.gbr", kDotLayer);
    // 1 x 1 inch in 100 x 100 pixels: pixel (i, j) shows (i + 0.5, 99.5 - j) hundredths.
    const RunResult r = Run({"load", "dot.gbr", "render", "a.png", "--size", "100x100", "--window",
                             "0,0,1000000,1000000"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const platform::Surface s = Picture("a.png");
    EXPECT_EQ(s.Width(), 100);
    EXPECT_EQ(s.Height(), 100);
    EXPECT_EQ(InkedPixels(s, 0), (std::vector<std::pair<int, int>>{{25, 25}}));
    // The same window in a picture twice as large: the pad is 0.8 pixels, one
    // pixel wide after rounding, so a rectangle of 2 x 2 pixels from the
    // pixel of its centre (50.5 rounds to 51).
    ASSERT_EQ(Run({"load", "dot.gbr", "render", "b.png", "--size", "200x200", "--window",
                   "0,0,1000000,1000000"})
                  .exitCode,
              0);
    EXPECT_EQ(InkedPixels(Picture("b.png"), 0),
              (std::vector<std::pair<int, int>>{{51, 51}, {52, 51}, {51, 52}, {52, 52}}));
    // A window of another shape than the picture is centred in it.
    ASSERT_EQ(Run({"load", "dot.gbr", "render", "c.png", "--size", "200x100", "--window",
                   "0,0,1000000,1000000"})
                  .exitCode,
              0);
    EXPECT_EQ(InkedPixels(Picture("c.png"), 0), (std::vector<std::pair<int, int>>{{75, 25}}));
}

TEST_F(RenderStepTest, FitShowsAllDataAndTheBackgroundIsTheOptionsColour) {
    folder.Write("pad.gbr", kPadLayer);
    const RunResult r = Run({"load", "pad.gbr", "render", "fit.png", "--size", "64x48", "--fit",
                             "--background", "0x102030"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const platform::Surface s = Picture("fit.png");
    ASSERT_EQ(s.Width(), 64);
    EXPECT_EQ(s.Pixel(0, 0), 0x102030u);
    const std::vector<std::pair<int, int>> ink = InkedPixels(s, 0x102030);
    ASSERT_FALSE(ink.empty());
    // The pad fills 90 % of the height, centred.
    int top = 48;
    int bottom = -1;
    for (const auto& [x, y] : ink) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    EXPECT_NEAR(bottom - top + 1, 43, 2);
    EXPECT_NEAR((top + bottom) / 2.0, 24, 1.5);
}

TEST_F(RenderStepTest, ThePixelDensityScalesTheViewAtZoomOne) {
    folder.Write("pad.gbr", kPadLayer);
    // 100 pixels per inch: the 0.2 inch pad is 21 pixels across its centre row.
    const RunResult r = Run({"load", "pad.gbr", "render", "d.png", "--size", "60x40",
                             "--pixels-per-mm", "3.937007874"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const platform::Surface s = Picture("d.png");
    int across = 0;
    for (int x = 0; x < s.Width(); ++x) across += s.Pixel(x, 20) != 0 ? 1 : 0;
    EXPECT_EQ(across, 21);
}

TEST_F(RenderStepTest, BadOptionsAreRefusedAndTheRunGoesOn) {
    folder.Write("pad.gbr", kPadLayer);
    const std::vector<std::vector<std::string>> bad = {
        {"--size", "0x10"},
        {"--size", "64"},
        {"--size", "16384x16384"},
        {"--size", "64x48", "--window", "1,2,3"},
        {"--size", "64x48", "--window", "5,0,1,10"},
        {"--size", "64x48", "--window", "0,0,10,10", "--fit"},
        {"--size", "64x48", "--background", "0x1000000"},
        {"--size", "64x48", "--pixels-per-mm", "-2"},
    };
    for (const std::vector<std::string>& options : bad) {
        std::vector<std::string> args = {"load", "pad.gbr", "render", "x.png"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("dump");
        const RunResult r = Run(args);
        EXPECT_EQ(r.exitCode, 2) << options[1];
        EXPECT_NE(r.err.find("render: "), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("pad 1 D10 0 0"), std::string::npos) << "the dump after it still runs";
    }
}

TEST_F(RenderStepTest, ARenderLeavesTheViewAndTheColoursAsItFoundThem) {
    folder.Write("pad.gbr", kPadLayer);
    // A plain render after one that fitted the data on another background and
    // density paints what a plain render alone paints.
    const RunResult r =
        Run({"load", "pad.gbr", "render", "first.png", "--size", "64x48", "--fit", "--background",
             "0x102030", "--pixels-per-mm", "2", "render", "after.png", "--size", "64x48"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(Run({"load", "pad.gbr", "render", "alone.png", "--size", "64x48"}).exitCode, 0);
    const platform::Surface after = Picture("after.png");
    const platform::Surface alone = Picture("alone.png");
    EXPECT_EQ(after.Pixel(0, 0), 0u);
    ASSERT_FALSE(InkedPixels(alone, 0).empty());
    EXPECT_EQ(InkedPixels(after, 0), InkedPixels(alone, 0));
    // The window of a render does not stay either.
    ASSERT_EQ(Run({"load", "pad.gbr", "render", "w.png", "--size", "64x48", "--window",
                   "0,0,1000000,1000000", "render", "after-window.png", "--size", "64x48"})
                  .exitCode,
              0);
    EXPECT_EQ(InkedPixels(Picture("after-window.png"), 0), InkedPixels(alone, 0));
}

// ---- On the painting threads
// ------------------------------------------------------------------------------------

// A layer of the benchmark's shape, small: wandering traces of two round pens,
// multi-quadrant arcs, pads of four apertures (a thermal macro among them) and
// square regions, placed at random over 40 x 30 mm.
std::string SyntheticLayer() {
    std::mt19937 random(4815);
    const auto in = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    std::string out =
        "%FSLAX26Y26*%%MOMM*%%LPD*%%ADD10C,0.200*%%ADD11C,0.400*%"
        "%ADD12R,1.200X0.800*%%ADD13O,1.500X0.900*%%ADD14C,1.000*%"
        "%AMTHERM*7,0,0,1.6,1.2,0.3,45*%%ADD15THERM*%G01*";
    const auto at = [](int x, int y) { return "X" + std::to_string(x) + "Y" + std::to_string(y); };
    const int w = 40000000;
    const int h = 30000000;
    for (int path = 0; path < 150; ++path) {
        out += path % 2 == 0 ? "D10*" : "D11*";
        int x = in(1000000, w - 1000000);
        int y = in(1000000, h - 1000000);
        out += at(x, y) + "D02*";
        for (int step = in(2, 12); step > 0; --step) {
            x = std::clamp(x + in(-3000000, 3000000), 0, w);
            y = std::clamp(y + in(-2000000, 2000000), 0, h);
            out += at(x, y) + "D01*";
        }
    }
    out += "D11*G75*";
    for (int arc = 0; arc < 40; ++arc) {
        const int cx = in(2000000, w - 2000000);
        const int cy = in(2000000, h - 2000000);
        const int r = in(200000, 2000000);
        out += at(cx + r, cy) + "D02*" + (arc % 2 == 0 ? "G02*" : "G03*");
        out += (arc % 3 == 0 ? at(cx, cy + r) : at(cx + r, cy)) + "I" + std::to_string(-r) +
               "J0D01*G01*";
    }
    for (int pad = 0; pad < 400; ++pad) {
        out += "D" + std::to_string(12 + pad % 4) + "*" +
               at(in(1000000, w - 1000000), in(1000000, h - 1000000)) + "D03*";
    }
    for (int region = 0; region < 20; ++region) {
        const int x = in(1000000, w - 4000000);
        const int y = in(1000000, h - 4000000);
        const int side = in(500000, 3000000);
        out += "G36*" + at(x, y) + "D02*" + at(x + side, y) + "D01*" + at(x + side, y + side) +
               "D01*" + at(x, y + side) + "D01*" + at(x, y) + "D01*G37*";
    }
    return out + "M02*";
}

// Pictures large enough for the painting threads, rendered on eight threads
// and on one: the same pixels, whatever the size.
class ThreadedRenderTest : public RenderStepTest {
  protected:
    void ExpectTheSamePicture(const std::vector<std::string>& load, const std::string& size,
                              const std::vector<std::string>& view) {
        SCOPED_TRACE(size);
        platform::Surface pictures[2];
        for (const int threads : {1, 8}) {
            std::vector<std::string> args = load;
            const std::string name = std::to_string(threads) + ".png";
            for (const std::string& a : {std::string("render"), name, std::string("--size"), size})
                args.push_back(a);
            args.insert(args.end(), view.begin(), view.end());
            args.insert(args.begin(), tooltest::CliPath());
            const RunResult r = RunProgram(args, folder.Path(), 120,
                                           {"ORBISECT_PAINT_THREADS=" + std::to_string(threads)});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            pictures[threads == 8] = Picture(name);
        }
        ASSERT_EQ(pictures[1].Width(), pictures[0].Width());
        ASSERT_EQ(pictures[1].Height(), pictures[0].Height());
        EXPECT_GT(InkedPixels(pictures[0], 0).size(), pictures[0].Pixels().size() / 50);
        EXPECT_TRUE(pictures[1].Pixels() == pictures[0].Pixels());
    }
};

TEST_F(ThreadedRenderTest, TheSyntheticLayerIsThePictureOfOneThread) {
    folder.Write("layer.gbr", SyntheticLayer());
    const std::vector<std::string> load = {"load", "layer.gbr"};
    ExpectTheSamePicture(load, "1999x1001", {"--fit"});
    ExpectTheSamePicture(load, "641x1283", {"--fit", "--background", "0x203040"});
    // Zoomed in (the window in millionths of an inch): most elements lie
    // outside the picture.
    ExpectTheSamePicture(load, "1024x600", {"--window", "600000,400000,760000,500000"});
}

TEST_F(ThreadedRenderTest, APublicBoardIsThePictureOfOneThread) {
    const std::filesystem::path board = std::filesystem::path(ORBISECT_SHARED_DIR) / "corpus" /
                                        "public-boards" / "boards" / "clockblock";
    if (!std::filesystem::exists(board)) GTEST_SKIP() << "no public boards at " << board;
    std::vector<std::string> load = {"--answer", "yes", "load"};
    for (const char* name :
         {"clockblock-F_Cu.gbr", "clockblock-B_Cu.gbr", "clockblock-F_Mask.gbr",
          "clockblock-F_SilkS.gbr", "clockblock-Edge_Cuts.gbr", "clockblock.drl"})
        load.push_back((board / name).string());
    ExpectTheSamePicture(load, "1920x1080", {"--fit"});
    ExpectTheSamePicture(load, "1277x719", {"--fit"});
}

}  // namespace

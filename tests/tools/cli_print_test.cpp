// The batch driver's print step: pages as PNG files at the printer's
// density, a page per board layer with its header and the layers' flags
// unchanged, the refused options, and a public board printed to PDF and
// read back with pdftoppm.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/paths.h"
#include "platform/core/surface.h"
#include "tests/tools/cli_fixture.h"

namespace {

namespace fs = std::filesystem;
using tooltest::RunResult;

// Two round pads of 0.05 inch, one inch apart.
constexpr const char* kInchApart = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.05*%D10*X0Y0D03*X10000Y0D03*M02*";
// One large pad of 0.2 inch, used where a page only needs some ink.
constexpr const char* kPadLayer = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.2*%D10*X0Y0D03*M02*";

class CliPrintTest : public tooltest::CliFixture {
  protected:
    // Reads a page the driver wrote. A failed read is recorded without ending the test and the
    // surface is still returned, so callers check its size before they rely on its pixels.
    platform::Surface Page(const std::string& name) {
        platform::Surface s;
        EXPECT_TRUE(platform::ReadPng(folder / name, s)) << name;
        return s;
    }
    // The mean column of the dark pixels in columns x1..x2 - 1.
    static double InkCentreX(const platform::Surface& s, int x1, int x2) {
        // Only pure black counts as ink. Without any the result is -1, which is no valid column,
        // so the caller can tell a missing pad from one at the left edge.
        double sum = 0.0;
        long n = 0;
        for (int y = 0; y < s.Height(); ++y) {
            for (int x = x1; x < x2; ++x) {
                if (s.Pixel(x, y) == 0) {
                    sum += x;
                    ++n;
                }
            }
        }
        return n > 0 ? sum / n : -1.0;
    }
};

TEST_F(CliPrintTest, FactorOneAt600DotsPerInchPutsAnInchOn600Pixels) {
    folder.Write("pads.gbr", kInchApart);
    // The header is switched off because its black text would count as ink and shift the mean
    // columns.
    const RunResult r =
        RunShell({"load", "pads.gbr", "print", "px", "--range", "current", "--factor", "1", "--dpi",
                  "600", "--header", "off", "--colours", "0"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const platform::Surface page = Page("px-1.png");
    // A letter page of 8.5 by 11 inches at 600 dots per inch is 5100 by 6600 pixels.
    ASSERT_EQ(page.Width(), 5100);
    ASSERT_EQ(page.Height(), 6600);
    // Splitting the page at its middle column puts one pad in each half, so each mean is the
    // centre of a single pad.
    const double left = InkCentreX(page, 0, page.Width() / 2);
    const double right = InkCentreX(page, page.Width() / 2, page.Width());
    ASSERT_GE(left, 0.0);
    ASSERT_GE(right, 0.0);
    // The distance between the centres does not depend on where the margins place the drawing. The
    // pads are one inch apart, so it is 600 pixels with half a pixel allowed for rounding.
    EXPECT_NEAR(right - left, 600.0, 0.5);
    EXPECT_FALSE(fs::exists(folder / "px-2.png"));
}

TEST_F(CliPrintTest, AllBoardLayersGivesAPageEachWithItsHeader) {
    folder.Write("a.gbr", kPadLayer);
    folder.Write("b.gbr", kInchApart);
    // The dumps on either side of the print step give the layer records before and after it within
    // one run.
    const RunResult r = RunShell({"load", "a.gbr", "b.gbr", "dump", "print", "out", "--range",
                                  "all", "--dpi", "100", "--fit", "--header", "on", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    const std::vector<std::string> printed = LinesStarting(r, "message printed page ");
    ASSERT_EQ(printed.size(), 2u) << r.out;
    EXPECT_EQ(printed[0].rfind("message printed page 1 \"out-1.png\" \"", 0), 0u) << printed[0];
    // The text stops at the scale's value, because --fit works it out from the drawing.
    EXPECT_NE(printed[0].find("a.gbr (Board layer 1) Scale="), std::string::npos) << printed[0];
    EXPECT_NE(printed[1].find("b.gbr (Board layer 2) Scale="), std::string::npos) << printed[1];
    for (const char* name : {"out-1.png", "out-2.png"}) {
        const platform::Surface page = Page(name);
        // At 100 dots per inch the same letter page is 850 by 1100 pixels.
        EXPECT_EQ(page.Width(), 850) << name;
        EXPECT_EQ(page.Height(), 1100) << name;
    }
    // The layers' records, visibility included, are as before the print.
    const std::vector<std::string> layers = LinesStarting(r, "layer ");
    // Two layers in two dumps: records 0 and 1 come from before the print, 2 and 3 from after it.
    ASSERT_EQ(layers.size(), 4u) << r.out;
    EXPECT_EQ(layers[0], layers[2]);
    EXPECT_EQ(layers[1], layers[3]);
    EXPECT_NE(layers[0].find(" flags 0x41 "), std::string::npos) << layers[0];
}

TEST_F(CliPrintTest, RefusedOptionsPrintNothing) {
    folder.Write("a.gbr", kPadLayer);
    // Each case has a single reason to be refused: an unknown value or a number out of range. In
    // the last one both options are valid alone, but --fit and --factor each set the scale.
    const std::vector<std::vector<std::string>> cases = {
        {"--colours", "4"}, {"--range", "top"},  {"--factor", "0"},          {"--factor", "20000"},
        {"--dpi", "5"},     {"--header", "yes"}, {"--fit", "--factor", "2"},
    };
    for (const auto& options : cases) {
        std::vector<std::string> args = {"load", "a.gbr", "print", "bad"};
        args.insert(args.end(), options.begin(), options.end());
        const RunResult r = RunShell(args);
        EXPECT_NE(r.exitCode, 0) << options[0];
        EXPECT_NE(r.err.find("print: "), std::string::npos) << options[0] << ": " << r.err;
        // The options are refused before the first page is written, so no partial output remains.
        EXPECT_FALSE(fs::exists(folder / "bad-1.png")) << options[0];
    }
}

TEST_F(CliPrintTest, APublicBoardPrintedToPdfReadsBackWithPdftoppm) {
    const fs::path board =
        fs::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards" / "boards" / "clockblock";
    // The board and the converter are not part of the sources, so a machine without either skips
    // the test instead of failing it.
    if (!fs::exists(board)) GTEST_SKIP() << "no public boards at " << board;
    if (!fs::exists("/usr/bin/pdftoppm"))
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // The board files are passed by full path, since the driver runs in the temporary folder,
    // where the PDF is written.
    std::vector<std::string> args = {"load"};
    for (const char* name : {"clockblock-F_Cu.gbr", "clockblock-B_Cu.gbr", "clockblock-F_SilkS.gbr",
                             "clockblock-Edge_Cuts.gbr"})
        args.push_back((board / name).string());
    for (const char* a : {"print", "board.pdf", "--pdf", "--range", "screen", "--colours", "3",
                          "--dpi", "300", "--header", "on"})
        args.push_back(a);
    const RunResult r = RunShell(args);
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    ASSERT_TRUE(fs::exists(folder / "board.pdf"));
    // Run takes the program as its second argument, so the converter works in the same folder as
    // the driver. The options ask for the first page only, at 72 dots per inch, as page-1.png.
    const RunResult raster =
        Run({"-r", "72", "-f", "1", "-l", "1", "-png", "board.pdf", "page"}, "/usr/bin/pdftoppm");
    ASSERT_EQ(raster.exitCode, 0) << raster.err;
    const platform::Surface page = Page("page-1.png");
    // A letter page at 72 dots per inch.
    EXPECT_EQ(page.Width(), 612);
    // Letter size at this density: 8.5 times 72 is 612, and 11 times 72 is 792.
    EXPECT_EQ(page.Height(), 792);
    // The board in its layers' colours on white, and the header's black text.
    long coloured = 0;
    long black = 0;
    for (const platform::Colour c : page.Pixels()) {
        // A colour keeps red in its lowest byte, then green, then blue.
        const int r8 = c & 0xFF, g8 = (c >> 8) & 0xFF, b8 = (c >> 16) & 0xFF;
        // The gap between the strongest and weakest channel is 0 for white, black and grey, so
        // softened edges of black text are not counted as colour.
        if (std::max({r8, g8, b8}) - std::min({r8, g8, b8}) > 80) ++coloured;
        // The limit of 60 accepts nearly black pixels, as converting text to pixels blends its
        // edges with the paper.
        if (r8 < 60 && g8 < 60 && b8 < 60) ++black;
    }
    // The limits are far below what a drawn board and a line of text would give; they show that
    // both were printed without fixing the exact drawing.
    EXPECT_GT(coloured, 5000);
    EXPECT_GT(black, 20);
}

}  // namespace

namespace {

TEST_F(CliPrintTest, PrintPreviewFromTheMenuWritesThePagesAsPrintDoes) {
    folder.Write("a.gbr", kPadLayer);
    // The dialog answer goes to the preview and the file answer gives the base name of its pages,
    // so the first page becomes preview-1.png.
    const RunResult r = RunShell({"load", "a.gbr", "dialog", "1545=1", "--press", "ok", "file",
                                  "preview", "command", "33089", "dump"});
    ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
    EXPECT_EQ(LinesStarting(r, "dialog 396 "),
              (std::vector<std::string>{"dialog 396 \"Print Preview\""}));
    EXPECT_EQ(LinesStarting(r, "message print \"Print Preview\" -> "),
              (std::vector<std::string>{"message print \"Print Preview\" -> chosen"}));
    const platform::Surface page = Page("preview-1.png");
    // Screen colours: the pad in its layer's colour on the black printing background.
    long black = 0;
    long coloured = 0;
    for (const platform::Colour c : page.Pixels()) {
        // Black is counted exactly here, because the background is filled with it and not blended.
        black += c == 0 ? 1 : 0;
        // White is left out along with black, so the paper around the printed area does not count
        // as the pad.
        coloured += c != 0 && c != 0xFFFFFF ? 1 : 0;
    }
    EXPECT_GT(black, 10000);
    EXPECT_GT(coloured, 1000);
}

}  // namespace

namespace {

// Only printing maps cairo: its drawing is a module that the platform core
// loads from the build's library folder when the first page is written.
TEST_F(CliPrintTest, TheDriverStartsWithoutCairo) {
    // With this variable set, the system's dynamic loader lists the libraries the program needs
    // and ends without running it, so the output is that list.
    const RunResult r = tooltest::RunProgram({tooltest::CliPath()}, folder.Path(), 60,
                                             {"LD_TRACE_LOADED_OBJECTS=1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Finding a library that must be there proves the list was really printed; otherwise the two
    // checks for absence below would pass on empty output.
    EXPECT_NE(r.out.find("libplatform_core.so"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("libcairo"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("libplatform_print"), std::string::npos) << r.out;
}

TEST_F(CliPrintTest, BothDriversPrintPngAndPdfPagesThroughTheModule) {
    folder.Write("a.gbr", kPadLayer);
    // The sanitizer driver goes through the same steps, so loading the print module is tried from
    // both programs.
    for (const std::string& program : {tooltest::CliPath(), tooltest::CliAsanPath()}) {
        if (program.empty()) continue;  // no sanitizer build
        // The program's file name becomes the base name of its output, so the second driver cannot
        // pass on pages left by the first.
        const std::string name = fs::path(program).filename().string();
        RunResult r =
            Run({"load", "a.gbr", "print", name, "--dpi", "100", "--header", "on"}, program);
        ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err;
        const platform::Surface page = Page(name + "-1.png");
        // Ends the test on a wrong or unread page before the rows below are scanned.
        ASSERT_EQ(page.Height(), 1100) << name;
        // The header's text, black on the white strip at the top of the page.
        long black = 0;
        // At 100 dots per inch the first 40 rows are the top 0.4 inch of the page, where the
        // header stands.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < page.Width(); ++x) black += page.Pixel(x, y) == 0 ? 1 : 0;
        EXPECT_GT(black, 50) << name;
        r = Run({"load", "a.gbr", "print", name + ".pdf", "--pdf", "--dpi", "100"}, program);
        ASSERT_EQ(r.exitCode, 0) << name << ": " << r.err;
        const std::string pdf = testsupport::TempFolder::Read(folder / (name + ".pdf"));
        // A PDF file begins with this signature, so the match is asked for at position 0.
        EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u) << name;
        // The count in the PDF's page tree: one loaded layer gives one page.
        EXPECT_NE(pdf.find("/Count 1"), std::string::npos) << name;
    }
}

}  // namespace

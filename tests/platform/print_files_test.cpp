// Page files: a PNG page put together from its text lines and bands as they
// come, white wherever nothing was drawn, bands cut to the page; one PDF
// document of several pages; an output that cannot be written fails the page.
#include "platform/core/print_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/paths.h"
#include "platform/core/surface.h"
#include "tests/platform/temp_folder.h"

namespace {

using platform::Colour;
using platform::PageFiles;
using platform::Surface;

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kRed = 0x0000FF;

platform::PrinterFacts SmallPage() {
    platform::PrinterFacts facts;
    facts.deviceName = "test";
    facts.width = 200;
    facts.height = 150;
    facts.dpiX = 100;
    facts.dpiY = 100;
    return facts;
}

bool AnyDark(const Surface& s, int y1, int y2) {
    for (int y = y1; y < y2; ++y) {
        for (int x = 0; x < s.Width(); ++x) {
            if (s.Pixel(x, y) == 0) return true;
        }
    }
    return false;
}

TEST(PrintFilesTest, APngPageHoldsItsTextAndBandsOnWhite) {
    testsupport::TempFolder folder;
    PageFiles files(folder / "out", false, SmallPage());
    ASSERT_TRUE(files.StartPage(1));
    platform::PrintPage& page = files.Page();
    const int line = page.TextLineHeight();
    ASSERT_GT(line, 10);  // 10 points at 100 dots per inch, and leading
    ASSERT_LT(line, 30);
    page.DrawTextLine(0, 0, "Header");
    page.DrawTextLine(0, line, "Second line");
    // A red band 20 x 10 at (50, 60), then one that hangs off the page's
    // left and right edges below it.
    Surface band(20, 10, kRed);
    EXPECT_TRUE(page.DrawBand(50, 60, band, 10));
    Surface wide(260, 4, kRed);
    EXPECT_TRUE(page.DrawBand(-30, 80, wide, 4));
    // A band above rows already written keeps only what is still to come.
    EXPECT_TRUE(page.DrawBand(0, 82, band, 10));
    EXPECT_TRUE(files.EndPage());
    EXPECT_TRUE(files.Finish());
    EXPECT_EQ(files.PagePath(1), folder / "out-1.png");

    Surface png;
    ASSERT_TRUE(platform::ReadPng(folder / "out-1.png", png));
    ASSERT_EQ(png.Width(), 200);
    ASSERT_EQ(png.Height(), 150);
    EXPECT_TRUE(AnyDark(png, 0, line));
    EXPECT_TRUE(AnyDark(png, line, 2 * line));
    EXPECT_FALSE(AnyDark(png, 2 * line, png.Height()));
    EXPECT_EQ(png.Pixel(55, 65), kRed);
    EXPECT_EQ(png.Pixel(49, 65), kWhite);
    EXPECT_EQ(png.Pixel(70, 65), kWhite);
    EXPECT_EQ(png.Pixel(0, 81), kRed);
    EXPECT_EQ(png.Pixel(199, 81), kRed);
    EXPECT_EQ(png.Pixel(5, 88), kRed);  // the overlapping band's rows below 84
    EXPECT_EQ(png.Pixel(25, 88), kWhite);
    EXPECT_EQ(png.Pixel(5, 95), kWhite);
    EXPECT_EQ(png.Pixel(100, 149), kWhite);
}

TEST(PrintFilesTest, APdfDocumentHoldsEveryPage) {
    testsupport::TempFolder folder;
    const std::string path = folder / "doc.pdf";
    PageFiles files(path, true, SmallPage());
    Surface band(20, 10, kRed);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(files.StartPage(n));
        files.Page().DrawTextLine(0, 0, "Page " + std::to_string(n));
        EXPECT_TRUE(files.Page().DrawBand(10 * n, 50, band, 10));
        EXPECT_TRUE(files.EndPage());
    }
    // The document appears only once it is finished.
    EXPECT_FALSE(platform::FileExists(path));
    EXPECT_TRUE(files.Finish());
    EXPECT_EQ(files.PagePath(2), path);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(bytes.find("/Count 3"), std::string::npos);
}

TEST(PrintFilesTest, AnOutputThatCannotBeWrittenFails) {
    for (const bool pdf : {false, true}) {
        PageFiles files("/nonexistent-folder/out" + std::string(pdf ? ".pdf" : ""), pdf,
                        SmallPage());
        EXPECT_FALSE(files.StartPage(1)) << pdf;
        Surface band(20, 10, kRed);
        EXPECT_FALSE(files.Page().DrawBand(0, 0, band, 10)) << pdf;
        EXPECT_FALSE(files.EndPage()) << pdf;
        EXPECT_FALSE(files.Finish()) << pdf;
    }
}

}  // namespace

// The print module: found in the program's library folder beside the platform
// core, loaded only once something is printed, and refused cleanly when a
// folder has none or the file is not the module; page files without it fail
// their pages and write nothing.
#include "platform/core/page_drawing_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/data_folder.h"
#include "platform/core/paths.h"
#include "platform/core/print_files.h"
#include "platform/core/surface.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::PageFiles;

constexpr const char* kCairo = "libcairo.so.2";

platform::PrinterFacts SmallPage() {
    platform::PrinterFacts facts;
    facts.width = 120;
    facts.height = 90;
    facts.dpiX = 100;
    facts.dpiY = 100;
    return facts;
}

TEST(PageDrawingModuleTest, TheLibraryFolderIsTheOneHoldingThePlatformCore) {
    // This suite links the platform core as the shared library the programs use.
    const std::string core = platform::LoadedLibraryPath("libplatform_core.so");
    ASSERT_FALSE(core.empty());
    const std::string folder = platform::ProgramLibraryFolder();
    EXPECT_EQ(folder, fs::canonical(fs::path(core).parent_path()).string());
    EXPECT_EQ(folder, fs::canonical(fs::path(platform::ExecutableFolder()) / "../lib").string());
    EXPECT_EQ(platform::ProgramLibraryPath(platform::kPageDrawingModuleFile),
              folder + "/" + platform::kPageDrawingModuleFile);
}

TEST(PageDrawingModuleTest, TheModuleAndCairoAreLoadedByTheFirstPage) {
    if (!platform::LoadedLibraryPath(platform::kPageDrawingModuleFile).empty())
        GTEST_SKIP() << "an earlier test of this process printed";
    EXPECT_EQ(platform::LoadedLibraryPath(kCairo), "");
    testsupport::TempFolder folder;
    PageFiles files(folder / "out", false, SmallPage());
    ASSERT_TRUE(files.StartPage(1));
    files.Page().DrawTextLine(0, 0, "Header");
    EXPECT_TRUE(files.EndPage());
    EXPECT_TRUE(files.Finish());
    EXPECT_EQ(
        platform::CanonicalPath(platform::LoadedLibraryPath(platform::kPageDrawingModuleFile)),
        platform::ProgramLibraryPath(platform::kPageDrawingModuleFile));
    EXPECT_NE(platform::LoadedLibraryPath(kCairo), "");
    platform::Surface page;
    ASSERT_TRUE(platform::ReadPng(folder / "out-1.png", page));
    bool ink = false;
    for (const platform::Colour c : page.Pixels()) ink = ink || c == 0;
    EXPECT_TRUE(ink) << "the header's text";
}

TEST(PageDrawingModuleTest, AFolderWithoutTheModuleGivesNoTable) {
    testsupport::TempFolder empty;
    testsupport::TempFolder junk;
    junk.Write(platform::kPageDrawingModuleFile, "not a library");
    for (const std::string& folder : {std::string(), empty.Path(), junk.Path()}) {
        platform::SharedLibrary library;
        std::string why;
        EXPECT_EQ(platform::LoadPageDrawing(folder, library, why), nullptr) << folder;
        EXPECT_FALSE(library.IsOpen()) << folder;
        EXPECT_NE(why, "") << folder;
    }
    // The program's own folder has it, every entry filled.
    platform::SharedLibrary library;
    std::string why;
    const platform::PageDrawing* table =
        platform::LoadPageDrawing(platform::ProgramLibraryFolder(), library, why);
    ASSERT_NE(table, nullptr) << why;
    EXPECT_TRUE(table->lineHeight && table->drawTextStrip && table->openPdf &&
                table->startPdfPage && table->drawPdfText && table->drawPdfImage &&
                table->endPdfPage && table->closePdf);
    EXPECT_GT(table->lineHeight(100.0), 10.0);
}

TEST(PageDrawingModuleTest, WithoutTheModulePagesFailAndNothingIsWritten) {
    for (const bool pdf : {false, true}) {
        testsupport::TempFolder folder;
        const std::string path = folder / (pdf ? "doc.pdf" : "out");
        PageFiles files(path, pdf, SmallPage(), nullptr);
        // The line height is still there for laying out the job.
        EXPECT_GT(files.Page().TextLineHeight(), 10) << pdf;
        EXPECT_FALSE(files.StartPage(1)) << pdf;
        files.Page().DrawTextLine(0, 0, "Header");
        platform::Surface band(20, 10, 0x0000FF);
        EXPECT_FALSE(files.Page().DrawBand(0, 0, band, 10)) << pdf;
        EXPECT_FALSE(files.EndPage()) << pdf;
        EXPECT_FALSE(files.Finish()) << pdf;
        EXPECT_TRUE(fs::is_empty(folder.Path())) << pdf;
    }
}

}  // namespace

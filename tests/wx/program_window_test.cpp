// The program itself on the test display: started with a job, it shows its
// frame and paints the view as the batch driver renders the same job, and
// Exit chosen from the File menu by its keys ends it with status 0, leaving
// its options file and its settings behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "platform/ui/backend.h"
#include "tests/wx/program_run.h"
#include "tests/wx/x_driver.h"

namespace {

namespace fs = std::filesystem;
using wxtest::FindView;
using wxtest::ProgramRun;
using wxtest::ReadBytes;
using wxtest::ReadText;
using wxtest::RunDriver;
using wxtest::ViewRect;

TEST(ProgramWindow, ShowsAJobAndExitFromTheFileMenuWritesTheOptionsFileAndTheSettings) {
    const fs::path config =
        fs::temp_directory_path() / ("orbisect-program-" + std::to_string(::getpid()));
    fs::remove_all(config);
    const std::string job = std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.bin";
    {
        ProgramRun program({job}, config);
        ASSERT_TRUE(program.Started());
        wxtest::XDriver driver({"wait:sample.bin - Orbisect", "sleep:1",
                                "shot:" + wxtest::ScreenshotPath("program_sample"), "key:alt+f",
                                "sleep:1.5", "key:x"});
        EXPECT_EQ(driver.Wait(), 0);
        // A loaded machine may take a while to open the menu and to exit.
        EXPECT_EQ(program.WaitForExit(60), 0);
    }
    const std::vector<std::uint8_t> options = ReadBytes(config / "Quorvin" / "orbisect.cfg");
    ASSERT_EQ(options.size(), 432u);
    const std::vector<std::uint8_t> magic = {0xF9, 0x28, 0x6B, 0xC9, 0x9F, 0xD2, 0xAA, 0x17};
    EXPECT_EQ(std::vector<std::uint8_t>(options.begin(), options.begin() + 8), magic);
    const std::string settings = ReadText(config / "Quorvin" / "current-user.settings");
    EXPECT_NE(settings.find("[Software\\Quorvin\\Orbisect\\Persistance]"), std::string::npos)
        << settings;
    EXPECT_NE(settings.find("File1=s:" + job), std::string::npos) << settings;
    fs::remove_all(config);
}

TEST(ProgramWindow, TheViewShowsThePixelsOfTheBatchDriversRender) {
    const fs::path work =
        fs::temp_directory_path() / ("orbisect-view-pixels-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    // A job fitted in a view smaller than the program's, with the cursor on
    // the board: its cross is the only overlay the view draws.
    const std::string job = (work / "job.bin").string();
    ASSERT_EQ(RunDriver({"--view", "640x440", "load",
                         std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.gbr", "--layer", "1",
                         "mouse", "move", "700000,1900000", "job-save", job}),
              0);
    const std::string shot = (work / "frame.png").string();
    {
        // Classic scroll bars beside the view (GTK's overlaid ones would
        // draw over its pixels).
        ProgramRun program({job}, work / "config", {"GTK_OVERLAY_SCROLLING=0"});
        ASSERT_TRUE(program.Started());
        // The view is painted when two pictures in a row are the same.
        std::vector<std::uint8_t> previous;
        bool steady = false;
        for (int i = 0; i < 30 && !steady; ++i) {
            ASSERT_EQ(wxtest::Drive({"wait:job.bin - Orbisect", "sleep:0.5", "shot:" + shot}), 0);
            std::vector<std::uint8_t> now = ReadBytes(shot);
            steady = !now.empty() && now == previous;
            previous = std::move(now);
        }
        ASSERT_TRUE(steady) << "the frame kept changing";
    }
    platform::Surface frame(1, 1);
    ASSERT_TRUE(platform::ReadPng(shot, frame));
    const ViewRect view = FindView(frame, 0x000000);
    ASSERT_GE(view.width, 300);
    ASSERT_GE(view.height, 300);

    // The program takes the screen's density from the display, as this
    // process does.
    const ui::ScreenDensity density = ui::GetBackend().GetScreenDensity();
    ASSERT_GT(density.pixelsPerMmX, 0.0);
    char ppm[64];
    std::snprintf(ppm, sizeof ppm, "%.17g,%.17g", density.pixelsPerMmX, density.pixelsPerMmY);
    const std::string size = std::to_string(view.width) + "x" + std::to_string(view.height);
    const std::string rendered = (work / "render.png").string();
    ASSERT_EQ(RunDriver({"--view", size, "--pixels-per-mm", ppm, "open", job, "render", rendered,
                         "--size", size, "--pixels-per-mm", ppm}),
              0);
    platform::Surface expected(1, 1);
    ASSERT_TRUE(platform::ReadPng(rendered, expected));
    ASSERT_EQ(expected.Width(), view.width);
    ASSERT_EQ(expected.Height(), view.height);

    // Every pixel agrees but those of the overlays, which the view draws with
    // an exclusive-or pen: the cross and the frame's edges, each a row and a
    // column.
    std::vector<std::pair<int, int>> differing;
    std::int64_t ink = 0;
    std::map<int, int> columns, rows;
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            const platform::Colour want = expected.Pixel(x, y);
            if (want != 0) ++ink;
            if (frame.Pixel(view.x + x, view.y + y) == want) continue;
            differing.emplace_back(x, y);
            ++columns[x];
            ++rows[y];
        }
    }
    EXPECT_GT(ink, 1000) << "the render shows no board";
    auto mostHit = [](const std::map<int, int>& hits) {
        std::vector<std::pair<int, int>> byCount;
        for (const auto& [at, n] : hits) byCount.emplace_back(n, at);
        std::sort(byCount.rbegin(), byCount.rend());
        std::vector<int> lines;
        for (std::size_t i = 0; i < byCount.size() && i < 2; ++i)
            lines.push_back(byCount[i].second);
        return lines;
    };
    const std::vector<int> overlayColumns = mostHit(columns), overlayRows = mostHit(rows);
    auto on = [](const std::vector<int>& lines, int at) {
        return std::find(lines.begin(), lines.end(), at) != lines.end();
    };
    int stray = 0;
    for (const auto& [x, y] : differing)
        if (!on(overlayColumns, x) && !on(overlayRows, y)) ++stray;
    EXPECT_EQ(stray, 0) << differing.size() << " pixels differ; the view at " << view.x << ","
                        << view.y << " " << size;
    // What the test made stays for a look when it failed.
    if (!::testing::Test::HasFailure()) fs::remove_all(work);
}

// Ctrl+P on the program: its print options, then the toolkit's printer
// dialog, whose "Print to File" writes output.pdf into the program's current
// folder (a folder of the test's own); the view's job is on the page.
TEST(ProgramWindow, CtrlPPrintsTheJobThroughTheOptionsAndTheToolkitsFilePrinter) {
    const fs::path work =
        fs::temp_directory_path() / ("orbisect-program-print-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const std::string job = std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.bin";
    {
        const fs::path here = fs::current_path();
        fs::current_path(work);
        ProgramRun program({job}, work / "config");
        fs::current_path(here);
        ASSERT_TRUE(program.Started());
        wxtest::XDriver driver({"wait:sample.bin - Orbisect", "sleep:1", "key:ctrl+p", "wait:Print",
                                "shot:" + wxtest::ScreenshotPath("program_print_options"),
                                "key:Return", "sleep:1.5", "wait:Print", "click:82,105", "sleep:1",
                                "key:Return", "sleep:3", "key:alt+f", "sleep:0.5", "key:x"});
        EXPECT_EQ(driver.Wait(), 0);
        EXPECT_EQ(program.WaitForExit(20), 0);
    }
    const fs::path pdf = work / "output.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    if (fs::exists("/usr/bin/pdftoppm")) {
        const std::string command = "/usr/bin/pdftoppm -r 40 -f 1 -l 1 -png '" + pdf.string() +
                                    "' '" + (work / "page").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        platform::Surface page(1, 1);
        ASSERT_TRUE(platform::ReadPng((work / "page-1.png").string(), page));
        fs::copy_file(work / "page-1.png", wxtest::ScreenshotPath("program_print_page"),
                      fs::copy_options::overwrite_existing);
        // The default options print black on white: some of the page is ink.
        std::int64_t ink = 0;
        for (const platform::Colour c : page.Pixels()) ink += c == 0 ? 1 : 0;
        EXPECT_GT(ink, 100);
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(work);
}

}  // namespace

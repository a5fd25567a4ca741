// The program's view on the test display, worked with the pointer and the
// keys as a user does: the Trace tool, chosen from the Insert popup by its
// keys and then by its button on the Insert bar, draws a trace between two
// clicks, which the saved job holds as the batch driver's headless run draws
// it; the view's keys zoom and show, hide and colour a layer with their
// modifiers; the context menu opens at a right click and runs the item
// chosen. Every wait is for a picture to show what is awaited, so that a
// loaded machine only makes the test slower.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "tests/wx/program_run.h"
#include "tests/wx/x_driver.h"

namespace {

namespace fs = std::filesystem;
using platform::Colour;
using wxtest::Spot;
using wxtest::ViewRect;

// Four round pads 0.1 inch wide at (0,0), (1,1), (3,2) and (4,3) inch.
constexpr const char* kMarks =
    "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.100*%\nD10*\n"
    "X0Y0D03*\nX10000Y10000D03*\nX30000Y20000D03*\nX40000Y30000D03*\nM02*\n";
// The zoom factor of one Zoom Up or Zoom Down.
constexpr double kZoomStep = 1.39;

bool IsGreen(Colour c) {
    return platform::GreenOf(c) > 200 && platform::RedOf(c) < 80 && platform::BlueOf(c) < 80;
}
bool IsInk(Colour c) { return c != 0; }
// Ink of a colour, not grey: the layers' colours, never the grid, the frame's
// edges or the cursor over the background.
bool IsColoured(Colour c) {
    const int r = platform::RedOf(c), g = platform::GreenOf(c), b = platform::BlueOf(c);
    return std::max({r, g, b}) - std::min({r, g, b}) > 100;
}

class ViewToolsWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        work_ = fs::temp_directory_path() /
                ("orbisect-view-tools-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(work_);
        fs::create_directories(work_);
        std::ofstream(work_ / "marks.gbr", std::ios::binary) << kMarks;
        job_ = (work_ / "job.bin").string();
        ASSERT_EQ(wxtest::RunDriver({"load", (work_ / "marks.gbr").string(), "job-save", job_}), 0);
        original_ = wxtest::ReadBytes(job_);
        ASSERT_FALSE(original_.empty());
    }
    void TearDown() override {
        // What the test made stays for a look when it failed.
        if (!HasFailure()) fs::remove_all(work_);
    }

    // The program on the job, its view found and focused by a click, the job
    // fitted into it (Home): the four pads' spots, ordered by x.
    std::vector<Spot> StartFitted(std::unique_ptr<wxtest::ProgramRun>& program) {
        // Classic scroll bars: GTK's overlaid ones would draw over the view.
        program = std::make_unique<wxtest::ProgramRun>(
            std::vector<std::string>{"--nosplash", job_}, work_ / "config",
            std::vector<std::string>{"GTK_OVERLAY_SCROLLING=0"});
        if (!program->Started()) {
            ADD_FAILURE() << "the program did not start";
            return {};
        }
        if (wxtest::Drive({"wait:job.bin - Orbisect"}) != 0) {
            ADD_FAILURE() << "no main frame";
            return {};
        }
        // The view is found in a picture of the frame alone (the bare
        // display around it is black too), then placed on the display.
        platform::Surface screen, frame;
        if (!wxtest::SteadyScreen(Shot("start"), screen) ||
            wxtest::Drive({"wait:job.bin - Orbisect", "shot:" + Shot("frame")}) != 0 ||
            !platform::ReadPng(Shot("frame"), frame)) {
            ADD_FAILURE() << "the frame kept changing";
            return {};
        }
        int dx = 0, dy = 0;
        view_ = wxtest::FindView(frame, 0x000000);
        if (!wxtest::LocateIn(screen, frame, dx, dy) || view_.width < 300 || view_.height < 200) {
            ADD_FAILURE() << "no view in " << Shot("frame");
            return {};
        }
        view_.x += dx;
        view_.y += dy;
        // A click gives the view the focus, and Home fits the job into it.
        // The focus may follow the click only after the key went elsewhere:
        // both are given again (each is harmless twice) until the job fits.
        std::vector<Spot> pads;
        const bool fitted = wxtest::WaitFor(
            [&] {
                platform::Surface picture;
                return wxtest::Drive({Move(CentreX(), CentreY()), "button:1", "sleep:0.3",
                                      "key:Home"}) == 0 &&
                       wxtest::SteadyScreen(Shot("fitted"), picture) &&
                       (pads = wxtest::FindSpots(picture, view_, IsGreen, 20)).size() == 4;
            },
            30);
        if (!fitted) {
            ADD_FAILURE() << "the job did not fit into the view; last picture " << Shot("fitted");
            return {};
        }
        // The cursor follows the pointer to the middle of the data, about
        // which the zoom keys then zoom.
        EXPECT_EQ(wxtest::Drive({Move(CentreX() + 9, CentreY() + 9), "sleep:0.3",
                                 Move(CentreX(), CentreY())}),
                  0);
        return pads;
    }

    // Pictures of the display until the spots of the colour satisfy the
    // condition (the last spots found either way; a failure when time ran out).
    std::vector<Spot> AwaitSpots(const std::function<bool(Colour)>& colour,
                                 const std::function<bool(const std::vector<Spot>&)>& done,
                                 const std::string& what) {
        std::vector<Spot> spots;
        const bool found = wxtest::WaitFor(
            [&] {
                platform::Surface picture;
                if (!wxtest::SteadyScreen(Shot("wait"), picture)) return false;
                spots = wxtest::FindSpots(picture, view_, colour, 20);
                return done(spots);
            },
            30);
        EXPECT_TRUE(found) << "waited in vain for " << what << "; last picture " << Shot("wait");
        return spots;
    }

    // Pictures of the display until one differs from the picture before by a
    // window's worth of pixels (a menu opened or closed); that one, also kept
    // among the screenshots under the name when one is given.
    platform::Surface AwaitChange(const platform::Surface& before, const std::string& what,
                                  const std::string& name = "") {
        const std::string path = name.empty() ? Shot("change") : wxtest::ScreenshotPath(name);
        platform::Surface now;
        const bool seen = wxtest::WaitFor(
            [&] {
                return wxtest::SteadyScreen(path, now) && wxtest::CountChanged(before, now) > 3000;
            },
            30);
        EXPECT_TRUE(seen) << "waited in vain for " << what << "; last picture " << path;
        return now;
    }

    // The steps played once the display has stopped changing. A key pressed
    // while the view paints is taken by the paint's abort poll and goes by
    // (as the program means it to): the program is let finish first.
    int Input(const std::vector<std::string>& steps) {
        platform::Surface picture;
        wxtest::SteadyScreen(Shot("settle"), picture);
        return wxtest::Drive(steps);
    }

    // Gives a key (or other steps) until the display shows what it should.
    // Now and then a key given right after the pointer moved does not reach
    // the view; it is given again only when the display has not changed at
    // all since, so that a key taken late is never taken twice.
    bool PressUntil(const std::vector<std::string>& steps,
                    const std::function<bool(const platform::Surface&)>& done,
                    const std::string& what) {
        platform::Surface before, now;
        const std::string path = Shot("press");
        bool pressed = false;
        int waited = 0;
        const bool seen = wxtest::WaitFor(
            [&] {
                if (!pressed) {
                    if (!wxtest::SteadyScreen(path, before) || wxtest::Drive(steps) != 0)
                        return false;
                    pressed = true;
                    waited = 0;
                }
                if (!wxtest::SteadyScreen(path, now)) return false;
                if (done(now)) return true;
                // A few pictures with nothing changed: the key went by.
                if (wxtest::CountChanged(before, now) == 0 && ++waited >= 3) pressed = false;
                return false;
            },
            40);
        EXPECT_TRUE(seen) << "waited in vain for " << what << "; last picture " << path;
        return seen;
    }
    // The spots of the colour in the view of the picture.
    std::vector<Spot> SpotsIn(const platform::Surface& picture,
                              const std::function<bool(Colour)>& colour) const {
        return wxtest::FindSpots(picture, view_, colour, 20);
    }

    std::string Shot(const std::string& name) const { return (work_ / (name + ".png")).string(); }
    int CentreX() const { return view_.x + view_.width / 2; }
    int CentreY() const { return view_.y + view_.height / 2; }
    static std::string Move(int x, int y) {
        return "move:" + std::to_string(x) + "," + std::to_string(y);
    }
    static std::string At(const Spot& s) { return Move(s.x, s.y); }
    // The spread of the pads from the first to the last, in pixels.
    static int Spread(const std::vector<Spot>& spots) {
        return spots.size() < 2 ? 0 : spots.back().x - spots.front().x;
    }
    // Whether the spread is the fitted one scaled by the factor, to a pixel or two.
    static bool SpreadIs(const std::vector<Spot>& spots, int fitted, double factor) {
        return spots.size() == 4 && std::abs(Spread(spots) - fitted * factor) <= 3;
    }

    fs::path work_;
    std::string job_;
    std::vector<std::uint8_t> original_;
    ViewRect view_;
};

// Isolated grid dots in the picture's view (the frame's edges are lines).
int GridDots(const platform::Surface& picture, const ViewRect& view) {
    int dots = 0;
    for (int y = view.y + 1; y < view.y + view.height - 1; ++y) {
        for (int x = view.x + 1; x < view.x + view.width - 1; ++x) {
            if (picture.Pixel(x, y) == 0) continue;
            if (picture.Pixel(x - 1, y) == 0 && picture.Pixel(x + 1, y) == 0 &&
                picture.Pixel(x, y - 1) == 0 && picture.Pixel(x, y + 1) == 0)
                ++dots;
        }
    }
    return dots;
}

// The pixels of a small square about the point that pass the test.
int InkAround(const platform::Surface& picture, int cx, int cy,
              const std::function<bool(Colour)>& test) {
    int count = 0;
    for (int y = cy - 2; y <= cy + 2; ++y) {
        for (int x = cx - 2; x <= cx + 2; ++x) count += test(picture.Pixel(x, y)) ? 1 : 0;
    }
    return count;
}

std::vector<std::string> TraceLines(const std::string& dumpFile) {
    std::vector<std::string> lines;
    std::ifstream in(dumpFile);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("trace ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

TEST_F(ViewToolsWindowTest, TheTraceToolDrawsBetweenTwoClicksAsTheHeadlessRunDoes) {
    std::unique_ptr<wxtest::ProgramRun> program;
    const std::vector<Spot> pads = StartFitted(program);
    ASSERT_EQ(pads.size(), 4u);
    // The grid (G) snaps the clicks to half inches: they land on the pads'
    // centres whatever pixel of the pad they hit.
    ASSERT_TRUE(PressUntil(
        {"key:g"}, [&](const platform::Surface& p) { return GridDots(p, view_) > 20; },
        "the grid"));

    // Ins in the view opens Edit > Insert as a popup at the pointer, and T
    // chooses its Trace.
    const Spot& from = pads[1];
    const Spot& to = pads[2];
    platform::Surface before;
    ASSERT_TRUE(wxtest::SteadyScreen(Shot("before"), before));
    ASSERT_EQ(Input({At(from)}), 0);
    platform::Surface popup;
    ASSERT_TRUE(PressUntil(
        {"key:Insert"},
        [&](const platform::Surface& p) {
            popup = p;
            return wxtest::CountChanged(before, p) > 3000;
        },
        "the Insert popup"));
    wxtest::Drive({"screen:" + wxtest::ScreenshotPath("insert_popup")});
    ASSERT_EQ(Input({"key:t"}), 0);
    const platform::Surface chosen = AwaitChange(popup, "the Insert popup to close");

    // The Trace button of the Insert bar shows the tool is current: Esc
    // leaves the tool, and the button is where the frame's bars changed
    // (outside the view, above the bars and the status line below it). A
    // click on it chooses the tool again.
    const auto inBars = [&](int x, int y) {
        return y < view_.y + view_.height &&
               (x < view_.x || x >= view_.x + view_.width || y < view_.y);
    };
    const auto buttonChange = [&](const platform::Surface& a, const platform::Surface& b,
                                  Spot& centre) {
        std::int64_t sumX = 0, sumY = 0;
        int count = 0;
        for (int y = 0; y < a.Height() && y < b.Height(); ++y) {
            for (int x = 0; x < a.Width() && x < b.Width(); ++x) {
                if (!inBars(x, y) || a.Pixel(x, y) == b.Pixel(x, y)) continue;
                sumX += x;
                sumY += y;
                ++count;
            }
        }
        if (count < 20) return false;
        centre = Spot{static_cast<int>(sumX / count), static_cast<int>(sumY / count), count};
        return true;
    };
    Spot button;
    platform::Surface left;
    ASSERT_TRUE(PressUntil(
        {"key:Escape"},
        [&](const platform::Surface& p) {
            left = p;
            return buttonChange(chosen, p, button);
        },
        "the Trace button to change as the tool ended"));
    // Once the pointer is back over the view, the bars look as they did
    // while the tool was current.
    ASSERT_EQ(Input({At(button), "sleep:0.2", "button:1", "sleep:0.2", At(from)}), 0);
    ASSERT_TRUE(wxtest::WaitFor(
        [&] {
            platform::Surface again;
            Spot unused;
            return wxtest::SteadyScreen(wxtest::ScreenshotPath("trace_tool_button"), again) &&
                   !buttonChange(chosen, again, unused);
        },
        30))
        << "a click on the Trace button at " << button.x << "," << button.y
        << " did not choose the tool";

    // A click on the pad at (1,1) inch starts the trace (the grid snaps it
    // to the pad's centre), and the rubber band follows the pointer to the
    // pad at (3,2). The view may not have caught up with the last of quick
    // moves, so the pointer is moved there again until the band is seen
    // reaching it, as a user would. The band and the trace are looked for a
    // quarter and three quarters of the way along, off the grid's dots and
    // the cursor's cross.
    const int quarterX = from.x + (to.x - from.x) / 4;
    const int quarterY = from.y + (to.y - from.y) / 4;
    const int farX = from.x + 3 * (to.x - from.x) / 4;
    const int farY = from.y + 3 * (to.y - from.y) / 4;
    ASSERT_EQ(wxtest::Drive(
                  {Move(from.x + 3, from.y + 3), "sleep:0.2", At(from), "sleep:0.3", "button:1"}),
              0);
    platform::Surface picture;
    const auto lineAt = [&](int x, int y, const std::function<bool(Colour)>& colour) {
        return InkAround(picture, quarterX, quarterY, colour) > 0 &&
               InkAround(picture, x, y, colour) > 0;
    };
    ASSERT_TRUE(wxtest::WaitFor(
        [&] {
            return wxtest::Drive({Move(to.x + 3, to.y + 3), "sleep:0.2", At(to)}) == 0 &&
                   wxtest::SteadyScreen(wxtest::ScreenshotPath("trace_tool_band"), picture) &&
                   lineAt(farX, farY, IsInk) && !lineAt(farX, farY, IsGreen);
        },
        30))
        << "no rubber band from the first click to the pointer";
    // The second click inserts the trace (drawn in the layer's colour, a
    // tenth of an inch wide); Esc ends the polyline it would go on with.
    ASSERT_EQ(Input({"button:1"}), 0);
    ASSERT_TRUE(wxtest::WaitFor(
        [&] {
            return wxtest::SteadyScreen(wxtest::ScreenshotPath("trace_tool"), picture) &&
                   InkAround(picture, quarterX, quarterY, IsGreen) == 25 &&
                   InkAround(picture, farX, farY, IsGreen) == 25;
        },
        30))
        << "no trace drawn";
    // Esc ends the polyline the second click went on with. Then File > Save
    // by its keys, once the File menu is seen open. Now and then the menu's
    // S does not reach it: the menu is closed and chosen again (saving twice
    // does no harm) until the job's file changes.
    ASSERT_EQ(Input({"key:Escape"}), 0);
    const auto written = [&] { return wxtest::ReadBytes(job_) != original_; };
    ASSERT_TRUE(wxtest::WaitFor(
        [&] {
            platform::Surface closed;
            if (!wxtest::SteadyScreen(Shot("closed"), closed) ||
                !PressUntil(
                    {"key:alt+f"},
                    [&](const platform::Surface& p) {
                        return wxtest::CountChanged(closed, p) > 3000;
                    },
                    "the File menu") ||
                wxtest::Drive({"key:s"}) != 0)
                return false;
            if (wxtest::WaitFor(written, 8)) return true;
            wxtest::Drive({"key:Escape"});
            return false;
        },
        90))
        << "the job was not saved";
    // The program is ended with the test (File > Exit is another test's).

    const std::string saved = (work_ / "saved.txt").string();
    ASSERT_EQ(wxtest::RunDriver({"open", job_, "dump"}, saved), 0);
    // The same steps headless, at the pads' centres, in a view of the same size.
    const std::string size = std::to_string(view_.width) + "x" + std::to_string(view_.height);
    const std::string headless = (work_ / "headless.txt").string();
    ASSERT_EQ(wxtest::RunDriver({"--view",
                                 size,
                                 "load",
                                 (work_ / "marks.gbr").string(),
                                 "key",
                                 "Home",
                                 "key",
                                 "G",
                                 "command",
                                 "32819",
                                 "mouse",
                                 "move",
                                 "1000000,1000000",
                                 "mouse",
                                 "down",
                                 "1000000,1000000",
                                 "mouse",
                                 "up",
                                 "1000000,1000000",
                                 "mouse",
                                 "move",
                                 "3000000,2000000",
                                 "mouse",
                                 "down",
                                 "3000000,2000000",
                                 "mouse",
                                 "up",
                                 "3000000,2000000",
                                 "key",
                                 "Esc",
                                 "dump"},
                                headless),
              0);
    const std::vector<std::string> expected{"trace 1 D10 1000000 1000000 3000000 2000000"};
    EXPECT_EQ(TraceLines(headless), expected);
    EXPECT_EQ(TraceLines(saved), expected);
}

TEST_F(ViewToolsWindowTest, TheViewsKeysZoomAndShowHideAndColourALayerByTheirModifiers) {
    std::unique_ptr<wxtest::ProgramRun> program;
    const std::vector<Spot> pads = StartFitted(program);
    ASSERT_EQ(pads.size(), 4u);
    const int fitted = Spread(pads);
    ASSERT_GT(fitted, 200);
    // Page Down zooms out about the cursor (in the middle), Page Up back in.
    const auto spreadIs = [&](double factor) {
        return [this, fitted, factor](const platform::Surface& p) {
            return SpreadIs(SpotsIn(p, IsGreen), fitted, factor);
        };
    };
    EXPECT_TRUE(PressUntil({"key:Next"}, spreadIs(1 / kZoomStep), "the pads drawn smaller"));
    EXPECT_TRUE(PressUntil({"key:Prior"}, spreadIs(1), "the pads drawn at the fitted zoom"));
    // Shift+1 hides layer 1, and shows it again; Ctrl+Shift+1 gives it the
    // next colour. The keys are pressed and released at once: the modifiers
    // count as the key's event had them, not as the keyboard is later.
    EXPECT_TRUE(PressUntil(
        {"key:shift+1"}, [&](const platform::Surface& p) { return SpotsIn(p, IsColoured).empty(); },
        "layer 1 hidden"));
    EXPECT_TRUE(PressUntil(
        {"key:shift+1"},
        [&](const platform::Surface& p) { return SpotsIn(p, IsGreen).size() == 4; },
        "layer 1 shown again"));
    const auto otherColour = [](Colour c) { return IsColoured(c) && !IsGreen(c); };
    std::vector<Spot> recoloured;
    EXPECT_TRUE(PressUntil(
        {"key:ctrl+shift+1"},
        [&](const platform::Surface& p) {
            recoloured = SpotsIn(p, otherColour);
            return recoloured.size() == 4;
        },
        "layer 1 in another colour"));
    EXPECT_EQ(Spread(recoloured), fitted);
    wxtest::Drive({"shot:" + wxtest::ScreenshotPath("view_keys"), "screen:" + Shot("end")});
}

TEST_F(ViewToolsWindowTest, TheContextMenuOpensAtARightClickAndRunsItsChoice) {
    std::unique_ptr<wxtest::ProgramRun> program;
    const std::vector<Spot> pads = StartFitted(program);
    ASSERT_EQ(pads.size(), 4u);
    const int fitted = Spread(pads);
    platform::Surface before;
    ASSERT_TRUE(wxtest::SteadyScreen(Shot("before"), before));
    // The menu is a window of its own over the view: the display changes.
    platform::Surface menu;
    ASSERT_TRUE(PressUntil(
        {Move(CentreX(), CentreY()), "button:3"},
        [&](const platform::Surface& p) {
            menu = p;
            return wxtest::CountChanged(before, p) > 3000;
        },
        "the context menu"));
    wxtest::Drive({"screen:" + wxtest::ScreenshotPath("view_context_menu")});
    // Its fifth item is the current D code's Shape popup, opened to the right.
    ASSERT_EQ(Input({"key:Down", "key:Down", "key:Down", "key:Down", "key:Down", "key:Right"}), 0);
    AwaitChange(menu, "the Shape popup", "view_context_menu_shapes");
    // Back in the menu, the item above, Zoom Down, chosen with Enter.
    ASSERT_EQ(Input({"key:Left", "key:Up", "key:Return"}), 0);
    AwaitSpots(
        IsGreen, [&](const auto& s) { return SpreadIs(s, fitted, 1 / kZoomStep); },
        "the pads drawn smaller");
}

}  // namespace

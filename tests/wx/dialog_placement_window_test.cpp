// Where the program's windows open: a dialog opened from the frame's menu is
// centred on the frame, and a message box on the dialog it comes from, each
// time it opens (GTK and the window manager may place a window shown after
// the first elsewhere). The places are the client areas the display reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/wx/program_run.h"
#include "tests/wx/x_driver.h"

namespace {

namespace fs = std::filesystem;
using wxtest::ProgramRun;

// The standard output of a shell command.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    // Twice the centre, so that odd sizes compare exactly.
    int X2() const { return 2 * x + width; }
    int Y2() const { return 2 * y + height; }
};

int FieldOf(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + label.size());
}

// The client area on the screen of the newest shown window whose title
// matches the pattern (an extended regular expression of xdotool's).
std::optional<Area> ClientArea(const std::string& titlePattern) {
    const std::string ids = CommandOutput("xdotool search --onlyvisible --name '^" + titlePattern +
                                          "$' 2>/dev/null | sort -n | tail -n1");
    const long id = std::atol(ids.c_str());
    if (id <= 0) return std::nullopt;
    const std::string info = CommandOutput("xwininfo -id " + std::to_string(id) + " 2>/dev/null");
    Area area{FieldOf(info, "Absolute upper-left X:"), FieldOf(info, "Absolute upper-left Y:"),
              FieldOf(info, "Width:"), FieldOf(info, "Height:")};
    if (area.width <= 0 || area.height <= 0) return std::nullopt;
    return area;
}

// Whether the window comes to rest centred on the owner within the pixels,
// in the seconds; the last places seen go into where.
bool SettlesCentred(const std::string& window, const std::string& owner, int pixels,
                    std::string& where) {
    bool centred = false;
    wxtest::WaitFor(
        [&] {
            const std::optional<Area> a = ClientArea(window);
            const std::optional<Area> b = ClientArea(owner);
            if (!a || !b) return false;
            where = window + " at " + std::to_string(a->x) + "," + std::to_string(a->y) + " " +
                    std::to_string(a->width) + "x" + std::to_string(a->height) + ", " + owner +
                    " at " + std::to_string(b->x) + "," + std::to_string(b->y) + " " +
                    std::to_string(b->width) + "x" + std::to_string(b->height);
            centred = std::abs(a->X2() - b->X2()) <= 2 * pixels &&
                      std::abs(a->Y2() - b->Y2()) <= 2 * pixels;
            return centred;
        },
        10);
    return centred;
}

TEST(DialogPlacementWindow, DialogsAndTheirMessageBoxesOpenCentredOnTheirOwnerEveryTime) {
    const fs::path config =
        fs::temp_directory_path() / ("orbisect-placement-" + std::to_string(::getpid()));
    fs::remove_all(config);
    const std::string frame = "sample\\.bin - Orbisect";
    const std::string undo = "UNDO Memory \\(K bytes\\)";
    const std::string about = "About Orbisect";
    {
        ProgramRun program({std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.bin"}, config);
        ASSERT_TRUE(program.Started());
        ASSERT_EQ(wxtest::Drive({"wait:" + frame, "sleep:1"}), 0);
        std::string where;
        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // Setup > Max Undo Memory, from the frame.
            ASSERT_EQ(wxtest::Drive({"wait:" + frame, "key:alt+u", "key:u", "wait:" + undo}), 0);
            EXPECT_TRUE(SettlesCentred(undo, frame, 3, where)) << where;
            // A limit that is no number: the box that refuses it is captioned
            // with the program's name and centred on the dialog.
            ASSERT_EQ(wxtest::Drive({"key:ctrl+a", "type:x", "key:Return", "wait:Orbisect"}), 0);
            EXPECT_TRUE(SettlesCentred("Orbisect", undo, 3, where)) << where;
            if (round == 1) {
                ASSERT_EQ(
                    wxtest::Drive({"screen:" + wxtest::ScreenshotPath("placement_box_on_dialog")}),
                    0);
            }
            ASSERT_EQ(wxtest::Drive({"key:Return", "wait:" + undo, "key:Escape"}), 0);
            // Help > About, from the frame.
            ASSERT_EQ(wxtest::Drive({"wait:" + frame, "key:alt+h", "key:a", "wait:" + about}), 0);
            EXPECT_TRUE(SettlesCentred(about, frame, 3, where)) << where;
            if (round == 3) {
                ASSERT_EQ(
                    wxtest::Drive({"screen:" + wxtest::ScreenshotPath("placement_about_again")}),
                    0);
            }
            ASSERT_EQ(wxtest::Drive({"key:Escape"}), 0);
        }
        ASSERT_EQ(wxtest::Drive({"wait:" + frame, "key:alt+f", "sleep:1", "key:x"}), 0);
        EXPECT_EQ(program.WaitForExit(60), 0);
    }
    fs::remove_all(config);
}

}  // namespace

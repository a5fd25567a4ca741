// The program's one reset: after a job was loaded, viewed and edited, every
// module of every library is back where start-up left it, as File > New needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/options_file.h"
#include "app/startup.h"
#include "display/drawing_area.h"
#include "display/frame_marking.h"
#include "display/layer_painter.h"
#include "display/mask_buffer.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/undo.h"
#include "formats/fonts/text_render.h"
#include "formats/job/job_file.h"
#include "formats/load_driver.h"
#include "formats/nets/net_names.h"
#include "platform/core/paths.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/recording_shell.h"

namespace {

using namespace engine;

// One observed value of one module.
using Observation = std::pair<std::string, std::string>;

// Turns the state of many modules into a list of named texts and compares three such lists: one
// taken at the start, one after a simulated session and one after the reset. The lists are matched
// by index, so Observe must give the same entries in the same order on each call. A value has to
// differ after the session and equal the start again after the reset. A new entry in Observe
// therefore needs a matching change in UseTheProgram. The second test compares the raw option
// bytes with their initial image instead.
template <typename T>
std::string Text(const T& value) {
    // The stream keeps its default precision, so floating-point values are compared to six
    // significant digits. Observe casts several values to int first, because a one-byte type would
    // print as a character.
    std::ostringstream out;
    out << value;
    return out.str();
}
// Preferred over the template for points: Point{-5, 5} gives "-5,5", and the "marked" entry adds
// its flag to make "-5,5 1".
std::string Text(const Point& p) { return Text(p.x) + "," + Text(p.y); }
std::string Text(const Segment& s) {
    return Text(s.x1) + "," + Text(s.y1) + "," + Text(s.x2) + "," + Text(s.y2);
}

class ModuleResetTest : public ::testing::Test {
  protected:
    // The reset also runs before the first observation, so the starting list does not depend on
    // what an earlier test in the same process left in the globals. If StartApp fails, the
    // assertion leaves SetUp and the test body is skipped.
    void SetUp() override {
        ASSERT_TRUE(app::StartApp());
        app::ResetAppModules();
    }
    // Runs while the temporary folder still exists, since members are destroyed after TearDown.
    // The session makes a subfolder of it the current folder, and the reset moves away from there
    // before it is deleted.
    void TearDown() override { app::ResetAppModules(); }

    // The job as its file holds it (options, layers, apertures, elements,
    // the saved view), then the state of the modules the file leaves out.
    std::vector<Observation> Observe(const std::string& name) {
        // Each call in a test passes its own file name, so the text read back can't be one that an
        // earlier observation wrote.
        const std::string path = folder.Path() + "/" + name;
        // A failed save is only an EXPECT because gtest's ASSERT macros can't be used in a
        // function that returns a value.
        EXPECT_TRUE(formats::LoadOrSaveJob(path.c_str(), false, 0, nullptr));
        const std::string saved = testsupport::TempFolder::Read(path);
        // The bytes are copied into a string by iterator range, so embedded zeros are kept and
        // later changes to the options don't reach an observation already taken.
        const auto options = gOptions.Bytes();
        return {
            {"job file", saved},
            {"options", std::string(options.begin(), options.end())},
            {"unit system", Text(static_cast<int>(gMetricUnits)) + " " + Text(gUnitsPerUserUnit)},
            {"messages mode", Text(static_cast<int>(gMessagesMode))},
            {"highest layer shown", Text(gHighestLayerShown)},
            {"current layer", Text(gCurrentLayer)},
            {"layer 1 name", gLayerTable[1].name},
            {"D codes", Text(gDCodeCount)},
            {"undo steps", Text(gUndoStack.size())},
            {"cursor", Text(gCursorPos)},
            {"marked", Text(gMarkedPos) + " " + Text(static_cast<int>(gPositionMarked))},
            {"view centre", Text(gViewCentre)},
            {"visible window", Text(gVisibleWindow)},
            {"client size", Text(gClientSize)},
            {"zoom", Text(gZoom)},
            {"pixels per mm", Text(gPixelsPerMm.x) + "," + Text(gPixelsPerMm.y)},
            {"base scale", Text(display::gBaseScale.x) + "," + Text(display::gBaseScale.y)},
            {"drawing area", Text(display::gDrawingAreaSize)},
            {"layer mask", Text(display::gLayerMask.data != nullptr)},
            {"frame marking", Text(static_cast<int>(display::gFrameMarkMode))},
            {"overlays", Text(static_cast<int>(display::gOverlaysShown))},
            {"input file", formats::gInputFileName},
            {"net names", Text(formats::gNetNames.Count())},
            {"add text", formats::gTextString},
            {"current folder", platform::CurrentFolder()},
            {"options file locked", Text(app::gOptionsFileLocked)},
        };
    }

    // A job as a session leaves it: a file loaded, an undo step, the options,
    // the view and the settings of several modules changed.
    void UseTheProgram() {
        // With four decimals in inches, X10000 is 1 inch and X5000Y5000 is 0.5 inch each way. The
        // file draws one trace with D10 and flashes the macro aperture D11 once, so the load
        // brings in both elements and D codes.
        const std::string board = folder.Write(
            "board/top.gbr",
            "%FSLAX24Y24*%%MOIN*%%AMBOX*21,1,0.1,0.1,0,0,0*%%ADD10C,0.01*%%ADD11BOX*%\n"
            "D10*X0Y0D02*X10000Y0D01*D11*X5000Y5000D03*M02*\n");
        gLayerTable[0].name = board;
        // An assertion that fails in this helper leaves only the helper. The test goes on, and the
        // settings skipped below then show up as "not changed by the session".
        ASSERT_TRUE(formats::LoadFilesIntoLayers(0, 0));
        ASSERT_GT(gHighestLayerShown, 0);
        ASSERT_TRUE(platform::SetCurrentFolder(folder.Path() + "/board"));

        gOptions.gUnitIndex() = 3;
        // Setting the index changes only the option; this call brings the unit values that Observe
        // reads into line with it.
        ApplyUnitSystem();
        gOptions.gColorPalette()[0] = 0x123456;
        gMessagesMode = kBatchMessages;
        gCurrentLayer = 7;
        gMarkedPos = Point{-5, 5};
        gPositionMarked = 1;
        // The drawing area, masks, base scale and zoom are each observed, so none of these view
        // steps can be dropped without failing the check that the session changed them.
        gPixelsPerMm = PointD{10.0, 10.0};
        display::ResizeDrawingArea(300, 200, 0);
        ASSERT_TRUE(display::AllocateScreenMasks());
        display::UpdateBaseScale();
        display::ZoomToShowAll();
        gCursorPos = Point{1234, 5678};
        display::gFrameMarkMode = 2;
        display::gOverlaysShown = 1;
        formats::gTextString = "REV A";
        formats::gNetNames.Intern("GND");
        // The two calls bracket one saved element as an undo step, which makes the size of the
        // undo stack differ from the start.
        BracketUndoStep(true);
        SaveElementForUndo();
        BracketUndoStep(false);
        app::gOptionsFileLocked = true;
    }

    testsupport::RecordingShell shell;
    testsupport::TempFolder folder;
};

TEST_F(ModuleResetTest, AUsedJobResetIsTheJobOfStartUp) {
    const std::vector<Observation> atStart = Observe("start.job");
    UseTheProgram();
    const std::vector<Observation> used = Observe("used.job");
    app::ResetAppModules();
    const std::vector<Observation> reset = Observe("reset.job");

    // Must stop the test on a mismatch, because the loop indexes the lists side by side.
    ASSERT_EQ(reset.size(), atStart.size());
    for (std::size_t i = 0; i < atStart.size(); ++i) {
        // The session changed what is compared, so that the check means something.
        EXPECT_NE(used[i].second, atStart[i].second)
            << "not changed by the session: " << used[i].first;
        EXPECT_EQ(reset[i].second, atStart[i].second) << "not reset: " << reset[i].first;
    }
}

TEST_F(ModuleResetTest, TheOptionsAreTheirDefaultsAfterAReset) {
    // The accessors return references, so these assignments write straight into the options.
    // ApplyUnitSystem isn't needed, since only the option bytes are compared.
    gOptions.gUnitIndex() = 2;
    gOptions.gUndoLimit() = 17;
    gOptions.gColorPalette()[3] = 0xABCDEF;
    app::ResetAppModules();
    const auto initial = ProgramOptions::InitialImage();
    const auto bytes = gOptions.Bytes();
    // The form with four iterators also fails when the two lengths differ.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), initial.begin(), initial.end()));
}

}  // namespace

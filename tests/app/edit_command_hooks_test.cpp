// The services the tools and the unit conversion reach through hooks: the
// frame-sized pad, the screen calibration from the dragged frame, and the
// dialog lengths scaled by a unit conversion.
#include "app/commands/edit_command_hooks.h"

#include <gtest/gtest.h>

#include <string>

#include "app/commands/arc_conversion.h"
#include "app/tools/tool_command_hooks.h"
#include "display/viewport.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/fill/f_traces.h"
#include "formats/job/job_file_hooks.h"
#include "tests/app/edit_fixture.h"

namespace {

// Installs the hooks and then calls them directly, with the frame, the screen density or the unit
// conversion set up in the engine's globals beforehand. The results are read from the pad
// register, the stored calibration, the boxes the shell recorded and the dialog lengths. The
// calibration depends on the order of its setup: the density first, then the base scale derived
// from it, then the zoom.
class EditCommandHooksTest : public testsupport::EditCommandTest {
  protected:
    void SetUp() override {
        EditCommandTest::SetUp();
        app::InstallEditCommandHooks();
    }
};

TEST_F(EditCommandHooksTest, AFrameSizedPadTakesARectangleOfTheBoxAtItsCentre) {
    // The second box names its corners in reverse and must give the same pad as the first. The
    // third has no width, so no pad can be made from it.
    struct Case {
        engine::Segment box;
        bool made;
    } cases[] = {
        {{0, 0, 20000, 10000}, true},
        {{20000, 10000, 0, 0}, true},
        {{5000, 0, 5000, 10000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.x1);
        engine::ElementRegister pad;
        ASSERT_EQ(app::MakeRectanglePadHook(&pad, c.box), c.made);
        // A refused box leaves no pad to examine.
        if (!c.made) continue;
        EXPECT_EQ(pad.kind, engine::kPadKind);
        // The centre of the box: half of 20000 and half of 10000.
        EXPECT_EQ(pad.segment.Start(), (engine::Point{10000, 5000}));
        const engine::ApertureSlot& slot = engine::gApertureSlots[pad.aperture];
        EXPECT_EQ(slot.shape.type, engine::kRectangleShape);
        EXPECT_EQ(slot.shape.sizeX, 20000);
        EXPECT_EQ(slot.shape.sizeY, 10000);
        // The aperture made for the pad also becomes the current D code.
        EXPECT_EQ(engine::CurrentDCode(), slot.dcode);
    }
}

// At 96 pixels per inch on screen and as the display reports: the frame of
// the width asked is the density now, a wider one proposes more pixels.
TEST_F(EditCommandHooksTest, CalibrationKeepsTheProposalUnlessTheDisplayReportsIt) {
    // storedX and storedY are pixels per millimetre, with 0.0 where no calibration of its own is
    // stored. A frame of 2500000 against the asked 2000000 gives 96 * 1.25 = 120 pixels per inch
    // across. Height stays at 96, yet both axes are stored once one of them differs.
    struct Case {
        const char* name;
        engine::Segment frame;  // mils
        double storedX;
        double storedY;
        std::string box;
    } cases[] = {
        {"as the display reports",
         {0, 0, 2000000, 2000000},
         0.0,
         0.0,
         "Pixels per inch: 96 X 96 (Windows reports 96 X 96)"},
        {"a quarter wider",
         {0, 0, 2500000, 2000000},
         120.0 / 25.4,
         96.0 / 25.4,
         "You must restart Orbisect for changes to take effect\nPixels per inch: 96 X 96 -> "
         "120 X 96 (Windows reports 96 X 96)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseUnits(0);
        // Set again for each case, so that the second does not start from a density proposed by
        // the first.
        engine::gPixelsPerMm = {96.0 / 25.4, 96.0 / 25.4};
        display::UpdateBaseScale();
        display::SetZoom(1.0);
        engine::gFrame = c.frame;
        app::CalibrateScreenHook();
        EXPECT_NEAR(engine::gOptions.gCalibratedPixelsPerMm()[0], c.storedX, 1e-9);
        EXPECT_NEAR(engine::gOptions.gCalibratedPixelsPerMm()[1], c.storedY, 1e-9);
        EXPECT_EQ(Shell().LastInfoBox(), c.box);
    }
}

TEST_F(EditCommandHooksTest, AFrameWithoutAWidthOrHeightCalibratesNothing) {
    engine::gPixelsPerMm = {96.0 / 25.4, 96.0 / 25.4};
    display::UpdateBaseScale();
    display::SetZoom(1.0);
    // A value that differs from the screen's 96 / 25.4, about 3.78, so any write by the hook would
    // show.
    engine::gOptions.gCalibratedPixelsPerMm()[0] = 4.0;
    engine::gOptions.gCalibratedPixelsPerMm()[1] = 4.0;
    // The first frame has no width and the second has equal y values, so each leaves one axis
    // without a length to measure. The stored values must stay and an error must be reported.
    for (const engine::Segment frame :
         {engine::Segment{0, 0, 0, 2000000}, engine::Segment{0, 5, 2000000, 5}}) {
        engine::gFrame = frame;
        app::CalibrateScreenHook();
        EXPECT_EQ(engine::gOptions.gCalibratedPixelsPerMm()[0], 4.0);
        EXPECT_EQ(engine::gOptions.gCalibratedPixelsPerMm()[1], 4.0);
        EXPECT_FALSE(Shell().LastErrorBox().empty());
    }
}

TEST_F(EditCommandHooksTest, AUnitConversionScalesTheDialogLengths) {
    app::gChordLength = 4000;
    engine::gSwellAmount = -1000;
    engine::gPolygonTolerance = 500;
    // The conversion has to be set before the hook runs, because the hook takes no factor of its
    // own.
    engine::SetUnitConversion(true, true);  // an inch job to metric units
    formats::ConvertDialogLengthsHook();
    // Going from inch to metric multiplies by 2.54: 4000 becomes 10160, -1000 becomes -2540 with
    // its sign kept, and 500 becomes 1270.
    EXPECT_EQ(app::gChordLength, 10160);
    EXPECT_EQ(engine::gSwellAmount, -2540);
    EXPECT_EQ(engine::gPolygonTolerance, 1270u);
}

}  // namespace

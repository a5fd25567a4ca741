/*
 * Switches the coordinate read-outs between absolute, relative and polar, and moves all data to a
 * new absolute origin. SetMeasuring sets the edge option, then calls SetRelativeCoordinates, which
 * keeps or restores the origin and hands it to SetRelativeOrigin. The rubber band is taken off the
 * screen before the origin or the polar bit changes and drawn again afterwards. ShiftAllData works
 * apart from this: it checks the whole move first, then records it for undo and applies one
 * translation everywhere.
 */
#include "app/tools/measuring.h"

#include <algorithm>
#include <cstdlib>

#include "app/commands/command_ids.h"
#include "app/tools/pad_edge.h"
#include "app/tools/rubber_band.h"
#include "app/tools/tool_picks.h"
#include "app/tools/tool_state.h"
#include "app/ui/frame_bars.h"
#include "app/ui/main_frame.h"
#include "app/ui/view_window.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/block_lists.h"
#include "engine/job/element_database.h"
#include "engine/job/extents.h"
#include "engine/job/undo.h"

namespace app {

engine::Point gRelativeOrigin;
std::uint8_t gRelativeOn = 0;
engine::Point gKeptRelativeOrigin;
bool gRelativeRequested = false;

namespace {

using engine::Point;
using engine::Segment;

constexpr int kXCaptionControl = 1278;
constexpr int kYCaptionControl = 1279;

std::uint8_t OptionBits() { return engine::gOptions.gToolOptions(); }

void SetOptionBit(std::uint8_t bit, bool on) {
    const std::uint8_t bits = OptionBits();
    engine::gOptions.gToolOptions() =
        static_cast<std::uint8_t>(on ? bits | bit : bits & static_cast<std::uint8_t>(~bit));
}

void SetPolarBit(bool on) {
    gRubberBand.Draw(false);
    gRubberBand.mode = static_cast<std::uint8_t>(on ? gRubberBand.mode | kPolarBit
                                                    : gRubberBand.mode & ~kPolarBit);
    // With no stroke running, the polar bit alone makes the mode non-zero, so the band is then
    // drawn too.
    if (gRubberBand.mode != 0) gRubberBand.Draw(true);
}

// The box moved by offset stays within the coordinate limit.
bool ShiftKeepsInRange(const Segment& box, const Point& offset) {
    // The sums are made in 64 bits, because a coordinate and an offset near the 32-bit limit would
    // overflow before they could be compared.
    const auto inside = [](std::int64_t v) { return std::llabs(v) <= engine::kCoordinateLimit; };
    return inside(std::int64_t{box.x1} + offset.x) && inside(std::int64_t{box.x2} + offset.x) &&
           inside(std::int64_t{box.y1} + offset.y) && inside(std::int64_t{box.y2} + offset.y);
}

bool AnyLayer(int) { return true; }

}  // namespace

void SetRelativeOrigin(std::int32_t x, std::int32_t y) {
    const bool drawn = gRubberBand.mode != 0;
    if (drawn) gRubberBand.Draw(false);
    gRelativeOrigin = Point{x, y};
    UpdatePadEdgeModel();
    if (drawn) gRubberBand.Draw(true);
}

void SetRelativeCoordinates(bool on) {
    if (on) {
        gRelativeRequested = true;
        if ((OptionBits() & kAutosetRelativeOriginBit) != 0)
            gKeptRelativeOrigin = engine::gCursorPos;
        SetRelativeOrigin(gKeptRelativeOrigin.x, gKeptRelativeOrigin.y);
    } else {
        // Only a relative display that was on has an origin to keep; without the test a second
        // switch-off would overwrite the kept origin with (0, 0).
        if (gRelativeOn != 0) gKeptRelativeOrigin = gRelativeOrigin;
        SetRelativeOrigin(0, 0);
    }
    gRelativeOn = on ? 1 : 0;
    UpdateCoordinateCaptions();
}

void SetMeasuring(bool on) {
    const bool fromEdge = gCurrentTool == kDistanceFromEdgeCommand;
    if (on && fromEdge) {
        engine::ElementRegister nearest;
        // With no element found, the return comes before the option, origin or polar bit has been
        // touched.
        if (!FindNearestForTool(nearest, 2, true, false)) {
            engine::ShowStatus("\aNothing found");
            return;
        }
    } else if (on) {
        gKeptRelativeOrigin = engine::gCursorPos;
    }
    // The bit must be set before the refresh, since UpdatePadEdgeModel returns at once without it.
    SetOptionBit(kMeasureFromEdgeBit, fromEdge);
    if (fromEdge) UpdatePadEdgeModel();
    SetRelativeCoordinates(on);
    SetPolarBit(on);
    UpdateCoordinateCaptions();
}

void TogglePolarDisplay() {
    SetPolarBit(!gRubberBand.Polar());
    UpdateCoordinateCaptions();
    FocusView();
}

const char* CoordinateCaption(int which) {
    static const char* const kCaptions[4][2] = {
        {"X:", "Y:"}, {"dx:", "dy:"}, {"R:", "A:"}, {"dr:", "da:"}};
    // Polar counts 2 and relative 1: polar with relative off is row 2, "R:" and "A:", and both
    // together row 3.
    const int mode = (gRubberBand.Polar() ? 2 : 0) + (gRelativeOn != 0 ? 1 : 0);
    return kCaptions[mode][which != 0 ? 1 : 0];
}

void UpdateCoordinateCaptions() {
    CMainFrame* frame = MainFrame();
    CFrameBar* bar = frame != nullptr ? frame->DialogBar(kScreenBarId) : nullptr;
    if (bar == nullptr) return;
    if (ui::Window* x = bar->FindItem(kXCaptionControl)) x->SetText(CoordinateCaption(0));
    if (ui::Window* y = bar->FindItem(kYCaptionControl)) y->SetText(CoordinateCaption(1));
}

void ShiftAllData(const Point& offset, bool undoing) {
    engine::WaitCursorScope wait;
    // The data and the view's points, before anything moves.
    Segment data;
    engine::LayersExtent(data, AnyLayer, false, false, false);
    // With the cursor at (300, 200) passed as offset, the shift is (-300, -200) and the cursor
    // lands on (0, 0). An undo passes the recorded offset, which is already the shift back, and so
    // uses it unchanged.
    const Point shift = undoing ? offset : Point{} - offset;
    for (const Segment& box : {data,
                               Segment{engine::gCursorPos.x, engine::gCursorPos.y,
                                       engine::gMarkedPos.x, engine::gMarkedPos.y},
                               engine::gFrame}) {
        if (!ShiftKeepsInRange(box, shift)) {
            engine::ShowMessage(true, "The data cannot be moved that far");
            return;
        }
    }
    if (!undoing) {
        engine::MarkDocumentModified();
        engine::BracketUndoStep(true);
        engine::SaveUndoSnapshot(engine::kUndoSnapshotDataShift, &offset);
        engine::BracketUndoStep(false);
    }
    // The layer moves and the ApplyTranslation calls below take their shift from this global, so
    // it must be set before them.
    engine::gTranslation = shift;
    for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer)
        engine::MoveLayerByTranslation(layer);
    engine::gCursorPos.ApplyTranslation();
    engine::gMarkedPos.ApplyTranslation();
    engine::gFrame.ApplyTranslation();
    engine::gVisibleWindow.ApplyTranslation();
    engine::gViewCentre.ApplyTranslation();
    engine::RequestViewRedraw();
}

void ResetMeasuringState() {
    gRelativeOrigin = Point{};
    gRelativeOn = 0;
    gKeptRelativeOrigin = Point{};
    gRelativeRequested = false;
}

}  // namespace app

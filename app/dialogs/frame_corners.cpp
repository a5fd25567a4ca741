/*
 * Edits one rectangle, the frame or the workspace, as four numbers in user units. Load turns an
 * internal rectangle into those numbers, when the dialog is constructed and again when a button
 * fetches another rectangle, and DoDataExchange carries them between the members and the edits.
 * The stored rectangle stays as it is until OK, which converts the numbers back and hands them to
 * ApplyFrameOrWorkspace.
 */
#include "app/dialogs/frame_corners.h"

#include <algorithm>
#include <cmath>

#include "app/commands/document_job.h"
#include "app/commands/selection_rule.h"
#include "app/dialogs/data_checks.h"
#include "app/ui/view_window.h"
#include "display/frame_marking.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

// In internal units, like the rectangles it stands beside; Load converts it.
constexpr engine::Segment kDefaultRectangle{0, 0, 26000000, 20000000};

engine::Segment Workspace() {
    const auto ws = engine::gOptions.gWorkspace();
    return engine::Segment{ws.X1(), ws.Y1(), ws.X2(), ws.Y2()};
}

}  // namespace

CFrameCorners::CFrameCorners(bool workspace) : ui::Dialog(kTemplate), workspace_(workspace) {
    Load(workspace ? Workspace() : engine::gFrame);
}

void CFrameCorners::Load(const engine::Segment& box) {
    x1 = engine::InternalToUser(box.x1);
    y1 = engine::InternalToUser(box.y1);
    x2 = engine::InternalToUser(box.x2);
    y2 = engine::InternalToUser(box.y2);
}

bool CFrameCorners::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    if (workspace_) SetText("Workspace");
    Item(kAroundOtherButton).SetText(workspace_ ? "Around &Frame" : "Around &Workspace");
    Item(kAroundDataButton).Enable(AnyLayerHoldsElements());
    return true;
}

void CFrameCorners::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kX1Edit, x1);
    DdvCoordinate(dx, kX1Edit, x1);
    ui::DdxText(dx, kX1Edit + 1, y1);
    DdvCoordinate(dx, kX1Edit + 1, y1);
    ui::DdxText(dx, kX1Edit + 2, x2);
    DdvCoordinate(dx, kX1Edit + 2, x2);
    ui::DdxText(dx, kX1Edit + 3, y2);
    DdvCoordinate(dx, kX1Edit + 3, y2);
}

void CFrameCorners::OnOK() {
    // A failed exchange leaves the dialog open and the stored rectangle untouched.
    if (!UpdateData(true)) return;
    ApplyFrameOrWorkspace(engine::Segment{engine::UserToInternal(x1), engine::UserToInternal(y1),
                                          engine::UserToInternal(x2), engine::UserToInternal(y2)},
                          workspace_);
    EndDialog(ui::IDOK);
}

void CFrameCorners::OnCommand(int id, ui::Notify code) {
    if (code != ui::Notify::Clicked ||
        (id != kAroundDataButton && id != kAroundOtherButton && id != kDefaultButton)) {
        ui::Dialog::OnCommand(id, code);
        return;
    }
    if (id == kAroundDataButton) {
        Load(ExtentOfShownData());
    } else if (id == kAroundOtherButton) {
        Load(workspace_ ? engine::gFrame : Workspace());
    } else {
        Load(kDefaultRectangle);
    }
    // Load changes the members alone; this writes them to the edits, replacing whatever was typed
    // there.
    UpdateData(false);
}

void ApplyFrameOrWorkspace(engine::Segment box, bool workspace) {
    // Read before anything is stored, since a collapsed side borrows its size from here.
    const engine::Segment old = workspace ? Workspace() : engine::gFrame;
    if (box.x1 > box.x2) std::swap(box.x1, box.x2);
    if (box.y1 > box.y2) std::swap(box.y1, box.y2);
    // With x1 = x2 = 5000000 and an old width of 26000000, x2 becomes 31000000. The sum is made in
    // 64 bits so that it can't overflow before it is capped at the coordinate limit.
    if (box.x1 == box.x2)
        box.x2 = static_cast<std::int32_t>(std::min<std::int64_t>(
            std::int64_t{box.x1} + (old.x2 - old.x1), engine::kCoordinateLimit));
    if (box.y1 == box.y2)
        box.y2 = static_cast<std::int32_t>(std::min<std::int64_t>(
            std::int64_t{box.y1} + (old.y2 - old.y1), engine::kCoordinateLimit));
    if (!workspace) {
        display::SetFrameRect(box);
        return;
    }
    auto ws = engine::gOptions.gWorkspace();
    ws.X1() = box.x1;
    ws.Y1() = box.y1;
    ws.X2() = box.x2;
    ws.Y2() = box.y2;
    UpdateScrollBars();
}

}  // namespace app

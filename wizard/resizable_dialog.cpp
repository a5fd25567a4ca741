#include "wizard/resizable_dialog.h"

#include <cmath>
#include <limits>

#include "platform/ui/backend.h"

namespace wizard {

namespace {

constexpr int kGripSize = 13;

// near / (extent - near); infinite for a control at the far edge.
double Ratio(int nearEdge, int extent) {
    const int beyond = extent - nearEdge;
    return beyond > 0 ? static_cast<double>(nearEdge) / beyond
                      : std::numeric_limits<double>::infinity();
}

// One axis of a rectangle: its near edge and its length.
void Follow(int mode, double ratio, int extent, int delta, int& nearEdge, int& length) {
    switch (mode) {
        case kAnchorStretch:
            length += delta;
            break;
        case kAnchorMove:
            nearEdge += delta;
            break;
        case kAnchorProportional:
            // The share is cut to whole pixels; a hair is added so that a
            // share that is whole (half of an even width) is not cut below.
            nearEdge = std::isinf(ratio) ? extent
                                         : static_cast<int>(extent * ratio / (ratio + 1.0) + 1e-9);
            break;
        default:
            break;
    }
}

}  // namespace

ui::Rect AnchoredRect(const ControlAnchor& anchor, int width, int height, int dx, int dy) {
    ui::Rect rect = anchor.rect;
    Follow(anchor.horizontal, anchor.ratioX, width, dx, rect.x, rect.width);
    Follow(anchor.vertical, anchor.ratioY, height, dy, rect.y, rect.height);
    return rect;
}

CResizableDialog::CResizableDialog(int templateId, ui::Window* parent)
    : ui::Dialog(templateId, parent) {}

bool CResizableDialog::OnInitDialog() {
    const bool result = ui::Dialog::OnInitDialog();
    // The client size the dialog is shown with (a backend's layout may
    // differ from the template's).
    lastRect_ = ui::Rect{0, 0, GetRect().width, GetRect().height};
    minWidth_ = lastRect_.width;
    minHeight_ = lastRect_.height;
    if (FindItem(kSizeGripId) == nullptr) {
        ui::Picture& grip = AddChild<ui::Picture>(kSizeGripId);
        grip.SetImage("size_grip");
        grip.MoveWindow(ui::Rect{lastRect_.width - kGripSize, lastRect_.height - kGripSize,
                                 kGripSize, kGripSize});
        ui::AttachPeers(grip);
    }
    AddAnchor(kSizeGripId, kAnchorMove, kAnchorMove, true);
    initialized_ = true;
    return result;
}

void CResizableDialog::AddAnchor(int id, int horizontal, int vertical, bool excludeFromErase) {
    const ui::Window* control = FindItem(id);
    if (control == nullptr) return;
    ControlAnchor anchor;
    anchor.id = id;
    anchor.horizontal = horizontal;
    anchor.vertical = vertical;
    anchor.rect = control->GetRect();
    anchor.excludeFromErase = excludeFromErase;
    if (horizontal == kAnchorProportional) anchor.ratioX = Ratio(anchor.rect.x, lastRect_.width);
    if (vertical == kAnchorProportional) anchor.ratioY = Ratio(anchor.rect.y, lastRect_.height);
    anchors_.push_back(anchor);
}

void CResizableDialog::SetResizable(bool allowX, bool allowY) {
    resizeX_ = allowX;
    resizeY_ = allowY;
}

void CResizableDialog::HideSizeGrip() {
    if (ui::Window* grip = FindItem(kSizeGripId)) grip->Show(false);
}

ui::SizeLimits CResizableDialog::GetSizeLimits() const {
    ui::SizeLimits limits;
    if (!initialized_) return limits;
    limits.minWidth = minWidth_;
    limits.minHeight = minHeight_;
    if (!resizeX_) limits.maxWidth = minWidth_;
    if (!resizeY_) limits.maxHeight = minHeight_;
    return limits;
}

void CResizableDialog::OnSize(int cx, int cy) {
    ui::Dialog::OnSize(cx, cy);
    if (anchors_.empty()) return;
    const int dx = cx - lastRect_.width;
    const int dy = cy - lastRect_.height;
    for (ControlAnchor& anchor : anchors_) {
        ui::Window* control = FindItem(anchor.id);
        if (control == nullptr) continue;
        const ui::Rect rect = AnchoredRect(anchor, cx, cy, dx, dy);
        // A toolkit's own layout may have moved the control meanwhile: it is
        // put where its anchor says whenever it is elsewhere.
        if (rect != control->GetRect()) control->MoveWindow(rect);
        anchor.rect = rect;
    }
    lastRect_ = ui::Rect{0, 0, cx, cy};
}

}  // namespace wizard

// A dialog whose controls keep to its edges while the user resizes it. Each
// anchored control, on each axis, stays put, stretches its far edge, moves
// with the far edge, or keeps its size and its place in proportion; a grip
// sits in the bottom-right corner. The dialog never gets smaller than it
// opened, and an axis that is not resizable stays at that size.
#pragma once

#include <vector>

#include "platform/ui/dialog.h"

namespace wizard {

enum AnchorMode : int {
    kAnchorFixed = 0,
    kAnchorStretch = 1,
    kAnchorMove = 2,
    kAnchorProportional = 3,
};

struct ControlAnchor {
    int id = 0;
    int horizontal = kAnchorFixed;
    int vertical = kAnchorFixed;
    ui::Rect rect;  // where the control was put last, in client pixels
    bool excludeFromErase = false;
    // For proportional anchors: near edge over what lies beyond it.
    double ratioX = 0;
    double ratioY = 0;
};

// Where an anchored control goes when the dialog grew by (dx, dy) to a
// client size of width x height.
ui::Rect AnchoredRect(const ControlAnchor& anchor, int width, int height, int dx, int dy);

inline constexpr int kSizeGripId = 17733;

class CResizableDialog : public ui::Dialog {
  public:
    explicit CResizableDialog(int templateId, ui::Window* parent = nullptr);

    // Anchors a control of the dialog as it stands now; a missing id is skipped.
    void AddAnchor(int id, int horizontal, int vertical, bool excludeFromErase);
    void SetResizable(bool allowX, bool allowY);
    void HideSizeGrip();

    const std::vector<ControlAnchor>& Anchors() const { return anchors_; }
    ui::SizeLimits GetSizeLimits() const override;

  protected:
    // Takes the size the dialog opened with and puts the grip in; a derived
    // dialog calls it before it adds its anchors.
    bool OnInitDialog() override;
    void OnSize(int cx, int cy) override;

  private:
    std::vector<ControlAnchor> anchors_;
    ui::Rect lastRect_;
    int minWidth_ = 0;
    int minHeight_ = 0;
    bool resizeX_ = true;
    bool resizeY_ = true;
    bool initialized_ = false;
};

}  // namespace wizard

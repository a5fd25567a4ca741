// Setup > Frame > Corners... and Setup > Workspace...: the four corners of
// the frame or of the workspace in user units, with buttons that take them
// from the data shown, from the other rectangle, or from the default.
#pragma once

#include "engine/geometry/segment.h"
#include "platform/ui/dialog.h"

namespace app {

class CFrameCorners : public ui::Dialog {
  public:
    static constexpr int kTemplate = 402;
    static constexpr int kX1Edit = 1283;  // then Y1, X2, Y2
    static constexpr int kAroundDataButton = 1604;
    static constexpr int kAroundOtherButton = 1010;
    static constexpr int kDefaultButton = 1011;

    // workspace: the dialog edits the workspace, else the frame.
    explicit CFrameCorners(bool workspace);

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // user units

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    void Load(const engine::Segment& box);
    bool workspace_;
};

// The box normalised; a zero width or height keeps the old one's; then the
// frame (SetFrameRect) or the workspace (with the scroll bars) takes it.
void ApplyFrameOrWorkspace(engine::Segment box, bool workspace);

}  // namespace app

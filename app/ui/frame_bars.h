// The main frame's five dialog bars (Screen, Visibility, Layers, Current
// Element, Selection): their controls' commands and the idle update that
// makes them follow the program's state.
#pragma once

#include "platform/ui/dialog.h"

namespace app {

class CMainFrame;

// The dialog templates of the bars.
inline constexpr int kScreenBarTemplate = 135;
inline constexpr int kVisibilityBarTemplate = 103;
inline constexpr int kLayersBarTemplate = 205;
inline constexpr int kCurrentBarTemplate = 204;
inline constexpr int kSelectionBarTemplate = 203;

// Controls of the bars that are fields, not commands.
inline constexpr int kUnitsCombo = 32934;
inline constexpr int kCursorXReadout = 1272;
inline constexpr int kCursorYReadout = 1273;
inline constexpr int kZoomEdit = 1739;
inline constexpr int kGridUnitsButton = 32790;
inline constexpr int kLayerList = 1256;
inline constexpr int kLayerCombo = 1248;
inline constexpr int kDCodeEdit = 1249;
inline constexpr int kShapeLabel = 1302;
inline constexpr int kNetCombo = 1250;
inline constexpr int kSpecialSelectionCombo = 1119;

// Guards the bars' field edits, so that a change made while one is applied
// does not apply another.
extern std::uint8_t gBarEditBusy;
// Set while the net combo has the focus.
extern std::uint8_t gNetComboFocused;

class CFrameBar : public ui::Dialog {
  public:
    CFrameBar(int templateId, int barId, CMainFrame& frame);

    int BarId() const { return barId_; }

    // The field's value applied (Enter or leaving it); false for a control
    // that is not a field of this bar.
    bool ApplyField(int controlId);

  protected:
    bool OnInitDialog() override;
    void OnCommand(int id, ui::Notify code) override;
    // Enter and Esc belong to the frame: a bar has no default button.
    void OnOK() override {}
    void OnCancel() override {}

  private:
    int barId_;
    CMainFrame& frame_;
};

// The idle update of every bar of the frame.
void UpdateFrameBars(CMainFrame& frame);

// The zoom typed in the Screen bar applied when the view allows it; false
// for a text that is not an allowed zoom.
bool ApplyZoomText(const std::string& text);

}  // namespace app

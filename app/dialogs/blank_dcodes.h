// Blank D Codes: the D codes in use, split between a list of the visible ones
// and a list of the blanked ones (whose elements are not drawn); OK blanks
// and unblanks them as the lists say and reports how many changed.
#pragma once

#include "platform/ui/dialog.h"

namespace ui {
class ListBox;
}

namespace app {

inline constexpr int kBlankDCodesTemplate = 191;
inline constexpr int kVisibleDCodesList = 1330;
inline constexpr int kBlankDCodesList = 1331;
inline constexpr int kUnblankButton = 1332;  // "<-----"
inline constexpr int kBlankButton = 1333;    // "----->"

// mode < 0 toggles the D code's blanking (true); 1 blanks it and 0 unblanks
// it, false when it already was so. False for a D code that is not defined.
bool SetDCodeBlanked(int mode, int dcode);

// The selected items of from, last first, each added to to and deleted from
// from; with nothing selected a warning beep.
void MoveSelectedListItems(ui::ListBox& from, ui::ListBox& to);

class CBlankDCodes : public ui::Dialog {
  public:
    CBlankDCodes();

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;
};

}  // namespace app

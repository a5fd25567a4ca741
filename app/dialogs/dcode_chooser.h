// The D codes of the job as the rows of a list, to choose one or several of
// them; a choice comes back as text ("10-12, 20", "All" or "10"):
//
//     std::string text = "10";
//     CDCodeChooser choose(kChooseDCodesTemplate, &text);
//     if (choose.DoModal() == ui::IDOK) ... text ...
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace engine {
struct ApertureSlot;
}

namespace ui {
class ListBox;
}

namespace app {

inline constexpr int kChooseDCodesTemplate = 480;  // several D codes
inline constexpr int kBrowseDCodeTemplate = 463;   // one D code
inline constexpr int kDCodeChooserList = 1303;

// One row of the D code lists: the use mark ("*" for a D code in use), the D
// code, the shape letter, the X and Y sizes, traces and arcs, the arcs in
// parentheses and the pads, separated by tabs; counts of 0 are left empty.
std::string FormatDCodeRow(const engine::ApertureSlot& slot);
// The list emptied, then one row per D code in directory order (row n is
// directory entry n).
void FillDCodeRows(ui::ListBox& list);

class CDCodeChooser : public ui::Dialog {
  public:
    // *text is the preset on opening and the choice after OK.
    CDCodeChooser(int templateId, std::string* text);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    bool Several() const { return TemplateId() == kChooseDCodesTemplate; }

    std::string* text_;
};

// The one-D-code chooser preset with *dcode (nothing for 0); true with *dcode
// the D code chosen, false when cancelled or closed with no row chosen.
bool BrowseDCode(int* dcode);

}  // namespace app

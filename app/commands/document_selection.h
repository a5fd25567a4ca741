// The document's commands on the selection as a whole: delete it, describe
// it, and list the D codes it uses.
#pragma once

#include <string>

#include "app/commands/command_table.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr CommandId kDeleteSelectionCommand = 32829;
inline constexpr CommandId kSelectionPropertiesCommand = 33102;
inline constexpr CommandId kSelectionDCodesCommand = 33143;
inline constexpr CommandId kSelectionToolsCommand = 33144;

// Deletes the selected elements of the layers that show them, as one undo
// step; returns the count deleted.
unsigned OnDeleteSelection();
// The text of the Selection Properties box.
std::string SelectionPropertiesText();

// "D Codes Sorted By Size": the apertures marked 0x20, the current D code
// preselected; OK makes the chosen row's D code current.
class CSelectionDCodes : public ui::Dialog {
  public:
    static constexpr int kTemplate = 443;
    static constexpr int kList = 1514;
    CSelectionDCodes();

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

// Marks the apertures of the shown selection (NC tools only with toolsOnly)
// with 0x20, then runs CSelectionDCodes.
void OnSelectionDCodes(bool toolsOnly);

}  // namespace app

// The choice of one layer from the 99, or typed as its number: the
// destination of Transfer/Replicate Selection To, or the layer that Make
// Active, Toggle Visibility Of and Only Active And Visible act on.
//
//     CLayerChoiceDialog ask(kToggleVisibilityCommand, "Toggle Visibility Of");
//     ask.DoModal();
#pragma once

#include "platform/ui/dialog.h"

namespace ui {
class ComboBox;
class DataExchange;
}  // namespace ui

namespace app {

inline constexpr int kLayerChoiceTemplate = 343;
inline constexpr int kLayerChoiceCombo = 1212;

// The commands the dialog serves; any other id acts as Only Active And Visible.
inline constexpr int kTransferSelectionCommand = 32833;
inline constexpr int kReplicateSelectionCommand = 32839;
inline constexpr int kMakeLayerActiveCommand = 33035;
inline constexpr int kToggleVisibilityCommand = 33036;
inline constexpr int kOnlyActiveVisibleCommand = 33037;

// The 99 layers as "%2d) (%s) %s" (number, type code, short name), the item
// of the layer selected.
void FillLayerChoiceCombo(ui::ComboBox& combo, int layer);

// The layer the combo box names: its selected item, else the number its text
// begins with. A text that names no layer 1..99 fails the exchange with the
// text and " is not a legal layer".
int ReadLayerChoice(ui::DataExchange& dx, int controlId);

class CLayerChoiceDialog : public ui::Dialog {
  public:
    // caption: the title before " Layer" ("Transfer Selection To").
    CLayerChoiceDialog(int commandId, const char* caption);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;

  private:
    int commandId_;
    const char* caption_;
};

}  // namespace app

// The layer range dialog of the whole-layer moves: "Transfer Layer 5 To",
// "Swap Selected Layers With" ... over one edit that takes "All", "l" or
// "l-m". OK leaves the range in engine::gLayerRangeEntry.
//
// Opened for a move it also sets the apply range to the layer being moved
// (empty for several rows of the Layers Table), which the Layers Table
// reads; Cancel puts the apply range back as it was.
#pragma once

#include <string>
#include <vector>

#include "platform/core/hook.h"
#include "platform/ui/dialog.h"

namespace engine {
struct NumberRange;
}

namespace app {

inline constexpr int kLayerRangeTemplate = 317;
inline constexpr int kLayerTextEdit = 1299;

// The rows (0 for layer 1) selected in the Layers Table's grid, ascending.
// Default: none (the table is not open).
extern platform::Hook<std::vector<int>()> LayersTableSelectedRowsHook;

// The number of rows selected in the Layers Table.
int LayersTableSelectionCount();

class CLayerRangeDialog : public ui::Dialog {
  public:
    // secondWord null: the caption is the first word alone and the apply
    // range is left alone. source 0: the layer comes from the Layers Table's
    // selection.
    CLayerRangeDialog(const char* firstWord, const char* secondWord, int source,
                      int initialDestination);

    std::string text;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnCancel() override;

  private:
    const char* firstWord_;
    const char* secondWord_;
    int source_;
    bool rangeSet_ = false;
    int savedFirst_ = 0;
    int savedLast_ = 0;
};

// What the layer moves ask through engine::AskLayerRangeHook: the dialog
// with initialText in its edit; on OK entry = the range entered, true.
bool RunLayerRangeDialog(const char* verb, const char* preposition, int source,
                         const std::string& initialText, engine::NumberRange& entry);

}  // namespace app

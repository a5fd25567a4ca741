// A set of layers typed as text ("All", "2,7-9,10") with a button that opens
// the list of all layers to pick them from. The caller reads the set after OK:
//
//     CLayerListEntry ask("Make Visible Only", engine::IsLayerVisible);
//     if (ask.DoModal() == ui::IDOK) ... ask.set ...
#pragma once

#include <string>

#include "engine/job/layer_set.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kLayerListEntryTemplate = 479;
inline constexpr int kChooseLayersButton = 1754;
inline constexpr int kLayerChooserTemplate = 474;
inline constexpr int kLayerChooserList = 1514;

class CLayerListEntry : public ui::Dialog {
  public:
    // The set starts as the layers 1..99 for which preset is true.
    CLayerListEntry(const char* caption, bool (*preset)(int layer));

    std::string text;
    engine::LayerSet set;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnCommand(int id, ui::Notify code) override;

    // The "<" button: the layer list on what the edit's text names so far.
    void OnChooseLayers();

  private:
    const char* caption_;
};

// The list of the 99 layers, "%d) %s" with each layer's name; the rows
// selected on OK are the members of the set (its other bits are kept).
class CLayerChooser : public ui::Dialog {
  public:
    explicit CLayerChooser(engine::LayerSet* set);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;

  private:
    engine::LayerSet* set_;
};

}  // namespace app

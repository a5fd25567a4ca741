// Set Layer Color: the fifteen layer colours of the palette as swatches, one
// of them chosen for the layer, with the colours themselves (and the
// background's) editable in the colour chooser. The dialog edits a working
// copy of the palette; OK stores it when it changed, and the chosen index.
//
//     CLayerColorDialog dialog(3, nullptr, true);
//     dialog.DoModal();
#pragma once

#include <array>

#include "platform/core/surface.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kLayerColorTemplate = 278;
inline constexpr int kColorSwatchListId = 1292;
inline constexpr int kRedefineColorButton = 1293;
inline constexpr int kBackgroundSwatch = 1296;
inline constexpr int kBackgroundButton = 1297;

// The swatch list: item i shows palette colour i + 1 of the working copy.
class CColorSwatchList {
  public:
    // Entry 0 the background, 1..15 the layer colours.
    std::array<platform::Colour, 16> colours{};

    // Draws the list box's items from the working colours.
    void Attach(ui::ListBox& list);
    // Copies the palette, adds the 15 items and selects the layer's colour.
    void Fill(int layer);
    // The item height: the system font's character height, as the frame measured it.
    void MeasureItem();
    // Item index inset by 2 pixels in its colour, framed black when selected
    // and white when not.
    void DrawItem(int index, bool selected, platform::Surface& surface) const;

    ui::ListBox* List() const { return list_; }

  private:
    ui::ListBox* list_ = nullptr;
};

// The colour chooser on *colour; a different colour chosen replaces it and
// the window is repainted. True when the colour changed.
bool EditPaletteColor(platform::Colour* colour, ui::Window* window);

class CLayerColorDialog : public ui::Dialog {
  public:
    // note: whether the colour change counts as a change of the document.
    CLayerColorDialog(int layer, ui::Window* parent, bool note);

    const CColorSwatchList& Swatches() const { return swatches_; }

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnCommand(int id, ui::Notify code) override;

    void OnRedefineColor();
    void OnBackground();
    // The background swatch (static 1296) painted in working colour 0.
    void OnCtlColor();

  private:
    int layer_;
    bool note_;
    CColorSwatchList swatches_;
};

}  // namespace app

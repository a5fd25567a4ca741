/*
 * Shows the palette as swatches and edits a working copy of it held in CColorSwatchList. The first
 * data exchange attaches that object to the list box, then OnInitDialog fills it from the program
 * options and the layer's record. Redefining a colour changes the copy and repaints the control
 * that shows it. The saving pass compares the copy with the palette, stores it if they differ, and
 * then gives the layer the index of the selected swatch.
 */
#include "app/dialogs/layer_color_dialog.h"

#include "app/dialogs/dialog_helpers.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_table.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

constexpr platform::Colour kBlack = 0x000000;
constexpr platform::Colour kWhite = 0xFFFFFF;
constexpr int kSwatchCount = 15;

// Draws a one-pixel border as four filled strips, the last row and column being at h - 1 and w -
// 1.
void FrameSurface(platform::Surface& surface, platform::Colour colour) {
    const int w = surface.Width();
    const int h = surface.Height();
    surface.PatternBlit(0, 0, w, 1, colour, platform::RasterOp::PatternCopy);
    surface.PatternBlit(0, h - 1, w, 1, colour, platform::RasterOp::PatternCopy);
    surface.PatternBlit(0, 0, 1, h, colour, platform::RasterOp::PatternCopy);
    surface.PatternBlit(w - 1, 0, 1, h, colour, platform::RasterOp::PatternCopy);
}

}  // namespace

void CColorSwatchList::Attach(ui::ListBox& list) {
    list_ = &list;
    list.SetOwnerDrawn(true);
    // The painter keeps a pointer to this object, which must therefore stay at its address for as
    // long as the list box can paint.
    list.SetItemPainter([this](int index, bool selected, platform::Surface& surface) {
        DrawItem(index, selected, surface);
    });
    MeasureItem();
}

void CColorSwatchList::Fill(int layer) {
    const auto palette = engine::gOptions.gColorPalette();
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = palette[i];
    // Without an attached list box the colours are still copied, but there are no items to add or
    // select.
    if (list_ == nullptr) return;
    list_->ResetContent();
    // The texts name the colour indexes for scripts; the painter shows the colours.
    for (int i = 1; i <= kSwatchCount; ++i) list_->AddString(std::to_string(i));
    // Layer colours count from 1 and items from 0: colour 3 selects item 2.
    list_->SetCurSel(engine::LayerRecordOf(layer).colour - 1);
}

void CColorSwatchList::MeasureItem() {
    // Tall enough for the swatch to read as a bar of colour.
    if (list_ != nullptr) list_->SetItemHeight(18);
}

void CColorSwatchList::DrawItem(int index, bool selected, platform::Surface& surface) const {
    surface.Fill(kWhite);
    // Entry 0 is the background and has no item, so the last valid index is 14, which shows entry
    // 15. Anything outside leaves the item white.
    if (index >= 0 && index + 1 < static_cast<int>(colours.size())) {
        // Inset by 2 with a frame 1 wide, the swatch keeps a white ring around it, so the black
        // frame stands out even against a dark colour.
        surface.PatternBlit(2, 2, surface.Width() - 4, surface.Height() - 4,
                            colours[static_cast<std::size_t>(index) + 1],
                            platform::RasterOp::PatternCopy);
    }
    FrameSurface(surface, selected ? kBlack : kWhite);
}

bool EditPaletteColor(platform::Colour* colour, ui::Window* window) {
    ui::ColourChooserRequest request;
    request.colour = *colour;
    request.owner = window;
    const ui::ColourChooserResult result = ui::GetBackend().ChooseColour(request);
    if (!result.ok) return false;
    // Keeps the 24 colour bits, so that extra high bits from the chooser don't make an unchanged
    // colour look new.
    const platform::Colour chosen = result.colour & 0xFFFFFF;
    if (chosen == *colour) return false;
    *colour = chosen;
    // The window may be null, in which case the caller sees to any repainting.
    if (window != nullptr) window->Invalidate();
    return true;
}

CLayerColorDialog::CLayerColorDialog(int layer, ui::Window* parent, bool note)
    : ui::Dialog(kLayerColorTemplate, parent), layer_(layer), note_(note) {}

bool CLayerColorDialog::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    FormatWindowText(*this, {std::to_string(layer_)});
    // Has to follow the base class call: the list box is attached during the data exchange, and
    // filling before that would add no items.
    swatches_.Fill(layer_);
    OnCtlColor();
    return focusLeft;
}

void CLayerColorDialog::DoDataExchange(ui::DataExchange& dx) {
    // The exchange runs more than once, so the list box is attached on the first pass only.
    if (swatches_.List() == nullptr) swatches_.Attach(ListItem(kColorSwatchListId));
    if (!dx.IsSaving()) return;
    auto palette = engine::gOptions.gColorPalette();
    bool changed = false;
    for (std::size_t i = 0; i < swatches_.colours.size(); ++i) {
        // Compares values instead of recording edits, so a colour changed and then set back counts
        // as unchanged.
        changed = changed || palette[i] != swatches_.colours[i];
    }
    if (changed) {
        for (std::size_t i = 0; i < swatches_.colours.size(); ++i) {
            palette[i] = swatches_.colours[i];
        }
        // Layers other than this one may use the changed entries, so a redraw is requested for the
        // palette itself.
        engine::gRedrawPending = 1;
    }
    // With no swatch chosen the layer keeps the colour it has.
    const int selected = swatches_.List()->GetCurSel();
    // Item 0 is colour 1, hence the + 1; the background's index 0 can't be given to a layer here.
    if (selected >= 0) engine::SetLayerColourIndex(layer_, selected + 1, note_);
}

void CLayerColorDialog::OnCommand(int id, ui::Notify code) {
    if ((id == kRedefineColorButton && code == ui::Notify::Clicked) ||
        (id == kColorSwatchListId && code == ui::Notify::DoubleClicked)) {
        OnRedefineColor();
    } else if (id == kBackgroundButton && code == ui::Notify::Clicked) {
        OnBackground();
    } else {
        ui::Dialog::OnCommand(id, code);
    }
}

void CLayerColorDialog::OnRedefineColor() {
    const int selected = swatches_.List()->GetCurSel();
    if (selected < 0 || selected >= kSwatchCount) return;
    // The list box is passed as the window, so the new colour is painted at once from the working
    // copy.
    EditPaletteColor(&swatches_.colours[static_cast<std::size_t>(selected) + 1], swatches_.List());
}

void CLayerColorDialog::OnBackground() {
    // The swatch holds a fill colour of its own, which must be set again after the working colour
    // changes.
    if (EditPaletteColor(&swatches_.colours[0], &StaticItem(kBackgroundSwatch))) OnCtlColor();
}

void CLayerColorDialog::OnCtlColor() {
    StaticItem(kBackgroundSwatch).SetFill(swatches_.colours[0]);
}

}  // namespace app

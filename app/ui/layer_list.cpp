/*
 * Shows the layers in a list and a combo box, and turns clicks, keys, menu choices and dropped
 * files into layer operations. AttachLayerList finds both controls in the frame's bars, fills them
 * and ties the life of the CLayerListBox to its list box. Most operations work on
 * engine::gCurrentLayer, so a row is normally made current before a command runs on it. Refresh
 * compares the state of the shown rows with a cache and repaints on a difference, while
 * RefreshLayerBarsRow, installed as an engine hook, updates the controls for one changed layer.
 * List rows count from 0 and layers from 1.
 */
#include "app/ui/layer_list.h"

#include <algorithm>
#include <memory>

#include "app/commands/command_ids.h"
#include "app/dialogs/choice_list.h"
#include "app/dialogs/layer_attribute_dialogs.h"
#include "app/dialogs/layer_color_dialog.h"
#include "app/document.h"
#include "app/import/aperture_conversion.h"
#include "app/import/file_kinds.h"
#include "app/import/import_files.h"
#include "app/layers_table/layers_table.h"
#include "app/ui/frame_bars.h"
#include "app/ui/main_frame.h"
#include "app/ui/view_window.h"
#include "display/layer_painter.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/undo.h"
#include "formats/load_driver.h"
#include "platform/core/paths.h"
#include "platform/ui/backend.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/menu.h"

namespace app {

// Set by the constructor of CLayerListBox and cleared by its destructor. It does not own the
// object and is null while there is no list, so users test it first.
CLayerListBox* gLayerList = nullptr;

namespace {

constexpr platform::Colour kWhite = 0xFFFFFF;
constexpr platform::Colour kBlack = 0x000000;
constexpr platform::Colour kSelectedUnfocused = 0x0000C0;  // red 192
// The width the row's text takes before the swatch: three average characters,
// and one more for the toolkit's margin and fonts wider than the average.
constexpr int kAverageCharWidth = 7;
// Comes to 28 pixels, which is the column where DrawItem starts the swatch.
constexpr int kTextWidth = 4 * kAverageCharWidth;
// Positions of the Select and Edit popups in the layer menu.
constexpr int kSelectPopupIndex = 7;
// Both indexes are positions and not command ids, so they must be adapted when items are added or
// moved ahead of these popups in the menu.
constexpr int kEditPopupIndex = 8;

constexpr int kVisibleCommand = 32919;
constexpr int kNegativeCommand = 32921;
constexpr int kScratchCommand = 32922;
constexpr int kColourCommand = 32923;
constexpr int kTypeCommand = 32924;
constexpr int kNameCommand = 32925;
constexpr int kBoardLayerCommand = 33184;
constexpr int kSelectNewCommand = 33140;
constexpr int kSelectAddCommand = 33070;
constexpr int kSelectRemoveCommand = 33071;
constexpr int kTransferCommand = 33069;
constexpr int kReplicateCommand = 33068;
constexpr int kSwapCommand = 33067;
// These ids are not carried out here; OnLayerCommand posts them to the frame.
constexpr int kDeleteCommands[] = {33066, 33109, 33110, 33220};

// Gives three characters for layers 1 to 99, for example "07*" with elements and "07 " without,
// which is the width kTextWidth counts on.
std::string RowText(int layer) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d%c", layer, engine::LayerHasElements(layer) ? '*' : ' ');
    return text;
}

// Also rejects an empty selection: a GetCurSel of -1 becomes layer 0 after adding 1.
bool IsRowLayer(int layer) { return layer >= 1 && layer <= kLayerRows; }

// Every other pixel along both diagonals: a cross-hatch in the colour.
void CrossHatch(platform::Surface& surface, int x0, int y0, int w, int h, platform::Colour c) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int d1 = (x + y) % 6;
            // 600 is a multiple of 6, so it keeps the difference from going negative in rows of up
            // to 600 pixels without shifting the lines. At x = 0, y = 6 it gives 594, which
            // divides by 6, and the pixel is set. Both sets of lines repeat every six pixels.
            const int d2 = (x - y + 600) % 6;
            if (d1 == 0 || d2 == 0) surface.SetPixel(x0 + x, y0 + y, c);
        }
    }
}

// The lines lie inside the rectangle and are one pixel wide. Corners are painted twice, which
// changes nothing because PatternCopy simply overwrites.
void Outline(platform::Surface& surface, int x, int y, int w, int h, platform::Colour c) {
    if (w <= 0 || h <= 0) return;
    surface.PatternBlit(x, y, w, 1, c, platform::RasterOp::PatternCopy);
    surface.PatternBlit(x, y + h - 1, w, 1, c, platform::RasterOp::PatternCopy);
    surface.PatternBlit(x, y, 1, h, c, platform::RasterOp::PatternCopy);
    surface.PatternBlit(x + w - 1, y, 1, h, c, platform::RasterOp::PatternCopy);
}

}  // namespace

engine::Hook<void(int, int)> SelectLayerElementsHook("SelectLayerElements", [](int, int) {
    engine::ShowMessage(true, "Selecting the elements of a layer is not available yet");
});

engine::Hook<std::string(const std::string&)> DroppedFileKindHook("DroppedFileKind",
                                                                  FileKindByExtension);

std::string LayerShortName(int layer) {
    const char* name = engine::LayerNameOf(layer);
    if (name == nullptr || *name == '\0') return "<Unnamed>";
    const std::string full = name;
    // The colon is a separator too, so "C:top.gbr" gives "top.gbr". A name that ends in a
    // separator gives an empty string, not "<Unnamed>".
    const std::size_t cut = full.find_last_of("\\/:");
    return cut == std::string::npos ? full : full.substr(cut + 1);
}

std::string LayerComboItemText(int layer) {
    if (layer == 0) return "Same";
    char number[8];
    // The number is padded to two places so that the names line up: layer 5 starts with " 5) " and
    // layer 12 with "12) ".
    std::snprintf(number, sizeof number, "%2d) ", layer);
    return number + LayerShortName(layer);
}

int LayerRowState(int layer) {
    // Yields 0 to 3; for example 3 is a visible layer with elements and 1 a hidden one with
    // elements. DrawItem takes the two bits apart again.
    return (engine::IsLayerVisible(layer) ? 2 : 0) + (engine::LayerHasElements(layer) ? 1 : 0);
}

bool ImportDroppedFile(const std::string& path, int index, int count) {
    const FileKindEntry* kind = FindFileKind(DroppedFileKindHook(path));
    // An unknown kind becomes kNotRead, so the cases below that use kind are reached only when it
    // is not null.
    const FileKindAction action = kind != nullptr ? kind->action : FileKindAction::kNotRead;
    bool ok = false;
    switch (action) {
        case FileKindAction::kReadIntoLayer:
            formats::gReaderKind = kind->reader;
            // A negative dialect means the kind does not prescribe one, and the option keeps its
            // value.
            if (kind->drillDialect >= 0)
                engine::gOptions.gDrillDialect() = static_cast<std::uint8_t>(kind->drillDialect);
            // Reset for each file, so that an origin left from an earlier load does not move this
            // one.
            formats::gLoadOrigin = engine::Point{0, 0};
            ok = ImportOneFile(path.c_str(), -1);
            break;
        case FileKindAction::kMergeJob:
            engine::gTranslation = engine::Point{0, 0};
            ok = ImportJob(path.c_str(), engine::gCurrentLayer);
            break;
        case FileKindAction::kConvertApertures:
            // Apertures go into the job, not into a layer: the layer stays.
            return ImportWithConversion(path.c_str(), -1, 0);
        case FileKindAction::kNotRead:
            engine::ReportError(97, path.c_str());
            return false;
    }
    // The current layer moves on only after a successful load with another file to follow. After
    // the last file, the layer it went into stays current.
    if (!ok || index + 1 >= count) return ok;
    // The next file goes into the next layer; there is none after 99.
    if (engine::gCurrentLayer >= kLayerRows) {
        // Reached when layer 99 has just been filled and files remain. The loaded file stays, but
        // the false result ends the series in OnDropFiles.
        engine::ReportError(10);
        return false;
    }
    engine::SetCurrentLayer(engine::gCurrentLayer + 1);
    return true;
}

void SetBoardLayerFlags(std::uint8_t boardLayer, bool on, std::uint8_t mask) {
    for (int layer = 1; layer <= kLayerRows; ++layer) {
        if (engine::BoardLayerOf(layer) != boardLayer) continue;
        engine::SetLayerFlags(layer, on, mask);
        // Only layers with elements ask for a redraw, since an empty one has nothing in the view
        // to change.
        if (engine::LayerHasElements(layer)) engine::gRedrawPending = 1;
    }
    engine::NoteDocumentChange(true, true);
}

void ToggleBoardLayerFlags(int row, std::uint8_t mask) {
    const int layer = row + 1;
    if (!IsRowLayer(layer)) return;
    // The row's own layer decides the new state for the whole board layer. If it is visible and
    // another layer of the group is hidden, both end up hidden.
    const bool on = (engine::LayerRecordOf(layer).flags & mask) == 0;
    SetBoardLayerFlags(engine::BoardLayerOf(layer), on, mask);
}

CLayerListBox::CLayerListBox(ui::ListBox& list) : list_(list) {
    list_.SetOwnerDrawn(true);
    list_.SetTextOverPainting(true);
    // The painter holds a plain pointer to this object. AttachLayerList later replaces it with one
    // that shares ownership.
    list_.SetItemPainter([this](int index, bool selected, platform::Surface& surface) {
        DrawItem(index, selected, surface);
    });
    list_.SetDropHandler(
        [this](const std::vector<std::string>& paths, ui::Point at) { OnDropFiles(paths, at); });
    gLayerList = this;
}

// The pointer is cleared only while it still names this object, because a list constructed later
// has put itself there. The list box itself is not touched.
CLayerListBox::~CLayerListBox() {
    // The list may be going first (the list of a frame owns its layer list).
    if (gLayerList == this) gLayerList = nullptr;
}

void CLayerListBox::Initialize() {
    list_.ResetContent();
    for (int layer = 1; layer <= kLayerRows; ++layer) list_.AddString(RowText(layer));
    const int rowHeight = std::max(1, list_.ItemHeight());
    // Rounds up so that a partly visible last row counts: a height of 100 with rows of 16 gives
    // 115 / 16 = 7. The minimum height of 1 prevents a division by zero.
    rowsPerPage_ = (list_.GetRect().height + rowHeight - 1) / rowHeight;
    SelectCurrentLayer(false);
    list_.SetAcceptsFiles(true);
}

void CLayerListBox::Refresh() {
    // An empty list box is the sign that the rows have not been added yet.
    if (list_.Count() == 0) Initialize();
    bool changed = false;
    const int top = list_.GetTopIndex();
    // Only the rows in view are compared. With top = 10 and 7 rows per page these are layers 11 to
    // 17, cut off at 99.
    for (int layer = top + 1; layer <= std::min(kLayerRows, top + std::max(rowsPerPage_, 1));
         ++layer) {
        const int state = LayerRowState(layer);
        if (cache_[layer] == state) continue;
        cache_[layer] = static_cast<std::uint8_t>(state);
        changed = true;
    }
    // One difference among the shown rows is enough to rewrite the texts of all 99 rows, including
    // those out of view.
    if (!changed) return;
    // The texts carry the mark of a layer with elements.
    for (int layer = 1; layer <= kLayerRows; ++layer) list_.SetTextAt(layer - 1, RowText(layer));
    list_.Invalidate();
}

void CLayerListBox::DrawItem(int index, bool selected, platform::Surface& surface) {
    const int layer = index + 1;
    // The fill comes first, so a row outside 1 to 99 is left blank.
    surface.Fill(kWhite);
    if (!IsRowLayer(layer)) return;
    const int state = LayerRowState(layer);
    cache_[layer] = static_cast<std::uint8_t>(state);
    const bool visible = (state & 2) != 0;
    const bool elements = (state & 1) != 0;
    const int w = surface.Width();
    const int h = surface.Height();
    const int sx = kTextWidth;
    const int sw = w - kTextWidth - 1;
    const int sy = 1;
    const int sh = h - 2;
    const platform::Colour colour = display::LayerColor(layer);
    if (sw > 0 && sh > 0) {
        // There are four looks: filled for visible with elements, hatched for hidden with
        // elements, outlined for visible and empty, and blank for hidden and empty, where the
        // outline is white on white.
        if (elements) {
            if (visible) {
                surface.PatternBlit(sx, sy, sw, sh, colour, platform::RasterOp::PatternCopy);
            } else {
                CrossHatch(surface, sx, sy, sw, sh, colour);
            }
        } else {
            Outline(surface, sx, sy, sw, sh, visible ? colour : kWhite);
        }
    }
    platform::Colour frame = kWhite;
    // An unselected row gets a white frame, which does not show. The selected one is black while
    // the list has the focus and red otherwise.
    if (selected) frame = list_.HasFocus() ? kBlack : kSelectedUnfocused;
    Outline(surface, 0, 0, w, h, frame);
}

void CLayerListBox::SelectCurrentLayer(bool onlyIfChanged) {
    const int row = engine::gCurrentLayer - 1;
    if (onlyIfChanged && list_.GetCurSel() == row) return;
    list_.SetCurSel(row);
    list_.Invalidate();
}

bool CLayerListBox::SelectItemAtPoint(ui::Point at) {
    const ui::Rect client = list_.GetRect();
    if (at.x < 0 || at.y < 0 || at.x >= client.width || at.y >= client.height) return false;
    // The row is counted from the top row in view: y = 35 with rows of 16 and top = 10 gives 10 +
    // 2 = row 12, which is layer 13.
    const int row = list_.GetTopIndex() + at.y / std::max(1, list_.ItemHeight());
    if (row < 0 || row >= list_.Count()) return false;
    list_.SetCurSel(row);
    // Setting the selection alone would leave the engine on the old layer, so the layer is made
    // current here as well.
    engine::MakeLayerCurrent(row + 1);
    return true;
}

void CLayerListBox::ShowLayerMenu(int layer, ui::Point at) {
    if (!IsRowLayer(layer)) return;
    // The menu shown is the first submenu of the loaded bar. The bar is held until the function
    // ends because menu only points into it.
    std::unique_ptr<ui::Menu> bar = ui::LoadMenu(kLayerMenuId);
    ui::Menu* menu = bar ? bar->SubMenu(0) : nullptr;
    if (menu == nullptr) return;
    const engine::LayerRecord& record = engine::LayerRecordOf(layer);
    menu->CheckItem(kVisibleCommand, (record.flags & engine::kLayerVisible) != 0);
    menu->CheckItem(kNegativeCommand, (record.flags & engine::kLayerNegative) != 0);
    menu->CheckItem(kScratchCommand, (record.flags & engine::kLayerScratch) != 0);
    menu->SetTextOf(kTypeCommand, std::string(engine::LayerTypeCodeOf(layer)) + "...");
    menu->SetTextOf(kNameCommand, std::to_string(layer) + ": " + LayerShortName(layer) + "...");
    menu->SetTextOf(kBoardLayerCommand,
                    "&Board Layer #" + std::to_string(record.boardLayer) + "...");
    // The elements of a hidden layer cannot be selected or edited from here, so both popups are
    // grayed.
    if ((record.flags & engine::kLayerVisible) == 0) {
        menu->SetGrayAt(kSelectPopupIndex, true);
        menu->SetGrayAt(kEditPopupIndex, true);
    }
    const int chosen = ui::GetBackend().TrackPopupMenu(*menu, at, &list_);
    // The command works on engine::gCurrentLayer and not on the layer argument, so the caller
    // needs to have made that layer current, as OnContextMenu does.
    if (chosen != 0) OnLayerCommand(chosen);
}

void CLayerListBox::OnContextMenu(ui::Point at) {
    if (SelectItemAtPoint(at)) ShowLayerMenu(engine::gCurrentLayer, at);
}

bool CLayerListBox::OnKey(ui::Key key, int row) {
    const int layer = row + 1;
    if (key == ui::Key::Space) {
        const int rowHeight = std::max(1, list_.ItemHeight());
        // The extra 1 puts the menu at the lower edge of the row: row 12 with top = 10 and rows of
        // 16 gives y = 48.
        const int y = (row - list_.GetTopIndex() + 1) * rowHeight;
        ShowLayerMenu(layer, ui::Point{list_.GetRect().width, y});
        return true;
    }
    // N and V change every layer of the row's board layer, unlike the same commands in the popup,
    // which change one layer.
    if (key == ui::LetterKey('N')) {
        ToggleBoardLayerFlags(row, engine::kLayerNegative);
        return true;
    }
    if (key == ui::LetterKey('V')) {
        ToggleBoardLayerFlags(row, engine::kLayerVisible);
        return true;
    }
    // S goes by the list's selection instead of the row passed in, and changes that single layer
    // only.
    if (key == ui::LetterKey('S')) {
        const int selected = list_.GetCurSel();
        if (IsRowLayer(selected + 1))
            engine::ToggleLayerFlags(selected + 1, engine::kLayerScratch, true);
        return true;
    }
    return false;
}

void CLayerListBox::OnLayerCommand(int commandId) {
    const int layer = engine::gCurrentLayer;
    switch (commandId) {
        case kVisibleCommand:
            engine::ToggleLayerFlags(layer, engine::kLayerVisible, true);
            return;
        case kNegativeCommand:
            engine::ToggleLayerFlags(layer, engine::kLayerNegative, true);
            return;
        case kScratchCommand:
            engine::ToggleLayerFlags(layer, engine::kLayerScratch, true);
            return;
        case kColourCommand: {
            CLayerColorDialog dialog(layer, gMainFrame, true);
            dialog.DoModal();
            // The pending flag tells whether a redraw was asked for. It is read before
            // RedrawViewIfPending, which acts on the same request.
            if (engine::gRedrawPending != 0) list_.Invalidate();
            engine::RedrawViewIfPending();
            return;
        }
        case kTypeCommand: {
            // The dialog edits this local copy, so a cancelled choice leaves the layer and the
            // document's modified state alone.
            int type = engine::LayerRecordOf(layer).type;
            const std::string caption = "Set Layer " + std::to_string(layer) + " Type";
            CChoiceList choice(caption.c_str(), engine::LayerTypeCodes, &type, gMainFrame);
            if (choice.DoModal() == ui::IDOK) {
                engine::SetLayerType(layer, type);
                engine::MarkDocumentModified();
            }
            return;
        }
        case kNameCommand: {
            CSetLayerName dialog(layer);
            dialog.DoModal();
            return;
        }
        case kBoardLayerCommand: {
            CBoardLayerNumber dialog(layer);
            dialog.DoModal();
            return;
        }
        case kSelectNewCommand:
            SelectLayerElementsHook(0, layer);
            return;
        case kSelectAddCommand:
            SelectLayerElementsHook(1, layer);
            return;
        case kSelectRemoveCommand:
            SelectLayerElementsHook(-1, layer);
            return;
        case kTransferCommand:
        case kSwapCommand:
        case kReplicateCommand: {
            // The case labels admit just three ids, so whatever is neither transfer nor replicate
            // is the swap.
            const engine::LayerMoveMode mode =
                commandId == kTransferCommand    ? engine::kTransferLayer
                : commandId == kReplicateCommand ? engine::kReplicateLayer
                                                 : engine::kSwapLayer;
            engine::MoveCurrentLayerCommand(mode, FirstEmptyLayerFrom(layer));
            return;
        }
        default:
            break;
    }
    // Ids that are not in the delete list either are ignored without a message.
    for (int id : kDeleteCommands) {
        if (id == commandId) engine::PostFrameCommand(commandId);
    }
}

void CLayerListBox::OnSelChange() {
    const int row = list_.GetCurSel();
    if (IsRowLayer(row + 1)) engine::MakeLayerCurrent(row + 1);
}

void CLayerListBox::OnDoubleClick() {
    // Toggles the current layer, so it relies on the double-clicked row having been made current
    // by the selection change.
    OnLayerCommand(kVisibleCommand);
    FocusView();
}

std::string CLayerListBox::ToolTipText(int toolId) const {
    // toolId starts at 1 and the top index at 0, so the sum is already the layer number: top = 10
    // and toolId = 1 give layer 11.
    const int layer = list_.GetTopIndex() + toolId;
    if (!IsRowLayer(layer)) return std::string();
    std::string text = LayerShortName(layer);
    if (text.size() > 79) text.resize(79);
    return text;
}

bool CLayerListBox::OnDropFiles(const std::vector<std::string>& paths, ui::Point at) {
    // The row under the drop becomes the current layer and receives the first file;
    // ImportDroppedFile moves on from there. A drop outside the rows loads nothing.
    if (!SelectItemAtPoint(at)) return false;
    const int count = static_cast<int>(paths.size());
    for (int i = 0; i < count; ++i) {
        // The first failure ends the series. Files loaded before it stay in their layers.
        if (!ImportDroppedFile(paths[static_cast<std::size_t>(i)], i, count)) return false;
    }
    return true;
}

bool DropFilesOnLayerRow(int row, const std::vector<std::string>& paths) {
    if (gLayerList == nullptr) {
        engine::ShowMessage(true, "There is no layer list to drop files on");
        return false;
    }
    ui::ListBox& list = gLayerList->List();
    const int rowHeight = std::max(1, list.ItemHeight());
    // A list shorter than the row is scrolled so that the row shows.
    if (row - 1 < list.GetTopIndex() ||
        (row - 1 - list.GetTopIndex() + 1) * rowHeight > list.GetRect().height)
        list.SetTopIndex(row - 1);
    // A point in the middle of the row is built so that the drop takes the same path as one made
    // with the mouse. Row 12 with top = 10 and rows of 16 gives y = 24, which SelectItemAtPoint
    // turns back into layer 12.
    const ui::Point at{2, (row - 1 - list.GetTopIndex()) * rowHeight + rowHeight / 2};
    return gLayerList->OnDropFiles(paths, at);
}

bool CLayerComboBox::Fill(bool makeCurrent, int selectedLayer, int offset) {
    makeCurrent_ = makeCurrent;
    selectedLayer_ = selectedLayer;
    offset_ = offset;
    combo_.ResetContent();
    // Owner-drawn without a painter: each item shows its own text.
    combo_.SetOwnerDrawn(true);
    // With offset 0 there are 100 items, the first being "Same"; with offset 1 there are 99.
    const int items = offset == 0 ? kLayerRows + 1 : kLayerRows;
    for (int i = 0; i < items; ++i) combo_.AddString(LayerComboItemText(offset + i));
    // An item's position is the layer minus the offset, so layer 5 is item 4 with offset 1.
    // OnSelChange adds the offset back.
    combo_.SetCurSel(selectedLayer - offset);
    return true;
}

void CLayerComboBox::OnSelChange() {
    selectedLayer_ = offset_ + combo_.GetCurSel();
    if (makeCurrent_) engine::MakeLayerCurrent(selectedLayer_);
}

// An index of -1 addresses all items at once.
void SelectAllItems(ui::ListBox& list) { list.SetSel(-1, true); }

void InvertItemSelection(ui::ListBox& list) {
    // The caret is saved and put back because setting the selection item by item can move it.
    const int caret = list.GetCaretIndex();
    for (int i = 0; i < list.Count(); ++i) list.SetSel(i, !list.GetSel(i));
    list.SetCaretIndex(caret);
}

int MultiSelectVKeyToItem(ui::ListBox& list, ui::Key key, bool ctrl) {
    if (!ctrl) return -1;
    if (key == ui::LetterKey('A')) {
        SelectAllItems(list);
        return -2;
    }
    if (key == ui::LetterKey('I')) {
        InvertItemSelection(list);
        return -2;
    }
    return -1;
}

namespace {

ui::ComboBox* FindLayerCombo(ui::FrameWindow& frame) {
    for (const ui::FrameBar& bar : frame.Bars()) {
        ui::Window* found = bar.window != nullptr ? bar.window->FindChild(kLayerCombo) : nullptr;
        // The kind is checked because the cast below is unchecked and the lookup goes by id alone.
        if (found != nullptr && found->Kind() == ui::WindowKind::ComboBox)
            return static_cast<ui::ComboBox*>(found);
    }
    return nullptr;
}

}  // namespace

ui::ComboBox* CurrentLayerCombo() {
    return gMainFrame != nullptr ? FindLayerCombo(*gMainFrame) : nullptr;
}

void RefreshLayerComboTexts() {
    ui::ComboBox* combo = CurrentLayerCombo();
    if (combo == nullptr) return;
    bool changed = false;
    for (int i = 0; i < combo->Count(); ++i) {
        // Item i stands for layer i + 1, which holds because AttachLayerList fills this combo with
        // offset 1 and so without "Same".
        const std::string text = LayerComboItemText(i + 1);
        if (combo->TextAt(i) == text) continue;
        combo->SetTextAt(i, text);
        changed = true;
    }
    if (changed) combo->Invalidate();
}

void OnCurrentLayerComboChange() {
    ui::ComboBox* combo = CurrentLayerCombo();
    if (combo == nullptr) return;
    const int item = combo->GetCurSel();
    if (item >= 0) engine::MakeLayerCurrent(item + 1);
    FocusView();
}

void RefreshLayerBarsRow(int layer) {
    if (gLayerList != nullptr) gLayerList->Refresh();
    ui::ComboBox* combo = CurrentLayerCombo();
    // The upper bound also covers a combo that has not been filled, where Count is 0 and no item
    // may be written.
    if (combo != nullptr && layer >= 1 && layer <= combo->Count()) {
        combo->SetTextAt(layer - 1, LayerComboItemText(layer));
        combo->Invalidate();
    }
    RefreshLayerRow(layer);
}

void AttachLayerList(ui::FrameWindow& frame) {
    // The wrapper is needed only for filling and is gone afterwards. Later choices in this combo
    // are handled by OnCurrentLayerComboChange.
    if (ui::ComboBox* combo = FindLayerCombo(frame))
        CLayerComboBox(*combo).Fill(true, engine::gCurrentLayer, 1);
    for (const ui::FrameBar& bar : frame.Bars()) {
        ui::Window* found = bar.window != nullptr ? bar.window->FindChild(kLayerListId) : nullptr;
        if (found == nullptr || found->Kind() != ui::WindowKind::ListBox) continue;
        auto& list = static_cast<ui::ListBox&>(*found);
        // The list's painter holds the layer list, so that both go together.
        auto layers = std::make_shared<CLayerListBox>(list);
        // The captured shared pointer is what keeps the layer list alive after this function
        // returns. Setting another painter on the list would destroy it.
        list.SetItemPainter([layers](int index, bool selected, platform::Surface& surface) {
            layers->DrawItem(index, selected, surface);
        });
        // The list is still empty at this point unless it was filled elsewhere, so this call also
        // adds the rows.
        layers->Refresh();
        return;
    }
}

void InstallLayerListHooks() {
    engine::RefreshLayerRowHook.Set([](int layer) { RefreshLayerBarsRow(layer); });
}

}  // namespace app

// The controls that show and pick layers: the Layers bar's list (one row per
// layer with its number, a mark when it holds elements and a swatch of its
// colour and visibility; keys, a popup of layer operations and files
// dropped on a row), the layer combo box and the list box with select-all
// and invert keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/hook.h"
#include "platform/core/surface.h"
#include "platform/ui/controls.h"

namespace ui {
class FrameWindow;
}

namespace app {

// The layer list box of the Layers bar, its popup menu and its row count.
inline constexpr int kLayerListId = 1256;
inline constexpr int kLayerMenuId = 450;
inline constexpr int kLayerRows = 99;

// "<Unnamed>" for a layer without a name, else its name after the last '\', '/' or ':'.
std::string LayerShortName(int layer);
// "Same" for 0, else "%2d) %s" with the layer and its short name.
std::string LayerComboItemText(int layer);
// visible x 2 + (holds elements in bank 0 or 1 ? 1 : 0).
int LayerRowState(int layer);

// The kind of a dropped file as the conversion library names it ("GERBER",
// "HPGL", "NC-Excellon", "BIN", ...). Default: by the file's extension.
extern engine::Hook<std::string(const std::string& path)> DroppedFileKindHook;

// Select > New (0), Add (1) and Remove (-1) of the layer popup: the layer's
// elements that pass the special-selection filter. Default: a message that
// this is not there yet.
extern engine::Hook<void(int mode, int layer)> SelectLayerElementsHook;

// One dropped file loaded by its kind into the current layer; false when it
// could not be (an unknown kind is error 97).
bool ImportDroppedFile(const std::string& path, int index, int count);
// The mask bits of every layer of the row's board layer set or cleared
// together, by the row's layer (set when none of them is set there).
void ToggleBoardLayerFlags(int row, std::uint8_t mask);
void SetBoardLayerFlags(std::uint8_t boardLayer, bool on, std::uint8_t mask);

class CLayerListBox {
  public:
    // Works on the bar's list box, which it makes owner-drawn and a drop
    // target; it must not outlive the list.
    explicit CLayerListBox(ui::ListBox& list);
    ~CLayerListBox();
    CLayerListBox(const CLayerListBox&) = delete;
    CLayerListBox& operator=(const CLayerListBox&) = delete;

    ui::ListBox& List() const { return list_; }

    // The idle update: fills the list on its first call; repaints it when a
    // shown row's state changed.
    void Refresh();
    void Initialize();
    // One row into surface (the row's size).
    void DrawItem(int index, bool selected, platform::Surface& surface);
    void SelectCurrentLayer(bool onlyIfChanged);
    // The row under a client point becomes the selection and the current
    // layer; false when the point is on no row.
    bool SelectItemAtPoint(ui::Point at);
    // The popup of the layer's operations at a screen point; its choice runs.
    void ShowLayerMenu(int layer, ui::Point at);
    // A right click at a client point: the row made current, then its popup.
    void OnContextMenu(ui::Point at);
    // Space, N, V and S on a row; true when the key was used.
    bool OnKey(ui::Key key, int row);
    // A command of the layer popup for the current layer.
    void OnLayerCommand(int commandId);
    void OnSelChange();
    void OnDoubleClick();
    // The tooltip of a row position (1 = the top row shown).
    std::string ToolTipText(int toolId) const;
    // Files dropped at a client point, loaded from the row's layer on.
    bool OnDropFiles(const std::vector<std::string>& paths, ui::Point at);
    int RowsPerPage() const { return rowsPerPage_; }

  private:
    ui::ListBox& list_;
    std::uint8_t cache_[kLayerRows + 1] = {};
    int rowsPerPage_ = 0;
};

// The Layers bar's list while the frame has one.
extern CLayerListBox* gLayerList;
// Files dropped on the layer list at a row (1 = layer 1); false without a list.
bool DropFilesOnLayerRow(int row, const std::vector<std::string>& paths);

class CLayerComboBox {
  public:
    explicit CLayerComboBox(ui::ComboBox& combo) : combo_(combo) {}
    // offset 0: "Same" first, then layers 1..99; 1: layers 1..99. Selects
    // selectedLayer.
    bool Fill(bool makeCurrent, int selectedLayer, int offset);
    void OnSelChange();
    int SelectedLayer() const { return selectedLayer_; }

  private:
    ui::ComboBox& combo_;
    bool makeCurrent_ = false;
    int offset_ = 1;
    int selectedLayer_ = 0;
};

// A list box with several selected: Ctrl+A selects every item and Ctrl+I
// inverts the selection (-2: handled; -1: the default handling).
int MultiSelectVKeyToItem(ui::ListBox& list, ui::Key key, bool ctrl);
void SelectAllItems(ui::ListBox& list);
void InvertItemSelection(ui::ListBox& list);

// The layer list's repaint, the current-layer combo's item and the Layers
// Table's row when a layer changed.
void RefreshLayerBarsRow(int layer);
// The Layers bar's list box of the frame, when it has one, made the layer
// list; the Current Element bar's layer combo filled, the current layer chosen.
void AttachLayerList(ui::FrameWindow& frame);
// The frame's current-layer combo, when the frame has one.
ui::ComboBox* CurrentLayerCombo();
// The current-layer combo's items renamed after the layers' names.
void RefreshLayerComboTexts();
// A layer chosen in the frame's current-layer combo becomes current.
void OnCurrentLayerComboChange();
// The engine's row refresh pointed at RefreshLayerBarsRow.
void InstallLayerListHooks();

}  // namespace app

// The Layers Table: every layer in a row of a grid with its board layer
// number, name, type, element counts, colour and flags. Cells are edited in
// place (an edit of a selected row goes to every selected row), rows are
// selected and the buttons apply whole-layer operations to them; the board
// layer heading's popup renumbers or reorders the layers.
//
//     LayersTableCommand();   // Setup > Layers...
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/job/layer_operations.h"
#include "platform/core/surface.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kLayersTableTemplate = 175;
inline constexpr int kLayersTableGrid = 1139;
inline constexpr int kLayersTableCellMenu = 391;
inline constexpr int kLayersTableHeadingMenu = 440;

// The grid's columns.
enum LayersTableColumn : int {
    kBoardLayerColumn = 0,
    kNameColumn = 1,
    kTypeColumn = 2,
    kTracesColumn = 3,
    kPadsColumn = 4,
    kPolygonsColumn = 5,
    kColourColumn = 6,
    kVisibleColumn = 7,
    kNegativeColumn = 8,
    kScratchColumn = 9,
    kTableFlagColumn = 10,
    kLayersTableColumns = 11,
};

// Row colours: a layer with elements, an empty one.
inline constexpr platform::Colour kLoadedRowColour = 0xFFFFFF;
inline constexpr platform::Colour kEmptyRowColour = 0xC0C0C0;

// The grid while the table is open, else null (row refreshes then do nothing).
extern ui::Grid* gLayersTableGrid;
// How many trailing characters of a layer's name the name column shows.
extern int gLayerNameChars;
// The layer type codes joined by tabs (code k starts at character 4k).
extern std::string gLayerTypeList;
// The row of the cell edited last.
extern int gEditedTableRow;
// Where the table was when it closed last; it opens there again.
extern std::optional<ui::Rect> gLayersTablePlacement;

// Setup > Layers...: the changed flag of every layer cleared, the table run,
// then the document change noted when a layer changed or a redraw is due,
// else the layer bars refreshed.
void LayersTableCommand();
// Every row of the open table from its layer.
void RefreshLayersTable();
// The layer's row of the open table; nothing while it is closed.
void RefreshLayerRow(int layer);
// The current row's layer (1 while the table is closed).
int CurrentTableLayer();

// The 11 cells of the layer's row.
std::vector<std::string> BuildLayerRowData(int layer);
// The row's background by whether its layer holds elements, and the colour
// cell painted in the layer's colour.
void SetRowColours(ui::Grid& grid, int row);
// The current cell framed in the current row's layer colour.
void ShowCurrentRowColour();
// The columns the user types into: board layer, name, type, colour.
bool IsEditableColumn(int column);

// The board layer number a typed cell text gives, 0..99; none for any other
// text (the message that refuses it is BoardLayerCellError).
std::optional<int> ParseBoardLayerCell(const std::string& text);
std::string BoardLayerCellError(const std::string& text);
// The type index of an exact type code (any case, blanks around it ignored);
// none for any other text.
std::optional<int> ParseTypeCell(const std::string& text);

// A new name ending in ".*" given to a layer below the highest one shown
// renames the layers after it as a series; false when the name is no series
// (the caller names the layer alone). The series keeps each layer's own
// extension when every named layer after this one continues the old name,
// else numbers them with two digits (board.* gives board.05 on layer 5).
bool ApplyNameToFollowingLayers(int layer, const std::string& newName, const std::string& oldName);

// The sort key of Order by B Layer: the board layer number, 0 counting as 100.
int BoardLayerSortKey(int layer);
// Exchanges the layers with data so that their board layer numbers ascend
// from layer 1, as one undo step of layer swaps; reports "%d layers
// transferred". Returns the number of swaps.
int OrderLayersByBoardLayer();
// Every layer's board layer number becomes its own number.
void RenumberBoardLayers();

// Swap, Replicate and Transfer of the selected rows, one undo step each:
// the destination asked in the layer range dialog, the selected rows moved
// in order to the unselected layers from there on.
void MoveSelectedTableLayers(engine::LayerMoveMode mode);
// The row's layer moved onto the first unselected layer from the range's
// first member on, which then passes it; "Cannot ..." and false when no layer
// up to 99 is free.
bool MoveTableLayer(engine::LayerMoveMode mode, int row);

class CLayersTable : public ui::Dialog {
  public:
    CLayersTable();

    ui::Grid& Grid() const { return GridItem(kLayersTableGrid); }

    // What the grid reports (also called by tests on the model).
    void OnCellChanged(int row, int column);
    void OnCellDoubleClick(int row, int column);
    void OnContextMenu(ui::GridArea area, int row, int column, ui::Point at);
    // True when the key was used (the grid then ignores it).
    bool OnKey(ui::Key key, bool shift, bool ctrl);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;
    void OnSize(int cx, int cy) override;
    void OnDestroy() override;
    void OnDropFiles(const std::vector<std::string>& paths, ui::Point at) override;

  private:
    void SetUpColumns();
    // The edited layer's value of the column given to another row's layer.
    void CopyColumnToRow(int column, int fromRow, int toRow);
    void OnNameCellChosen(int row);
    void OnColourCell();
    void SelectLoadedRows();
    void InvertSelection();
    void DeleteSelectedLayers();
    void ToggleSelectedPaths();
    void ShowAllLayers(int mode);
};

// Points the layer row refresh and the table's selected rows at this module.
void InstallLayersTableHooks();
void ResetLayersTableState();

}  // namespace app

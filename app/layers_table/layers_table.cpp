/*
 * Runs the modal grid of layers, in which row r stands for layer r + 1. Edits go straight into the
 * engine's layer records and the rows are then refreshed from those records, so there is no
 * separate copy to save at the end. Grid notifications, button clicks and popup choices meet in
 * OnCommand, which hands cell edits to OnCellChanged and the rest to methods that work on the
 * current row or on the selected rows; keys come in through OnKey. LayersTableCommand clears the
 * changed flags before the table opens and reads them, together with the pending redraw, after it
 * closes to decide whether the document changed.
 */
#include "app/layers_table/layers_table.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/commands/name_layers_from_list.h"
#include "app/dialogs/file_dialogs.h"
#include "app/dialogs/file_name_list.h"
#include "app/dialogs/layer_color_dialog.h"
#include "app/document.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/undo.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/grid_printout.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"

namespace app {

namespace {

// The grid has one row per layer, so this is both the row count and the upper bound of the layer
// checks below.
constexpr int kLayers = engine::kHighestLayerNumber;

// Buttons and commands of the dialog.
constexpr int kAllVisibleButton = 1344;
constexpr int kToggleVisibleButton = 1143;
constexpr int kPrintButton = 1345;
constexpr int kSelectAllButton = 1379;
constexpr int kSelectNoneButton = 33020;
constexpr int kInvertButton = 1380;
constexpr int kLoadedButton = 1381;
constexpr int kDeleteButton = 1353;
constexpr int kSwapButton = 1355;
constexpr int kReplicateButton = 1356;
constexpr int kTransferButton = 1357;
constexpr int kPathButton = 1358;
constexpr int kVisibleCommand = 32919;
constexpr int kNegativeCommand = 32921;
constexpr int kScratchCommand = 32922;
constexpr int kSelectRowCommand = 33098;
constexpr int kDeselectRowCommand = 33099;
constexpr int kEditCellCommand = 33100;
constexpr int kRenumberCommand = 33141;
constexpr int kOrderByBoardLayerCommand = 33227;
constexpr int kColourDialogCommand = 1737;

// The name column keeps this many characters of a typed name.
constexpr int kNameCellCapacity = 256;

// The columns' headings and their widths before they are scaled to the grid.
constexpr const char* kHeadings[kLayersTableColumns] = {
    "B Layer", "Name", "Type", "Traces", "Pads", "Polys", "Color", "Vis", "Neg", "Scr", "Tbl"};
// These are proportions rather than final sizes: they add up to 592, or 624 with the row heading,
// and SetUpColumns stretches or shrinks them to the grid.
constexpr int kDesignWidths[kLayersTableColumns] = {52, 190, 44, 52, 44, 48, 42, 30, 30, 30, 30};
constexpr int kDesignRowHeadingWidth = 32;

// The flag of a check column.
std::uint8_t FlagOfColumn(int column) {
    switch (column) {
        case kVisibleColumn:
            return engine::kLayerVisible;
        case kNegativeColumn:
            return engine::kLayerNegative;
        case kScratchColumn:
            return engine::kLayerScratch;
        case kTableFlagColumn:
            return engine::kLayerTableFlag;
        // Zero marks a column that holds no flag. SetTableFlag, CopyColumnToRow and OnKey test for
        // it before they touch a layer.
        default:
            return 0;
    }
}

// Integer division rounds down, so the scaled columns don't outgrow the available width unless the
// minimum of 8 applies. With a total of 624 and 936 available, a width of 190 becomes 285; with
// 100 available, a width of 30 would give 4 and is raised to 8.
int ScaleColumnWidth(int width, int total, int available) {
    return total > 0 ? std::max(8, width * available / total) : width;
}

// A flag column's cell set or cleared: the layer's flag with it; the
// scratch colour rule for the scratch column; a redraw unless it is the
// table's own flag.
void SetTableFlag(int row, int column, bool on) {
    const int layer = row + 1;
    const std::uint8_t mask = FlagOfColumn(column);
    // A column without a flag leaves the layer untouched.
    if (mask == 0) return;
    engine::SetLayerFlagsAndRefresh(layer, on, mask, false);
    if (mask != engine::kLayerTableFlag) engine::gRedrawPending = 1;
}

// The mark is what LayersTableCommand looks for after the table closes, so a direct write to a
// record needs it to count as a change.
void MarkChanged(int layer) { engine::LayerRecordOf(layer).flags |= engine::kLayerChanged; }

// Only a leading slash counts as a full path; an empty name is not one.
bool IsFullPath(const std::string& name) { return !name.empty() && name.front() == '/'; }

}  // namespace

void LayersTableCommand() {
    // Marks left from earlier work have to go first, or the scan after the dialog would report a
    // change that this run did not make.
    for (int layer = kLayers; layer >= 1; --layer) {
        engine::LayerRecordOf(layer).flags &= static_cast<std::uint8_t>(~engine::kLayerChanged);
    }
    {
        // The inner scope destroys the dialog before the flags are examined.
        CLayersTable table;
        table.DoModal();
    }
    // Cleared here as well as in OnDestroy, so no row refresh can reach a grid that is gone.
    gLayersTableGrid = nullptr;
    // A pending redraw is enough to count as a change and skips the scan; otherwise the scan stops
    // at the first marked layer.
    bool changed = engine::gRedrawPending != 0;
    for (int layer = 1; layer <= kLayers && !changed; ++layer) {
        changed = (engine::LayerRecordOf(layer).flags & engine::kLayerChanged) != 0;
    }
    if (changed) {
        engine::NoteDocumentChange(true, true);
    } else {
        engine::Shell().RefreshLayerList();
    }
}

CLayersTable::CLayersTable() : ui::Dialog(kLayersTableTemplate, nullptr) {}

// Sizes the grid first, then sets headings, widths and column kinds. It fills no cells;
// OnInitDialog does that afterwards through RefreshLayerRow.
void CLayersTable::SetUpColumns() {
    ui::Grid& grid = Grid();
    grid.SetSize(kLayers, kLayersTableColumns);
    for (int c = 0; c < kLayersTableColumns; ++c) grid.SetColumnHeading(c, kHeadings[c]);
    grid.SetColumnTextLimit(kNameColumn, kNameCellCapacity);
    // Read back from the grid instead of taken from the constant, so it follows the limit the grid
    // really holds. A limit of 256 gives 255.
    gLayerNameChars = grid.ColumnTextLimit(kNameColumn) - 1;
    // The columns fill the grid's width.
    int total = kDesignRowHeadingWidth;
    for (int width : kDesignWidths) total += width;
    // Twelve units of the width are kept free of columns, and the floor of 100 keeps the scaling
    // meaningful when the grid is very narrow.
    const int available = std::max(grid.GetRect().width - 12, 100);
    grid.SetRowHeadingWidth(ScaleColumnWidth(kDesignRowHeadingWidth, total, available));
    for (int c = 0; c < kLayersTableColumns; ++c) {
        grid.SetColumnWidth(c, ScaleColumnWidth(kDesignWidths[c], total, available));
    }
    // Rebuilt at each opening, so the list does not grow. The tab goes before each code but the
    // first; with codes of three characters, code 2 therefore starts at character 8.
    gLayerTypeList.clear();
    std::vector<std::string> types;
    for (int type = 0; type < engine::kLayerTypeCount; ++type) {
        if (type > 0) gLayerTypeList += '\t';
        gLayerTypeList += engine::LayerTypeCodes[type];
        types.emplace_back(engine::LayerTypeCodes[type]);
    }
    grid.SetColumnKind(kTypeColumn, ui::GridColumnKind::Choice);
    grid.SetColumnChoices(kTypeColumn, std::move(types));
    // The element counts are results of the layer's contents and can't be typed.
    for (int c : {kTracesColumn, kPadsColumn, kPolygonsColumn}) {
        grid.SetColumnKind(c, ui::GridColumnKind::ReadOnly);
    }
    // Relies on the four flag columns being consecutive in LayersTableColumn, 7 to 10. A column
    // inserted between them would become a check column too.
    for (int c = kVisibleColumn; c <= kTableFlagColumn; ++c) {
        grid.SetColumnKind(c, ui::GridColumnKind::Check);
    }
}

bool CLayersTable::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    ui::Grid& grid = Grid();
    // Must be set before the rows are filled, because RefreshLayerRow does nothing while this
    // pointer is null.
    gLayersTableGrid = &grid;
    grid.SetText("#");
    SetUpColumns();
    for (int layer = 1; layer <= kLayers; ++layer) RefreshLayerRow(layer);
    // The engine's current layer may lie outside the table's range, so it is clamped before it is
    // turned into a row.
    const int current = std::clamp(engine::gCurrentLayer, 1, kLayers);
    // Scrolls just far enough to put the current layer in the last visible row. Layer 40 with 25
    // rows in view gives top row 15, showing rows 15 to 39; a layer that fits in the first page
    // gives 0.
    grid.SetTopRow(std::max(current - grid.RowsInView(), 0));
    grid.SetCurrentCell(current - 1, kBoardLayerColumn);
    ShowCurrentRowColour();
    grid.SetKeyHandler(
        [this](ui::Key key, bool shift, bool ctrl) { return OnKey(key, shift, ctrl); });
    // The import buttons work once the program has those commands.
    for (int id : {kImportFromLayersCommand, kGerberOptionsCommand}) {
        Item(id).Enable(UpdateCommand(id).enabled);
    }
    if (gLayersTablePlacement) MoveWindow(*gLayersTablePlacement);
    SetAcceptsFiles(true);
    return focusLeft;
}

void CLayersTable::DoDataExchange(ui::DataExchange& dx) {
    // The cell edits are already in the layer records, so the choice of current layer is all that
    // is left to hand over when the dialog saves.
    if (dx.IsSaving()) engine::MakeLayerCurrent(CurrentTableLayer());
}

void CLayersTable::OnOK() {
    // An open cell edit is ended before the base class closes the dialog.
    Grid().EndEdit();
    ui::Dialog::OnOK();
}

void CLayersTable::OnSize(int cx, int cy) { ui::Dialog::OnSize(cx, cy); }

void CLayersTable::OnDestroy() {
    // Position and grid item are both read before the base class handles the destruction. The
    // pointer is cleared only if it still refers to this dialog's grid.
    gLayersTablePlacement = GetRect();
    if (gLayersTableGrid == FindItem(kLayersTableGrid)) gLayersTableGrid = nullptr;
    ui::Dialog::OnDestroy();
}

// Checks the new text, writes it to the layer, marks the layer and passes the value on to the
// other selected rows. A refused text shows a message and leaves changed false, so nothing is
// marked or copied.
void CLayersTable::OnCellChanged(int row, int column) {
    ui::Grid& grid = Grid();
    const int layer = row + 1;
    if (layer < 1 || layer > kLayers) return;
    const std::string value = grid.Cell(row, column);
    gEditedTableRow = row;
    // A reference to the live record: assignments below take effect at once.
    engine::LayerRecord& record = engine::LayerRecordOf(layer);
    bool changed = false;
    switch (column) {
        case kBoardLayerColumn: {
            const std::optional<int> board = ParseBoardLayerCell(value);
            if (!board) {
                engine::ShowErrorBox(BoardLayerCellError(value));
                break;
            }
            record.boardLayer = static_cast<std::uint8_t>(*board);
            changed = true;
            break;
        }
        case kNameColumn: {
            // A name of nothing but spaces, or an empty text, clears the name. Any other text is
            // kept as typed, including its outer spaces.
            const bool blank = value.find_first_not_of(' ') == std::string::npos;
            const std::string name = blank ? std::string() : value;
            // Copied before the renaming, since the series test compares the following layers with
            // the name this layer had until now.
            const std::string oldName = record.name;
            if (!ApplyNameToFollowingLayers(layer, name, oldName)) {
                engine::SetLayerNameAndRefresh(layer, name.c_str());
            }
            // Set even when the same name is typed again, unlike the type and flag columns, which
            // compare first.
            changed = true;
            break;
        }
        case kTypeColumn: {
            const std::optional<int> type = ParseTypeCell(value);
            if (!type) {
                engine::ShowErrorBox(engine::FormatText(
                    "'%s' is not a layer type\nEnter one of the codes of the list", value.c_str()));
                break;
            }
            if (*type != record.type) {
                record.type = static_cast<std::uint8_t>(*type);
                changed = true;
            }
            break;
        }
        case kColourColumn: {
            std::int64_t index = 0;
            if (!platform::ParseInt(value, index)) {
                engine::ShowErrorBox(ui::LoadString(61701));
                break;
            }
            // Clamped while still 64 bits wide, so a huge number can't wrap when it is narrowed to
            // int. Typing -7 gives -1.
            index = std::clamp<std::int64_t>(index, -1, engine::kLayerColourCount + 1);
            changed = engine::SetLayerColourIndex(layer, static_cast<int>(index), false);
            if (changed) ShowCurrentRowColour();
            break;
        }
        case kVisibleColumn:
        case kNegativeColumn:
        case kScratchColumn:
        case kTableFlagColumn: {
            const bool on = value == "1";
            // Compares the stored flag with the wanted one, so a cell that already agrees with its
            // layer causes no write and no redraw.
            changed = ((record.flags & FlagOfColumn(column)) != 0) != on;
            if (changed) SetTableFlag(row, column, on);
            break;
        }
        default:
            break;
    }
    if (changed) {
        MarkChanged(layer);
        // The edit spreads only when the edited row is itself selected. With rows 2, 5 and 9
        // selected, an edit in row 5 gives layer 6's value to layers 3 and 10; an edit in row 4
        // stays with layer 5.
        if (grid.IsRowSelected(row)) {
            for (int other = grid.NextSelectedRow(-1); other >= 0;
                 other = grid.NextSelectedRow(other)) {
                // The stored value is copied, not the typed text, so a clamped colour arrives
                // clamped.
                if (other != row) CopyColumnToRow(column, row, other);
            }
        }
    }
    // The row shows what the layer holds now: a refused text goes.
    RefreshLayerRow(layer);
}

void CLayersTable::CopyColumnToRow(int column, int fromRow, int toRow) {
    // Taken by value, so the source name and flags stay fixed while the engine calls below change
    // layers and refresh rows.
    const engine::LayerRecord from = engine::LayerRecordOf(fromRow + 1);
    const int layer = toRow + 1;
    engine::LayerRecord& to = engine::LayerRecordOf(layer);
    switch (column) {
        case kBoardLayerColumn:
            to.boardLayer = from.boardLayer;
            break;
        case kNameColumn:
            engine::SetLayerNameAndRefresh(layer, from.name.c_str());
            break;
        case kTypeColumn:
            to.type = from.type;
            break;
        case kColourColumn:
            engine::SetLayerColourIndex(layer, from.colour, false);
            break;
        default: {
            const std::uint8_t mask = FlagOfColumn(column);
            // Leaves before the mark below, so a read-only column can't make the target layer
            // count as changed.
            if (mask == 0) return;
            SetTableFlag(toRow, column, (from.flags & mask) != 0);
            break;
        }
    }
    MarkChanged(layer);
    RefreshLayerRow(layer);
}

// The chosen files are handed out as names starting at this row's layer. Leaving the browser
// without OK changes no name.
void CLayersTable::OnNameCellChosen(int row) {
    const int layer = row + 1;
    CFileBrowse browse("Layer Name(s)", engine::LayerNameOf(layer), nullptr, true);
    if (browse.DoModal() != ui::IDOK) return;
    CFileNameList list;
    list.FromFileDialog(browse);
    NameLayersFromList(list, nullptr, layer);
}

void CLayersTable::OnColourCell() {
    ui::Grid& grid = Grid();
    // Any open edit is ended before the dialog works on the same layer.
    grid.EndEdit();
    const int layer = CurrentTableLayer();
    CLayerColorDialog dialog(layer, this, false);
    if (dialog.DoModal() != ui::IDOK) return;
    RefreshLayerRow(layer);
    ShowCurrentRowColour();
    MarkChanged(layer);
    // The same rule as for typed cells: the colour goes to the other selected rows only if the
    // current row is one of them.
    if (!grid.IsRowSelected(layer - 1)) return;
    for (int other = grid.NextSelectedRow(-1); other >= 0; other = grid.NextSelectedRow(other)) {
        if (other != layer - 1) CopyColumnToRow(kColourColumn, layer - 1, other);
    }
}

void CLayersTable::OnCellDoubleClick(int row, int column) {
    if (row < 0 || row >= kLayers) return;
    if (column == kNameColumn) OnNameCellChosen(row);
    if (column == kColourColumn) OnColourCell();
}

void CLayersTable::OnContextMenu(ui::GridArea area, int row, int column, ui::Point at) {
    ui::Grid& grid = Grid();
    std::unique_ptr<ui::Menu> bar;
    if (area == ui::GridArea::Cell && row >= 0) {
        // The clicked cell becomes the current one first, because the menu's commands act on
        // CurrentTableLayer and would otherwise hit another row.
        grid.SetCurrentCell(row, column);
        ShowCurrentRowColour();
        bar = ui::LoadMenu(kLayersTableCellMenu);
    } else if (area == ui::GridArea::ColumnHeading && column == kBoardLayerColumn) {
        bar = ui::LoadMenu(kLayersTableHeadingMenu);
    }
    // The popup belongs to the loaded bar, so bar has to live until the menu has been tracked.
    // Other areas of the grid load no bar and end here.
    ui::Menu* menu = bar ? bar->SubMenu(0) : nullptr;
    if (menu == nullptr) return;
    if (area == ui::GridArea::Cell) {
        const engine::LayerRecord& record = engine::LayerRecordOf(row + 1);
        menu->EnableItem(kEditCellCommand, IsEditableColumn(column));
        menu->CheckItem(kVisibleCommand, (record.flags & engine::kLayerVisible) != 0);
        menu->CheckItem(kNegativeCommand, (record.flags & engine::kLayerNegative) != 0);
        menu->CheckItem(kScratchCommand, (record.flags & engine::kLayerScratch) != 0);
    }
    const int chosen = ui::GetBackend().TrackPopupMenu(*menu, at, &grid);
    // A choice takes the same path as a button click; 0 means that nothing was chosen.
    if (chosen != 0) OnCommand(chosen, ui::Notify::Clicked);
}

bool CLayersTable::OnKey(ui::Key key, bool, bool ctrl) {
    ui::Grid& grid = Grid();
    const int column = grid.CurrentColumn();
    const int layer = CurrentTableLayer();
    switch (key) {
        case ui::Key::Return:
            OnOK();
            return true;
        case ui::Key::Escape:
            OnCancel();
            return true;
        case ui::Key::Space:
            // Space opens the file or colour dialog in those two columns and flips the flag in a
            // check column. Elsewhere it does nothing, yet still counts as used.
            if (column == kNameColumn || column == kColourColumn) {
                OnCellDoubleClick(layer - 1, column);
            } else if (FlagOfColumn(column) != 0) {
                engine::ToggleLayerFlags(layer, FlagOfColumn(column), false);
            }
            return true;
        default:
            break;
    }
    if (key == ui::LetterKey('A') || key == ui::LetterKey('I')) {
        if (ctrl && key == ui::LetterKey('A')) grid.SelectRows(0, -1, true);
        if (ctrl && key == ui::LetterKey('I')) InvertSelection();
        return true;
    }
    const struct {
        char letter;
        std::uint8_t mask;
    } kFlagKeys[] = {{'V', engine::kLayerVisible},
                     {'N', engine::kLayerNegative},
                     {'S', engine::kLayerScratch},
                     {'F', engine::kLayerTableFlag}};
    // With the Traces column current, V toggles the visible flag of the current layer; in the Name
    // column the same key returns false.
    for (const auto& flagKey : kFlagKeys) {
        if (key != ui::LetterKey(flagKey.letter)) continue;
        // In a column the user types into, the letter goes to the cell.
        if (IsEditableColumn(column)) return false;
        engine::ToggleLayerFlags(layer, flagKey.mask, false);
        return true;
    }
    return false;
}

void CLayersTable::SelectLoadedRows() {
    ui::Grid& grid = Grid();
    // The old selection is dropped first, so exactly the layers with elements end up selected. A
    // start of 0 with a count of -1 addresses all rows.
    grid.SelectRows(0, -1, false);
    for (int layer = 1; layer <= kLayers; ++layer) {
        if (engine::LayerHasElements(layer)) grid.SelectRows(layer - 1, 1, true);
    }
}

void CLayersTable::InvertSelection() {
    ui::Grid& grid = Grid();
    // Each row is flipped from its own state alone, so changing earlier rows does not affect later
    // ones.
    for (int row = 0; row < grid.Rows(); ++row) grid.SelectRows(row, 1, !grid.IsRowSelected(row));
}

void CLayersTable::DeleteSelectedLayers() {
    const std::vector<int> rows = Grid().SelectedRows();
    // Tested before the bracket opens, so an empty selection leaves no empty undo step.
    if (rows.empty()) return;
    // The bracket joins the deletions into one undo step, and the call with false must follow on
    // every path after this one.
    engine::BracketUndoStep(true);
    for (int row : rows) {
        engine::DeleteLayerContentsByCommand(row + 1, engine::kDeleteLayerAllCommand, false, false);
        RefreshLayerRow(row + 1);
    }
    engine::BracketUndoStep(false);
    engine::NoteDocumentChange(engine::gRedrawPending != 0, true);
}

// Each row is switched by its own name, so a mixed selection swaps its forms rather than becoming
// uniform. With /jobs/a as the current directory, /jobs/a/top.gbr becomes top.gbr, and a relative
// name beside it becomes absolute. Unnamed layers are skipped.
void CLayersTable::ToggleSelectedPaths() {
    for (int row : Grid().SelectedRows()) {
        const int layer = row + 1;
        const std::string name = engine::LayerNameOf(layer);
        if (name.empty()) continue;
        const std::string toggled = IsFullPath(name)
                                        ? platform::PathRelativeToCurrentDir(name.c_str())
                                        : platform::AbsolutePath(name);
        engine::SetLayerNameAndRefresh(layer, toggled.c_str());
    }
}

void CLayersTable::ShowAllLayers(int mode) {
    engine::SetAllLayersVisible(mode);
    // The engine call covers all layers, not just the selected ones, so every row is refreshed.
    for (int layer = 1; layer <= kLayers; ++layer) RefreshLayerRow(layer);
}

// The grid reports several kinds of notification under its one id and is handled first, with its
// own return. From every other item only a click is acted on.
void CLayersTable::OnCommand(int id, ui::Notify code) {
    if (id == kLayersTableGrid) {
        ui::Grid& grid = Grid();
        switch (code) {
            case ui::Notify::CellChanged:
                OnCellChanged(grid.EditedRow(), grid.EditedColumn());
                break;
            case ui::Notify::DoubleClicked:
                if (grid.ClickedArea() == ui::GridArea::Cell) {
                    OnCellDoubleClick(grid.ClickedRow(), grid.ClickedColumn());
                }
                break;
            case ui::Notify::ContextMenu:
                OnContextMenu(grid.ClickedArea(), grid.ClickedRow(), grid.ClickedColumn(),
                              grid.ClickedPoint());
                break;
            case ui::Notify::SelChange:
                ShowCurrentRowColour();
                break;
            default:
                break;
        }
        return;
    }
    if (code != ui::Notify::Clicked) return;
    ui::Grid& grid = Grid();
    // The flag, row and edit commands use this layer, while Delete, Swap, Replicate, Transfer and
    // the path button use the selected rows.
    const int layer = CurrentTableLayer();
    switch (id) {
        case kAllVisibleButton:
            ShowAllLayers(1);
            break;
        case kToggleVisibleButton:
            ShowAllLayers(-1);
            break;
        case kPrintButton:
            // The grid as a table, titled, with the job's title under it.
            ui::PrintGrid(grid, "Layers", gDocument != nullptr ? gDocument->GetTitle() : "", this);
            break;
        case kSelectAllButton:
            grid.SelectRows(0, -1, true);
            break;
        case kSelectNoneButton:
            grid.SelectRows(0, -1, false);
            break;
        case kInvertButton:
            InvertSelection();
            break;
        case kLoadedButton:
            SelectLoadedRows();
            break;
        case kDeleteButton:
            DeleteSelectedLayers();
            break;
        case kSwapButton:
            MoveSelectedTableLayers(engine::kSwapLayer);
            break;
        case kReplicateButton:
            MoveSelectedTableLayers(engine::kReplicateLayer);
            break;
        case kTransferButton:
            MoveSelectedTableLayers(engine::kTransferLayer);
            break;
        case kPathButton:
            ToggleSelectedPaths();
            break;
        case kImportFromLayersCommand:
        case kGerberOptionsCommand:
            // Asked again at the click, since the state set in OnInitDialog may be out of date by
            // then.
            if (UpdateCommand(id).enabled) DispatchCommand(id);
            break;
        case kVisibleCommand:
            engine::ToggleLayerFlags(layer, engine::kLayerVisible, false);
            break;
        case kNegativeCommand:
            engine::ToggleLayerFlags(layer, engine::kLayerNegative, false);
            break;
        case kScratchCommand:
            engine::ToggleLayerFlags(layer, engine::kLayerScratch, false);
            break;
        case kSelectRowCommand:
        case kDeselectRowCommand:
            // One call serves both commands: the comparison is true for selecting and false for
            // deselecting.
            grid.SelectRows(layer - 1, 1, id == kSelectRowCommand);
            break;
        case kEditCellCommand:
            grid.BeginEdit();
            break;
        case kRenumberCommand:
            RenumberBoardLayers();
            break;
        case kOrderByBoardLayerCommand:
            OrderLayersByBoardLayer();
            break;
        case kColourDialogCommand:
            OnColourCell();
            break;
        default:
            break;
    }
}

// Turns the drop point into a layer and names that layer after the first dropped file; further
// files are ignored.
void CLayersTable::OnDropFiles(const std::vector<std::string>& paths, ui::Point at) {
    if (paths.empty() || at.x < 0 || at.y < 0 || at.x >= ClientWidth() || at.y >= ClientHeight())
        return;
    const ui::Grid& grid = Grid();
    const int rowHeight = grid.RowHeight();
    // Guards the division below.
    if (rowHeight <= 0) return;
    const int firstRowTop = grid.GetRect().y + grid.HeadingHeight();
    // A drop on or above the headings is ignored. The test is needed because division rounds
    // toward zero, so a point slightly above the first row would otherwise count as that row.
    if (at.y < firstRowTop) return;
    // With the first row at 60, rows 20 high and top row 10, a drop at y 105 gives 45 / 20 = 2,
    // then 2 + 10 + 1 = layer 13.
    const int layer = (at.y - firstRowTop) / rowHeight + grid.TopRow() + 1;
    if (layer < 1 || layer > kLayers) return;
    engine::SetLayerNameAndRefresh(layer, paths.front().c_str());
}

}  // namespace app

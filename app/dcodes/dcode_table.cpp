/*
 * Runs the modal D Code Table, a list with one row per entry of engine::gDCodeDirectory, and the
 * commands that insert, delete, select and reshape its D codes. Keys, clicks and menu choices end
 * in RunTableCommand, which dispatches through DCodeTableRoute to the handlers in this file and to
 * the operation and custom-aperture rows. Handlers find the open dialog through gDCodeTable and
 * work on the selection with ForEachSelectedRow, which points formats::gEditedAperture at each
 * slot in turn. Row numbers are directory positions, so list and directory have to change
 * together. gShapeTemplate carries the wanted type or dimensions between passes and is released
 * after each use.
 */
#include "app/dcodes/dcode_table.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "app/commands/command_router.h"
#include "app/dcodes/dcode_shapes.h"
#include "app/dcodes/shape_dialogs.h"
#include "app/dialogs/dcode_chooser.h"
#include "app/dialogs/dcode_entry.h"
#include "app/document.h"
#include "app/ui/menu_search.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/job/undo.h"
#include "formats/gerber/aperture_files.h"
#include "formats/report_file.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"

namespace app {

// Null while the table is closed; RefreshDCodeTableIfOpen relies on that.
ui::ListBox* gDCodeTableList = nullptr;
CDCodeTable* gDCodeTable = nullptr;
// Written when the dialog closes and read by RunDCodeTable afterwards, when the list box can no
// longer be asked.
int gDCodeTableCaret = 0;
ui::Rect gDCodeTablePlacement;

namespace {

// Commands the table posts to itself.
constexpr int kPopupWithDimensions = 0x7E01;

constexpr int kMovingControls[] = {ui::IDOK, 0};
constexpr int kStretchingControls[] = {kDCodeTableList, 0};

// Rows from the size columns on: the third tab stop of the row text, in
// average character widths.
constexpr int kSizeColumnsChars = 14;
constexpr int kAverageCharWidth = 7;

// Null for a row outside the directory or an entry without a valid slot, so callers can pass a
// caret of -1 unchecked.
engine::ApertureSlot* SlotOfDCodeRow(int row) {
    if (row < 0 || row >= engine::gDCodeCount) return nullptr;
    const int slot = engine::gDCodeDirectory[static_cast<std::size_t>(row)].slot;
    return engine::IsApertureSlot(slot) ? engine::ApertureSlotOf(slot) : nullptr;
}

std::string RowText(int row) {
    const engine::ApertureSlot* slot = SlotOfDCodeRow(row);
    return slot != nullptr ? FormatDCodeRow(*slot) : std::string();
}

// Row -1 addresses all rows, so the old selection is cleared before the one row is set.
void SelectOnlyDCodeRow(ui::ListBox& list, int row) {
    list.SetSel(-1, false);
    list.SetSel(row, true);
    list.SetCaretIndex(row);
}

}  // namespace

// ---- The dialog -------------------------------------------------------------------------

CDCodeTable::CDCodeTable(ui::Window* parent) : ui::Dialog(kDCodeTableTemplate, parent) {
    resizer_.moveList = kMovingControls;
    resizer_.stretchList = kStretchingControls;
}

ui::ListBox& CDCodeTable::List() const { return ListItem(kDCodeTableList); }

bool CDCodeTable::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    gDCodeTable = this;
    gDCodeTableList = &List();
    // An empty rectangle means that no placement has been saved yet, and the template's own size
    // stays.
    if (gDCodeTablePlacement.width > 0 && gDCodeTablePlacement.height > 0) {
        MoveWindow(gDCodeTablePlacement);
        NoteUserSize(gDCodeTablePlacement.width, gDCodeTablePlacement.height);
    }
    ui::ListBox& list = List();
    list.SetHeading(kDCodeTableHeadingText);
    FillDCodeRows(list);
    list.SetKeyHandler(
        [this](ui::Key key, bool ctrl, bool shift) { return OnListKey(key, ctrl, shift); });
    const int row = engine::gCurrentDCodeEntry;
    if (row >= 0 && row < list.Count()) {
        SelectOnlyDCodeRow(list, row);
        list.SetTopIndex(row);
    }
    list.SetFocus();
    OnInitMenu();
    // False because the focus was already given to the list; true would let the dialog choose the
    // focus itself.
    return false;
}

void CDCodeTable::SaveAndClose(int result) {
    gDCodeTablePlacement = GetRect();
    // A list without a caret reports a negative index, which is stored as row 0. Position and
    // caret are kept on Cancel too, but only OK makes the caret row the current D code.
    gDCodeTableCaret = std::max(0, List().GetCaretIndex());
    EndDialog(result);
}

void CDCodeTable::OnOK() { SaveAndClose(ui::IDOK); }

void CDCodeTable::OnCancel() { SaveAndClose(ui::IDCANCEL); }

void CDCodeTable::OnSize(int cx, int cy) { resizer_.Resize(*this, cx, cy, true); }

void CDCodeTable::RunTableCommand(CommandId id) {
    DispatchCommand(id, DCodeTableRoute());
    // The command may have closed the dialog, so the menu is updated only while it is still
    // running.
    if (IsOpen() && !HasEnded()) OnInitMenu();
}

void CDCodeTable::OnCommand(int id, ui::Notify code) {
    if (id == kDCodeTableList) {
        ui::ListBox& list = List();
        if (code == ui::Notify::DoubleClicked) {
            const int x = list.LastClickX();
            // Left of the size columns a double click picks a shape, from there on it edits
            // dimensions. The border is 14 characters of 7 units: x = 97 gives 13 and opens the
            // popup, x = 98 gives 14 and opens the editor. A negative x counts as the size
            // columns.
            if (x < 0 || x / kAverageCharWidth >= kSizeColumnsChars) {
                RunTableCommand(kShapeDimensionsCommand);
            } else {
                ShowShapePopup(false);
            }
        } else if (code == ui::Notify::SelChange) {
            OnInitMenu();
        }
        return;
    }
    if (id == kPopupWithDimensions) {
        ShowShapePopup(true);
        return;
    }
    // Only ids with a handler among the table's commands are taken; OK, Cancel and the rest go on
    // to the base class.
    if (code == ui::Notify::Clicked && DCodeTableCommands().Handler(id) != nullptr) {
        RunTableCommand(id);
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

void CDCodeTable::OnInitMenu() {
    if (MenuBar() == nullptr) return;
    const RouteCommandRouter router(DCodeTableRoute());
    ui::UpdateMenuCommands(*MenuBar(), &router);
    // Each update of the menu bar drops the template, so no command can leave data in it for the
    // next one.
    ReleaseShapeTemplate();
}

void CDCodeTable::ShowShapePopup(bool withDimensions) {
    // Owns the loaded menu while shapes points into it, so it has to live until tracking is over.
    std::unique_ptr<ui::Menu> menu;
    ui::Menu* shapes = LoadDCodeShapeMenu(menu, withDimensions);
    if (shapes == nullptr) return;
    const RouteCommandRouter router(DCodeTableRoute());
    ui::UpdateMenuCommands(*shapes, &router);
    // Zero only while the popup is up. It is set back to 1 before the chosen command runs, since
    // that command updates the menu bar again.
    shapeSubmenuIndex = 0;
    const ui::Rect at = List().GetRect();
    const int chosen = ui::GetBackend().TrackPopupMenu(*shapes, ui::Point{at.x, at.y}, this);
    shapeSubmenuIndex = 1;
    if (chosen != 0) RunTableCommand(chosen);
}

// Returns true for a key it has used up. Space, Insert, Delete and the Ctrl commands are posted
// and run after the key handler has returned; the shape letters run at once.
bool CDCodeTable::OnListKey(ui::Key key, bool ctrl, bool) {
    ui::Backend& backend = ui::GetBackend();
    const auto post = [&](int id) {
        backend.PostCommand(this, id);
        return true;
    };
    switch (key) {
        case ui::Key::Space:
            return post(kPopupWithDimensions);
        case ui::Key::Insert:
            return post(kDCodeInsertCommand);
        case ui::Key::Delete:
            return post(kDCodeDeleteCommand);
        default:
            break;
    }
    if (key == ui::LetterKey('A')) return ctrl ? post(kDCodeSelectAllCommand) : false;
    if (key == ui::LetterKey('I')) return ctrl ? post(kDCodeInvertSelectionCommand) : false;
    // D has two meanings, which is why it is handled here and missing from the letters below: with
    // Ctrl it deletes unused D codes, alone it makes a diamond.
    if (key == ui::LetterKey('D')) {
        if (ctrl) return post(kDCodeDeleteUnusedCommand);
        RunTableCommand(kShapeDiamondCommand);
        return true;
    }
    struct Letter {
        char letter;
        CommandId id;
    };
    static constexpr Letter kLetters[] = {
        {'B', kShapeBlankUnblankCommand},     {'C', kShapeRoundCommand},
        {'E', kShapeOctagonCommand},          {'F', kShapePolygonOutlineCommand},
        {'H', kShapeThermalCommand},          {'M', kShapeCustomCommand},
        {'N', kShapeNcToolCommand},           {'O', kShapeObroundCommand},
        {'Q', kShapeRoundedRectangleCommand}, {'R', kShapeRectangleCommand},
        {'S', kShapeSquareCommand},           {'T', kShapeTargetCommand},
        {'U', kShapeUndefinedCommand},        {'X', kShapeDrawnObroundCommand},
        {'Y', kShapeDrawnTargetCommand},
    };
    for (const Letter& l : kLetters) {
        if (key == ui::LetterKey(l.letter)) {
            RunTableCommand(l.id);
            return true;
        }
    }
    return false;
}

// Calls fn for each selected row that has a slot, with gEditedAperture set to it, and stops at the
// first false. The number of successful calls is left in processed, so after a failure it tells
// how many rows were already changed. An empty selection returns true with processed 0; callers
// have to look at both.
bool CDCodeTable::ForEachSelectedRow(bool (*fn)(int row, void* arg), void* arg) {
    engine::WaitCursorScope wait;
    const std::vector<int> rows = List().GetSelItems();
    std::vector<engine::ApertureSlot*> slots;
    slots.reserve(rows.size());
    // All slots are looked up before the first call, because fn may delete D codes and so change
    // the directory.
    for (int row : rows) slots.push_back(SlotOfDCodeRow(row));
    processed = 0;
    bool result = true;
    // From the bottom up, so that a deletion does not shift the rows still to come: with rows 2
    // and 5 selected, deleting 5 first leaves row 2 where it was.
    for (std::size_t i = rows.size(); i-- > 0;) {
        if (slots[i] == nullptr) continue;
        formats::gEditedAperture = slots[i];
        result = fn(rows[i], arg);
        if (!result) break;
        ++processed;
    }
    List().Invalidate();
    return result;
}

// ---- Running and refreshing ---------------------------------------------------------------

void RunDCodeTable(ui::Window* parent) {
    CDCodeTable table(parent);
    const int result = table.DoModal();
    // The table is a local object, so the pointers to it must be cleared before this function
    // returns.
    gDCodeTableList = nullptr;
    gDCodeTable = nullptr;
    // The count is checked again because D codes may have been deleted while the table was open.
    if (result == ui::IDOK && gDCodeTableCaret >= 0 && gDCodeTableCaret < engine::gDCodeCount)
        engine::gCurrentDCodeEntry = gDCodeTableCaret;
    ReleaseShapeTemplate();
}

void RefreshDCodeTable(bool clearSelection) {
    ui::ListBox* list = gDCodeTableList;
    if (list == nullptr) return;
    const int caret = list->GetCaretIndex();
    // With at most one row selected and list and directory equally long, only the caret row is
    // rewritten. A differing count means that rows came or went, and the whole list is filled
    // again.
    if (!clearSelection && list->GetSelCount() <= 1 && caret >= 0 && caret < list->Count() &&
        list->Count() == engine::gDCodeCount) {
        const bool selected = list->GetSel(caret);
        // The text is replaced by deleting and inserting the row, which loses its selection and
        // the caret; both are restored below.
        list->DeleteString(caret);
        list->InsertString(caret, RowText(caret));
        if (selected) list->SetSel(caret, true);
        list->SetCaretIndex(caret);
        return;
    }
    // Selection, top row and caret are read before the refill. They are restored by row number,
    // not by D code, and rows beyond the new end are dropped.
    const std::vector<int> selected = list->GetSelItems();
    const int top = list->GetTopIndex();
    FillDCodeRows(*list);
    if (!clearSelection) {
        for (int row : selected)
            if (row < list->Count()) list->SetSel(row, true);
    }
    if (top < list->Count()) list->SetTopIndex(top);
    if (caret >= 0 && caret < list->Count()) list->SetCaretIndex(caret);
}

void RefreshDCodeTableIfOpen() {
    if (gDCodeTableList != nullptr) RefreshDCodeTable(true);
}

// ---- Insert, delete ----------------------------------------------------------------------

int ProposeNewDCode(int caretRow) {
    // Looks for a free number next to the caret row, first below it, then above, and otherwise
    // takes the next free one from 10. With D10, D20 and D30 and the caret on D20 the result is
    // D19, since 10 < 19. On the first row only the number above is tried: D20 followed by D30
    // gives D21.
    if (caretRow < 0 || caretRow >= engine::gDCodeCount) return engine::NextFreeDCode(10);
    const auto& dir = engine::gDCodeDirectory;
    const int d = dir[static_cast<std::size_t>(caretRow)].dcode;
    if (caretRow > 0 && dir[static_cast<std::size_t>(caretRow - 1)].dcode < d - 1 &&
        engine::IsValidDCodeNumber(d - 1))
        return d - 1;
    const int next = dir[static_cast<std::size_t>(caretRow + 1)].dcode;
    if (next > d + 1 && engine::IsValidDCodeNumber(d + 1)) return d + 1;
    return engine::NextFreeDCode(10);
}

int DeleteUnusedDCodes() {
    // Only the deletion mark is touched: a slot's other flags (a polarity
    // aperture, one made automatically) stay as they are.
    for (int i = 0; i < engine::gDCodeCount; ++i) {
        engine::ApertureSlot* slot = SlotOfDCodeRow(i);
        if (slot == nullptr) continue;
        if (slot->UseCount() == 0) {
            slot->flags |= engine::kSlotDeleteMark;
        } else {
            // A mark left on a used D code would have it deleted below, so it is cleared
            // explicitly.
            slot->flags &= static_cast<uint16_t>(~engine::kSlotDeleteMark);
        }
    }
    const int deleted =
        engine::DeleteDCodesByFlags(engine::kSlotDeleteMark, engine::kSlotDeleteMark);
    // No mark may outlive the command, whatever the deletion did with the slots.
    engine::ClearApertureFlags(engine::kSlotDeleteMark);
    if (deleted > 0) {
        RefreshDCodeTableIfOpen();
        MarkDocumentModified();
    }
    engine::ShowStatus("%d D Codes deleted", deleted);
    return deleted;
}

namespace {

// Expects ForEachSelectedRow to have set gEditedAperture to the slot of this row. A D code in use
// stops the walk with an error; the rows deleted before it stay deleted.
bool DeleteDCodeRow(int row, void*) {
    engine::ApertureSlot* slot = formats::gEditedAperture;
    if (slot->UseCount() != 0) {
        engine::ShowFormattedError("D%d is being used. Can't delete",
                                   static_cast<int>(slot->dcode));
        return false;
    }
    ui::ListBox& list = *gDCodeTableList;
    // The last D code is not removed but turned into an undefined one, so the table keeps a row.
    // It still counts as processed.
    if (engine::gDCodeCount <= 1) {
        slot->shape.SetType(engine::kUndefinedShape);
        slot->shape.SetUndefined();
        list.DeleteString(row);
        list.AddString(RowText(0));
        return true;
    }
    // The list row goes together with the slot, so that the row numbers still to be visited keep
    // matching the directory.
    list.DeleteString(row);
    slot->Release();
    return true;
}

void InsertDCode(CDCodeTable& table) {
    ui::ListBox& list = table.List();
    if (!engine::HasRoomForDCode()) {
        engine::ReportError(7);
        return;
    }
    int dcode = ProposeNewDCode(list.GetCaretIndex());
    CDCodeEntry entry(&dcode, nullptr, false);
    if (entry.DoModal() != ui::IDOK) return;
    // A number that is already defined gives its row, and the command then only selects it and
    // offers the shapes. A missing one gives a position at or past the count.
    int row = engine::DCodeDirectoryPosition(dcode);
    if (row >= engine::gDCodeCount) {
        if (engine::DefineDCodeSlot(dcode) == nullptr) return;
        // The row is asked for again, because the D code has a place in the directory only once it
        // is defined.
        row = engine::DCodeDirectoryPosition(dcode);
        list.InsertString(row, RowText(row));
        MarkDocumentModified();
    }
    SelectOnlyDCodeRow(list, row);
    table.ShowShapePopup(false);
}

// ---- Selection -------------------------------------------------------------------------

void SelectRowsWhere(ui::ListBox& list, const std::function<bool(int row)>& test) {
    const int caret = list.GetCaretIndex();
    // Each row is tested before its own selection changes, so a test may read the current
    // selection; Invert Selection depends on this. The caret is put back after the loop.
    for (int row = 0; row < list.Count(); ++row) list.SetSel(row, test(row));
    if (caret >= 0) list.SetCaretIndex(caret);
}

// Returns the row to select, or -1 when there is none in that direction. Without a caret slot, or
// with an undefined shape there, each mode gives the smallest D code.
int FindDCodeBySize(const engine::ApertureSlot* caret, CommandId mode) {
    const std::vector<engine::ApertureSlot*> sorted = formats::SortedApertureList(0);
    if (sorted.empty()) return -1;
    const auto rowOf = [](const engine::ApertureSlot* slot) {
        return engine::DCodeDirectoryPosition(slot->dcode);
    };
    if (mode == kDCodeSmallestCommand || caret == nullptr ||
        caret->shape.type == engine::kUndefinedShape)
        return rowOf(sorted.front());
    if (mode == kDCodeLargestCommand) return rowOf(sorted.back());
    // Finds the first entry not smaller than the caret's. For sizes 10, 20 and 30 with the caret
    // on 20, i becomes 1: Larger steps over the caret's own entry to 30, and the remaining mode
    // takes the entry before it, 10.
    std::size_t i = 0;
    while (i < sorted.size() && formats::CompareApertureSize(sorted[i], caret) < 0) ++i;
    if (mode == kDCodeLargerCommand) {
        if (i < sorted.size() && sorted[i] == caret) ++i;
        return i < sorted.size() ? rowOf(sorted[i]) : -1;
    }
    return i > 0 ? rowOf(sorted[i - 1]) : -1;
}

// ---- Shape commands and dimensions ---------------------------------------------------------

bool ChangeShapeOfRow(int, void*) { return ChangeEditedApertureShape(gShapeTemplate.type); }

// The first row visited, which is the lowest one selected, fills the template; the others are
// compared with its type. Returning false ends the walk.
bool CheckSameShapeType(int, void*) {
    const engine::ApertureShape& shape = formats::gEditedAperture->shape;
    if (gShapeTemplate.type == kTemplateNotSet) return CopyIntoShapeTemplate(shape);
    return shape.type == gShapeTemplate.type;
}

bool ApplyTemplateToRow(int, void*) { return ApplyTemplateToEditedAperture(); }

void EditSelectedShapes(CDCodeTable& table, bool reportNothing) {
    ReleaseShapeTemplate();
    // The release above leaves a real type behind, so the marker is set by hand;
    // CheckSameShapeType would otherwise compare the first row instead of copying it.
    gShapeTemplate.type = kTemplateNotSet;
    if (!table.ForEachSelectedRow(CheckSameShapeType, nullptr)) {
        engine::ShowErrorBox("All selected D Codes must be of same type");
        ReleaseShapeTemplate();
        return;
    }
    // Still not set means that no selected row had a slot, so there is nothing to edit.
    if (gShapeTemplate.type == kTemplateNotSet) {
        ReleaseShapeTemplate();
        return;
    }
    if (EditShapeTemplate(reportNothing)) {
        // The new dimensions of all the rows are one undo step.
        engine::BracketUndoStep(true);
        table.ForEachSelectedRow(ApplyTemplateToRow, nullptr);
        engine::BracketUndoStep(false);
        if (table.processed > 0) {
            // Keeps the selection, so the user can go on working with the same rows.
            RefreshDCodeTable(false);
            MarkDocumentModified();
        }
    }
    ReleaseShapeTemplate();
}

// Works in two passes over the selection: the first gives each row the new type, the second, in
// EditSelectedShapes, asks once for the dimensions of all of them.
void RunShapeCommand(CommandId id) {
    CDCodeTable* table = gDCodeTable;
    if (table == nullptr) return;
    const int type = ShapeTypeOfCommand(id);
    if (type < 0) return;
    ReleaseShapeTemplate();
    // In the first pass the template carries nothing but the wanted type, which ChangeShapeOfRow
    // reads.
    gShapeTemplate.type = static_cast<uint8_t>(type);
    table->ForEachSelectedRow(ChangeShapeOfRow, nullptr);
    // Rows changed before a failure count as well, so the document is marked modified even if a
    // later row stopped the walk.
    const bool handled = table->processed > 0;
    ReleaseShapeTemplate();
    if (!handled) return;
    MarkDocumentModified();
    // The selection has to survive this refresh, because EditSelectedShapes reads it again.
    // Blanking ends here without asking for dimensions.
    RefreshDCodeTable(false);
    if (id != kShapeBlankUnblankCommand) EditSelectedShapes(*table, false);
}

void UpdateShapeCommand(CommandId id, CommandState& state) {
    state.radio = false;
    state.checked = false;
    CDCodeTable* table = gDCodeTable;
    if (table == nullptr) return;
    const std::vector<int> rows = table->List().GetSelItems();
    if (rows.empty()) return;
    // Stands for no type seen yet. Mixed types, or a row without a slot, return early and leave
    // the command unmarked.
    int common = -1;
    for (int row : rows) {
        const engine::ApertureSlot* slot = SlotOfDCodeRow(row);
        if (slot == nullptr) return;
        if (common >= 0 && common != slot->shape.type) return;
        common = slot->shape.type;
    }
    if (ShapeTypeOfCommand(id) == common) {
        state.checked = true;
        state.radio = true;
    }
}

// ---- The table's rows ----------------------------------------------------------------------

void RunEditCommand(CommandId id) {
    CDCodeTable* table = gDCodeTable;
    if (table == nullptr) return;
    ui::ListBox& list = table->List();
    const int caretRow = list.GetCaretIndex();
    switch (id) {
        case kDCodeInsertCommand:
            InsertDCode(*table);
            return;
        case kDCodeDeleteCommand:
            // When the walk fails, DeleteDCodeRow has already shown its error, so the count is not
            // reported, but earlier deletions still mark the document.
            if (table->ForEachSelectedRow(DeleteDCodeRow, nullptr)) {
                if (table->processed > 0) MarkDocumentModified();
                engine::ShowStatus("%d D Codes deleted", table->processed);
            } else if (table->processed > 0) {
                MarkDocumentModified();
            }
            return;
        case kDCodeDeleteUnusedCommand:
            // Marks the document and reports the count itself.
            DeleteUnusedDCodes();
            return;
        case kDCodeSelectAllCommand:
            SelectRowsWhere(list, [](int) { return true; });
            return;
        case kDCodeInvertSelectionCommand:
            SelectRowsWhere(list, [&](int row) { return !list.GetSel(row); });
            return;
        case kDCodeSelectUsedCommand:
            SelectRowsWhere(list, [](int row) {
                const engine::ApertureSlot* slot = SlotOfDCodeRow(row);
                return slot != nullptr && slot->UseCount() != 0;
            });
            return;
        case kDCodeSameShapeCommand: {
            const engine::ApertureSlot* caret = SlotOfDCodeRow(caretRow);
            if (caret == nullptr) return;
            // The type is copied out before the selection changes and captured by value. Rows
            // match on the type alone, not on their sizes.
            const int type = caret->shape.type;
            SelectRowsWhere(list, [type](int row) {
                const engine::ApertureSlot* slot = SlotOfDCodeRow(row);
                return slot != nullptr && slot->shape.type == type;
            });
            return;
        }
        // The size commands, registered as one range, end up here. A result of -1 leaves the
        // selection alone.
        default: {
            const int row = FindDCodeBySize(SlotOfDCodeRow(caretRow), id);
            if (row >= 0 && row < list.Count()) SelectOnlyDCodeRow(list, row);
            return;
        }
    }
}

void RunDimensionsCommand(CommandId) {
    if (gDCodeTable != nullptr) EditSelectedShapes(*gDCodeTable, true);
}

}  // namespace

void ResetDCodeTableState() {
    gDCodeTableList = nullptr;
    gDCodeTable = nullptr;
    gDCodeTableCaret = 0;
    gDCodeTablePlacement = ui::Rect{};
}

// The rows of the operations and custom-aperture commands are defined with
// their code (dcode_operations.cpp, custom_aperture_commands.cpp).
CommandRows DCodeOperationRows();
CommandRows CustomApertureRows();

// Built on the first call and kept from then on. Each row gives a first and last command id, the
// handler and an optional update function. OnCommand uses the same target to tell commands from
// other controls.
const CommandTarget& DCodeTableCommands() {
    static const CommandTarget target = MakeCommandTarget(
        "dcode table",
        {
            CommandRows{
                {kDCodeInsertCommand, kDCodeInsertCommand, RunEditCommand, nullptr},
                {kDCodeDeleteCommand, kDCodeDeleteCommand, RunEditCommand, nullptr},
                {kDCodeDeleteUnusedCommand, kDCodeDeleteUnusedCommand, RunEditCommand, nullptr},
                {kDCodeSelectAllCommand, kDCodeSelectAllCommand, RunEditCommand, nullptr},
                {kDCodeInvertSelectionCommand, kDCodeInvertSelectionCommand, RunEditCommand,
                 nullptr},
                {kDCodeSelectUsedCommand, kDCodeSelectUsedCommand, RunEditCommand, nullptr},
                {kDCodeSameShapeCommand, kDCodeSameShapeCommand, RunEditCommand, nullptr},
                {kDCodeSmallestCommand, kDCodeLargestCommand, RunEditCommand, nullptr},
                {kFirstShapeCommand, kLastShapeCommand, RunShapeCommand, UpdateShapeCommand},
                {kShapeDimensionsCommand, kShapeDimensionsCommand, RunDimensionsCommand, nullptr},
            },
            DCodeOperationRows(),
            CustomApertureRows(),
        });
    return target;
}

// Holds the address of the static target above, so both last until the program ends and routers
// can refer to them freely.
const CommandRoute& DCodeTableRoute() {
    static const CommandRoute route{&DCodeTableCommands()};
    return route;
}

}  // namespace app

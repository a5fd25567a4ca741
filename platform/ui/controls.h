// The controls of dialogs and bars. Each keeps its content in the model; the
// calls the program makes (SetText, SetCheck, AddString, SetCurSel ...) tell
// the peer, and the Note... calls are what a peer (or the headless script)
// makes when the user acts: they change the model and raise the notification
// the dialog's OnCommand receives.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/surface.h"
#include "platform/ui/window.h"

namespace ui {

// A text label. A label may be painted in a colour of the program's (a
// colour swatch) and its text drawn in another; without them it has the
// system's colours.
class Static : public Window {
  public:
    Static(int id, Window* parent) : Window(WindowKind::Static, id, parent) {}

    const std::optional<platform::Colour>& Fill() const { return fill_; }
    void SetFill(std::optional<platform::Colour> fill);
    const std::optional<platform::Colour>& TextColour() const { return textColour_; }
    void SetTextColour(std::optional<platform::Colour> colour);

  private:
    std::optional<platform::Colour> fill_;
    std::optional<platform::Colour> textColour_;
};

// A group box around other controls.
class GroupBox : public Window {
  public:
    GroupBox(int id, Window* parent) : Window(WindowKind::GroupBox, id, parent) {}
};

// An icon or bitmap shown as a static; the image is named by its resource name.
class Picture : public Window {
  public:
    Picture(int id, Window* parent) : Window(WindowKind::Picture, id, parent) {}
    const std::string& Image() const { return image_; }
    void SetImage(std::string_view name);

  private:
    std::string image_;
};

// An edit field. The selection is [start, end) in bytes of the text.
class Edit : public Window {
  public:
    Edit(int id, Window* parent) : Window(WindowKind::Edit, id, parent) {}

    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool IsMultiline() const { return multiline_; }
    void SetMultiline(bool multiline) { multiline_ = multiline; }
    // The text is the path of a file to open: a backend may show a file
    // control, whose choice becomes the text.
    bool NamesFile() const { return namesFile_; }
    void SetNamesFile(bool namesFile) { namesFile_ = namesFile; }
    // The text is the path of a folder: a backend may show a tree of folders.
    bool NamesFolder() const { return namesFolder_; }
    void SetNamesFolder(bool namesFolder) { namesFolder_ = namesFolder; }
    // The most characters the user may type (0: no limit); the program's own
    // SetText is not cut.
    int TextLimit() const { return textLimit_; }
    void SetTextLimit(int characters);

    // end -1 means the end of the text; both are clamped to the text.
    void SetSel(int start, int end);
    void SelectAll() { SetSel(0, -1); }
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    std::string SelectedText() const;

    // The user typed: the text becomes text (cut at the limit), the caret goes
    // to its end, Change is raised.
    void NoteUserText(std::string_view text);

  private:
    bool readOnly_ = false;
    bool multiline_ = false;
    bool namesFile_ = false;
    bool namesFolder_ = false;
    int textLimit_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
};

enum class ButtonKind { Push, Check, Radio };

class Button : public Window {
  public:
    Button(int id, Window* parent, ButtonKind kind = ButtonKind::Push)
        : Window(WindowKind::Button, id, parent), buttonKind_(kind) {}

    ButtonKind GetButtonKind() const { return buttonKind_; }
    // The dialog's default push button (Enter presses it).
    bool IsDefault() const { return default_; }
    void SetDefault(bool isDefault) { default_ = isDefault; }
    // A radio button that starts a group; the group runs to the next one that does.
    bool StartsGroup() const { return groupStart_; }
    void SetStartsGroup(bool starts) { groupStart_ = starts; }

    // The icon a push or check button shows in place of its text (a check
    // button with one is a toggle button); empty for none.
    const std::string& Icon() const { return icon_; }
    void SetIcon(std::string icon) { icon_ = std::move(icon); }

    // 0 unchecked, 1 checked.
    int GetCheck() const { return check_; }
    void SetCheck(int check);

    // The user clicked: a check box toggles, a radio button becomes the checked
    // one of its group; then Clicked is raised.
    void NoteUserClick();

  private:
    ButtonKind buttonKind_;
    bool default_ = false;
    bool groupStart_ = false;
    std::string icon_;
    int check_ = 0;
};

// The radio buttons of the group that holds button, in order: the radio
// buttons among its siblings from a group's start up to the next start.
std::vector<Button*> RadioGroupOf(const Button& button);

// The items of list and combo boxes: texts with a number of the program's each.
class ItemList {
  public:
    int Count() const { return static_cast<int>(items_.size()); }
    // The text of item i; empty for an index out of range.
    const std::string& TextAt(int index) const;
    std::intptr_t DataAt(int index) const;
    bool SetDataAt(int index, std::intptr_t data);
    // The text of item i replaced; false for an index out of range.
    bool SetTextAt(int index, std::string_view text);
    // Index of the first item from start + 1 on (wrapping round) whose text
    // begins with text, ignoring case; start -1 searches from the first. -1 when none.
    int FindPrefix(int start, std::string_view text) const;
    // The same for the whole text.
    int FindExact(int start, std::string_view text) const;

    // Items the program draws: a backend asks DrawItem for each item it shows,
    // with a surface of the item's size (ItemHeight pixels high).
    using ItemPainter = std::function<void(int index, bool selected, platform::Surface& surface)>;
    bool IsOwnerDrawn() const { return ownerDrawn_; }
    void SetOwnerDrawn(bool ownerDrawn) { ownerDrawn_ = ownerDrawn; }
    void SetItemPainter(ItemPainter painter) { painter_ = std::move(painter); }
    // The backend draws each item's text over what the painter painted.
    bool TextOverPainting() const { return textOverPainting_; }
    void SetTextOverPainting(bool over) { textOverPainting_ = over; }
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int pixels) { itemHeight_ = pixels > 0 ? pixels : 1; }
    // False, with nothing drawn, without a painter or for a bad index.
    bool DrawItem(int index, bool selected, platform::Surface& surface) const;

  protected:
    struct Item {
        std::string text;
        std::intptr_t data = 0;
    };
    int Insert(int index, std::string_view text, bool sorted);
    bool Remove(int index);
    void Clear() { items_.clear(); }
    std::vector<Item> items_;
    bool ownerDrawn_ = false;
    bool textOverPainting_ = false;
    int itemHeight_ = 16;
    ItemPainter painter_;
};

enum class ComboKind {
    Simple,    // an edit field over a list that is always shown
    DropDown,  // an edit field with a list that drops down
    DropList,  // a list that drops down, no edit field
};

class ComboBox : public Window, public ItemList {
  public:
    ComboBox(int id, Window* parent, ComboKind kind = ComboKind::DropDown)
        : Window(WindowKind::ComboBox, id, parent), comboKind_(kind) {}

    ComboKind GetComboKind() const { return comboKind_; }
    bool IsSorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }

    // Index of the new item.
    int AddString(std::string_view text);
    int InsertString(int index, std::string_view text);
    bool DeleteString(int index);
    void ResetContent();

    // The selected item, -1 when none. Selecting an item puts its text into
    // the edit part; -1 clears the selection (and the edit part).
    int GetCurSel() const { return curSel_; }
    void SetCurSel(int index);

    // The user typed into the edit part (Change), or chose an item of the list
    // (SelChange, then SelEndOk).
    void NoteUserText(std::string_view text);
    void NoteUserSelect(int index);

  private:
    ComboKind comboKind_;
    bool sorted_ = false;
    int curSel_ = -1;
};

enum class ListKind {
    Single,    // one item selected at most
    Extended,  // any number of items selected
};

class ListBox : public Window, public ItemList {
  public:
    ListBox(int id, Window* parent, ListKind kind = ListKind::Single)
        : Window(WindowKind::ListBox, id, parent), listKind_(kind) {}

    ListKind GetListKind() const { return listKind_; }
    bool IsSorted() const { return sorted_; }
    void SetSorted(bool sorted) { sorted_ = sorted; }
    // The items are fields separated by tabs, which a backend shows in
    // aligned columns (a template's "columns").
    bool HasTabColumns() const { return tabColumns_; }
    void SetTabColumns(bool columns) { tabColumns_ = columns; }
    // The heading of a list with tab columns: its fields, separated by tabs,
    // are shown above the rows at the columns' left edges.
    const std::string& Heading() const { return heading_; }
    void SetHeading(std::string_view heading);

    int AddString(std::string_view text);
    int InsertString(int index, std::string_view text);
    bool DeleteString(int index);
    void ResetContent();

    // Single selection: the selected item or -1. Extended: the caret item
    // when it is selected, else -1.
    int GetCurSel() const;
    void SetCurSel(int index);
    bool GetSel(int index) const;
    void SetSel(int index, bool select);  // index -1: every item
    std::vector<int> GetSelItems() const;
    int GetSelCount() const;
    int GetCaretIndex() const { return caret_; }
    void SetCaretIndex(int index);
    int GetTopIndex() const { return top_; }
    void SetTopIndex(int index);

    // The user clicked an item (only it selected, SelChange) or double-clicked it
    // (DoubleClicked after the selection).
    void NoteUserSelect(int index);
    // The user added the item to the selection of an extended list (a click
    // with Ctrl held): it is selected besides the others and has the caret,
    // SelChange. A single-selection list takes it as a click.
    void NoteUserAddSelect(int index);
    void NoteUserDoubleClick(int index);
    // A double click at x (client pixels of the list) on the item.
    void NoteUserDoubleClick(int index, int x);
    // Where the last double click was, across the list; -1 when not known.
    int LastClickX() const { return lastClickX_; }

  private:
    ListKind listKind_;
    bool sorted_ = false;
    bool tabColumns_ = false;
    std::string heading_;
    std::vector<bool> selected_;
    int caret_ = -1;
    int top_ = 0;
    int lastClickX_ = -1;
};

// A list of rows with columns (report mode); sorting is the program's, by
// SortItems with its comparison.
class ListView : public Window {
  public:
    ListView(int id, Window* parent) : Window(WindowKind::ListView, id, parent) {}

    struct Column {
        std::string heading;
        int width = 0;
    };
    int InsertColumn(int index, std::string_view heading, int width);
    // Removes every column and row.
    void DeleteAllColumns();
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    const Column& ColumnAt(int index) const;
    bool SetColumnWidth(int column, int width);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    // A row's text in a colour of its own; none: the system's.
    bool SetRowTextColour(int row, std::optional<platform::Colour> colour);
    std::optional<platform::Colour> RowTextColour(int row) const;
    int InsertItem(int row, std::string_view text);
    bool SetItemText(int row, int column, std::string_view text);
    std::string GetItemText(int row, int column) const;
    bool SetItemData(int row, std::intptr_t data);
    std::intptr_t GetItemData(int row) const;
    bool DeleteItem(int row);
    void DeleteAllItems();
    // Rows in the order of less (which compares two rows' data).
    void SortItems(const std::function<bool(std::intptr_t, std::intptr_t)>& less);

    // The row with the focus among the selected ones (-1 when none is selected).
    int GetSelectedRow() const { return selected_; }
    // That row selected alone.
    void SetSelectedRow(int row);
    // Several rows may be selected.
    bool IsRowSelected(int row) const;
    void SetRowSelected(int row, bool select);
    std::vector<int> GetSelectedRows() const;

    // The heading clicked last (ColumnClick tells the dialog).
    int ClickedColumn() const { return clickedColumn_; }
    void NoteUserColumnClick(int column);
    void NoteUserSelect(int row);
    // The row added to the selection (a click with Ctrl held).
    void NoteUserAddSelect(int row);
    // The row selected alone, then DoubleClicked.
    void NoteUserDoubleClick(int row);

  private:
    struct Row {
        std::vector<std::string> cells;
        std::intptr_t data = 0;
        bool selected = false;
        std::optional<platform::Colour> textColour;
    };
    std::vector<Column> columns_;
    std::vector<Row> rows_;
    int selected_ = -1;
    int clickedColumn_ = -1;
};

// How a grid's column edits its cells.
enum class GridColumnKind {
    Text,      // typed text
    Choice,    // one of the column's choices, or typed text
    Check,     // "1" or "0", toggled by a click
    ReadOnly,  // not edited
};

// Where a click on a grid fell.
enum class GridArea {
    None,
    ColumnHeading,  // a column's heading (row -1)
    RowHeading,     // a row's heading (column -1)
    Cell,
};

// The colours of a cell; a colour not given is the grid's own.
struct GridCellColours {
    std::optional<platform::Colour> text;
    std::optional<platform::Colour> background;
    std::optional<platform::Colour> selectedText;
    std::optional<platform::Colour> selectedBackground;
    bool operator==(const GridCellColours&) const = default;
};

// A table of text cells that the user may edit, with selected rows, a
// current cell, colours per row and per cell, and a scrolled view of the rows.
// Rows and columns count from 0; a bad index reads as empty and changes nothing.
class Grid : public Window {
  public:
    Grid(int id, Window* parent) : Window(WindowKind::Grid, id, parent) {}

    void SetSize(int rows, int columns);
    int Rows() const { return rows_; }
    int Columns() const { return static_cast<int>(columns_.size()); }
    const std::string& Cell(int row, int column) const;
    bool SetCell(int row, int column, std::string_view text);
    // Every cell of the row from the values, in column order (a value past the
    // last column is dropped).
    bool SetRowCells(int row, const std::vector<std::string>& values);

    // Columns.
    bool SetColumnHeading(int column, std::string_view heading);
    const std::string& ColumnHeading(int column) const;
    // Pixels; 0 leaves it to the toolkit.
    int ColumnWidth(int column) const;
    bool SetColumnWidth(int column, int pixels);
    // The width of the row headings (the row numbers), pixels.
    int RowHeadingWidth() const { return rowHeadingWidth_; }
    void SetRowHeadingWidth(int pixels);
    GridColumnKind ColumnKind(int column) const;
    bool SetColumnKind(int column, GridColumnKind kind);
    // The most characters a typed cell text of the column keeps (0: no limit).
    int ColumnTextLimit(int column) const;
    bool SetColumnTextLimit(int column, int characters);
    const std::vector<std::string>& ColumnChoices(int column) const;
    bool SetColumnChoices(int column, std::vector<std::string> choices);

    // Colours: a row's background, and a cell's own colours over it.
    std::optional<platform::Colour> RowBackground(int row) const;
    bool SetRowBackground(int row, std::optional<platform::Colour> colour);
    GridCellColours CellColours(int row, int column) const;
    bool SetCellColours(int row, int column, const GridCellColours& colours);
    // The frame drawn round the current cell; none: the toolkit's own.
    std::optional<platform::Colour> CurrentCellColour() const { return currentCellColour_; }
    void SetCurrentCellColour(std::optional<platform::Colour> colour);

    // Selected rows.
    bool IsRowSelected(int row) const;
    // count -1 selects or deselects every row from first on.
    void SelectRows(int first, int count, bool select);
    int SelectedRowCount() const;
    // The first selected row after the row (-1: from the start); -1 when none.
    int NextSelectedRow(int after) const;
    std::vector<int> SelectedRows() const;

    // The current cell, -1 when none.
    int CurrentRow() const { return currentRow_; }
    int CurrentColumn() const { return currentColumn_; }
    // Clamped into the grid.
    void SetCurrentCell(int row, int column);

    // The rows the view shows: the first one and how many fit; the row
    // height in pixels (at least 1).
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int RowHeight() const { return rowHeight_; }
    void SetRowHeight(int pixels);
    // The rows that fit in the grid's height below the heading row.
    int RowsInView() const;
    // The heading row's height, pixels.
    int HeadingHeight() const { return headingHeight_; }
    void SetHeadingHeight(int pixels);

    // Editing of the current cell: Begin opens its editor (not for a
    // read-only or check column), End closes it and takes what it holds as
    // NoteUserCellText would. A peer closing its editor for End first tells
    // the model what the editor held (NoteEditorText).
    bool IsEditing() const { return editing_; }
    void BeginEdit();
    void EndEdit();
    void NoteEditorText(std::string_view text) { editorText_ = text; }
    // The user opened or closed the editor in the widget.
    void NoteEditorShown();
    void NoteEditorHidden() { editing_ = false; }

    // The cell edited last (CellChanged tells the dialog).
    int EditedRow() const { return editedRow_; }
    int EditedColumn() const { return editedColumn_; }
    // The click last reported (DoubleClicked and ContextMenu tell the dialog):
    // its area, row, column and screen point.
    GridArea ClickedArea() const { return clickedArea_; }
    int ClickedRow() const { return clickedRow_; }
    int ClickedColumn() const { return clickedColumn_; }
    Point ClickedPoint() const { return clickedPoint_; }

    // What the user did. A cell text typed (cut at the column's limit; a check
    // column keeps "1" or "0"): CellChanged. The current cell moved: SelChange.
    void NoteUserCellText(int row, int column, std::string_view text);
    void NoteUserCurrentCell(int row, int column);
    // Rows selected by a click on their headings, alone or added (extend).
    void NoteUserSelectRows(const std::vector<int>& rows, bool extend);
    void NoteUserDoubleClick(GridArea area, int row, int column);
    void NoteUserContextMenu(GridArea area, int row, int column, Point screen);
    void NoteUserTopRow(int row);
    // A key pressed in the grid: true when the key handler used it (the grid
    // then does nothing with it).
    bool NoteUserKey(Key key, bool shift, bool ctrl);
    using KeyHandler = std::function<bool(Key key, bool shift, bool ctrl)>;
    void SetKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }

  private:
    struct Column {
        std::string heading;
        int width = 0;
        GridColumnKind kind = GridColumnKind::Text;
        int textLimit = 0;
        std::vector<std::string> choices;
    };
    bool InGrid(int row, int column) const;
    std::size_t Index(int row, int column) const;
    std::string Limited(int column, std::string_view text) const;

    int rows_ = 0;
    std::vector<Column> columns_;
    std::vector<std::string> cells_;
    std::vector<GridCellColours> cellColours_;
    std::vector<std::optional<platform::Colour>> rowBackgrounds_;
    std::vector<bool> selected_;
    std::optional<platform::Colour> currentCellColour_;
    int rowHeadingWidth_ = 0;
    int currentRow_ = -1;
    int currentColumn_ = -1;
    int topRow_ = 0;
    int rowHeight_ = 18;
    int headingHeight_ = 20;
    bool editing_ = false;
    std::string editorText_;
    int editedRow_ = -1;
    int editedColumn_ = -1;
    GridArea clickedArea_ = GridArea::None;
    int clickedRow_ = -1;
    int clickedColumn_ = -1;
    Point clickedPoint_;
    KeyHandler keyHandler_;
};

}  // namespace ui

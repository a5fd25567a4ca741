/*
 * Keeps the state behind the controls, such as text, items, rows, selection and colours, and
 * reports changes in two directions. Setters store a value and call NotifyPeer with the kind of
 * change, some of them only when the value really differs. The NoteUser methods take what the user
 * did, in many cases pass it through those setters, and Raise a notification once the new state is
 * in place, so a handler reads current values. Item, row and column indexes start at 0, and -1
 * stands for no selection. Flags and cells kept beside the items must change in step with them.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

// Gives the getters that return a reference something lasting to refer to when the index is bad.
const std::string kEmpty;

// An empty start matches every text. Bytes go through unsigned char because std::tolower is
// undefined for negative values, which a plain char above 127 may have.
bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (start.size() > text.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(start[i])))
            return false;
    }
    return true;
}

// With a count of 0 no index passes, and -1 fails for every count, so callers need no separate
// test for an empty list or no selection.
bool InRange(int index, int count) { return index >= 0 && index < count; }

}  // namespace

// ---- Static ----------------------------------------------------------------------------

void Static::SetFill(std::optional<platform::Colour> fill) {
    if (fill_ == fill) return;
    fill_ = fill;
    NotifyPeer(Change::Content);
}

void Static::SetTextColour(std::optional<platform::Colour> colour) {
    if (textColour_ == colour) return;
    textColour_ = colour;
    NotifyPeer(Change::Content);
}

// ---- Picture ---------------------------------------------------------------------------

void Picture::SetImage(std::string_view name) {
    if (image_ == name) return;
    image_ = name;
    NotifyPeer(Change::Image);
}

// ---- Edit ------------------------------------------------------------------------------

void Edit::SetReadOnly(bool readOnly) {
    if (readOnly_ == readOnly) return;
    readOnly_ = readOnly;
    NotifyPeer(Change::Content);
}

// Offsets are in bytes. A negative or too large end means the end of the text, and reversed ends
// are swapped: on a text of 10 bytes, (3, -1) gives 3 to 10 and (8, 2) gives 2 to 8.
void Edit::SetSel(int start, int end) {
    const int length = static_cast<int>(GetText().size());
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, length);
    if (start > end) std::swap(start, end);
    selStart_ = start;
    selEnd_ = end;
    NotifyPeer(Change::TextSelection);
}

// The text may have become shorter since SetSel, so both ends are cut to its length first: a
// selection of 4 to 9 over 6 bytes yields bytes 4 and 5. Because selStart_ never exceeds selEnd_,
// the count cannot turn negative.
std::string Edit::SelectedText() const {
    const int length = static_cast<int>(GetText().size());
    const int start = std::min(selStart_, length);
    const int end = std::min(selEnd_, length);
    return GetText().substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

// A limit of 0 means none, and negative values become 0. Text already in the control is not cut
// here; the limit is applied in NoteUserText.
void Edit::SetTextLimit(int characters) {
    characters = std::max(characters, 0);
    if (textLimit_ == characters) return;
    textLimit_ = characters;
    NotifyPeer(Change::Content);
}

// Takes the whole new text, not just the typed part. It is cut to the limit before the comparison,
// so typing past a full field leaves the text as it was and raises no Change.
void Edit::NoteUserText(std::string_view text) {
    if (textLimit_ > 0) {
        // Count characters, not bytes: continuation bytes of UTF-8 start none.
        int characters = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
            // Cuts at the first byte of the first character too many, so no character is split.
            // With a limit of 2, "aéb" takes 4 bytes and is cut at byte 3, which leaves "aé".
            if (++characters > textLimit_) {
                text = text.substr(0, i);
                break;
            }
        }
    }
    // Must be worked out before SetText, which replaces the text it compares with.
    const bool changed = GetText() != text;
    SetText(text);
    selStart_ = selEnd_ = static_cast<int>(GetText().size());
    if (changed) Raise(Notify::Change);
}

// ---- Button ----------------------------------------------------------------------------

void Button::SetCheck(int check) {
    // Folds every nonzero value to 1, so the test below treats 2 and 1 as the same state.
    check = check != 0 ? 1 : 0;
    if (check_ == check) return;
    check_ = check;
    NotifyPeer(Change::Check);
}

// The check marks are settled before Clicked is raised, so a handler reads the new state. Clicked
// is also raised when a radio button that was already set is clicked again.
void Button::NoteUserClick() {
    if (!IsEnabled()) return;
    if (buttonKind_ == ButtonKind::Check) {
        SetCheck(check_ == 0 ? 1 : 0);
    } else if (buttonKind_ == ButtonKind::Radio) {
        for (Button* button : RadioGroupOf(*this)) button->SetCheck(button == this ? 1 : 0);
    }
    Raise(Notify::Clicked);
}

// A group is a run of radio buttons among the siblings, from one that starts a group up to the
// next such one; other controls in between do not end it. The result is empty when the button is
// no radio button or has no parent.
std::vector<Button*> RadioGroupOf(const Button& button) {
    std::vector<Button*> group;
    if (button.Parent() == nullptr || button.GetButtonKind() != ButtonKind::Radio) return group;
    bool found = false;
    for (const auto& sibling : button.Parent()->Children()) {
        auto* radio = dynamic_cast<Button*>(sibling.get());
        if (radio == nullptr || radio->GetButtonKind() != ButtonKind::Radio) continue;
        // With radio buttons A, B, C, D where A and C start groups, looking for B stops at C and
        // returns A and B. Looking for D throws away A and B at C and returns C and D.
        if (radio->StartsGroup() && !group.empty()) {
            if (found) break;
            group.clear();
        }
        group.push_back(radio);
        if (radio == &button) found = true;
    }
    return group;
}

// ---- Item lists ------------------------------------------------------------------------

const std::string& ItemList::TextAt(int index) const {
    return InRange(index, Count()) ? items_[static_cast<std::size_t>(index)].text : kEmpty;
}

std::intptr_t ItemList::DataAt(int index) const {
    return InRange(index, Count()) ? items_[static_cast<std::size_t>(index)].data : 0;
}

bool ItemList::SetTextAt(int index, std::string_view text) {
    if (!InRange(index, Count())) return false;
    items_[static_cast<std::size_t>(index)].text = text;
    return true;
}

bool ItemList::SetDataAt(int index, std::intptr_t data) {
    if (!InRange(index, Count())) return false;
    items_[static_cast<std::size_t>(index)].data = data;
    return true;
}

// Searches in a circle, beginning after start and testing start itself last: with 5 items and
// start 3 the order is 4, 0, 1, 2, 3. A start of -1 or out of range begins at item 0. Case is
// ignored.
int ItemList::FindPrefix(int start, std::string_view text) const {
    const int count = Count();
    if (count == 0) return -1;
    if (start < -1 || start >= count) start = -1;
    for (int step = 1; step <= count; ++step) {
        const int index = (start + step) % count;
        if (StartsWithNoCase(items_[static_cast<std::size_t>(index)].text, text)) return index;
    }
    return -1;
}

// Goes round in the same order as FindPrefix. Equal length turns the prefix test into a match of
// the whole text, still without regard to case.
int ItemList::FindExact(int start, std::string_view text) const {
    const int count = Count();
    if (count == 0) return -1;
    if (start < -1 || start >= count) start = -1;
    for (int step = 1; step <= count; ++step) {
        const int index = (start + step) % count;
        const std::string& item = items_[static_cast<std::size_t>(index)].text;
        if (item.size() == text.size() && StartsWithNoCase(item, text)) return index;
    }
    return -1;
}

// The result tells whether a painter was set and ran, not what it drew.
bool ItemList::DrawItem(int index, bool selected, platform::Surface& surface) const {
    if (!painter_ || !InRange(index, Count())) return false;
    painter_(index, selected, surface);
    return true;
}

// Returns the position really used, which can differ from the one asked for. Changes only the item
// list: the calling control has to move its own indexes and flags and tell the peer.
int ItemList::Insert(int index, std::string_view text, bool sorted) {
    if (sorted) {
        // Passes over equal texts, so a new duplicate lands after the old ones. The comparison is
        // by bytes and minds case, which puts "Zoo" before "apple".
        index = 0;
        while (index < Count() && items_[static_cast<std::size_t>(index)].text <= text) ++index;
    } else if (index < 0 || index > Count()) {
        // Every index out of range, -1 included, appends.
        index = Count();
    }
    items_.insert(items_.begin() + index, Item{std::string(text), 0});
    return index;
}

// As with Insert, the caller adjusts whatever it keeps per item, and only after a true result.
bool ItemList::Remove(int index) {
    if (!InRange(index, Count())) return false;
    items_.erase(items_.begin() + index);
    return true;
}

// ---- ComboBox --------------------------------------------------------------------------

int ComboBox::AddString(std::string_view text) { return InsertString(-1, text); }

// Sorting applies only when no position is given; an explicit index is honoured even in a sorted
// box.
int ComboBox::InsertString(int index, std::string_view text) {
    const int at = Insert(index, text, sorted_ && index < 0);
    // Keeps the same item selected: with item 2 selected, an insertion at 2 moves the selection to
    // 3. With no selection, -1 is below every position and stays.
    if (curSel_ >= at) ++curSel_;
    NotifyPeer(Change::Items);
    return at;
}

// Removing an item before the selected one moves the selection down by one; removing the selected
// item itself leaves none.
bool ComboBox::DeleteString(int index) {
    if (!Remove(index)) return false;
    if (curSel_ == index) {
        curSel_ = -1;
    } else if (curSel_ > index) {
        --curSel_;
    }
    NotifyPeer(Change::Items);
    return true;
}

// The items and the selection go before the text, so anything SetText sets off finds no index into
// removed items.
void ComboBox::ResetContent() {
    Clear();
    curSel_ = -1;
    SetText("");
    NotifyPeer(Change::Items);
}

// An index out of range clears both the selection and the text. Raises nothing, which lets
// NoteUserSelect build on it and add the notifications.
void ComboBox::SetCurSel(int index) {
    curSel_ = InRange(index, Count()) ? index : -1;
    SetText(curSel_ >= 0 ? TextAt(curSel_) : std::string());
    NotifyPeer(Change::Selection);
}

void ComboBox::NoteUserText(std::string_view text) {
    // A drop list has no free text, so typed text is ignored there.
    if (comboKind_ == ComboKind::DropList) return;
    const bool changed = GetText() != text;
    // Typing leaves no item selected: the peer, told of the new text, must
    // not see the old selection and put its item's text back.
    curSel_ = -1;
    SetText(text);
    if (changed) Raise(Notify::Change);
}

// Both notifications follow each valid choice, SelChange first, even when the item was selected
// already.
void ComboBox::NoteUserSelect(int index) {
    if (!InRange(index, Count())) return;
    SetCurSel(index);
    Raise(Notify::SelChange);
    Raise(Notify::SelEndOk);
}

// ---- ListBox ---------------------------------------------------------------------------

int ListBox::AddString(std::string_view text) { return InsertString(-1, text); }

int ListBox::InsertString(int index, std::string_view text) {
    const int at = Insert(index, text, sorted_ && index < 0);
    // One flag per item, at the same index. It has to be in place before NotifyPeer, since a peer
    // that reads the selection indexes selected_ by item number.
    selected_.insert(selected_.begin() + at, false);
    if (caret_ >= at) ++caret_;
    NotifyPeer(Change::Items);
    return at;
}

bool ListBox::DeleteString(int index) {
    if (!Remove(index)) return false;
    selected_.erase(selected_.begin() + index);
    if (caret_ == index) {
        caret_ = -1;
    } else if (caret_ > index) {
        --caret_;
    }
    // Keeps the top row on an existing item: when the last of 5 items goes while top_ is 4, it
    // becomes 3. An emptied list gives 0.
    top_ = std::min(top_, std::max(0, Count() - 1));
    NotifyPeer(Change::Items);
    return true;
}

void ListBox::SetHeading(std::string_view heading) {
    if (heading_ == heading) return;
    heading_ = std::string(heading);
    NotifyPeer(Change::Items);
}

void ListBox::ResetContent() {
    Clear();
    selected_.clear();
    caret_ = -1;
    top_ = 0;
    NotifyPeer(Change::Items);
}

// In a single-selection list the flags decide and the caret plays no part. In the other kinds the
// answer is the caret item, and only if it is selected; a caret of -1 fails GetSel and gives -1.
int ListBox::GetCurSel() const {
    if (listKind_ == ListKind::Single) {
        for (int i = 0; i < Count(); ++i) {
            if (selected_[static_cast<std::size_t>(i)]) return i;
        }
        return -1;
    }
    return GetSel(caret_) ? caret_ : -1;
}

// Clears every other selection in all kinds of list. An index out of range therefore leaves
// nothing selected, with the caret staying where it was.
void ListBox::SetCurSel(int index) {
    std::fill(selected_.begin(), selected_.end(), false);
    if (InRange(index, Count())) {
        selected_[static_cast<std::size_t>(index)] = true;
        caret_ = index;
    }
    NotifyPeer(Change::Selection);
}

bool ListBox::GetSel(int index) const {
    return InRange(index, Count()) && selected_[static_cast<std::size_t>(index)];
}

// An index of -1 applies the flag to all items; any other index out of range is ignored without
// telling the peer. The caret does not move.
void ListBox::SetSel(int index, bool select) {
    if (index == -1) {
        std::fill(selected_.begin(), selected_.end(), select);
    } else if (InRange(index, Count())) {
        // Selecting in a single-selection list first drops the old choice. Deselecting needs no
        // such step.
        if (listKind_ == ListKind::Single && select)
            std::fill(selected_.begin(), selected_.end(), false);
        selected_[static_cast<std::size_t>(index)] = select;
    } else {
        return;
    }
    NotifyPeer(Change::Selection);
}

// The indexes come out in rising order.
std::vector<int> ListBox::GetSelItems() const {
    std::vector<int> items;
    for (int i = 0; i < Count(); ++i) {
        if (selected_[static_cast<std::size_t>(i)]) items.push_back(i);
    }
    return items;
}

int ListBox::GetSelCount() const { return static_cast<int>(GetSelItems().size()); }

void ListBox::SetCaretIndex(int index) {
    if (!InRange(index, Count())) return;
    caret_ = index;
    NotifyPeer(Change::Selection);
}

void ListBox::SetTopIndex(int index) {
    if (!InRange(index, Count())) return;
    top_ = index;
    NotifyPeer(Change::Content);
}

void ListBox::NoteUserSelect(int index) {
    if (!InRange(index, Count())) return;
    SetCurSel(index);
    Raise(Notify::SelChange);
}

// Adds to the selection only in an Extended list. The other kinds fall back to a plain selection,
// which raises SelChange itself, hence the early return.
void ListBox::NoteUserAddSelect(int index) {
    if (!InRange(index, Count())) return;
    if (listKind_ != ListKind::Extended) {
        NoteUserSelect(index);
        return;
    }
    SetSel(index, true);
    SetCaretIndex(index);
    Raise(Notify::SelChange);
}

// Passes -1 as x, for callers that have no click position.
void ListBox::NoteUserDoubleClick(int index) { NoteUserDoubleClick(index, -1); }

// The position is stored first, so it can be read in handlers of both notifications: SelChange
// comes from NoteUserSelect, then DoubleClicked follows.
void ListBox::NoteUserDoubleClick(int index, int x) {
    if (!InRange(index, Count())) return;
    lastClickX_ = x;
    NoteUserSelect(index);
    Raise(Notify::DoubleClicked);
}

// ---- ListView --------------------------------------------------------------------------

bool ListView::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= ColumnCount()) return false;
    if (columns_[static_cast<std::size_t>(column)].width == width) return true;
    columns_[static_cast<std::size_t>(column)].width = width;
    NotifyPeer(Change::Content);
    return true;
}

// An empty colour takes the row's own colour away again.
bool ListView::SetRowTextColour(int row, std::optional<platform::Colour> colour) {
    if (row < 0 || row >= RowCount()) return false;
    if (rows_[static_cast<std::size_t>(row)].textColour == colour) return true;
    rows_[static_cast<std::size_t>(row)].textColour = colour;
    NotifyPeer(Change::Content);
    return true;
}

std::optional<platform::Colour> ListView::RowTextColour(int row) const {
    if (row < 0 || row >= RowCount()) return std::nullopt;
    return rows_[static_cast<std::size_t>(row)].textColour;
}

// An index out of range appends the column, and the position used is returned.
int ListView::InsertColumn(int index, std::string_view heading, int width) {
    if (index < 0 || index > ColumnCount()) index = ColumnCount();
    columns_.insert(columns_.begin() + index, Column{std::string(heading), width});
    // Shifts the cells so that each text stays under its own column: inserting at 1 turns a, b
    // into a, empty, b. Rows with fewer cells than index are left alone, since GetItemText reads a
    // missing cell as empty.
    for (Row& row : rows_) {
        if (static_cast<int>(row.cells.size()) >= index)
            row.cells.insert(row.cells.begin() + index, std::string());
    }
    NotifyPeer(Change::Items);
    return index;
}

// The rows go together with the columns, so their texts have to be inserted anew.
void ListView::DeleteAllColumns() {
    columns_.clear();
    rows_.clear();
    selected_ = -1;
    NotifyPeer(Change::Items);
}

const ListView::Column& ListView::ColumnAt(int index) const {
    static const Column kNone;
    return InRange(index, ColumnCount()) ? columns_[static_cast<std::size_t>(index)] : kNone;
}

// A row gets at least one cell even when there are no columns yet, so its text has a place to go.
int ListView::InsertItem(int row, std::string_view text) {
    if (row < 0 || row > RowCount()) row = RowCount();
    Row added;
    added.cells.assign(static_cast<std::size_t>(std::max(1, ColumnCount())), std::string());
    added.cells[0] = text;
    rows_.insert(rows_.begin() + row, std::move(added));
    if (selected_ >= row) ++selected_;
    NotifyPeer(Change::Items);
    return row;
}

// Column 0 is accepted even without columns, to match the one cell InsertItem creates. Rows may
// hold fewer cells than there are columns, so missing ones are added on demand: column 3 in a row
// of one cell grows it to 4.
bool ListView::SetItemText(int row, int column, std::string_view text) {
    if (!InRange(row, RowCount()) || column < 0 || column >= std::max(1, ColumnCount()))
        return false;
    auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    if (static_cast<int>(cells.size()) <= column)
        cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = text;
    NotifyPeer(Change::Items);
    return true;
}

std::string ListView::GetItemText(int row, int column) const {
    if (!InRange(row, RowCount())) return std::string();
    const auto& cells = rows_[static_cast<std::size_t>(row)].cells;
    return InRange(column, static_cast<int>(cells.size())) ? cells[static_cast<std::size_t>(column)]
                                                           : std::string();
}

bool ListView::SetItemData(int row, std::intptr_t data) {
    if (!InRange(row, RowCount())) return false;
    rows_[static_cast<std::size_t>(row)].data = data;
    return true;
}

std::intptr_t ListView::GetItemData(int row) const {
    return InRange(row, RowCount()) ? rows_[static_cast<std::size_t>(row)].data : 0;
}

bool ListView::DeleteItem(int row) {
    if (!InRange(row, RowCount())) return false;
    rows_.erase(rows_.begin() + row);
    if (selected_ == row) {
        selected_ = -1;
    } else if (selected_ > row) {
        // The rows below have moved up by one: deleting row 1 turns a selected_ of 3 into 2.
        --selected_;
    }
    NotifyPeer(Change::Items);
    return true;
}

void ListView::DeleteAllItems() {
    rows_.clear();
    selected_ = -1;
    NotifyPeer(Change::Items);
}

// Orders rows by their data values, not their texts, so SetItemData has to come first. The sort is
// stable, leaving rows that compare equal in their old order; less must be a strict ordering,
// false for equal values.
void ListView::SortItems(const std::function<bool(std::intptr_t, std::intptr_t)>& less) {
    // Sorting moves the rows, so the selected one is remembered by its data and looked up again
    // afterwards. The per-row flags need no such care because they travel inside Row.
    const std::intptr_t selectedData = selected_ >= 0 ? GetItemData(selected_) : 0;
    const bool hadSelection = selected_ >= 0;
    std::stable_sort(rows_.begin(), rows_.end(),
                     [&](const Row& a, const Row& b) { return less(a.data, b.data); });
    if (hadSelection) {
        for (int i = 0; i < RowCount(); ++i) {
            const Row& r = rows_[static_cast<std::size_t>(i)];
            if (r.selected && r.data == selectedData) selected_ = i;
        }
    }
    NotifyPeer(Change::Items);
}

// Selection is kept twice: a flag in each row for the full set, and selected_ for one leading row.
// This call makes both agree on a single row; a row out of range matches none in the loop and so
// clears all flags.
void ListView::SetSelectedRow(int row) {
    selected_ = InRange(row, RowCount()) ? row : -1;
    for (int r = 0; r < RowCount(); ++r) rows_[static_cast<std::size_t>(r)].selected = r == row;
    NotifyPeer(Change::Selection);
}

bool ListView::IsRowSelected(int row) const {
    return InRange(row, RowCount()) && rows_[static_cast<std::size_t>(row)].selected;
}

// Changes one row and leaves the other flags alone. The first row selected becomes selected_, and
// later additions do not replace it.
void ListView::SetRowSelected(int row, bool select) {
    if (!InRange(row, RowCount())) return;
    rows_[static_cast<std::size_t>(row)].selected = select;
    if (select && selected_ < 0) selected_ = row;
    // When the leading row is dropped, the lowest row still selected takes over: with rows 2 and 5
    // selected and selected_ at 2, deselecting 2 makes it 5. If none is left it stays -1.
    if (!select && selected_ == row) {
        selected_ = -1;
        for (int r = 0; r < RowCount() && selected_ < 0; ++r)
            if (rows_[static_cast<std::size_t>(r)].selected) selected_ = r;
    }
    NotifyPeer(Change::Selection);
}

std::vector<int> ListView::GetSelectedRows() const {
    std::vector<int> rows;
    for (int r = 0; r < RowCount(); ++r)
        if (rows_[static_cast<std::size_t>(r)].selected) rows.push_back(r);
    return rows;
}

void ListView::NoteUserAddSelect(int row) {
    if (!InRange(row, RowCount())) return;
    SetRowSelected(row, true);
    Raise(Notify::ItemChanged);
}

// Reduces the selection to this row, so ItemChanged is raised before DoubleClicked.
void ListView::NoteUserDoubleClick(int row) {
    if (!InRange(row, RowCount())) return;
    NoteUserSelect(row);
    Raise(Notify::DoubleClicked);
}

void ListView::NoteUserColumnClick(int column) {
    if (!InRange(column, ColumnCount())) return;
    // Stored before the notification so that its handler can tell which column was clicked.
    clickedColumn_ = column;
    Raise(Notify::ColumnClick);
}

void ListView::NoteUserSelect(int row) {
    if (!InRange(row, RowCount())) return;
    SetSelectedRow(row);
    Raise(Notify::ItemChanged);
}

// ---- Grid ------------------------------------------------------------------------------

bool Grid::InGrid(int row, int column) const {
    return InRange(row, rows_) && InRange(column, Columns());
}

// Cells lie row after row in one vector: with 3 columns, row 2 and column 1 give 7. Does no range
// check, so callers test the position first.
std::size_t Grid::Index(int row, int column) const {
    return static_cast<std::size_t>(row) * columns_.size() + static_cast<std::size_t>(column);
}

// Keeps the cells that fit both the old and the new size, with their colours; new cells start
// empty. Negative sizes count as 0.
void Grid::SetSize(int rows, int columns) {
    rows = std::max(0, rows);
    columns = std::max(0, columns);
    const int oldColumns = Columns();
    std::vector<std::string> cells(static_cast<std::size_t>(rows) *
                                   static_cast<std::size_t>(columns));
    std::vector<GridCellColours> colours(cells.size());
    for (int r = 0; r < std::min(rows, rows_); ++r) {
        for (int c = 0; c < std::min(columns, oldColumns); ++c) {
            // The position has to be worked out for both widths. Going from 3 to 5 columns, the
            // cell in row 1, column 2 moves from 5 to 7. Index still uses the old width here,
            // which is why columns_ is resized only after the copy.
            const std::size_t from = Index(r, c);
            const std::size_t to = static_cast<std::size_t>(r) * columns + c;
            cells[to] = std::move(cells_[from]);
            colours[to] = cellColours_[from];
        }
    }
    cells_ = std::move(cells);
    cellColours_ = std::move(colours);
    rows_ = rows;
    columns_.resize(static_cast<std::size_t>(columns));
    rowBackgrounds_.resize(static_cast<std::size_t>(rows));
    selected_.resize(static_cast<std::size_t>(rows), false);
    // A current cell that fell outside goes to row 0, column 0, or to -1 for both when no cells
    // are left. This also gives a grid its first current cell.
    if (!InGrid(currentRow_, currentColumn_)) {
        currentRow_ = rows > 0 && columns > 0 ? 0 : -1;
        currentColumn_ = currentRow_;
    }
    topRow_ = std::clamp(topRow_, 0, std::max(0, rows - 1));
    NotifyPeer(Change::Items);
}

const std::string& Grid::Cell(int row, int column) const {
    return InGrid(row, column) ? cells_[Index(row, column)] : kEmpty;
}

// True means the cell exists, even if the text was the same; NoteUserCellText relies on that. The
// peer hears only of real changes.
bool Grid::SetCell(int row, int column, std::string_view text) {
    if (!InGrid(row, column)) return false;
    std::string& cell = cells_[Index(row, column)];
    if (cell == text) return true;
    cell = text;
    NotifyPeer(Change::Items);
    return true;
}

// Values beyond the last column are dropped, and columns without a value keep their text. The peer
// is told once for the whole row rather than once per cell.
bool Grid::SetRowCells(int row, const std::vector<std::string>& values) {
    if (!InRange(row, rows_)) return false;
    bool changed = false;
    for (int c = 0; c < std::min(Columns(), static_cast<int>(values.size())); ++c) {
        std::string& cell = cells_[Index(row, c)];
        if (cell == values[static_cast<std::size_t>(c)]) continue;
        cell = values[static_cast<std::size_t>(c)];
        changed = true;
    }
    if (changed) NotifyPeer(Change::Items);
    return true;
}

bool Grid::SetColumnHeading(int column, std::string_view heading) {
    if (!InRange(column, Columns())) return false;
    columns_[static_cast<std::size_t>(column)].heading = heading;
    NotifyPeer(Change::Items);
    return true;
}

const std::string& Grid::ColumnHeading(int column) const {
    return InRange(column, Columns()) ? columns_[static_cast<std::size_t>(column)].heading : kEmpty;
}

int Grid::ColumnWidth(int column) const {
    return InRange(column, Columns()) ? columns_[static_cast<std::size_t>(column)].width : 0;
}

bool Grid::SetColumnWidth(int column, int pixels) {
    if (!InRange(column, Columns())) return false;
    columns_[static_cast<std::size_t>(column)].width = std::max(0, pixels);
    NotifyPeer(Change::Content);
    return true;
}

void Grid::SetRowHeadingWidth(int pixels) {
    rowHeadingWidth_ = std::max(0, pixels);
    NotifyPeer(Change::Content);
}

// A column out of range counts as ReadOnly, so editing is refused there.
GridColumnKind Grid::ColumnKind(int column) const {
    return InRange(column, Columns()) ? columns_[static_cast<std::size_t>(column)].kind
                                      : GridColumnKind::ReadOnly;
}

bool Grid::SetColumnKind(int column, GridColumnKind kind) {
    if (!InRange(column, Columns())) return false;
    columns_[static_cast<std::size_t>(column)].kind = kind;
    NotifyPeer(Change::Content);
    return true;
}

int Grid::ColumnTextLimit(int column) const {
    return InRange(column, Columns()) ? columns_[static_cast<std::size_t>(column)].textLimit : 0;
}

// Applies to text entered later through NoteUserCellText; cells already filled and texts set with
// SetCell are not cut. 0 means no limit.
bool Grid::SetColumnTextLimit(int column, int characters) {
    if (!InRange(column, Columns())) return false;
    columns_[static_cast<std::size_t>(column)].textLimit = std::max(0, characters);
    return true;
}

const std::vector<std::string>& Grid::ColumnChoices(int column) const {
    static const std::vector<std::string> kNone;
    return InRange(column, Columns()) ? columns_[static_cast<std::size_t>(column)].choices : kNone;
}

bool Grid::SetColumnChoices(int column, std::vector<std::string> choices) {
    if (!InRange(column, Columns())) return false;
    columns_[static_cast<std::size_t>(column)].choices = std::move(choices);
    NotifyPeer(Change::Content);
    return true;
}

std::optional<platform::Colour> Grid::RowBackground(int row) const {
    return InRange(row, rows_) ? rowBackgrounds_[static_cast<std::size_t>(row)] : std::nullopt;
}

bool Grid::SetRowBackground(int row, std::optional<platform::Colour> colour) {
    if (!InRange(row, rows_)) return false;
    auto& background = rowBackgrounds_[static_cast<std::size_t>(row)];
    if (background == colour) return true;
    background = colour;
    NotifyPeer(Change::Content);
    return true;
}

GridCellColours Grid::CellColours(int row, int column) const {
    return InGrid(row, column) ? cellColours_[Index(row, column)] : GridCellColours{};
}

bool Grid::SetCellColours(int row, int column, const GridCellColours& colours) {
    if (!InGrid(row, column)) return false;
    GridCellColours& cell = cellColours_[Index(row, column)];
    if (cell == colours) return true;
    cell = colours;
    NotifyPeer(Change::Content);
    return true;
}

void Grid::SetCurrentCellColour(std::optional<platform::Colour> colour) {
    if (currentCellColour_ == colour) return;
    currentCellColour_ = colour;
    NotifyPeer(Change::CurrentCell);
}

bool Grid::IsRowSelected(int row) const {
    return InRange(row, rows_) && selected_[static_cast<std::size_t>(row)];
}

// A negative count runs to the last row. The end is exclusive: first 2 and count 3 cover rows 2, 3
// and 4. Rows outside the given range keep their flags.
void Grid::SelectRows(int first, int count, bool select) {
    first = std::max(0, first);
    const int end = count < 0 ? rows_ : std::min(rows_, first + count);
    for (int r = first; r < end; ++r) selected_[static_cast<std::size_t>(r)] = select;
    NotifyPeer(Change::Selection);
}

int Grid::SelectedRowCount() const {
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

// Start with -1 and pass each result back in to walk the selected rows in rising order; -1 marks
// the end, as SelectedRows does.
int Grid::NextSelectedRow(int after) const {
    for (int r = std::max(0, after + 1); r < rows_; ++r) {
        if (selected_[static_cast<std::size_t>(r)]) return r;
    }
    return -1;
}

std::vector<int> Grid::SelectedRows() const {
    std::vector<int> rows;
    for (int r = NextSelectedRow(-1); r >= 0; r = NextSelectedRow(r)) rows.push_back(r);
    return rows;
}

// A position outside is moved to the nearest cell, and an empty grid ignores the call.
void Grid::SetCurrentCell(int row, int column) {
    if (rows_ == 0 || Columns() == 0) return;
    row = std::clamp(row, 0, rows_ - 1);
    column = std::clamp(column, 0, Columns() - 1);
    if (row == currentRow_ && column == currentColumn_) return;
    // Must come before the move, because EndEdit writes the edited text to whatever cell is
    // current.
    if (editing_) EndEdit();
    currentRow_ = row;
    currentColumn_ = column;
    NotifyPeer(Change::CurrentCell);
}

void Grid::SetTopRow(int row) {
    row = std::clamp(row, 0, std::max(0, rows_ - 1));
    if (row == topRow_) return;
    topRow_ = row;
    NotifyPeer(Change::Scroll);
}

// A height of at least 1 keeps the division in RowsInView meaningful.
void Grid::SetRowHeight(int pixels) {
    rowHeight_ = std::max(1, pixels);
    NotifyPeer(Change::Content);
}

void Grid::SetHeadingHeight(int pixels) {
    headingHeight_ = std::max(0, pixels);
    NotifyPeer(Change::Content);
}

// Counts whole rows below the heading: a height of 200 with a heading of 20 and rows of 25 gives
// 180 / 25 = 7. The result is at least 1, even for an empty grid or a very low window.
int Grid::RowsInView() const {
    const int rows = (GetRect().height - headingHeight_) / std::max(1, rowHeight_);
    return std::clamp(rows, 1, std::max(1, rows_));
}

// Check columns are refused along with read-only ones, as they hold a state and not text to type.
void Grid::BeginEdit() {
    if (editing_ || !InGrid(currentRow_, currentColumn_)) return;
    const GridColumnKind kind = ColumnKind(currentColumn_);
    if (kind == GridColumnKind::ReadOnly || kind == GridColumnKind::Check) return;
    editing_ = true;
    // Starts from the cell's text so that EndEdit can tell whether anything was changed.
    editorText_ = Cell(currentRow_, currentColumn_);
    NotifyPeer(Change::Editing);
}

// Reaches the same state as BeginEdit for an editor that is already showing, hence no NotifyPeer.
void Grid::NoteEditorShown() {
    if (editing_) return;
    editing_ = true;
    editorText_ = Cell(currentRow_, currentColumn_);
}

void Grid::EndEdit() {
    if (!editing_) return;
    // Cleared before the peer and any handlers are called, so a nested EndEdit returns at once and
    // the text is not stored twice.
    editing_ = false;
    NotifyPeer(Change::Editing);
    // An edit that left the text alone stores nothing and raises no CellChanged.
    if (editorText_ != Cell(currentRow_, currentColumn_)) {
        NoteUserCellText(currentRow_, currentColumn_, editorText_);
    }
}

// Brings user text into the form the column stores. In a Check column exactly "1", "true" and
// "checked" become "1" and everything else, the empty text included, becomes "0". Elsewhere the
// text is cut to the limit: "abcd" with a limit of 3 gives "abc".
std::string Grid::Limited(int column, std::string_view text) const {
    if (ColumnKind(column) == GridColumnKind::Check) {
        return text == "1" || text == "true" || text == "checked" ? "1" : "0";
    }
    const int limit = ColumnTextLimit(column);
    if (limit <= 0) return std::string(text);
    // Count characters, not bytes: continuation bytes of UTF-8 start none.
    int characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (++characters > limit) return std::string(text.substr(0, i));
    }
    return std::string(text);
}

// The program may write to a read-only column with SetCell, but the user may not. The edited
// position is stored before CellChanged is raised so the handler can look it up.
void Grid::NoteUserCellText(int row, int column, std::string_view text) {
    if (!InGrid(row, column) || ColumnKind(column) == GridColumnKind::ReadOnly) return;
    if (!SetCell(row, column, Limited(column, text))) return;
    editedRow_ = row;
    editedColumn_ = column;
    Raise(Notify::CellChanged);
}

// Unlike SetCurrentCell, a position outside the grid is ignored rather than moved inside, and
// SelChange follows only a real move.
void Grid::NoteUserCurrentCell(int row, int column) {
    if (!InGrid(row, column) || (row == currentRow_ && column == currentColumn_)) return;
    SetCurrentCell(row, column);
    Raise(Notify::SelChange);
}

// Without extend the given rows replace the selection. The flags are set directly, so the peer
// gets one notice however many rows there are; rows out of range are skipped.
void Grid::NoteUserSelectRows(const std::vector<int>& rows, bool extend) {
    if (!extend) std::fill(selected_.begin(), selected_.end(), false);
    for (int row : rows) {
        if (InRange(row, rows_)) selected_[static_cast<std::size_t>(row)] = true;
    }
    NotifyPeer(Change::Selection);
}

// Row and column are stored as given, so a handler should check them before use.
void Grid::NoteUserDoubleClick(GridArea area, int row, int column) {
    clickedArea_ = area;
    clickedRow_ = row;
    clickedColumn_ = column;
    // Resets the point left by an earlier context menu, as a double click brings none.
    clickedPoint_ = {};
    Raise(Notify::DoubleClicked);
}

void Grid::NoteUserContextMenu(GridArea area, int row, int column, Point screen) {
    clickedArea_ = area;
    clickedRow_ = row;
    clickedColumn_ = column;
    clickedPoint_ = screen;
    Raise(Notify::ContextMenu);
}

// Only records where the user has scrolled to; unlike SetTopRow it does not tell the peer.
void Grid::NoteUserTopRow(int row) {
    row = std::clamp(row, 0, std::max(0, rows_ - 1));
    topRow_ = row;
}

// True only when a handler is set and reports the key as handled.
bool Grid::NoteUserKey(Key key, bool shift, bool ctrl) {
    return keyHandler_ && keyHandler_(key, shift, ctrl);
}

}  // namespace ui

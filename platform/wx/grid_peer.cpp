// Grids: a wxGrid that shows the model's cells through a renderer of our own,
// which paints each cell in the colours the model gives its row and cell and
// marks the rows the model holds selected. The model keeps the selection,
// the current cell and the cell texts; the widget reports what the user does.
#include <wx/dc.h>
#include <wx/grid.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/wx/control_peers.h"
#include "platform/wx/wx_services.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

wxColour ToWxColour(platform::Colour c) {
    return wxColour(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

// The model a renderer draws from; null once the peer is gone (the toolkit
// may keep a renderer longer).
struct GridSource {
    const ui::Grid* model = nullptr;
};

// One instance, set as the grid's default renderer, paints the cells. Colours and selection are
// asked of the model at every paint, so a change in them needs only a refresh. The text comes from
// the widget's own table, so a changed text shows only after LoadCells has copied it there.
class ModelCellRenderer : public wxGridCellRenderer {
  public:
    explicit ModelCellRenderer(std::shared_ptr<GridSource> source) : source_(std::move(source)) {}

    void Draw(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, const wxRect& rect, int row, int col,
              bool) override {
        // With a null model the cell is still painted, as unselected text in the system's window
        // colours, because the widget can repaint after its peer is gone.
        const ui::Grid* model = source_->model;
        const bool selected = model != nullptr && model->IsRowSelected(row);
        const ui::GridCellColours colours =
            model != nullptr ? model->CellColours(row, col) : ui::GridCellColours{};
        // The background is chosen in steps: the cell's own colour for its selected or unselected
        // state, then, for unselected cells alone, the row's colour, then a system colour. A
        // selected row thus never falls back to its row colour, which would hide the selection.
        std::optional<platform::Colour> background =
            selected ? colours.selectedBackground : colours.background;
        if (!background && !selected && model != nullptr) background = model->RowBackground(row);
        const wxColour back = background
                                  ? ToWxColour(*background)
                                  : wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHT
                                                                         : wxSYS_COLOUR_WINDOW);
        const std::optional<platform::Colour> text = selected ? colours.selectedText : colours.text;
        const wxColour fore =
            text ? ToWxColour(*text)
                 : wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                        : wxSYS_COLOUR_WINDOWTEXT);
        dc.SetBrush(wxBrush(back));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(rect);
        const wxString value = grid.GetCellValue(row, col);
        if (model != nullptr && model->ColumnKind(col) == ui::GridColumnKind::Check) {
            DrawCheck(dc, rect, value == "1", fore);
            return;
        }
        dc.SetFont(attr.GetFont());
        dc.SetTextForeground(fore);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // Only digits and hyphens count as a number: "-12" is drawn at the right, but so is
        // "10-20", while "12.5" and an empty text go to the left.
        const bool number =
            !value.empty() && value.find_first_not_of("-0123456789") == wxString::npos;
        grid.DrawTextRectangle(dc, value, rect.Deflate(2, 0), number ? wxALIGN_RIGHT : wxALIGN_LEFT,
                               wxALIGN_CENTRE_VERTICAL);
    }

    wxSize GetBestSize(wxGrid& grid, wxGridCellAttr& attr, wxDC& dc, int row, int col) override {
        dc.SetFont(attr.GetFont());
        wxCoord w = 0;
        wxCoord h = 0;
        dc.GetTextExtent(grid.GetCellValue(row, col), &w, &h);
        return wxSize(w + 6, h + 4);
    }

    // The clone shares the source rather than copying it, so when the peer clears the model
    // pointer, clones see that too.
    wxGridCellRenderer* Clone() const override { return new ModelCellRenderer(source_); }

  private:
    static void DrawCheck(wxDC& dc, const wxRect& rect, bool checked, const wxColour& colour) {
        // The box is at most 12 pixels wide and is centred in the cell: a cell of 80 by 20 gives
        // min(80, 20, 14) - 2 = 12, placed 34 pixels in and 4 down. A cell 4 pixels high or less
        // leaves a side of 2 or under, and nothing is drawn.
        const int side = std::min({rect.width, rect.height, 14}) - 2;
        if (side <= 2) return;
        const wxRect box(rect.x + (rect.width - side) / 2, rect.y + (rect.height - side) / 2, side,
                         side);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(wxPen(colour));
        dc.DrawRectangle(box);
        if (!checked) return;
        dc.SetPen(wxPen(*wxBLACK, 2));
        // The tick is two strokes that meet near the bottom. For a side of 12 they run from (2, 6)
        // to (5, 9) and on to (9, 2), counted from the box's corner.
        dc.DrawLine(box.x + 2, box.y + side / 2, box.x + side / 2 - 1, box.GetBottom() - 2);
        dc.DrawLine(box.x + side / 2 - 1, box.GetBottom() - 2, box.GetRight() - 2, box.y + 2);
    }

    std::shared_ptr<GridSource> source_;
};

// Changes travel two ways. Apply carries the model's changes to the widget, with applying_ set
// where the widget would answer with events of its own; the bound handlers carry the user's
// actions to the model through WriteToModel. Where the model decides the outcome, as with cell
// texts, the handler then reads the model back into the widget.
class GridPeer : public WxPeer {
  public:
    GridPeer(ui::Grid& model, wxGrid* grid)
        : WxPeer(model, grid),
          model_(model),
          grid_(grid),
          source_(std::make_shared<GridSource>(GridSource{&model})) {
        // The grid takes over the renderer and deletes it with its last reference; the peer keeps
        // only the shared source.
        grid_->SetDefaultRenderer(new ModelCellRenderer(source_));
        // The widget's own selection is off, since the selected rows are the model's and the
        // renderer paints them. A second selection in the widget could disagree with it.
        grid_->SetSelectionMode(wxGrid::wxGridSelectNone);
        grid_->SetCellHighlightPenWidth(2);
        grid_->SetCellHighlightROPenWidth(2);
        // NoteSizes and ShowTopRow reckon with one height for all rows, which a row dragged to
        // another height would upset.
        grid_->DisableDragRowSize();
        // Columns come before cells, because a text can be set only in a column that exists, and
        // both come before the current cell, which is ignored when it lies outside the widget's
        // table.
        LoadColumns();
        LoadCells();
        ShowCurrentCell();
        NoteSizes();
        BindEvents();
    }
    // The grid may outlive the peer and paint again, so the renderer must lose its pointer to the
    // model here.
    ~GridPeer() override { source_->model = nullptr; }

  protected:
    void Apply(ui::Change what) override {
        switch (what) {
            case ui::Change::Items:
                // LoadCells walks the model's columns, so the widget must have got the same number
                // of them first.
                LoadColumns();
                LoadCells();
                break;
            case ui::Change::Content:
                LoadColumns();
                grid_->ForceRefresh();
                break;
            case ui::Change::Selection:
                grid_->ForceRefresh();
                break;
            case ui::Change::CurrentCell:
                ShowCurrentCell();
                break;
            case ui::Change::Editing:
                ShowEditing();
                break;
            case ui::Change::Scroll:
                ShowTopRow();
                break;
            default:
                break;
        }
    }

  private:
    void BindEvents() {
        // After the write the cells are loaded again, so the widget shows what the model holds
        // even where that is not what the user typed.
        BindEvent<wxGridEvent>(grid_, wxEVT_GRID_CELL_CHANGED, [this](wxGridEvent& event) {
            if (applying_) return;
            const int row = event.GetRow();
            const int column = event.GetCol();
            const std::string text = FromWx(grid_->GetCellValue(row, column));
            WriteToModel([&] { model_.NoteUserCellText(row, column, text); });
            LoadCells();
        });
        // Skip lets the widget carry on with the move. A move made by ShowCurrentCell also arrives
        // here and is dropped by the applying_ test, or it would go back to the model as the
        // user's.
        BindEvent<wxGridEvent>(grid_, wxEVT_GRID_SELECT_CELL, [this](wxGridEvent& event) {
            event.Skip();
            if (applying_) return;
            const int row = event.GetRow();
            const int column = event.GetCol();
            WriteToModel([&] { model_.NoteUserCurrentCell(row, column); });
            grid_->SetCellHighlightColour(HighlightColour());
        });
        BindEvent<wxGridEvent>(grid_, wxEVT_GRID_EDITOR_SHOWN, [this](wxGridEvent& event) {
            event.Skip();
            if (!applying_) model_.NoteEditorShown();
        });
        BindEvent<wxGridEvent>(grid_, wxEVT_GRID_EDITOR_HIDDEN, [this](wxGridEvent& event) {
            event.Skip();
            if (!applying_) model_.NoteEditorHidden();
        });
        // A click on a check cell toggles it; the others make the cell current.
        BindEvent<wxGridEvent>(grid_, wxEVT_GRID_CELL_LEFT_CLICK, [this](wxGridEvent& event) {
            const int row = event.GetRow();
            const int column = event.GetCol();
            if (model_.ColumnKind(column) != ui::GridColumnKind::Check) {
                event.Skip();
                return;
            }
            // This event is not skipped, so the widget does not move its cursor by itself. Setting
            // it here raises the select event, whose handler makes the cell current in the model
            // before the toggle is noted.
            grid_->SetGridCursor(row, column);
            // Anything but "1" counts as unchecked, so an empty cell becomes "1" at the first
            // click.
            const std::string toggled = model_.Cell(row, column) == "1" ? "0" : "1";
            WriteToModel([&] { model_.NoteUserCellText(row, column, toggled); });
            LoadCells();
        });
        // The cell is made current before the double click is noted, so the model acts on the cell
        // that was hit. Without Skip the widget's own double-click handling does not follow.
        BindEvent<wxGridEvent>(grid_, wxEVT_GRID_CELL_LEFT_DCLICK, [this](wxGridEvent& event) {
            const int row = event.GetRow();
            const int column = event.GetCol();
            WriteToModel([&] {
                model_.NoteUserCurrentCell(row, column);
                model_.NoteUserDoubleClick(ui::GridArea::Cell, row, column);
            });
        });
        BindEvent<wxGridEvent>(grid_, wxEVT_GRID_CELL_RIGHT_CLICK, [this](wxGridEvent& event) {
            ContextMenu(ui::GridArea::Cell, event.GetRow(), event.GetCol(), event.GetPosition());
        });
        BindEvent<wxGridEvent>(grid_, wxEVT_GRID_LABEL_RIGHT_CLICK, [this](wxGridEvent& event) {
            // Column headings report row -1. The corner reports -1 for both row and column and so
            // counts as a column heading, with column -1.
            const ui::GridArea area =
                event.GetRow() < 0 ? ui::GridArea::ColumnHeading : ui::GridArea::RowHeading;
            ContextMenu(area, event.GetRow(), event.GetCol(), event.GetPosition());
        });
        // Row headings select rows: alone, with Ctrl added or taken away, with
        // Shift the range from the current row.
        BindEvent<wxGridEvent>(grid_, wxEVT_GRID_LABEL_LEFT_CLICK, [this](wxGridEvent& event) {
            const int row = event.GetRow();
            if (row < 0) return;
            // Each branch builds the whole new selection, not a difference. With rows 2 and 5
            // selected, Ctrl on 5 leaves 2, and Ctrl on 7 gives 2, 5, 7 in click order, unsorted.
            // With current row 6, Shift on 3 gives 3 to 6. Ctrl wins over Shift, and Shift without
            // a current row selects just the clicked one.
            std::vector<int> rows;
            bool extend = false;
            if (event.ControlDown()) {
                rows = model_.SelectedRows();
                const auto it = std::find(rows.begin(), rows.end(), row);
                if (it != rows.end()) {
                    rows.erase(it);
                } else {
                    rows.push_back(row);
                }
            } else if (event.ShiftDown() && model_.CurrentRow() >= 0) {
                for (int r = std::min(row, model_.CurrentRow());
                     r <= std::max(row, model_.CurrentRow()); ++r)
                    rows.push_back(r);
            } else {
                rows.push_back(row);
            }
            WriteToModel([&] { model_.NoteUserSelectRows(rows, extend); });
            grid_->ForceRefresh();
        });
        BindEvent<wxKeyEvent>(grid_, wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            const ui::Key key = KeyOfWxCode(event.GetKeyCode());
            // The model has first call on a key. One it does not use, or one with no model key, is
            // skipped on to the grid's own handling, such as moving the cursor or starting an
            // edit.
            bool used = false;
            if (key != ui::Key::None) {
                WriteToModel([&] {
                    used = model_.NoteUserKey(key, event.ShiftDown(), event.ControlDown());
                });
            }
            if (!used) event.Skip();
        });
        BindEvent<wxScrollWinEvent>(grid_, wxEVT_SCROLLWIN_THUMBTRACK,
                                    [this](wxScrollWinEvent& event) { NoteScroll(event); });
        BindEvent<wxScrollWinEvent>(grid_, wxEVT_SCROLLWIN_THUMBRELEASE,
                                    [this](wxScrollWinEvent& event) { NoteScroll(event); });
        BindEvent<wxScrollWinEvent>(grid_, wxEVT_SCROLLWIN_LINEDOWN,
                                    [this](wxScrollWinEvent& event) { NoteScroll(event); });
        BindEvent<wxScrollWinEvent>(grid_, wxEVT_SCROLLWIN_LINEUP,
                                    [this](wxScrollWinEvent& event) { NoteScroll(event); });
        BindEvent<wxScrollWinEvent>(grid_, wxEVT_SCROLLWIN_PAGEDOWN,
                                    [this](wxScrollWinEvent& event) { NoteScroll(event); });
        BindEvent<wxScrollWinEvent>(grid_, wxEVT_SCROLLWIN_PAGEUP,
                                    [this](wxScrollWinEvent& event) { NoteScroll(event); });
        BindEvent<wxSizeEvent>(grid_, wxEVT_SIZE, [this](wxSizeEvent& event) {
            // Without Skip the grid would not lay out its own parts for the new size.
            event.Skip();
            NoteSizes();
        });
    }

    // The position is turned into screen coordinates, so the model can place a menu without
    // knowing the widget.
    void ContextMenu(ui::GridArea area, int row, int column, const wxPoint& at) {
        const wxPoint screen = grid_->ClientToScreen(at);
        WriteToModel([&] {
            model_.NoteUserContextMenu(area, row, column, ui::Point{screen.x, screen.y});
        });
    }

    // The top row is known once the scroll has happened.
    void NoteScroll(wxScrollWinEvent& event) {
        event.Skip();
        // The deferred call may run after the peer is destroyed. It holds its own copy of the
        // token and must test it before touching any member.
        grid_->CallAfter([this, alive = AliveToken()] {
            if (!*alive) return;
            // The grid gives -1 when no row is fully in view, which is reported as row 0.
            const int top = std::max(grid_->GetFirstFullyVisibleRow(), 0);
            WriteToModel([&] { model_.NoteUserTopRow(top); });
        });
    }

    // The row height and heading height the widget draws with, for the model's
    // arithmetic of rows in view and drop points.
    void NoteSizes() {
        // Values are set only when they differ, so the many size events of a resize do not each
        // count as a change in the model.
        const int rowHeight = grid_->GetDefaultRowSize();
        const int heading = grid_->GetColLabelSize();
        WriteToModel([&] {
            if (model_.RowHeight() != rowHeight) model_.SetRowHeight(rowHeight);
            if (model_.HeadingHeight() != heading) model_.SetHeadingHeight(heading);
        });
    }

    wxColour HighlightColour() const {
        const std::optional<platform::Colour> colour = model_.CurrentCellColour();
        return colour ? ToWxColour(*colour) : *wxBLACK;
    }

    // Brings the number, headings, widths and editors of the columns in line with the model,
    // touching only what differs. A width of 0 or less in the model leaves the widget's own width
    // alone.
    void LoadColumns() {
        applying_ = true;
        const int columns = model_.Columns();
        if (grid_->GetNumberCols() < columns) grid_->AppendCols(columns - grid_->GetNumberCols());
        // Surplus columns go from the end: with 5 shown and 3 wanted, 2 are deleted starting at
        // index 3.
        if (grid_->GetNumberCols() > columns)
            grid_->DeleteCols(columns, grid_->GetNumberCols() - columns);
        if (model_.RowHeadingWidth() > 0 && grid_->GetRowLabelSize() != model_.RowHeadingWidth())
            grid_->SetRowLabelSize(model_.RowHeadingWidth());
        for (int c = 0; c < columns; ++c) {
            const wxString heading = ToWx(model_.ColumnHeading(c));
            if (grid_->GetColLabelValue(c) != heading) grid_->SetColLabelValue(c, heading);
            const int width = model_.ColumnWidth(c);
            if (width > 0 && grid_->GetColSize(c) != width) grid_->SetColSize(c, width);
            const ui::GridColumnKind kind = model_.ColumnKind(c);
            const std::vector<std::string>& choices = model_.ColumnChoices(c);
            // A column whose kind and choices are as last applied keeps its attributes. On the
            // first load the vectors are empty, so column 0 sizes them with Text and no choices; a
            // later plain text column then compares equal and is passed over, which suits it, as
            // the grid's default is an editable text cell.
            if (c < static_cast<int>(kinds_.size()) &&
                kinds_[static_cast<std::size_t>(c)] == kind &&
                choices_[static_cast<std::size_t>(c)] == choices)
                continue;
            kinds_.resize(static_cast<std::size_t>(columns), ui::GridColumnKind::Text);
            choices_.resize(static_cast<std::size_t>(columns));
            kinds_[static_cast<std::size_t>(c)] = kind;
            choices_[static_cast<std::size_t>(c)] = choices;
            // A fresh attribute replaces the former one whole, so a column that turns from Check
            // to Text loses its read-only mark. The grid takes over the attribute, and the
            // attribute its editor.
            auto* attr = new wxGridCellAttr;
            // A check column is read-only so that no text editor opens over its "0" or "1"; the
            // click handler toggles it instead.
            if (kind == ui::GridColumnKind::ReadOnly || kind == ui::GridColumnKind::Check) {
                attr->SetReadOnly(true);
            }
            if (kind == ui::GridColumnKind::Choice) {
                wxArrayString items;
                for (const std::string& choice : choices) items.Add(ToWx(choice));
                // The true lets the user type a text that is not among the choices.
                attr->SetEditor(new wxGridCellChoiceEditor(items, true));
            }
            grid_->SetColAttr(c, attr);
        }
        applying_ = false;
    }

    void LoadCells() {
        applying_ = true;
        // The batch holds back repainting until all rows and texts are in place.
        grid_->BeginBatch();
        const int rows = model_.Rows();
        if (grid_->GetNumberRows() < rows) grid_->AppendRows(rows - grid_->GetNumberRows());
        if (grid_->GetNumberRows() > rows) grid_->DeleteRows(rows, grid_->GetNumberRows() - rows);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < model_.Columns(); ++c) {
                const wxString text = ToWx(model_.Cell(r, c));
                // Only differing texts are written, so loading again after a single edit changes
                // few cells.
                if (grid_->GetCellValue(r, c) != text) grid_->SetCellValue(r, c, text);
            }
        }
        grid_->EndBatch();
        applying_ = false;
    }

    // Moves the widget's cursor to the model's current cell. A negative row or column, or one
    // beyond the table, leaves the cursor where it is; the highlight colour is renewed in any
    // case, since it can change without a move.
    void ShowCurrentCell() {
        const int row = model_.CurrentRow();
        const int column = model_.CurrentColumn();
        applying_ = true;
        // While the widget reports a move of its cursor, it moves the cursor itself.
        if (!Writing() && row >= 0 && column >= 0 && row < grid_->GetNumberRows() &&
            column < grid_->GetNumberCols() &&
            (grid_->GetGridCursorRow() != row || grid_->GetGridCursorCol() != column)) {
            grid_->SetGridCursor(row, column);
            grid_->MakeCellVisible(row, column);
        }
        grid_->SetCellHighlightColour(HighlightColour());
        grid_->SetCellHighlightROPenWidth(2);
        applying_ = false;
    }

    void ShowEditing() {
        applying_ = true;
        if (model_.IsEditing()) {
            // The grid refuses an editor in a read-only cell, so nothing opens there.
            if (grid_->CanEnableCellControl()) grid_->EnableCellEditControl();
        } else if (grid_->IsCellEditControlEnabled()) {
            // What the editor holds goes to the model, which takes it as typed.
            const int row = grid_->GetGridCursorRow();
            const int column = grid_->GetGridCursorCol();
            wxGridCellEditor* editor = grid_->GetCellEditor(row, column);
            if (editor != nullptr) {
                // The text must be read before the editor is closed below. Closing can raise a
                // cell-changed event, but applying_ makes that handler return, so this call is the
                // way the text reaches the model.
                model_.NoteEditorText(FromWx(editor->GetValue()));
                // GetCellEditor hands out a counted reference, which must be given back or the
                // editor leaks.
                editor->DecRef();
            }
            grid_->DisableCellEditControl();
        }
        applying_ = false;
    }

    void ShowTopRow() {
        int unitX = 0;
        int unitY = 0;
        grid_->GetScrollPixelsPerUnit(&unitX, &unitY);
        // A grid without a vertical scroll unit cannot be scrolled this way, and the division
        // below would be by zero.
        if (unitY <= 0) return;
        // Scroll positions count in units, not pixels. Top row 10 at 20 pixels a row with a unit
        // of 15 gives 200 / 15 = 13, which is pixel 195: rounding down keeps the row's top edge in
        // view.
        const int y = model_.TopRow() * grid_->GetDefaultRowSize() / unitY;
        int x = 0;
        // The horizontal position is read and passed back unchanged, so that only the rows move.
        grid_->GetViewStart(&x, nullptr);
        grid_->Scroll(x, y);
    }

    ui::Grid& model_;
    wxGrid* grid_;
    std::shared_ptr<GridSource> source_;
    // The kinds and choices last given to the widget, by column. LoadColumns compares with them
    // and resizes both together, so one index fits both.
    std::vector<ui::GridColumnKind> kinds_;
    std::vector<std::vector<std::string>> choices_;
    // True while the peer itself changes the widget, so that handlers can tell its events from the
    // user's. It is a plain flag, not a count: each method that sets it clears it at its end, so
    // calling one of them from another would clear it too early.
    bool applying_ = false;
};

}  // namespace

// The table is created here, before any peer exists, since the peer only adds or removes rows and
// columns. The parent window owns the grid. Row headings size themselves until the model gives a
// width above 0.
wxWindow* CreateGridWidget(ui::Grid& model, wxWindow* parent) {
    auto* grid = new wxGrid(parent, wxID_ANY);
    grid->CreateGrid(model.Rows(), model.Columns(), wxGrid::wxGridSelectNone);
    grid->SetRowLabelSize(wxGRID_AUTOSIZE);
    return grid;
}

// Returns null when the widget is null or not a wxGrid, so the caller must test the result.
std::unique_ptr<WxPeer> CreateGridPeer(ui::Grid& model, wxWindow* widget) {
    auto* grid = dynamic_cast<wxGrid*>(widget);
    return grid ? std::make_unique<GridPeer>(model, grid) : nullptr;
}

}  // namespace wxui

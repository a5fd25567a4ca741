// Steps 1 and 2 of the wizard: the sample's lines, start line, units and
// layout; the separators with their preview, or the column breaks set on
// the break ruler.
#include <algorithm>
#include <cstdio>

#include "convert/library_messages.h"
#include "convert/units_keywords.h"
#include "platform/ui/backend.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/standard_ids.h"
#include "wizard/library_resources.h"
#include "wizard/ruler_font.h"
#include "wizard/template_sheet.h"
#include "wizard/wizard_dialogs.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_template.h"

namespace wizard {

// The buttons belong to the sheet that the pages share, so a page sets its own choice whenever it
// becomes active.
void WizardPage::ShowButtons(int buttons) { sheet_.SetWizardButtons(buttons); }

// ---- Step 1 ----------------------------------------------------------------------------

CPage2::CPage2(CTmplSheet& sheet) : WizardPage(kStep1Template, sheet) {}

bool CPage2::OnInitDialog() {
    // Row i of the list must be unit i, because the selected row is stored directly as
    // convert::gUnitsIndex.
    ui::ListBox& units = ListItem(1004);
    for (int i = 0; i < convert::kUnitsCount; ++i) units.AddString(convert::UnitsNames[i]);
    linesList_.Attach(&ListItem(1076));
    return ui::Dialog::OnInitDialog();
}

void CPage2::DoDataExchange(ui::DataExchange& dx) { ui::DdxRadio(dx, 1070, layout); }

bool CPage2::OnSetActive() {
    ShowButtons(ui::kWizardNext);
    CTmplSheet& sheet = WizardSheet();
    linesList_.ResetContent();
    // OnKillActive cuts the lines before the start line, so coming back to this page needs the
    // full sample again. Otherwise the rows would no longer match startLine, which counts from the
    // first line of the file.
    sheet.lines.clear();
    if (sheet.LoadSourceLines(&fileLineCount))
        for (const std::string& line : sheet.lines) linesList_.AddString(line);
    ListItem(1076).SetCurSel(sheet.startLine - 1);
    ListItem(1004).SetCurSel(convert::gUnitsIndex);
    return UpdateData(false);
}

int CPage2::OnWizardNext() {
    // Refused input keeps the user on this page, before any of the choices are stored.
    if (!UpdateData(true)) return kStay;
    CTmplSheet& sheet = WizardSheet();
    const int line = ListItem(1076).GetCurSel();
    sheet.startLine = line >= 0 ? line + 1 : 1;
    const int units = ListItem(1004).GetCurSel();
    convert::gUnitsIndex = units >= 0 ? units : 0;
    // Layout 1 jumps to the page for column breaks; otherwise the sheet goes on to the
    // neighbouring page.
    return layout == 1 ? kStep2ColumnsTemplate : kNeighbour;
}

bool CPage2::OnKillActive() {
    CTmplSheet& sheet = WizardSheet();
    sheet.lineCount = fileLineCount;
    const int drop = std::clamp(sheet.startLine - 1, 0, static_cast<int>(sheet.lines.size()));
    sheet.lines.erase(sheet.lines.begin(), sheet.lines.begin() + drop);
    sheet.lineCount = std::max(0, sheet.lineCount - drop);
    convert::ApplyUnitsIndex();
    return UpdateData(true);
}

// ---- Step 2, separated fields ----------------------------------------------------------

CPage3::CPage3(CTmplSheet& sheet) : WizardPage(kStep2SeparatedTemplate, sheet) {}

// Empty lines and indexes outside the sample both give one blank, so Split is handed at least one
// character.
std::string CPage3::GetLine(int index) const {
    const std::vector<std::string>& lines = WizardSheet().lines;
    if (index < 0 || index >= static_cast<int>(lines.size()) ||
        lines[static_cast<std::size_t>(index)].empty())
        return " ";
    return lines[static_cast<std::size_t>(index)];
}

void CPage3::RefreshPreview(ui::ListView* preview) {
    CTmplSheet& sheet = WizardSheet();
    FieldGrid& grid = sheet.fieldColumns;
    // The sheet's line count and its loaded lines may differ, so the smaller one bounds the loop.
    const int count = std::min<int>(sheet.lineCount, static_cast<int>(sheet.lines.size()));
    grid.cells.assign(static_cast<std::size_t>(std::max(0, count)), {});
    fieldCount = 0;
    for (int i = 0; i < count; ++i) {
        // The first pass splits the lines and finds the widest row, the second pads the others to
        // it. Rows of 3 and 5 fields give a field count of 5, and the shorter row gets two empty
        // cells. The grid lives in the sheet, so it is filled even when preview is null.
        grid.cells[static_cast<std::size_t>(i)] = Split(GetLine(i));
        fieldCount =
            std::max(fieldCount, static_cast<int>(grid.cells[static_cast<std::size_t>(i)].size()));
    }
    for (std::vector<std::string>& row : grid.cells)
        row.resize(static_cast<std::size_t>(fieldCount));
    grid.fieldCount = fieldCount;
    if (preview != nullptr) ShowFieldGrid(*preview, grid);
}

void ShowFieldGrid(ui::ListView& preview, const FieldGrid& grid) {
    preview.DeleteAllItems();
    preview.DeleteAllColumns();
    // No fields means no columns, and the width below would divide by zero.
    if (grid.fieldCount <= 0) return;
    // A list 620 wide with 5 fields gives columns of 120; with many fields the width stops at 20.
    const int width = std::max(20, (preview.GetRect().width - 20) / grid.fieldCount);
    for (int column = 0; column < grid.fieldCount; ++column)
        preview.InsertColumn(column, "Field " + std::to_string(column + 1), width);
    for (std::size_t row = 0; row < grid.cells.size(); ++row) {
        const std::vector<std::string>& cells = grid.cells[row];
        // The first cell is the text of the item itself, so the loop for the rest starts at column
        // 1. The cells go to the row that InsertItem reports.
        const int at = preview.InsertItem(static_cast<int>(row), cells.empty() ? "" : cells[0]);
        for (std::size_t column = 1; column < cells.size(); ++column)
            preview.SetItemText(at, static_cast<int>(column), cells[column]);
    }
}

// Can be called before the page is open: the separator then waits in otherSeparators until
// OnInitDialog fills the list box. On an open page the list box must be updated here.
void CPage3::AddOtherSeparator(const std::string& separator) {
    otherSeparators.push_back(separator);
    separators += separator;
    if (IsOpen()) {
        ListItem(1101).AddString(separator);
        UpdateMinus();
    }
}

void CPage3::UpdateMinus() { ButtonItem(1103).Enable(ListItem(1101).Count() > 0); }

bool CPage3::OnInitDialog() {
    ui::ComboBox& qualifiers = ComboItem(1053);
    for (const char* q : {"\"", "'", kNoQualifier}) qualifiers.AddString(q);
    for (const std::string& s : otherSeparators) ListItem(1101).AddString(s);
    // The button's state depends on the list box, so this has to follow the filling of the list.
    UpdateMinus();
    return ui::Dialog::OnInitDialog();
}

void CPage3::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxCheck(dx, 1107, consecutiveAsOne);
    ui::DdxCheck(dx, 1099, comma);
    ui::DdxCheck(dx, 1100, semicolon);
    ui::DdxCheck(dx, 1098, space);
    ui::DdxCheck(dx, 1097, tab);
    ui::DdxText(dx, 1053, qualifier);
    ui::DdxCheck(dx, 1203, charToDigit);
    ui::DdxCheck(dx, 1204, digitToChar);
}

bool CPage3::OnSetActive() {
    ShowButtons(ui::kWizardBack | ui::kWizardNext);
    // Step 1 may have changed the start line, so the sample is split afresh on each visit.
    RefreshPreview(&ListViewItem(1044));
    return UpdateData(false);
}

int CPage3::OnWizardNext() {
    // While the page is open, the add and remove buttons change the list box and not
    // otherSeparators; this copies the list back.
    otherSeparators.clear();
    const ui::ListBox& others = ListItem(1101);
    for (int i = 0; i < others.Count(); ++i) otherSeparators.push_back(others.TextAt(i));
    return kStep3Template;
}

int CPage3::OnWizardBack() {
    otherSeparators.clear();
    return kNeighbour;
}

void CPage3::FlipSeparator(int& member, char c) {
    // member refers to one of the page's check box values, so the exchange has to run before it is
    // read; until then it holds the state before the click.
    if (!UpdateData(true)) return;
    if (member) {
        separators += c;
    } else {
        // Takes out every occurrence of the character, not just one.
        std::erase(separators, c);
    }
    RefreshPreview(&ListViewItem(1044));
}

void CPage3::OnAddSeparator() {
    CDlgAddSeparator dialog;
    dialog.caption = "Add Field Separator";
    if (dialog.DoModal() != ui::IDOK || dialog.value.empty()) return;
    // The list box is what the user sees and separators what has been collected for splitting, so
    // both must change before the preview is refreshed.
    ListItem(1101).AddString(dialog.value);
    separators += dialog.value;
    UpdateMinus();
    RefreshPreview(&ListViewItem(1044));
}

void CPage3::OnRemoveSeparators() {
    ui::ListBox& others = ListItem(1101);
    std::vector<std::string> items;
    for (int i = 0; i < others.Count(); ++i) items.push_back(others.TextAt(i));
    CDlgRemoveSeparators dialog;
    dialog.caption = "Remove Field Separator(s)";
    // The dialog gets a pointer to this local list, which therefore has to outlive DoModal.
    dialog.items = &items;
    if (dialog.DoModal() == ui::IDOK) {
        for (const std::string& chosen : dialog.chosen) {
            if (chosen.empty()) continue;
            // Rows are looked up again by text for each choice, because deleting one shifts the
            // rows after it.
            const int row = others.FindExact(-1, chosen);
            if (row >= 0) others.DeleteString(row);
            std::erase(separators, chosen.front());
        }
    }
    UpdateMinus();
    RefreshPreview(&ListViewItem(1044));
}

void CPage3::OnCommand(int id, ui::Notify code) {
    if (code == ui::Notify::Clicked) {
        switch (id) {
            case 1097:
                FlipSeparator(tab, '\t');
                return;
            case 1098:
                FlipSeparator(space, ' ');
                return;
            case 1099:
                FlipSeparator(comma, ',');
                return;
            case 1100:
                FlipSeparator(semicolon, ';');
                return;
            case 1107:
            case 1203:
            case 1204:
                // These options add no separator character of their own, so reading the controls
                // and splitting again is enough.
                if (UpdateData(true)) RefreshPreview(&ListViewItem(1044));
                return;
            case 1102:
                OnAddSeparator();
                return;
            case 1103:
                OnRemoveSeparators();
                return;
            default:
                break;
        }
    }
    if (id == 1053 && code == ui::Notify::SelChange) {
        const ui::ComboBox& qualifiers = ComboItem(1053);
        // The text is taken from the selected row, since in Win32 a combo box reports the change
        // before its edit text follows.
        if (qualifiers.GetCurSel() >= 0) qualifier = qualifiers.TextAt(qualifiers.GetCurSel());
        RefreshPreview(&ListViewItem(1044));
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

// ---- Step 2, fields in columns ---------------------------------------------------------

namespace {

constexpr int kDotScale = 2;
// A cell is the glyph plus one blank dot column, and a line the glyph plus three blank dot rows,
// all scaled by two. A glyph of 5 by 7 dots would give a cell of 12 by 20.
constexpr int kCellWidth = (kRulerGlyphColumns + 1) * kDotScale;
constexpr int kLineHeight = (kRulerGlyphRows + 3) * kDotScale;
constexpr platform::Colour kFace = 0x00F0F0F0;
constexpr platform::Colour kInk = 0x00000000;
constexpr platform::Colour kBreakPen = 0x000000C0;

}  // namespace

CPage3b::CPage3b(CTmplSheet& sheet) : WizardPage(kStep2ColumnsTemplate, sheet) {}

// An index outside the sample gives an empty string, while an empty line still gives "\r\n".
// RedrawText relies on that difference to find the end of the sample. Tabs are expanded so that a
// character's index is also its column.
std::string CPage3b::GetExpandedLine(int index) const {
    const std::vector<std::string>& lines = WizardSheet().lines;
    if (index < 0 || index >= static_cast<int>(lines.size())) return "";
    std::string line = lines[static_cast<std::size_t>(index)];
    ExpandTabs(line);
    return line + "\r\n";
}

unsigned CPage3b::ColumnAt(int x) const {
    if (charWidth <= 0 || x < 0) return static_cast<unsigned>(std::max(0, horizontal));
    // Rounds to the nearest gap between characters. With charWidth 12 and horizontal 3, x 31 is 2
    // cells and 7 dots, past the middle, so it gives column 6; x 30 has a rest of 6 and gives
    // column 5.
    const int column = horizontal + x / charWidth + (x % charWidth > charWidth / 2 ? 1 : 0);
    return static_cast<unsigned>(std::max(0, column));
}

bool CPage3b::OnInitDialog() {
    // The ruler lies over the place the template keeps for it.
    const ui::Static& place = StaticItem(1095);
    ruler_ = &AddChild<CBreakRuler>(LibraryResource(1095), *this);
    ruler_->MoveWindow(place.GetRect());
    // A control made after the template's has its window made here.
    ui::AttachPeers(*ruler_);
    return ui::Dialog::OnInitDialog();
}

bool CPage3b::OnSetActive() {
    ShowButtons(ui::kWizardBack | ui::kWizardNext);
    const CTmplSheet& sheet = WizardSheet();
    // The view returns to the top left on each visit, but the breaks already set are left as they
    // are.
    horizontal = vertical = 0;
    charWidth = kCellWidth;
    lineHeight = kLineHeight;
    const ui::Rect area = ruler_ != nullptr ? ruler_->GetRect() : ui::Rect{};
    visibleColumns = std::max(1, area.width / charWidth);
    visibleRows = std::max(1, area.height / lineHeight);
    if (ruler_ != nullptr) {
        // The range ends where the last column reaches the right edge: 80 columns with 50 visible
        // can scroll to 30. When everything fits, the range is 0 to 0.
        ruler_->SetScrollInfo(ui::ScrollBar::Horizontal,
                              {0, std::max(0, sheet.maxLineWidth - visibleColumns), 1, 0});
        ruler_->SetScrollInfo(ui::ScrollBar::Vertical,
                              {0, std::max(0, sheet.lineCount - visibleRows), 1, 0});
        ruler_->ShowScrollBars(sheet.maxLineWidth > visibleColumns ||
                               sheet.lineCount > visibleRows);
    }
    RedrawText();
    return true;
}

// Step 1 is named outright, just as CPage2 names this page when it jumps here.
int CPage3b::OnWizardBack() { return kStep1Template; }

// Cuts the visible window out of the sample, one '\n' per row. With horizontal 10 and 50 visible
// columns a row shows characters 10 to 59.
void CPage3b::RedrawText() {
    viewText.clear();
    for (int i = vertical; i < vertical + visibleRows; ++i) {
        std::string line = GetExpandedLine(i);
        if (line.empty()) break;
        line.resize(line.size() - 2);  // the "\r\n"
        const int c = static_cast<int>(line.size());
        // A line that ends left of the window becomes a blank row, so the rows below keep their
        // place. Without this test substr would throw once horizontal passed the line's end.
        if (horizontal < c) {
            line = line.substr(static_cast<std::size_t>(horizontal),
                               static_cast<std::size_t>(visibleColumns));
        } else {
            line.clear();
        }
        viewText += line + '\n';
    }
    if (ruler_ != nullptr) ruler_->Invalidate();
}

void CBreakRuler::OnPaint(platform::Surface& surface) {
    surface.Fill(kFace);
    int y = 2;
    std::size_t start = 0;
    const std::string& text = page_.viewText;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // The view points into the page's viewText, so that text must not be rebuilt during the
        // loop.
        const std::string_view line(text.data() + start,
                                    (end == std::string::npos ? text.size() : end) - start);
        DrawRulerText(surface, 0, y, line, kInk, kDotScale, kCellWidth);
        y += page_.lineHeight;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // A break at column c is a line before the character of column c.
    for (const unsigned b : page_.breaks) {
        // The breaks are unsigned, so the subtraction is done in a signed type: a break scrolled
        // off to the left must come out negative to be skipped.
        const long long column = static_cast<long long>(b) - page_.horizontal;
        if (column < 0 || column > page_.visibleColumns) continue;
        // Break 12 with horizontal 10 and charWidth 12 is drawn at x 23, one dot before the cell
        // of its character.
        const int x = static_cast<int>(column) * page_.charWidth - 1;
        surface.Line(x, 0, x, surface.Height(), kBreakPen, platform::PenMode::Copy);
    }
}

void CBreakRuler::OnMouse(const ui::MouseEvent& event) {
    if (event.button != ui::MouseButton::Left) return;
    if (event.action == ui::MouseAction::Down) {
        // In Win32 fashion a double click begins with an ordinary press, so it first adds the
        // break at its column and then removes it.
        AddBreak(page_.breaks, page_.ColumnAt(event.at.x));
    } else if (event.action == ui::MouseAction::DoubleClick) {
        RemoveBreak(page_.breaks, page_.ColumnAt(event.at.x));
    } else {
        return;
    }
    Invalidate();
}

void CBreakRuler::OnScroll(ui::ScrollBar bar, ui::ScrollAction action, int trackPos) {
    const bool across = bar == ui::ScrollBar::Horizontal;
    // A reference to the page's own position, so the steps below move the view directly; the clamp
    // further down brings it back into range.
    int& position = across ? page_.horizontal : page_.vertical;
    const int pageSize = across ? page_.visibleColumns : page_.visibleRows;
    switch (action) {
        case ui::ScrollAction::LineUp:
            --position;
            break;
        case ui::ScrollAction::LineDown:
            ++position;
            break;
        case ui::ScrollAction::PageUp:
            position -= pageSize;
            break;
        case ui::ScrollAction::PageDown:
            position += pageSize;
            break;
        case ui::ScrollAction::ThumbPosition:
        case ui::ScrollAction::Track:
            position = trackPos;
            break;
        default:
            // Other actions leave the position alone and need no redraw.
            return;
    }
    ui::ScrollInfo info = GetScrollInfo(bar);
    // With a maximum of 30, paging down by 50 from 28 gives 78 and ends at 30. The inner max is
    // there because std::clamp requires an upper bound no lower than the lower one.
    position = std::clamp(position, info.min, std::max(info.min, info.max));
    info.pos = position;
    // The bar gets the clamped position, so its thumb and the text agree; RedrawText then rebuilds
    // the text and repaints the ruler.
    SetScrollInfo(bar, info);
    page_.RedrawText();
}

}  // namespace wizard

// Step 5 of the wizard: the aperture rows, their edits and checks, and
// Finish, which writes them as the environment section of the conversion.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/library_messages.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "platform/ui/backend.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/menu.h"
#include "platform/ui/standard_ids.h"
#include "wizard/library_resources.h"
#include "wizard/save_type_dialogs.h"
#include "wizard/shape_checks.h"
#include "wizard/shape_dialogs.h"
#include "wizard/template_sheet.h"
#include "wizard/wizard_dialogs.h"
#include "wizard/wizard_pages.h"

namespace wizard {

namespace {

// The sixteen shape commands run from 32783 to 32798, just below kDimensionsCommand. OnCommand
// relies on this block being unbroken and in menu order.
constexpr int kFirstShapeCommand = 32783;
constexpr int kDimensionsCommand = 32799;
constexpr int kDCodeCommand = 32800;
constexpr int kShapeButton = LibraryResource(199);

std::string General(double value) {
    // %g keeps six significant digits and drops trailing zeros, so 0.0500 is written as 0.05.
    char text[40];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string NumberText(const std::string& text) { return General(convert::TextToDouble(text)); }
std::string WholeText(const std::string& text) { return std::to_string(WholeNumber(text)); }

}  // namespace

CPage6::CPage6(CTmplSheet& sheet) : WizardPage(kStep5Template, sheet) {}

CPage6::~CPage6() = default;

bool CPage6::OnInitDialog() {
    // BuildDCodeList fills the file list through this wrapper, while the selection code reaches
    // the same control directly as ListItem(1044).
    fileList_.Attach(&ListItem(1044));
    return ui::Dialog::OnInitDialog();
}

bool CPage6::OnSetActive() {
    ShowButtons(ui::kWizardBack | ui::kWizardFinish);
    // The rows are made anew from the grid on each visit, so edits made here are lost when the
    // user goes back and returns.
    BuildDCodeList(WizardSheet());
    return true;
}

int CPage6::OnWizardBack() {
    // The messages refer to rows by number, and those rows are rebuilt on the next visit, so the
    // window is closed before leaving.
    HideErrors();
    ShowButtons(ui::kWizardBack | ui::kWizardNext);
    return kNeighbour;
}

// The rows are built even when the page is closed; only the display needs it open. Row i belongs
// to source line i, which lets the two lists share one index for selection.
void CPage6::BuildDCodeList(CTmplSheet& sheet) {
    rows = BuildApertureRows(sheet.fieldColumns, sheet.page4.fields, sheet.page5.shapeMap);
    if (!IsOpen()) return;
    fileList_.ResetContent();
    for (std::size_t i = 0; i < rows.size(); ++i)
        fileList_.AddString(sheet.page3.GetLine(static_cast<int>(i)));
    ui::ListView& list = ListViewItem(1179);
    list.DeleteAllColumns();
    // Each of the four columns gets a quarter of the list width less 20, but at least 30. A width
    // of 420 gives 100, and a width of 100 gives 30 instead of 20.
    const int width = std::max(30, (list.GetRect().width - 20) / 4);
    const char* const headings[] = {"D Code", "Shape", "X dim", "Y dim"};
    for (int c = 0; c < 4; ++c) list.InsertColumn(c, headings[c], width);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        list.InsertItem(i, rows[static_cast<std::size_t>(i)].dcode);
        ShowRow(i);
    }
}

// Copies one row's values to the list view, so it has to be called after a change to that row. The
// index is not checked here and must be valid.
void CPage6::ShowRow(int row) {
    if (!IsOpen()) return;
    const ApertureRow& r = rows[static_cast<std::size_t>(row)];
    ui::ListView& list = ListViewItem(1179);
    list.SetItemText(row, 0, r.dcode);
    list.SetItemText(row, 1, std::string(1, r.shape));
    list.SetItemText(row, 2, r.record.x);
    list.SetItemText(row, 3, r.record.y);
}

// The row is written only when the result is true, so callers must test the result before using
// it.
bool CPage6::GetSelectedRow(int* row) const {
    if (!IsOpen()) return false;
    const int selected = ListViewItem(1179).GetSelectedRow();
    if (selected < 0 || selected >= static_cast<int>(rows.size())) return false;
    *row = selected;
    return true;
}

// Selects the same index in both lists, and ignores an index outside the rows.
void CPage6::SelectRow(int row) {
    if (!IsOpen() || row < 0 || row >= static_cast<int>(rows.size())) return;
    ListViewItem(1179).SetSelectedRow(row);
    ListItem(1044).SetCurSel(row);
}

// Returns true when errors were found, the reverse of what CheckApertureRows returns. Each run
// replaces the earlier messages and sets the shared recognized count again.
bool CPage6::CheckForErrors() {
    convert::gRecognizedCount = 0;
    errors.clear();
    int recognised = 0;
    const bool clean = CheckApertureRows(
        rows, WizardSheet().SourceFolder(),
        [this](const std::string& text, int row) { errors.emplace_back(text, row); }, recognised);
    convert::gRecognizedCount = recognised;
    return !clean;
}

void CPage6::ShowErrors() {
    if (!IsOpen()) return;
    // The window object is made once and kept. HideErrors destroys only the window itself, so a
    // later call creates it again on the same object.
    if (!errorsWindow_) errorsWindow_ = std::make_unique<CDlgErrorsFound>(*this);
    if (!errorsWindow_->IsOpen() && !errorsWindow_->Create()) return;
    errorsWindow_->SetErrors(errors);
    errorsWindow_->Show(true);
}

void CPage6::HideErrors() {
    if (errorsWindow_ && errorsWindow_->IsOpen()) errorsWindow_->Destroy();
}

// Has two uses. With checkOnly it tests the row as if it had the given letter, adds a message on
// failure and leaves the row unchanged. Otherwise it runs the dialog for that letter and returns
// false on cancel or an unknown letter. It never sets the row's shape, which is left to
// ChangeShape.
bool CPage6::EditDimensions(int row, char letter, bool checkOnly) {
    ApertureRow& r = rows[static_cast<std::size_t>(row)];
    WizardLineRecord& rec = r.record;
    if (checkOnly) {
        // The letter is tried on a copy, so the real row keeps its shape and dimensions.
        ApertureRow probe = r;
        probe.shape = letter;
        std::string message;
        if (CheckRowDimensions(probe, WizardSheet().SourceFolder(), message)) return true;
        errors.emplace_back(message, row);
        return false;
    }
    // Shared by the shapes described by two plain numbers, which differ only in caption and
    // labels. Both numbers pass through NumberText on the way in and out, so the record holds them
    // in one form, and it is written only on OK.
    auto circleLike = [&](const std::string& caption, const char* sizeLabel,
                          const char* secondLabel) {
        CDlgCircleDimensions dialog;
        dialog.caption = caption;
        dialog.sizeLabel = sizeLabel;
        dialog.secondLabel = secondLabel;
        dialog.size = NumberText(rec.x);
        dialog.second = NumberText(rec.y);
        if (dialog.DoModal() != ui::IDOK) return false;
        rec.x = NumberText(dialog.size);
        rec.y = NumberText(dialog.second);
        return true;
    };
    bool done = false;
    switch (letter) {
        case '?':
        case 'B':
            // These letters have no dialog. Both dimensions become a single space at once, so
            // sizes from an earlier shape are gone.
            rec.x = rec.y = " ";
            done = true;
            break;
        case 'C':
            done = circleLike("Circle Dimensions", "Size:", "Hole:");
            break;
        case 'D':
            done = circleLike("Diamond Dimensions", "Size:", "Hole:");
            break;
        case 'E':
            done = circleLike("Octagon Dimensions", "Size:", "Hole:");
            break;
        case 'S':
            done = circleLike("Square Dimensions", "Size:", "Hole:");
            break;
        case 'O':
        case 'X':
            done = circleLike("Obround Dimensions", "X:", "Y:");
            break;
        case 'R':
            done = circleLike("Rectangle Dimensions", "X:", "Y:");
            break;
        case 'Y': {
            CDlgCircleDimensions dialog;
            dialog.caption = "Drawn Cross";
            dialog.sizeLabel = "Size:";
            dialog.secondLabel = "DCode:";
            dialog.size = NumberText(rec.x);
            // For this shape y holds a D code with its letter. D12 is shown as 12, and the D is
            // put back on OK. The test for empty text is needed because substr(1) throws on an
            // empty string.
            dialog.second = WholeText(rec.y.empty() ? rec.y : rec.y.substr(1));
            if ((done = dialog.DoModal() == ui::IDOK)) {
                rec.x = dialog.size;
                rec.y = "D" + WholeText(dialog.second);
            }
            break;
        }
        case 'F': {
            CDlgPolygonId dialog;
            dialog.id = WholeText(rec.x);
            if ((done = dialog.DoModal() == ui::IDOK)) {
                // The id takes the place of the x dimension, and y is blanked so that no value
                // from an earlier shape stays behind.
                rec.x = dialog.id;
                rec.y = " ";
            }
            break;
        }
        case 'H': {
            // The thermal is spread over five members of the record: outer diameter in x, cut
            // width in y, inner diameter in third, then cuts and angle.
            CDlgThermal dialog;
            dialog.outerDiameter = NumberText(rec.x);
            dialog.cutWidth = NumberText(rec.y);
            dialog.innerDiameter = NumberText(rec.third);
            dialog.cuts = WholeText(rec.cuts);
            dialog.firstCutAngle = WholeText(rec.angle);
            if ((done = dialog.DoModal() == ui::IDOK)) {
                rec.x = dialog.outerDiameter;
                rec.y = dialog.cutWidth;
                rec.third = NumberText(dialog.innerDiameter);
                rec.cuts = dialog.cuts;
                rec.angle = dialog.firstCutAngle;
            }
            break;
        }
        case 'M': {
            CDlgCustomShape dialog;
            dialog.value = rec.x;
            dialog.listFolder = WizardSheet().SourceFolder();
            if ((done = dialog.DoModal() == ui::IDOK)) {
                rec.x = dialog.value;
                rec.y = " ";
            }
            break;
        }
        case 'N': {
            CDlgDrillTool dialog;
            dialog.diameter = NumberText(rec.x);
            // The tool code is stored as T and a number, so T3 opens the dialog with 3. Text that
            // does not begin with T, or holds nothing after it, starts at 1.
            dialog.toolCode =
                rec.y.size() > 1 && rec.y[0] == 'T' ? WholeNumber(rec.y.substr(1)) : 1;
            // What third means depends on the shape: a tool type here, an inner diameter for H and
            // a corner radius for Q.
            dialog.toolType = rec.third;
            if ((done = dialog.DoModal() == ui::IDOK)) {
                rec.x = dialog.diameter;
                rec.y = "T" + std::to_string(dialog.toolCode);
                rec.third = dialog.toolType;
            }
            break;
        }
        case 'Q': {
            CDlgRoundedRectangle dialog;
            dialog.sizeX = NumberText(rec.x);
            dialog.sizeY = NumberText(rec.y);
            dialog.cornerRadius = NumberText(rec.third);
            if ((done = dialog.DoModal() == ui::IDOK)) {
                rec.x = dialog.sizeX;
                rec.y = dialog.sizeY;
                rec.third = NumberText(dialog.cornerRadius);
            }
            break;
        }
        case 'T': {
            CDlgTarget dialog;
            dialog.dimension = NumberText(rec.x);
            dialog.targetId = WholeText(rec.y);
            if ((done = dialog.DoModal() == ui::IDOK)) {
                rec.x = dialog.dimension;
                rec.y = dialog.targetId;
            }
            break;
        }
        default:
            // An unknown letter leaves the record alone, and the false result makes ChangeShape
            // restore the old shape.
            return false;
    }
    if (done) ShowRow(row);
    return done;
}

void CPage6::ChangeShape(char letter) {
    int row = 0;
    if (!GetSelectedRow(&row)) return;
    ApertureRow& r = rows[static_cast<std::size_t>(row)];
    const char old = r.shape;
    // The new letter is set first so that the ShowRow call inside EditDimensions already displays
    // it. If a change from R to C is cancelled, the row is R again with its old dimensions, since
    // the dialogs write to the record only on OK.
    r.shape = letter;
    // A letter that is no shape, or a cancelled dialog, brings the old one back.
    if (!EditDimensions(row, letter, false)) r.shape = old;
    ShowRow(row);
}

void CPage6::EditDCode() {
    int row = 0;
    if (!GetSelectedRow(&row)) return;
    // Cleared before each edit, so a decision made for an earlier D code does not carry over to
    // this one.
    convert::gDCodes4Thru9Decided = false;
    CDlgDCode dialog;
    const std::string& dcode = rows[static_cast<std::size_t>(row)].dcode;
    // The dialog takes the code without its first letter, D25 as 25. An empty code is passed as it
    // is, because substr(1) would throw.
    dialog.value = dcode.empty() ? dcode : dcode.substr(1);
    if (dialog.DoModal() != ui::IDOK) return;
    // The row takes the dialog's rowText, not the value that was put in.
    rows[static_cast<std::size_t>(row)].dcode = dialog.rowText;
    ShowRow(row);
}

// Handles the page's buttons, the commands of the shape menu and the selection changes of both
// lists. What it does not recognise goes on to the base dialog.
void CPage6::OnCommand(int id, ui::Notify code) {
    if (code == ui::Notify::Clicked) {
        if (id >= kFirstShapeCommand && id < kFirstShapeCommand + 16) {
            // The offset from the first command is the menu index, so 32785 is index 2.
            // ShapeMenuIndex goes the other way when the menu is marked.
            ChangeShape(LetterOfMenuIndex(id - kFirstShapeCommand));
            return;
        }
        int row = 0;
        switch (id) {
            case kDimensionsCommand:
                if (GetSelectedRow(&row))
                    EditDimensions(row, rows[static_cast<std::size_t>(row)].shape, false);
                return;
            case kDCodeCommand:
                EditDCode();
                return;
            case 1195:
                if (CheckForErrors()) ShowErrors();
                return;
            case 1202: {
                CDlgSaveApertureListType dialog(WizardSheet());
                dialog.typeName = typeName;
                // The name is remembered on the page, so the dialog that Finish may open starts
                // with it.
                if (dialog.DoModal() == ui::IDOK) typeName = dialog.typeName;
                return;
            }
            case kShapeButton: {
                if (!GetSelectedRow(&row)) return;
                // The popup is reached through a plain pointer into this menu, so the menu has to
                // stay in scope until the choice is made.
                std::unique_ptr<ui::Menu> menu = ui::LoadMenu(LibraryResource(142));
                if (!menu || menu->Count() == 0) return;
                ui::Menu* popup = menu->SubMenu(0);
                if (popup == nullptr) return;
                const int mark = ShapeMenuIndex(rows[static_cast<std::size_t>(row)].shape);
                // Sets or clears the mark on each of the sixteen entries, leaving only the row's
                // current shape checked.
                for (int i = 0; i < 16; ++i) popup->CheckItem(kFirstShapeCommand + i, i == mark);
                popup->EnableItem(kDimensionsCommand, mark != 14);
                const ui::Rect at = ListViewItem(1179).GetRect();
                const int chosen = ui::GetBackend().TrackPopupMenu(*popup, {at.x, at.y}, this);
                // A choice is sent back through this method as if it had been clicked, so the menu
                // and direct commands share the same handling. Zero means nothing was chosen.
                if (chosen != 0) OnCommand(chosen, ui::Notify::Clicked);
                return;
            }
            default:
                break;
        }
    }
    // This branch and the next keep the two lists on the same row. When one has no selection, the
    // other is left where it is.
    if (id == 1044 && code == ui::Notify::SelChange) {
        const int row = ListItem(1044).GetCurSel();
        if (row >= 0) ListViewItem(1179).SetSelectedRow(row);
        return;
    }
    if (id == 1179 && code == ui::Notify::ItemChanged) {
        const int row = ListViewItem(1179).GetSelectedRow();
        if (row >= 0) ListItem(1044).SetCurSel(row);
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

// Builds the text of the section: the marker joined to the version, the settings name, a line of
// digits and flags, then the aperture lines. With 2 integer digits, 4 decimal digits and flags 0,
// the third line is "2 4 0". The trailer is not included; WriteOutput adds it.
std::string CPage6::EnvironmentSection() const {
    const convert::ConversionSettings& settings = convert::gCurrentSettings;
    std::string text = "[<" + std::to_string(convert::kEnvironmentVersion) + '\n' + settings.name +
                       '\n' + std::to_string(settings.integerDigits) + ' ' +
                       std::to_string(settings.decimalDigits) + ' ' +
                       std::to_string(settings.formatFlags) + '\n';
    return text + FormatApertureLines(rows);
}

// Writes the section and its trailer to gOutputPath, replacing a file already there. It returns
// true only if opening, flushing and closing all succeed, and each failure shows a message.
bool CPage6::WriteOutput() {
    const std::string& path = convert::gOutputPath;
    std::FILE* file = convert::OpenLibraryFile(path, "wb");
    if (file == nullptr) {
        convert::MessageBoxF("Could not open %s.", path.c_str());
        return false;
    }
    // WriteEnvTrailer is given no file, so the shared handle has to be set before it is called.
    convert::gOutputFile = file;
    convert::WriteText(file, EnvironmentSection());
    convert::WriteEnvTrailer();
    // A full disk shows only when the buffers go out.
    const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    // Cleared before the file is closed, so the shared handle never points to a closed file.
    convert::gOutputFile = nullptr;
    // Closed even when the flush failed, so the handle is released on either path.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        convert::MessageBoxF("Could not write %s: %s.", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

// The order matters: controls are read, rows checked, the template offered for saving, and only
// then is the output written. Returning false at any step keeps the wizard open.
bool CPage6::OnWizardFinish() {
    if (!UpdateData(true)) return false;
    if (CheckForErrors()) {
        ShowErrors();
        return false;
    }
    CTmplSheet& sheet = WizardSheet();
    WizardTemplate collected;
    sheet.CollectTemplate(&collected);
    // The question is asked only when the collected settings differ from the loaded template.
    // Answering no goes straight on to writing the output.
    if (!collected.SameSettings(sheet.loadedTemplate) &&
        convert::AskYesNo("Do you want to save changes to the way the program imports this "
                          "aperture list type?")) {
        CDlgSaveApertureListType dialog(sheet);
        dialog.typeName = typeName;
        // Cancelling the save dialog stops Finish before any output is written, unlike answering
        // no to the question.
        if (dialog.DoModal() != ui::IDOK) return false;
        typeName = dialog.typeName;
    }
    return WriteOutput();
}

}  // namespace wizard

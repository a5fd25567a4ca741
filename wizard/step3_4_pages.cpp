// Steps 3 and 4 of the wizard: the meaning of each field, and the program
// shape of each shape word found in the list.
#include <algorithm>

#include "convert/library_messages.h"
#include "convert/units_keywords.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/standard_ids.h"
#include "wizard/library_resources.h"
#include "wizard/template_sheet.h"
#include "wizard/wizard_dialogs.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_template.h"

namespace wizard {

namespace {

void Inform(const std::string& text) {
    convert::ShowLibraryMessage(convert::MessageStyle::Information, text);
}

}  // namespace

// ---- Step 3 ----------------------------------------------------------------------------

CPage4::CPage4(CTmplSheet& sheet) : WizardPage(kStep3Template, sheet) {
    // The width is held multiplied by gUnitsScale. OnThermalFields divides by that scale to fill
    // its dialog and multiplies again when the dialog is accepted.
    fields.cutWidthDefault = WizardTemplate().cutWidthDefault;
}

// Layout 0 is handed to the separated page, while other layouts are cut here at the column breaks
// into sheet.fieldColumns. The grid is built even when the page is closed and preview is null,
// because steps 4 and 5 take their cells from it.
void CPage4::BuildFieldPreview(CTmplSheet& sheet) {
    ui::ListView* preview = IsOpen() ? &ListViewItem(1044) : nullptr;
    if (sheet.page2.layout == 0) {
        sheet.page3.RefreshPreview(preview);
        return;
    }
    FieldGrid& grid = sheet.fieldColumns;
    const std::vector<unsigned>& breaks = sheet.page3b.breaks;
    // The smaller of the two counts keeps GetLine within the lines held. A negative lineCount
    // yields an empty grid, since the size passed to assign is raised to 0 and the loop does not
    // run.
    const int count = std::min<int>(sheet.lineCount, static_cast<int>(sheet.lines.size()));
    // Breaks lie between fields, so two breaks make three fields and no breaks make one.
    grid.fieldCount = static_cast<int>(breaks.size()) + 1;
    grid.cells.assign(static_cast<std::size_t>(std::max(0, count)), {});
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> cells = SplitAtBreaks(sheet.page3.GetLine(i), breaks);
        // Gives each row exactly fieldCount cells, so a line too short to reach the later breaks
        // ends in empty strings.
        cells.resize(static_cast<std::size_t>(grid.fieldCount));
        grid.cells[static_cast<std::size_t>(i)] = std::move(cells);
    }
    // Step 5 reads the split through the separated page's field count.
    sheet.page3.fieldCount = grid.fieldCount;
    if (preview != nullptr) ShowFieldGrid(*preview, grid);
}

// Covers seven of the field numbers and the aperture mode. The thermal field numbers never pass
// through here; OnThermalFields stores them.
void CPage4::DoDataExchange(ui::DataExchange& dx) {
    const std::pair<int, int*> numbers[] = {
        {1126, &fields.customField},   {1115, &fields.dcodeField}, {1122, &fields.holeField},
        {1124, &fields.rotationField}, {1116, &fields.shapeField}, {1118, &fields.xField},
        {1120, &fields.yField}};
    for (const auto& [id, member] : numbers) {
        ui::DdxText(dx, id, *member);
        // Zero is accepted here as "no such field". OnWizardNext decides which numbers may not be
        // zero.
        ui::DdvMinMaxInt(dx, *member, 0, 100);
    }
    ui::DdxRadio(dx, 1205, fields.apertureMode);
}

bool CPage4::OnSetActive() {
    ShowButtons(ui::kWizardBack | ui::kWizardNext);
    // Rebuilt on each visit, so breaks or a layout changed in step 2 take effect before step 4
    // reads the grid.
    BuildFieldPreview(WizardSheet());
    return UpdateData(false);
}

// Step 2 has one page for each layout, so the page to return to is named by its template instead
// of being taken as the neighbour.
int CPage4::OnWizardBack() {
    return WizardSheet().page2.layout == 1 ? kStep2ColumnsTemplate : kStep2SeparatedTemplate;
}

int CPage4::OnWizardNext() {
    if (!UpdateData(true)) return kStay;
    const FieldNumbers& f = fields;
    if (f.dcodeField == 0 || f.shapeField == 0 || f.xField == 0) {
        Inform("You must specify the D Code, Shape, and X field numbers.");
        return kStay;
    }
    // D code and shape are left out of this list because each would match itself; they are
    // compared with each other separately. Unused fields may stay 0, since the test above has
    // already refused 0 for those two. With D code 1 and shape 2, an X field of 1 is refused, but
    // X and Y may both be 3.
    const int others[] = {f.customField,   f.xField,     f.yField,     f.holeField,
                          f.rotationField, f.outerField, f.innerField, f.cutsField,
                          f.cutWidthField, f.angleField};
    bool shared =
        std::find(std::begin(others), std::end(others), f.dcodeField) != std::end(others) ||
        f.dcodeField == f.shapeField ||
        std::find(std::begin(others), std::end(others), f.shapeField) != std::end(others);
    if (shared) {
        Inform(
            "Field numbers labeled as D Codes or Shapes cannot be labeled as anything else.  "
            "Please be sure D Code and shape field numbers are unique.");
        return kStay;
    }
    return kNeighbour;
}

// Works on a copy, so a cancelled dialog changes nothing. Only the thermal members are copied
// back, one by one, which leaves the field numbers of the page itself alone.
void CPage4::OnThermalFields() {
    CDlgThermalFields dialog;
    dialog.fields = fields;
    dialog.fields.cutWidthDefault = fields.cutWidthDefault / convert::gUnitsScale;
    if (dialog.DoModal() != ui::IDOK) return;
    const FieldNumbers& chosen = dialog.fields;
    fields.outerField = chosen.outerField;
    fields.innerField = chosen.innerField;
    fields.cutsField = chosen.cutsField;
    fields.cutWidthField = chosen.cutWidthField;
    fields.angleField = chosen.angleField;
    fields.innerDefault = std::clamp(chosen.innerDefault, 0, 1);
    // Out-of-range defaults are pulled to the nearest limit without a message: 12 cuts are stored
    // as 8, and -1 as 0.
    fields.cutsDefault = std::clamp(chosen.cutsDefault, 0, 8);
    fields.angleDefault = std::clamp(chosen.angleDefault, 0, 1);
    fields.cutWidthDefault = chosen.cutWidthDefault * convert::gUnitsScale;
}

void CPage4::OnCommand(int id, ui::Notify code) {
    if (id == 1128 && code == ui::Notify::Clicked) {
        OnThermalFields();
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

// ---- Step 4 ----------------------------------------------------------------------------

namespace {

// The label and combo box of each of the ten rows.
constexpr int kMappingRows[10][2] = {{1142, 1053}, {1141, 1140}, {1144, 1143}, {1145, 1146},
                                     {1147, 1148}, {1149, 1150}, {1151, 1152}, {1153, 1154},
                                     {1155, 1156}, {1157, 1158}};

}  // namespace

CPage5::CPage5(CTmplSheet& sheet) : WizardPage(kStep4Template, sheet) {}

bool CPage5::OnInitDialog() {
    // Each combo box needs its names before ShowMappingPage can select one. Rows start hidden, and
    // that method shows those in use.
    for (const auto& row : kMappingRows) {
        ui::ComboBox& combo = ComboItem(row[1]);
        for (const char* name : kProgramShapeNames) combo.AddString(name);
        combo.Show(false);
        StaticItem(row[0]).Show(false);
    }
    return ui::Dialog::OnInitDialog();
}

// Collects the distinct words of the shape column in order of first appearance. Words already in
// shapeMap are skipped, so the user's choices survive a return from step 5.
bool CPage5::OnSetActive() {
    ShowButtons(ui::kWizardBack | ui::kWizardNext);
    CTmplSheet& sheet = WizardSheet();
    // Field numbers count from 1 and grid columns from 0, so shape field 2 is column 1.
    const int shapeColumn = sheet.page4.fields.shapeField - 1;
    bool refused = false;
    for (int i = 0; i < static_cast<int>(sheet.fieldColumns.cells.size()); ++i) {
        const std::string text = sheet.fieldColumns.Field(i, shapeColumn);
        if (text.empty() || shapeMap.count(text) != 0) continue;
        // A word that a template could not keep is left unmapped.
        if (!CheckShapeName(text).empty()) {
            refused = true;
            // The word gets neither a map entry nor a row on this page. The notice waits until
            // after the loop, so it appears once however many words are refused.
            continue;
        }
        shapeMap[text] = DefaultShapeMapping(text);
        foundShapes.push_back(text);
    }
    if (refused && IsOpen())
        Inform("Shape names longer than 50 characters, or holding \"=\", are left undefined.");
    mappingPage = 0;
    if (IsOpen()) {
        ButtonItem(1178).Show(foundShapes.size() > 10);
        ShowMappingPage(0);
    }
    return true;
}

// Row i shows word page * 10 + i, so row 3 of page 1 is word 13. The combo boxes are overwritten,
// so a caller that changes page must call StoreMappingPage first.
void CPage5::ShowMappingPage(int page) {
    mappingPage = page;
    for (int i = 0; i < 10; ++i) {
        ui::Static& label = StaticItem(kMappingRows[i][0]);
        ui::ComboBox& combo = ComboItem(kMappingRows[i][1]);
        const std::size_t index = static_cast<std::size_t>(page) * 10 + static_cast<std::size_t>(i);
        const bool shown = index < foundShapes.size();
        label.Show(shown);
        combo.Show(shown);
        label.SetText(shown ? foundShapes[index] : "");
        if (!shown) continue;
        const auto mapping = shapeMap.find(foundShapes[index]);
        const std::string name = mapping == shapeMap.end() ? "Undecided" : mapping->second;
        combo.SetCurSel(combo.FindPrefix(-1, name));
    }
}

void CPage5::StoreMappingPage(int page) {
    for (int i = 0; i < 10; ++i) {
        const std::size_t index = static_cast<std::size_t>(page) * 10 + static_cast<std::size_t>(i);
        if (index >= foundShapes.size()) break;
        const ui::ComboBox& combo = ComboItem(kMappingRows[i][1]);
        // A box with no selection leaves the word's earlier mapping as it was.
        if (combo.GetCurSel() >= 0) shapeMap[foundShapes[index]] = combo.TextAt(combo.GetCurSel());
    }
}

// Another shape column may be chosen in step 3, so the words and their mappings are dropped and
// gathered afresh on the next visit.
int CPage5::OnWizardBack() {
    shapeMap.clear();
    foundShapes.clear();
    return kNeighbour;
}

void CPage5::OnCommand(int id, ui::Notify code) {
    if (id == 1178 && code == ui::Notify::Clicked) {
        // Pages of ten names, round and round.
        const int pages = static_cast<int>((foundShapes.size() + 9) / 10);
        StoreMappingPage(mappingPage);
        // After page 2 of three comes (2 + 1) % 3 = 0. The test for no pages avoids a division by
        // zero.
        ShowMappingPage(pages > 0 ? (mappingPage + 1) % pages : 0);
        return;
    }
    if (code == ui::Notify::SelChange) {
        for (const auto& row : kMappingRows) {
            if (row[1] == id) {
                // Choices are stored as soon as they change, so step 5 finds shapeMap up to date
                // without any work when the user presses Next.
                StoreMappingPage(mappingPage);
                return;
            }
        }
    }
    ui::Dialog::OnCommand(id, code);
}

}  // namespace wizard

/*
 * Runs the dialogs that edit the values of one aperture row. Opening a dialog moves its members
 * into the controls; OK moves them back, runs the dialog's CheckValues where it has one, and
 * closes with IDOK or shows the refusal and stays open. The numeric rules live in the shared check
 * functions, and the dialogs convert their text for them. Custom shapes and D codes have their own
 * OK, because their value changes form between the controls and the row; the polygon dialog has no
 * check and just reduces its ID to a whole number.
 */
#include "wizard/shape_dialogs.h"

#include <cstdio>
#include <cstdlib>

#include "convert/library_messages.h"
#include "convert/text_input.h"
#include "platform/core/text_scanner.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/standard_ids.h"
#include "wizard/library_dialog_helpers.h"
#include "wizard/library_resources.h"
#include "wizard/shape_checks.h"

namespace wizard {

namespace {

double Number(const std::string& text) { return convert::TextToDouble(text); }

void Inform(const std::string& text) {
    convert::ShowLibraryMessage(convert::MessageStyle::Information, text);
}

// OK of a dialog with a check: the controls' values, then the check.
template <typename Check>
void CheckedOk(ui::Dialog& dialog, Check check) {
    // A failed exchange ends here, so the check doesn't run on members that were only partly read.
    if (!dialog.UpdateData(true)) return;
    std::string message;
    if (!check(message)) {
        Inform(message);
        return;
    }
    dialog.EndDialog(ui::IDOK);
}

// The position of each name is the tool type stored in the row ("Via" is 3), so the order must
// stay as it is.
constexpr const char* kToolTypes[] = {"Plated", "Non-plated", "Tooling", "Via"};
// Each text must begin with its target ID: opening the dialog finds the row by that prefix, and
// saving reads the number back from it.
constexpr const char* kTargets[] = {"0   RPG cross (negative)",
                                    "1    RPG cross (positive)",
                                    "2    RPG butterfly",
                                    "3    RPG butterfly",
                                    "4    Butterfly",
                                    "5    Butterfly",
                                    "6    Crosshair",
                                    "7    Square with square hole",
                                    "8    Diamond with diamond hole",
                                    "9    Drill symbol",
                                    "10  Diagonal cross",
                                    "11  Right arrow",
                                    "12  Up arrow",
                                    "13  Left arrow",
                                    "14  Down arrow"};

}  // namespace

// ---- Custom ----------------------------------------------------------------------------

CDlgCustomShape::CDlgCustomShape() : ui::Dialog(LibraryResource(170)) {}

// Expects the row's form of value, with brackets around a text string. While the dialog is open
// value holds the bare text, so OnOK puts the brackets back before calling this.
bool CDlgCustomShape::CheckValues(std::string& message) const {
    return CheckCustomValue(value, listFolder, message);
}

// Browsing makes sense for a file name alone, so its button is off in text mode. There the
// brackets appear as labels beside the edit box, which shows the text without them.
void CDlgCustomShape::ShowMode() {
    ButtonItem(1069).Enable(mode == 0);
    StaticItem(1212).SetText(mode == 1 ? "<" : "");
    StaticItem(1211).SetText(mode == 1 ? ">" : "");
    UpdateData(false);
}

bool CDlgCustomShape::OnInitDialog() {
    // "<LOGO>" opens as LOGO in text mode; anything else is taken as a file name and shown
    // unchanged.
    if (IsTextValue(value)) {
        value = value.substr(1, value.size() - 2);
        mode = 1;
    } else {
        mode = 0;
    }
    ShowMode();
    return true;
}

void CDlgCustomShape::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxRadio(dx, 1210, mode);
    ui::DdxText(dx, 1189, value);
}

void CDlgCustomShape::OnCommand(int id, ui::Notify code) {
    if (code == ui::Notify::Clicked && (id == 1209 || id == 1210)) {
        // Button 1210 begins the radio group and so stands for mode 0 in the exchange; the two
        // must agree.
        mode = id == 1209 ? 1 : 0;
        ShowMode();
        return;
    }
    if (code == ui::Notify::Clicked && id == 1069) {
        std::string path;
        if (ChooseOpenFile(path, "Custom")) {
            value = path;
            UpdateData(false);
        }
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

void CDlgCustomShape::OnOK() {
    if (!UpdateData(true)) return;
    // The bare text is kept for a refusal. If value stayed bracketed, the next ShowMode would
    // write the brackets into the edit box as well.
    const std::string typed = value;
    if (mode == 1) value = "<" + value + ">";
    std::string message;
    if (!CheckValues(message)) {
        value = typed;
        Inform(message);
        return;
    }
    EndDialog(ui::IDOK);
}

// ---- D code ----------------------------------------------------------------------------

CDlgDCode::CDlgDCode() : ui::Dialog(LibraryResource(178)) {}

bool CDlgDCode::CheckValues() const { return CheckDCodeValue(value); }

bool CDlgDCode::OnInitDialog() {
    // The text must be in the box before it is selected, so that typing replaces it. Returning
    // false keeps the focus set here, as in Win32 dialogs.
    UpdateData(false);
    EditItem(1115).SetFocus();
    EditItem(1115).SelectAll();
    return false;
}

void CDlgDCode::DoDataExchange(ui::DataExchange& dx) { ui::DdxText(dx, 1115, value); }

void CDlgDCode::OnOK() {
    if (!UpdateData(true)) return;
    // The check compares with "?" exactly, so blanks around it have to go first.
    value = std::string(platform::TrimBlanks(value));
    if (!CheckValues()) {
        Inform("Invalid D Code");
        return;
    }
    // The row text is rebuilt from the number: "012" gives "D12".
    rowText = value == "?" ? "D?" : "D" + std::to_string(std::llabs(WholeNumber(value)));
    EndDialog(ui::IDOK);
}

// ---- Circle-like shapes and the drawn cross -------------------------------------------

CDlgCircleDimensions::CDlgCircleDimensions() : ui::Dialog(LibraryResource(168)) {}

// The labels are more than captions: secondLabel decides whether second is checked as a hole, a D
// code or a plain size.
bool CDlgCircleDimensions::CheckValues(std::string& message) const {
    return CheckCircleValues(Number(size), second, sizeLabel, secondLabel, message);
}

bool CDlgCircleDimensions::OnInitDialog() {
    SetText(caption);
    StaticItem(1187).SetText(sizeLabel);
    StaticItem(1188).SetText(secondLabel);
    return ui::Dialog::OnInitDialog();
}

void CDlgCircleDimensions::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, 1118, size);
    ui::DdxText(dx, 1120, second);
}

void CDlgCircleDimensions::OnOK() {
    CheckedOk(*this, [this](std::string& m) { return CheckValues(m); });
}

// ---- Drill tool ------------------------------------------------------------------------

CDlgDrillTool::CDlgDrillTool() : ui::Dialog(LibraryResource(175)) {}

bool CDlgDrillTool::CheckValues(std::string& message) const {
    return CheckDrillValues(Number(diameter), toolCode, toolType, message);
}

bool CDlgDrillTool::OnInitDialog() {
    // The types are added before one can be selected. The exchange doesn't set the combo box when
    // loading, so the row is selected here, and a type outside 0 to 3 shows the first one.
    ui::ComboBox& types = ComboItem(1193);
    for (const char* type : kToolTypes) types.AddString(type);
    const int row = WholeNumber(toolType);
    UpdateData(false);
    types.SetCurSel(row >= 0 && row < 4 ? row : 0);
    return true;
}

void CDlgDrillTool::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, 1196, toolCode);
    ui::DdxText(dx, 1194, diameter);
    if (dx.IsSaving()) {
        const ui::ComboBox& types = ComboItem(1193);
        // Without a selected row the typed text is matched by its beginning, so "Non" gives row 1.
        // Text that matches nothing is stored as type 0.
        const int row =
            types.GetCurSel() >= 0 ? types.GetCurSel() : types.FindPrefix(-1, types.GetText());
        toolType = std::to_string(row >= 0 ? row : 0);
    }
}

void CDlgDrillTool::OnOK() {
    CheckedOk(*this, [this](std::string& m) { return CheckValues(m); });
}

// ---- Polygon, rounded rectangle, target, thermal ---------------------------------------

CDlgPolygonId::CDlgPolygonId() : ui::Dialog(LibraryResource(177)) {}

void CDlgPolygonId::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, 1197, id);
    // The ID is reduced to its leading number on saving: "5a" becomes "5" and an empty box "0".
    if (dx.IsSaving()) id = std::to_string(WholeNumber(id));
}

CDlgRoundedRectangle::CDlgRoundedRectangle() : ui::Dialog(LibraryResource(171)) {}

bool CDlgRoundedRectangle::CheckValues(std::string& message) const {
    return CheckRoundedRectangleValues(Number(sizeX), Number(sizeY), Number(cornerRadius), message);
}

void CDlgRoundedRectangle::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, 1118, sizeX);
    ui::DdxText(dx, 1120, sizeY);
    ui::DdxText(dx, 1194, cornerRadius);
}

void CDlgRoundedRectangle::OnOK() {
    CheckedOk(*this, [this](std::string& m) { return CheckValues(m); });
}

CDlgTarget::CDlgTarget() : ui::Dialog(LibraryResource(172)) {}

bool CDlgTarget::CheckValues(std::string& message) const {
    return CheckTargetValues(Number(dimension), targetId, message);
}

bool CDlgTarget::OnInitDialog() {
    ui::ComboBox& targets = ComboItem(1193);
    for (const char* target : kTargets) targets.AddString(target);
    UpdateData(false);
    // ID "1" also begins the rows 10 to 14; the search from the top finds row 1 because it stands
    // before them.
    targets.SetCurSel(targets.FindPrefix(-1, targetId));
    return true;
}

void CDlgTarget::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, 1194, dimension);
    if (dx.IsSaving()) {
        const ui::ComboBox& targets = ComboItem(1193);
        // WholeNumber takes the ID off the front of the row's text, so "12  Up arrow" is stored as
        // "12". A bare number typed into the box works the same way.
        const std::string text =
            targets.GetCurSel() >= 0 ? targets.TextAt(targets.GetCurSel()) : targets.GetText();
        targetId = std::to_string(WholeNumber(text));
    }
}

void CDlgTarget::OnOK() {
    CheckedOk(*this, [this](std::string& m) { return CheckValues(m); });
}

CDlgThermal::CDlgThermal() : ui::Dialog(LibraryResource(173)) {}

bool CDlgThermal::CheckValues(std::string& message) const {
    // Cuts and angle are handed over as text, since the check reads them as whole numbers itself.
    return CheckThermalValues(Number(outerDiameter), Number(innerDiameter), Number(cutWidth), cuts,
                              firstCutAngle, message);
}

void CDlgThermal::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, 1133, firstCutAngle);
    ui::DdxText(dx, 1132, cutWidth);
    ui::DdxText(dx, 1130, innerDiameter);
    ui::DdxText(dx, 1131, cuts);
    ui::DdxText(dx, 1129, outerDiameter);
}

void CDlgThermal::OnOK() {
    CheckedOk(*this, [this](std::string& m) { return CheckValues(m); });
}

}  // namespace wizard

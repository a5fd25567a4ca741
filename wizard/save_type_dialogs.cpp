/*
 * Saves the settings of the wizard's sheet as a named type and edits the guess settings stored
 * with it. The save dialog collects the sheet's settings into templateToSave when it opens, lends
 * that template to the guess dialog on request, and writes it out on OK. The guess dialog works on
 * its own fields and list box and changes the borrowed template only in its OnOK, so leaving it
 * any other way changes nothing.
 */
#include "wizard/save_type_dialogs.h"

#include <algorithm>

#include "convert/conversion_request.h"
#include "convert/library_messages.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/standard_ids.h"
#include "wizard/library_dialog_helpers.h"
#include "wizard/library_resources.h"
#include "wizard/template_sheet.h"

namespace wizard {

namespace {

void Inform(const std::string& text) {
    convert::ShowLibraryMessage(convert::MessageStyle::Information, text);
}

// The first lines of a file for the guess routine's file box, CR LF ended.
constexpr int kFileBoxLines = 300;

}  // namespace

CDlgSaveApertureListType::CDlgSaveApertureListType(CTmplSheet& sheet)
    : ui::Dialog(LibraryResource(181)), sheet_(sheet) {}

bool CDlgSaveApertureListType::OnInitDialog() {
    sheet_.CollectTemplate(&templateToSave);
    return ui::Dialog::OnInitDialog();
}

void CDlgSaveApertureListType::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, 1201, typeName);
}

void CDlgSaveApertureListType::OnCommand(int id, ui::Notify code) {
    if (id == 1228 && code == ui::Notify::Clicked) {
        if (!UpdateData(true)) return;
        const std::string folder = convert::GetWizardDirectory();
        // When a type is already stored under this name, the guess dialog starts from that type's
        // guess settings. Only those three fields are taken over; the rest of templateToSave stays
        // as collected from the sheet.
        if (!folder.empty() && CheckTypeName(typeName).empty()) {
            WizardTemplate stored;
            stored.name = typeName;
            stored.path = WizardTemplatePath(folder, typeName);
            if (platform::FileExists(stored.path) && stored.Read(true)) {
                templateToSave.guessMode = stored.guessMode;
                templateToSave.guessCount = stored.guessCount;
                templateToSave.guessStrings = stored.guessStrings;
            }
        }
        templateToSave.name = typeName;
        CDlgGuessRoutine routine(templateToSave);
        // The result can be ignored: the routine writes into templateToSave itself, and only when
        // its OK succeeds.
        routine.DoModal();
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

void CDlgSaveApertureListType::OnOK() {
    if (!UpdateData(true)) return;
    // A failed write leaves the dialog open and the sheet's loadedTemplate as it was.
    if (!WriteWizardTemplate(&templateToSave, typeName, false)) return;
    sheet_.CollectTemplate(&sheet_.loadedTemplate);
    EndDialog(ui::IDOK);
}

CDlgGuessRoutine::CDlgGuessRoutine(WizardTemplate& t)
    : ui::Dialog(LibraryResource(188)), template_(t) {}

bool CDlgGuessRoutine::OnInitDialog() {
    SetText("Guess Routine for " + template_.name);
    // The mode is an index into a group of three radio buttons, so a stored value outside 0 to 2
    // is brought to the nearest one.
    guessMode = std::clamp(template_.guessMode, 0, 2);
    guessCount = template_.guessCount;
    for (const std::string& s : template_.guessStrings) ListItem(1217).AddString(s);
    UpdateData(false);
    EnableForMode();
    return true;
}

void CDlgGuessRoutine::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxRadio(dx, 1225, guessMode);
    ui::DdxText(dx, 1221, guessCount);
    ui::DdvMinMaxInt(dx, guessCount, 0, 1000000);
}

// Mode 1 works with the strings and mode 2 with the count; in mode 0 both sets of controls are
// off. It reads the guessMode field, which must be up to date before the call.
void CDlgGuessRoutine::EnableForMode() {
    for (const int id : {1218, 1059, 1219, 1223}) Item(id).Enable(guessMode == 1);
    Item(1221).Enable(guessMode == 2);
}

void CDlgGuessRoutine::SelectFile() {
    std::string path;
    if (!ChooseOpenFile(path, "")) return;
    platform::TextFile file;
    if (!file.Open(path, "r")) {
        Inform("Unable to open " + path);
        return;
    }
    std::string text, line;
    int n = 0;
    while (n < kFileBoxLines && file.ReadLine(line)) {
        for (const std::string& piece : LinePieces(line)) {
            // The limit counts pieces, not lines, and one line may give several. With 299 pieces
            // taken, a line of three adds its first and stops at the second, so the box gets
            // exactly 300.
            if (n++ >= kFileBoxLines) break;
            text += piece + "\r\n";
        }
    }
    EditItem(1218).SetText(text);
}

void CDlgGuessRoutine::AddSelection() {
    const std::string selected = EditItem(1218).SelectedText();
    if (selected.empty()) {
        Inform("You must select text in the file box before you can add it to the string box.");
        return;
    }
    // The template keeps one line of at most 50 characters per string.
    if (const std::string problem = CheckGuessString(selected); !problem.empty()) {
        Inform(problem);
        return;
    }
    ListItem(1217).AddString(selected);
}

void CDlgGuessRoutine::OnCommand(int id, ui::Notify code) {
    if (code == ui::Notify::Clicked) {
        switch (id) {
            case 1225:
            case 1226:
            case 1222:
                // Brings the newly chosen button into guessMode, which EnableForMode reads.
                UpdateData(true);
                EnableForMode();
                return;
            case 1223:
                SelectFile();
                return;
            case 1059:
                AddSelection();
                return;
            case 1219: {
                ui::ListBox& strings = ListItem(1217);
                if (strings.GetCurSel() >= 0) strings.DeleteString(strings.GetCurSel());
                return;
            }
            default:
                break;
        }
    }
    ui::Dialog::OnCommand(id, code);
}

void CDlgGuessRoutine::OnOK() {
    if (!UpdateData(true)) return;
    const ui::ListBox& strings = ListItem(1217);
    // Without strings the routine would take every list for this type.
    if (guessMode == 1 && strings.Count() == 0) {
        Inform("Add at least one string that lists of this type always contain.");
        return;
    }
    template_.guessMode = guessMode;
    template_.guessCount = guessCount;
    // The list box already holds the strings loaded in OnInitDialog, so the old ones are cleared
    // first; otherwise they would be stored twice.
    template_.guessStrings.clear();
    for (int i = 0; i < strings.Count(); ++i) template_.guessStrings.push_back(strings.TextAt(i));
    EndDialog(ui::IDOK);
}

}  // namespace wizard

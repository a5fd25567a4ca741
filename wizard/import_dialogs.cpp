/*
 * Runs the import dialog and its options. The type list has two blocks, the template titles in its
 * first wizardTypeCount rows and the built-in types after them in the order of
 * ApertureSourceNames, and the code that turns a type into a row depends on that layout. Choices
 * stay in the controls until TakeChoice copies them to the public fields, just before the dialog
 * ends. Options can change the template folder, after which the template block is rebuilt in
 * place.
 */
#include "wizard/import_dialogs.h"

#include "convert/conversion_request.h"
#include "convert/library_helpers.h"
#include "convert/library_messages.h"
#include "convert/source_types.h"
#include "convert/type_guess.h"
#include "platform/core/paths.h"
#include "platform/core/text_scanner.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/standard_ids.h"
#include "wizard/library_dialog_helpers.h"
#include "wizard/library_resources.h"
#include "wizard/save_type_dialogs.h"
#include "wizard/template_sheet.h"
#include "wizard/wizard_template.h"

namespace wizard {

namespace {

void Inform(const std::string& text) {
    convert::ShowLibraryMessage(convert::MessageStyle::Information, text);
}

// The row whose whole text is text, without regard to case; -1 when none.
int FindRowNoCase(const ui::ComboBox& combo, const std::string& text) {
    for (int i = 0; i < combo.Count(); ++i)
        if (platform::EqualsNoCase(combo.TextAt(i), text)) return i;
    return -1;
}

}  // namespace

CDlgImportApertureFiles::CDlgImportApertureFiles() : ui::Dialog(LibraryResource(129)) {}

// Replaces the template block only. Deleting row 0 wizardTypeCount times removes the old titles,
// and the new ones go in from row 0 up while the count grows with them, so built-in rows below
// keep their order. On the first call the count is 0 and nothing is deleted.
void CDlgImportApertureFiles::FillWizardTypes() {
    ui::ComboBox& types = ComboItem(1000);
    for (; wizardTypeCount > 0; --wizardTypeCount) types.DeleteString(0);
    std::vector<std::string> titles;
    convert::ListWizardTemplates(titles, "");
    for (const std::string& title : titles) types.InsertString(wizardTypeCount++, title);
}

bool CDlgImportApertureFiles::OnInitDialog() {
    EditItem(1152).SetText(path);
    FillWizardTypes();
    ui::ComboBox& types = ComboItem(1000);
    for (int type = 0; type < convert::kApertureSourceCount; ++type)
        types.AddString(convert::ApertureSourceNames[type]);
    // A type name that matches no row gives -1, so the dialog opens with no type selected.
    types.SetCurSel(FindRowNoCase(types, typeName));
    return true;
}

// Templates are tried before the built-in formats, so a taught type wins when both would fit. A
// file that can't be found leaves the selection as it was, while an unknown format or an empty
// path clears it.
void CDlgImportApertureFiles::GuessType() {
    path = EditItem(1152).GetText();
    ui::ComboBox& types = ComboItem(1000);
    if (path.empty()) {
        types.SetCurSel(-1);
        return;
    }
    std::string found;
    if (GuessTypeByTemplates(&found, path)) {
        // The guessed template by its exact name, not the first that begins with it.
        types.SetCurSel(FindRowNoCase(types, found));
        return;
    }
    if (!platform::FileExists(path)) {
        convert::MessageBoxF("Unable to open %s.", path.c_str());
        return;
    }
    int type = 0;
    if (!convert::GuessBuiltInType(type, path)) {
        convert::MessageBoxF("Not familiar with format of %s.", path.c_str());
        types.SetCurSel(-1);
        return;
    }
    // The guess counts built-in types from 0, so the template rows are added: type 2 below 3
    // templates is row 5.
    types.SetCurSel(type + wizardTypeCount);
}

void CDlgImportApertureFiles::Options() {
    CDlgImportOptions options(convert::GetWizardDirectory(), autoLoad);
    if (options.DoModal() != ui::IDOK) return;
    // The autoload choice is kept even if setting the folder fails below.
    autoLoad = options.autoLoad != 0;
    if (options.wizardDirectory == convert::GetWizardDirectory()) return;
    if (!SetWizardDirectory(options.wizardDirectory)) {
        convert::ShowLibraryMessage(convert::MessageStyle::Question,
                                    "Unable to set wizard directory in the registry");
        return;
    }
    // The titles come from the wizard directory, so they are read again once it has changed.
    FillWizardTypes();
}

// Must run before EndDialog on each path that accepts the dialog, since callers read these fields
// and not the controls. Without a selected row, selectedRow is -1 and typeName is empty; only the
// path is required.
void CDlgImportApertureFiles::TakeChoice() {
    path = EditItem(1152).GetText();
    const ui::ComboBox& types = ComboItem(1000);
    selectedRow = types.GetCurSel();
    typeName = selectedRow >= 0 ? types.TextAt(selectedRow) : "";
}

void CDlgImportApertureFiles::OnOK() {
    TakeChoice();
    if (path.empty()) {
        Inform("Select a file.");
        return;
    }
    EndDialog(ui::IDOK);
}

void CDlgImportApertureFiles::OnCommand(int id, ui::Notify code) {
    if (code != ui::Notify::Clicked) {
        ui::Dialog::OnCommand(id, code);
        return;
    }
    switch (id) {
        case 1153: {
            std::string chosen = EditItem(1152).GetText();
            // Only the edit box changes here; path follows when GuessType or TakeChoice reads it.
            if (ChooseOpenFile(chosen, "Import Aperture Files")) EditItem(1152).SetText(chosen);
            return;
        }
        case 1001:
            GuessType();
            return;
        case 1213:
            Options();
            return;
        case 1182:
            // The wizard ends the dialog as OK does, with the path it has.
            TakeChoice();
            if (path.empty()) {
                Inform("Select a file.");
                return;
            }
            useWizard = true;
            EndDialog(ui::IDOK);
            return;
        default:
            ui::Dialog::OnCommand(id, code);
    }
}

CDlgImportOptions::CDlgImportOptions(std::string directory, bool load)
    : ui::Dialog(LibraryResource(187)), wizardDirectory(std::move(directory)), autoLoad(load) {}

// Lists the folder shown in this dialog, which need not be the one in force yet. With no folder
// the list stays empty.
void CDlgImportOptions::FillTypes() {
    ui::ListBox& types = ListItem(1226);
    types.ResetContent();
    std::vector<std::string> titles;
    if (!wizardDirectory.empty()) convert::ListWizardTemplates(titles, wizardDirectory);
    for (const std::string& title : titles) types.AddString(title);
}

bool CDlgImportOptions::OnInitDialog() {
    FillTypes();
    return ui::Dialog::OnInitDialog();
}

void CDlgImportOptions::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, 1214, wizardDirectory);
    ui::DdxCheck(dx, 1042, autoLoad);
    // The list selection is only read, never set, from selectedType; it is empty when no row is
    // selected.
    if (dx.IsSaving()) {
        const ui::ListBox& types = ListItem(1226);
        selectedType = types.GetCurSel() >= 0 ? types.TextAt(types.GetCurSel()) : "";
    }
}

void CDlgImportOptions::OnCommand(int id, ui::Notify code) {
    if (code == ui::Notify::Clicked && id == 1216) {
        // Reads the controls first, so that the chooser starts from a typed folder and the
        // UpdateData(false) below doesn't undo a changed check box.
        UpdateData(true);
        std::string folder = wizardDirectory;
        if (convert::BrowseForFolder(folder,
                                     "Please select the directory where you would like "
                                     "to store your wizard files.")) {
            wizardDirectory = folder;
            UpdateData(false);
            FillTypes();
        }
        return;
    }
    if (code == ui::Notify::Clicked && id == 1227) {
        // Brings selectedType up to date with the list; without a folder or a selected template
        // there is nothing to edit.
        UpdateData(true);
        if (wizardDirectory.empty() || selectedType.empty()) return;
        WizardTemplate t;
        t.name = selectedType;
        t.path = WizardTemplatePath(wizardDirectory, selectedType);
        if (!t.Read(false)) return;
        CDlgGuessRoutine routine(t);
        // Written back to the file it was read from, in the folder shown here.
        if (routine.DoModal() == ui::IDOK) RewriteWizardTemplate(t);
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

}  // namespace wizard

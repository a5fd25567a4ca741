// The Aperture File Wizard: a sheet of six pages in wizard mode that leads
// from a sample report to a list of D codes written as an environment
// section, and replays stored templates, shown or without windows.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/property_sheet.h"
#include "wizard/aperture_rows.h"
#include "wizard/wizard_pages.h"
#include "wizard/wizard_template.h"

namespace wizard {

class CTmplSheet : public ui::PropertySheet {
  public:
    CTmplSheet(std::string caption = "Aperture File Wizard", ui::Window* parent = nullptr,
               int selectPage = 0);
    ~CTmplSheet() override = default;

    // Appends the sample report's lines to lines: a bare carriage return
    // also ends a line, and CR, LF and Ctrl-Z are dropped. *countOut is the
    // number appended; maxLineWidth grows to the widest one. False, with a
    // message, when the file cannot be read.
    bool LoadSourceLines(int* countOut);
    // Reads the template typeName into the pages; without windows (a dry
    // run) the steps are replayed at once. False when it cannot be read.
    bool LoadTemplate();
    // The steps without windows: gRecognizedCount counts the rows that pass.
    void RunHeadless();
    // The pages' settings into out (name, path and guess routine untouched).
    void CollectTemplate(WizardTemplate* out) const;
    // The folder of the sample report (custom aperture files lie there).
    std::string SourceFolder() const;

    CPage2 page2;
    CPage3 page3;
    CPage3b page3b;
    CPage4 page4;
    CPage5 page5;
    CPage6 page6;

    std::string sourcePath;
    int startLine = 1;
    int lineCount = 0;
    int maxLineWidth = 0;
    std::vector<std::string> lines;
    bool fromTemplate = false;
    std::string typeName;
    WizardTemplate loadedTemplate;
    // The split fields of the lines (step 3 shows them, step 5 reads them).
    FieldGrid fieldColumns;

  protected:
    void OnInitSheet() override;
};

// The width of a sample line in columns as the wizard counts it: its length,
// and for each tab the columns up to the next stop of eight.
int SampleLineWidth(const std::string& line);

// Runs the wizard on gInputPath: shown, or replayed without windows in a dry
// run; false when it was cancelled.
bool RunWizardSheet(bool fromTemplate, const std::string& typeName);

// The title of the first stored template that recognises the list at
// listPath, by its guess strings or by a hidden replay counting apertures.
bool GuessTypeByTemplates(std::string* typeOut, const std::string& listPath);

// Sets the engine's hooks that the wizard and the library's dialogs serve.
void InstallWizardHooks();
// The hooks of the library's dialogs (InstallWizardHooks sets them too).
void InstallDialogHooks();

}  // namespace wizard

// The wizard sheet's own state: the sample report's lines and the template
// it replays. The steps' pages read the lines from here.
#pragma once

#include <string>
#include <vector>

#include "wizard/wizard_template.h"

namespace wizard {

class CTmplSheet {
  public:
    CTmplSheet() = default;
    virtual ~CTmplSheet() = default;

    // Appends the sample report's lines to lines: a bare carriage return
    // also ends a line, and CR, LF and Ctrl-Z are dropped. *countOut is the
    // number appended; maxLineWidth grows to the widest one. False, with a
    // message, when the file cannot be read.
    bool LoadSourceLines(int* countOut);

    std::string sourcePath;
    int startLine = 1;
    int lineCount = 0;
    int maxLineWidth = 0;
    std::vector<std::string> lines;
    bool fromTemplate = false;
    std::string typeName;
    WizardTemplate loadedTemplate;
};

// The width of a sample line in columns as the wizard counts it: its length,
// and for each tab the columns up to the next stop of eight.
int SampleLineWidth(const std::string& line);

// The title of the first stored template that recognises the list at
// listPath, by its guess strings or by a hidden replay counting apertures.
bool GuessTypeByTemplates(std::string* typeOut, const std::string& listPath);

// Sets the engine's hooks that the wizard serves.
void InstallWizardHooks();

}  // namespace wizard

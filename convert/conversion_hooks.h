// Calls of the conversion engine into the library's dialogs, the wizard and
// the type guesses, which later parts of the library set. Until then a dialog
// answers as if cancelled, a guess finds nothing, and a progress window is
// never cancelled.
#pragma once

#include <string>
#include <vector>

#include "platform/core/hook.h"

namespace convert {

class CFileInfo;

// ---- Type guesses and the wizard ------------------------------------------------------

// The built-in guess of the list at path: its source type.
extern platform::Hook<bool(int& type, const std::string& path)> GuessBuiltInTypeHook;
// The wizard templates' guess: the title of the template that reads the list.
extern platform::Hook<bool(std::string& templateName, const std::string& path)>
    GuessTypeByTemplatesHook;
// Whether path is an aperture list: its built-in type, or the template that reads it.
extern platform::Hook<bool(const std::string& path, int& type, bool& fromTemplate,
                           std::string& templateName)>
    DetectApertureListHook;
// The wizard sheet on gInputPath (shown, or replayed hidden in a dry run);
// false when it was cancelled. It writes the environment output itself.
extern platform::Hook<bool(bool fromTemplate, const std::string& typeName)> RunApertureWizardHook;
// Puts the classified files in import order and sets aside those not to import.
extern platform::Hook<void(CFileInfo& info, bool show)> BuildFileListsHook;

// ---- Dialogs of a conversion run -------------------------------------------------------

enum class DCodes4Thru9Answer { Allow, Skip, Cancel };
// "D04 - D09": whether the list may define D codes 4 to 9.
extern platform::Hook<DCodes4Thru9Answer()> DCodes4Thru9DialogHook;
// "Aperture List Units" with row unitsIndex preselected; false on Cancel,
// otherwise unitsIndex is the chosen row.
extern platform::Hook<bool(int& unitsIndex)> ApertureListUnitsDialogHook;
// "Aperture Wheel Size" with wheelIndex preselected; false on Cancel.
extern platform::Hook<bool(int& wheelIndex)> ApertureWheelSizeDialogHook;
// One list of a report that holds several; false on Cancel.
extern platform::Hook<bool(const std::vector<std::string>& names, int& chosen)>
    SelectApertureListDialogHook;
// The Gerber files a report's apertures are to be written into; false on Cancel.
extern platform::Hook<bool(const std::string& title, std::vector<std::string>& paths)>
    GerberFilesDialogHook;

// ---- The "Modifying Gerber File(s)..." window ----------------------------------------------
extern platform::Hook<void(const std::string& text)> OpenModifyingWindowHook;
// The line of text the window shows under its bar.
extern platform::Hook<void(const std::string& text)> SetModifyingWindowTextHook;
// Advances the bar by one step and lets the window's Cancel work; false once cancelled.
extern platform::Hook<bool()> StepModifyingWindowHook;
extern platform::Hook<void()> CloseModifyingWindowHook;

}  // namespace convert

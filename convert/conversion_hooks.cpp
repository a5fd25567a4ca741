/*
 * Defines the hook objects and gives each the answer that applies until a real handler is set.
 * Conversion code can thus call them unconditionally: a question comes back refused and a notice
 * does nothing. Arguments taken by reference stay as the caller had them, apart from one flag in
 * the aperture list test.
 */
#include "convert/conversion_hooks.h"

namespace convert {

platform::Hook<bool(int&, const std::string&)> GuessBuiltInTypeHook("GuessBuiltInType",
                                                                    [](int&, const std::string&) {
                                                                        return false;
                                                                    });
platform::Hook<bool(std::string&, const std::string&)> GuessTypeByTemplatesHook(
    "GuessTypeByTemplates", [](std::string&, const std::string&) { return false; });
platform::Hook<bool(const std::string&, int&, bool&, std::string&)> DetectApertureListHook(
    "DetectApertureList", [](const std::string&, int&, bool& fromTemplate, std::string&) {
        // Cleared even when nothing matches, so the caller does not act on an old flag; the type
        // and the template name stay untouched.
        fromTemplate = false;
        return false;
    });
platform::Hook<bool(bool, const std::string&)> RunApertureWizardHook("RunApertureWizard",
                                                                     [](bool, const std::string&) {
                                                                         // Outside a dry run, RunApertureWizard passes this
                                                                         // on as a failure, and the request code then removes
                                                                         // the environment file made for the call.
                                                                         return false;
                                                                     });
platform::Hook<void(CFileInfo&, bool)> BuildFileListsHook("BuildFileLists",
                                                          [](CFileInfo&, bool) {});

platform::Hook<DCodes4Thru9Answer()> DCodes4Thru9DialogHook("DCodes4Thru9Dialog", [] {
    return DCodes4Thru9Answer::Cancel;
});
platform::Hook<bool(int&)> ApertureListUnitsDialogHook("ApertureListUnitsDialog",
                                                       [](int&) { return false; });
platform::Hook<bool(int&)> ApertureWheelSizeDialogHook("ApertureWheelSizeDialog",
                                                       [](int&) { return false; });
platform::Hook<bool(const std::vector<std::string>&, int&)> SelectApertureListDialogHook(
    "SelectApertureListDialog", [](const std::vector<std::string>&, int&) { return false; });
platform::Hook<bool(const std::string&, std::vector<std::string>&)> GerberFilesDialogHook(
    "GerberFilesDialog", [](const std::string&, std::vector<std::string>&) { return false; });

platform::Hook<void(const std::string&)> OpenModifyingWindowHook("OpenModifyingWindow",
                                                                 [](const std::string&) {});
platform::Hook<void(const std::string&)> SetModifyingWindowTextHook("SetModifyingWindowText",
                                                                    [](const std::string&) {});
// The one default that answers true: false would report that the user had cancelled the window.
platform::Hook<bool()> StepModifyingWindowHook("StepModifyingWindow", [] { return true; });
platform::Hook<void()> CloseModifyingWindowHook("CloseModifyingWindow", [] {});

}  // namespace convert

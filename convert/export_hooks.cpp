/*
 * Gives each dialog and window hook of the library's exports a name and a fallback that answers at
 * once and shows nothing. The dialogs answer Cancel and leave the caller's output strings
 * untouched, while the exploring window's hooks answer true, so that a folder can be worked
 * through with no user interface present.
 */
#include "convert/export_hooks.h"

namespace convert {

platform::Hook<void(ImportApertureFilesChoice&)> ImportApertureFilesDialogHook(
    "ImportApertureFilesDialog", [](ImportApertureFilesChoice& choice) {
        // Writes the result alone: selectedRow, rowText and chosenPath keep what the caller put
        // there, so they mean nothing until result has been looked at.
        choice.result = ImportApertureFilesChoice::Result::Cancel;
    });
platform::Hook<bool(const std::string&, const std::vector<std::string>&, std::string&)>
    SpecifyApertureListDialogHook("SpecifyApertureListDialog",
                                  [](const std::string&, const std::vector<std::string>&,
                                     std::string&) { return false; });
platform::Hook<bool(const std::string&, std::string&)> OpenFileDialogHook(
    "OpenFileDialog", [](const std::string&, std::string&) { return false; });
platform::Hook<bool(const std::string&, std::string&)> SelectFolderDialogHook(
    "SelectFolderDialog", [](const std::string&, std::string&) { return false; });
platform::Hook<bool(const std::string&, std::string&)> BrowseForFolderHook(
    "BrowseForFolderDialog", [](const std::string&, std::string&) { return false; });
platform::Hook<bool(CFileInfo&)> ScanResultsDialogHook("ScanResultsDialog",
                                                       [](CFileInfo&) { return false; });

platform::Hook<bool(const std::string&)> OpenExploringWindowHook("OpenExploringWindow",
                                                                 [](const std::string&) {
                                                                     return true;
                                                                 });
platform::Hook<bool(const std::string&)> ShowExploringProgressHook("ShowExploringProgress",
                                                                   [](const std::string&) {
                                                                       // True means carry on; false would count as the
                                                                       // user's Cancel and stop the work on the folder.
                                                                       return true;
                                                                   });
platform::Hook<void()> CloseExploringWindowHook("CloseExploringWindow", [] {});

}  // namespace convert

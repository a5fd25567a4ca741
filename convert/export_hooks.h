// The dialogs that the library's exports open, which the library's dialog
// code sets. Until then each answers as a cancelled dialog does; the
// "Exploring Directory" window opens and is never cancelled.
#pragma once

#include <string>
#include <vector>

#include "platform/core/hook.h"

namespace convert {

class CFileInfo;

// ---- Dialogs --------------------------------------------------------------------

// The "Import Aperture Files" dialog.
struct ImportApertureFilesChoice {
    enum class Result { Cancel, Ok, UseWizard };
    // In: the file and type shown first, and the check box.
    std::string fileName;
    std::string typeName;
    bool autoLoad = false;
    // Out: how it closed, the type row chosen (-1 none) and its text, the
    // number of template rows above the built-in types, the chosen file.
    Result result = Result::Cancel;
    int selectedRow = -1;
    std::string rowText;
    int templateRows = 0;
    std::string chosenPath;
};
extern platform::Hook<void(ImportApertureFilesChoice& choice)> ImportApertureFilesDialogHook;
// "Specify Aperture List": one of the candidate names for the data file; false on Cancel.
extern platform::Hook<bool(const std::string& dataPath, const std::vector<std::string>& names,
                           std::string& chosenName)>
    SpecifyApertureListDialogHook;
// The open-file dialog (the file must exist); false on Cancel.
extern platform::Hook<bool(const std::string& title, std::string& path)> OpenFileDialogHook;
// The folder choice with its options button; false on Cancel.
extern platform::Hook<bool(const std::string& title, std::string& folder)> SelectFolderDialogHook;
// The plain folder browser of BrowseForFolder; false on Cancel.
extern platform::Hook<bool(const std::string& title, std::string& folder)> BrowseForFolderHook;
// The scan results dialog over the classified files; false on Cancel.
extern platform::Hook<bool(CFileInfo& info)> ScanResultsDialogHook;

// ---- The "Exploring Directory" window -------------------------------------------------

// Opens the window with its caption; false when it cannot be made.
extern platform::Hook<bool(const std::string& caption)> OpenExploringWindowHook;
// Shows the text and lets the window's Cancel work; false once cancelled.
extern platform::Hook<bool(const std::string& text)> ShowExploringProgressHook;
extern platform::Hook<void()> CloseExploringWindowHook;

}  // namespace convert

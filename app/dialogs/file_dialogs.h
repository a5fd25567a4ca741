// The program's file choosers. A run never changes the process's working
// directory: the chosen paths are absolute, and the folder they were chosen
// in becomes the program's current folder (platform/core/paths.h), where
// the next chooser opens. The chosen names have no length limit and a
// multiple selection of any size is kept whole.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/dialog.h"

namespace app {

enum FileDialogFlags : unsigned {
    kFileMultipleSelection = 0x1,  // several files may be chosen (open only)
    kFileOverwritePrompt = 0x2,    // a save chooser asks before replacing a file
};

// An open or save chooser. DoModal returns ui::IDOK when files were chosen.
class CFileDialog {
  public:
    CFileDialog(bool open, const char* defaultExt, const char* initialName, const char* filter,
                unsigned flags);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    void SetTitle(const char* title) { request_.title = title != nullptr ? title : ""; }
    // The text of the chooser's accept button; empty: the toolkit's own.
    const std::string& AcceptLabel() const { return request_.acceptLabel; }
    int DoModal();

    // After IDOK: every chosen path, full, in the chooser's order; the first one.
    const std::vector<std::string>& ChosenPaths() const { return chosen_; }
    std::string PathName() const { return chosen_.empty() ? std::string() : chosen_.front(); }
    // The index of the filter the user left selected, from 0.
    int FilterIndex() const { return filterIndex_; }

  protected:
    ui::FileChooserRequest request_;

  private:
    std::vector<std::string> chosen_;
    int filterIndex_ = 0;
};

// Open chooser for one or several files, titled title or "Browse Files".
// It picks names rather than opening files: its accept button reads "&OK".
class CFileBrowse : public CFileDialog {
  public:
    CFileBrowse(const char* title, const char* initialName, const char* filter, bool severalFiles);

  protected:
    // Relabels the accept button "&OK". Done before the chooser opens, so the
    // button reads so from the start, not only once a name was typed.
    void OnFileNameChange();
};

// A chooser with the controls of a child dialog template below its own: an
// "Options" button and the like. The child is open while the chooser runs:
// OnChildInit sets its controls up, ChildDataExchange exchanges their data
// (a refusal cancels the choice), and their commands reach OnChildCommand.
class CTemplateFileDialog : public CFileDialog {
  public:
    CTemplateFileDialog(int templateId, bool open, const char* defaultExt, const char* initialName,
                        const char* filter, unsigned extraFlags);
    ~CTemplateFileDialog() override;

    // The dialog of the child template.
    ui::Dialog& Child();

  protected:
    virtual void OnChildInit() {}
    virtual void ChildDataExchange(ui::DataExchange&) {}
    // A button of the child template was pressed, or one of its controls notified.
    virtual void OnChildCommand(int id, ui::Notify code);

  private:
    class ChildControls;
    std::unique_ptr<ChildControls> child_;
};

// The chosen file's name relative to the current folder: after a run that
// is the chosen folder, so the name without its folder.
std::string ChosenFileTitle(const CFileDialog& dialog);

// Runs the dialog and calls fn for every chosen path, with the wait cursor;
// true when fn accepted all. Cancel gives false. With keepCurrentDir the
// program's current folder is the same after the run as before it.
bool RunFileDialogForEach(CFileDialog& dialog, bool (*fn)(const char* path), bool keepCurrentDir);

// The folder chooser; on a choice *out is the folder's path and the result true.
bool PickFolder(std::string* out, const char* title, ui::Window* owner);

// One file: an open chooser, or a save chooser that asks before replacing a
// file. With defaultExt the filter is filterLabel with "*." + defaultExt and
// names typed without an extension get it; without one there is no filter.
// On OK onChosen(full path); Cancel calls nothing.
void BrowseForFile(const char* filterLabel, const char* initialName,
                   void (*onChosen)(const char* path), const char* defaultExt, bool save);

}  // namespace app

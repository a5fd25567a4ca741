/*
 * Wraps the toolkit's file and folder choosers. The constructors fill request_, DoModal hands it
 * to the backend and turns the answer into absolute paths in chosen_, and the free functions run a
 * dialog and pass those paths on. A successful DoModal also moves the program's current folder,
 * which later relative names and choosers depend on. CTemplateFileDialog adds a child dialog whose
 * events are forwarded to its own virtual methods.
 */
#include "app/dialogs/file_dialogs.h"

#include <string>

#include "app/dialogs/file_filter.h"
#include "app/ui/main_frame.h"
#include "platform/core/paths.h"
#include "platform/ui/frame_window.h"

namespace app {

namespace {

// The wait cursor for the lifetime of the guard.
class WaitCursor {
  public:
    WaitCursor() { ui::GetBackend().SetWaitCursor(true); }
    ~WaitCursor() { ui::GetBackend().SetWaitCursor(false); }
    // Not copyable, since the destructor of a copy would end the wait cursor while the original
    // still needs it.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

CFileDialog::CFileDialog(bool open, const char* defaultExt, const char* initialName,
                         const char* filter, unsigned flags) {
    request_.save = !open;
    // Each flag counts for one direction only: multiple selection is dropped for a save chooser
    // and the overwrite prompt for an open one.
    request_.multiple = open && (flags & kFileMultipleSelection) != 0;
    request_.overwritePrompt = !open && (flags & kFileOverwritePrompt) != 0;
    if (defaultExt != nullptr) request_.defaultExt = defaultExt;
    if (filter != nullptr) request_.filter = filter;
    const std::string initial = initialName != nullptr && *initialName != '\0'
                                    ? platform::AbsolutePath(initialName)
                                    : std::string();
    // A given name decides the starting folder, even when it is relative, as it was made absolute
    // above; without one the chooser starts in the current folder.
    request_.folder = initial.empty() ? platform::CurrentFolder() : platform::FolderOf(initial);
    request_.fileName = std::string(platform::FileNameOf(initial));
    request_.owner = gMainFrame;
}

int CFileDialog::DoModal() {
    // Emptied before the chooser runs, so that after a cancel PathName is empty instead of
    // repeating an earlier choice.
    chosen_.clear();
    const ui::FileChooserResult result = ui::GetBackend().ChooseFiles(request_);
    if (!result.ok || result.paths.empty()) return ui::IDCANCEL;
    filterIndex_ = result.filterIndex;
    for (const std::string& chosen : result.paths) {
        std::string path =
            platform::IsAbsoluteName(chosen) ? chosen : platform::JoinPath(request_.folder, chosen);
        // A name typed without an extension gets the default one, unless it
        // names an existing file to open.
        if (!request_.defaultExt.empty() && (request_.save || !platform::FileExists(path))) {
            platform::AddDefaultExtension(path, request_.defaultExt.c_str());
        }
        chosen_.push_back(std::move(path));
    }
    // The chosen folder is where relative names and the next chooser start,
    // as it is after a system chooser; the working directory stays.
    platform::SetCurrentFolder(platform::FolderOf(chosen_.front()));
    return ui::IDOK;
}

CFileBrowse::CFileBrowse(const char* title, const char* initialName, const char* filter,
                         bool severalFiles)
    : CFileDialog(true, nullptr, initialName, filter, severalFiles ? kFileMultipleSelection : 0u) {
    SetTitle(title != nullptr ? title : "Browse Files");
    OnFileNameChange();
}

void CFileBrowse::OnFileNameChange() { request_.acceptLabel = "&OK"; }

// The child template's dialog, which hands its opening, its data and its
// commands to the chooser.
class CTemplateFileDialog::ChildControls : public ui::Dialog {
  public:
    // Only the reference is stored here: the owner is still being constructed, so its virtual
    // methods must not be called yet.
    ChildControls(int templateId, CTemplateFileDialog& owner)
        : ui::Dialog(templateId, nullptr), owner_(owner) {}

  protected:
    bool OnInitDialog() override {
        const bool focusLeft = ui::Dialog::OnInitDialog();
        owner_.OnChildInit();
        return focusLeft;
    }
    void DoDataExchange(ui::DataExchange& dx) override { owner_.ChildDataExchange(dx); }
    // Commands go to the owner alone; the base dialog's own command handling does not run for the
    // child.
    void OnCommand(int id, ui::Notify code) override { owner_.OnChildCommand(id, code); }

  private:
    CTemplateFileDialog& owner_;
};

CTemplateFileDialog::CTemplateFileDialog(int templateId, bool open, const char* defaultExt,
                                         const char* initialName, const char* filter,
                                         unsigned extraFlags)
    : CFileDialog(open, defaultExt, initialName, filter, extraFlags),
      child_(std::make_unique<ChildControls>(templateId, *this)) {
    // The request only borrows the child; child_ owns it and keeps it alive as long as the
    // chooser.
    request_.extra = child_.get();
}

// Defined here because destroying child_ needs the complete ChildControls, which the header only
// declares.
CTemplateFileDialog::~CTemplateFileDialog() = default;

ui::Dialog& CTemplateFileDialog::Child() { return *child_; }

void CTemplateFileDialog::OnChildCommand(int, ui::Notify) {}

std::string ChosenFileTitle(const CFileDialog& dialog) {
    const std::string path = dialog.PathName();
    return platform::PathRelativeToCurrentDir(path.c_str());
}

bool RunFileDialogForEach(CFileDialog& dialog, bool (*fn)(const char* path), bool keepCurrentDir) {
    // Taken before DoModal, which moves the current folder on success.
    const std::string before = platform::CurrentFolder();
    const int result = dialog.DoModal();
    // Restored before fn runs, so fn already sees the old folder; the paths are absolute and do
    // not depend on it.
    if (keepCurrentDir) platform::SetCurrentFolder(before);
    if (result != ui::IDOK) return false;
    WaitCursor wait;
    for (const std::string& path : dialog.ChosenPaths()) {
        // The first refusal ends the run: later paths are not tried, and what fn did with earlier
        // ones stands.
        if (!fn(path.c_str())) return false;
    }
    return true;
}

// Unlike the file choosers, this leaves the program's current folder alone, and on cancel *out is
// not touched.
bool PickFolder(std::string* out, const char* title, ui::Window* owner) {
    ui::FolderChooserRequest request;
    request.title = title != nullptr ? title : "";
    request.folder = platform::CurrentFolder();
    request.owner = owner;
    const ui::FolderChooserResult result = ui::GetBackend().ChooseFolder(request);
    if (!result.ok) return false;
    *out = platform::AbsolutePath(result.folder);
    return true;
}

void BrowseForFile(const char* filterLabel, const char* initialName,
                   void (*onChosen)(const char* path), const char* defaultExt, bool save) {
    const bool withExt = defaultExt != nullptr && *defaultExt != '\0';
    std::string filter;
    if (withExt) {
        // defaultExt comes without its dot: "txt" gives the pattern "*.txt".
        const std::string pattern = std::string("*.") + defaultExt;
        filter = BuildFileFilter(false, {{filterLabel, pattern.c_str()}});
    }
    CFileDialog dialog(!save, withExt ? defaultExt : nullptr, initialName,
                       withExt ? filter.c_str() : nullptr, save ? kFileOverwritePrompt : 0u);
    if (dialog.DoModal() == ui::IDOK) onChosen(dialog.PathName().c_str());
}

}  // namespace app

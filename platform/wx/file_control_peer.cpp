// An edit that names a file to open, shown as the toolkit's file control: the
// file chosen in it becomes the edit's text, a path the program sets is shown
// in it, and a file opened in it (double click, Enter) presses the dialog's
// default button, as Open in a file chooser would. An edit that names a
// folder is shown as a tree of folders in the same way.
#include <wx/defs.h>  // the build settings, before the folder tree's header
#include <wx/dirctrl.h>
#include <wx/filectrl.h>
#include <wx/filename.h>

#include "platform/ui/dialog.h"
#include "platform/wx/control_peers.h"
#include "platform/wx/dialog_peer.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// A folder is browsed; a file is selected in its folder.
void ShowPath(wxFileCtrl* files, const std::string& path) {
    if (path.empty()) return;
    const wxString shown = ToWx(path);
    if (wxFileName::DirExists(shown)) {
        files->SetDirectory(shown);
    } else if (shown != files->GetPath()) {
        files->SetPath(shown);
    }
}

class FileControlPeer : public WxPeer {
  public:
    FileControlPeer(ui::Edit& model, wxFileCtrl* files)
        : WxPeer(model, files), model_(model), files_(files) {
        BindEvent<wxFileCtrlEvent>(files, wxEVT_FILECTRL_SELECTIONCHANGED,
                                   [this](wxFileCtrlEvent& event) {
                                       event.Skip();
                                       TakeChoice();
                                   });
        BindEvent<wxFileCtrlEvent>(files, wxEVT_FILECTRL_FILEACTIVATED,
                                   [this](wxFileCtrlEvent& event) {
                                       event.Skip();
                                       TakeChoice();
                                       auto* dialog = dynamic_cast<ui::Dialog*>(model_.Parent());
                                       if (dialog == nullptr) return;
                                       const int id = DefaultButtonOf(*dialog);
                                       WriteToModel([&] { dialog->NotePressed(id); });
                                   });
    }

  protected:
    void Apply(ui::Change what) override {
        if (what == ui::Change::Text && !Writing()) ShowPath(files_, model_.GetText());
    }

  private:
    // The file chosen, when there is one: a folder being browsed is no choice.
    void TakeChoice() {
        if (Writing()) return;
        const std::string chosen = FromWx(files_->GetPath());
        if (chosen.empty() || wxFileName::DirExists(ToWx(chosen))) return;
        if (chosen != model_.GetText()) WriteToModel([&] { model_.NoteUserText(chosen); });
    }

    ui::Edit& model_;
    wxFileCtrl* files_;
};

class FolderControlPeer : public WxPeer {
  public:
    FolderControlPeer(ui::Edit& model, wxGenericDirCtrl* folders)
        : WxPeer(model, folders), model_(model), folders_(folders) {
        BindEvent<wxTreeEvent>(folders, wxEVT_DIRCTRL_SELECTIONCHANGED, [this](wxTreeEvent& event) {
            event.Skip();
            if (Writing()) return;
            const std::string chosen = FromWx(folders_->GetPath());
            if (!chosen.empty() && chosen != model_.GetText())
                WriteToModel([&] { model_.NoteUserText(chosen); });
        });
    }

  protected:
    void Apply(ui::Change what) override {
        if (what != ui::Change::Text || Writing()) return;
        const wxString shown = ToWx(model_.GetText());
        if (!shown.empty() && shown != folders_->GetPath()) folders_->SetPath(shown);
    }

  private:
    ui::Edit& model_;
    wxGenericDirCtrl* folders_;
};

}  // namespace

wxWindow* CreateFolderControlWidget(ui::Edit& model, wxWindow* parent) {
    return new wxGenericDirCtrl(parent, wxID_ANY, ToWx(model.GetText()), wxDefaultPosition,
                                wxDefaultSize, wxDIRCTRL_DIR_ONLY | wxDIRCTRL_3D_INTERNAL);
}

std::unique_ptr<WxPeer> CreateFolderControlPeer(ui::Edit& model, wxWindow* widget) {
    auto* folders = dynamic_cast<wxGenericDirCtrl*>(widget);
    return folders ? std::make_unique<FolderControlPeer>(model, folders) : nullptr;
}

wxWindow* CreateFileControlWidget(ui::Edit& model, wxWindow* parent) {
    auto* files = new wxFileCtrl(parent, wxID_ANY, wxEmptyString, wxEmptyString,
                                 wxFileSelectorDefaultWildcardStr, wxFC_OPEN);
    ShowPath(files, model.GetText());
    return files;
}

std::unique_ptr<WxPeer> CreateFileControlPeer(ui::Edit& model, wxWindow* widget) {
    auto* files = dynamic_cast<wxFileCtrl*>(widget);
    return files ? std::make_unique<FileControlPeer>(model, files) : nullptr;
}

}  // namespace wxui

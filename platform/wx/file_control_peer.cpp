// An edit that names a file to open, shown as the toolkit's file control: the
// file chosen in it becomes the edit's text, a path the program sets is shown
// in it, and a file opened in it (double click, Enter) presses the dialog's
// default button, as Open in a file chooser would.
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

}  // namespace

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

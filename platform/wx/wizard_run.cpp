// A property sheet in wizard mode, in a dialog of our own: the pages sit in a
// book without tabs, with Back, Next (or Finish) and Cancel below. Where Back
// and Next go, and whether Finish may end the sheet, is the model's answer
// (the pages may jump over a neighbour); the dialog shows the page the model
// made active. Enter means Next (Finish on the last step) wherever the focus
// is, except on a button, in a multi-line edit or in a grid.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/wx/dialog_peer.h"
#include "platform/wx/peer.h"
#include "platform/wx/wx_services.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// Tells the wizard dialog when the model changed its page or its buttons
// (a page may set the buttons from any of its handlers).
class SheetWatcher : public ui::WindowPeer {
  public:
    explicit SheetWatcher(std::function<void()> refresh) : refresh_(std::move(refresh)) {}
    void Changed(ui::Window&, ui::Change what) override {
        if (what == ui::Change::Selection || what == ui::Change::Content) refresh_();
    }

  private:
    std::function<void()> refresh_;
};

// Whether Enter belongs to the focused widget rather than to the wizard.
bool FocusTakesEnter(wxWindow* focus, wxWindow* top) {
    if (dynamic_cast<wxButton*>(focus) != nullptr) return true;
    if (auto* text = dynamic_cast<wxTextCtrl*>(focus); text != nullptr && text->IsMultiLine())
        return true;
    for (wxWindow* w = focus; w != nullptr && w != top; w = w->GetParent()) {
        if (dynamic_cast<wxGrid*>(w) != nullptr) return true;
    }
    return false;
}

class WizardDialog {
  public:
    explicit WizardDialog(ui::PropertySheet& sheet)
        : sheet_(sheet),
          dialog_(OwnerWindow(sheet.Parent()), wxID_ANY, ToWx(sheet.GetText()), wxDefaultPosition,
                  wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
        book_ = new wxSimplebook(&dialog_, wxID_ANY);
        for (int i = 0; i < sheet.PageCount(); ++i) {
            auto* panel = new wxPanel(book_, wxID_ANY);
            if (DialogPeer* peer = DialogPeerOf(&sheet.Page(i))) peer->MoveControlsInto(panel);
            book_->AddPage(panel, ToWx(sheet.Page(i).GetText()), false);
        }
        back_ = new wxButton(&dialog_, ui::ID_WIZBACK, "< &Back");
        next_ = new wxButton(&dialog_, ui::ID_WIZNEXT, "&Next >");
        finish_ = new wxButton(&dialog_, ui::ID_WIZFINISH, "&Finish");
        auto* cancel = new wxButton(&dialog_, wxID_CANCEL, "Cancel");
        auto* buttons = new wxBoxSizer(wxHORIZONTAL);
        buttons->AddStretchSpacer();
        for (wxButton* button : {back_, next_, finish_, cancel}) buttons->Add(button, 0, wxALL, 4);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(book_, 1, wxEXPAND | wxALL, 8);
        column->Add(new wxStaticLine(&dialog_), 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        column->Add(buttons, 0, wxEXPAND | wxALL, 4);
        // Room for both of Next and Finish while the size is fixed; one of
        // them is hidden below.
        dialog_.SetSizerAndFit(column);
        CentreOnOwner(&dialog_);

        back_->Bind(wxEVT_BUTTON,
                    [this](wxCommandEvent&) { Act([this] { sheet_.WizardBack(); }); });
        next_->Bind(wxEVT_BUTTON,
                    [this](wxCommandEvent&) { Act([this] { sheet_.WizardNext(); }); });
        finish_->Bind(wxEVT_BUTTON,
                      [this](wxCommandEvent&) { Act([this] { sheet_.WizardFinish(); }); });
        cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { dialog_.EndModal(wxID_CANCEL); });
        dialog_.Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { dialog_.EndModal(wxID_CANCEL); });
        dialog_.Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) { OnKey(event); });
        dialog_.Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
            event.Skip();
            if (event.IsShown()) dialog_.CallAfter([this] { FocusPage(); });
        });
    }

    int Run() {
        sheet_.AttachPeer(std::make_unique<SheetWatcher>([this] { Show(); }));
        Show();
        const int answer = dialog_.ShowModal();
        sheet_.DetachPeer();
        return answer == wxID_OK ? ui::IDOK : ui::IDCANCEL;
    }

  private:
    // Runs what a button does, then shows where the model went.
    template <typename F>
    void Act(F&& fn) {
        fn();
        Show();
        if (sheet_.HasEnded())
            dialog_.EndModal(sheet_.Result() == ui::IDOK ? wxID_OK : wxID_CANCEL);
    }

    bool Finishes() const {
        return (sheet_.GetWizardButtons() & ui::kWizardFinish) != 0 ||
               sheet_.ActivePage() == sheet_.PageCount() - 1;
    }

    void Show() {
        const int active = std::clamp(sheet_.ActivePage(), 0, sheet_.PageCount() - 1);
        const bool turned = book_->GetSelection() != active;
        if (turned) book_->ChangeSelection(static_cast<size_t>(active));
        // A page of the wizard's own (a step) names itself in the title bar,
        // as the headless record announces it; plain pages keep the sheet's.
        const ui::Dialog& page = sheet_.Page(active);
        const bool ownPage = dynamic_cast<const ui::PropertyPage*>(&page) != nullptr;
        const std::string& caption =
            ownPage && !page.GetText().empty() ? page.GetText() : sheet_.GetText();
        if (dialog_.GetTitle() != ToWx(caption)) dialog_.SetTitle(ToWx(caption));
        const int wanted = sheet_.GetWizardButtons();
        const bool finishes = Finishes();
        back_->Enable((wanted & ui::kWizardBack) != 0 && active > 0);
        next_->Enable(finishes || (wanted & ui::kWizardNext) != 0);
        next_->Show(!finishes);
        finish_->Show(finishes);
        (finishes ? finish_ : next_)->SetDefault();
        dialog_.Layout();
        // The focus goes to the first control of a page just turned to.
        if (turned && dialog_.IsShown()) FocusPage();
    }

    // The control of the page that the model gave the focus, else the page's first.
    void FocusPage() {
        const int active = book_->GetSelection();
        if (active < 0) return;
        DialogPeer* peer = DialogPeerOf(&sheet_.Page(active));
        const ui::Window* focused = ui::Window::Focused();
        wxWindow* widget =
            peer != nullptr && focused != nullptr ? peer->WidgetFor(focused) : nullptr;
        if (widget != nullptr && widget->IsShownOnScreen()) {
            widget->SetFocus();
        } else {
            book_->GetPage(static_cast<size_t>(active))->SetFocus();
        }
    }

    void OnKey(wxKeyEvent& event) {
        const int code = event.GetKeyCode();
        if (event.HasAnyModifiers() || (code != WXK_RETURN && code != WXK_NUMPAD_ENTER) ||
            FocusTakesEnter(wxWindow::FindFocus(), &dialog_)) {
            event.Skip();
            return;
        }
        if (Finishes()) {
            Act([this] { sheet_.WizardFinish(); });
        } else if (next_->IsEnabled()) {
            Act([this] { sheet_.WizardNext(); });
        }
    }

    ui::PropertySheet& sheet_;
    wxDialog dialog_;
    wxSimplebook* book_ = nullptr;
    wxButton* back_ = nullptr;
    wxButton* next_ = nullptr;
    wxButton* finish_ = nullptr;
};

}  // namespace

int RunWizardSheet(ui::PropertySheet& sheet) {
    if (sheet.PageCount() == 0) return ui::IDCANCEL;
    WizardDialog dialog(sheet);
    return dialog.Run();
}

}  // namespace wxui

// Property sheets and wizards. The pages are dialogs that were built as usual;
// their controls move into the pages of a wxPropertySheetDialog, or of a
// wizard dialog of our own in wizard mode. OK (Finish) takes every page's data;
// a page whose data is refused comes to the front and the sheet stays open.
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/propdlg.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include <algorithm>

#include "platform/wx/dialog_peer.h"
#include "platform/wx/peer.h"
#include "platform/wx/wx_services.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// Index of the first page whose data exchange fails; -1 when all succeed.
int FirstRefusingPage(ui::PropertySheet& sheet) {
    for (int i = 0; i < sheet.PageCount(); ++i) {
        if (!sheet.Page(i).UpdateData(true)) return i;
    }
    return -1;
}

int RunTabbed(ui::PropertySheet& sheet) {
    wxPropertySheetDialog dialog(OwnerWindow(sheet.Parent()), wxID_ANY, ToWx(sheet.GetText()));
    dialog.CreateButtons(wxOK | wxCANCEL);
    wxBookCtrlBase* book = dialog.GetBookCtrl();
    for (int i = 0; i < sheet.PageCount(); ++i) {
        ui::Dialog& page = sheet.Page(i);
        auto* panel = new wxPanel(book, wxID_ANY);
        if (DialogPeer* peer = DialogPeerOf(&page)) peer->MoveControlsInto(panel);
        book->AddPage(panel, ToWx(page.GetText()), i == sheet.ActivePage());
    }
    dialog.LayoutDialog();
    dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        if (event.GetId() != wxID_OK) {
            event.Skip();
            return;
        }
        const int refusing = FirstRefusingPage(sheet);
        if (refusing < 0) {
            dialog.EndModal(wxID_OK);
        } else {
            book->SetSelection(static_cast<size_t>(refusing));
        }
    });
    book->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [&](wxBookCtrlEvent& event) {
        event.Skip();
        if (event.GetSelection() >= 0 && event.GetSelection() != sheet.ActivePage()) {
            sheet.SetActivePage(event.GetSelection());
        }
    });
    return dialog.ShowModal() == wxID_OK ? ui::IDOK : ui::IDCANCEL;
}

// A wizard: the pages in a book without tabs, with Back, Next (Finish on the
// last page or when the page asks for it) and Cancel below. The sheet's
// model decides where Back and Next go and whether Finish ends it; the
// dialog shows the page the model made active.
int RunWizard(ui::PropertySheet& sheet) {
    wxDialog dialog(OwnerWindow(sheet.Parent()), wxID_ANY, ToWx(sheet.GetText()), wxDefaultPosition,
                    wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    auto* book = new wxSimplebook(&dialog, wxID_ANY);
    for (int i = 0; i < sheet.PageCount(); ++i) {
        auto* panel = new wxPanel(book, wxID_ANY);
        if (DialogPeer* peer = DialogPeerOf(&sheet.Page(i))) peer->MoveControlsInto(panel);
        book->AddPage(panel, ToWx(sheet.Page(i).GetText()), false);
    }
    if (sheet.PageCount() == 0) return ui::IDCANCEL;
    auto* back = new wxButton(&dialog, ui::ID_WIZBACK, "< &Back");
    auto* next = new wxButton(&dialog, ui::ID_WIZNEXT, "&Next >");
    auto* finish = new wxButton(&dialog, ui::ID_WIZFINISH, "&Finish");
    auto* cancel = new wxButton(&dialog, wxID_CANCEL, "&Cancel");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    for (wxButton* button : {back, next, finish, cancel}) buttons->Add(button, 0, wxALL, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(book, 1, wxEXPAND | wxALL, 6);
    column->Add(new wxStaticLine(&dialog), 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
    column->Add(buttons, 0, wxEXPAND | wxALL, 4);
    dialog.SetSizerAndFit(column);

    auto show = [&] {
        const int active = std::clamp(sheet.ActivePage(), 0, sheet.PageCount() - 1);
        if (book->GetSelection() != active) book->ChangeSelection(static_cast<size_t>(active));
        const std::string& caption = sheet.Page(active).GetText();
        dialog.SetTitle(ToWx(caption.empty() ? sheet.GetText() : caption));
        const int wanted = sheet.GetWizardButtons();
        const bool last = active == sheet.PageCount() - 1;
        const bool finishes = (wanted & ui::kWizardFinish) != 0 || last;
        back->Enable((wanted & ui::kWizardBack) != 0 && active > 0);
        next->Show(!finishes);
        finish->Show(finishes);
        (finishes ? finish : next)->SetDefault();
        dialog.Layout();
    };
    auto end = [&] {
        if (sheet.HasEnded()) dialog.EndModal(sheet.Result() == ui::IDOK ? wxID_OK : wxID_CANCEL);
    };
    back->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        sheet.WizardBack();
        show();
        end();
    });
    next->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        sheet.WizardNext();
        show();
        end();
    });
    finish->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        sheet.WizardFinish();
        show();
        end();
    });
    cancel->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { dialog.EndModal(wxID_CANCEL); });
    dialog.SetEscapeId(wxID_CANCEL);
    show();
    return dialog.ShowModal() == wxID_OK ? ui::IDOK : ui::IDCANCEL;
}

}  // namespace

int RunSheet(ui::PropertySheet& sheet) {
    return sheet.IsWizard() ? RunWizard(sheet) : RunTabbed(sheet);
}

}  // namespace wxui

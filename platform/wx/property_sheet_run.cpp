// Property sheets and wizards. The pages are dialogs that were built as usual;
// their controls move into the pages of a wxPropertySheetDialog, or of a
// wxWizard in wizard mode. OK (Finish) takes every page's data; a page whose
// data is refused comes to the front and the sheet stays open.
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/propdlg.h>
#include <wx/sizer.h>
#include <wx/wizard.h>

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

int RunWizard(ui::PropertySheet& sheet) {
    wxWizard wizard(OwnerWindow(sheet.Parent()), wxID_ANY, ToWx(sheet.GetText()));
    std::vector<wxWizardPageSimple*> pages;
    for (int i = 0; i < sheet.PageCount(); ++i) {
        auto* page = new wxWizardPageSimple(&wizard);
        if (DialogPeer* peer = DialogPeerOf(&sheet.Page(i))) peer->MoveControlsInto(page);
        if (!pages.empty()) wxWizardPageSimple::Chain(pages.back(), page);
        pages.push_back(page);
        wizard.GetPageAreaSizer()->Add(page);
    }
    if (pages.empty()) return ui::IDCANCEL;
    // Going on takes the page's data first; a refusal keeps the page.
    wizard.Bind(wxEVT_WIZARD_PAGE_CHANGING, [&](wxWizardEvent& event) {
        const auto it = std::find(pages.begin(), pages.end(), event.GetPage());
        const int index = it == pages.end() ? -1 : static_cast<int>(it - pages.begin());
        if (index >= 0 && event.GetDirection() && !sheet.Page(index).UpdateData(true)) event.Veto();
    });
    wizard.Bind(wxEVT_WIZARD_PAGE_CHANGED, [&](wxWizardEvent& event) {
        const auto it = std::find(pages.begin(), pages.end(), event.GetPage());
        if (it != pages.end()) sheet.SetActivePage(static_cast<int>(it - pages.begin()));
        const int buttons = sheet.GetWizardButtons();
        if (wxWindow* back = wizard.FindWindow(wxID_BACKWARD)) {
            back->Enable((buttons & ui::kWizardBack) != 0 && it != pages.begin());
        }
    });
    const int first = std::clamp(sheet.ActivePage(), 0, static_cast<int>(pages.size()) - 1);
    return wizard.RunWizard(pages[static_cast<std::size_t>(first)]) ? ui::IDOK : ui::IDCANCEL;
}

}  // namespace

int RunSheet(ui::PropertySheet& sheet) {
    return sheet.IsWizard() ? RunWizard(sheet) : RunTabbed(sheet);
}

}  // namespace wxui

// Property sheets. The pages are dialogs that were built as usual; their
// controls move into the pages of a wxPropertySheetDialog. OK takes every
// page's data; a page whose data is refused comes to the front and the sheet
// stays open. Wizards run in a dialog of their own (wizard_run.cpp).
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/propdlg.h>
#include <wx/sizer.h>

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
    CentreOnOwner(&dialog);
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

}  // namespace

int RunSheet(ui::PropertySheet& sheet) {
    return sheet.IsWizard() ? RunWizardSheet(sheet) : RunTabbed(sheet);
}

}  // namespace wxui

// Message boxes: our own small dialog, so that every button set and default
// button of the model shows the same way (GTK's box has no Retry or Ignore).
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>

#include "platform/wx/peer.h"
#include "platform/wx/wx_services.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// The ampersand marks the mnemonic letter. OK and Cancel have none, being reached by Enter or Esc
// in the usual case.
wxString ButtonText(int id) {
    switch (id) {
        case ui::IDOK:
            return "OK";
        case ui::IDCANCEL:
            return "Cancel";
        case ui::IDYES:
            return "&Yes";
        case ui::IDNO:
            return "&No";
        case ui::IDRETRY:
            return "&Retry";
        case ui::IDABORT:
            return "&Abort";
        case ui::IDIGNORE:
            return "&Ignore";
        default:
            return "?";
    }
}

wxArtID IconArt(ui::BoxIcon icon) {
    switch (icon) {
        case ui::BoxIcon::Information:
            return wxART_INFORMATION;
        case ui::BoxIcon::Warning:
            return wxART_WARNING;
        case ui::BoxIcon::Stop:
            return wxART_ERROR;
        case ui::BoxIcon::Question:
            return wxART_QUESTION;
        case ui::BoxIcon::None:
            break;
    }
    // The empty id for a box without an icon is what makes ShowMessageBoxWindow leave out the
    // bitmap.
    return wxArtID();
}

// The button Esc and the close box press: Cancel when there is one, OK alone,
// else none (a Yes/No question must be answered).
int EscapeButton(const std::vector<int>& ids) {
    if (std::find(ids.begin(), ids.end(), ui::IDCANCEL) != ids.end()) return ui::IDCANCEL;
    if (ids.size() == 1 && ids[0] == ui::IDOK) return ui::IDOK;
    return 0;
}

}  // namespace

int ShowMessageBoxWindow(const ui::MessageBoxRequest& request) {
    const wxString caption =
        request.caption.empty() ? wxTheApp->GetAppDisplayName() : ToWx(request.caption);
    // The dialog lives on the stack, and the handlers below hold it by reference. That holds
    // because ShowModal returns only when the box is done. The close box is left out at first and
    // added once an escape button is known to exist.
    wxDialog box(OwnerWindow(request.owner), wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE & ~wxCLOSE_BOX);
    const std::vector<int> ids = ui::BoxButtonIds(request.buttons);
    const int escape = EscapeButton(ids);
    if (escape != 0) box.SetWindowStyle(box.GetWindowStyle() | wxCLOSE_BOX);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    const wxArtID art = IconArt(request.icon);
    if (!art.empty()) {
        body->Add(new wxStaticBitmap(&box, wxID_ANY,
                                     wxArtProvider::GetBitmapBundle(art, wxART_MESSAGE_BOX)),
                  0, wxALIGN_TOP | wxRIGHT, box.FromDIP(12));
    }
    auto* text = new wxStaticText(&box, wxID_ANY, ToWx(request.text));
    text->Wrap(box.FromDIP(420));
    body->Add(text, 1, wxALIGN_CENTER_VERTICAL);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    wxButton* defaultButton = nullptr;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const int id = ids[i];
        // The buttons have no toolkit id of their own, so wxDialog's built-in handling of OK and
        // Cancel ids does not apply. The model's id travels in the handler instead, and EndModal
        // makes it the result of ShowModal.
        auto* button = new wxButton(&box, wxID_ANY, ButtonText(id));
        button->Bind(wxEVT_BUTTON, [&box, id](wxCommandEvent&) { box.EndModal(id); });
        buttons->Add(button, 0, wxLEFT, box.FromDIP(6));
        // The first button is taken at once as a fallback and replaced when the wanted index
        // comes. With Yes, No, Cancel and index 1 the result is No; with an index out of range,
        // such as 5, it stays Yes.
        if (static_cast<int>(i) == request.defaultButton || defaultButton == nullptr) {
            defaultButton = button;
        }
    }
    if (defaultButton != nullptr) {
        defaultButton->SetDefault();
        defaultButton->SetFocus();
    }
    // Esc is always consumed here, even when it has no button to press, so the dialog's own
    // handling of the key cannot close a question that needs an answer. Other keys go on.
    box.Bind(wxEVT_CHAR_HOOK, [&box, escape](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE) {
            if (escape != 0) box.EndModal(escape);
            return;
        }
        event.Skip();
    });
    box.Bind(wxEVT_CLOSE_WINDOW, [&box, escape](wxCloseEvent& event) {
        if (escape != 0) {
            box.EndModal(escape);
        } else if (event.CanVeto()) {
            event.Veto();
        }
    });

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(body, 1, wxEXPAND | wxALL, box.FromDIP(14));
    all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, box.FromDIP(14));
    // Fitting comes before centring, because the position depends on the final size.
    box.SetSizerAndFit(all);
    CentreOnOwner(&box);
    return box.ShowModal();
}

}  // namespace wxui

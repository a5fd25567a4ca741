#include "platform/wx/dialog_peer.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filectrl.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "platform/ui/resources.h"
#include "platform/wx/dialog_layout.h"
#include "platform/wx/frame_peer.h"
#include "platform/wx/menu_build.h"
#include "platform/wx/wx_services.h"
#include "platform/wx/wx_text.h"

namespace wxui {

int DefaultButtonOf(const ui::Dialog& dialog) {
    for (const auto& child : dialog.Children()) {
        if (child->Kind() != ui::WindowKind::Button) continue;
        const auto& button = static_cast<const ui::Button&>(*child);
        if (button.GetButtonKind() == ui::ButtonKind::Push && button.IsDefault())
            return button.Id();
    }
    return ui::IDOK;
}

std::unique_ptr<DialogPeer> DialogPeer::Create(ui::Dialog& dialog) {
    const ui::DialogTemplate* dialogTemplate = ui::Resources().FindDialog(dialog.TemplateId());
    if (dialogTemplate == nullptr) return nullptr;
    wxWindow* owner = OwnerWindow(dialog.Parent());
    const wxString caption = ToWx(dialog.GetText());
    wxTopLevelWindow* top = nullptr;
    wxWindow* content = nullptr;
    if (dialog.MenuBar() != nullptr) {
        long style = wxDEFAULT_FRAME_STYLE;
        if (!dialogTemplate->resizable) style &= ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX);
        if (owner != nullptr) style |= wxFRAME_FLOAT_ON_PARENT;
        auto* frame =
            new wxFrame(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
        top = frame;
        content = new wxPanel(frame, wxID_ANY);
    } else {
        long style = wxDEFAULT_DIALOG_STYLE;
        if (dialogTemplate->resizable) style |= wxRESIZE_BORDER;
        if (dialogTemplate->popup) style = wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP;
        top = new wxDialog(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style);
        content = top;
    }
    std::unique_ptr<DialogPeer> peer(new DialogPeer(dialog, top, content));
    peer->resizable_ = dialogTemplate->resizable;
    peer->child_ = dialogTemplate->child;
    peer->widgets_ = BuildDialogLayout(*dialogTemplate, dialog, content);
    if (auto* frame = dynamic_cast<wxFrame*>(top)) {
        peer->menuBar_ = std::make_unique<MenuBarPeer>(*dialog.MenuBar(), frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(content, 1, wxEXPAND);
        frame->SetSizer(sizer);
    }
    // Tooltips: a control's string is "prompt\ntip".
    for (const auto& [control, widget] : peer->widgets_) {
        if (control->Id() <= 0) continue;
        const std::string tip = ui::CommandTip(control->Id());
        if (!tip.empty()) widget->SetToolTip(ToWx(tip));
    }
    top->Fit();
    if (dialogTemplate->resizable) top->SetMinSize(top->GetSize());
    // Before the peer's own handlers: the re-centring on the first show then
    // comes after the dialog has been fitted to its frame.
    CentreOnOwner(top);
    peer->BindEvents();
    peer->NoteRects();
    return peer;
}

DialogPeer::DialogPeer(ui::Dialog& dialog, wxTopLevelWindow* top, wxWindow* content)
    : WxPeer(dialog, top), dialog_(dialog), top_(top), content_(content) {}

DialogPeer::~DialogPeer() {
    closing_ = true;
    menuBar_.reset();
    if (frameLoop_ != nullptr) frameLoop_->Exit(ui::IDCANCEL);
    if (child_) {
        if (FramePeer* frame = FramePeerOf(dialog_.Parent())) frame->UndockDialogBar(dialog_);
    }
    // The window is deleted later; off the screen it goes now.
    if (wxWindow* top = Widget()) {
        top->Hide();
        FlushDisplay();
    }
}

wxWindow* DialogPeer::WidgetFor(const ui::Window* control) const {
    auto it = widgets_.find(control);
    return it != widgets_.end() ? it->second : nullptr;
}

void DialogPeer::BindEvents() {
    BindEvent<wxCloseEvent>(top_, wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // The title bar's close box is the Cancel of the dialog: the model decides.
        if (event.CanVeto()) event.Veto();
        WriteToModel([&] { dialog_.NotePressed(ui::IDCANCEL); });
    });
    BindEvent<wxKeyEvent>(top_, wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (!DialogKey(event)) event.Skip();
    });
    BindEvent<wxSizeEvent>(top_, wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        // Only a resizable dialog is sized by the user; the sizes a window
        // passes through while it is mapped are not the user's.
        if (closing_ || !resizable_ || !top_->IsShown()) return;
        const wxSize client = content_->GetClientSize();
        const wxSize needed = content_->GetSizer()->GetMinSize();
        if (client.x < needed.x || client.y < needed.y) return;
        // The sizers place the controls first; the dialog's OnSize may move them after.
        top_->Layout();
        NoteRects();
        WriteToModel([&] { dialog_.NoteUserSize(client.x, client.y); });
        // The window's own handler would lay the controls out once more, over
        // the places OnSize gave them.
        if (content_ == top_) event.Skip(false);
    });
    BindEvent<wxShowEvent>(top_, wxEVT_SHOW, [this](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) {
            top_->CallAfter([this, alive = AliveToken()] {
                if (!*alive || closing_) return;
                FitShown();
                ApplySizeLimits();
                ShowFocus();
            });
        }
    });
    BindEvent<wxMenuEvent>(top_, wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        event.Skip();
        if (!closing_) WriteToModel([&] { dialog_.NoteMenuOpen(); });
    });
    BindEvent<wxCommandEvent>(top_, wxEVT_MENU, [this](wxCommandEvent& event) {
        const int id = CommandOfWxId(event.GetId());
        WriteToModel([&] { dialog_.HandleCommand(id); });
    });
}

bool DialogPeer::DialogKey(wxKeyEvent& event) {
    if (event.HasAnyModifiers()) return false;
    const int code = event.GetKeyCode();
    if (code == WXK_ESCAPE) {
        WriteToModel([&] { dialog_.NotePressed(ui::IDCANCEL); });
        return true;
    }
    if (code != WXK_RETURN && code != WXK_NUMPAD_ENTER) return false;
    wxWindow* focus = wxWindow::FindFocus();
    // A multi-line edit takes its Enter; a focused button is pressed by it.
    if (auto* text = dynamic_cast<wxTextCtrl*>(focus); text != nullptr && text->IsMultiLine()) {
        return false;
    }
    if (dynamic_cast<wxButton*>(focus) != nullptr) return false;
    // A grid's Enter ends the edit of its cell; a file control's opens its
    // file (which presses the default button) or goes into a folder.
    for (wxWindow* w = focus; w != nullptr && w != top_; w = w->GetParent()) {
        if (dynamic_cast<wxGrid*>(w) != nullptr || dynamic_cast<wxFileCtrl*>(w) != nullptr)
            return false;
    }
    const int id = DefaultButtonOf(dialog_);
    WriteToModel([&] { dialog_.NotePressed(id); });
    return true;
}

void DialogPeer::NoteRects() {
    WriteToModel([&] {
        for (const auto& [control, widget] : widgets_) {
            const_cast<ui::Window*>(control)->MoveWindow(RectIn(widget, content_));
        }
        const wxSize client = content_->GetClientSize();
        dialog_.MoveWindow(ui::Rect{dialog_.GetRect().x, dialog_.GetRect().y, client.x, client.y});
    });
}

void DialogPeer::FitShown() {
    // The size was fitted before the window manager's frame was known; a
    // frame larger than guessed leaves the client short.
    const wxSize client = content_->GetClientSize();
    const wxSize needed = content_->GetSizer()->GetMinSize();
    if (client.x >= needed.x && client.y >= needed.y) return;
    top_->SetClientSize(std::max(client.x, needed.x), std::max(client.y, needed.y));
    if (resizable_) top_->SetMinSize(top_->GetSize());
    top_->Layout();
    NoteRects();
}

void DialogPeer::ApplySizeLimits() {
    if (!resizable_) return;
    const ui::SizeLimits limits = dialog_.GetSizeLimits();
    const wxSize least = top_->GetMinClientSize();
    if (limits.minWidth > 0 || limits.minHeight > 0) {
        top_->SetMinClientSize(
            wxSize(std::max(limits.minWidth, least.x), std::max(limits.minHeight, least.y)));
    }
    if (limits.maxWidth > 0 || limits.maxHeight > 0) {
        const wxSize min = top_->GetMinClientSize();
        top_->SetMaxClientSize(
            wxSize(limits.maxWidth > 0 ? std::max(limits.maxWidth, min.x) : -1,
                   limits.maxHeight > 0 ? std::max(limits.maxHeight, min.y) : -1));
    }
}

void DialogPeer::ShowFocus() {
    ui::Window* focused = ui::Window::Focused();
    wxWindow* widget = WidgetFor(focused);
    if (widget == nullptr) return;
    widget->SetFocus();
    if (auto* text = dynamic_cast<wxTextCtrl*>(widget);
        text != nullptr && focused->Kind() == ui::WindowKind::Edit) {
        const auto& edit = static_cast<const ui::Edit&>(*focused);
        text->SetSelection(CharsInBytes(edit.GetText(), edit.SelStart()),
                           CharsInBytes(edit.GetText(), edit.SelEnd()));
    }
}

void DialogPeer::Apply(ui::Change what) {
    switch (what) {
        case ui::Change::Text:
            top_->SetTitle(ToWx(dialog_.GetText()));
            break;
        case ui::Change::Rect: {
            if (Writing()) break;
            const ui::Rect rect = dialog_.GetRect();
            const wxSize client = content_->GetClientSize();
            if (rect.width > 0 && rect.height > 0 &&
                (rect.width != client.x || rect.height != client.y)) {
                top_->SetClientSize(rect.width, rect.height);
            }
            break;
        }
        default:
            break;
    }
}

void DialogPeer::MoveControlsInto(wxWindow* panel) {
    wxSizer* sizer = content_->GetSizer();
    content_->SetSizer(nullptr, false);
    const wxWindowList children = content_->GetChildren();
    for (wxWindow* child : children) child->Reparent(panel);
    panel->SetSizer(sizer);
    content_ = panel;
}

int DialogPeer::RunModal() {
    result_ = ui::IDCANCEL;
    if (auto* dialog = dynamic_cast<wxDialog*>(top_)) {
        dialog->ShowModal();
        return result_;
    }
    // A frame runs modally: the other windows are disabled while a loop of
    // its own runs until the dialog ends.
    wxWindowDisabler disabler(top_);
    top_->Show();
    top_->Raise();
    wxGUIEventLoop loop;
    frameLoop_ = &loop;
    loop.Run();
    frameLoop_ = nullptr;
    top_->Hide();
    return result_;
}

void DialogPeer::EndModal(int result) {
    result_ = result;
    if (auto* dialog = dynamic_cast<wxDialog*>(top_)) {
        if (dialog->IsModal()) dialog->EndModal(result);
    } else if (frameLoop_ != nullptr) {
        frameLoop_->Exit(result);
    }
}

void DialogPeer::ShowModeless() {
    // A child template's controls are shown by the window that hosts them
    // (a file chooser's own controls); its own window stays hidden.
    if (child_) return;
    // So are a frame's bar's: they move into a pane of the frame.
    if (const auto* frame = dynamic_cast<const ui::FrameWindow*>(dialog_.Parent());
        frame != nullptr && frame->BarOf(&dialog_) != nullptr) {
        if (FramePeer* framePeer = FramePeerOf(frame)) framePeer->DockDialogBar(dialog_);
        return;
    }
    top_->Show();
    top_->Raise();
}

void DialogPeer::HideModeless() {
    closing_ = true;
    top_->Hide();
}

DialogPeer* DialogPeerOf(const ui::Window* window) {
    return window != nullptr ? dynamic_cast<DialogPeer*>(window->Peer()) : nullptr;
}

}  // namespace wxui

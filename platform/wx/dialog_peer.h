// The peer of a dialog: a wxDialog built from its template, or, for a
// template with a menu bar, a frame that runs modally (a GTK dialog has no
// menu bar). Its controls' widgets are made with it; the control peers take
// them over.
#pragma once

#include <wx/evtloop.h>
#include <wx/toplevel.h>

#include <map>
#include <memory>

#include "platform/ui/dialog.h"
#include "platform/wx/peer.h"

namespace wxui {

class MenuBarPeer;

class DialogPeer : public WxPeer {
  public:
    // Null when the dialog's template is missing.
    static std::unique_ptr<DialogPeer> Create(ui::Dialog& dialog);
    ~DialogPeer() override;

    wxTopLevelWindow* Top() const { return top_; }
    // The window the controls are children of.
    wxWindow* Content() const { return content_; }
    // The widget made for a control of the template; null when none.
    wxWindow* WidgetFor(const ui::Window* control) const;

    // The controls move into panel (a page of a property sheet or wizard),
    // which takes the layout; the dialog's own window stays hidden.
    void MoveControlsInto(wxWindow* panel);

    int RunModal();
    void EndModal(int result);
    void ShowModeless();
    void HideModeless();

    // The window is going: its controls' widgets go with it.
    void SetClosing() { closing_ = true; }
    bool Closing() const override { return closing_; }

  protected:
    void Apply(ui::Change what) override;

  private:
    DialogPeer(ui::Dialog& dialog, wxTopLevelWindow* top, wxWindow* content);
    void BindEvents();
    // The model's rectangles of the controls, from the laid-out widgets.
    void NoteRects();
    // Makes the client as large as the layout needs once the frame is known.
    void FitShown();
    // The resize limits the dialog asks for, on a resizable dialog once shown.
    void ApplySizeLimits();
    // The focus and edit selection the model holds, put on the widgets once shown.
    void ShowFocus();
    // A key of the dialog's: Enter presses the default button, Esc cancels.
    bool DialogKey(wxKeyEvent& event);

    ui::Dialog& dialog_;
    wxTopLevelWindow* top_;
    wxWindow* content_;
    std::map<const ui::Window*, wxWindow*> widgets_;
    std::unique_ptr<MenuBarPeer> menuBar_;
    wxGUIEventLoop* frameLoop_ = nullptr;  // the modal loop of a dialog that is a frame
    bool closing_ = false;
    bool resizable_ = false;
    bool child_ = false;
    int result_ = 0;
};

DialogPeer* DialogPeerOf(const ui::Window* window);

// The dialog's default push button (Enter presses it), else IDOK.
int DefaultButtonOf(const ui::Dialog& dialog);

}  // namespace wxui

// Dialogs built from the templates of the resources. The program derives
// its dialogs from Dialog and overrides the handlers; the same code runs on
// every backend.
//
//     class CValueEntry : public ui::Dialog {
//         bool OnInitDialog() override;              // after the controls exist
//         void DoDataExchange(ui::DataExchange& dx) override { DdxText(dx, 1001, value_); }
//     };
//     if (dialog.DoModal() == ui::IDOK) ...
//
// OK runs OnOK, whose default exchanges the data (UpdateData(true)) and ends
// the dialog with IDOK only when the exchange succeeded; Cancel runs OnCancel.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace ui {

class DataExchange;
class Menu;
struct DialogTemplate;
struct LayoutNode;

// The client sizes (pixels) a user may give a resizable dialog; 0: no limit.
struct SizeLimits {
    int minWidth = 0;
    int minHeight = 0;
    int maxWidth = 0;
    int maxHeight = 0;
    bool operator==(const SizeLimits&) const = default;
};

class Dialog : public Window {
  public:
    explicit Dialog(int templateId, Window* parent = nullptr);
    ~Dialog() override;

    int TemplateId() const { return templateId_; }

    // Runs the dialog modally: IDOK, IDCANCEL or the id EndDialog was given;
    // -1 when the template does not exist.
    int DoModal();
    // Opens the dialog modeless; false when the template does not exist.
    bool Create();
    // Closes a modeless dialog (or ends a modal one with IDCANCEL).
    void Destroy();
    // Ends the modal run with result; a modeless dialog is destroyed.
    void EndDialog(int result);

    // True from the creation of the controls until the dialog closes.
    bool IsOpen() const { return open_; }
    bool IsModal() const { return modal_; }
    // True once EndDialog was called in this run.
    bool HasEnded() const { return ended_; }
    int Result() const { return result_; }

    // Exchanges the data between members and controls (DoDataExchange): save
    // true reads the controls. On a failure (DataExchangeFailure) the blamed
    // control gets the focus with its text selected, and false is returned.
    bool UpdateData(bool save = true);

    // The controls of the template; an id the dialog lacks, or a control of
    // another kind, is a programming error.
    Window& Item(int id) const;
    Static& StaticItem(int id) const;
    Edit& EditItem(int id) const;
    Button& ButtonItem(int id) const;
    ComboBox& ComboItem(int id) const;
    ListBox& ListItem(int id) const;
    ListView& ListViewItem(int id) const;
    Grid& GridItem(int id) const;
    Picture& PictureItem(int id) const;
    GroupBox& GroupItem(int id) const;
    // Null when the dialog has no such control.
    Window* FindItem(int id) const { return FindChild(id); }
    // The control whose label (without '&', and without a trailing ':') is
    // label; null when none.
    Window* FindItemByLabel(std::string_view label) const;

    // The dialog's menu bar (a template with a menu), or null.
    Menu* MenuBar() const { return menuBar_.get(); }

    // The radio buttons of the group that holds the button with id, in order.
    std::vector<Button*> RadioGroup(int id) const;
    // Checks the radio button with id and clears the others of its group.
    void CheckRadioButton(int id);

    // The client size (pixels) of the dialog: its rectangle's, which the
    // layout, the backend's shown window or the last resize gave it.
    int ClientWidth() const { return GetRect().width; }
    int ClientHeight() const { return GetRect().height; }

    // What a peer (or the script) reports the user did.
    // A press of a button of the dialog (Esc presses IDCANCEL, which needs no
    // button). False when the dialog has no enabled button with the id.
    bool NotePressed(int buttonId);
    // The size is first kept within GetSizeLimits, as a window manager keeps it.
    void NoteUserSize(int cx, int cy);
    // What the dialog allows a user's resize; a backend asks when it shows it.
    virtual SizeLimits GetSizeLimits() const { return {}; }
    // The dialog's menu bar is about to show a menu (or a script chooses from it).
    void NoteMenuOpen() { OnInitMenu(); }

    bool HandleCommand(int commandId) override;
    void ChildNotify(Window& child, Notify code) override;

  protected:
    // After the controls were created; true when the code left the focus to
    // the dialog (it goes to the first control that takes it). The default
    // loads the controls (UpdateData(false)).
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange& dx);
    // The default: UpdateData(true), then EndDialog(IDOK) when it succeeded.
    virtual void OnOK();
    // The default: EndDialog(IDCANCEL).
    virtual void OnCancel();
    // Notifications of the controls, buttons other than OK and Cancel, menu commands.
    virtual void OnCommand(int id, Notify code);
    virtual void OnSize(int cx, int cy);
    // Before a menu of the dialog's menu bar shows: the items take their states.
    virtual void OnInitMenu() {}
    // (Timers and dropped files reach a dialog through Window::OnTimer and OnDropFiles.)
    // Just before the controls go (the dialog closes).
    virtual void OnDestroy();

  private:
    friend class PropertySheet;
    bool Open(bool modal);
    void Close();

    int templateId_;
    std::unique_ptr<Menu> menuBar_;
    bool open_ = false;
    bool modal_ = false;
    bool ended_ = false;
    int result_ = 0;
};

// Builds the controls of a template as children of the dialog, with their
// rectangles from the layout (layout.h); the dialog's client size is set.
// The children come in the order of ControlNodes.
void BuildDialogControls(const DialogTemplate& dialogTemplate, Dialog& dialog);

// The control nodes of a template in template order: node i made the
// dialog's child i (a backend pairs its widgets with the model this way).
std::vector<const LayoutNode*> ControlNodes(const DialogTemplate& dialogTemplate);

}  // namespace ui

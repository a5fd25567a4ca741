/*
 * Turns a dialog template into live child windows, runs the dialog modally or modeless, and passes
 * the user's actions to overridable handlers. Open builds the controls, attaches the peers and
 * then calls OnInitDialog; Close calls OnDestroy, has the backend forget the windows and then
 * destroys the controls. EndDialog sets ended_ and result_, after which a modeless dialog closes
 * at once, while a modal one closes when DoModal leaves its run. Notifications of the controls
 * come in through ChildNotify, which picks OnOK, OnCancel or OnCommand.
 */
#include "platform/ui/dialog.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/backend.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/layout.h"
#include "platform/ui/menu.h"
#include "platform/ui/programming_error.h"
#include "platform/ui/resources.h"

namespace ui {

namespace {

// Decides which control Open may focus first: disabled and hidden ones are passed over, and so are
// the kinds not listed, such as Static.
bool TakesFocus(const Window& window) {
    switch (window.Kind()) {
        case WindowKind::Edit:
        case WindowKind::Button:
        case WindowKind::ComboBox:
        case WindowKind::ListBox:
        case WindowKind::ListView:
        case WindowKind::Grid:
            return window.IsEnabled() && window.IsVisible();
        default:
            return false;
    }
}

// The text a label is matched by: without '&' marks, white space and a trailing ':'.
std::string LabelKey(std::string_view label) {
    std::string key;
    for (std::size_t i = 0; i < label.size(); ++i) {
        // The character after a mark is taken as it is, so a doubled mark gives one '&': "A && &B"
        // becomes "A & B". A '&' at the very end marks nothing and stays.
        if (label[i] == '&' && i + 1 < label.size()) ++i;
        key += label[i];
    }
    while (!key.empty() && (key.back() == ' ' || key.back() == ':')) key.pop_back();
    std::size_t start = 0;
    while (start < key.size() && key[start] == ' ') ++start;
    return key.substr(start);
}

// radioBefore tells one call whether the control made just before was a radio button, so the calls
// for a dialog must share one variable and come in layout order.
Window& MakeControl(Dialog& dialog, const LayoutNode& node, bool& radioBefore) {
    Window* made = nullptr;
    const bool isRadio = node.kind == NodeKind::Radio;
    switch (node.kind) {
        case NodeKind::Static:
            made = &dialog.AddChild<Static>(node.id);
            break;
        case NodeKind::Edit: {
            Edit& edit = dialog.AddChild<Edit>(node.id);
            edit.SetReadOnly(node.readOnly);
            edit.SetMultiline(node.multiline);
            edit.SetNamesFile(node.fileName);
            edit.SetNamesFolder(node.folderName);
            made = &edit;
            break;
        }
        case NodeKind::Button:
        case NodeKind::Check:
        case NodeKind::Radio: {
            const ButtonKind kind = node.kind == NodeKind::Button  ? ButtonKind::Push
                                    : node.kind == NodeKind::Check ? ButtonKind::Check
                                                                   : ButtonKind::Radio;
            Button& button = dialog.AddChild<Button>(node.id, kind);
            button.SetDefault(node.isDefault);
            // A radio button opens a group when the template says so or when the control before it
            // was not a radio button: for Radio, Radio, Edit, Radio without groupStart, the first
            // and the last do.
            button.SetStartsGroup(isRadio && (node.groupStart || !radioBefore));
            button.SetIcon(node.image);
            made = &button;
            break;
        }
        case NodeKind::Group:
            made = &dialog.AddChild<GroupBox>(node.id);
            break;
        case NodeKind::Combo: {
            const ComboKind kind = node.combo == ComboStyle::Simple     ? ComboKind::Simple
                                   : node.combo == ComboStyle::DropDown ? ComboKind::DropDown
                                                                        : ComboKind::DropList;
            ComboBox& combo = dialog.AddChild<ComboBox>(node.id, kind);
            combo.SetSorted(node.sorted);
            combo.SetOwnerDrawn(node.ownerDrawn);
            made = &combo;
            break;
        }
        case NodeKind::List: {
            ListBox& list = dialog.AddChild<ListBox>(
                node.id, node.list == ListStyle::Extended ? ListKind::Extended : ListKind::Single);
            list.SetSorted(node.sorted);
            list.SetOwnerDrawn(node.ownerDrawn);
            list.SetTabColumns(node.tabColumns);
            made = &list;
            break;
        }
        case NodeKind::ListView:
            made = &dialog.AddChild<ListView>(node.id);
            break;
        case NodeKind::Picture: {
            Picture& picture = dialog.AddChild<Picture>(node.id);
            picture.SetImage(node.image);
            made = &picture;
            break;
        }
        case NodeKind::Grid:
            made = &dialog.AddChild<Grid>(node.id);
            break;
        default:
            // made is still null here, so the lines below count on ProgrammingError not returning.
            ProgrammingError(std::string("a layout node of kind ") + NodeKindName(node.kind) +
                             " is not a control");
    }
    radioBefore = isRadio;
    made->SetText(node.text);
    made->SetLabel(node.label);
    made->Enable(!node.disabled);
    made->Show(!node.hidden);
    return *made;
}

}  // namespace

void BuildDialogControls(const DialogTemplate& dialogTemplate, Dialog& dialog) {
    bool radioBefore = false;
    const Size client =
        PlaceLayout(dialogTemplate.root, [&](const LayoutNode& node, const Rect& rect) {
            MakeControl(dialog, node, radioBefore).MoveWindow(rect);
        });
    // PlaceLayout returns the client size once the controls are placed, so the dialog's own
    // rectangle is set last.
    dialog.MoveWindow(Rect{0, 0, client.width, client.height});
}

namespace {

// Adds a node before its children, depth first. Pairing node i with child i holds only while
// PlaceLayout visits the controls in this same order.
void CollectControls(const LayoutNode& node, std::vector<const LayoutNode*>& out) {
    if (IsControlNode(node.kind)) out.push_back(&node);
    for (const LayoutNode& child : node.children) CollectControls(child, out);
}

}  // namespace

std::vector<const LayoutNode*> ControlNodes(const DialogTemplate& dialogTemplate) {
    std::vector<const LayoutNode*> nodes;
    CollectControls(dialogTemplate.root, nodes);
    return nodes;
}

Dialog::Dialog(int templateId, Window* parent)
    : Window(WindowKind::Dialog, templateId, parent), templateId_(templateId) {}

Dialog::~Dialog() {
    // By now the derived part of the object is gone, so Close reaches Dialog's own OnDestroy and
    // not an override. A dialog that relies on its override has to be closed before it is
    // destroyed.
    if (open_) Close();
}

bool Dialog::Open(bool modal) {
    if (open_) ProgrammingError("dialog " + std::to_string(templateId_) + " is already open");
    const DialogTemplate* dialogTemplate = Resources().FindDialog(templateId_);
    if (dialogTemplate == nullptr) {
        std::fprintf(stderr, "window model: no dialog template %d\n", templateId_);
        return false;
    }
    Backend& backend = GetBackend();
    // The state of an earlier run is cleared here, so the same object can be opened again after it
    // has closed.
    modal_ = modal;
    ended_ = false;
    result_ = 0;
    // Set before the handlers run: EndDialog and Destroy do nothing while open_ is false, so
    // without this OnInitDialog could not end the dialog.
    open_ = true;
    SetText(dialogTemplate->caption);
    BuildDialogControls(*dialogTemplate, *this);
    if (dialogTemplate->menuId != 0) menuBar_ = LoadMenu(dialogTemplate->menuId);
    AttachPeers(*this);
    if (OnInitDialog()) {
        for (const auto& child : Children()) {
            if (!TakesFocus(*child)) continue;
            child->SetFocus();
            if (child->Kind() == WindowKind::Edit) static_cast<Edit&>(*child).SelectAll();
            break;
        }
    }
    // OnInitDialog may already have ended the dialog. A modeless one is closed by then and must
    // not be shown, yet Open still returns true because the template was found.
    if (!modal && open_ && !ended_) backend.ShowModeless(*this);
    return true;
}

void Dialog::Close() {
    if (!open_) return;
    // Runs first, so that the handler can still read the controls.
    OnDestroy();
    // A dialog that outlives the backend (at the end of a test) only drops its controls.
    if (HasBackend()) {
        Backend& backend = GetBackend();
        // This also comes for a dialog that ended within OnInitDialog and so never reached
        // ShowModeless.
        if (!modal_) backend.HideModeless(*this);
        // The backend has to drop its references while the windows still exist, hence before
        // DestroyChildren.
        ForEachWindow(*this, [&](Window& window) { backend.ForgetWindow(window); });
    }
    DestroyChildren();
    DetachPeer();
    menuBar_.reset();
    open_ = false;
}

int Dialog::DoModal() {
    // Made before Open, because opening the dialog moves the focus.
    const FocusReturn focus;
    if (!Open(true)) return -1;
    {
        // The dialog closes also when the run ends by an exception.
        struct Closer {
            Dialog& dialog;
            ~Closer() { dialog.Close(); }
        } closer{*this};
        // If OnInitDialog has ended the dialog, its result stands and no run is started. Otherwise
        // the value RunModal returns replaces whatever EndDialog stored.
        result_ = ended_ ? result_ : GetBackend().RunModal(*this);
    }
    // The inner block has closed the dialog by now, so the focus goes back only after its controls
    // are gone. result_ is untouched by Close and can still be returned.
    focus.Restore();
    return result_;
}

bool Dialog::Create() { return Open(false); }

void Dialog::Destroy() {
    if (!open_) return;
    if (modal_) {
        // This only asks for the end of the run; the controls live on until RunModal returns and
        // DoModal closes the dialog.
        EndDialog(IDCANCEL);
    } else {
        ended_ = true;
        Close();
    }
}

void Dialog::EndDialog(int result) {
    if (!open_) return;
    ended_ = true;
    result_ = result;
    if (modal_) {
        GetBackend().EndModal(*this, result);
    } else {
        // The controls are destroyed before this returns, so a handler of a modeless dialog must
        // not touch them after calling EndDialog.
        Close();
    }
}

// The first DataExchangeFailure ends the exchange, and nothing exchanged before it is rolled back
// here. Other exceptions pass through to the caller.
bool Dialog::UpdateData(bool save) {
    DataExchange dx(*this, save);
    try {
        DoDataExchange(dx);
    } catch (const DataExchangeFailure& failure) {
        // FindItem is used rather than Item, so a failure that blames an id without a control
        // still gives false instead of a programming error.
        if (Window* control = FindItem(failure.ControlId())) {
            control->SetFocus();
            if (control->Kind() == WindowKind::Edit) static_cast<Edit&>(*control).SelectAll();
        }
        return false;
    }
    return true;
}

namespace {

// Serves the typed accessors below. T and kind must name the same class, since the final cast
// rests on the kind check alone.
template <typename T>
T& Typed(const Dialog& dialog, int id, WindowKind kind) {
    Window* window = dialog.FindItem(id);
    if (window == nullptr) {
        ProgrammingError("dialog " + std::to_string(dialog.TemplateId()) + " has no control " +
                         std::to_string(id));
    }
    if (window->Kind() != kind) {
        ProgrammingError("control " + std::to_string(id) + " of dialog " +
                         std::to_string(dialog.TemplateId()) + " is a " +
                         WindowKindName(window->Kind()) + ", not a " + WindowKindName(kind));
    }
    return static_cast<T&>(*window);
}

}  // namespace

Window& Dialog::Item(int id) const {
    Window* window = FindItem(id);
    if (window == nullptr) {
        ProgrammingError("dialog " + std::to_string(templateId_) + " has no control " +
                         std::to_string(id));
    }
    return *window;
}

Static& Dialog::StaticItem(int id) const { return Typed<Static>(*this, id, WindowKind::Static); }
Edit& Dialog::EditItem(int id) const { return Typed<Edit>(*this, id, WindowKind::Edit); }
Button& Dialog::ButtonItem(int id) const { return Typed<Button>(*this, id, WindowKind::Button); }
ComboBox& Dialog::ComboItem(int id) const {
    return Typed<ComboBox>(*this, id, WindowKind::ComboBox);
}
ListBox& Dialog::ListItem(int id) const { return Typed<ListBox>(*this, id, WindowKind::ListBox); }
ListView& Dialog::ListViewItem(int id) const {
    return Typed<ListView>(*this, id, WindowKind::ListView);
}
Grid& Dialog::GridItem(int id) const { return Typed<Grid>(*this, id, WindowKind::Grid); }
Picture& Dialog::PictureItem(int id) const {
    return Typed<Picture>(*this, id, WindowKind::Picture);
}
GroupBox& Dialog::GroupItem(int id) const {
    return Typed<GroupBox>(*this, id, WindowKind::GroupBox);
}

Window* Dialog::FindItemByLabel(std::string_view label) const {
    const std::string key = LabelKey(label);
    // Without this, an empty label would match the first control that has no label.
    if (key.empty()) return nullptr;
    for (const auto& child : Children()) {
        // The search is for the control a label names, so the kinds that only show text or a frame
        // are left out. Among the others the first match in child order wins, and upper and lower
        // case differ.
        if (child->Kind() == WindowKind::Static || child->Kind() == WindowKind::GroupBox) continue;
        if (LabelKey(child->Label()) == key) return child.get();
    }
    return nullptr;
}

// The check covers the window kind only; a push button's id passes it too.
std::vector<Button*> Dialog::RadioGroup(int id) const {
    return RadioGroupOf(Typed<Button>(*this, id, WindowKind::Button));
}

void Dialog::CheckRadioButton(int id) {
    for (Button* button : RadioGroup(id)) button->SetCheck(button->Id() == id ? 1 : 0);
}

bool Dialog::NotePressed(int buttonId) {
    Window* window = FindItem(buttonId);
    auto* button = window != nullptr && window->Kind() == WindowKind::Button
                       ? static_cast<Button*>(window)
                       : nullptr;
    if (button == nullptr || !button->IsEnabled() || !button->IsVisible()) {
        // Cancelling works even when the button is missing, hidden or disabled: OnCancel is then
        // called directly. Other ids are refused.
        if (buttonId != IDCANCEL) return false;
        OnCancel();
        return true;
    }
    button->NoteUserClick();
    return true;
}

void Dialog::NoteUserSize(int cx, int cy) {
    const SizeLimits limits = GetSizeLimits();
    cx = std::max(cx, limits.minWidth);
    cy = std::max(cy, limits.minHeight);
    // The maximum is raised to the minimum if it lies below it, so the minimum wins: with a
    // minimum of 300 and a maximum of 200, a width of 250 becomes 300.
    if (limits.maxWidth > 0) cx = std::min(cx, std::max(limits.maxWidth, limits.minWidth));
    if (limits.maxHeight > 0) cy = std::min(cy, std::max(limits.maxHeight, limits.minHeight));
    // The rectangle is set before OnSize, so a handler that asks for ClientWidth sees the new
    // size.
    MoveWindow(Rect{GetRect().x, GetRect().y, cx, cy});
    OnSize(cx, cy);
}

// Menu commands go straight to OnCommand, so one with the id IDOK or IDCANCEL does not run OnOK or
// OnCancel.
bool Dialog::HandleCommand(int commandId) {
    OnCommand(commandId, Notify::Clicked);
    return true;
}

void Dialog::ChildNotify(Window& child, Notify code) {
    // The kind is tested first because the cast is valid for a Button only. A check box or radio
    // button that has the id IDOK counts as an ordinary control and reaches OnCommand.
    const bool push = child.Kind() == WindowKind::Button &&
                      static_cast<Button&>(child).GetButtonKind() == ButtonKind::Push;
    if (push && code == Notify::Clicked && child.Id() == IDOK) {
        OnOK();
    } else if (push && code == Notify::Clicked && child.Id() == IDCANCEL) {
        OnCancel();
    } else {
        OnCommand(child.Id(), code);
    }
}

bool Dialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnOK() {
    // After a failed exchange the dialog stays open, with the focus on the blamed control.
    if (UpdateData(true)) EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

void Dialog::OnCommand(int, Notify) {}
void Dialog::OnSize(int, int) {}
void Dialog::OnDestroy() {}

}  // namespace ui

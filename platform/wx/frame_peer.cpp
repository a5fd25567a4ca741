/*
 * Ties a frame window of the model to a wxFrame whose bars are panes of a wxAuiManager. User
 * actions arrive as wx events and go to the model through WriteToModel; changes of the model come
 * back through Apply, and Writing() marks the writes whose echo must not be acted on. Tool bars
 * enter the manager through AddPane, called by their own peers, while a dialog used as a bar has
 * its controls moved into a panel that dialogPanes_ records until the dialog goes. The tool bar
 * and status bar peers are built on an existing FramePeer and use its wxFrame.
 */
#include "platform/wx/frame_peer.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/panel.h>
#include <wx/statusbr.h>

#include <algorithm>

#include "platform/ui/command_ui.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"
#include "platform/wx/control_peers.h"
#include "platform/wx/dialog_peer.h"
#include "platform/wx/menu_build.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// Smaller frames are passing states of the layout, not sizes the user chose.
constexpr int kLeastFrameSize = 100;

}  // namespace

// The window is sized and maximised before the size handler is bound, and shown last, when the
// handlers and the dialog bars that already have peers are in place.
FramePeer::FramePeer(ui::FrameWindow& frame)
    : WxPeer(frame, new wxFrame(nullptr, wxID_ANY, ToWx(frame.GetText()))), model_(frame) {
    frame_ = static_cast<wxFrame*>(Widget());
    // The manager needs its window before a pane can be added, and the docking at the end of this
    // constructor already adds some.
    manager_.SetManagedWindow(frame_);
    if (model_.MenuBar() != nullptr)
        menuBar_ = std::make_unique<MenuBarPeer>(*model_.MenuBar(), frame_);
    BindEvent<wxCommandEvent>(frame_, wxEVT_MENU, [this](wxCommandEvent& event) {
        const int id = CommandOfWxId(event.GetId());
        WriteToModel([&] { model_.HandleCommand(id); });
    });
    // The items take their state from the command router as a menu opens.
    BindEvent<wxMenuEvent>(frame_, wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
        event.Skip();
        if (model_.MenuBar() != nullptr) ui::UpdateMenuCommands(*model_.MenuBar());
    });
    BindEvent<wxCloseEvent>(frame_, wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // Closing is the program's command; the window stays until the model lets it go.
        if (event.CanVeto()) event.Veto();
        // The placement is read before the command runs, because handling the close may take the
        // window away.
        NotePlacement();
        WriteToModel([&] { model_.HandleCommand(ui::IDCLOSE); });
    });
    // The model's place when the program gave one (a saved placement), else a default size.
    const ui::Rect place = model_.GetRect();
    // A width or height of zero means that no place was given; x and y are then ignored too.
    if (place.width > 0 && place.height > 0) {
        frame_->SetSize(place.x, place.y, place.width, place.height);
    } else {
        frame_->SetSize(frame_->FromDIP(wxSize(800, 600)));
    }
    // Maximising after SetSize leaves the size just set as the one the window returns to when
    // restored.
    if (model_.IsMaximized()) frame_->Maximize();
    // The user's resizes go back into the model, which keeps the restored
    // size while the window is maximised; sizes the layout passes through
    // while the window comes up are not the user's.
    BindEvent<wxSizeEvent>(frame_, wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (!frame_->IsShownOnScreen() || frame_->IsMaximized() || frame_->IsIconized()) return;
        const wxSize size = frame_->GetSize();
        if (size.x < kLeastFrameSize || size.y < kLeastFrameSize) return;
        // Only the size comes from the window here; x and y stay as the model has them until
        // NotePlacement reads the position at closing.
        ui::Rect normal = model_.GetRect();
        normal.width = size.x;
        normal.height = size.y;
        WriteToModel([&] { model_.NoteUserPlacement(normal, false); });
    });
    // Window managers may place a new window themselves: the saved place is
    // given again once the window is mapped.
    if (place.width > 0 && place.height > 0 && !model_.IsMaximized()) {
        BindEvent<wxShowEvent>(frame_, wxEVT_SHOW, [this, place](wxShowEvent& event) {
            event.Skip();
            if (!event.IsShown() || placed_) return;
            // The move is made once, on the first show, so hiding and showing the frame later does
            // not throw it back to the saved place.
            placed_ = true;
            const std::shared_ptr<bool> alive = AliveToken();
            frame_->CallAfter([this, alive, place] {
                // The queued call can outlive this peer, so the shared flag is tested before any
                // member is touched.
                if (*alive) frame_->Move(place.x, place.y);
            });
        });
    }
    // The bars follow the model while the toolkit is idle.
    BindEvent<wxIdleEvent>(frame_, wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        // Idle events can also arrive from an event loop that runs inside a write to the model;
        // OnIdle is not entered then.
        if (!Writing()) WriteToModel([&] { model_.OnIdle(); });
    });
    // A floating bar closed by its own button is a hidden bar.
    BindEvent<wxAuiManagerEvent>(&manager_, wxEVT_AUI_PANE_CLOSE, [this](wxAuiManagerEvent& event) {
        for (const ui::FrameBar& bar : model_.Bars()) {
            if (event.GetPane() != nullptr && PaneWidget(bar) == event.GetPane()->window) {
                const int id = bar.id;
                WriteToModel([&] { model_.ShowBar(id, false); });
            }
        }
    });
    // A dialog without a peer at this point is passed over by DockDialogBar and docked later, by
    // ShowBars or when the dialog itself is shown.
    for (const ui::FrameBar& bar : model_.Bars()) {
        if (bar.window != nullptr && bar.window->Kind() == ui::WindowKind::Dialog)
            DockDialogBar(static_cast<ui::Dialog&>(*bar.window));
    }
    if (model_.IsVisible()) frame_->Show();
}

// A minimised frame reports nothing, so the model keeps its last placement. A maximised one passes
// the model's own rectangle back with the flag set, which keeps the restored size from being
// replaced by the size of the screen.
void FramePeer::NotePlacement() {
    if (frame_->IsIconized()) return;
    const bool maximized = frame_->IsMaximized();
    ui::Rect normal = model_.GetRect();
    if (!maximized) {
        const wxPoint at = frame_->GetScreenPosition();
        const wxSize size = frame_->GetSize();
        normal = ui::Rect{at.x, at.y, size.x, size.y};
    }
    WriteToModel([&] { model_.NoteUserPlacement(normal, maximized); });
}

// Turns a bar's description into the manager's terms: look, side, permitted sides, row and
// visibility. A null bar gives a plain tool bar pane at the top, and the caller has to name it.
// With toolBar set, the pane has a gripper even at the left or right, where a dialog bar gets a
// caption and a close button.
wxAuiPaneInfo FramePeer::PaneOf(const ui::FrameBar* bar, bool toolBar) const {
    wxAuiPaneInfo pane;
    if (bar == nullptr) return pane.ToolbarPane().Top();
    // The name is also the key by which a saved perspective finds the pane again, so changing it
    // cuts the pane off from layouts stored earlier.
    pane.Name(ToWx(bar->name)).Caption(ToWx(bar->name));
    if (toolBar || bar->side == ui::DockSide::Top || bar->side == ui::DockSide::Bottom) {
        pane.ToolbarPane().Gripper();
    } else {
        pane.CaptionVisible().CloseButton().MinSize(frame_->FromDIP(wxSize(120, 120)));
    }
    switch (bar->side) {
        case ui::DockSide::Top:
            pane.Top();
            break;
        case ui::DockSide::Bottom:
            pane.Bottom();
            break;
        case ui::DockSide::Left:
            pane.Left();
            break;
        case ui::DockSide::Right:
            pane.Right();
            break;
        case ui::DockSide::Floating:
            pane.Float();
            break;
    }
    // An empty list sets no limits, and the manager's default of docking at every side stays in
    // force.
    if (!bar->sides.empty()) {
        auto allowed = [&](ui::DockSide side) {
            return std::find(bar->sides.begin(), bar->sides.end(), side) != bar->sides.end();
        };
        pane.TopDockable(allowed(ui::DockSide::Top))
            .BottomDockable(allowed(ui::DockSide::Bottom))
            .LeftDockable(allowed(ui::DockSide::Left))
            .RightDockable(allowed(ui::DockSide::Right));
    }
    // A bar placed right of another shares its row; each other bar of a side
    // opens a row of its own, in the order the bars were added.
    int row = 0;
    int position = 0;
    // Only bars added before this one count, and only those on its side. For A, then B right of A,
    // then C, all at the top, C counts A but not B and gets row 1, below the row 0 of A.
    for (const ui::FrameBar& other : model_.Bars()) {
        if (&other == bar) break;
        if (other.side != bar->side) continue;
        if (bar->rightOf.empty() || other.name != bar->rightOf) {
            if (other.rightOf.empty()) ++row;
        } else {
            position = 1;
            --row;
        }
    }
    // The count can fall to -1 when the neighbour is the first bar of the side; the manager's rows
    // start at 0.
    pane.Row(std::max(0, row)).Position(position);
    pane.Show(bar->visible);
    return pane;
}

// For a dialog the managed window is the panel made by DockDialogBar, not the dialog's own window.
// The result is null for a bar without a window and for a dialog that is not docked, so callers
// must test it.
wxWindow* FramePeer::PaneWidget(const ui::FrameBar& bar) const {
    if (bar.window == nullptr) return nullptr;
    if (bar.window->Kind() == ui::WindowKind::Dialog) {
        auto it = dialogPanes_.find(static_cast<const ui::Dialog*>(bar.window));
        return it != dialogPanes_.end() ? it->second : nullptr;
    }
    return WidgetOf(bar.window);
}

// May be called repeatedly: a dialog that is no bar of this frame, has no peer yet or is already
// docked is left alone. That lets the constructor, ShowBars and the dialog's own showing all call
// it without agreeing on who comes first.
void FramePeer::DockDialogBar(ui::Dialog& dialog) {
    const ui::FrameBar* bar = model_.BarOf(&dialog);
    DialogPeer* peer = DialogPeerOf(&dialog);
    if (bar == nullptr || peer == nullptr || dialogPanes_.count(&dialog) != 0) return;
    auto* panel = new wxPanel(frame_, wxID_ANY);
    // The panel receives the dialog's sizer along with the controls, and the size calculation
    // below depends on that sizer.
    peer->MoveControlsInto(panel);
    // The bar's controls show their tips; the prompts are the status bar's.
    for (const auto& child : dialog.Children()) {
        if (wxWindow* widget = peer->WidgetFor(child.get())) {
            const std::string tip = ui::CommandTip(child->Id());
            if (!tip.empty()) widget->SetToolTip(ToWx(tip));
        }
    }
    panel->Layout();
    const wxSize size = panel->GetSizer()->GetMinSize();
    panel->SetSize(size);
    wxAuiPaneInfo pane = PaneOf(bar, false);
    pane.BestSize(size);
    // A bar at the top or bottom may not shrink below what its controls need; at the other sides
    // the minimum set by PaneOf stays.
    if (bar->side == ui::DockSide::Top || bar->side == ui::DockSide::Bottom) pane.MinSize(size);
    manager_.AddPane(panel, pane);
    dialogPanes_[&dialog] = panel;
    manager_.Update();
}

// Called as the dialog's peer is destroyed; a dialog that was never docked is ignored. The entry
// is erased first so that PaneWidget no longer hands out the panel, and the manager lets go of it
// before it is destroyed.
void FramePeer::UndockDialogBar(const ui::Dialog& dialog) {
    const auto it = dialogPanes_.find(&dialog);
    if (it == dialogPanes_.end()) return;
    wxWindow* panel = it->second;
    dialogPanes_.erase(it);
    manager_.DetachPane(panel);
    panel->Hide();
    // The dialog may go from inside a handler of one of the pane's controls.
    wxTheApp->ScheduleForDestruction(panel);
    manager_.Update();
}

// Brings the panes in line with the model's bars, docking dialogs that have gained a peer since
// the last call. The manager lays the frame out once at the end instead of once per bar.
void FramePeer::ShowBars() {
    for (const ui::FrameBar& bar : model_.Bars()) {
        if (bar.window != nullptr && bar.window->Kind() == ui::WindowKind::Dialog)
            DockDialogBar(static_cast<ui::Dialog&>(*bar.window));
        wxWindow* widget = PaneWidget(bar);
        if (widget == nullptr) continue;
        // This must be a reference: Show has to change the manager's own record, not a copy. For a
        // window it does not manage, GetPane returns a record whose IsOk is false.
        wxAuiPaneInfo& pane = manager_.GetPane(widget);
        if (pane.IsOk() && pane.IsShown() != bar.visible) pane.Show(bar.visible);
    }
    manager_.Update();
}

// Serves both directions of the same change. When the model asks for the layout, the current one
// is saved into it; otherwise the model's layout is loaded, unless it is empty or equals the one
// last saved or loaded.
void FramePeer::ApplyLayout() {
    if (model_.BarLayoutWanted()) {
        const std::string layout = FromWx(manager_.SavePerspective());
        appliedLayout_ = layout;
        WriteToModel([&] { model_.NoteBarLayout(layout); });
        return;
    }
    const std::string& layout = model_.BarLayout();
    if (layout.empty() || layout == appliedLayout_) return;
    // Noted before loading, so a string the manager rejects is not tried again at the next change
    // of content.
    appliedLayout_ = layout;
    if (!manager_.LoadPerspective(ToWx(layout), true)) return;
    // The layout may have hidden or shown bars: the model learns which.
    for (const ui::FrameBar& bar : model_.Bars()) {
        wxWindow* widget = PaneWidget(bar);
        if (widget == nullptr) continue;
        const bool shown = manager_.GetPane(widget).IsShown();
        // The id is copied out so that the call does not read the bar while the model is changing
        // it.
        const int id = bar.id;
        if (shown != bar.visible) WriteToModel([&] { model_.ShowBar(id, shown); });
    }
}

FramePeer::~FramePeer() {
    menuBar_.reset();
    // The manager must release the frame while the window still exists.
    manager_.UnInit();
}

// Tool bars are docked as their bar entry says; a child of any other kind takes the centre, the
// space the docked panes leave.
void FramePeer::AddPane(ui::Window& child, wxWindow* widget) {
    wxAuiPaneInfo pane;
    if (child.Kind() == ui::WindowKind::ToolBar) {
        const ui::FrameBar* bar = model_.BarOf(&child);
        pane = PaneOf(bar, true);
        // Without a bar entry the name comes from the control's id, as in toolbar7 for id 7, so
        // that such bars can be told apart in a saved layout.
        if (bar == nullptr) pane.Name(wxString::Format("toolbar%d", child.Id()));
    } else {
        pane.CenterPane().Name("view");
    }
    manager_.AddPane(widget, pane);
    manager_.Update();
}

// Detaching only makes the manager forget the widget; destroying it remains the caller's business.
void FramePeer::RemovePane(wxWindow* widget) {
    manager_.DetachPane(widget);
    manager_.Update();
}

void FramePeer::Apply(ui::Change what) {
    if (what == ui::Change::Text) frame_->SetTitle(ToWx(model_.GetText()));
    // While a write is in progress the rectangle came from the window itself, and setting it again
    // would feed the user's resize back to the window.
    if (what == ui::Change::Rect && !Writing()) {
        if (model_.IsMaximized()) {
            frame_->Maximize();
        } else {
            // The frame leaves the maximised state first, so that the rectangle applies to a
            // normal window.
            if (frame_->IsMaximized()) frame_->Maximize(false);
            const ui::Rect r = model_.GetRect();
            if (r.width > 0 && r.height > 0) frame_->SetSize(r.x, r.y, r.width, r.height);
        }
    }
    if (what == ui::Change::Items) ShowBars();
    if (what == ui::Change::Content) ApplyLayout();
}

// Null for a null window, for one without a peer and for one whose peer is of another kind.
FramePeer* FramePeerOf(const ui::Window* window) {
    return window != nullptr ? dynamic_cast<FramePeer*>(window->Peer()) : nullptr;
}

namespace {

class ToolBarPeer : public WxPeer {
  public:
    ToolBarPeer(ui::ToolBar& model, FramePeer& frame, wxAuiToolBar* bar)
        : WxPeer(model, bar), model_(model), frame_(frame), bar_(bar) {
        // The tools are loaded before the bar becomes a pane, so the manager meets a bar that
        // already has its size.
        Load();
        BindEvent<wxCommandEvent>(bar, wxEVT_TOOL, [this](wxCommandEvent& event) {
            const int command = CommandOfWxId(event.GetId());
            WriteToModel([&] { model_.NoteUserPress(command); });
        });
        // Buttons take their state from the command router when the toolkit is idle.
        BindEvent<wxUpdateUIEvent>(bar, wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
            event.Skip();
            if (!Writing()) WriteToModel([&] { ui::UpdateToolBarCommands(model_); });
        });
        frame.AddPane(model, bar);
    }
    ~ToolBarPeer() override {
        if (Widget() != nullptr) frame_.RemovePane(bar_);
    }

  protected:
    void Apply(ui::Change what) override {
        if (what == ui::Change::Items) Load();
        if (what == ui::Change::Content) ShowStates();
    }

  private:
    // Builds the tools anew from the model. The old ones are cleared first, or a change of items
    // would add a second set. Command 0 stands for a separator.
    void Load() {
        bar_->ClearTools();
        for (const ui::ToolButton& button : model_.Buttons()) {
            if (button.command == 0) {
                bar_->AddSeparator();
                continue;
            }
            // The tip shows over the button, the prompt in the status bar.
            bar_->AddTool(WxIdOfCommand(button.command), wxString(), IconBundle(button.icon, 16),
                          wxBitmapBundle(), button.check ? wxITEM_CHECK : wxITEM_NORMAL,
                          ToWx(ui::ToolBar::TipOf(button.command)),
                          ToWx(ui::ToolBar::PromptOf(button.command)), nullptr);
        }
        bar_->Realize();
        // Freshly added tools know nothing of the model's enabled and checked flags, so these are
        // put on at once.
        ShowStates();
    }

    void ShowStates() {
        for (const ui::ToolButton& button : model_.Buttons()) {
            if (button.command == 0) continue;
            bar_->EnableTool(WxIdOfCommand(button.command), button.enabled);
            if (button.check) bar_->ToggleTool(WxIdOfCommand(button.command), button.checked);
        }
        bar_->Refresh(false);
    }

    ui::ToolBar& model_;
    FramePeer& frame_;
    wxAuiToolBar* bar_;
};

class StatusBarPeer : public WxPeer {
  public:
    StatusBarPeer(ui::StatusBar& model, wxFrame* frame, wxStatusBar* bar)
        : WxPeer(model, bar), model_(model), frame_(frame), bar_(bar) {
        Load();
    }
    ~StatusBarPeer() override {
        // The frame forgets its bar before the bar goes.
        if (frame_ && Widget() != nullptr) frame_->SetStatusBar(nullptr);
    }

  protected:
    void Apply(ui::Change what) override {
        if (what == ui::Change::Items) Load();
        if (what == ui::Change::Text) {
            const int pane = model_.ChangedPane();
            // A pane index outside the existing fields, such as -1, is ignored.
            if (pane >= 0 && pane < bar_->GetFieldsCount()) {
                bar_->SetStatusText(ToWx(model_.PaneText(pane)), pane);
                // The Part's status texts show at once, even during a long computation.
                bar_->Update();
            }
        }
    }

  private:
    void Load() {
        // A wxStatusBar needs at least one field, so a model with no panes still gets one, and the
        // loop then writes nothing.
        bar_->SetFieldsCount(std::max(1, model_.PaneCount()));
        for (int i = 0; i < model_.PaneCount(); ++i)
            bar_->SetStatusText(ToWx(model_.PaneText(i)), i);
    }

    ui::StatusBar& model_;
    // A weak reference turns null when the frame is destroyed, which the destructor tests before
    // it calls the frame.
    wxWeakRef<wxFrame> frame_;
    wxStatusBar* bar_;
};

}  // namespace

std::unique_ptr<WxPeer> CreateToolBarPeer(ui::ToolBar& model, FramePeer& frame) {
    // The orientation must be settled before the bar is created, so the side is looked up in the
    // parent frame here. Bars at the top or bottom, floating ones and those without a bar entry
    // stay horizontal.
    long style = wxAUI_TB_DEFAULT_STYLE;
    const auto* owner = dynamic_cast<const ui::FrameWindow*>(model.Parent());
    const ui::FrameBar* place = owner != nullptr ? owner->BarOf(&model) : nullptr;
    if (place != nullptr &&
        (place->side == ui::DockSide::Left || place->side == ui::DockSide::Right))
        style |= wxAUI_TB_VERTICAL;
    auto* bar = new wxAuiToolBar(frame.Frame(), wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    return std::make_unique<ToolBarPeer>(model, frame, bar);
}

std::unique_ptr<WxPeer> CreateStatusBarPeer(ui::StatusBar& model, FramePeer& frame) {
    wxStatusBar* bar = frame.Frame()->CreateStatusBar(std::max(1, model.PaneCount()));
    return std::make_unique<StatusBarPeer>(model, frame.Frame(), bar);
}

}  // namespace wxui

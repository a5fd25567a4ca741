#include "platform/wx/frame_peer.h"

#include <wx/aui/auibar.h>
#include <wx/statusbr.h>

#include <algorithm>

#include "platform/ui/command_ui.h"
#include "platform/wx/control_peers.h"
#include "platform/wx/menu_build.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// Smaller frames are passing states of the layout, not sizes the user chose.
constexpr int kLeastFrameSize = 100;

}  // namespace

FramePeer::FramePeer(ui::FrameWindow& frame)
    : WxPeer(frame, new wxFrame(nullptr, wxID_ANY, ToWx(frame.GetText()))), model_(frame) {
    frame_ = static_cast<wxFrame*>(Widget());
    manager_.SetManagedWindow(frame_);
    if (model_.MenuBar() != nullptr)
        menuBar_ = std::make_unique<MenuBarPeer>(*model_.MenuBar(), frame_);
    BindEvent<wxCommandEvent>(frame_, wxEVT_MENU, [this](wxCommandEvent& event) {
        const int id = event.GetId();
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
        NotePlacement();
        WriteToModel([&] { model_.HandleCommand(ui::IDCLOSE); });
    });
    // The model's place when the program gave one (a saved placement), else a default size.
    const ui::Rect place = model_.GetRect();
    if (place.width > 0 && place.height > 0) {
        frame_->SetSize(place.x, place.y, place.width, place.height);
    } else {
        frame_->SetSize(frame_->FromDIP(wxSize(800, 600)));
    }
    if (model_.IsMaximized()) frame_->Maximize();
    // The user's resizes go back into the model, which keeps the restored
    // size while the window is maximised; sizes the layout passes through
    // while the window comes up are not the user's.
    BindEvent<wxSizeEvent>(frame_, wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        if (!frame_->IsShownOnScreen() || frame_->IsMaximized() || frame_->IsIconized()) return;
        const wxSize size = frame_->GetSize();
        if (size.x < kLeastFrameSize || size.y < kLeastFrameSize) return;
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
            placed_ = true;
            const std::shared_ptr<bool> alive = AliveToken();
            frame_->CallAfter([this, alive, place] {
                if (*alive) frame_->Move(place.x, place.y);
            });
        });
    }
    if (model_.IsVisible()) frame_->Show();
}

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

FramePeer::~FramePeer() {
    menuBar_.reset();
    manager_.UnInit();
}

void FramePeer::AddPane(ui::Window& child, wxWindow* widget) {
    wxAuiPaneInfo pane;
    if (child.Kind() == ui::WindowKind::ToolBar) {
        pane.ToolbarPane().Top().Name(wxString::Format("toolbar%d", child.Id()));
    } else {
        pane.CenterPane().Name("view");
    }
    manager_.AddPane(widget, pane);
    manager_.Update();
}

void FramePeer::RemovePane(wxWindow* widget) {
    manager_.DetachPane(widget);
    manager_.Update();
}

void FramePeer::Apply(ui::Change what) {
    if (what == ui::Change::Text) frame_->SetTitle(ToWx(model_.GetText()));
    if (what == ui::Change::Rect && !Writing()) {
        if (model_.IsMaximized()) {
            frame_->Maximize();
        } else {
            if (frame_->IsMaximized()) frame_->Maximize(false);
            const ui::Rect r = model_.GetRect();
            if (r.width > 0 && r.height > 0) frame_->SetSize(r.x, r.y, r.width, r.height);
        }
    }
}

FramePeer* FramePeerOf(const ui::Window* window) {
    return window != nullptr ? dynamic_cast<FramePeer*>(window->Peer()) : nullptr;
}

namespace {

class ToolBarPeer : public WxPeer {
  public:
    ToolBarPeer(ui::ToolBar& model, FramePeer& frame, wxAuiToolBar* bar)
        : WxPeer(model, bar), model_(model), frame_(frame), bar_(bar) {
        Load();
        BindEvent<wxCommandEvent>(bar, wxEVT_TOOL, [this](wxCommandEvent& event) {
            const int command = event.GetId();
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
    void Load() {
        bar_->ClearTools();
        for (const ui::ToolButton& button : model_.Buttons()) {
            if (button.command == 0) {
                bar_->AddSeparator();
                continue;
            }
            // The tip shows over the button, the prompt in the status bar.
            bar_->AddTool(button.command, wxString(), IconBundle(button.icon, 16), wxBitmapBundle(),
                          button.check ? wxITEM_CHECK : wxITEM_NORMAL,
                          ToWx(ui::ToolBar::TipOf(button.command)),
                          ToWx(ui::ToolBar::PromptOf(button.command)), nullptr);
        }
        bar_->Realize();
        ShowStates();
    }

    void ShowStates() {
        for (const ui::ToolButton& button : model_.Buttons()) {
            if (button.command == 0) continue;
            bar_->EnableTool(button.command, button.enabled);
            if (button.check) bar_->ToggleTool(button.command, button.checked);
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
            if (pane >= 0 && pane < bar_->GetFieldsCount()) {
                bar_->SetStatusText(ToWx(model_.PaneText(pane)), pane);
                // The Part's status texts show at once, even during a long computation.
                bar_->Update();
            }
        }
    }

  private:
    void Load() {
        bar_->SetFieldsCount(std::max(1, model_.PaneCount()));
        for (int i = 0; i < model_.PaneCount(); ++i)
            bar_->SetStatusText(ToWx(model_.PaneText(i)), i);
    }

    ui::StatusBar& model_;
    wxWeakRef<wxFrame> frame_;
    wxStatusBar* bar_;
};

}  // namespace

std::unique_ptr<WxPeer> CreateToolBarPeer(ui::ToolBar& model, FramePeer& frame) {
    auto* bar = new wxAuiToolBar(frame.Frame(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE);
    return std::make_unique<ToolBarPeer>(model, frame, bar);
}

std::unique_ptr<WxPeer> CreateStatusBarPeer(ui::StatusBar& model, FramePeer& frame) {
    wxStatusBar* bar = frame.Frame()->CreateStatusBar(std::max(1, model.PaneCount()));
    return std::make_unique<StatusBarPeer>(model, frame.Frame(), bar);
}

}  // namespace wxui

// Push buttons, check boxes and radio buttons.
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/tglbtn.h>

#include "platform/ui/frame_window.h"
#include "platform/wx/control_peers.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// Clicks travel from the widget to the model and text changes travel back. An icon push button
// gets this peer too, since wxBitmapButton is a wxButton.
class PushPeer : public WxPeer {
  public:
    PushPeer(ui::Button& model, wxButton* button)
        : WxPeer(model, button), model_(model), button_(button) {
        BindEvent<wxCommandEvent>(button, wxEVT_BUTTON, [this](wxCommandEvent&) {
            WriteToModel([&] { model_.NoteUserClick(); });
        });
    }

  protected:
    void Apply(ui::Change what) override {
        if (what == ui::Change::Text) button_->SetLabel(ToWx(model_.GetText()));
    }

  private:
    ui::Button& model_;
    wxButton* button_;
};

// The native box flips before its event arrives, so the peer reports a click rather than a value,
// lets the model decide, and then makes the box agree with the model.
class CheckPeer : public WxPeer {
  public:
    CheckPeer(ui::Button& model, wxCheckBox* box) : WxPeer(model, box), model_(model), box_(box) {
        // SetValue sends no wxEVT_CHECKBOX, so showing the starting state does not count as a
        // click. A nonzero check state such as 2 is shown as on.
        box->SetValue(model.GetCheck() != 0);
        BindEvent<wxCommandEvent>(box, wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            WriteToModel([&] { model_.NoteUserClick(); });
            // The model may refuse (a disabled button): the box shows its state.
            if (box_->GetValue() != (model_.GetCheck() != 0))
                box_->SetValue(model_.GetCheck() != 0);
        });
    }

  protected:
    void Apply(ui::Change what) override {
        if (what == ui::Change::Text) box_->SetLabel(ToWx(model_.GetText()));
        // After a user's click the box usually has the new value already, and the comparison then
        // leaves the widget alone.
        if (what == ui::Change::Check && box_->GetValue() != (model_.GetCheck() != 0)) {
            box_->SetValue(model_.GetCheck() != 0);
        }
    }

  private:
    ui::Button& model_;
    wxCheckBox* box_;
};

// A check button that shows an icon: a button that stays down while checked.
class TogglePeer : public WxPeer {
  public:
    TogglePeer(ui::Button& model, wxBitmapToggleButton* button)
        : WxPeer(model, button), model_(model), button_(button) {
        button->SetValue(model.GetCheck() != 0);
        BindEvent<wxCommandEvent>(button, wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) {
            WriteToModel([&] { model_.NoteUserClick(); });
            // The toggle has already moved when this runs. If the model kept its old state, this
            // puts the button back up or down to match it.
            if (button_->GetValue() != (model_.GetCheck() != 0))
                button_->SetValue(model_.GetCheck() != 0);
        });
    }

  protected:
    // Text changes need no work here because the button shows an icon and no label.
    void Apply(ui::Change what) override {
        if (what == ui::Change::Check && button_->GetValue() != (model_.GetCheck() != 0))
            button_->SetValue(model_.GetCheck() != 0);
    }

  private:
    ui::Button& model_;
    wxBitmapToggleButton* button_;
};

// wx clears the rest of a group when one radio button is selected, so this peer switches its
// widget on and never off.
class RadioPeer : public WxPeer {
  public:
    RadioPeer(ui::Button& model, wxRadioButton* radio)
        : WxPeer(model, radio), model_(model), radio_(radio) {
        // An unchecked model leaves the widget alone, because a radio button is cleared by
        // selecting another of its group.
        if (model.GetCheck() != 0) radio->SetValue(true);
        BindEvent<wxCommandEvent>(radio, wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            // When the model is already checked, the event merely repeats what it knows and must
            // not count as another click.
            if (model_.GetCheck() == 0) WriteToModel([&] { model_.NoteUserClick(); });
        });
    }

  protected:
    void Apply(ui::Change what) override {
        if (what == ui::Change::Text) radio_->SetLabel(ToWx(model_.GetText()));
        // A group always shows one button on: checking another clears this one.
        if (what == ui::Change::Check && model_.GetCheck() != 0 && !radio_->GetValue()) {
            radio_->SetValue(true);
        }
    }

  private:
    ui::Button& model_;
    wxRadioButton* radio_;
};

// An icon button as small as a toolbar's: the theme's padding and minimum
// size would make a bar of them twice as wide.
void MakeCompact(wxWindow* button) {
    // Built at the first call and shared by the compact buttons made later, so the style text is
    // parsed once.
    static GtkCssProvider* provider = [] {
        GtkCssProvider* css = gtk_css_provider_new();
        gtk_css_provider_load_from_data(
            css, "button { padding: 2px; min-width: 18px; min-height: 18px; }", -1, nullptr);
        return css;
    }();
    // Without a native widget there is nothing to style, and the button keeps the theme's look.
    auto* widget = static_cast<GtkWidget*>(button->GetHandle());
    if (widget == nullptr) return;
    // The provider is attached to this widget's own context, so other buttons keep their padding.
    // Application priority ranks above the theme's, which lets these rules win.
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // wx caches the best size. Without this call the layout, which asks for GetBestSize, could
    // still get the wide size measured before the style was added.
    button->InvalidateBestSize();
}

}  // namespace

// The tests run from special to general: icon buttons first, then push buttons on a frame's bar,
// then the plain kinds. The widget class chosen here decides which peer CreateButtonPeer makes.
wxWindow* CreateButtonWidget(ui::Button& model, wxWindow* parent) {
    const wxString text = ToWx(model.GetText());
    // A button with an icon shows the icon alone; its text is the tooltip's
    // fallback and what scripts address it by.
    if (!model.Icon().empty() && model.GetButtonKind() != ui::ButtonKind::Radio) {
        const wxBitmapBundle icon = IconBundle(model.Icon(), 16);
        wxWindow* button =
            model.GetButtonKind() == ui::ButtonKind::Check
                ? static_cast<wxWindow*>(new wxBitmapToggleButton(
                      parent, wxID_ANY, icon, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT))
                : static_cast<wxWindow*>(new wxBitmapButton(
                      parent, wxID_ANY, icon, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT));
        button->SetToolTip(text);
        MakeCompact(button);
        return button;
    }
    // The buttons of a frame's bar are as compact as a toolbar's.
    const ui::Window* dialog = model.Parent();
    // The button's parent is the dialog, and the dialog's parent must be a frame that has it as a
    // bar. A button without a parent is treated as an ordinary one.
    const auto* frame =
        dialog != nullptr ? dynamic_cast<const ui::FrameWindow*>(dialog->Parent()) : nullptr;
    if (frame != nullptr && frame->BarOf(dialog) != nullptr &&
        model.GetButtonKind() == ui::ButtonKind::Push) {
        auto* button =
            new wxButton(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        MakeCompact(button);
        return button;
    }
    switch (model.GetButtonKind()) {
        case ui::ButtonKind::Check:
            return new wxCheckBox(parent, wxID_ANY, text);
        case ui::ButtonKind::Radio:
            // wxRB_GROUP begins a new group, and a radio button without it joins the one before.
            // Radio buttons must therefore be created in the model's order.
            return new wxRadioButton(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                     model.StartsGroup() ? wxRB_GROUP : 0);
        case ui::ButtonKind::Push:
            break;
    }
    auto* button = new wxButton(parent, wxID_ANY, text);
    if (model.IsDefault()) button->SetDefault();
    return button;
}

// The choice goes by widget class and not by the model's kind, because a check button may be
// either a wxCheckBox or a wxBitmapToggleButton.
std::unique_ptr<WxPeer> CreateButtonPeer(ui::Button& model, wxWindow* widget) {
    if (auto* radio = dynamic_cast<wxRadioButton*>(widget)) {
        return std::make_unique<RadioPeer>(model, radio);
    }
    if (auto* box = dynamic_cast<wxCheckBox*>(widget))
        return std::make_unique<CheckPeer>(model, box);
    if (auto* toggle = dynamic_cast<wxBitmapToggleButton*>(widget))
        return std::make_unique<TogglePeer>(model, toggle);
    if (auto* button = dynamic_cast<wxButton*>(widget)) {
        return std::make_unique<PushPeer>(model, button);
    }
    return nullptr;
}

}  // namespace wxui

// Push buttons, check boxes and radio buttons.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "platform/wx/control_peers.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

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

class CheckPeer : public WxPeer {
  public:
    CheckPeer(ui::Button& model, wxCheckBox* box) : WxPeer(model, box), model_(model), box_(box) {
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
        if (what == ui::Change::Check && box_->GetValue() != (model_.GetCheck() != 0)) {
            box_->SetValue(model_.GetCheck() != 0);
        }
    }

  private:
    ui::Button& model_;
    wxCheckBox* box_;
};

class RadioPeer : public WxPeer {
  public:
    RadioPeer(ui::Button& model, wxRadioButton* radio)
        : WxPeer(model, radio), model_(model), radio_(radio) {
        if (model.GetCheck() != 0) radio->SetValue(true);
        BindEvent<wxCommandEvent>(radio, wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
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

}  // namespace

wxWindow* CreateButtonWidget(ui::Button& model, wxWindow* parent) {
    const wxString text = ToWx(model.GetText());
    switch (model.GetButtonKind()) {
        case ui::ButtonKind::Check:
            return new wxCheckBox(parent, wxID_ANY, text);
        case ui::ButtonKind::Radio:
            return new wxRadioButton(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
                                     model.StartsGroup() ? wxRB_GROUP : 0);
        case ui::ButtonKind::Push:
            break;
    }
    auto* button = new wxButton(parent, wxID_ANY, text);
    if (model.IsDefault()) button->SetDefault();
    return button;
}

std::unique_ptr<WxPeer> CreateButtonPeer(ui::Button& model, wxWindow* widget) {
    if (auto* radio = dynamic_cast<wxRadioButton*>(widget)) {
        return std::make_unique<RadioPeer>(model, radio);
    }
    if (auto* box = dynamic_cast<wxCheckBox*>(widget))
        return std::make_unique<CheckPeer>(model, box);
    if (auto* button = dynamic_cast<wxButton*>(widget)) {
        return std::make_unique<PushPeer>(model, button);
    }
    return nullptr;
}

}  // namespace wxui

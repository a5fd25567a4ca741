// Labels, group boxes, edit fields and pictures.
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/ui/resources.h"
#include "platform/wx/control_peers.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

class StaticPeer : public WxPeer {
  public:
    StaticPeer(ui::Static& model, wxStaticText* label) : WxPeer(model, label), label_(label) {}

  protected:
    // Content stands for the label's two colours here; a text change replaces the label and may
    // change its size. Other changes are ignored.
    void Apply(ui::Change what) override {
        if (what == ui::Change::Content) {
            ShowFill();
            return;
        }
        if (what != ui::Change::Text) return;
        label_->SetLabel(ToWx(Model().GetText()));
        // A label given a width wraps its text in it.
        const int width = label_->GetMinSize().x;
        // Wrap puts line breaks into the label just set, so it must run again after each SetLabel.
        // With no minimum width set, x is -1 and the text stays as it is.
        if (width > 0) label_->Wrap(width);
        // The parent lays out again because new text can give the label another best size.
        if (wxWindow* parent = label_->GetParent()) parent->Layout();
    }

  private:
    // No colour in the model becomes wxNullColour, which makes the widget go back to its default
    // colour.
    static wxColour ToColour(const std::optional<platform::Colour>& colour) {
        return colour ? wxColour(platform::RedOf(*colour), platform::GreenOf(*colour),
                                 platform::BlueOf(*colour))
                      : wxNullColour;
    }
    void ShowFill() {
        // The cast holds because the constructor takes nothing but a ui::Static as its model.
        const auto& model = static_cast<ui::Static&>(Model());
        label_->SetBackgroundColour(ToColour(model.Fill()));
        label_->SetForegroundColour(ToColour(model.TextColour()));
    }

    wxStaticText* label_;
};

class GroupPeer : public WxPeer {
  public:
    GroupPeer(ui::GroupBox& model, wxStaticBox* box) : WxPeer(model, box), box_(box) {}

  protected:
    void Apply(ui::Change what) override {
        if (what == ui::Change::Text) box_->SetLabel(ToWx(Model().GetText()));
    }

  private:
    wxStaticBox* box_;
};

// Keeps an edit field and its model in step both ways: typing goes to the model through
// WriteToModel, and model changes come back through Apply. Both directions test Writing(), so that
// one change is not echoed back and forth.
class EditPeer : public WxPeer {
  public:
    EditPeer(ui::Edit& model, wxTextCtrl* text) : WxPeer(model, text), model_(model), text_(text) {
        BindEvent<wxCommandEvent>(text, wxEVT_TEXT, [this](wxCommandEvent& event) {
            event.Skip();
            if (Writing()) return;
            const std::string typed = FromWx(text_->GetValue());
            WriteToModel([&] { model_.NoteUserText(typed); });
        });
    }

  protected:
    void Apply(ui::Change what) override {
        switch (what) {
            case ui::Change::Text:
                // The widget is written only when its text differs, since replacing the text would
                // also disturb the caret. ChangeValue, unlike SetValue, sends no wxEVT_TEXT, so
                // the handler above does not take this for typing.
                if (!Writing() && FromWx(text_->GetValue()) != model_.GetText()) {
                    text_->ChangeValue(ToWx(model_.GetText()));
                }
                break;
            case ui::Change::TextSelection:
            // The model's selection positions go through CharsInBytes, measured against the
            // model's own text, before the widget gets them. The widget must hold that same text
            // by then, or the selection lands elsewhere. A focus change applies the selection
            // again.
            case ui::Change::Focus: {
                const std::string& text = model_.GetText();
                text_->SetSelection(CharsInBytes(text, model_.SelStart()),
                                    CharsInBytes(text, model_.SelEnd()));
                break;
            }
            case ui::Change::Content:
                text_->SetEditable(!model_.IsReadOnly());
                // A limit of 0 means no limit to wx, so passing it on lifts an earlier one.
                text_->SetMaxLength(static_cast<unsigned long>(model_.TextLimit()));
                break;
            default:
                break;
        }
    }

  private:
    ui::Edit& model_;
    wxTextCtrl* text_;
};

class PicturePeer : public WxPeer {
  public:
    PicturePeer(ui::Picture& model, wxStaticBitmap* bitmap)
        : WxPeer(model, bitmap), model_(model), bitmap_(bitmap) {}

  protected:
    void Apply(ui::Change what) override {
        if (what != ui::Change::Image) return;
        // Uses the same fallback size of 32 as CreatePictureWidget, so a changed image is sized
        // like the first one.
        bitmap_->SetBitmap(IconBundle(model_.Image(), 32));
        if (wxWindow* parent = bitmap_->GetParent()) parent->Layout();
    }

  private:
    ui::Picture& model_;
    wxStaticBitmap* bitmap_;
};

}  // namespace

// Looks up an icon by name; an unknown name gives an empty bundle, not an error. Both recorded
// sides must be positive to count: 400 by 200 is kept, while 0 by 48 with size 32 gives 32 by 32.
wxBitmapBundle IconBundle(const std::string& name, int size) {
    const ui::ResourceModel& resources = ui::Resources();
    auto it = resources.icons.find(name);
    if (it == resources.icons.end()) return wxBitmapBundle();
    // A picture with a size of its own (a splash) keeps it.
    const wxSize pixels = it->second.width > 0 && it->second.height > 0
                              ? wxSize(it->second.width, it->second.height)
                              : wxSize(size, size);
    return wxBitmapBundle::FromSVGFile(ToWx(resources.folder + "/" + it->second.file), pixels);
}

wxWindow* CreateStaticWidget(ui::Static& model, wxWindow* parent) {
    return new wxStaticText(parent, wxID_ANY, ToWx(model.GetText()));
}

wxWindow* CreateGroupWidget(ui::GroupBox& model, wxWindow* parent) {
    return new wxStaticBox(parent, wxID_ANY, ToWx(model.GetText()));
}

wxWindow* CreateEditWidget(ui::Edit& model, wxWindow* parent) {
    // CreateEditPeer asks the same two questions in the same order. Keep them alike, or a peer
    // would be handed a widget of another type.
    if (model.NamesFile()) return CreateFileControlWidget(model, parent);
    if (model.NamesFolder()) return CreateFolderControlWidget(model, parent);
    long style = 0;
    if (model.IsMultiline()) style |= wxTE_MULTILINE;
    if (model.IsReadOnly()) style |= wxTE_READONLY;
    return new wxTextCtrl(parent, wxID_ANY, ToWx(model.GetText()), wxDefaultPosition, wxDefaultSize,
                          style);
}

wxWindow* CreatePictureWidget(ui::Picture& model, wxWindow* parent) {
    return new wxStaticBitmap(parent, wxID_ANY, IconBundle(model.Image(), 32));
}

std::unique_ptr<WxPeer> CreateStaticPeer(ui::Static& model, wxWindow* widget) {
    auto* label = dynamic_cast<wxStaticText*>(widget);
    if (label == nullptr) return nullptr;
    auto peer = std::make_unique<StaticPeer>(model, label);
    // The widget was created with its text alone, so colours already in the model are applied once
    // here. Without colours the widget keeps its defaults.
    if (model.Fill() || model.TextColour()) peer->Changed(model, ui::Change::Content);
    return peer;
}

std::unique_ptr<WxPeer> CreateGroupPeer(ui::GroupBox& model, wxWindow* widget) {
    auto* box = dynamic_cast<wxStaticBox*>(widget);
    return box ? std::make_unique<GroupPeer>(model, box) : nullptr;
}

std::unique_ptr<WxPeer> CreateEditPeer(ui::Edit& model, wxWindow* widget) {
    if (model.NamesFile()) return CreateFileControlPeer(model, widget);
    if (model.NamesFolder()) return CreateFolderControlPeer(model, widget);
    auto* text = dynamic_cast<wxTextCtrl*>(widget);
    if (text == nullptr) return nullptr;
    // The widget may have been made earlier with other text. It is brought up to date before the
    // peer exists, so the model is not told of it as typing.
    if (FromWx(text->GetValue()) != model.GetText()) text->ChangeValue(ToWx(model.GetText()));
    if (model.TextLimit() > 0) text->SetMaxLength(static_cast<unsigned long>(model.TextLimit()));
    return std::make_unique<EditPeer>(model, text);
}

// As with the other peers, a widget of the wrong type gives nullptr instead of a peer.
std::unique_ptr<WxPeer> CreatePicturePeer(ui::Picture& model, wxWindow* widget) {
    auto* bitmap = dynamic_cast<wxStaticBitmap*>(widget);
    return bitmap ? std::make_unique<PicturePeer>(model, bitmap) : nullptr;
}

}  // namespace wxui

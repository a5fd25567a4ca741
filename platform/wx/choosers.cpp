// File, folder and colour choosers. A file chooser's extra controls (a
// child dialog template) are offered through the chooser's customize hook:
// its buttons, check boxes, radio buttons, labels and edits appear in the
// chooser and act on the child dialog's model.
#include <gtk/gtk.h>
#include <wx/colordlg.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/filename.h>

#include <cctype>

#include "platform/ui/dialog.h"
#include "platform/wx/peer.h"
#include "platform/wx/wx_services.h"
#include "platform/wx/wx_text.h"

namespace wxui {

namespace {

// GTK compares patterns with case: "*.gbr" is made "*.[gG][bB][rR]" so that
// names in capitals match as they do for the program's users.
std::string CaselessPattern(const std::string& pattern) {
    // Each letter outside brackets becomes a set of its two cases, while existing sets are copied
    // as they are. "*.[ch]pp" becomes "*.[ch][pP][pP]".
    std::string out;
    int depth = 0;
    for (char c : pattern) {
        if (c == '[') ++depth;
        if (c == ']' && depth > 0) --depth;
        // std::isalpha takes values in the range of unsigned char. A plain char may be negative
        // for bytes above 127, and passing that is undefined.
        const unsigned char u = static_cast<unsigned char>(c);
        if (depth == 0 && std::isalpha(u)) {
            out += '[';
            out += static_cast<char>(std::tolower(u));
            out += static_cast<char>(std::toupper(u));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

// The model's filter ("label|patterns|label|patterns|") as a wx wildcard.
wxString Wildcard(const std::string& filter) {
    // The text is split at the bars and joined again in pairs. "Text|*.txt|All|*.*|" gives four
    // parts and then "Text|*.[tT][xX][tT]|All|*.*", without the closing bar.
    std::vector<std::string> parts;
    std::string part;
    for (char c : filter) {
        if (c == '|') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    // A last pattern with no bar after it still counts, while a closing bar adds no empty part.
    if (!part.empty()) parts.push_back(part);
    std::string wildcard;
    // Parts are taken two at a time, and a label left without a pattern at the end is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (!wildcard.empty()) wildcard += '|';
        wildcard += parts[i] + '|' + CaselessPattern(parts[i + 1]);
    }
    return ToWx(wildcard);
}

// wx calls AddCustomControls when the chooser is about to be shown and
// TransferDataFromCustomControls when it is accepted. Clicks reach the model at once, but edit
// text waits for acceptance. The hook refers to the child dialog and must not outlive it.
class ExtraControls : public wxFileDialogCustomizeHook {
  public:
    explicit ExtraControls(ui::Dialog& extra) : extra_(extra) {}

    void AddCustomControls(wxFileDialogCustomize& customizer) override {
        for (const auto& child : extra_.Children()) {
            ui::Window* control = child.get();
            // Visibility is read once, while the controls are being added, so a control hidden at
            // that moment is not offered.
            if (!control->IsVisible()) continue;
            const wxString text = ToWx(control->GetText());
            switch (control->Kind()) {
                case ui::WindowKind::Static:
                    if (!control->GetText().empty())
                        customizer.AddStaticText(text)->Enable(control->IsEnabled());
                    break;
                case ui::WindowKind::Edit: {
                    auto* edit = static_cast<ui::Edit*>(control);
                    wxFileDialogTextCtrl* field = customizer.AddTextCtrl(ToWx(edit->Label()));
                    field->SetValue(text);
                    field->Enable(edit->IsEnabled());
                    // Remembered so that the typed text can be copied back to this edit when the
                    // chooser is accepted.
                    edits_.emplace_back(edit, field);
                    break;
                }
                case ui::WindowKind::Button:
                    AddButton(customizer, *static_cast<ui::Button*>(control));
                    break;
                default:
                    break;
            }
        }
    }

    // This runs before ShowModal returns, while the fields still exist, so the model has the typed
    // text by the time RunFileChooser calls Take. After a cancel the model's text stays as it was.
    void TransferDataFromCustomControls() override {
        for (auto& [edit, field] : edits_) edit->NoteUserText(FromWx(field->GetValue()));
    }

  private:
    void AddButton(wxFileDialogCustomize& customizer, ui::Button& button) {
        const wxString text = ToWx(button.GetText());
        switch (button.GetButtonKind()) {
            case ui::ButtonKind::Push: {
                wxFileDialogButton* push = customizer.AddButton(text);
                push->Enable(button.IsEnabled());
                // The capture refers to the model's button itself and not to this call's
                // parameter, so it stays valid after the call for as long as the child dialog
                // lives.
                push->Bind(wxEVT_BUTTON, [&button](wxCommandEvent&) { button.NoteUserClick(); });
                break;
            }
            case ui::ButtonKind::Check: {
                wxFileDialogCheckBox* box = customizer.AddCheckBox(text);
                box->SetValue(button.GetCheck() != 0);
                box->Enable(button.IsEnabled());
                box->Bind(wxEVT_CHECKBOX, [&button](wxCommandEvent&) { button.NoteUserClick(); });
                break;
            }
            case ui::ButtonKind::Radio: {
                wxFileDialogRadioButton* radio = customizer.AddRadioButton(text);
                radio->SetValue(button.GetCheck() != 0);
                radio->Enable(button.IsEnabled());
                radio->Bind(wxEVT_RADIOBUTTON, [&button](wxCommandEvent&) {
                    // As in RadioPeer, an event for a button that the model already has on is not
                    // passed as a click.
                    if (button.GetCheck() == 0) button.NoteUserClick();
                });
                break;
            }
        }
    }

    ui::Dialog& extra_;
    // The fields belong to the chooser, so these pointers are good only while it is running.
    std::vector<std::pair<ui::Edit*, wxFileDialogTextCtrl*>> edits_;
};

// GTK's file chooser is a dialog whose accept button answers
// GTK_RESPONSE_ACCEPT; wx offers no call to rename it. GTK marks the
// mnemonic with '_' where the model uses '&'.
void SetAcceptLabel(wxFileDialog& chooser, const std::string& label) {
    // If the chooser has no GTK dialog or no accept button, the function returns and the standard
    // label stays.
    GtkWidget* widget = chooser.GetHandle();
    if (widget == nullptr || !GTK_IS_DIALOG(widget)) return;
    GtkWidget* accept = gtk_dialog_get_widget_for_response(GTK_DIALOG(widget), GTK_RESPONSE_ACCEPT);
    if (accept == nullptr || !GTK_IS_BUTTON(accept)) return;
    // "&Open" becomes "_Open", "Save && close" becomes "Save & close", and "a_b" becomes "a__b".
    // The doubled '&' is tested before the single one and its second character is skipped, or it
    // would turn into a mnemonic mark.
    std::string mnemonic;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == '_') {
            mnemonic += "__";
        } else if (label[i] == '&' && i + 1 < label.size() && label[i + 1] == '&') {
            mnemonic += '&';
            ++i;
        } else {
            mnemonic += label[i] == '&' ? '_' : label[i];
        }
    }
    gtk_button_set_use_underline(GTK_BUTTON(accept), TRUE);
    gtk_button_set_label(GTK_BUTTON(accept), mnemonic.c_str());
}

}  // namespace

ui::FileChooserResult RunFileChooser(const ui::FileChooserRequest& request) {
    // The overwrite prompt applies only to saving, and multiple choice and the need for an
    // existing file only to opening. Each flag is therefore added only in its own mode.
    long style = request.save ? wxFD_SAVE : (wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (request.save && request.overwritePrompt) style |= wxFD_OVERWRITE_PROMPT;
    if (!request.save && request.multiple) style |= wxFD_MULTIPLE;
    const wxString title =
        request.title.empty() ? wxString(wxFileSelectorPromptStr) : ToWx(request.title);
    wxFileDialog chooser(OwnerWindow(request.owner), title, ToWx(request.folder),
                         ToWx(request.fileName),
                         request.filter.empty() ? wxString(wxFileSelectorDefaultWildcardStr)
                                                : Wildcard(request.filter),
                         style);
    chooser.SetFilterIndex(request.filterIndex);
    if (!request.acceptLabel.empty()) SetAcceptLabel(chooser, request.acceptLabel);
    // The extra controls are open while the chooser runs.
    ui::ExtraControlsScope extra(request);
    // Declared after the scope so that it is destroyed before the dialog it refers to. It must
    // live until ShowModal returns, because the chooser calls it while running.
    std::unique_ptr<ExtraControls> hook;
    if (extra.Extra() != nullptr) {
        hook = std::make_unique<ExtraControls>(*extra.Extra());
        chooser.SetCustomizeHook(*hook);
    }
    ui::FileChooserResult result;
    // The caller gets its own filter index back if the chooser is cancelled or the extra controls
    // refuse the choice.
    result.filterIndex = request.filterIndex;
    if (chooser.ShowModal() != wxID_OK) return result;
    // Their data is taken with the choice; a refusal cancels it.
    if (!extra.Take()) return result;
    result.ok = true;
    result.filterIndex = chooser.GetFilterIndex();
    wxArrayString paths;
    // This is the same condition that set wxFD_MULTIPLE. wx wants GetPaths for a chooser with that
    // style, while GetPath gives the single name otherwise.
    if (request.multiple && !request.save) {
        chooser.GetPaths(paths);
    } else {
        paths.Add(chooser.GetPath());
    }
    for (const wxString& path : paths) {
        // With a default extension of "txt", "notes" is returned as "notes.txt", while "notes.v2"
        // already has an extension and is kept.
        std::string name = FromWx(path);
        // A name typed without an extension gets the default one.
        if (request.save && !request.defaultExt.empty() && !wxFileName(path).HasExt()) {
            name += "." + request.defaultExt;
        }
        result.paths.push_back(name);
    }
    return result;
}

ui::FolderChooserResult RunFolderChooser(const ui::FolderChooserRequest& request) {
    wxDirDialog chooser(
        OwnerWindow(request.owner),
        request.title.empty() ? wxString(wxDirSelectorPromptStr) : ToWx(request.title),
        ToWx(request.folder), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    ui::FolderChooserResult result;
    if (chooser.ShowModal() != wxID_OK) return result;
    result.ok = true;
    result.folder = FromWx(chooser.GetPath());
    return result;
}

namespace {

// Colours cross between the two types channel by channel, so neither side depends on how the other
// packs its bytes.
wxColour ToWxColour(platform::Colour c) {
    return wxColour(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

// Alpha is not carried over.
platform::Colour FromWxColour(const wxColour& c) {
    return platform::MakeColour(c.Red(), c.Green(), c.Blue());
}

}  // namespace

ui::ColourChooserResult RunColourChooser(const ui::ColourChooserRequest& request) {
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(ToWxColour(request.colour));
    // wxColourData has 16 custom slots, and the request and the result use the same numbering.
    for (int i = 0; i < 16; ++i)
        data.SetCustomColour(i, ToWxColour(request.custom[static_cast<std::size_t>(i)]));
    wxColourDialog chooser(OwnerWindow(request.owner), &data);
    ui::ColourChooserResult result;
    // Filled in before the dialog is shown, so a cancel hands back the colours that came with the
    // request.
    result.colour = request.colour;
    result.custom = request.custom;
    if (chooser.ShowModal() != wxID_OK) return result;
    // The choice is read from the dialog's own data, not from the object it was opened with.
    const wxColourData& chosen = chooser.GetColourData();
    result.ok = true;
    result.colour = FromWxColour(chosen.GetColour());
    for (int i = 0; i < 16; ++i) {
        const wxColour custom = chosen.GetCustomColour(i);
        // A slot the dialog left without a valid colour keeps the request's value.
        if (custom.IsOk()) result.custom[static_cast<std::size_t>(i)] = FromWxColour(custom);
    }
    return result;
}

}  // namespace wxui

/*
 * Lets a set of layers be typed as text or picked from a list. CLayerListEntry holds both forms,
 * but they agree only at construction and after a successful OK, when the text is parsed into the
 * set. The picker, CLayerChooser, works on a temporary set parsed from the edit, and its result
 * returns as text. Callers should therefore read the set after OK and not before.
 */
#include "app/dialogs/layer_set_entry.h"

#include "app/dialogs/data_checks.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_table.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

constexpr int kLayerTextEdit = 1299;

}  // namespace

CLayerListEntry::CLayerListEntry(const char* caption, bool (*preset)(int layer))
    : ui::Dialog(kLayerListEntryTemplate, nullptr), caption_(caption) {
    // A null preset answers false for each layer, so the set starts empty.
    set =
        engine::LayerSet::Build([preset](int layer) { return preset != nullptr && preset(layer); });
    text = set.ToText().text;
}

bool CLayerListEntry::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    SetText(caption_ != nullptr ? caption_ : "");
    return focusLeft;
}

void CLayerListEntry::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kLayerTextEdit, text);
    if (!dx.IsSaving()) return;
    // Parsing into a local keeps a half-read list out of the member: if the text is refused, set
    // still holds its former layers.
    engine::LayerSet parsed;
    if (!parsed.Parse(text)) {
        DdxFailFormat(dx, kLayerTextEdit,
                      "%s is not a valid list of layers.\nEnter a comma separated list of layers "
                      "and layer ranges\nFor instance: 2,7-9,10,15,80-85\nLayer numbers must be "
                      "between 1 and %d",
                      text.c_str(), engine::kHighestLayerNumber);
    }
    set = parsed;
}

void CLayerListEntry::OnCommand(int id, ui::Notify code) {
    if (id == kChooseLayersButton && code == ui::Notify::Clicked) {
        OnChooseLayers();
    } else {
        ui::Dialog::OnCommand(id, code);
    }
}

void CLayerListEntry::OnChooseLayers() {
    ui::Edit& edit = EditItem(kLayerTextEdit);
    // What parses of the text so far (the items before a bad one).
    engine::LayerSet chosen;
    chosen.Parse(edit.GetText());
    // The chooser writes to this local set, so cancelling it changes neither the edit nor the
    // members.
    CLayerChooser chooser(&chosen);
    if (chooser.DoModal() != ui::IDOK) return;
    // No layer chosen would read back as All: refused (error 93), the edit kept.
    engine::OptionList chosenText;
    if (!chosen.ToStoredText(chosenText)) return;
    // The member and the edit are updated together; set itself waits for the parse on OK.
    text = chosenText.text;
    edit.SetText(text);
}

CLayerChooser::CLayerChooser(engine::LayerSet* set)
    : ui::Dialog(kLayerChooserTemplate, nullptr), set_(set) {}

bool CLayerChooser::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    ui::ListBox& list = ListItem(kLayerChooserList);
    for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
        // The list must keep the order of insertion, since the saving pass takes item layer - 1 to
        // be that layer.
        const int item = list.AddString(std::to_string(layer) + ") " + engine::LayerNameOf(layer));
        if (set_->Contains(layer)) list.SetSel(item, true);
    }
    return focusLeft;
}

void CLayerChooser::DoDataExchange(ui::DataExchange& dx) {
    if (!dx.IsSaving()) return;
    const ui::ListBox& list = ListItem(kLayerChooserList);
    for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
        if (list.GetSel(layer - 1)) {
            set_->Add(layer);
        } else {
            // Unselected layers are removed explicitly because the set arrives with its earlier
            // members: opened on 2 and 7 with 7 deselected, it must come back without 7.
            set_->Remove(layer);
        }
    }
}

}  // namespace app

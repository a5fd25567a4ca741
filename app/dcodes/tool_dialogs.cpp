/*
 * Shows, sorts, edits and renumbers the drill tools, and collects the parameters of a D code
 * transcoding. The tool list dialog reads the engine's tool arrays directly and keeps no copy:
 * each row carries its tool number as item data, because row index and tool number part company
 * once the list is sorted. Edits pass from the one-tool dialog through SetToolAndMarkModified into
 * the engine, and the rows are then refilled from the arrays. The transcode dialog hands its
 * results back through its caller's pointers and through globals. ApplyFrameSelection is meant to
 * be called in begin and end pairs.
 */
#include "app/dcodes/tool_dialogs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/dcodes/dcode_shapes.h"
#include "app/dialogs/check_messages.h"
#include "app/dialogs/data_checks.h"
#include "app/dialogs/dialog_helpers.h"
#include "app/document.h"
#include "app/ui/layer_list.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/messages.h"
#include "engine/core/units.h"
#include "engine/job/apply_walker.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "formats/report_file.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

const char* const ToolTypeNames[5] = {"Plated", "Non-plated", "Tooling", "Via", "?"};
int8_t gTranscodeFrameChoice = 0;

namespace {
// There is a single slot, so begin and end pairs cannot nest: a second begin would save the value
// the first one had put in force.
uint8_t gSavedApplyInside = 1;
}  // namespace

bool ApplyFrameSelection(bool begin) {
    if (!begin) {
        engine::gApplyInside = gSavedApplyInside;
        return true;
    }
    // Saved before the choice is looked at, so the end call restores the right value even when
    // begin returned false.
    gSavedApplyInside = engine::gApplyInside;
    if (gTranscodeFrameChoice == 0) return false;
    // Choice 1 gives 1 (inside), choice 2 gives 0 (outside).
    engine::gApplyInside = gTranscodeFrameChoice == 1 ? 1 : 0;
    return true;
}

void SetToolAndMarkModified(int tool, int size, int type) {
    // The sign is tested before the cast, since -1 would become 4294967295 as an unsigned size.
    // When SetTool refuses the values, neither the redraw nor the modified mark is set.
    if (size >= 0 &&
        engine::SetTool(tool, static_cast<uint32_t>(size), static_cast<uint32_t>(type))) {
        if (engine::ToolHoleCount(tool) > 0) MarkApertureRedraw();
        MarkDocumentModified();
    }
}

// Works from copies of the three arrays, because new numbers overlap old ones and writing in place
// would overwrite tools not yet moved. With T2 (size 30), T5 (10) and T7 (30) in use, the order is
// T5, T2, T7: T5 becomes T1, T2 stays, T7 becomes T3, and the result is "2 tools transcoded".
std::string TranscodeToolsAscending() {
    using engine::kToolCount;
    std::string result = "Nothing transcoded";
    // Indexed by tool number, which starts at 1, hence the extra entry.
    uint32_t sizes[kToolCount + 1];
    uint8_t types[kToolCount + 1];
    engine::ApertureShape* chains[kToolCount + 1];
    std::copy(std::begin(engine::ToolSizes), std::end(engine::ToolSizes), sizes);
    std::copy(std::begin(engine::ToolTypes), std::end(engine::ToolTypes), types);
    std::copy(std::begin(engine::ToolApertureChains), std::end(engine::ToolApertureChains), chains);
    std::vector<int> used;
    for (int tool = 1; tool <= kToolCount; ++tool)
        if (engine::ToolHoleCount(tool) > 0) used.push_back(tool);
    if (used.empty()) return result;
    // The list was filled in ascending tool number, so a stable sort is what keeps equal diameters
    // in that order.
    std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return sizes[a] < sizes[b]; });
    std::vector<std::pair<int, int>> moves;
    // Cleared as a whole first, so that a number given up by a move, such as T7 in the example,
    // does not keep a chain that now belongs to another tool.
    for (int tool = 1; tool <= kToolCount; ++tool) engine::ToolApertureChains[tool] = nullptr;
    for (std::size_t k = 1; k <= used.size(); ++k) {
        const int old = used[k - 1];
        const int now = static_cast<int>(k);
        engine::ToolApertureChains[now] = chains[old];
        // The chain is relinked above this test because the clearing also removed it from tools
        // that keep their number.
        if (old == now) continue;
        moves.emplace_back(old, now);
        engine::ToolSizes[now] = sizes[old];
        // The type belongs to the holes: plated ones stay plated under their new number.
        engine::ToolTypes[now] = types[old];
        // Each aperture of a tool repeats the tool's number in sizeY and its diameter in sizeX, so
        // both must follow the move. The links between the apertures stay as they are.
        for (engine::ApertureShape* s = chains[old]; s != nullptr; s = s->nextInTool) {
            s->sizeY = now;
            s->sizeX = static_cast<int32_t>(sizes[old]);
        }
    }
    // Without moves the used tools already stand in order, so no report is written and the
    // document is not marked as modified.
    if (moves.empty()) return result;
    result = engine::FormatText("%d tools transcoded", static_cast<int>(moves.size()));
    // The renumbering is complete by now; if the report cannot be opened, only the list of moves
    // is lost.
    if (formats::OpenOrCloseReport(true, "Transcoding Toolcodes to Ascending Diameters")) {
        for (const auto& [old, now] : moves) formats::ReportPrintf("T%-3d --> T%d\n", old, now);
        formats::OpenOrCloseReport(false, result.c_str());
    }
    MarkApertureRedraw();
    MarkDocumentModified();
    return result;
}

// ---- Transcode ----------------------------------------------------------------------------

CTranscodeDialog::CTranscodeDialog(engine::NumberRange* range, int32_t* swellAmount)
    : ui::Dialog(kTranscodeTemplate, nullptr), range_(range), swellAmount_(swellAmount) {
    char buffer[32];
    rangeText = range->FormatDCodes(buffer);
    swell = engine::InternalToUser(*swellAmount);
    only = engine::gAllLayersMode ? 0 : 1;
    frameChoice = gTranscodeFrameChoice;
}

bool CTranscodeDialog::OnInitDialog() {
    CLayerComboBox(ComboItem(kTranscodeLayerCombo)).Fill(false, engine::gCurrentLayer, 1);
    return ui::Dialog::OnInitDialog();
}

void CTranscodeDialog::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kTranscodeRangeEdit, rangeText);
    ui::DdxText(dx, kTranscodeSwellEdit, swell);
    ui::DdxCheck(dx, kTranscodeOnlyCheck, only);
    ui::DdxRadio(dx, kTranscodeNoFrameRadio, frameChoice);
    if (!dx.IsSaving()) return;
    // Parsed into a temporary, so the caller's range stays untouched until OnOK has accepted all
    // the fields.
    engine::NumberRange parsed;
    if (!parsed.ParseDCodes(rangeText.c_str()))
        DdxFailFormat(dx, kTranscodeRangeEdit, "%s is not a valid D Code range", rangeText.c_str());
    DdvCoordinate(dx, kTranscodeSwellEdit, swell);
}

void CTranscodeDialog::OnOK() {
    if (!UpdateData(true)) return;
    *swellAmount_ = engine::UserToInternal(swell);
    range_->ParseDCodes(rangeText.c_str());
    // Item 0 stands for layer 1. An index of -1 gives 0, which the range test below turns away,
    // leaving the current layer alone.
    const int layer = ComboItem(kTranscodeLayerCombo).GetCurSel() + 1;
    if (layer >= 1 && layer <= 99) engine::MakeLayerCurrent(layer);
    engine::gAllLayersMode = only ? 0 : 1;
    // The clamp keeps the stored choice within the three known values; -1, for example, becomes 0,
    // no frame.
    gTranscodeFrameChoice = static_cast<int8_t>(std::clamp(frameChoice, 0, 2));
    EndDialog(ui::IDOK);
}

// ---- Tool settings ---------------------------------------------------------------------------

CToolSettingsDialog::CToolSettingsDialog(int t)
    : ui::Dialog(kToolSettingsTemplate, nullptr), tool(t) {
    // A number outside the table leaves the diameter at 0 and avoids reading past the array.
    if (engine::IsValidToolNumber(tool))
        diameter = static_cast<double>(engine::ToolSizes[tool]) / engine::gUnitsPerUserUnit;
}

bool CToolSettingsDialog::OnInitDialog() {
    SetText(engine::FormatText("Tool Settings (T%d)", tool));
    ui::ComboBox& types = ComboItem(kToolTypeCombo);
    for (const char* name : ToolTypeNames) types.AddString(name);
    // Types above 4 are shown as the last name, "?".
    if (engine::IsValidToolNumber(tool)) types.SetCurSel(std::min<int>(engine::ToolTypes[tool], 4));
    return ui::Dialog::OnInitDialog();
}

void CToolSettingsDialog::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kToolDiameterEdit, diameter);
    if (dx.IsSaving()) DdvDimension(dx, kToolDiameterEdit, diameter);
}

void CToolSettingsDialog::OnOK() {
    if (!UpdateData(true)) return;
    const std::string text = ComboItem(kToolTypeCombo).GetText();
    int type = 4;
    if (!text.empty()) {
        for (int i = 0; i < 5; ++i) {
            const std::string name = ToolTypeNames[i];
            // The typed text may be just the start of a name, and the first match wins: "Non"
            // gives 1 and "T" gives 2. The comparison is case-sensitive and covers the whole text,
            // so "plated" and "Platedx" match nothing and keep the preset 4.
            if (name.compare(0, text.size(), text) == 0) {
                type = i;
                break;
            }
        }
    } else {
        // An empty text keeps the tool's type.
        type = 5;
    }
    // Reverses the constructor's division. Rounding matters because the product can land just
    // below the whole number, where truncation would lose one unit.
    SetToolAndMarkModified(
        tool, static_cast<int>(std::lround(diameter * engine::gUnitsPerUserUnit)), type);
    EndDialog(ui::IDOK);
}

// ---- Tool codes --------------------------------------------------------------------------------

namespace {

// The sort key of a tool by column (0 number, 1 type, 2 diameter, 3 holes).
long long ToolKey(int tool, int column) {
    // The wide return type holds unsigned sizes and hole counts without turning large ones
    // negative.
    switch (column) {
        case 1:
            return engine::ToolTypes[tool];
        case 2:
            return engine::ToolSizes[tool];
        case 3:
            return engine::ToolHoleCount(tool);
        default:
            return tool;
    }
}

}  // namespace

bool CToolCodesDialog::OnInitDialog() {
    ui::ListView& list = ListViewItem(kToolCodesList);
    const int m = 8;  // the list's average character width, in pixels
    list.InsertColumn(0, "T#", 4 * m);
    list.InsertColumn(1, "Type", 10 * m);
    list.InsertColumn(2, "Diameter", 7 * m);
    list.InsertColumn(3, "Count", 7 * m);
    for (int row = 0; row < engine::kToolCount; ++row) {
        list.InsertItem(row, engine::FormatText("T%d", row + 1));
        // The tool number is stored with the row and stays with it through sorting; the other
        // methods read it from here.
        list.SetItemData(row, row + 1);
        FillToolRow(row);
    }
    const engine::ApertureSlot* current = engine::CurrentApertureSlot();
    // Preselects the tool of the current aperture. Row = tool - 1 holds only here, while the list
    // is still in its initial order.
    if (current != nullptr && current->shape.type == engine::kNcToolShape &&
        engine::IsValidToolNumber(current->shape.sizeY))
        list.SetSelectedRow(current->shape.sizeY - 1);
    list.SetKeyHandler([this](ui::Key key, bool, bool) {
        if (key != ui::Key::Space) return false;
        EditSelectedTools();
        return true;
    });
    return ui::Dialog::OnInitDialog();
}

void CToolCodesDialog::FillToolRow(int row) {
    ui::ListView& list = ListViewItem(kToolCodesList);
    const int tool = static_cast<int>(list.GetItemData(row));
    if (!engine::IsValidToolNumber(tool)) return;
    list.SetItemText(row, 1, ToolTypeNames[std::min<int>(engine::ToolTypes[tool], 4)]);
    list.SetItemText(row, 2,
                     engine::FormatUserValue(static_cast<int32_t>(engine::ToolSizes[tool])));
    const uint32_t holes = engine::ToolHoleCount(tool);
    // A tool without holes gets an empty cell instead of 0.
    list.SetItemText(row, 3, holes != 0 ? std::to_string(holes) : std::string());
}

void CToolCodesDialog::EditSelectedTools() {
    ui::ListView& list = ListViewItem(kToolCodesList);
    const std::vector<int> rows = list.GetSelectedRows();
    if (rows.empty()) {
        engine::ReportError(87, "one entry", "tool");
        return;
    }
    const int first = static_cast<int>(list.GetItemData(rows.front()));
    // The settings dialog stores the first tool itself on OK. The loop below then copies that
    // tool's size and type to the other selected ones: with T3 and T5 selected and T3 in front, T5
    // ends up with T3's values.
    CToolSettingsDialog settings(first);
    if (settings.DoModal() != ui::IDOK) return;
    for (int row : rows) {
        const int tool = static_cast<int>(list.GetItemData(row));
        if (tool != first)
            SetToolAndMarkModified(tool, static_cast<int>(engine::ToolSizes[first]),
                                   engine::ToolTypes[first]);
        FillToolRow(row);
    }
}

void CToolCodesDialog::SortByColumn(int column) {
    ui::ListView& list = ListViewItem(kToolCodesList);
    if (list.RowCount() == 0) return;
    const int firstTool = static_cast<int>(list.GetItemData(0));
    const int lastTool = static_cast<int>(list.GetItemData(list.RowCount() - 1));
    // No sort direction is remembered; it is read off the two end rows. If the first key is
    // smaller than the last, as with diameters 10 to 50, the click sorts descending, and the next
    // click finds 50 before 10 and sorts ascending. Equal end keys sort ascending.
    const bool descending = ToolKey(firstTool, column) < ToolKey(lastTool, column);
    list.SortItems([column, descending](std::intptr_t a, std::intptr_t b) {
        const long long ka = ToolKey(static_cast<int>(a), column);
        const long long kb = ToolKey(static_cast<int>(b), column);
        // Both comparisons are strict, so equal keys never claim to precede each other, as a sort
        // predicate requires.
        return descending ? ka > kb : ka < kb;
    });
}

void CToolCodesDialog::OnTranscodeAscending() {
    const std::string result = TranscodeToolsAscending();
    ui::ListView& list = ListViewItem(kToolCodesList);
    // Rows keep their place and tool number; only their texts are refreshed, so a list sorted by
    // diameter may need sorting again.
    for (int row = 0; row < list.RowCount(); ++row) FillToolRow(row);
    engine::ShowResult("%s", result.c_str());
}

void CToolCodesDialog::OnCommand(int id, ui::Notify code) {
    if (id == kToolCodesList && code == ui::Notify::ColumnClick) {
        SortByColumn(ListViewItem(kToolCodesList).ClickedColumn());
    } else if (id == kToolCodesList && code == ui::Notify::DoubleClicked) {
        EditSelectedTools();
    } else if (id == kTranscodeAscendingButton && code == ui::Notify::Clicked) {
        OnTranscodeAscending();
    } else {
        ui::Dialog::OnCommand(id, code);
    }
}

void RunToolCodes() {
    CToolCodesDialog dialog;
    dialog.DoModal();
}

void ResetToolDialogsState() {
    gTranscodeFrameChoice = 0;
    gSavedApplyInside = 1;
}

}  // namespace app

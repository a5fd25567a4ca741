/*
 * Carries out the document's commands on the job and its layers: the counts and sizes of the Job
 * properties box, the report file, layer visibility and moves, and the polygon conversions of the
 * selection. Many handlers take the same path: a dialog starts from a value the engine holds,
 * anything but OK ends the command, and the accepted value is stored back before the engine call
 * that uses it. The stored value is then the starting point of the next dialog.
 * DocumentJobCommandRows ties the ids to the handlers and disables the conversions when no shown
 * selection exists.
 */
#include <string>

#include "app/commands/command_groups.h"
#include "app/commands/document_job.h"
#include "app/commands/option_bit_commands.h"
#include "app/commands/selection_rule.h"
#include "app/dialogs/dcode_entry.h"
#include "app/dialogs/file_dialogs.h"
#include "app/dialogs/file_filter.h"
#include "app/dialogs/layer_choice_dialog.h"
#include "app/dialogs/layer_set_entry.h"
#include "app/dialogs/value_entry.h"
#include "app/document.h"
#include "app/ui/layer_list.h"
#include "app/ui/main_frame.h"
#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/files.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/fill/f_traces.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/extents.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/step_repeat.h"
#include "engine/polygons/polygon.h"
#include "formats/report_file.h"
#include "platform/core/launch.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"

namespace app {

namespace {

constexpr CommandId kIncludeNetInfoCommand = 33166;
constexpr CommandId kSaveStepRepeatCommand = 33168;
constexpr CommandId kHighResolutionCommand = 33192;

// The masks are separate bits of one option word, so no two commands share a bit. The array is a
// template argument of OptionBitCommandRows and so has to stay a constant with static storage.
constexpr OptionBitCommand kSaveOptions[] = {
    {kIncludeNetInfoCommand, engine::option_offset::gSaveOptions, 0x01},
    {kSaveStepRepeatCommand, engine::option_offset::gSaveOptions, 0x02},
    {kHighResolutionCommand, engine::option_offset::gSaveOptions, 0x08},
};

// Adds up the structure sizes along the chain of blocks, without what the allocator itself takes.
// A null list gives 0, which also ends the recursion into nested lists.
std::uint64_t ListBytes(const engine::ElementBlock* list) {
    std::uint64_t bytes = 0;
    for (const engine::ElementBlock* block = list; block; block = block->next) {
        bytes += sizeof(engine::ElementBlock);
        // A step and repeat block keeps its elements in a nested list, counted once however often
        // it is repeated. The continue keeps the block from also being walked as a list of plain
        // nodes.
        if (block->IsStepRepeat()) {
            bytes += sizeof(engine::StepRepeatBlock) + ListBytes(block->Repeat()->nested);
            continue;
        }
        for (const void* node = block->first; node; node = engine::NextNode(block->kind, node)) {
            switch (block->kind) {
                case engine::kPadKind:
                    bytes += sizeof(engine::PadNode);
                    break;
                case engine::kTraceKind:
                    bytes += sizeof(engine::TraceNode);
                    break;
                case engine::kArcKind:
                    bytes += sizeof(engine::ArcNode);
                    break;
                default:
                    // Whatever is not a pad, trace or arc is taken as a polygon. Polygons differ
                    // in size, so each one is asked for its own; a new kind of element would need
                    // a case above.
                    bytes += static_cast<const engine::Polygon*>(node)->ByteSize();
                    break;
            }
        }
    }
    return bytes;
}

// The text begins with a space because the callers put it straight after "Size:" or "size:".
std::string SizeText(const engine::Segment& box) {
    return engine::FormatText(" %.10g by %.10g", engine::InternalToUser(box.x2 - box.x1),
                              engine::InternalToUser(box.y2 - box.y1)) +
           " " + engine::UnitName();
}

void RunJobProperties(CommandId) {
    ui::MessageBox(JobPropertiesText(), "Job properties", ui::BoxIcon::Information);
}

bool AppendReport(const char* path) {
    // Set before the call because GenerateReport takes no path. The name also becomes the one
    // BrowseReportFile starts from next time.
    formats::gReportFileName = path;
    return formats::GenerateReport();
}

bool ViewReport(const char* path) { return ViewTextFile(path); }

void RunReport(CommandId id) {
    BrowseReportFile(id == kGenerateReportCommand ? AppendReport : ViewReport);
}

void RunOnlyVisibleLayers(CommandId) {
    CLayerListEntry ask("Make Visible Only", engine::IsLayerVisible);
    if (ask.DoModal() != ui::IDOK) return;
    // ShowOnlyLayers takes a plain function pointer, and a lambda that captures doesn't convert to
    // one. A static can be used without a capture; it is assigned anew after each OK, so no
    // earlier choice remains in it.
    static engine::LayerSet chosen;
    chosen = ask.set;
    ShowOnlyLayers(ask.set.ToText().text, [](int layer) { return chosen.Contains(layer); });
}

void RunLayerChoice(CommandId id) {
    const char* caption = id == kMakeLayerActiveCommand    ? "Make Active"
                          : id == kToggleVisibilityCommand ? "Toggle Visibility Of"
                                                           : "Only Active And Visible";
    CLayerChoiceDialog ask(id, caption);
    ask.DoModal();
}

void RunLayerMove(CommandId id) {
    CLayerMoveDialog ask(id);
    if (ask.DoModal() != ui::IDOK) return;
    const engine::LayerMoveMode mode = id == kSwapLayersCommand       ? engine::kSwapLayer
                                       : id == kReplicateLayerCommand ? engine::kReplicateLayer
                                                                      : engine::kTransferLayer;
    // Kept so that the next move dialog starts on the same destination. The source is read from
    // gCurrentLayer below, since the dialog's OnOK has already made the chosen source current.
    engine::gDestinationLayer = ask.destination;
    engine::MoveLayerContentsCommand(mode, engine::gCurrentLayer, ask.destination);
}

void RunTracesToPolygons(CommandId) {
    // The tolerance is an unsigned 32-bit value but the dialog edits an int, so it is capped at
    // kCoordinateLimit before the cast.
    int tolerance = static_cast<int>(
        std::min<std::uint32_t>(engine::gPolygonTolerance, engine::kCoordinateLimit));
    CDimensionEntry ask("Tolerance", &tolerance);
    if (ask.DoModal() != ui::IDOK) return;
    engine::gPolygonTolerance = static_cast<std::uint32_t>(tolerance);
    // The argument picks the conversion: 0 here, 1 for polygons to traces and 2 for swelling.
    engine::ConvertSelectionPolygons(0);
}

void RunPolygonsToTraces(CommandId) {
    int dcode = engine::gOptions.gNewElementDCode();
    CDCodeEntry ask(&dcode, "D Code for F traces", true);
    if (ask.DoModal() != ui::IDOK) return;
    engine::gOptions.gNewElementDCode() = dcode;
    // The conversion runs only when the outline aperture could be ensured. The chosen D code stays
    // the one for new elements either way.
    if (engine::EnsurePolygonOutlineAperture(dcode, 1, -1)) engine::ConvertSelectionPolygons(1);
}

void RunSwellPolygons(CommandId) {
    // The dialog edits a copy, so cancelling leaves gSwellAmount as it was.
    int distance = engine::gSwellAmount;
    CDistanceEntry ask("Swell", &distance);
    if (ask.DoModal() != ui::IDOK) return;
    engine::gSwellAmount = distance;
    engine::ConvertSelectionPolygons(2);
}

void UpdateNeedsShownSelection(CommandId, CommandState& state) {
    state.enabled = HasShownSelection();
}

}  // namespace

engine::Segment ExtentOfShownData() {
    engine::Segment box;
    engine::LayersExtent(box, engine::IsLayerVisible, true, false, false);
    return box;
}

std::uint64_t DatabaseBytes() {
    std::uint64_t bytes = 0;
    for (int bank : {engine::kUnselectedBank, engine::kSelectedBank}) {
        // Layer numbers start at 1 and the highest one is included, here and in the other layer
        // loops.
        for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer)
            bytes += ListBytes(engine::gBanks[bank][layer]);
    }
    return bytes;
}

std::string JobPropertiesText() {
    std::uint64_t pads = 0, traces = 0, arcs = 0, polygons = 0;
    unsigned layers = 0;
    for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
        if (!engine::LayerHasElements(layer)) continue;
        ++layers;
        pads += engine::gElementCounts[layer][engine::kPadKind];
        traces += engine::gElementCounts[layer][engine::kTraceKind];
        arcs += engine::gElementCounts[layer][engine::kArcKind];
        polygons += engine::gElementCounts[layer][engine::kPolygonKind];
    }
    // Arcs are counted among the traces as well: 10 straight traces and 3 arcs read "13 traces (3
    // arcs)". The casts are there because %llu needs exactly unsigned long long, which uint64_t is
    // not on every platform.
    std::string text = engine::FormatText(
        "%llu traces (%llu arcs), %llu pads, %llu polygons in %u layer(s)\nSize:",
        static_cast<unsigned long long>(traces + arcs), static_cast<unsigned long long>(arcs),
        static_cast<unsigned long long>(pads), static_cast<unsigned long long>(polygons), layers);
    // This size covers the visible layers only, while the counts above take in hidden layers too.
    text += SizeText(ExtentOfShownData());
    // The current layer gets a size of its own only when it is visible and more than one layer
    // holds elements.
    if (layers > 1 && engine::IsLayerVisible(engine::gCurrentLayer)) {
        engine::Segment box;
        engine::LayerExtent(box, engine::gCurrentLayer, true, false);
        text += engine::FormatText("\nLayer %d size:", engine::gCurrentLayer) + SizeText(box);
    }
    const std::uint64_t bytes = DatabaseBytes();
    // The total is capped before it is narrowed to 32 bits: 5 GiB is shown as just under 4 GiB,
    // where a bare cast would wrap round to 1 GiB.
    text += "\nInternal database uses " + engine::FormatByteCount(static_cast<std::uint32_t>(
                                              std::min<std::uint64_t>(bytes, UINT32_MAX)));
    return text;
}

bool BrowseReportFile(bool (*fn)(const char* path)) {
    CFileBrowse dialog("Report File", formats::gReportFileName.c_str(),
                       BuildFileFilter(false, {{"Text Files", "*.txt"}}).c_str(), false);
    return RunFileDialogForEach(dialog, fn, true);
}

bool ViewTextFile(const std::string& path) {
    if (platform::OpenInTextEditor(path)) return true;
    engine::ShowErrorBox(engine::FormatText("Cannot start a text editor for '%s'", path.c_str()));
    return false;
}

void ShowOnlyLayers(const std::string& setText, bool (*inSet)(int layer)) {
    // Each layer is set either way, so layers outside the set are hidden in the same pass. The
    // redraw is asked for once, after the loop, when all the flags are final.
    for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer)
        engine::SetLayerVisible(layer, inSet(layer), true);
    engine::RedrawViewIfPending();
    engine::ShowStatus("Layer(s) %s visible", setText.c_str());
}

bool ChooseDCodeAndRun(int dcode, void (*onOk)(), const char* caption) {
    // The dialog writes to this function's own copy of dcode, so the caller's value doesn't
    // change.
    CDCodeEntry ask(&dcode, caption, true);
    if (ask.DoModal() != ui::IDOK) return false;
    // The D code has to be defined before onOk runs: onOk gets no argument and can find the choice
    // only through what the definition left behind, such as gLastDefinedSlot.
    if (!engine::DefineDCodeChecked(dcode)) return false;
    if (onOk != nullptr) onOk();
    return true;
}

CLayerMoveDialog::CLayerMoveDialog(CommandId id) : ui::Dialog(kTemplate), id_(id) {}

bool CLayerMoveDialog::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetText(id_ == kSwapLayersCommand       ? "Swap Layers"
            : id_ == kReplicateLayerCommand ? "Replicate Layer"
                                            : "Transfer Layer");
    CLayerComboBox(ComboItem(kSourceCombo)).Fill(false, engine::gCurrentLayer, 1);
    CLayerComboBox(ComboItem(kDestinationCombo)).Fill(false, engine::gDestinationLayer, 1);
    return true;
}

void CLayerMoveDialog::OnOK() {
    // Row 0 stands for layer 1, so row 4 gives layer 5, and a row of -1 for no choice gives 0.
    // This holds only while the combos are filled from layer 1 without gaps.
    source = 1 + ComboItem(kSourceCombo).GetCurSel();
    destination = 1 + ComboItem(kDestinationCombo).GetCurSel();
    // Returning without EndDialog keeps the dialog open until both choices are data layers.
    if (!engine::IsDataLayer(source) || !engine::IsDataLayer(destination)) return;
    // Done before the dialog ends because RunLayerMove takes the source from gCurrentLayer. A
    // source that is already current is not set again.
    if (source != engine::gCurrentLayer) engine::MakeLayerCurrent(source);
    EndDialog(ui::IDOK);
}

CommandRows DocumentJobCommandRows() {
    // The rows of the save options come first and the others are appended. Swap has a row of its
    // own because its id, 32843, lies far from Transfer and Replicate, 33159 and 33160. The two
    // report ids are also kept apart: a range from 33006 to 33029 would take in Job properties,
    // 33024.
    CommandRows rows = OptionBitCommandRows<kSaveOptions>();
    rows.insert(
        rows.end(),
        {
            {kJobPropertiesCommand, kJobPropertiesCommand, RunJobProperties, nullptr},
            {kGenerateReportCommand, kGenerateReportCommand, RunReport, nullptr},
            {kViewReportCommand, kViewReportCommand, RunReport, nullptr},
            {kOnlyVisibleLayersCommand, kOnlyVisibleLayersCommand, RunOnlyVisibleLayers, nullptr},
            {kMakeLayerActiveCommand, kOnlyActiveVisibleCommand, RunLayerChoice, nullptr},
            {kSwapLayersCommand, kSwapLayersCommand, RunLayerMove, nullptr},
            {kTransferLayerCommand, kReplicateLayerCommand, RunLayerMove, nullptr},
            {kTracesToPolygonsCommand, kTracesToPolygonsCommand, RunTracesToPolygons,
             UpdateNeedsShownSelection},
            {kPolygonsToTracesCommand, kPolygonsToTracesCommand, RunPolygonsToTraces,
             UpdateNeedsShownSelection},
            {kSwellPolygonsCommand, kSwellPolygonsCommand, RunSwellPolygons,
             UpdateNeedsShownSelection},
        });
    return rows;
}

}  // namespace app

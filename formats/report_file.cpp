/*
 * Appends titled sections to a text file the user chose, and builds the job report as one such
 * section. The writers test gReportStream, which is non-null just while a section is open, so
 * callers print without asking whether a report exists. GenerateReport opens the section, prints
 * formats and layers, clears the aperture flags, lets the D-code table mark the slots it lists and
 * then prints the marked ones again by size. That order matters because the flags carry the
 * selection from one table to the next.
 */
#include "formats/report_file.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdlib>
#include <string>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/thermal.h"
#include "engine/apertures/tool_table.h"
#include "engine/apertures/transcoding.h"
#include "engine/core/files.h"
#include "engine/core/program_options.h"
#include "engine/core/timers.h"
#include "engine/core/units.h"
#include "engine/job/element_database.h"
#include "engine/job/extents.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/load_driver.h"

namespace formats {

std::string gReportFileName;
std::FILE* gReportStream = nullptr;

namespace {

using engine::ApertureSlot;

constexpr int kSectionRule = 65;
constexpr int kDCodeTableRule = 43;
constexpr int kToolTableRule = 25;

// Takes 64 bits so that the side of an extent can be longer than 32 bits hold: a box from
// -2,000,000,000 to 2,000,000,000 is 4,000,000,000 units wide.
double ToUser(int64_t v) { return static_cast<double>(v) / engine::gUnitsPerUserUnit; }

// The three bytes are flags, integer digits and decimals: {0x03, 2, 4} prints as "2.4, Leading
// zeros suppressed, Absolute, English".
void ReportFormatLine(const char* name, const std::array<uint8_t, 3>& format) {
    ReportPrintf("%s format: %d.%d, %s zeros suppressed, %s, %s\n", name, format[1], format[2],
                 (format[0] & 0x01) ? "Leading" : "Trailing",
                 (format[0] & 0x02) ? "Absolute" : "Incremental",
                 (format[0] & 0x04) ? "Metric" : "English");
}

// Layer numbers start at 1 and gHighestLayerShown is included. GenerateReport asks this first, so
// that an empty job gets "No data" in place of titles without rows.
bool AnyVisibleLayerWithElements() {
    for (int layer = 1; layer <= engine::gHighestLayerShown; ++layer) {
        if (engine::LayerIsVisibleWithElements(layer)) return true;
    }
    return false;
}

void ReportLayerTable() {
    ReportBoxedTitle("Layer Traces (Arcs) Pads   Polys  Size              Name", kSectionRule);
    engine::LayerIterator it;
    it.Start();
    while (it.NextVisibleWithElements()) {
        const int layer = it.current;
        engine::Segment box;
        engine::LayerExtent(box, layer, true, true);
        const uint32_t* counts = engine::gElementCounts[layer];
        ReportPrintf("%-5d %-6u %-6u %-6u %-6u %-8g %-8g %s (%s) %c%c B%d\n", layer,
                     engine::LayerTraceCount(layer), counts[engine::kArcKind],
                     counts[engine::kPadKind], counts[engine::kPolygonKind],
                     ToUser(int64_t{box.x2} - box.x1), ToUser(int64_t{box.y2} - box.y1),
                     engine::LayerNameOf(layer), engine::LayerTypeCodeOf(layer),
                     engine::IsLayerNegative(layer) ? 'N' : 'P',
                     engine::IsLayerScratch(layer) ? 'S' : 'P', engine::BoardLayerOf(layer));
    }
    ReportRule(kSectionRule);
}

// "%5d  %c %s": the D code, the shape letter and the rest of its description.
void ReportDCodeDescription(const ApertureSlot& slot) {
    char description[engine::kApertureDescriptionSize];
    engine::DescribeAperture(description, &slot.shape);
    ReportPrintf("%5d  %c %s", slot.dcode, description[0], description + 1);
}

// The used D codes with their counts. Sets unmapped when an undefined one is
// in use and tools when an NC tool is; flags the others with 0x0020.
bool ReportUsedDCodes(bool& unmapped, bool& tools) {
    bool any = false;
    engine::DCodeIterator it = engine::DCodeIterator::StartAt(0);
    while (it.NextUsed()) {
        ApertureSlot& slot = *it.current;
        // The title waits for the first used slot, so a job with no apertures in use gets neither
        // title nor rule, and the false result makes GenerateReport skip the tables that follow.
        if (!any) {
            ReportBoxedTitle(
                " D       X      Y         COUNTS\n Code    Size   Size    Traces (Arcs) Pads",
                kDCodeTableRule);
            any = true;
        }
        ReportDCodeDescription(slot);
        // The first number includes the arcs and the second repeats them alone: 40 traces and 5
        // arcs print as 45 and 5.
        ReportPrintf("  %-6u %-6u %-6u", slot.traceUses + slot.arcUses, slot.arcUses, slot.padUses);
        const engine::ApertureShape& shape = slot.shape;
        switch (shape.type) {
            case engine::kThermalShape:
                if (shape.thermal != nullptr) {
                    ReportPrintf("   inner=%.10g, %d cuts at %g degrees",
                                 ToUser(shape.thermal->inner), shape.thermal->cuts,
                                 shape.thermal->angle);
                }
                break;
            case engine::kUndefinedShape:
                ReportPuts("   *** UNMAPPED ***");
                unmapped = true;
                break;
            case engine::kCustomShape: {
                const engine::CustomAperture custom = engine::CustomOf(shape);
                if (!custom.IsNull()) ReportPrintf("   %s", custom.Name().c_str());
                break;
            }
            case engine::kRoundedRectangleShape:
                ReportPrintf("   radius=%.10g", ToUser(shape.extra));
                break;
            case engine::kNcToolShape:
                tools = true;
                break;
            default:
                break;
        }
        ReportNewLine();
        // The mark selects the slot for the table ordered by size. Undefined shapes are left out,
        // and NC tools too, since they get a table of their own. The assignment replaces the
        // slot's other flags rather than adding to them.
        if (shape.type != engine::kUndefinedShape && shape.type != engine::kNcToolShape) {
            slot.flags = engine::kSlotMarked;
        }
    }
    if (any) ReportRule(kDCodeTableRule);
    return any;
}

void ReportApertureSizeOrder() {
    // Relies on the marks ReportUsedDCodes has just set; with none, as in a job that uses NC tools
    // alone, no title appears.
    const std::vector<ApertureSlot*> sorted = SortedApertureList(engine::kSlotMarked);
    if (sorted.empty()) return;
    ReportBoxedTitle("  ***Ordered by size***", kDCodeTableRule);
    for (const ApertureSlot* slot : sorted) {
        ReportDCodeDescription(*slot);
        ReportNewLine();
    }
    ReportRule(kDCodeTableRule);
}

void ReportToolTable() {
    ReportBoxedTitle(" Tool    Size   HOLES", kToolTableRule);
    for (int tool = 1; tool <= engine::kToolCount; ++tool) {
        const uint32_t holes = engine::ToolHoleCount(tool);
        if (holes == 0) continue;
        const uint8_t type = engine::ToolTypes[tool];
        // An unset type has no letter of its own.
        const char letter = type < 4 ? engine::ToolTypeLetters[type] : '?';
        ReportPrintf("%5d  %c %-7g%-6u\n", tool, letter, ToUser(engine::ToolSizes[tool]), holes);
    }
    ReportRule(kToolTableRule);
}

}  // namespace

void ResetReportFileState() {
    // A section still open is cut off here: the file is closed without the closing rule or a
    // status message.
    if (gReportStream != nullptr) std::fclose(gReportStream);
    gReportStream = nullptr;
    gReportFileName.clear();
}

void InstallReportFileHooks() {
    engine::OpenOrCloseReportHook.Set(
        [](bool open, const char* text) { return OpenOrCloseReport(open, text); });
    engine::ReportPutsHook.Set([](const char* text) { ReportPuts(text); });
    engine::OperationLabelHook.Set([] { return CurrentInputFileName(nullptr); });
}

// ---- Sections -----------------------------------------------------------------------------------

bool OpenOrCloseReport(bool open, const char* text) {
    if (open) {
        // Sections don't nest and aren't counted: opening within an open one adds no header, and
        // the first close ends it for everyone.
        if (gReportStream != nullptr) return true;
        if (gReportFileName.empty()) return false;
        gReportStream = engine::OpenFileOrComplain(gReportFileName.c_str(), "at");
        if (gReportStream == nullptr) return false;
        ReportPrintf("\n\n   ---- %s ----   %s\n", text ? text : "",
                     engine::CurrentTimeText().c_str());
        return true;
    }
    if (gReportStream == nullptr) {
        if (text != nullptr) engine::ShowStatus("%s", text);
        engine::ClearStatus();
        return false;
    }
    // The rule has to be written before gReportStream is cleared, since ReportRule writes nothing
    // without it. Clearing comes before the close, so the section counts as closed even when
    // closing the file fails.
    ReportRule(kSectionRule);
    std::FILE* stream = gReportStream;
    gReportStream = nullptr;
    engine::CloseFileOrComplain(gReportFileName.c_str(), stream);
    if (text != nullptr)
        engine::ShowStatus("%s. Report added to '%s'", text, gReportFileName.c_str());
    return true;
}

void ReportPrintf(const char* fmt, ...) {
    if (gReportStream == nullptr) return;
    va_list args;
    va_start(args, fmt);
    const std::string text = engine::FormatTextV(fmt, args);
    va_end(args);
    std::fputs(text.c_str(), gReportStream);
}

void ReportPuts(const char* text) {
    if (gReportStream != nullptr && text != nullptr) std::fputs(text, gReportStream);
}

void ReportNewLine() { ReportPuts("\n"); }

void ReportRule(int n) {
    // A negative width would turn into a huge string length in the cast below; 0 gives an empty
    // line.
    if (gReportStream == nullptr || n < 0) return;
    std::string rule(static_cast<std::size_t>(n), '-');
    rule += '\n';
    ReportPuts(rule.c_str());
}

void ReportBoxedTitle(const char* title, int width) {
    ReportNewLine();
    ReportRule(width);
    ReportPuts(title);
    ReportNewLine();
    ReportRule(width);
}

// ---- The job report
// -------------------------------------------------------------------------------

bool GenerateReport() {
    const std::string title = engine::FormatText("%s Report", kReportApplicationTitle);
    if (!OpenOrCloseReport(true, title.c_str())) return false;
    ReportPrintf("File: %s\nUnits = %s\n", gReportFileName.c_str(), engine::UnitName());
    ReportFormatLine("Gerber", engine::gOptions.gGerberInputFormat().Bytes());
    ReportFormatLine("Drill", engine::gOptions.DrillFormat().Bytes());
    if (!AnyVisibleLayerWithElements()) {
        ReportPuts("No data\n");
        OpenOrCloseReport(false, "Done");
        return true;
    }
    ReportLayerTable();
    // Marks left by an earlier report would otherwise stay and bring apertures no longer in use
    // into the size table.
    engine::ClearAllApertureFlags();
    bool unmapped = false;
    bool tools = false;
    if (ReportUsedDCodes(unmapped, tools)) {
        ReportApertureSizeOrder();
        if (tools) ReportToolTable();
    }
    // \x07 is the bell character. The escape takes in hex digits as long as they follow and ends
    // here because U is not one; a message starting with A to F would be misread.
    OpenOrCloseReport(false, unmapped ? "\x07Unmapped D Codes found" : "Done");
    return true;
}

std::vector<ApertureSlot*> SortedApertureList(uint16_t flagMask) {
    std::vector<ApertureSlot*> slots;
    engine::DCodeIterator it = engine::DCodeIterator::StartAt(0);
    while (it.NextWithFlags(flagMask)) slots.push_back(it.current);
    std::stable_sort(slots.begin(), slots.end(), [](const ApertureSlot* a, const ApertureSlot* b) {
        return CompareApertureSize(a, b) < 0;
    });
    return slots;
}

// Compares with < instead of subtracting, so large extents can't overflow. An oblong of 50 by 20
// counts as 50 and sorts after a square of 40; equal sizes fall back to the D code, which gives
// the list one fixed order.
int CompareApertureSize(const ApertureSlot* a, const ApertureSlot* b) {
    const auto larger = [](const ApertureSlot* s) {
        const engine::ApertureExtent e = s->shape.Extent();
        return std::max(std::llabs(e.width), std::llabs(e.height));
    };
    const long long sa = larger(a);
    const long long sb = larger(b);
    if (sa != sb) return sa < sb ? -1 : 1;
    if (a->dcode != b->dcode) return a->dcode < b->dcode ? -1 : 1;
    return 0;
}

}  // namespace formats

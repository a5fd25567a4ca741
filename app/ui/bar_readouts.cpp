/*
 * Formats engine values as the texts of the bars and the status pane, and holds the
 * special-selection index. Read-out numbers pass through TrimmedFixed, with the decimals chosen by
 * unit. For a picked element, ShowElementStatus first makes its D code, layer and attribute
 * current and then shows the line ElementStatusText builds.
 */
#include "app/ui/bar_readouts.h"

#include <cmath>
#include <cstdio>

#include "app/ui/net_filter.h"
#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_operations.h"
#include "engine/polygons/outline.h"
#include "engine/polygons/polygon.h"

namespace app {

std::uint8_t gSpecialSelection = 0;

std::string TrimmedFixed(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text(buffer);
    // Zeros are cut only behind a decimal point, so "100" made with no decimals keeps its zeros.
    // With four decimals 1.25 gives "1.25" and 2 gives "2.".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
    }
    return text;
}

std::string FormatZoomText(double zoom) { return TrimmedFixed(zoom, 4); }

std::string FormatReadoutValue(double userValue, int unitIndex) {
    const int decimals = unitIndex == 1 ? 3 : unitIndex == 3 ? 5 : 6;
    return TrimmedFixed(userValue, decimals);
}

CoordinateReadouts FormatCoordinateReadouts(engine::Point offset, bool polar) {
    const int unit = engine::CurrentUnitIndex();
    const double dx = static_cast<double>(offset.x) / engine::gUnitsPerUserUnit;
    const double dy = static_cast<double>(offset.y) / engine::gUnitsPerUserUnit;
    if (!polar) return {FormatReadoutValue(dx, unit), FormatReadoutValue(dy, unit)};
    // The angle can use the raw offset because both axes share one scale. It runs from -180 to 180
    // degrees: (0, -5) reads "-90." and a zero offset "0.", each followed by the degree sign.
    const double degrees =
        std::atan2(static_cast<double>(offset.y), static_cast<double>(offset.x)) *
        57.29577951308232;
    return {FormatReadoutValue(std::hypot(dx, dy), unit), TrimmedFixed(degrees, 3) + "\u00B0"};
}

const std::vector<std::string>& SpecialSelectionItems() {
    // The position in this list is the index SpecialSelectionKindMask switches on, and the number
    // of items must equal kSpecialSelectionCount. An item inserted in the middle shifts the
    // meaning of those behind it.
    static const std::vector<std::string> items = {
        "Any    (U)",  "Pads    (P)", "Traces    (T)", "Arcs",      "Polygons",
        "Orthogonals", "Verticals",   "Horizontals",   "45-Degree", "Non-Orthogonals",
        "Shape C",     "Shape S",     "Shape R",       "Shape O",   "Shape Q",
        "Shape D",     "Shape H",     "Shape T",       "Shape E",   "Shape N",
        "Shape M",     "Shape F",     "Shape ?",
    };
    return items;
}

int SpecialSelectionKindMask(int index) {
    // The mask is a coarse first cut. Traces (2), Arcs (3) and the direction items (5 to 9) all
    // give 2, and the shapes from 10 on give 31 like "Any", so the finer test has to be made
    // elsewhere.
    switch (index) {
        case 1:
            return 1;
        case 2:
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            return 2;
        case 4:
            return 16;
        default:
            return 31;
    }
}

int SpecialSelectionKindMask() { return SpecialSelectionKindMask(gSpecialSelection); }

void SetSpecialSelection(int index) {
    // Checked before the narrowing cast, which would turn -1 into 255. A refused index leaves the
    // old choice in place.
    if (index < 0 || index >= kSpecialSelectionCount) return;
    gSpecialSelection = static_cast<std::uint8_t>(index);
}

std::string ApertureLabel(const engine::ApertureShape* shape) {
    if (shape == nullptr) return std::string();
    // The description starts with the letter; its sizes follow in columns.
    const std::string description = engine::DescribeApertureText(*shape);
    if (description.empty()) return std::string();
    std::string sizes = description.substr(1);
    const std::size_t first = sizes.find_first_not_of(' ');
    // A description of nothing but the letter has no first non-blank, and substr would throw on
    // npos. Blanks at both ends go, those between the sizes stay: "R   0.0100 0.0200 " becomes "R
    // 0.0100 0.0200".
    sizes = first == std::string::npos ? std::string() : sizes.substr(first);
    while (!sizes.empty() && sizes.back() == ' ') sizes.pop_back();
    return std::string(1, description[0]) + " " + sizes;
}

namespace {

std::string Pair(const engine::Point& p) { return engine::FormatUserPair(p.x, p.y); }

}  // namespace

std::string ElementStatusText(const engine::ElementRegister& element) {
    switch (element.kind) {
        case engine::kPadKind:
            return "Pad: " + Pair(element.segment.Start());
        case engine::kTraceKind:
            return "Trace: " + Pair(element.segment.End()) + ";   " + Pair(element.segment.Start());
        case engine::kArcKind: {
            const engine::ArcRecord& arc = element.arc;
            std::string text = arc.IsFullCircle() ? "Circle" : "Arc";
            text +=
                ": Center=" + Pair(arc.centre) + " Radius=" + engine::FormatUserValue(arc.radius);
            if (!arc.IsFullCircle()) {
                const engine::Segment ends = engine::ArcEndpoints(arc);
                text += " " + Pair(ends.End()) + ";   " + Pair(ends.Start());
            }
            return text;
        }
        case engine::kPolygonKind: {
            const engine::Polygon* polygon = element.polygon;
            const engine::Outline* boundary = polygon != nullptr ? polygon->first : nullptr;
            // Returning here keeps the unsigned subtraction below from wrapping on a polygon
            // without outlines.
            if (boundary == nullptr) return "Polygon: 0 vertices.";
            // The first outline is the boundary and the rest are holes: three outlines give
            // "Outer=" before the vertex count and " Holes=2" at the end. Vertices and arcs are
            // those of the boundary alone.
            const std::uint32_t holes = polygon->OutlineCount() - 1;
            const bool arcs = (boundary->flags & engine::kOutlineHasArcs) != 0;
            std::string text = "Polygon: ";
            if (holes > 0) text += "Outer=";
            text += std::to_string(boundary->VertexCount()) +
                    " vertices. Arcs=" + engine::YesNoWord(arcs);
            if (holes > 0) text += " Holes=" + std::to_string(holes);
            return text;
        }
        default:
            return std::string();
    }
}

void ShowElementStatus(const engine::ElementRegister* element) {
    // Nothing picked changes nothing: D code, layer, net filter and status text all stay.
    if (element == nullptr || element->kind == engine::kNoKind) return;
    engine::SetCurrentDCodeOfElement(element);
    // Layers count from 1; an element with layer 0 leaves the current layer as it is.
    if (element->layer >= 1) engine::MakeLayerCurrent(static_cast<int>(element->layer));
    gAttributeFilter = element->attribute;
    gAttributeFilterChanged = 1;
    engine::SetStatusPaneText(ElementStatusText(*element).c_str());
}

}  // namespace app

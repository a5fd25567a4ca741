// The texts the frame's bars show: the zoom, the cursor read-outs in
// Cartesian or polar form, the items of the special-selection combo and the
// current aperture's label.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry/point.h"

namespace engine {
struct ApertureShape;
struct ElementRegister;
}  // namespace engine

namespace app {

// A number with its trailing zeros removed; the decimal point stays ("1.").
std::string TrimmedFixed(double value, int decimals);

// The Screen bar's zoom: four decimals, trailing zeros removed.
std::string FormatZoomText(double zoom);

// A length in user units as the read-outs show it: 3 decimals in mil, 5 in
// mm, 6 in inch and cm.
std::string FormatReadoutValue(double userValue, int unitIndex);

struct CoordinateReadouts {
    std::string first;   // X, or the distance in polar form
    std::string second;  // Y, or the angle in degrees with the degree sign
};
// The read-outs of the offset (dx, dy) in internal units from the origin
// shown (the relative origin, or 0, 0).
CoordinateReadouts FormatCoordinateReadouts(engine::Point offset, bool polar);

// The special-selection criteria, in index order ("Any    (U)" ... "Shape ?").
const std::vector<std::string>& SpecialSelectionItems();
inline constexpr int kSpecialSelectionCount = 23;

// The special-selection index (0 "Any"), read by SpecialSelectionKindMask.
extern std::uint8_t gSpecialSelection;
// The element kinds the index lets the selection take (pads 1, traces and
// arcs 2, polygons 16; 31 for any kind).
int SpecialSelectionKindMask(int index);
int SpecialSelectionKindMask();
// Stores the index; the combo follows at the next idle update. An index
// outside the list is ignored.
void SetSpecialSelection(int index);

// "R 0.0100 0.0200": the shape's letter and its sizes; empty for null.
std::string ApertureLabel(const engine::ApertureShape* shape);

// The status line of an element: "Pad: " and its point; "Trace: " and its
// second then first point; "Circle" or "Arc" with centre, radius (and a
// partial arc's end points); "Polygon: " with its vertices, arcs and holes.
std::string ElementStatusText(const engine::ElementRegister& element);

// An element picked: its D code and layer become current, the net filter
// takes its attribute word, and the status pane shows ElementStatusText.
void ShowElementStatus(const engine::ElementRegister* element);

}  // namespace app

// Fills every polygon on gPolygonList, holes excluded, with rows of parallel
// traces drawn with a single aperture; also runs the polygon search for the
// commands that work on polygons.
#pragma once

#include <cstdint>

#include "engine/geometry/polygon_node.h"

namespace engine {

// RunFillEngine modes.
inline constexpr int kFillModeSearch = 2;  // polygons of the apply range inside the window, grouped
inline constexpr int kFillModeMethod = 5;  // the method fill (not built: only frees the list)
inline constexpr int kFillModeHpgl = 11;   // fill the list with gTargetDCode on the current layer
inline constexpr int kFillModeFree = 100;  // free the list

// The hatch angles of the mode-11 fill in degrees: the rows run at the first
// angle; a second angle other than 0 adds a pass at first + second (a cross
// hatch) when the rows do not overlap. State of the HPGL read, set through
// FillCollectedOutlines; never taken from or written to the settings record.
extern double gFillHatchAngle;
extern double gFillCrossAngle;

// Every mode but 11 first frees gPolygonList; mode 100 does only that. Mode
// 11 groups and fills the list. Mode 2 and the values other than 5 search
// the polygons of the apply layer range (mode 2 inside the apply window) and
// leave the list for the caller: grouped for values below 4, only normalised
// from 4 up; an open outline gives the warning "Open polygon found at %s".
// Drawing is suspended and gInsertionBank restored around every call.
// Errors while a polygon is filled leave the caller's work section.
void RunFillEngine(int mode, uint16_t flags, int32_t minimumSpan);

// The HPGL reader's fill of the outlines it collected: gTargetDCode = dcode,
// the row spacing and hatch angles of its fill type, mode 11 with flags 16
// (no clearances), then mode 100.
void FillCollectedOutlines(int dcode, int32_t rowSpacing, double firstAngle, double secondAngle,
                           int32_t minimumSpan);

// The fill aperture: the D code's slot found or defined; width = size X of
// its shape. A half width of 0 reports error 11 "Can't fill with D Code %d".
bool SelectFillDCode(int dcode);
// Each top-level node filled with its holes and islands, at the hatch angle
// and, for a cross hatch, again at the second angle; the new elements merged.
void FillPolygons();
// One top-level node: obstacles collected unless flags bit 16, the rows
// filled, outlines drawn when asked. An error frees the polygon's work
// tables and leaves the work section with its code.
void FillPolygonNode(PolygonNode* node);

// Operations of the engine that nothing calls.
// Defines the D code as a round aperture, asking before a used D code changes.
bool DefineRoundDCode(int dcode, int32_t diameter);
// The layer is visible and its board layer number is the board-layer cursor.
bool IsVisibleBoardLayer(int32_t layer);
// 10 to the power 4 - n (0 for n above 4).
int64_t DecimalScale(int n);

void ResetFillEngineState();

}  // namespace engine

// Selection by the tools: at a click, in a frame, along a chain, by layer and
// over everything shown, each filtered by the special selection. Every
// selection change is one undo step that moves the elements back.
#pragma once

#include <cstdint>

#include "engine/geometry/segment.h"

namespace app {

// Set while a frame selects trace ends for Stretch Traces.
extern std::uint8_t gStretchFrameMode;

// Modes: 0 a new selection, 1 added to it, -1 taken from it.

// The element nearest the mouse point (atMouse) or the cursor selected or
// deselected; activate makes it the active element.
void SelectAtClick(int mode, bool atMouse, bool activate);
// The chain of traces and arcs starting at the cursor, with or without branching.
void SelectChainTool(int mode, bool branching);
// The elements of the visible layers inside the frame; stretch selects the
// trace ends inside it for Stretch Traces. Returns the count.
std::uint32_t SelectInFrame(int mode, const engine::Segment& frame, bool stretch);
// The elements of every visible layer of the apply range passing the window
// (null: none) and the filter, moved into (mode >= 0) or out of the
// selection. Returns the count.
std::uint32_t SelectByFilter(int mode, bool allApertures, const engine::Segment* window,
                             bool stretch, bool (*filter)());
// The special selection's test of gCurrentElement: the net filter, then the
// kind or the aperture shape of the index chosen in the Selection bar.
bool SpecialSelectionFilter();
// With exactly one selected element it becomes the active element, else
// the active element is cleared.
void ActivateSoleSelected();
// Layers bar Select > Add / Remove: the layer's elements passing the
// special selection selected (1), deselected (-1) or newly selected (0).
int SelectLayerElements(int mode, int layer);

// A click of a frame tool: the rubber band's frame when it was dragged at
// least gMinDragPixels on both axes, else a click at the cursor. True when a
// frame action ran.
bool FrameToolClick();

}  // namespace app

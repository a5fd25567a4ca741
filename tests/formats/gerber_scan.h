#pragma once
// An independent, deliberately simple count of what an RS-274X file draws, for
// checking the reader on real files: flashes, strokes (straight and circular
// draws outside regions), region contours, multiplied by the step-and-repeat
// in force, and the box of every flash, draw end and contour vertex in the
// internal units of an inch job. It follows the reader's documented rules for
// what becomes an element (zero-length draws become pads, a flash on the last
// mark with the same aperture is dropped) and knows nothing of apertures.
#include <cstdint>
#include <string>

#include "engine/geometry/segment.h"

namespace scantest {

struct GerberScan {
    uint64_t pads = 0;
    uint64_t strokes = 0;  // traces and arcs together
    uint64_t polygons = 0;
    bool hasArcs = false;       // the box of arcs is wider than their ends
    bool understood = true;     // false: the file uses something the scan does not follow
    std::string notUnderstood;  // what that was
    engine::Segment box = engine::EmptyBox();
};

// Scans the file's text.
GerberScan ScanGerber(const std::string& text);

}  // namespace scantest

// What the HPGL reader draws: segments, arcs and circles with the pen's
// aperture, and labels through the vector-font renderer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry/arc.h"
#include "engine/geometry/point.h"

namespace formats {

// Whether an arc command cuts its arc into chords, and of what angle (radians).
struct HpglChords {
    bool cut = false;
    double angle = 0.0;
};

// The pen's aperture, prepared at the first drawing after a pen was selected
// or its width changed: D code pen + first new D code - 1, defined as a round
// aperture of the pen's width with option 0x10 (a failed definition cancels
// the read), then made the loader's current D code. False when no pen is
// selected: nothing is drawn then.
bool PrepareHpglPen();

// A segment with the pen; a zero-length one is a pad with option 0x04 and
// nothing otherwise.
void DrawHpglSegment(const engine::Point& a, const engine::Point& b);

// The optional chord parameter of an arc command for an arc of the radius
// (internal units): in degrees (0.5 to 180, else ignored) in tolerance mode 0,
// a deviation distance d in user units in mode 1 (angle 2 acos((r - |d|) / r),
// the cosine's argument kept within -1..1). An accepted angle becomes the
// chord angle of later polygon fills.
HpglChords HpglChordsFor(bool given, double value, int32_t radius);

// p turned about the centre by the sweep (degrees, counter-clockwise); false
// when the result leaves the coordinate range.
bool TurnAboutCentre(const engine::Point& centre, const engine::Point& p, double sweep,
                     engine::Point& out);
// The clockwise arc record of the arc from start about the centre by the
// sweep (a full circle for 360 degrees or more); false for a radius or sweep
// of 0, or an arc too short to have distinct ends.
bool MakeHpglArc(const engine::Point& centre, const engine::Point& start, double sweep,
                 engine::ArcRecord& arc);
// The arc drawn with the pen: as an arc, or as chords when asked.
void DrawHpglArc(const engine::Point& centre, const engine::Point& start, double sweep,
                 const HpglChords& chords);
// The vertices of the arc cut into chords of the angle, in drawing order,
// without the start.
void HpglArcChordPoints(const engine::Point& centre, const engine::Point& start, double sweep,
                        double angle, std::vector<engine::Point>& out);

// The label through the vector-font renderer (font 0) with the label
// settings, from the current position; with option 0x08 in a round aperture
// of the height / 14 (a multiple of 10 units, found or created from first new
// D code + 100), otherwise the pen's. movePosition: the position becomes the
// label's end and the label origin the line start. A failing renderer
// cancels the read.
void DrawHpglLabel(const std::string& text, uint8_t originMode, bool movePosition);

}  // namespace formats

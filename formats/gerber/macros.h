// Aperture macros: the macro list of the file being read and the interpreter
// that turns a macro's primitives into a custom aperture.
//
// Primitive codes (after the code, the exposure: non-zero paint, zero clear;
// codes 6 and 7 always paint). Lengths are in the definition unit, angles in
// degrees counter-clockwise, every rotation about the macro's origin:
//
//   0        comment (a tagged comment "---QVXenv:" holds a primitive)
//   1        circle: diameter, centre x, y [, rotation]
//   2, 20    line with square ends: width, start x, y, end x, y, rotation
//   120      line with round ends: as 20
//   3        nothing
//   4        outline: n, n + 1 points (the last closes), rotation
//   5        regular polygon: n (3..12), centre x, y, diameter of the
//            circumscribed circle, rotation (the first vertex lies at it)
//   6        moire: centre x, y, outer diameter, ring thickness, gap, rings,
//            cross-hair thickness, cross-hair length, rotation
//   7        thermal: centre x, y, outer, inner diameter, gap, rotation
//   21       rectangle: width, height, centre x, y, rotation
//   22       rectangle: width, height, lower-left x, y, rotation
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/apertures/primitives.h"

namespace formats {

// The tag of the program's own definitions in comments.
inline constexpr std::string_view kTaggedCommentTag = "---QVXenv:";
// An outline primitive holds at most this many vertices.
inline constexpr int kMaxOutlineVertices = 200;

struct ApertureMacro {
    std::string name;
    std::vector<std::string> items;  // primitive texts, without their '*'
};

// Newest first. Lives from its AM to the end of the file read (include files
// share it).
extern std::vector<ApertureMacro> gMacroList;

// Replaces a stored macro of the same name; the new one goes to the front.
void StoreMacro(ApertureMacro macro);
const ApertureMacro* FindMacro(std::string_view name);
void FreeMacroList();

// Comment items of a macro body: an item starting with '0' is dropped unless
// its text (after the '0') starts with the tag; then the text after the tag
// takes its place and the next three items are dropped.
class MacroCommentFilter {
  public:
    // False when the item is to be dropped; a tagged item is rewritten.
    bool Keep(std::string& item);

  private:
    int skip_ = 0;
};

// Delivers the next primitive text of a macro; false at the end.
using MacroItemReader = std::function<bool(std::string& item)>;

// Interprets primitives into a custom aperture named gDefinitionName
// (creator code 1004, source kind GerberX) and defines gTargetDCode with it.
// A macro whose only primitive is a thermal or an octagon at the origin
// (8 vertices, flats on the axes) defines that standard shape instead.
void ReadMacroPrimitives(const MacroItemReader& next);

// The vertices of a regular polygon of n vertices on the circle of the
// diameter (internal units) about the centre, the first at the angle
// (degrees), clockwise; every point range-checked (error 24).
std::vector<engine::Point> RegularPolygonVertices(int n, double centreX, double centreY,
                                                  double diameter, double degrees);

// The rotation sense of macros: angles read from the file, reversed when the
// "RS274-X AM positive rotation" option says clockwise.
double MacroAngle(double degrees);

void ResetMacroState();

}  // namespace formats

/*
 * Builds aperture macro text for shapes with a clear round hole and writes each as a file of its
 * own. The shape functions read the shared gSizeX, gSizeY and gThirdSize, join primitive lines
 * from Centred and Circle, end them with Hole and pass the text to WriteMacroFile. Sizes stay in
 * report units up to those helpers, which multiply by MacroFileScale, so a size scaled earlier
 * would be scaled twice.
 */
#include "convert/parsers/macro_files.h"

#include <cstdio>

#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"

namespace convert {

double MacroFileScale() { return gUnitsScale * (IsMetricOutput() ? 10.0 : 1.0); }

bool WriteMacroFile(const std::string& name, const std::string& primitives) {
    // Leaves before OpenMacroFile, so a dry run makes neither a file nor a custom line.
    if (IsDryRun()) return false;
    std::string path;
    std::FILE* file = nullptr;
    if (!OpenMacroFile(path, file)) return false;
    WriteText(file,
              std::string("%AM") + (IsMetricOutput() ? 'M' : 'I') + name + "*\n" + primitives);
    // Closing flushes the text before WriteMacroCustom names the path in the environment.
    std::fclose(file);
    WriteMacroCustom(path);
    return true;
}

namespace {

std::string Centred(double width, double height) {
    const double toFile = MacroFileScale();
    return "21,1," + FormatG(width * toFile) + ',' + FormatG(height * toFile) + ",0,0,0*\n";
}

std::string Circle(double diameter, double x, double y) {
    const double toFile = MacroFileScale();
    return "1,1," + FormatG(diameter * toFile) + ',' + FormatG(x * toFile) + ',' +
           FormatG(y * toFile) + "*\n";
}

// The clear hole closes every such macro.
std::string Hole(double offsetX, double offsetY) {
    const double toFile = MacroFileScale();
    // Exposure 0 erases what earlier primitives drew, so this line has to come last; its "*%" also
    // ends the macro.
    return "1,0," + FormatG(gThirdSize * toFile) + ',' + FormatG(offsetX * toFile) + ',' +
           FormatG(offsetY * toFile) + "*%\n";
}

}  // namespace

bool WriteRectangleWithHoleMacro(double offsetX, double offsetY) {
    // The macro keeps its long-established name, spelling and all.
    return WriteMacroFile("RecangleWithHole", Centred(gSizeX, gSizeY) + Hole(offsetX, offsetY));
}

bool WriteSquareWithHoleMacro(double offsetX, double offsetY) {
    return WriteMacroFile("SquareWithHoleOffset", Centred(gSizeX, gSizeX) + Hole(offsetX, offsetY));
}

bool WriteCircleWithHoleMacro(double offsetX, double offsetY) {
    const double toFile = MacroFileScale();
    return WriteMacroFile("CircleWithHoleOffset",
                          "1,1," + FormatG(gSizeX * toFile) + ",0,0*\n" + Hole(offsetX, offsetY));
}

bool WriteObroundWithHoleMacro(double offsetX, double offsetY) {
    // The straight part between two end circles along the longer side.
    const bool wide = gSizeX >= gSizeY;
    // For 0.10 by 0.06, end is 0.06 and straight 0.04; circles at x -0.02 and 0.02 bring the
    // length back to 0.10. Equal sides give a straight part of 0 and two circles on one spot.
    const double end = wide ? gSizeY : gSizeX;
    const double straight = (wide ? gSizeX : gSizeY) - end;
    const std::string body = wide ? Centred(straight, end) + Circle(end, -straight / 2, 0.0) +
                                        Circle(end, straight / 2, 0.0)
                                  : Centred(end, straight) + Circle(end, 0.0, -straight / 2) +
                                        Circle(end, 0.0, straight / 2);
    return WriteMacroFile("ObroundWithHole", body + Hole(offsetX, offsetY));
}

bool WriteRoundedRectangleWithHoleMacro(double offsetX, double offsetY) {
    // Corners of a fixed radius: two crossed rectangles and four corner circles.
    const double corner = (IsMetricOutput() ? 0.2032 : 0.008) / MacroFileScale();
    // Circle centres lie half a corner diameter inside the edges: 0.1 by 0.06 with corner 0.008
    // gives x 0.046 and y 0.026.
    const double x = (gSizeX - corner) / 2, y = (gSizeY - corner) / 2;
    return WriteMacroFile("RoundedRectangleWithHole",
                          Centred(gSizeX - corner, gSizeY) + Centred(gSizeX, gSizeY - corner) +
                              Circle(corner, -x, -y) + Circle(corner, x, -y) +
                              Circle(corner, -x, y) + Circle(corner, x, y) +
                              Hole(offsetX, offsetY));
}

}  // namespace convert

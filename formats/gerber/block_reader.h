// Reads RS-274-D and RS-274-X Gerber into pads, traces, arcs and filled
// polygons.
//
// Blocks come from the block scanner, are split into fields and then run
// against the modal state: interpolation, D01-D03 operation, quadrant mode,
// absolute/incremental, aperture and position. '%' parameter blocks and G04
// comments are handed to parameters.h. All output goes through four sinks
// set by the caller; the load driver sets its own.
#pragma once

#include <cstdint>
#include <string>

#include "engine/geometry/arc.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"
#include "engine/polygons/outline.h"
#include "formats/gerber/number_format.h"

namespace engine {
class Polygon;
}

namespace formats {

// ---- Sinks and callbacks ----------------------------------------------------------

using TraceSink = void (*)(const engine::Segment& segment);
using ArcSink = void (*)(const engine::ArcRecord& arc);
using PadSink = void (*)(const engine::Point& point);
// The polygon passes to the sink, which owns it from then on.
using PolygonSink = void (*)(engine::Polygon* polygon);

struct GerberSinks {
    TraceSink trace = nullptr;
    ArcSink arc = nullptr;
    PadSink pad = nullptr;
    PolygonSink polygon = nullptr;
};

// Notified at file start (false) and at M02 (true).
using EndOfProgramCallback = void (*)(bool endOfProgram);
// Called when a block selects an aperture (the load driver's outline capture).
using DCodeSelectCallback = void (*)(int dcode);

void SetGerberElementSinks(TraceSink trace, ArcSink arc, PadSink pad, PolygonSink polygon);
const GerberSinks& CurrentGerberSinks();
void SetGerberDCodeSelectCallback(DCodeSelectCallback callback);

// ---- Options ----------------------------------------------------------------------

// Bits of gGerberInterpretFlags (the settings record).
enum GerberInterpretFlag : uint8_t {
    kModalFlash = 0x01,                // D03 is modal
    kLowApertureNumbers = 0x02,        // D04-D09 are apertures
    kIsolatedDrawIsZeroLength = 0x04,  // D01 without X, Y, I or J draws zero length
    kZeroLengthDrawsMakePads = 0x08,
    kLineEndEndsBlock = 0x10,  // CR or LF ends a block
};
uint8_t GerberInterpretFlags();

// ---- Warned-once questions ----------------------------------------------------------

enum GerberWarning : uint32_t {
    kZeroLengthQuestion = 0x02,
    kNullArcWarning = 0x04,         // error 27
    kDoubleFieldWarning = 0x08,     // error 42
    kSyntaxWarning = 0x10,          // error 45
    kUndefinedMacroWarning = 0x80,  // error 22 (parameters)
    kSignedOffsetWarning = 0x100,   // error 72
};
extern uint32_t gGerberWarnings;
// The answer to the zero-length question (valid once kZeroLengthQuestion is raised).
extern bool gZeroLengthAnswer;
// 0 clears the bits and the answer (false); a bit gives true the first time it is raised.
bool TestAndSetGerberWarning(uint32_t bit);

// ---- Block fields and modal state ----------------------------------------------------

enum GerberField : uint8_t {
    kFieldG = 0x01,
    kFieldX = 0x02,
    kFieldY = 0x04,
    kFieldI = 0x08,
    kFieldJ = 0x10,
    kFieldOperation = 0x20,  // D01-D03
    kFieldM = 0x40,
    kFieldAperture = 0x80,  // D04-D9999
};

struct GerberBlock {
    uint8_t flags = 0;  // GerberField bits, cleared at the start of every block
    int gcode = 0;
    int operation = 0;
    int aperture = 0;
    int mcode = 0;
    // Raw values in file units. X and Y persist between blocks: in absolute
    // mode a block without X keeps the last X.
    int64_t rawX = 0;
    int64_t rawY = 0;
    int64_t rawI = 0;
    int64_t rawJ = 0;
    int32_t u = 0;  // rectangle size of D09, internal units
    int32_t v = 0;
};
extern GerberBlock gGerberBlock;

struct RawPoint {
    int64_t x = 0;
    int64_t y = 0;
    friend bool operator==(const RawPoint&, const RawPoint&) = default;
};

enum AreaState : uint8_t { kNoArea = 0, kAreaMode = 1, kContourOpen = 2 };

// The image parameters of a file: scale factors (%SF), mirroring (%MI) and the
// image offset (%IO), applied to every position in that order: the raw value
// is scaled, negated on a mirrored axis, then the offsets are added.
enum ImageAxis : uint8_t { kAxisX = 0, kAxisY = 1 };
struct GerberImage {
    double scale[2] = {1.0, 1.0};
    bool mirror[2] = {false, false};
    engine::Point offset;  // internal units
};

struct GerberState {
    int interpolation = 1;  // 1 linear, 2 clockwise, 3 counter-clockwise
    int operation = 2;      // 1 draw, 2 move, 3 flash
    bool multiQuadrant = false;
    int dcode = 10;         // current D code
    int markDCode = 0;      // D code of the last mark (0 none)
    RawPoint markRaw;       // raw position of the last mark
    RawPoint lastRaw;       // last raw position
    engine::Point current;  // internal units
    engine::Point previous;
    engine::Point origin;  // origin offset
    GerberImage image;     // kept from the start of a file to its end
    uint8_t areaState = kNoArea;
    engine::Point contourStart;
    engine::OutlineBuilder contour;
};
extern GerberState gGerber;

// ---- Reading ----------------------------------------------------------------------

// Reads the open channel to its end, M03 or M30. From the start of a file
// (gPendingInputOffset 0) the format is the given one or, when null, the
// program's input format, and the start state is set; when an include file
// returns to the including one the state is kept. The result is that of the
// last block: false, at the end of the file, at M03 or M30, or when the file
// turned out to be HPGL (the HPGL reader then read it). Errors leave through
// the load guard (reader_abort.h).
bool ReadGerberFile(const NumberFormat* format, EndOfProgramCallback endOfProgram);

// Parses the next block into gGerberBlock; false at the end of the file or
// when the file is HPGL. Empty blocks are skipped.
bool ParseGerberBlock();
// Executes gGerberBlock; false at M03 and M30.
bool ExecuteGerberBlock();

// The start state of a file (also after M02): the callback, position at the
// load origin, D10, linear, no area, no step-and-repeat.
void SetGerberStartState(bool endOfProgram);
// Makes the D code current when it is a valid aperture number (the last
// mark's D code is cleared and the select callback runs).
void SelectGerberDCode(int dcode);
// The G code a definition reader found after a run of comments: it stays in
// the block being parsed.
void SetGerberBlockGCode(int gcode);
// The origin offset and current position become p; the last raw and mark
// positions (0,0) (OF and M64).
void SetGerberOrigin(const engine::Point& p);

// Closes an open contour (its polygon goes to the polygon sink) and ends area mode.
void CloseGerberArea();

// Message texts about the current block: asks error n with Continue (No shows
// the error in a box and ends the read quietly); the once form asks only the
// first time the warning bit is raised; the abort form ends the read with the
// error.
void AskAboutGerberBlock(int error);
void AskAboutGerberBlockOnce(int error, uint32_t bit);
[[noreturn]] void AbortAboutGerberBlock(int error);

void ResetGerberReaderState();

}  // namespace formats

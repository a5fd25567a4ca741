/*
 * Interprets a stream of HPGL commands. RunHpglCommands looks for a letter, RunCommand joins it
 * with the next one and finds the handler in kCommands, and the handler reads its own parameters
 * from the input. Handlers communicate through the global plotter, label, fill and polygon-mode
 * states, so the effect of a command depends on those before it. Points given to PA, PR, PD and PU
 * pass through ToInternal and MoveTo, which draws them or, in polygon mode, records them. After a
 * handler returns or is left by HpglSkipCommand, the loop skips what remains of its command.
 */
#include "formats/hpgl/hpgl_commands.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/abort.h"
#include "engine/core/numeric.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "formats/hpgl/hpgl_drawing.h"
#include "formats/hpgl/hpgl_input.h"
#include "formats/hpgl/hpgl_polygons.h"
#include "formats/hpgl/hpgl_reader.h"
#include "formats/hpgl/hpgl_state.h"
#include "platform/core/text_scanner.h"

namespace formats {

namespace {

constexpr uint32_t kPollInterval = 1024;
constexpr double kMinPenWidthMm = 0.1;
constexpr double kMaxPenWidthMm = 5.0;
constexpr uint8_t kSymbolOriginMode = 5;
constexpr double kMmPerCm = 10.0;

uint32_t gPollCount = 0;

HpglPlotter& Plotter() { return gHpglPlotter; }

// Called for points as well as commands, so one PA with thousands of pairs can still be
// interrupted. The real check happens on one call in 1024.
void PollAbort() {
    if (++gPollCount % kPollInterval == 0) engine::CheckUserAbort();
}

// ---- Points -------------------------------------------------------------------------------------

engine::PointD UserPoint(double x, double y, bool relative) {
    // Relative values are added in user units, before any scaling to internal units.
    if (relative) return {Plotter().user.x + x, Plotter().user.y + y};
    return {x, y};
}

engine::Point ToInternal(const engine::PointD& user) {
    engine::Point p;
    if (!HpglUserToInternal(user, p)) HpglLineError();
    return p;
}

engine::Point CheckedPoint(double x, double y) {
    // Written as negated comparisons so that NaN is refused along with values that are too large
    // to round.
    if (!(std::fabs(x) <= engine::kCoordinateLimit) || !(std::fabs(y) <= engine::kCoordinateLimit))
        HpglLineError();
    return engine::Point{engine::RoundToInt32(x), engine::RoundToInt32(y)};
}

// Derives the user point from the internal one, for commands whose target was computed in internal
// units. Both must change together, because relative moves start from the user point.
void SetPosition(const engine::Point& p) {
    Plotter().position = p;
    Plotter().user = HpglInternalToUser(p);
}

// Handles one PA/PD/PR/PU point. Polygon mode only records it; else a line is
// drawn if the pen is down, position and label origin move there, and symbol
// mode puts the symbol at the new spot.
void MoveTo(const engine::Point& p, const engine::PointD& user) {
    HpglPlotter& pl = Plotter();
    if (gHpglPolygonMode.active) {
        RecordHpglVertex(p);
    } else if (pl.penDown) {
        DrawHpglSegment(pl.position, p);
    }
    pl.position = p;
    // Keeps the user point as it was computed and not as converted back from p, so the rounding of
    // p does not add up over a chain of relative moves.
    pl.user = user;
    if (gHpglPolygonMode.active) return;
    gHpglLabel.origin = p;
    if (gHpglLabel.symbol != 0)
        DrawHpglLabel(std::string(1, gHpglLabel.symbol), kSymbolOriginMode, false);
    PollAbort();
}

// Pairs while present; true when there was one.
bool ReadPoints() {
    bool any = false;
    double x = 0.0;
    double y = 0.0;
    // Stops at the first incomplete pair: "10,20,30" gives one point and the 30 is dropped.
    while (ReadHpglReal(x) && ReadHpglReal(y)) {
        any = true;
        // Computed anew for each pair, since MoveTo has just updated the user point: from 0,0 the
        // command PR5,0,5,0 ends at 10,0.
        const engine::PointD user = UserPoint(x, y, !Plotter().absolute);
        MoveTo(ToInternal(user), user);
    }
    return any;
}

// The corner of a rectangle command in internal units; false without one.
bool ReadCorner(bool relative, engine::Point& corner) {
    double v[2];
    if (ReadHpglReals(v, 2) < 2) return false;
    corner = ToInternal(UserPoint(v[0], v[1], relative));
    return true;
}

// Turns an offset counter-clockwise by the label direction in degrees; at 90 the offset (1, 0)
// becomes (0, 1).
engine::PointD TurnByDirection(double x, double y) {
    const double r = gHpglLabel.direction * engine::kRadiansPerDegree;
    return {x * std::cos(r) - y * std::sin(r), x * std::sin(r) + y * std::cos(r)};
}

// A width outside 0.1 to 5 mm is replaced by the default, not clamped, so 6 mm does not become 5
// mm. NaN fails both comparisons and gets the default too.
double PenWidthMm(double mm) {
    return mm >= kMinPenWidthMm && mm <= kMaxPenWidthMm ? mm : kHpglDefaultPenWidthMm;
}

void SetPenWidth(int pen, double mm) {
    // Pen 0 stands for no pen selected and has no width to set; the test also keeps the array
    // index in range.
    if (pen < 1 || pen > kHpglMaxPen) return;
    Plotter().penWidth[static_cast<std::size_t>(pen)] = HpglMillimetres(PenWidthMm(mm));
    if (pen == Plotter().pen) Plotter().penChanged = true;
}

// Label text up to the terminator, which ends the command.
std::string ReadLabelText(std::size_t limit) {
    std::string text;
    for (;;) {
        const int c = HpglNextChar();
        // The cast makes a terminator above 127 comparable with the character read and keeps it
        // from being mistaken for the -1 of the end of input.
        if (c == -1 || c == static_cast<unsigned char>(gHpglLabel.terminator)) break;
        // Characters beyond the limit are still consumed, so the terminator is found and the tail
        // of a long label is not run as commands.
        if (text.size() < limit) text.push_back(static_cast<char>(c));
    }
    EndHpglCommand();
    return text;
}

// A radius parameter (integer) scaled by the X scale.
bool ReadRadius(int32_t& radius) {
    int32_t r = 0;
    if (!ReadHpglInteger(r)) return false;
    // The sign survives the scaling: CI removes it, while the wedge functions receive it.
    const double scaled = r * Plotter().factor.x;
    if (!(std::fabs(scaled) <= engine::kCoordinateLimit)) HpglLineError();
    radius = engine::RoundToInt32(scaled);
    return true;
}

// ---- Arcs and circles
// ----------------------------------------------------------------------------

void ArcCommand(bool relative) {
    double v[4];
    const int n = ReadHpglReals(v, 4);
    // The centre and the sweep are required; the fourth value, a chord setting, is optional.
    if (n < 3) return;
    HpglPlotter& pl = Plotter();
    const engine::Point centre = ToInternal(UserPoint(v[0], v[1], relative));
    const engine::Point start = pl.position;
    const double sweep = v[2];
    // The command gives no radius; it follows from the distance between the pen position and the
    // centre.
    const int32_t radius = engine::Distance(start, centre);
    const HpglChords chords = HpglChordsFor(n == 4, v[3], radius);
    if (sweep == 0.0 || radius == 0) return;
    // A sweep of 360 degrees or more in either direction ends where it began, so no end point is
    // computed and the position stays exactly as it was.
    const bool full = std::fabs(sweep) >= 360.0;
    engine::Point end = start;
    if (!full && !TurnAboutCentre(centre, start, sweep, end)) HpglLineError();
    if (gHpglPolygonMode.active) {
        RecordHpglArc(sweep, centre);
    } else if (pl.penDown) {
        DrawHpglArc(centre, start, sweep, chords);
    }
    if (full) return;
    SetPosition(end);
    if (!gHpglPolygonMode.active) gHpglLabel.origin = end;
}

void AA() { ArcCommand(false); }
void AR() { ArcCommand(true); }

// Draws around the current position whether the pen is up or down, and leaves that position
// unchanged. In polygon mode the circle is recorded instead.
void CI() {
    int32_t radius = 0;
    if (!ReadRadius(radius)) return;
    double chord = 0.0;
    const bool given = ReadHpglReal(chord);
    radius = engine::AbsInt32(radius);
    const HpglChords chords = HpglChordsFor(given, chord, radius);
    if (radius == 0) return;
    const engine::Point centre = Plotter().position;
    if (gHpglPolygonMode.active) {
        RecordHpglCircle(centre, radius);
        return;
    }
    // The sum is made in double, so a centre near the limit plus the radius reaches the range
    // check without overflowing 32 bits.
    const engine::Point start = CheckedPoint(static_cast<double>(centre.x) + radius, centre.y);
    DrawHpglArc(centre, start, 360.0, chords);
}

void WedgeCommand(bool fill) {
    int32_t radius = 0;
    double v[3];
    if (!ReadRadius(radius)) return;
    const int n = ReadHpglReals(v, 3);
    if (n < 2) return;
    // The chord setting depends on the size of the radius alone, but the wedge calls below get it
    // with its sign.
    const HpglChords chords = HpglChordsFor(n == 3, v[2], engine::AbsInt32(radius));
    if (fill) {
        // The filled form passes through the polygon buffer that EP and FP also use, so the wedge
        // must be buffered before the fill.
        BufferHpglWedge(radius, v[0], v[1]);
        FillHpglPolygonBuffer();
    } else {
        DrawHpglWedge(radius, v[0], v[1], chords);
    }
}

void EW() { WedgeCommand(false); }
void WG() { WedgeCommand(true); }

void CT() {
    int32_t mode = 0;
    ReadHpglInteger(mode);
    // Other values leave the present mode in force; a bare CT selects 0.
    if (mode == 0 || mode == 1) gHpglArc.toleranceMode = static_cast<uint8_t>(mode);
}

// ---- Pens and plotting
// -----------------------------------------------------------------------------

void PA() {
    // Set before the points are read so that they already follow it. It also stays in force for
    // the points of later PD and PU commands.
    Plotter().absolute = true;
    ReadPoints();
}

void PR() {
    Plotter().absolute = false;
    ReadPoints();
}

void PD() {
    Plotter().penDown = true;
    // Without points the pen is put down where it is: a zero-length draw.
    if (!ReadPoints() && !gHpglPolygonMode.active)
        DrawHpglSegment(Plotter().position, Plotter().position);
}

void PU() {
    // The pen is raised first, so the command's own points move without drawing.
    Plotter().penDown = false;
    ReadPoints();
}

void SP() {
    int32_t pen = 0;
    if (!ReadHpglInteger(pen)) return;
    // SP0 (and a pen the plotter has not) leaves no pen selected: nothing is drawn until the next
    // SP.
    Plotter().pen = pen >= 1 && pen <= kHpglMaxPen ? pen : 0;
    Plotter().penChanged = true;
}

void PT() {
    double mm = kHpglDefaultPenWidthMm;
    ReadHpglReal(mm);
    SetPenWidth(Plotter().pen, mm);
}

void PW() {
    double v[2];
    // The width comes first and the pen second: "0.3,2" gives pen 2 a width of 0.3 mm, "0.3" alone
    // sets pen 1, and no values reset the selected pen.
    const int n = ReadHpglReals(v, 2);
    if (n == 0) {
        SetPenWidth(Plotter().pen, kHpglDefaultPenWidthMm);
    } else if (n == 1) {
        SetPenWidth(1, v[0]);
    } else if (v[1] >= 1.0 && v[1] <= kHpglMaxPen) {
        // The range was tested on the real number, so the conversion is well defined; a fraction
        // is cut off, making 2.7 pen 2.
        SetPenWidth(static_cast<int>(v[1]), v[0]);
    }
}

void PE() { HpglLineError("PE (Polyline encoded): not implemented"); }

void PM() {
    int32_t mode = 0;
    ReadHpglInteger(mode);
    const bool active = gHpglPolygonMode.active;
    // PM0 while polygon mode is active matches none of the first three branches and is reported as
    // an error, whereas PM1 and PM2 outside polygon mode are ignored.
    if (mode == 0 && !active) {
        EnterHpglPolygonMode();
    } else if (mode == 1) {
        if (active) CloseHpglSubPolygon();
    } else if (mode == 2) {
        if (active) LeaveHpglPolygonMode();
    } else {
        HpglLineError();
    }
}

void IN() { SetHpglDefaults(true); }
void DF() { SetHpglDefaults(false); }

void IP() {
    double v[4];
    const int n = ReadHpglReals(v, 4);
    if (engine::gOptions.gHpglOptions() & kHpglIgnoreIp) return;
    HpglPlotter& pl = Plotter();
    const double unit = HpglPlotterUnit();
    if (n == 0) {
        pl.p1 = engine::Point{engine::gFrame.x1, engine::gFrame.y1};
        pl.extent = engine::Point{engine::gFrame.x2 - engine::gFrame.x1,
                                  engine::gFrame.y2 - engine::gFrame.y1};
    } else if (n < 2) {
        return;
    } else {
        pl.p1 = CheckedPoint(v[0] * unit, v[1] * unit);
        // P1 and the distance to P2 are what is stored, so moving P1 alone carries P2 along.
        if (n < 4) return;  // one point: P2 - P1 kept
        const engine::Point p2 = CheckedPoint(v[2] * unit, v[3] * unit);
        // Equal P1 and P2 coordinates are set one plotter unit apart, or one internal unit where
        // that rounds to 0, so the extent is never left at zero.
        const int32_t one = std::max<int32_t>(1, engine::RoundToInt32(unit));
        pl.extent = p2 - pl.p1;
        if (pl.extent.x == 0) pl.extent.x = one;
        if (pl.extent.y == 0) pl.extent.y = one;
    }
    // Relative label sizes and user scaling both rest on the points just changed. If the scale
    // factors cannot be worked out for the new frame, scaling is turned off.
    UpdateHpglRelativeSize();
    if (pl.scaling && !UpdateHpglScaleFactors()) pl.scaling = false;
}

void SC() {
    double v[5];
    const int n = ReadHpglReals(v, 5);
    HpglPlotter& pl = Plotter();
    if (n == 0) {
        pl.scaling = false;
        const double unit = HpglPlotterUnit();
        pl.factor = engine::PointD{unit, unit};
        return;
    }
    if (n < 4) return;
    // UpdateHpglScaleFactors works on the plotter state directly, so the window, P1 and the
    // factors are saved to be put back if it refuses the new values.
    const HpglWindow saved = pl.window;
    const engine::Point savedP1 = pl.p1;
    const engine::PointD savedFactor = pl.factor;
    // The command lists the X pair before the Y pair, but the window takes the two minima first:
    // "0,100,0,50" is stored as 0, 0, 100, 50.
    pl.window =
        HpglWindow{v[0], v[2], v[1], v[3], n == 5 ? static_cast<int>(std::lround(v[4])) : 0};
    if (!UpdateHpglScaleFactors()) {
        pl.window = saved;
        pl.p1 = savedP1;
        pl.factor = savedFactor;
        HpglWarning(74, HpglCommandText());
    }
    pl.scaling = true;
}

// ---- Fills and shapes
// ---------------------------------------------------------------------------------

void RectangleCommand(bool relative, bool fill) {
    engine::Point corner;
    if (!ReadCorner(relative, corner)) return;
    if (fill) {
        BufferHpglRectangle(corner);
        FillHpglPolygonBuffer();
    } else {
        DrawHpglRectangle(corner);
    }
}

void EA() { RectangleCommand(false, false); }
void ER() { RectangleCommand(true, false); }
void RA() { RectangleCommand(false, true); }
void RR() { RectangleCommand(true, true); }
void EP() { DrawHpglPolygonBuffer(); }
void FP() { FillHpglPolygonBuffer(); }

void FT() {
    int32_t type = 0;
    if (!ReadHpglInteger(type)) {
        gHpglFill = HpglFillState{};
        return;
    }
    // An unknown type is ignored as a whole. With a valid one, a spacing or angle left out keeps
    // its earlier value.
    if (type < 1 || type > 6) return;
    HpglFillState& f = gHpglFill;
    f.type = type;
    double spacing = 0.0;
    if (ReadHpglReal(spacing)) {
        // The sign is dropped, and the cap below keeps the rounding within 32 bits. NaN fails the
        // comparison with 0 and gives a spacing of 0.
        const double scaled = std::fabs(spacing * Plotter().factor.x);
        f.spacing = scaled > 0.0
                        ? engine::RoundToInt32(std::min<double>(scaled, engine::kCoordinateLimit))
                        : 0;
    }
    double angle = 0.0;
    if (ReadHpglReal(angle)) {
        // fmod keeps the sign of its argument: -450 becomes -90 and is then raised to 270.
        angle = std::fmod(angle, 360.0);
        f.angle = angle < 0.0 ? angle + 360.0 : angle;
    }
}

// ---- Labels
// ---------------------------------------------------------------------------------------------

void LB() { DrawHpglLabel(ReadLabelText(std::string::npos), gHpglLabel.originMode, true); }
// Stores the text without drawing it. PB can draw it repeatedly, using the label settings in force
// at that time.
void BL() { gHpglLabel.buffered = ReadLabelText(kHpglLabelBufferLimit); }
void PB() { DrawHpglLabel(gHpglLabel.buffered, gHpglLabel.originMode, true); }

void CP() {
    double v[2];
    const int n = ReadHpglReals(v, 2);
    HpglPlotter& pl = Plotter();
    HpglLabelState& l = gHpglLabel;
    engine::Point target;
    if (n == 0) {
        // Without parameters this works as a new line: the label origin drops by one line and the
        // pen goes to that origin, not to a place below its own position.
        const engine::PointD d = TurnByDirection(0.0, -l.height * kHpglLineFactor);
        l.origin = CheckedPoint(l.origin.x + d.x, l.origin.y + d.y);
        target = l.origin;
    } else {
        const double lines = n > 1 ? v[1] : 0.0;
        // Spaces run along the label direction and lines across it. CP2,-1 with direction 0 moves
        // two character spaces to the right and one line down, shifting origin and pen by the same
        // amount.
        const engine::PointD d =
            TurnByDirection(v[0] * l.width * kHpglSpaceFactor, lines * l.height * kHpglLineFactor);
        l.origin = CheckedPoint(l.origin.x + d.x, l.origin.y + d.y);
        target = CheckedPoint(pl.position.x + d.x, pl.position.y + d.y);
    }
    if (pl.penDown) DrawHpglSegment(pl.position, target);
    SetPosition(target);
}

void DirectionCommand(bool relative) {
    double v[2];
    const int n = ReadHpglReals(v, 2);
    // A run without a rise is ignored; with no values at all the default of 1 and 0 is used.
    if (n == 1) return;
    double run = n == 2 ? v[0] : 1.0;
    double rise = n == 2 ? v[1] : 0.0;
    if (relative) {
        // Scaling by the distance from P1 to P2 makes the angle follow the frame: DR1,1 with an
        // extent of 200 by 100 gives atan2(100, 200), about 26.6 degrees.
        run *= Plotter().extent.x;
        rise *= Plotter().extent.y;
    }
    gHpglLabel.direction = std::atan2(rise, run) / engine::kRadiansPerDegree;
}

void DI() { DirectionCommand(false); }
void DR() { DirectionCommand(true); }

void DT() {
    // Read as a plain character, because nearly any character may serve as the terminator. A
    // semicolon, a newline or the end of input restores ETX, so neither of those two can be
    // chosen.
    const int c = HpglNextChar();
    if (c == -1 || c == ';' || c == '\n') {
        gHpglLabel.terminator = kHpglEtx;
        if (c != '\n') EndHpglCommand();
        return;
    }
    gHpglLabel.terminator = static_cast<char>(c);
}

void ES() {
    double v[2];
    const int n = ReadHpglReals(v, 2);
    HpglLabelState& l = gHpglLabel;
    // Computed from the default and not from the present spacing, so repeated ES commands do not
    // add up and a bare ES restores the defaults.
    l.extraSpace = kHpglDefaultExtraSpace + (n > 0 ? v[0] : 0.0) * kHpglSpaceFactor;
    l.extraLine = kHpglDefaultExtraLine + (n > 1 ? v[1] : 0.0) * kHpglLineFactor;
}

void LO() {
    int32_t mode = 1;
    ReadHpglInteger(mode);
    // Anything else, 10 included, leaves the origin mode unchanged; a bare LO selects 1.
    if ((mode >= 1 && mode <= 9) || (mode >= 11 && mode <= 19))
        gHpglLabel.originMode = static_cast<uint8_t>(mode);
}

void SizeCommand(bool relative) {
    double v[2];
    const int n = ReadHpglReals(v, 2);
    HpglLabelState& l = gHpglLabel;
    if (n == 0) {
        SetHpglLabelDefaults();
        return;
    }
    if (n < 2) return;
    if (relative) {
        l.relativeSize = true;
        // The percentages are kept as given, so that IP can work the size out again when the
        // extent changes.
        l.relativePercent = engine::PointD{v[0], v[1]};
        UpdateHpglRelativeSize();
        return;
    }
    l.relativeSize = false;
    // Sizes arrive in centimetres: 0.5 becomes 5 mm and then internal units. The sign is dropped,
    // and the cap below keeps the rounding within 32 bits.
    const double width = std::fabs(v[0]) * kMmPerCm * HpglUnitsPerMm() * kHpglWidthFactor;
    const double height = std::fabs(v[1]) * kMmPerCm * HpglUnitsPerMm();
    l.width = engine::RoundToInt32(std::min<double>(width, engine::kCoordinateLimit));
    l.height = engine::RoundToInt32(std::min<double>(height, engine::kCoordinateLimit));
}

void SI() { SizeCommand(false); }
void SR() { SizeCommand(true); }

void SM() {
    const int c = HpglNextChar();
    if (c == -1 || c == ';') {
        // Zero turns symbol mode off; with another character set, MoveTo draws it at the points it
        // reaches outside polygon mode.
        gHpglLabel.symbol = 0;
        EndHpglCommand();
        return;
    }
    gHpglLabel.symbol = static_cast<char>(c);
}

// ---- Unsupported
// --------------------------------------------------------------------------------------------

void AD() {
    SkipHpglCommand();
    HpglWarning(64, HpglCommandText());
}

void RO() {
    double angle = 0.0;
    // A missing or zero angle asks for no rotation and passes without a warning.
    if (!ReadHpglReal(angle) || angle == 0.0) return;
    SkipHpglCommand();
    HpglWarning(64, HpglCommandText());
}

// ---- The table
// -----------------------------------------------------------------------------------------------

struct HpglCommandEntry {
    char name[3];
    void (*run)();
    // When false, RunCommand ignores the command while a polygon is being recorded.
    bool inPolygonMode;
};

constexpr HpglCommandEntry kCommands[] = {
    {"AA", AA, true},  {"AR", AR, true},  {"AD", AD, false}, {"BL", BL, false}, {"CI", CI, true},
    {"CP", CP, false}, {"CT", CT, false}, {"DF", DF, false}, {"DI", DI, false}, {"DR", DR, false},
    {"DT", DT, false}, {"EA", EA, false}, {"ER", ER, false}, {"EP", EP, false}, {"ES", ES, false},
    {"EW", EW, false}, {"FP", FP, false}, {"FT", FT, false}, {"IN", IN, true},  {"IP", IP, false},
    {"LB", LB, false}, {"LO", LO, false}, {"PA", PA, true},  {"PR", PR, true},  {"PD", PD, true},
    {"PU", PU, true},  {"PB", PB, false}, {"PE", PE, false}, {"PM", PM, true},  {"PT", PT, false},
    {"PW", PW, false}, {"RA", RA, false}, {"RR", RR, false}, {"RO", RO, false}, {"SC", SC, false},
    {"SI", SI, false}, {"SR", SR, false}, {"SM", SM, false}, {"SP", SP, false}, {"WG", WG, false},
};

const HpglCommandEntry* FindCommand(int first, int second) {
    for (const HpglCommandEntry& e : kCommands) {
        if (e.name[0] == first && e.name[1] == second) return &e;
    }
    return nullptr;
}

void RunCommand(int first) {
    int second = HpglNextChar();
    if (platform::IsLetter(second)) {
        second = platform::ToUpper(second);
    } else {
        // A character that is not a letter does not belong to the name, so it goes back to the
        // input. The 0 in its place matches no table entry.
        HpglPushBack(second);
        second = 0;
    }
    BeginHpglCommand(first, second);
    const HpglCommandEntry* entry = FindCommand(first, second);
    // Nothing is read for an ignored command; its parameters are dropped by the skip in
    // RunHpglCommands.
    if (entry == nullptr || (gHpglPolygonMode.active && !entry->inPolygonMode)) return;
    entry->run();
}

void SkipEscapeSequence() {
    constexpr const char* kDeviceControls = "@HIMNPQST";
    int c = HpglNextChar();
    if (c == '.') {
        // Device controls with parameters run to ':'; the others are two characters.
        c = HpglNextChar();
        // strchr also finds the string's closing zero, so the test for c > 0 is needed to keep a
        // zero character from counting as a device control.
        if (c > 0 && std::strchr(kDeviceControls, c) != nullptr) {
            while (c != ':' && c != -1) c = HpglNextChar();
        }
        return;
    }
    while (c != -1 && !(c >= '@' && c <= '^')) c = HpglNextChar();
}

}  // namespace

void RunHpglCommands() {
    gPollCount = 0;
    for (;;) {
        const int c = HpglNextChar();
        if (c == -1) break;
        if (c == kHpglEsc) {
            SkipEscapeSequence();
            continue;
        }
        // Separators and stray characters between commands are passed over here.
        if (!platform::IsLetter(c)) continue;
        try {
            RunCommand(platform::ToUpper(c));
        } catch (const HpglSkipCommand&) {
        }
        // Runs after normal returns and after HpglSkipCommand alike, so leftover parameters are
        // not taken for the start of the next command.
        SkipHpglCommand();
        if (gHpglInput.atEnd) break;
        PollAbort();
    }
}

}  // namespace formats

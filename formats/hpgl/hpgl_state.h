// The state of the HPGL reader: plotter, arcs, labels, fills, the polygon
// buffer, and the input position for messages.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/byte_buffer.h"
#include "engine/geometry/point.h"
#include "platform/core/text_scanner.h"

namespace formats {

inline constexpr int kHpglMaxPen = 99;
inline constexpr double kHpglDefaultPenWidthMm = 0.3;
inline constexpr double kHpglDefaultChordAngle = 0.08726646259971647;  // 5 degrees
inline constexpr char kHpglEtx = 3;
inline constexpr std::size_t kHpglLabelBufferLimit = 150;
// SI and SR widths become character widths of the text renderer by this factor.
inline constexpr double kHpglWidthFactor = 1.739736;
inline constexpr double kHpglDefaultExtraSpace = 0.013876;
inline constexpr double kHpglDefaultExtraLine = 0.56789;
inline constexpr double kHpglSpaceFactor = 1.013876;  // one space of CP and ES
inline constexpr double kHpglLineFactor = 1.56789;    // one line of CP and ES

struct HpglWindow {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    int type = 0;  // 0 anisotropic, 1 isotropic, 2 point factors
};

struct HpglPlotter {
    engine::Point position;  // internal units
    engine::PointD user;     // the position in user units
    bool penDown = false;
    bool absolute = true;
    engine::Point p1;      // internal units
    engine::Point extent;  // P2 - P1
    bool scaling = false;
    HpglWindow window;
    engine::PointD factor;  // internal units per user unit (the plotter unit when scaling is off)
    int pen = 1;            // 1..99; 0: no pen, nothing is drawn
    std::array<int32_t, kHpglMaxPen + 1> penWidth{};  // internal units, by pen
    bool penChanged = true;  // the pen's aperture is prepared at the next drawing
    int32_t penDCode = 0;    // the D code prepared for the pen (0 none yet)
};

struct HpglArcState {
    uint8_t toleranceMode = 0;                   // 0 chord angle, 1 deviation distance
    double chordAngle = kHpglDefaultChordAngle;  // radians: arcs of polygons become chords of it
    bool chordsRequested = false;                // the arc command being run gave a chord angle
    int32_t lastRadius = 0;                      // internal units
};

struct HpglLabelState {
    int32_t width = 0;  // internal units
    int32_t height = 0;
    double direction = 0.0;  // degrees
    double extraSpace = kHpglDefaultExtraSpace;
    double extraLine = kHpglDefaultExtraLine;
    uint8_t originMode = 1;
    engine::Point origin;  // where a carriage return goes back to
    char terminator = kHpglEtx;
    bool relativeSize = false;
    engine::PointD relativePercent;  // SR's width and height in percent of P2 - P1
    char symbol = 0;                 // symbol mode character, 0 off
    std::string buffered;            // BL's label, at most 150 characters
};

struct HpglFillState {
    int type = 1;         // 1..6
    int32_t spacing = 0;  // internal units; 0: |P2x - P1x| / 100
    double angle = 0.0;   // degrees, 0..360
};

struct HpglPolygonMode {
    bool active = false;
    bool newSubPolygon = false;  // the next record starts a sub-polygon (after PM1)
    engine::Point savedPosition;
    engine::PointD savedUser;
    bool savedPenDown = false;
};

// Polygon buffer records: int32 x, int32 y, uint8 flags (9 bytes, little-endian).
inline constexpr uint32_t kHpglRecordSize = 9;
inline constexpr uint32_t kHpglBufferGrowStep = 8000;
enum HpglRecordFlag : uint8_t {
    kHpglPointRecord = 0,   // a point that is no vertex
    kHpglVertexRecord = 1,  // a vertex
    kHpglArcRecord = 2,     // an arc from the previous point: x and y hold the sweep (degrees, a
                            // double); the next record the centre
    kHpglCircleRecord = 4,  // a circle about the point: the next record holds the radius in x
    kHpglKindMask = 7,
    kHpglPenDownFlag = 16,
    kHpglNewSubPolygonFlag = 128,
};

struct HpglRecord {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t flags = 0;
};

// The input position for messages, the pushed-back character, the command
// being read and the warnings asked.
struct HpglInput {
    uint32_t line = 1;
    uint32_t column = 0;
    std::string lineText;           // the last 30 printable characters of the line
    platform::CharPushBack pushed;  // pushed-back character, -1 the end of the file
    bool atEnd = false;             // the end of the file was met
    bool commandEnded = false;      // ';', a letter or the end of the file ended the command
    std::string commandText;        // the command read so far, for messages
    uint8_t warned = 0;  // warnings already asked (kHpglBadDataWarning, kHpglUnsupportedWarning)
};

enum HpglWarning : uint8_t {
    kHpglBadDataWarning = 0x01,      // error 74
    kHpglUnsupportedWarning = 0x02,  // error 64
};

extern HpglPlotter gHpglPlotter;
extern HpglArcState gHpglArc;
extern HpglLabelState gHpglLabel;
extern HpglFillState gHpglFill;
extern HpglPolygonMode gHpglPolygonMode;
extern engine::ByteBuffer gHpglPolygonBuffer;
extern HpglInput gHpglInput;

// ---- Defaults and units -------------------------------------------------------------

// IN and DF: every default (pen widths 0.3 mm, P1 and P2 on the frame,
// scaling off, absolute plotting, labels, fills, chords); IN also lifts the
// pen. Polygon mode is left and the polygon buffer emptied. The selected pen,
// the position and the label origin stay.
void SetHpglDefaults(bool penUp);
// The label settings alone (SI or SR without parameters).
void SetHpglLabelDefaults();
// The label size of SR from its percentages and P2 - P1.
void UpdateHpglRelativeSize();
// The scale factors of the user window (SC); false when the window has no
// extent or the type is not 0..2.
bool UpdateHpglScaleFactors();

// User units to internal units; false outside the coordinate range.
bool HpglUserToInternal(const engine::PointD& user, engine::Point& out);
// Internal units back to user units.
engine::PointD HpglInternalToUser(const engine::Point& p);
// A length in millimetres in internal units, rounded.
int32_t HpglMillimetres(double mm);

// ---- Polygon buffer -----------------------------------------------------------------------

// An empty buffer.
void ClearHpglPolygonBuffer();
// Appends a record; an out-of-memory failure cancels the read (error 43).
void AppendHpglRecord(int32_t x, int32_t y, uint8_t flags);
void AppendHpglArcRecord(double sweep, const engine::Point& centre, uint8_t flags);
void AppendHpglCircleRecord(const engine::Point& centre, int32_t radius, uint8_t flags);
uint32_t HpglRecordCount();
HpglRecord HpglRecordAt(uint32_t index);
// The sweep an arc record holds.
double HpglRecordSweep(const HpglRecord& record);

void ResetHpglState();

}  // namespace formats

// Routing in the Excellon program: G00 moves to a start, M15 lowers the tool,
// G01 and G02/G03 (with an A radius or an I/J centre offset) cut while it is
// down, M16/M17 lift it, G05 returns to drilling. Cuts are slots of the
// selected tool: traces for lines and arcs for G02/G03.
#include <cmath>

#include "engine/core/numeric.h"
#include "formats/drill/drill_frame.h"
#include "formats/drill/excellon.h"

namespace formats {

namespace {

struct RoutState {
    bool routing = false;  // in rout mode: positions follow the motion
    int motion = 0;        // 0 move, 1 line, 2 clockwise, 3 counter-clockwise
    // Files that never lower the tool cut too: only M16/M17 lift it.
    bool toolDown = true;
};
RoutState gRout;

// The mirror turns an arc's direction when it flips an odd number of axes.
bool MirrorTurnsArcs(uint8_t mirror) {
    int flips = 0;
    for (uint8_t bit : {kMirrorNegateX, kMirrorNegateY, kMirrorSwap}) flips += (mirror & bit) != 0;
    return flips % 2 == 1;
}

// The centre of the arc of radius r from p to q; a positive radius takes the
// shorter way round, a negative one the longer. A radius shorter than half
// the chord gives a half circle.
bool CentreFromRadius(const engine::Point& p, const engine::Point& q, double r, bool ccw,
                      engine::Point* centre) {
    const double dx = static_cast<double>(q.x) - p.x;
    const double dy = static_cast<double>(q.y) - p.y;
    const double chord = std::hypot(dx, dy);
    if (chord == 0.0 || r == 0.0) return false;
    const double half = chord / 2;
    const double along = std::abs(r) > half ? std::sqrt(r * r - half * half) : 0.0;
    // Clockwise and short: the centre lies right of the way from p to q.
    const double side = (ccw ? -1.0 : 1.0) * (r < 0 ? -1.0 : 1.0);
    const double cx = p.x + dx / 2 + side * along * dy / chord;
    const double cy = p.y + dy / 2 - side * along * dx / chord;
    if (!engine::IsCoordinateInRange(std::llround(cx)) ||
        !engine::IsCoordinateInRange(std::llround(cy)))
        return false;
    *centre = engine::Point{engine::RoundToInt32(cx), engine::RoundToInt32(cy)};
    return true;
}

}  // namespace

bool ExcellonRouting() { return gRout.routing; }

void SetExcellonToolDown(bool down) { gRout.toolDown = down; }

void EndExcellonRouting() {
    gRout.routing = false;
    gRout.motion = 0;
}

void RunExcellonMotion(int motion) {
    gRout.routing = true;
    if (motion >= 0) gRout.motion = motion;
    motion = gRout.motion;
    const engine::Point from = gDrillPosition;
    const engine::Point to = ReadDrillPoint();
    bool radiusGiven = false, centreGiven = false;
    double radius = 0;
    engine::Point offset;
    for (SkipDrillSpaces();
         PeekDrillChar() == 'A' || PeekDrillChar() == 'I' || PeekDrillChar() == 'J';
         SkipDrillSpaces()) {
        const char letter = TakeDrillChar();
        const int32_t value = ReadDrillNumber();
        if (letter == 'A') {
            radius = value;
            radiusGiven = true;
        } else {
            (letter == 'I' ? offset.x : offset.y) = value;
            centreGiven = true;
        }
    }
    gDrillPosition = to;
    if (motion == 0 || !gRout.toolDown) return;
    if (motion == 1 || (!radiusGiven && !centreGiven)) {
        if (from != to) DrillSlot(from, to);
        return;
    }
    const bool ccw = (motion == 3) != MirrorTurnsArcs(gDrillMirror);
    engine::Point centre;
    if (centreGiven) {
        centre = AddDrillPoints(from, MirrorDrillPoint(offset, gDrillMirror));
    } else if (!CentreFromRadius(from, to, radius, ccw, &centre)) {
        DrillWarning(kExcellonGCodeWarning, kDrillLineError);
        return;
    }
    if (!DrillArc(from, to, centre, ccw)) DrillWarning(kExcellonGCodeWarning, kDrillLineError);
}

void ResetExcellonRouting() { gRout = RoutState{}; }

}  // namespace formats

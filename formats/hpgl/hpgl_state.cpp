/*
 * Keeps the HP-GL reader's state in globals and does the arithmetic between user, plotter and
 * internal units. After a reset SetHpglDefaults must supply pen widths, frame points and factors;
 * UpdateHpglScaleFactors replaces the factors for a user window, and the two coordinate
 * conversions use whatever factors are in force. The polygon part packs vertices, arcs and circles
 * into nine-byte records and reads them back.
 */
#include "formats/hpgl/hpgl_state.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/abort.h"
#include "engine/core/numeric.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "formats/hpgl/hpgl_reader.h"

namespace formats {

HpglPlotter gHpglPlotter;
HpglArcState gHpglArc;
HpglLabelState gHpglLabel;
HpglFillState gHpglFill;
HpglPolygonMode gHpglPolygonMode;
engine::ByteBuffer gHpglPolygonBuffer;
HpglInput gHpglInput;

namespace {

constexpr double kMetricUnitsPerMm = 100000.0;
constexpr double kInchUnitsPerMm = 39370.07874015748;
constexpr double kPlotterUnitMm = 0.025;
constexpr double kDefaultLabelWidthMm = 4.9582476;
constexpr double kDefaultLabelHeightMm = 3.75;

int32_t RoundLength(double v) {
    // The negated test also catches NaN, which fails each comparison and so ends up at the
    // positive limit instead of reaching the integer conversion.
    if (!(std::fabs(v) <= engine::kCoordinateLimit))
        return v < 0 ? -engine::kCoordinateLimit : engine::kCoordinateLimit;
    return engine::RoundToInt32(v);
}

void PutInt32(uint8_t* at, int32_t v) {
    // Bytes are written one by one from an unsigned copy, so the layout does not depend on the
    // host's byte order or on alignment.
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetInt32(const uint8_t* at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= uint32_t{at[i]} << (8 * i);
    return static_cast<int32_t>(u);
}

}  // namespace

double HpglUnitsPerMm() { return engine::gMetricUnits ? kMetricUnitsPerMm : kInchUnitsPerMm; }
double HpglPlotterUnit() { return HpglUnitsPerMm() * kPlotterUnitMm; }

int32_t HpglMillimetres(double mm) { return RoundLength(mm * HpglUnitsPerMm()); }

// ---- Defaults --------------------------------------------------------------------------

void SetHpglLabelDefaults() {
    HpglLabelState& l = gHpglLabel;
    l.width = HpglMillimetres(kDefaultLabelWidthMm);
    l.height = HpglMillimetres(kDefaultLabelHeightMm);
    l.direction = 0.0;
    l.extraSpace = kHpglDefaultExtraSpace;
    l.extraLine = kHpglDefaultExtraLine;
    l.originMode = 1;
    l.terminator = kHpglEtx;
    l.relativeSize = false;
    l.relativePercent = engine::PointD{};
    l.symbol = 0;
}

void SetHpglDefaults(bool penUp) {
    HpglPlotter& p = gHpglPlotter;
    // The saved position and pen state must be taken back before the mode is overwritten below,
    // which clears them.
    if (gHpglPolygonMode.active) {
        p.position = gHpglPolygonMode.savedPosition;
        p.user = gHpglPolygonMode.savedUser;
        p.penDown = gHpglPolygonMode.savedPenDown;
    }
    gHpglPolygonMode = HpglPolygonMode{};
    ClearHpglPolygonBuffer();
    if (penUp) p.penDown = false;
    p.absolute = true;
    p.p1 = engine::Point{engine::gFrame.x1, engine::gFrame.y1};
    p.extent =
        engine::Point{engine::gFrame.x2 - engine::gFrame.x1, engine::gFrame.y2 - engine::gFrame.y1};
    p.scaling = false;
    p.window = HpglWindow{};
    // With scaling off a user unit is a plotter unit: 0.025 mm is 2500 internal units in a metric
    // job.
    const double unit = HpglPlotterUnit();
    p.factor = engine::PointD{unit, unit};
    p.penWidth.fill(HpglMillimetres(kHpglDefaultPenWidthMm));
    p.penChanged = true;
    gHpglArc = HpglArcState{};
    SetHpglLabelDefaults();
    gHpglLabel.buffered.clear();
    gHpglFill = HpglFillState{};
}

void UpdateHpglRelativeSize() {
    HpglLabelState& l = gHpglLabel;
    if (!l.relativeSize) return;
    // Magnitudes are used, so a P2 left of or below P1 still gives a positive size. With an extent
    // of 1000000, 1 percent is 10000, and the width factor makes that a character width of 17397.
    const double w = std::fabs(l.relativePercent.x) / 100.0 *
                     std::fabs(static_cast<double>(gHpglPlotter.extent.x));
    const double h = std::fabs(l.relativePercent.y) / 100.0 *
                     std::fabs(static_cast<double>(gHpglPlotter.extent.y));
    l.width = RoundLength(w * kHpglWidthFactor);
    l.height = RoundLength(h);
}

// The factor and P1 are written just before a true return, so a rejected window leaves the earlier
// scale in force.
bool UpdateHpglScaleFactors() {
    HpglPlotter& p = gHpglPlotter;
    const HpglWindow& w = p.window;
    // Type 2 gives the factors directly, in xmax and ymax, as plotter units per user unit. P1 is
    // moved to xmin and ymin times the factor, which puts user zero at internal zero.
    if (w.type == 2) {
        const double unit = HpglPlotterUnit();
        if (w.xmax == 0.0 || w.ymax == 0.0) return false;
        const engine::PointD factor{w.xmax * unit, w.ymax * unit};
        const double x = w.xmin * factor.x;
        const double y = w.ymin * factor.y;
        if (!(std::fabs(x) <= engine::kCoordinateLimit) ||
            !(std::fabs(y) <= engine::kCoordinateLimit))
            return false;
        p.factor = factor;
        p.p1 = engine::Point{engine::RoundToInt32(x), engine::RoundToInt32(y)};
        return true;
    }
    if (w.type < 0 || w.type > 2) return false;
    const double dx = w.xmax - w.xmin;
    const double dy = w.ymax - w.ymin;
    if (dx == 0.0 || dy == 0.0) return false;
    // Either factor may be negative, which mirrors that axis. An extent of 1000000 by 500000 over
    // a window of 100 by 100 gives 10000 and 5000.
    engine::PointD factor{p.extent.x / dx, p.extent.y / dy};
    if (w.type == 1 || (engine::gOptions.gHpglOptions() & kHpglIsotropic)) {
        // The smaller magnitude serves both axes so that the window fits: 5000 each in the example
        // above. copysign keeps a mirrored axis mirrored.
        const double m = std::min(std::fabs(factor.x), std::fabs(factor.y));
        factor = engine::PointD{std::copysign(m, factor.x), std::copysign(m, factor.y)};
    }
    // A tiny but nonzero window extent can overflow the division to infinity.
    if (!std::isfinite(factor.x) || !std::isfinite(factor.y)) return false;
    p.factor = factor;
    return true;
}

// ---- Coordinates -----------------------------------------------------------------------

bool HpglUserToInternal(const engine::PointD& user, engine::Point& out) {
    const HpglPlotter& p = gHpglPlotter;
    double x = user.x * p.factor.x;
    double y = user.y * p.factor.y;
    // The window's lower corner falls on P1 and the rest is measured from there.
    if (p.scaling) {
        x = p.p1.x + (user.x - p.window.xmin) * p.factor.x;
        y = p.p1.y + (user.y - p.window.ymin) * p.factor.y;
    }
    // Written as a negation so that NaN is refused too; out stays untouched on failure.
    if (!(std::fabs(x) <= engine::kCoordinateLimit) || !(std::fabs(y) <= engine::kCoordinateLimit))
        return false;
    out = engine::Point{engine::RoundToInt32(x), engine::RoundToInt32(y)};
    return true;
}

engine::PointD HpglInternalToUser(const engine::Point& q) {
    const HpglPlotter& p = gHpglPlotter;
    // A zero factor counts as 1 to keep the divisions below defined.
    const double fx = p.factor.x != 0.0 ? p.factor.x : 1.0;
    const double fy = p.factor.y != 0.0 ? p.factor.y : 1.0;
    if (p.scaling)
        return {p.window.xmin + (q.x - p.p1.x) / fx, p.window.ymin + (q.y - p.p1.y) / fy};
    return {q.x / fx, q.y / fy};
}

// ---- Polygon buffer -----------------------------------------------------------------------

void ClearHpglPolygonBuffer() { gHpglPolygonBuffer.Free(); }

void AppendHpglRecord(int32_t x, int32_t y, uint8_t flags) {
    engine::ByteBuffer& b = gHpglPolygonBuffer;
    b.growStep = kHpglBufferGrowStep;
    uint8_t* at = b.Append(nullptr, kHpglRecordSize);
    // The writes below rely on this call not returning.
    if (at == nullptr) engine::CancelWork();
    PutInt32(at, x);
    PutInt32(at + 4, y);
    at[8] = flags;
}

void AppendHpglArcRecord(double sweep, const engine::Point& centre, uint8_t flags) {
    // The sweep's 64 bits are split over x (low half) and y (high half), so it is read back bit
    // for bit. The kind bits in flags are replaced and the others kept: 145 (new sub-polygon, pen
    // down, vertex) becomes 146.
    uint64_t bits = 0;
    std::memcpy(&bits, &sweep, sizeof bits);
    AppendHpglRecord(static_cast<int32_t>(static_cast<uint32_t>(bits)),
                     static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)),
                     static_cast<uint8_t>((flags & ~kHpglKindMask) | kHpglArcRecord));
    AppendHpglRecord(centre.x, centre.y, kHpglPointRecord);
}

void AppendHpglCircleRecord(const engine::Point& centre, int32_t radius, uint8_t flags) {
    AppendHpglRecord(centre.x, centre.y,
                     static_cast<uint8_t>((flags & ~kHpglKindMask) | kHpglCircleRecord));
    AppendHpglRecord(radius, 0, kHpglPointRecord);
}

// Counts records, not edges: an arc or a circle adds two.
uint32_t HpglRecordCount() { return gHpglPolygonBuffer.used / kHpglRecordSize; }

HpglRecord HpglRecordAt(uint32_t index) {
    // There is no range check; index must be below HpglRecordCount().
    const uint8_t* at = gHpglPolygonBuffer.data + std::size_t{index} * kHpglRecordSize;
    return HpglRecord{GetInt32(at), GetInt32(at + 4), at[8]};
}

double HpglRecordSweep(const HpglRecord& record) {
    // The halves pass through uint32_t so that a negative x does not spread its sign into the
    // upper half.
    const uint64_t bits = uint64_t{static_cast<uint32_t>(record.x)} |
                          (uint64_t{static_cast<uint32_t>(record.y)} << 32);
    double sweep = 0.0;
    std::memcpy(&sweep, &bits, sizeof sweep);
    return sweep;
}

void ResetHpglState() {
    // Pen widths and label sizes become 0 here, so SetHpglDefaults has to follow before anything
    // is drawn, as ReadHpglFile does.
    gHpglPlotter = HpglPlotter{};
    gHpglArc = HpglArcState{};
    gHpglLabel = HpglLabelState{};
    gHpglFill = HpglFillState{};
    gHpglPolygonMode = HpglPolygonMode{};
    gHpglPolygonBuffer.Free();
    gHpglInput = HpglInput{};
}

}  // namespace formats

// The G and M codes of the Excellon program, the G82 footprint and canned text.
#include <cstdlib>

#include "engine/core/messages.h"
#include "engine/core/units.h"
#include "engine/geometry/transform.h"
#include "formats/drill/dot_font.h"
#include "formats/drill/drill_frame.h"
#include "formats/drill/excellon.h"
#include "formats/load_driver.h"
#include "formats/reader_abort.h"

namespace formats {

namespace {

// Carries out the G and M codes that ParseLine has split off. Many of them only change shared
// reader state such as origin, mirror, units or position, while the footprint and canned text
// codes make rows or dots of holes through the hole functions. Those two also read following lines
// themselves, which replaces the shared line buffer, so the caller must not go on parsing
// afterwards. For M codes the return value tells it so; after a G code handled here ParseLine
// always stops.
constexpr std::size_t kMaxCannedText = 80;
// A footprint row longer than this is taken for a fault of the file.
constexpr int64_t kMaxFootprintHoles = 100000;

int64_t Abs64(int64_t v) { return v < 0 ? -v : v; }

// M00, M30: the reader starts again; the next element goes to the next layer.
void EndProgram() {
    ResetDrillReader();
    ResetExcellonRouting();
    LoaderEndOfProgram(true);
}

// G82: two rows of holes between the corner pins given by the next two lines.
void DrillFootprint() {
    // X gives the pitch along a row and Y the spacing between the rows; signs are ignored.
    int64_t pitch = 0;
    int64_t spacing = 0;
    while (AtDrillCoordinate()) {
        const char axis = TakeDrillChar();
        (axis == 'X' ? pitch : spacing) = Abs64(ReadDrillNumber());
    }
    // An absent or zero pitch becomes 100 mils, which also keeps the division below from dividing
    // by zero; the row spacing defaults to 300 mils.
    if (pitch == 0) pitch = 100 * static_cast<int64_t>(engine::gUnitsPerMil);
    if (spacing == 0) spacing = 300 * static_cast<int64_t>(engine::gUnitsPerMil);
    if (!ReadDrillLine()) return;
    const engine::Point p1 = ReadDrillPoint();
    // In incremental mode the second corner is measured from the first.
    gDrillPosition = p1;
    if (!ReadDrillLine()) return;
    const engine::Point p2 = ReadDrillPoint();
    for (const engine::Point& p : {p1, p2}) {
        if (!engine::IsCoordinateInRange(p.x) || !engine::IsCoordinateInRange(p.y))
            AbortDrillRead(kDrillAreaError);
    }
    // The corners are range checked first, as the differences are narrowed to 32 bits further
    // down.
    const int64_t dx = static_cast<int64_t>(p2.x) - p1.x;
    const int64_t dy = static_cast<int64_t>(p2.y) - p1.y;
    // The axis whose distance is nearer the spacing runs across the rows; a tie gives rows along
    // Y. In mils, corners (0,0) and (300,600) with spacing 300 and pitch 100 compare 0 with 300,
    // so the rows run along Y with 600 / 100 + 1 = 7 holes each.
    const bool alongY = Abs64(Abs64(dx) - spacing) <= Abs64(Abs64(dy) - spacing);
    const int64_t count = (alongY ? Abs64(dy) : Abs64(dx)) / pitch + 1;
    if (count > kMaxFootprintHoles) {
        DrillWarning(kExcellonGCodeWarning, kDrillLineError);
        return;
    }
    // First corner minus second, because DrillRow subtracts its delta.
    const engine::Point delta{static_cast<int32_t>(-dx), static_cast<int32_t>(-dy)};
    DrillTwoRows(static_cast<int32_t>(count), p1, delta, alongY);
}

// M47: a message to the operator, asked with Continue.
bool ShowOperatorMessage() {
    // Without the comma nothing is consumed and the rest of the line is parsed as usual.
    if (PeekDrillChar() != ',') return false;
    TakeDrillChar();
    // The question is asked only while warnings are on; declining it aborts the operation.
    if (gDrillWarnings &&
        !engine::AskContinuePrintf("Operator message: '%s'", DrillLineRest().c_str())) {
        AbortOperationQuietly();
    }
    return true;
}

}  // namespace

void RunExcellonGCode(int32_t code) {
    switch (code) {
        // Ignored together with the rest of its line.
        case 4:
            return;
        case 5:
        case 81:
            EndExcellonRouting();
            return;
        case 82:
            DrillFootprint();
            return;
        case 90:
            SetDrillAbsolute(true);
            return;
        case 91:
            SetDrillAbsolute(false);
            return;
        case 92:
        case 93: {
            // The position moves to the new origin and the modal point is cleared, so an axis left
            // out of the next absolute coordinate refers to that origin.
            const engine::Point origin = ReadDrillOffset();
            SetDrillOrigin(origin);
            gDrillPosition = origin;
            gDrillModal = engine::Point{};
            return;
        }
        default:
            DrillWarning(kExcellonGCodeWarning, kDrillLineError);
            return;
    }
}

bool RunExcellonMCode(int32_t code, int32_t count) {
    switch (code) {
        case 0:
        case 30:
            EndProgram();
            return true;
        case 1:
        case 24:
            gDrillWarnings = true;
            PushDrillPatternLevel();
            return false;
        case 2:
        case 26:
            // "R5M02" arrives here with count 5, a plain M02 with 1.
            RepeatExcellonPattern(count);
            return true;
        case 4:
        case 6:
        case 9:
            return false;
        case 15:
        case 16:
        case 17:
            SetExcellonToolDown(code == 15);
            return false;
        case 8:
        case 27:
            // Origin and mirror return to those of the outermost pattern level. Anything but
            // blanks after the code also ends the program.
            gDrillOrigin = gDrillPatternLevels[0].origin;
            gDrillMirror = gDrillPatternLevels[0].mirror;
            SkipDrillSpaces();
            if (!AtDrillLineEnd()) EndProgram();
            return true;
        case 25:
        case 31:
            BeginDrillPattern();
            return false;
        case 47:
            return ShowOperatorMessage();
        case 48:
            // The header reader moves on to later lines, so the rest of the M48 line is gone and
            // true is returned.
            ReadExcellonHeader();
            BeginDrillPattern();
            return true;
        case 70:
        case 72:
            SetDrillMetric(false);
            return false;
        case 71:
            SetDrillMetric(true);
            return false;
        case 97:
        case 98:
            return DrawExcellonCannedText(code == 98);
        default:
            DrillWarning(kExcellonMCodeWarning, kDrillLineError);
            return true;
    }
}

bool DrawExcellonCannedText(bool rotated) {
    if (PeekDrillChar() != ',') return false;
    TakeDrillChar();
    // The text is copied before the next line is read into the same buffer.
    const std::string text = DrillLineRest().substr(0, kMaxCannedText);
    gDrillTextRotated = rotated;
    const bool diameterGiven =
        gDrillToolAperture != nullptr && (gDrillToolAperture->flags & kSlotDiameterGiven) != 0;
    // A tool of diameter 1000 puts the dots 1200 apart; without a given diameter the pitch is
    // about 35.7 mils.
    gDrillTextPitch = diameterGiven ? engine::RoundToInt32(CurrentToolDiameter() * 1.2)
                                    : engine::RoundToInt32(engine::gUnitsPerMil * 35.714285);
    gDrillTextOrigin = gDrillPosition;
    // The next line gives the text's start only if it begins with a coordinate; otherwise it is
    // handed back for the main loop.
    if (ReadDrillLine()) {
        if (AtDrillCoordinate()) {
            gDrillTextOrigin = ReadDrillPoint();
        } else {
            UnreadDrillLine();
        }
    }
    const engine::Point first = gDrillTextOrigin;
    const int64_t pitch = gDrillTextPitch;
    for (const char c : text) {
        DrawDotText(c, [pitch](const engine::Point& dot) {
            engine::Point d = dot;
            if (gDrillTextRotated) engine::Rotate90(d);
            // Dot coordinates are small grid steps; pitch is 64 bits wide, so the product is
            // formed without overflow before clamping.
            const engine::Point scaled{engine::ClampToInt32(d.x * pitch),
                                       engine::ClampToInt32(d.y * pitch)};
            DrillHoleAt(AddDrillPoints(gDrillTextOrigin, scaled));
            return true;
        });
        // Each character takes 6 pitches, 7200 at a pitch of 1200, and the advance turns with the
        // dots.
        engine::Point advance{engine::ClampToInt32(6 * pitch), 0};
        if (gDrillTextRotated) engine::Rotate90(advance);
        gDrillTextOrigin = AddDrillPoints(gDrillTextOrigin, advance);
    }
    // DrillHoleAt moved the position to the last dot; later incremental coordinates count from the
    // start of the text instead.
    gDrillPosition = first;
    return true;
}

}  // namespace formats

/*
 * Turns each drill line into a hole, a tool change or a warning. ReadWessel takes the M code and
 * passes code 1 to DrillWesselHole, which updates the shared drill position before it calls
 * DrillHole.
 */
#include "formats/drill/wessel.h"

#include "formats/drill/drill_frame.h"

namespace formats {

namespace {

// M01: absolute X and Y are taken as they stand (no origin, no mirror);
// incremental ones move the last position.
void DrillWesselHole() {
    if (gDrillAbsolute) {
        // Starting from the modal point lets a line that gives just X keep the last Y.
        engine::Point raw = gDrillModal;
        while (AtDrillCoordinate()) {
            const char axis = TakeDrillChar();
            (axis == 'X' ? raw.x : raw.y) = ReadDrillNumber();
        }
        gDrillModal = raw;
        gDrillPosition = raw;
    } else {
        gDrillPosition = AddDrillPoints(gDrillPosition, ReadDrillOffset());
    }
    DrillHole();
}

}  // namespace

void ReadWessel() {
    while (ReadDrillLine()) {
        if (PeekDrillChar() != 'M') {
            DrillWarning(kWesselLineWarning, kDrillLineError);
            continue;
        }
        TakeDrillChar();
        // Matches no case, so a line that yields no code ends in the default warning.
        int32_t code = -1;
        ReadDrillCode(2, &code);
        switch (code) {
            case 1:
                DrillWesselHole();
                break;
            case 3:
                break;
            case 20:
                TakeDrillChar();
                SelectDrillTool(ReadDrillInt(3));
                break;
            default:
                DrillWarning(kWesselMCodeWarning, kDrillLineError);
                break;
        }
    }
}

}  // namespace formats

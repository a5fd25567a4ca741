/*
 * Holds the state that a conversion call and its run share, with a few accessors; the run flags
 * are separate bits, so switching the dry run on or off leaves the aborted bit as it was.
 */
#include "convert/conversion_state.h"

namespace convert {

ConversionSettings gDefaultSettings;
ConversionSettings gCurrentSettings;
int gApertureListType = kNoApertureListType;
int gUnitsMode = kUnitsModeReset;
bool gSameUnits = false;
bool gAllowDCodes4Thru9 = false;
bool gDCodes4Thru9Decided = false;
std::uint32_t gRunFlags = 0;
bool gCancelRequested = false;

void SetDryRun(bool on) {
    if (on)
        gRunFlags |= kRunDry;
    else
        gRunFlags &= ~kRunDry;
}

bool IsDryRun() { return (gRunFlags & kRunDry) != 0; }

bool IsCancelRequested() { return gCancelRequested; }

// Repeats each variable's starting value from above, so the two lists must change together.
void ResetConversionState() {
    gDefaultSettings = ConversionSettings();
    gCurrentSettings = ConversionSettings();
    gApertureListType = kNoApertureListType;
    gUnitsMode = kUnitsModeReset;
    gSameUnits = false;
    gAllowDCodes4Thru9 = false;
    gDCodes4Thru9Decided = false;
    gRunFlags = 0;
    gCancelRequested = false;
}

}  // namespace convert

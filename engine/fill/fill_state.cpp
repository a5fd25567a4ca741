/*
 * Holds the fill settings that the polygon search and the fill passes share, and the chord-angle
 * and progress helpers that read them.
 */
#include "engine/fill/fill_state.h"

#include <algorithm>

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/timers.h"

namespace engine {

namespace {

constexpr double kSearchChordAngle = 1.5 * kRadiansPerDegree;

}  // namespace

FillSettings gFill;
int32_t gFillRowSpacing = 1;
int64_t gFillTracesLeft = -1;

// Method, slot, width, row pitch and the outline switches keep their values here.
void SetFillFlags(uint16_t flags, int32_t minimumSpan) {
    gFill.flags = flags;
    gFill.minimumSpan = minimumSpan;
    gFill.searchInWindow = true;
    gFill.progressTexts = true;
    gFill.elementKind = 1;
    gFill.grid = 1;
}

double FillArcChordAngle(const ArcRecord& arc) {
    if (gFill.method == kFillMethodSearchOnly || arc.radius <= 0 || gFill.width <= 0)
        return kSearchChordAngle;
    // A chord as long as the width spans about width / radius radians: width 10 at radius 1000
    // gives 0.01, while at radius 100 the 0.1 is capped at about 0.026.
    return std::min(kSearchChordAngle, static_cast<double>(gFill.width) / arc.radius);
}

void ShowFillProgress(const char* text, bool first) {
    // Asked outside the condition, so the timer is polled on each call, even when first is set.
    const bool due = ProgressTimerDue();
    if (gFill.progressTexts && (first || due)) ShowProgressStatus("%s", text);
    CheckUserAbort();
}

void ShowFillProgressCount(const char* phase, uint32_t count, bool first) {
    const bool due = ProgressTimerDue();
    if (gFill.progressTexts && (first || due)) ShowProgressStatus("%s (%u)", phase, count);
    CheckUserAbort();
}

void ResetFillState() {
    gFill = FillSettings{};
    gFillRowSpacing = 1;
    gFillTracesLeft = -1;
}

}  // namespace engine

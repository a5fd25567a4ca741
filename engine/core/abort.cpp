// The work guard: begin, end, abort, cancel and fail interruptible work.
#include "engine/core/abort.h"

#include <cstdarg>
#include <string>

#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/timers.h"

namespace engine {

uint32_t gLastWorkCount = 0;

Hook<void()> ClearApplyCountHook("ClearApplyCount", [] {});
Hook<void()> ClearAllApertureFlagsHook("ClearAllApertureFlags", [] {});
Hook<void()> UpdateApplyRangeHook("UpdateApplyRange", [] {});
Hook<void()> DiscardStagingBanksHook("DiscardStagingBanks", [] {});

// Turns a jump point known only at run time into the template's compile-time argument, since
// guards catch by signal type. The cases need no break because each call throws.
void AbortTo(JumpPoint jump, int code) {
    switch (jump) {
        case JumpPoint::Abort:
            AbortTo<JumpPoint::Abort>(code);
        case JumpPoint::WorkAbort:
            AbortTo<JumpPoint::WorkAbort>(code);
        case JumpPoint::DefinitionAbort:
            AbortTo<JumpPoint::DefinitionAbort>(code);
        case JumpPoint::PaintAbort:
            AbortTo<JumpPoint::PaintAbort>(code);
        case JumpPoint::TextRead:
            AbortTo<JumpPoint::TextRead>(code);
    }
    // A value outside the enumeration: the guard of data operations.
    AbortTo<JumpPoint::Abort>(code);
}

void ResetWorkState() { gLastWorkCount = 0; }

void BeginWork() {
    ShowWorkingStatus();
    gLastError = 0;
    gLastWorkCount = 0;
    ClearApplyCountHook();
    gAskedOnceMask = 0;
    ClearAllApertureFlagsHook();
    UpdateApplyRangeHook();
    ClearUserAbort();
}

void EndWork(uint32_t count) {
    gLastWorkCount = count;
    DiscardStagingBanksHook();
}

void DiscardWork() { DiscardStagingBanksHook(); }

void AbortWork(int code) {
    if (code != 0) AbortTo<gWorkAbortJump>(code);
}

void CancelWork() { AbortTo<gWorkAbortJump>(-1); }

void CheckUserAbort() {
    // The signal belongs to WorkAbort, so a caller needs GuardWork around it; GuardAbort and the
    // other guards let it pass through.
    if (PollUserAbort()) CancelWork();
}

void CheckAbortAndRestartTimer(int seconds) {
    // Polled first, so a cancelled operation leaves without starting the timer again.
    CheckUserAbort();
    StartProgressTimer(seconds);
}

void FailWork(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = FormatTextV(fmt, args);
    // Done before CancelWork, which throws and does not come back here; the string is freed as the
    // stack unwinds.
    va_end(args);
    ShowErrorBox(text);
    CancelWork();
}

}  // namespace engine

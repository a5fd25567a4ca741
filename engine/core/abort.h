// Jump points of long operations and the work guard.
//
// A jump point is a guard function: it runs a section and returns 0 when the
// section ends normally, or the abort code it was left with. Leaving a section
// ("jumping to" its jump point) throws the jump point's own signal type, so
// destructors run on the way out. Each guard catches only its own signal, plus
// std::bad_alloc, which it returns as error 43 ("Insufficient memory").
//
//     int code = GuardAbort([&] { ... AbortTo<gAbortJump>(10); ... });
//     if (!ReportError(code)) { ...failure path... }
//
// Functions that are given the jump point to leave through take a JumpPoint
// value (`DefineDCodeOrAbort(gAbortJump, ...)`) and call AbortTo(jump, code).
#pragma once

#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#include "engine/core/hook.h"

namespace engine {

enum class JumpPoint : uint8_t {
    Abort,            // data operations: apply walks, loading, job files, rectangle fills
    WorkAbort,        // interruptible work: AbortWork, CancelWork, CheckUserAbort, FailWork
    DefinitionAbort,  // aperture-definition reading
    PaintAbort,       // painting
    TextRead,         // the environment-file reader
};

inline constexpr JumpPoint gAbortJump = JumpPoint::Abort;
inline constexpr JumpPoint gWorkAbortJump = JumpPoint::WorkAbort;
inline constexpr JumpPoint gDefinitionAbortJump = JumpPoint::DefinitionAbort;
inline constexpr JumpPoint gPaintAbortJump = JumpPoint::PaintAbort;
inline constexpr JumpPoint gTextReadJump = JumpPoint::TextRead;

inline constexpr int kOutOfMemoryError = 43;

// Base of every jump signal. Guards catch the derived type of their own jump
// point only; the base lets a last-resort handler report a signal whose guard
// is missing.
class AbortSignal : public std::exception {
  public:
    AbortSignal(JumpPoint jump, int code) : jump_(jump), code_(code) {}
    JumpPoint Jump() const { return jump_; }
    int Code() const { return code_; }
    const char* what() const noexcept override { return "abort signal"; }

  private:
    JumpPoint jump_;
    int code_;
};

template <JumpPoint J>
class JumpSignal final : public AbortSignal {
  public:
    explicit JumpSignal(int code) : AbortSignal(J, code) {}
};

// Leaves the innermost section guarded by J with the code. A code of 0 (which
// would read as success) leaves with -1, the silent cancel.
template <JumpPoint J>
[[noreturn]] void AbortTo(int code) {
    throw JumpSignal<J>(code != 0 ? code : -1);
}
[[noreturn]] void AbortTo(JumpPoint jump, int code);

// Runs fn guarded by J: 0 when it returns, the abort code when it left through
// J, 43 when it ran out of memory.
template <JumpPoint J, typename F>
int RunGuarded(F&& fn) {
    try {
        std::forward<F>(fn)();
        return 0;
    } catch (const JumpSignal<J>& signal) {
        return signal.Code();
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryError;
    }
}

template <typename F>
int GuardAbort(F&& fn) {
    return RunGuarded<gAbortJump>(std::forward<F>(fn));
}
template <typename F>
int GuardWork(F&& fn) {
    return RunGuarded<gWorkAbortJump>(std::forward<F>(fn));
}
template <typename F>
int GuardDefinition(F&& fn) {
    return RunGuarded<gDefinitionAbortJump>(std::forward<F>(fn));
}
template <typename F>
int GuardPaint(F&& fn) {
    return RunGuarded<gPaintAbortJump>(std::forward<F>(fn));
}
template <typename F>
int GuardTextRead(F&& fn) {
    return RunGuarded<gTextReadJump>(std::forward<F>(fn));
}

// ---- The work guard ------------------------------------------------------------

extern uint32_t gLastWorkCount;  // the count the last operation handed to EndWork

void ResetWorkState();

// Calls into the walker, the aperture table, the layer ranges and the staging
// banks. Each defaults to doing nothing; the module that owns the callee sets it.
extern Hook<void()> ClearApplyCountHook;        // gApplyCount = 0
extern Hook<void()> ClearAllApertureFlagsHook;  // the aperture flags of the last operation
extern Hook<void()> UpdateApplyRangeHook;       // the apply layer range brought up to date
extern Hook<void()> DiscardStagingBanksHook;    // removes whatever an operation left staged

// "Working..."; gLastError, gLastWorkCount, gApplyCount and gAskedOnceMask = 0;
// the aperture flags cleared; the apply range updated; the user-abort flag cleared.
void BeginWork();
// gLastWorkCount = count, then the staging banks are discarded.
void EndWork(uint32_t count);
// The same as discarding the staging banks.
void DiscardWork();

// A non-zero code leaves the work section (the guard then reports it through
// ReportError); 0 returns.
void AbortWork(int code);
// AbortWork(-1): the silent cancel.
[[noreturn]] void CancelWork();
// CancelWork when the user pressed Esc or Ctrl+Break (PollUserAbort).
void CheckUserAbort();
// CheckUserAbort, then the progress timer started with that period (0 keeps it).
void CheckAbortAndRestartTimer(int seconds);
// The formatted text in an error box, then CancelWork.
[[noreturn]] void FailWork(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine

// Jump-point guards and the work guard.
#include "engine/core/abort.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "engine/core/hook.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/timers.h"
#include "engine/startup.h"
#include "tests/support/recording_shell.h"

using namespace engine;
using engine::ScopedHook;
using testsupport::RecordingShell;
using testsupport::TextKind;

namespace {

// Drives the guards, which turn an abort thrown inside a section into a returned code, and the
// calls that open, poll and close a work operation. The path under test runs from AbortTo,
// AbortWork or CheckUserAbort through the matching guard to ReportError, which shows the code or
// keeps quiet. Engine state is global, so the modules are reset before and after a test. The
// recording shell is a plain member, constructed before SetUp and destroyed after TearDown, so
// both resets run while it exists.
class AbortTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::ResetEngineModules(); }
    void TearDown() override { engine::ResetEngineModules(); }

    RecordingShell shell;
};

struct Flag {
    // Refers to a variable outside the guarded section, so the mark made by the destructor can
    // still be read after the unwinding.
    bool& set;
    ~Flag() { set = true; }
};

TEST_F(AbortTest, GuardCatchesItsOwnAbortAndRunsDestructors) {
    bool destroyed = false;
    bool after = false;
    const int code = GuardAbort([&] {
        Flag flag{destroyed};
        AbortTo<gAbortJump>(10);
        after = true;
    });
    EXPECT_EQ(code, 10);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(after);

    EXPECT_FALSE(ReportError(code));
    EXPECT_EQ(shell.LastErrorBox(), "Error 10: Layer higher than 99");
}

TEST_F(AbortTest, SectionThatEndsNormallyReportsSuccess) {
    int runs = 0;
    EXPECT_TRUE(ReportError(GuardAbort([&] { ++runs; })));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(shell.Shown().empty());
}

TEST_F(AbortTest, OutOfMemoryInsideAGuardIsError43) {
    const int code = GuardWork([] { throw std::bad_alloc(); });
    EXPECT_EQ(code, kOutOfMemoryError);
    ReportError(code);
    EXPECT_EQ(shell.LastErrorBox(), "Error 43: Insufficient memory");
}

TEST_F(AbortTest, EachGuardCatchesOnlyItsOwnJumpPoint) {
    // An abort of the data-operation guard passes through a work guard inside it.
    int inner = -99;
    // The -99 must survive: the signal leaves GuardWork as an exception, so the assignment to
    // inner is skipped.
    const int outer = GuardAbort([&] { inner = GuardWork([] { AbortTo<gAbortJump>(95); }); });
    EXPECT_EQ(inner, -99);
    EXPECT_EQ(outer, 95);

    // Nested guards of the same kind: the innermost catches.
    int nested = 0;
    // The inner guard returns 9 as an ordinary value; the outer section then ends normally, hence
    // 0.
    const int outside = GuardAbort([&] { nested = GuardAbort([] { AbortTo<gAbortJump>(9); }); });
    EXPECT_EQ(nested, 9);
    EXPECT_EQ(outside, 0);
}

TEST_F(AbortTest, JumpPointGivenAsValueReachesItsGuard) {
    struct Case {
        JumpPoint jump;
        // A plain function pointer accepts lambdas without captures only, so the code and the jump
        // point come in as arguments.
        int (*guard)(int code, JumpPoint jump);
    };
    const std::vector<Case> cases = {
        {gAbortJump, [](int c, JumpPoint j) { return GuardAbort([&] { AbortTo(j, c); }); }},
        {gWorkAbortJump, [](int c, JumpPoint j) { return GuardWork([&] { AbortTo(j, c); }); }},
        {gDefinitionAbortJump,
         [](int c, JumpPoint j) { return GuardDefinition([&] { AbortTo(j, c); }); }},
        {gPaintAbortJump, [](int c, JumpPoint j) { return GuardPaint([&] { AbortTo(j, c); }); }},
        {gTextReadJump, [](int c, JumpPoint j) { return GuardTextRead([&] { AbortTo(j, c); }); }},
    };
    // The five rows get 20 to 24, so a code left over from the previous row would not match.
    int code = 20;
    for (const Case& c : cases) {
        EXPECT_EQ(c.guard(code, c.jump), code) << int(c.jump);
        ++code;
    }
    // A signal that no guard of its kind catches is still an AbortSignal.
    try {
        GuardAbort([] { AbortTo(gPaintAbortJump, 6); });
        FAIL() << "the paint abort passed the data-operation guard silently";
    } catch (const AbortSignal& signal) {
        EXPECT_EQ(signal.Jump(), gPaintAbortJump);
        EXPECT_EQ(signal.Code(), 6);
    }
}

TEST_F(AbortTest, ZeroCodeLeavesAsSilentCancel) {
    // Code 0 would look like a section that ended normally, so the guard hands back -1 instead.
    EXPECT_EQ(GuardAbort([] { AbortTo<gAbortJump>(0); }), -1);
}

TEST_F(AbortTest, BeginWorkResetsTheOperationState) {
    std::vector<std::string> calls;
    // The hooks write to calls, which is declared before them and so outlives them.
    ScopedHook a(ClearApplyCountHook, [&] { calls.push_back("count"); });
    ScopedHook b(ClearAllApertureFlagsHook, [&] { calls.push_back("flags"); });
    ScopedHook c(UpdateApplyRangeHook, [&] { calls.push_back("range"); });
    // Nonzero starting values make the zeros below prove that BeginWork wrote them.
    gLastError = 5;
    gLastWorkCount = 12;
    gAskedOnceMask = 0x3;
    gUserAbort = 1;

    BeginWork();

    EXPECT_EQ(shell.StatusPane(), "Working...");
    EXPECT_EQ(gLastError, 0);
    EXPECT_EQ(gLastWorkCount, 0u);
    EXPECT_EQ(gAskedOnceMask, 0);
    EXPECT_EQ(gUserAbort, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"count", "flags", "range"}));
}

TEST_F(AbortTest, EndWorkKeepsTheCountAndDiscardsStagedData) {
    int discards = 0;
    ScopedHook d(DiscardStagingBanksHook, [&] { ++discards; });
    EndWork(7);
    EXPECT_EQ(gLastWorkCount, 7u);
    EXPECT_EQ(discards, 1);
    DiscardWork();
    EXPECT_EQ(discards, 2);
}

TEST_F(AbortTest, AbortWorkCancelWorkAndFailWork) {
    // Unlike AbortTo with 0, which gives -1, AbortWork treats 0 as nothing to do.
    EXPECT_EQ(GuardWork([] { AbortWork(0); }), 0);  // 0 returns
    EXPECT_EQ(GuardWork([] { AbortWork(86); }), 86);
    EXPECT_EQ(GuardWork([] { CancelWork(); }), -1);

    // FailWork formats and shows its own box, then leaves with -1, so reporting the result does
    // not show a second one.
    const int failed = GuardWork([] { FailWork("Record #%d. %s:\n%s", 3, "Bad net", "P  X"); });
    EXPECT_EQ(failed, -1);
    EXPECT_FALSE(ReportError(failed));  // the silent cancel adds nothing
    EXPECT_EQ(shell.Texts(), std::vector<std::string>{"Record #3. Bad net:\nP  X"});
    EXPECT_EQ(shell.Count(TextKind::ErrorBox), 1);
}

TEST_F(AbortTest, UserAbortCancelsWorkAtTheNextCheck) {
    // Two polls pass and the third aborts, so blocks stops at 2 while the poll count is 3.
    shell.AbortAfterPolls(2);
    int blocks = 0;
    BeginWork();
    const int code = GuardWork([&] {
        // The loop has no exit of its own; the abort leaves it from CheckUserAbort, before that
        // round is counted.
        for (;;) {
            CheckUserAbort();
            ++blocks;
        }
    });
    EXPECT_EQ(code, -1);
    EXPECT_EQ(blocks, 2);
    EXPECT_EQ(shell.PollCount(), 3);
    EXPECT_EQ(gUserAbort, 1);
    EXPECT_EQ(shell.StatusPane(), "Aborted...");

    // The flag stays set until it is cleared.
    EXPECT_TRUE(PollUserAbort());
    ClearUserAbort();
    EXPECT_FALSE(PollUserAbort());
}

TEST_F(AbortTest, AbortCheckRestartsTheProgressTimerOnlyWhenNotAborted) {
    ResetTimersState();
    EXPECT_EQ(GuardWork([] { CheckAbortAndRestartTimer(3); }), 0);
    EXPECT_EQ(gProgressTimer.PeriodMilliseconds(), 3000);

    // With 0 the first poll aborts; a restart would have changed the period to 5000.
    shell.AbortAfterPolls(0);
    EXPECT_EQ(GuardWork([] { CheckAbortAndRestartTimer(5); }), -1);
    EXPECT_EQ(gProgressTimer.PeriodMilliseconds(), 3000);  // left before the restart
    ResetTimersState();
}

TEST_F(AbortTest, InterruptibleOperationReportsItsCodeOnce) {
    int leaves = 0;
    int discards = 0;
    ScopedHook l(LeaveApplyBlockHook, [&] { ++leaves; });
    ScopedHook d(DiscardStagingBanksHook, [&] { ++discards; });

    BeginWork();
    const bool ok = ReportError(GuardWork([] { AbortWork(10); }));
    // EndWork follows a failed section too: it discards the staged data and leaves gLastError at
    // 10.
    EndWork(0);

    EXPECT_FALSE(ok);
    EXPECT_EQ(shell.Texts(TextKind::ErrorBox),
              std::vector<std::string>{"Error 10: Layer higher than 99"});
    EXPECT_EQ(gLastError, 10);
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(discards, 1);
}

}  // namespace

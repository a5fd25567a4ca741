// The conversion library's hooks into its dialogs, the wizard and the type
// guesses: each is registered, and each is left at its default until the
// part of the library that brings its callee sets it. The list is kept
// exact both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/conversion_state.h"
#include "convert/convert_modules.h"
#include "convert/parser_machinery.h"
#include "platform/core/hook_registry.h"

namespace {

// Checks the hooks in three ways: by name in the registry, by the answers their defaults give, and
// through the progress counter that calls one of them. The first test walks a table of names and
// expects each hook to be registered but unset; the second installs the library's own guesses and
// expects those to be set. The last test swaps in its own step hook and reads the shared cancel
// flag, so it clears that flag before and after.
struct LaterHook {
    const char* name;
    int issue;
};

constexpr int kWizard = 26;  // the wizard and the library's dialogs

const std::vector<LaterHook> kSetLater = {
    {"GuessTypeByTemplates", kWizard},
    {"RunApertureWizard", kWizard},
    {"BuildFileLists", kWizard},
    {"DCodes4Thru9Dialog", kWizard},
    {"ApertureListUnitsDialog", kWizard},
    {"ApertureWheelSizeDialog", kWizard},
    {"SelectApertureListDialog", kWizard},
    {"GerberFilesDialog", kWizard},
    {"OpenModifyingWindow", kWizard},
    {"SetModifyingWindowText", kWizard},
    {"StepModifyingWindow", kWizard},
    {"CloseModifyingWindow", kWizard},
    {"ImportApertureFilesDialog", kWizard},
    {"SpecifyApertureListDialog", kWizard},
    {"OpenFileDialog", kWizard},
    {"SelectFolderDialog", kWizard},
    {"BrowseForFolderDialog", kWizard},
    {"ScanResultsDialog", kWizard},
    {"OpenExploringWindow", kWizard},
    {"ShowExploringProgress", kWizard},
    {"CloseExploringWindow", kWizard},
};

TEST(LibraryHooks, EachIsRegisteredAndAtItsDefault) {
    for (const LaterHook& later : kSetLater) {
        const platform::RegisteredHook* hook = platform::FindRegisteredHook(later.name);
        // An assertion that ends the test, because the next check dereferences the pointer.
        ASSERT_NE(hook, nullptr) << later.name;
        EXPECT_FALSE(hook->IsSet())
            << later.name << " is set now: take it off the list of issue " << later.issue;
    }
}

TEST(LibraryHooks, TheLibrarysOwnGuessesAreInstalled) {
    // Must run before the lookups: the two names below are expected to be set only as a result of
    // this call.
    convert::InstallConvertHooks();
    for (const char* name : {"GuessBuiltInType", "DetectApertureList"}) {
        const platform::RegisteredHook* hook = platform::FindRegisteredHook(name);
        ASSERT_NE(hook, nullptr) << name;
        EXPECT_TRUE(hook->IsSet()) << name;
    }
}

TEST(LibraryHooks, TheDefaultsAnswerAsACancelledDialogOrNoMatch) {
    int type = 4;
    std::string name;
    // Starts as true so that the false expected below proves the hook wrote it; type starts at 4
    // for the opposite reason, since a failed guess must leave it alone.
    bool fromTemplate = true;
    EXPECT_FALSE(convert::GuessBuiltInTypeHook(type, "/x.rep"));
    EXPECT_FALSE(convert::GuessTypeByTemplatesHook(name, "/x.rep"));
    EXPECT_FALSE(convert::DetectApertureListHook("/x.rep", type, fromTemplate, name));
    EXPECT_FALSE(fromTemplate);
    EXPECT_FALSE(convert::RunApertureWizardHook(false, "Cadence"));
    EXPECT_EQ(convert::DCodes4Thru9DialogHook(), convert::DCodes4Thru9Answer::Cancel);
    int index = 1;
    EXPECT_FALSE(convert::ApertureListUnitsDialogHook(index));
    EXPECT_FALSE(convert::ApertureWheelSizeDialogHook(index));
    EXPECT_FALSE(convert::SelectApertureListDialogHook({"List 1", "List 2"}, index));
    std::vector<std::string> paths;
    EXPECT_FALSE(convert::GerberFilesDialogHook("Gerber files", paths));
    // True means carry on. PumpProgress takes false as a cancel, so a default of false would stop
    // each conversion that has no window.
    EXPECT_TRUE(convert::StepModifyingWindowHook());  // never cancelled
    EXPECT_EQ(type, 4);
}

TEST(LibraryHooks, ProgressStepsEveryNthCallAndNotesACancel) {
    convert::gCancelRequested = false;
    int steps = 0;
    bool cancel = false;
    platform::ScopedHook step(convert::StepModifyingWindowHook, [&] {
        ++steps;
        return !cancel;
    });
    int counter = 0;
    // The step is decided on the counter's value before it is raised, which is why the very first
    // call steps.
    for (int i = 0; i < 10; ++i) convert::PumpProgress(counter, 4);
    EXPECT_EQ(steps, 3);  // calls 0, 4 and 8
    EXPECT_EQ(counter, 10);
    // A file of fewer bytes than steps gives a step of 0: every call steps.
    counter = 0;
    for (int i = 0; i < 3; ++i) convert::PumpProgress(counter, 0);
    EXPECT_EQ(steps, 6);
    EXPECT_FALSE(convert::IsCancelRequested());
    cancel = true;
    // With an interval of 1 the hook is asked whatever the counter holds, so its false reaches the
    // cancel flag on this single call.
    convert::PumpProgress(counter, 1);
    EXPECT_TRUE(convert::IsCancelRequested());
    convert::gCancelRequested = false;
}

}  // namespace

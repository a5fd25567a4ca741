// The document: opening job and environment files, what a failed open
// leaves, saving, the milestone file, and the name and layer helpers.
#include "app/document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/ui/main_frame.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/environment/env_file.h"
#include "platform/core/paths.h"
#include "tests/app/program_fixture.h"
#include "tests/support/job_builder.h"

namespace {

using namespace app;
namespace fs = std::filesystem;

// Drives the running program's document through opening, saving, reverting and milestones, using
// the sample files of the source tree and copies in a temporary folder. Each test starts the
// program first, because the document and the main frame exist only from then on. Choosers and
// message boxes take answers queued beforehand, and an empty file list stands for a cancelled
// chooser. The outcome is read from the document's name and modified flag, from the engine's
// layers and from the files on disk.
const std::string kSampleJob = std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.bin";
const std::string kSampleGerber = std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.gbr";

// Joins the started program with the builder that adds apertures and pads, so a test can use
// either a sample job or one made by hand.
class DocumentTest : public testsupport::ProgramTest, public testsupport::JobBuilder {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(Start());
        // A fatal check, because the tests dereference gDocument without looking again.
        ASSERT_NE(gDocument, nullptr);
    }
    std::vector<headless::Entry> Choosers() { return Record().Of(headless::Shown::Chooser); }
};

TEST_F(DocumentTest, OpeningAJobNamesTheDocumentAfterIt) {
    ASSERT_TRUE(gDocument->OpenDocumentFile(kSampleJob));
    EXPECT_EQ(gDocument->GetPathName(), kSampleJob);
    EXPECT_EQ(gDocument->GetTitle(), "sample.bin");
    ASSERT_NE(MainFrame(), nullptr);
    EXPECT_EQ(MainFrame()->GetText(), "sample.bin - Orbisect");
    EXPECT_FALSE(gDocument->IsModified());
    EXPECT_TRUE(engine::LayerHasElements(1));
    EXPECT_EQ(DocumentPathOrTitle(), kSampleJob);
    // The name for a companion file keeps the document's folder and replaces only the extension.
    EXPECT_EQ(engine::DocumentNameWithExtension("env"),
              std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.env");
}

TEST_F(DocumentTest, AFailedOpenKeepsNeitherTheDataNorTheFailedName) {
    // A good job is opened first, so data or a name left over from it would show after the failed
    // open.
    ASSERT_TRUE(gDocument->OpenDocumentFile(kSampleJob));
    const std::string broken = folder.Write("broken.bin", "not a job file at all");
    EXPECT_FALSE(gDocument->OpenDocumentFile(broken));
    EXPECT_EQ(gDocument->GetPathName(), "");
    EXPECT_EQ(gDocument->GetTitle(), kNewDocumentTitle);
    EXPECT_EQ(MainFrame()->GetText(), std::string(kNewDocumentTitle) + " - Orbisect");
    EXPECT_FALSE(engine::LayerHasElements(1));

    // Save now asks for a name, and the failed file stays as it was.
    Script().AnswerFiles({});
    // With no path left, saving has to go through the chooser. The empty answer cancels it, so the
    // save reports false and writes nothing.
    EXPECT_FALSE(gDocument->DoFileSave());
    ASSERT_EQ(Choosers().size(), 1u);
    EXPECT_EQ(Choosers()[0].text, "file-save");
    std::ifstream in(broken);
    // The extra parentheses keep this from being parsed as the declaration of a function.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "not a job file at all");
}

TEST_F(DocumentTest, SaveWritesTheJobAndClearsTheModifiedFlag) {
    ASSERT_TRUE(gDocument->OpenDocumentFile(kSampleJob));
    // The flag is set by a noted data change, so that the save has something to clear.
    engine::NoteDataChange();
    EXPECT_TRUE(gDocument->IsModified());
    const std::string copy = folder / "copy.bin";
    Script().AnswerFiles({copy});
    ASSERT_TRUE(gDocument->DoSaveAs());
    EXPECT_EQ(gDocument->GetPathName(), copy);
    EXPECT_FALSE(gDocument->IsModified());
    // Opening the written copy shows that it is a readable job, not merely that a file was made.
    ASSERT_TRUE(gDocument->OpenDocumentFile(copy));
    EXPECT_TRUE(engine::LayerHasElements(1));
}

TEST_F(DocumentTest, AnEnvironmentFileOpensAsADocumentNamedAsAJob) {
    ASSERT_TRUE(ImportOneFile(kSampleGerber.c_str(), 1));
    const std::string lower = folder / "board.env";
    ASSERT_TRUE(formats::ExportEnvironmentFile(lower.c_str(), 4));
    // The extension is put in capitals, so the environment format has to be recognised without
    // regard to case.
    const std::string upper = folder / "BOARD.ENV";
    fs::rename(lower, upper);
    // Empties the job, so that the elements found on layer 1 below can only come from the file.
    ASSERT_TRUE(gDocument->OnNewDocument());

    ASSERT_TRUE(gDocument->OpenDocumentFile(upper));
    EXPECT_TRUE(engine::LayerHasElements(1));
    std::string expected;
    // The expected name is that of layer 0 with the extension "bin", made absolute. The document
    // must not keep the environment file's own path, or a later save would write a job over it.
    platform::MakePathWithExtension(expected, engine::LayerNameOf(0), "bin");
    EXPECT_EQ(gDocument->GetPathName(), platform::AbsolutePath(expected));
    EXPECT_NE(gDocument->GetPathName(), upper);
    EXPECT_TRUE(platform::HasExtension(gDocument->GetPathName().c_str(), "bin"));
}

TEST_F(DocumentTest, AnUnchangedDocumentIsNotMarkedModified) {
    ASSERT_TRUE(gDocument->OpenDocumentFile(kSampleJob));
    // Neither a false change result nor a false condition may set the flag. MarkModifiedIf hands
    // its argument back, so a caller can return it directly.
    EXPECT_FALSE(engine::NoteDocumentChange(false, true));
    EXPECT_FALSE(gDocument->IsModified());
    EXPECT_FALSE(MarkModifiedIf(false));
    EXPECT_FALSE(gDocument->IsModified());
    EXPECT_TRUE(MarkModifiedIf(true));
    EXPECT_TRUE(gDocument->IsModified());
}

TEST_F(DocumentTest, RevertToSavedAsksOnlyWhenModified) {
    ASSERT_TRUE(gDocument->OpenDocumentFile(kSampleJob));
    // The document is unmodified, so the revert goes through without a question and no box is
    // recorded.
    ASSERT_TRUE(RevertToSaved());
    EXPECT_TRUE(BoxTexts().empty());

    MarkDocumentModified();
    Script().AnswerBox(ui::IDNO);
    // The answer No stops the revert, and the changes stay marked as unsaved.
    EXPECT_FALSE(RevertToSaved());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Discard all changes?"});
    EXPECT_TRUE(gDocument->IsModified());
}

TEST_F(DocumentTest, MilestoneNamesAreUniqueFilesInTheTemporaryFolder) {
    const std::string a = MilestoneTempName("orbisect-test-");
    const std::string b = MilestoneTempName("orbisect-test-");
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path(), fs::temp_directory_path());
    // The call creates the file as well as naming it, which keeps the next call from getting the
    // same name; the test therefore has to remove both.
    EXPECT_TRUE(fs::exists(a));
    EXPECT_TRUE(fs::exists(b));
    fs::remove(a);
    fs::remove(b);
}

TEST_F(DocumentTest, AMilestoneIsRestoredAndGoesWhenAnotherJobOpens) {
    ASSERT_TRUE(gDocument->OpenDocumentFile(kSampleJob));
    ASSERT_TRUE(SaveMilestone());
    // A copy is needed because the next save puts a new name into gMilestoneFile and deletes the
    // file that this one names.
    const std::string first = gMilestoneFile;
    ASSERT_TRUE(SaveMilestone());
    EXPECT_NE(gMilestoneFile, first);
    EXPECT_FALSE(fs::exists(first));

    ASSERT_TRUE(gDocument->OnNewDocument());
    EXPECT_FALSE(engine::LayerHasElements(1));
    // File > New keeps the milestone, so it can still bring the job back after the layers were
    // emptied.
    ASSERT_TRUE(RevertToMilestone());
    EXPECT_TRUE(engine::LayerHasElements(1));

    const std::string second = gMilestoneFile;
    // Opening a job file, unlike File > New, ends the milestone: the name is cleared and the file
    // is deleted.
    ASSERT_TRUE(gDocument->OpenDocumentFile(kSampleJob));
    EXPECT_TRUE(gMilestoneFile.empty());
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(DocumentTest, TheFirstEmptyLayer) {
    // The start is held to the last layer, so 100 gives 99.
    EXPECT_EQ(FirstEmptyLayerFrom(100), 99);
    DefineTestApertures();
    for (int layer = 1; layer <= 3; ++layer) AddPad(0, layer, 1, 0, 0);
    // Layers 1 to 3 are in use, so a search from 1 or 2 ends at 4. Layer 5 is empty itself and is
    // returned as it is.
    EXPECT_EQ(FirstEmptyLayerFrom(1), 4);
    EXPECT_EQ(FirstEmptyLayerFrom(2), 4);
    EXPECT_EQ(FirstEmptyLayerFrom(5), 5);
}

}  // namespace

namespace {

using app::CommandOutcome;

TEST_F(DocumentTest, TheFileCommandsFollowTheDocument) {
    // Without a milestone or a saved file the dispatcher refuses both commands instead of running
    // them.
    EXPECT_EQ(DispatchCommand(kRevertToMilestoneCommand), CommandOutcome::kDisabled);
    EXPECT_EQ(DispatchCommand(kRevertToSavedCommand), CommandOutcome::kDisabled);
    EXPECT_FALSE(UpdateCommand(kFirstRecentFileCommand).enabled);

    ASSERT_TRUE(gDocument->OpenDocumentFile(kSampleJob));
    const CommandState recent = UpdateCommand(kFirstRecentFileCommand);
    EXPECT_TRUE(recent.enabled);
    // The entry shows its number as the access key and the file name without its folder. The text
    // is optional, and value_or turns a missing one into a plain mismatch.
    EXPECT_EQ(recent.text.value_or(""), "&1 sample.bin");
    EXPECT_FALSE(UpdateCommand(kFirstRecentFileCommand + 1).enabled);
    EXPECT_TRUE(UpdateCommand(kRevertToSavedCommand).enabled);

    EXPECT_EQ(DispatchCommand(kSaveMilestoneCommand), CommandOutcome::kRan);
    EXPECT_EQ(DispatchCommand(kRevertToMilestoneCommand), CommandOutcome::kRan);
    EXPECT_TRUE(engine::LayerHasElements(1));

    // The recent file opens again after File > New.
    ASSERT_TRUE(gDocument->OnNewDocument());
    EXPECT_EQ(DispatchCommand(kFirstRecentFileCommand), CommandOutcome::kRan);
    EXPECT_EQ(gDocument->GetPathName(), kSampleJob);
}

TEST_F(DocumentTest, BusyModeDisablesTheFrameAndHoldsDrawingUntilItEnds) {
    ui::FrameWindow* frame = application->MainFrame();
    engine::SetAppBusy(true);
    // The flag, the frame and the drawing count have to change together: 1, enabled and 0 at rest,
    // and 0, disabled and 1 while busy.
    EXPECT_EQ(application->mainWindowEnabled, 0);
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_EQ(engine::gDrawingSuspend, 1);
    engine::SetAppBusy(false);
    EXPECT_EQ(application->mainWindowEnabled, 1);
    EXPECT_TRUE(frame->IsEnabled());
    EXPECT_EQ(engine::gDrawingSuspend, 0);
}

}  // namespace

// The file choosers on the headless backend: the paths they yield, the
// program's current folder after them, and the lists built from them.
#include "app/dialogs/file_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/file_filter.h"
#include "app/dialogs/file_name_list.h"
#include "platform/core/paths.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/resources.h"
#include "tests/app/dialog_fixture.h"
#include "tests/platform/temp_folder.h"

namespace {

using namespace app;

// Runs the file and folder choosers on queued answers and follows the chosen paths into file
// lists, callbacks and the program's current folder. That folder is separate from the working
// directory of the process and outlasts a chooser, so the fixture notes it before each test and
// puts it back afterwards. An empty answer stands for a cancelled chooser. The last case adds a
// dialog template to the resources, to check the controls that a chooser can carry below its own.
class FileDialogsTest : public testsupport::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        start_ = platform::CurrentFolder();
    }
    void TearDown() override {
        // Restored before the base class takes the backend down, so that no later test starts in a
        // folder from this one.
        platform::SetCurrentFolder(start_);
        DialogTest::TearDown();
    }
    std::string start_;
    testsupport::TempFolder temp_;
};

struct SelectionCase {
    const char* name;
    std::vector<std::string> answer;  // the chooser's paths; relative ones lie in its folder
    std::vector<std::string> paths;   // below the temp folder
};

TEST_F(FileDialogsTest, AMultipleSelectionGivesOneFullPathPerFileInOrder) {
    // At 404 characters the name is longer than common file systems allow for one file, which does
    // no harm because these paths are only passed along and nothing is opened.
    const std::string longName = std::string(400, 'L') + ".gbr";
    const SelectionCase cases[] = {
        {"one file", {"top.gbr"}, {"top.gbr"}},
        {"several in the chooser's order",
         {"b.drl", "a.gbr", "c.env"},
         {"b.drl", "a.gbr", "c.env"}},
        {"names longer than any fixed buffer", {longName, "x.gbr"}, {longName, "x.gbr"}},
    };
    for (const SelectionCase& c : cases) {
        std::vector<std::string> answer;
        // The order of the answer is kept on both sides, so a list that sorted its names would
        // fail on "b.drl" before "a.gbr".
        for (const std::string& name : c.answer) answer.push_back(temp_ / name);
        Script().AnswerFiles(answer);
        CFileBrowse browse(nullptr, (temp_ / "").c_str(),
                           BuildFileFilter(true, {{"Gerber Files", "*.gbr"}}).c_str(), true);
        ASSERT_EQ(browse.DoModal(), ui::IDOK) << c.name;
        CFileNameList list;
        list.FromFileDialog(browse);
        std::vector<std::string> expected;
        for (const std::string& name : c.paths) expected.push_back(temp_ / name);
        EXPECT_EQ(list.Paths(), expected) << c.name;
    }
    // Many files: no limit on the total length of the selection.
    std::vector<std::string> many;
    // 500 full paths in one selection, compared whole, so a cut or dropped name anywhere would
    // show.
    for (int i = 0; i < 500; ++i) many.push_back(temp_ / ("layer" + std::to_string(i) + ".gbr"));
    Script().AnswerFiles(many);
    CFileBrowse browse(nullptr, nullptr, nullptr, true);
    ASSERT_EQ(browse.DoModal(), ui::IDOK);
    CFileNameList list;
    list.FromFileDialog(browse);
    EXPECT_EQ(list.Paths(), many);
}

TEST_F(FileDialogsTest, TheChosenFolderBecomesCurrentWithoutTheWorkingDirectory) {
    // Read before the chooser runs, to show that changing the program's current folder leaves the
    // process's own directory alone.
    const std::string workingDirectory = std::filesystem::current_path().string();
    // Writing the file also creates the "jobs" folder that the chooser is to make current.
    temp_.Write("jobs/top.gbr", "");
    Script().AnswerFiles({temp_ / "jobs/top.gbr"});
    CFileBrowse browse("Open Layer", nullptr, nullptr, false);
    ASSERT_EQ(browse.DoModal(), ui::IDOK);
    EXPECT_EQ(platform::CurrentFolder(), temp_ / "jobs");
    EXPECT_EQ(ChosenFileTitle(browse), "top.gbr");
    EXPECT_EQ(std::filesystem::current_path().string(), workingDirectory);
    const std::vector<headless::Entry> choosers = Record().Of(headless::Shown::Chooser);
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0].caption, "Open Layer");
}

TEST_F(FileDialogsTest, TheBrowseChooserAcceptsWithOkWhereOpenChoosersKeepTheirOwnButton) {
    // Browsing picks a name; opening a file keeps the toolkit's "Open".
    EXPECT_EQ(CFileBrowse(nullptr, nullptr, nullptr, false).AcceptLabel(), "&OK");
    EXPECT_EQ(CFileBrowse("Layer 3 Name", nullptr, nullptr, true).AcceptLabel(), "&OK");
    EXPECT_EQ(CFileDialog(true, nullptr, nullptr, nullptr, 0).AcceptLabel(), "");
    EXPECT_EQ(CFileDialog(false, "gbr", nullptr, nullptr, kFileOverwritePrompt).AcceptLabel(), "");
}

// The handlers are plain functions without a context argument, so the paths go into a global that
// each run has to clear first.
std::vector<std::string> gHandled;
bool HandleAll(const char* path) {
    gHandled.push_back(path);
    return true;
}
bool FailSecond(const char* path) {
    gHandled.push_back(path);
    // The path is added before the test, so the size is 2 on exactly the second call.
    return gHandled.size() != 2;
}

TEST_F(FileDialogsTest, RunForEachCallsForEveryPathUntilOneFails) {
    temp_.Write("in/a.gbr", "");
    const std::vector<std::string> three = {temp_ / "in/a.gbr", temp_ / "in/b.gbr",
                                            temp_ / "in/c.gbr"};
    gHandled.clear();
    Script().AnswerFiles(three);
    CFileBrowse all(nullptr, nullptr, nullptr, true);
    // The last argument decides the folder: true puts the earlier one back, while false, as in the
    // next run, leaves the folder of the chosen files current.
    EXPECT_TRUE(RunFileDialogForEach(all, HandleAll, true));
    EXPECT_EQ(gHandled, three);
    EXPECT_EQ(platform::CurrentFolder(), start_);  // kept
    EXPECT_FALSE(backend_->WaitCursor());

    gHandled.clear();
    Script().AnswerFiles(three);
    CFileBrowse failing(nullptr, nullptr, nullptr, true);
    EXPECT_FALSE(RunFileDialogForEach(failing, FailSecond, false));
    // The failure on the second path ends the loop, so the third is not handed over. The wait
    // cursor has to be off again on this way out as well.
    EXPECT_EQ(gHandled.size(), 2u);
    EXPECT_EQ(platform::CurrentFolder(), temp_ / "in");
    EXPECT_FALSE(backend_->WaitCursor());

    gHandled.clear();
    Script().AnswerFiles({});
    CFileBrowse cancelled(nullptr, nullptr, nullptr, true);
    // Cancel gives false like a failed handler does, but without a single call.
    EXPECT_FALSE(RunFileDialogForEach(cancelled, HandleAll, false));
    EXPECT_TRUE(gHandled.empty());
}

std::vector<std::string> gChosen;
void NoteChosen(const char* path) { gChosen.push_back(path); }

TEST_F(FileDialogsTest, BrowseForFileAddsTheDefaultExtensionToATypedName) {
    gChosen.clear();
    // A name without an extension gets the default one, "report.txt", while "list.csv" below keeps
    // its own. The cancelled third call makes no callback, so two entries remain.
    Script().AnswerFiles({temp_ / "report"});
    BrowseForFile("Report Files", "old.txt", NoteChosen, "txt", true);
    Script().AnswerFiles({temp_ / "list.csv"});
    BrowseForFile("Report Files", nullptr, NoteChosen, "txt", true);
    Script().AnswerFiles({});
    BrowseForFile("Report Files", nullptr, NoteChosen, nullptr, false);
    EXPECT_EQ(gChosen, (std::vector<std::string>{temp_ / "report.txt", temp_ / "list.csv"}));
}

TEST_F(FileDialogsTest, PickFolderGivesTheFolderOrFalse) {
    std::string folder = "unchanged";
    Script().AnswerFolder(temp_.Path());
    EXPECT_TRUE(PickFolder(&folder, "Startup Directory", nullptr));
    EXPECT_EQ(folder, temp_.Path());
    // An empty folder means cancel: the result is false and the string keeps the folder from the
    // earlier pick.
    Script().AnswerFolder("");
    EXPECT_FALSE(PickFolder(&folder, "Startup Directory", nullptr));
    EXPECT_EQ(folder, temp_.Path());
}

// A chooser with an Options button and a check box below, as the import and
// export choosers have.
class OptionsChooser : public CTemplateFileDialog {
  public:
    // 9500 is the id of the child template, which must be in the resources before this chooser
    // runs; the test below adds it.
    OptionsChooser()
        : CTemplateFileDialog(9500, true, nullptr, nullptr, nullptr, kFileMultipleSelection) {}
    // Records the presses of the Options button; keep is bound to the check box, and refuse makes
    // the exchange fail when the choice is accepted.
    std::vector<int> commands;
    int keep = 1;
    bool refuse = false;

  protected:
    void OnChildInit() override { Child().EditItem(1125).SetText("layer"); }
    // Called in both directions. The refusal is limited to saving, because failing while the
    // controls are being filled would have nothing to do with the user's choice.
    void ChildDataExchange(ui::DataExchange& dx) override {
        ui::DdxCheck(dx, 1124, keep);
        if (dx.IsSaving() && refuse) ui::FailExchange(dx, 1124, "Choose fewer layers");
    }
    void OnChildCommand(int id, ui::Notify code) override {
        // Controls send other notifications too, so both the kind and the id are tested.
        if (code == ui::Notify::Clicked && id == 1123) commands.push_back(id);
    }
};

TEST_F(FileDialogsTest, TheChildTemplateRunsWithTheChooserAndItsDataGoesWithTheChoice) {
    // Works on a copy of the program's resources, so the new dialog is added to the existing ones
    // instead of replacing them.
    ui::ResourceModel model = ui::Resources();
    ASSERT_TRUE(
        ui::ParseResources("dialog 9500 \"\" child\n  row\n    button 1123 \"&Options...\"\n"
                           "    check 1124 \"&Keep the layers\"\n    edit 1125 width 40\n",
                           "test.res", model));
    ui::SetResources(std::move(model));
    headless::DialogAnswer extra;
    extra.values.push_back({{1124, ""}, "0"});
    // No OK press is scripted for the child controls: the chosen files accept the chooser, and the
    // child's data is taken over with them.
    extra.presses.push_back({1123, ""});
    {
        OptionsChooser chooser;
        Script().AnswerFiles({temp_ / "a.gbr", temp_ / "b.gbr"}, extra);
        EXPECT_EQ(chooser.DoModal(), ui::IDOK) << Record().Transcript();
        EXPECT_EQ(chooser.ChosenPaths().size(), 2u);
        EXPECT_EQ(chooser.commands, std::vector<int>{1123});
        // The check box began at 1 and the script cleared it, so 0 shows that the value came back
        // into the field.
        EXPECT_EQ(chooser.keep, 0);
    }
    {
        OptionsChooser refused;
        refused.refuse = true;
        Script().AnswerFiles({temp_ / "a.gbr"}, extra);
        // A failed exchange turns the accepted choice into Cancel: the message is shown and the
        // chosen paths are dropped, so a caller cannot use files whose options were refused.
        EXPECT_EQ(refused.DoModal(), ui::IDCANCEL);
        EXPECT_TRUE(refused.ChosenPaths().empty());
        EXPECT_EQ(BoxTexts().back(), "Choose fewer layers");
    }
    // The resources are shared by the whole process, so the added dialog must go before another
    // test runs.
    ui::ResetResources();
}

}  // namespace

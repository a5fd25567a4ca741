// File > Import and File > Export > Apertures through their commands on the
// headless backend: files read into consecutive layers up to layer 99, the
// job merged at the offset its options dialog set, and the environment file
// written at the version chosen with the Options button.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/dialogs/file_name_list.h"
#include "app/document.h"
#include "app/import/import_files.h"
#include "engine/core/messages.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/job/job_file.h"
#include "platform/headless/headless_backend.h"
#include "tests/app/program_fixture.h"
#include "tests/support/job_builder.h"

namespace {

using namespace app;

// A small Gerber file: inches with 2 integer and 4 decimal digits, D10 as a circle of 0.05 inch,
// and one flash. X1000 means 0.1000 inch, which is 100000 engine units.
const char* const kPad = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.050*%\nD10*\nX1000Y1000D03*\nM02*\n";

// Runs the started program with jobs built in memory or read from files in the test's folder.
// Dialogs and choosers take their answers from the script, so each test queues these before the
// command, and the record shows afterwards what was opened.
class ImportCommandsTest : public testsupport::ProgramTest, public testsupport::JobBuilder {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(Start());
        // Typed offsets are read in these units. With inches, an offset of 1 becomes 1000000
        // engine units.
        UseUnits(0);
    }

    // The chooser's Options button pressed, then these paths chosen.
    void AnswerFilesAfterOptions(std::vector<std::string> paths) {
        // This only presses the button in the chooser. The dialog it opens needs an answer of its
        // own, queued with AnswerDialog.
        headless::DialogAnswer options;
        options.presses.push_back({1123, ""});
        Script().AnswerFiles(std::move(paths), options);
    }

    // A job of one pad at (x, y) on layer 1, saved; the job is then cleared.
    std::string WriteJobWithPad(std::int32_t x, std::int32_t y) {
        DefineTestApertures();
        AddPad(0, 1, 1, x, y);
        const std::string path = folder / "pad.bin";
        // The false argument makes this call save the job.
        EXPECT_TRUE(formats::LoadOrSaveJob(path.c_str(), false, 0, nullptr));
        // Clears the job so that a later import starts empty and its pad can only have come from
        // the file. The path stays valid, since the file is on disk.
        gDocument->OnNewDocument();
        return path;
    }
};

TEST_F(ImportCommandsTest, SeveralFilesGoIntoConsecutiveLayersAndNoneBeyond99) {
    const std::vector<std::string> files = {
        folder.Write("a.gbr", kPad), folder.Write("b.gbr", kPad), folder.Write("c.gbr", kPad)};
    // Starting at 98 leaves room for two of the three files: the first goes to 98, the second to
    // 99, and the third would need layer 100.
    engine::SetCurrentLayer(98);
    Script().AnswerFiles(files);
    EXPECT_EQ(DispatchCommand(kImportGerberCommand), CommandOutcome::kRan);
    EXPECT_TRUE(engine::LayerHasElements(98)) << Record().Transcript();
    EXPECT_TRUE(engine::LayerHasElements(99));
    EXPECT_EQ(std::string(engine::LayerNameOf(98)), "a.gbr");
    EXPECT_EQ(std::string(engine::LayerNameOf(99)), "b.gbr");
    // ASSERT stops at the first layer that wrongly holds data.
    for (int layer = 1; layer < 98; ++layer) ASSERT_FALSE(engine::LayerHasElements(layer)) << layer;
    // The third file is not read, and the user is told there was no layer for it.
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(), "Error 10: Layer higher than 99");

    const std::vector<headless::Entry> choosers = Record().Of(headless::Shown::Chooser);
    // All three files come from one chooser, which is not opened again for each file.
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0].caption, "Import Gerber Files");
}

TEST_F(ImportCommandsTest, OneFileIsReadThroughTheSingleFileImportAndKeepsTheLayerMarks) {
    // A mark on a layer that the import does not touch. It must still be the only one afterwards,
    // while the file goes into current layer 3.
    engine::MarkLayer(7);
    engine::SetCurrentLayer(3);
    Script().AnswerFiles({folder.Write("one.gbr", kPad)});
    EXPECT_EQ(DispatchCommand(kImportGerberCommand), CommandOutcome::kRan);
    EXPECT_TRUE(engine::LayerHasElements(3)) << Record().Transcript();
    EXPECT_EQ(engine::CountMarkedLayers(), 1);
}

TEST_F(ImportCommandsTest, TheImportCommandsTitleTheirChoosersAndSetTheReader) {
    struct Row {
        int command;
        const char* title;
    };
    for (const Row& row : {Row{kImportGerberCommand, "Import Gerber Files"},
                           Row{kImportDrillCommand, "Import Drill Files"},
                           Row{kImportHpglCommand, "Import HPGL Files"},
                           Row{kImportJobCommand, "Import Job Files"}}) {
        SCOPED_TRACE(row.title);
        // An empty list of paths chooses no file. The command still counts as run, and the
        // chooser's title has been recorded by then.
        Script().AnswerFiles({});
        EXPECT_EQ(DispatchCommand(row.command), CommandOutcome::kRan);
        // The record keeps the choosers of the earlier rows, so the last entry is the one for this
        // row.
        EXPECT_EQ(Record().Of(headless::Shown::Chooser).back().caption, row.title);
    }
}

TEST_F(ImportCommandsTest, AJobMergedAtAnOffsetMovesEveryElementByIt) {
    // One coordinate is negative, so the sum is also checked across zero.
    const std::string job = WriteJobWithPad(250000, -40000);
    // The pad was saved on layer 1 but is looked for on layer 4, so the merge must follow the
    // destination layer and not the layer in the file.
    engine::gDestinationLayer = 4;
    // Import Job Options from the chooser's Options button: "At:" 1, 2 inches.
    headless::DialogAnswer options;
    // Control 1899 chooses the "At:" origin, and 1900 and 1901 hold its x and y.
    options.values.push_back({{1899, ""}, "1"});
    options.values.push_back({{1900, ""}, "1"});
    options.values.push_back({{1901, ""}, "2"});
    options.presses.push_back({ui::IDOK, ""});
    // Queued before the command runs, because the dialog opens while the chooser is still up.
    Script().AnswerDialog(options);
    AnswerFilesAfterOptions({job});
    EXPECT_EQ(DispatchCommand(kImportJobCommand), CommandOutcome::kRan);
    EXPECT_EQ(engine::gTranslation.x, 1000000);
    EXPECT_EQ(engine::gTranslation.y, 2000000);
    EXPECT_EQ(gJobImportOriginChoice, 1);
    const std::vector<engine::Point> pads = PadPoints(0, 4);
    ASSERT_EQ(pads.size(), 1u) << Record().Transcript();
    // 250000 + 1000000 = 1250000 in x, and -40000 + 2000000 = 1960000 in y.
    EXPECT_EQ(pads[0].x, 250000 + 1000000);
    EXPECT_EQ(pads[0].y, -40000 + 2000000);
    EXPECT_EQ(Record().Of(headless::Shown::Dialog).back().caption, "Import Job Options");

    // Absolute afterwards resets the offset.
    headless::DialogAnswer absolute;
    // Control 1898 is the absolute choice. The dialog is opened directly this time, since its
    // effect on the offset can be seen without another import.
    absolute.values.push_back({{1898, ""}, "1"});
    absolute.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(absolute);
    EXPECT_TRUE(AskJobImportOptions());
    EXPECT_EQ(engine::gTranslation.x, 0);
    EXPECT_EQ(engine::gTranslation.y, 0);
    EXPECT_EQ(gJobImportOriginChoice, 0);
}

TEST_F(ImportCommandsTest, AnOriginOutsideTheCoordinateRangeIsRefused) {
    // Values that are neither zero nor typed below. If both survive, the refused dialog stored
    // nothing, not even the valid y of 0.
    engine::gTranslation = engine::Point{5, 6};
    headless::DialogAnswer options;
    options.values.push_back({{1899, ""}, "1"});
    // In inches the limit is 1000 either way, so 2000 is refused and the message quotes it as
    // typed.
    options.values.push_back({{1900, ""}, "2000"});
    options.values.push_back({{1901, ""}, "0"});
    options.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(options);
    EXPECT_FALSE(AskJobImportOptions());
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(),
              "2000 is not a valid coordinate.\nEnter a value between -1000 and 1000");
    EXPECT_EQ(engine::gTranslation.x, 5);
    EXPECT_EQ(engine::gTranslation.y, 6);
}

TEST_F(ImportCommandsTest, TheLayerComboOffersTheFirstEmptyLayerFromTheDestination) {
    DefineTestApertures();
    // Layers 5 to 7 are filled and the destination is 5, so the first empty layer from there is 8.
    for (int layer = 5; layer <= 7; ++layer) AddPad(0, layer, 1, 0, 0);
    engine::gDestinationLayer = 5;
    headless::DialogAnswer ok;
    // OK is pressed without touching the combo, so the layer stored is the one the dialog offered.
    ok.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(ok);
    EXPECT_TRUE(AskJobImportOptions());
    EXPECT_EQ(engine::gDestinationLayer, 8);
}

TEST_F(ImportCommandsTest, ExportAperturesWritesTheVersionChosenUnderOptions) {
    // Gives the job an aperture, D10, to export.
    ImportOneFile(folder.Write("top.gbr", kPad).c_str(), 1);
    // Options: "Env File Version" answered with "3".
    headless::DialogAnswer version;
    version.values.push_back({{1030, ""}, "3"});
    version.presses.push_back({ui::IDOK, ""});
    // This answers the version dialog. The chooser's answer, which presses Options and then names
    // the output file, is queued after it.
    Script().AnswerDialog(version);
    const std::string out = folder / "apertures.env";
    AnswerFilesAfterOptions({out});
    EXPECT_EQ(DispatchCommand(kExportAperturesCommand), CommandOutcome::kRan);
    EXPECT_EQ(Record().Of(headless::Shown::Dialog).back().caption, "Env File Version");
    const std::vector<headless::Entry> choosers = Record().Of(headless::Shown::Chooser);
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0].caption, "Export Quorvin .env File");
    // Tells a chooser for saving from one for opening.
    EXPECT_EQ(choosers[0].text, "file-save");
    std::ifstream in(out);
    std::string first;
    ASSERT_TRUE(std::getline(in, first)) << Record().Transcript();
    // getline removes only the line feed, so a carriage return before it would remain at the end
    // of the line.
    if (!first.empty() && first.back() == '\r') first.pop_back();
    // The chosen version, 3, comes right after the opening "[<".
    EXPECT_EQ(first.substr(0, 3), "[<3");
}

TEST_F(ImportCommandsTest, MdaAndDrillExportSayTheyAreNotAvailable) {
    for (int command : {kExportMdaCommand, kExportDrillCommand}) {
        headless::DialogAnswer ok;
        ok.presses.push_back({ui::IDOK, ""});
        // Each command opens its own options sheet, so each needs its own OK. The message appears
        // after that, and the command still counts as run.
        Script().AnswerDialog(ok);
        EXPECT_EQ(DispatchCommand(command), CommandOutcome::kRan);
    }
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"The MDA Autoplot export is not available",
                                                    "The drill export is not available"}));
    const std::vector<headless::Entry> sheets = Record().Of(headless::Shown::Sheet);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].caption, "MDA Autoplot Export");
    EXPECT_EQ(sheets[1].caption, "Drill Export");
}

// Exports the same pad twice, so the two texts can be compared: the basic file must have no '%'
// block at all, and the extended one must define its aperture.
TEST_F(ImportCommandsTest, GerberExportsWriteTheVisibleLayersBasicOrExtended) {
    ImportOneFile(folder.Write("top.gbr", kPad).c_str(), 1);
    const std::string basic = folder / "basic.gbr";
    Script().AnswerFiles({basic});
    EXPECT_EQ(DispatchCommand(kExportBasicGerberCommand), CommandOutcome::kRan);
    // Extended: its options sheet first (the comments box cleared), then the file.
    headless::DialogAnswer options;
    // "0" clears the comments box. This is checked twice: bit 0x10 of the export options is off,
    // and the text "QVXenv" is missing from the file.
    options.values.push_back({{1887, ""}, "0"});
    options.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(options);
    const std::string extended = folder / "extended.gbr";
    Script().AnswerFiles({extended});
    EXPECT_EQ(DispatchCommand(kExportExtendedGerberCommand), CommandOutcome::kRan);
    EXPECT_EQ(engine::gOptions.gGerberExportOptions() & 0x10, 0);

    const std::string basicText = folder.Read(basic);
    const std::string extendedText = folder.Read(extended);
    // The flash at X1000 with 4 decimals, 0.1 inch, is written out as X100000.
    EXPECT_NE(basicText.find("X100000Y100000D3*"), std::string::npos) << basicText;
    EXPECT_EQ(basicText.find('%'), std::string::npos) << basicText;
    EXPECT_NE(extendedText.find("%ADD10"), std::string::npos) << extendedText;
    EXPECT_EQ(extendedText.find("QVXenv"), std::string::npos) << extendedText;
    std::vector<std::string> titles;
    for (const headless::Entry& e : Record().Of(headless::Shown::Chooser))
        titles.push_back(e.caption);
    // The whole list is compared, so each export must have opened exactly one chooser, in this
    // order.
    EXPECT_EQ(titles, (std::vector<std::string>{"Export Basic Gerber", "Export Gerber Extended"}));
}

TEST_F(ImportCommandsTest, TheGerberChoosersOptionsOpenTheGerberOptionsSheet) {
    headless::DialogAnswer options;
    // Control 1807 stands for flag 0x04 of the input format, which is checked at the end.
    options.values.push_back({{1807, ""}, "1"});
    options.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(options);
    // No file is chosen afterwards, so the option must be stored by the sheet's own OK and not by
    // an import.
    AnswerFilesAfterOptions({});
    EXPECT_EQ(DispatchCommand(kImportGerberCommand), CommandOutcome::kRan);
    // Commands still waiting in the queue are run before the sheets are counted.
    headless::Installed().RunPostedCommands();
    const std::vector<headless::Entry> sheets = Record().Of(headless::Shown::Sheet);
    ASSERT_EQ(sheets.size(), 1u) << Record().Transcript();
    EXPECT_EQ(sheets[0].caption, "Gerber Options");
    EXPECT_EQ(engine::gOptions.gGerberInputFormat().Flags() & 0x04, 0x04);
}

TEST_F(ImportCommandsTest, FromLayersRereadsTheFilesOfTheVisibleLayers) {
    const std::string file = folder.Write("top.gbr", kPad);
    engine::SetCurrentLayer(2);
    // The layer has to be filled from a file first, since the reread goes by the file that the
    // layer was read from.
    ASSERT_TRUE(ImportOneFile(file.c_str(), 1));
    ASSERT_EQ(PadPoints(0, 2).size(), 1u);
    // The file now holds two pads.
    folder.Write("top.gbr",
                 "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.050*%\nD10*\nX1000Y1000D03*\n"
                 "X3000Y1000D03*\nM02*\n");
    // The reread goes into the layer it named, merged after the question.
    EXPECT_EQ(DispatchCommand(kImportFromLayersCommand), CommandOutcome::kRan);
    // One pad from the first import and two from the rewritten file make 3: the reread adds to the
    // layer and does not replace it.
    EXPECT_EQ(PadPoints(0, 2).size(), 3u) << Record().Transcript();
    // No answer is scripted for this question. The three pads show that the backend's own reply
    // let the import go on.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Layer 2 already contains data. Continue?"});
}

}  // namespace

namespace {

using namespace app;

// Needs only the started program, as its files are opened whole and no job is built by hand.
class FrameDropTest : public testsupport::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(Start());
    }
};

TEST_F(FrameDropTest, FilesDroppedOnTheFrameOpenAsDocuments) {
    // The path is built from the source folder, so the sample is found wherever the tests are run.
    const std::string job = std::string(ORBISECT_SOURCE_DIR) + "/samples/sample.bin";
    application->MainFrame()->NoteDropFiles({job});
    // ASSERT, because the next line goes through the pointer.
    ASSERT_NE(gDocument, nullptr);
    EXPECT_EQ(gDocument->GetPathName(), job);
    EXPECT_TRUE(engine::LayerHasElements(1));

    // A file that does not open ends the drop: the next one is not opened.
    const std::string broken = folder.Write("broken.bin", "not a job");
    // The broken file comes first. Had the drop gone on, the sample would be open again with its
    // path and its data on layer 1; instead the document is untitled and the layer empty.
    application->MainFrame()->NoteDropFiles({broken, job});
    EXPECT_EQ(gDocument->GetPathName(), "");
    EXPECT_FALSE(engine::LayerHasElements(1));
}

}  // namespace

// The bridge to the conversion library, with the library the build made and
// with no library at all: apertures of a report converted through it, the
// environment file it returns read and deleted, a cancelled or failed
// conversion that leaves nothing behind, and the one message a missing
// library gives.
#include "app/import/aperture_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/dialogs/about_box.h"
#include "app/document.h"
#include "app/import/kestrelite_library.h"
#include "app/ui/layer_list.h"
#include "app/ui/main_frame.h"
#include "convert/kestrelite.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/job/layer_set.h"
#include "formats/environment/env_file.h"
#include "platform/core/paths.h"
#include "platform/ui/frame_window.h"
#include "tests/app/program_fixture.h"

namespace {

using namespace app;
namespace fs = std::filesystem;

// A Cadence aperture report in mils, a kind the library recognises by itself.
const char* const kCadenceReport = "INPUT-UNITS MILS\nCIR 50 D10\nSQU 60 D11\nREC 80 40 D12\n";
// RS-274-D: the apertures come from elsewhere.
const char* const kPadD10 = "D10*\nX01000Y01000D03*\nM02*\n";

// Runs the import commands against the real library or a path with none. The loaded library and
// its path are globals that outlive a test, so both are reset before the program starts and again
// after the test. The folder listing then shows whether a conversion left a file behind.
class ApertureConversionTest : public testsupport::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // Done before Start, so that a library or path left by an earlier test cannot serve this
        // one.
        UnloadKestreliteLibrary();
        gKestreliteLibraryPath.clear();
        ASSERT_TRUE(Start());
        UseUnits(0);
    }
    void TearDown() override {
        UnloadKestreliteLibrary();
        gKestreliteLibraryPath.clear();
        ProgramTest::TearDown();
    }

    // The names in the test's folder, sorted.
    std::vector<std::string> FolderNames() const {
        // The order of directory_iterator is unspecified, so the names are sorted to compare with
        // a fixed list. Subfolders are skipped; a file inside one does not show up here.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            if (entry.is_regular_file()) names.push_back(entry.path().filename());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static void UseMissingLibrary(const std::string& path) {
        // Unloading comes first, so that the next conversion has to load again and meets the new
        // path instead of using a library already in memory.
        UnloadKestreliteLibrary();
        gKestreliteLibraryPath = path;
    }
};

TEST_F(ApertureConversionTest, TheBuildsLibraryIsFoundAndAboutNamesItsVersion) {
    ASSERT_TRUE(LoadKestreliteLibrary()) << KestreliteLoadError();
    const std::string file = KestreliteLibraryFile();
    // rfind with position 0 can match at the start alone, so this is a prefix test: the real file
    // must carry a version after ".so.".
    EXPECT_EQ(fs::path(file).filename().string().rfind("libkestrelite.so.", 0), 0u) << file;
    const std::string version = LibraryVersionFromFileName(fs::path(file).filename().string());
    EXPECT_FALSE(version.empty()) << file;
    // One line for each component: full path, seven dots, "Version:", the version from the file
    // name and a newline.
    EXPECT_EQ(ComponentVersionList(), file + ".......Version:" + version + "\n");
}

TEST_F(ApertureConversionTest, TheVersionIsReadFromTheFileNameOnly) {
    struct Row {
        const char* name;
        const char* version;
    };
    // A version counts when it is two numbers joined by one dot. A missing, empty or non-numeric
    // part gives an empty string and not the half that could be read: "1.x" does not become "1".
    for (const Row& row : {Row{"libkestrelite.so.1.0", "1.0"},
                           Row{"libkestrelite.so.12.34", "12.34"}, Row{"libkestrelite.so", ""},
                           Row{"libkestrelite.so.1", ""}, Row{"libkestrelite.so.1.x", ""},
                           Row{"libkestrelite.so..2", ""}, Row{"libkestrelite.so.1.", ""}}) {
        EXPECT_EQ(LibraryVersionFromFileName(row.name), row.version) << row.name;
    }
}

TEST_F(ApertureConversionTest, AReportConvertedThroughTheLibraryGivesItsAperturesAndLeavesNoFile) {
    const std::string report = folder.Write("board.rep", kCadenceReport);
    // Options travel as one string of name=value pairs separated by commas, which is why a file
    // name holding either sign is refused further down.
    const std::string options = "FileN=" + report + ", FileT=Cadence, Units=mils";
    ASSERT_TRUE(ImportAperturesInteractively(options.c_str())) << Record().Transcript();
    for (int dcode : {10, 11, 12}) EXPECT_NE(engine::FindDCode(dcode), nullptr) << dcode;
    const engine::ApertureSlot* round = engine::FindDCode(10);
    ASSERT_NE(round, nullptr);
    // Sizes are held in thousandths of a mil, so the report's "CIR 50" becomes 50 * 1000 = 50000.
    EXPECT_EQ(round->shape.sizeX, 50000);  // 50 mils
    // The exact list also proves the clean-up: an environment file still lying in the folder would
    // appear as a second name.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"board.rep"});
}

TEST_F(ApertureConversionTest, ACancelledImportLeavesTheJobAndNoFile) {
    const std::string gerber = folder.Write("top.gbr", kPadD10);
    ASSERT_TRUE(ImportOneFile(gerber.c_str(), 1));
    // Counted after the Gerber import, so that apertures this file may have added belong to the
    // state that must survive.
    const int dcodes = engine::gDCodeCount;
    // The library's own import dialog is not answered: it is cancelled.
    EXPECT_EQ(DispatchCommand(kImportAperturesCommand), CommandOutcome::kRan);
    // Earlier steps may have written to the status line as well, so the last entry is the one
    // compared.
    const std::vector<headless::Entry> statuses = Record().Of(headless::Shown::Status);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back().text, "Import failed");
    EXPECT_EQ(engine::gDCodeCount, dcodes);
    EXPECT_TRUE(engine::LayerHasElements(1));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"top.gbr"});
    // The frame is disabled while the library's dialogs run; a cancel must take the same way back
    // as a success, or the program would stay locked.
    EXPECT_TRUE(application->MainFrame()->IsEnabled());
}

TEST_F(ApertureConversionTest, AFailedConversionLeavesTheJobAndNoFile) {
    // A report the library cannot read as the type named.
    const std::string report = folder.Write("board.rep", "nothing of a report here\n");
    const std::string options = "FileN=" + report + ", FileT=Cadence, Units=mils";
    const int dcodes = engine::gDCodeCount;
    EXPECT_FALSE(ImportAperturesInteractively(options.c_str()));
    EXPECT_EQ(engine::gDCodeCount, dcodes);
    const std::vector<std::string> names = FolderNames();
    // Looks for environment files by their extension in lower or upper case instead of comparing
    // the whole list, so other names in the folder do not decide the result. The full list is
    // printed on failure.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& n) {
                                return n.find(".env") != std::string::npos ||
                                       n.find(".ENV") != std::string::npos;
                            }),
              0)
        << testing::PrintToString(names);
}

TEST_F(ApertureConversionTest, AGerberFileWithItsReportBesideItLoadsWithTheReportsApertures) {
    // The report shares the stem "top" with the Gerber file and lies in the same folder, which is
    // how the automatic import finds it.
    folder.Write("top.rep", kCadenceReport);
    const std::string gerber = folder.Write("top.gbr", kPadD10);
    engine::gOptions.gAutoloadApertureFiles() = 1;
    const bool ok = ImportOneFile(gerber.c_str(), 1);
    ASSERT_TRUE(ok) << Record().Transcript();
    // The Gerber file selects D10 and nothing else, so D12 in the table can only have come from
    // the report.
    EXPECT_NE(engine::FindDCode(12), nullptr) << Record().Transcript();
    EXPECT_TRUE(engine::LayerHasElements(1));
    // Both source files stay; the clean-up may remove the returned environment file but not the
    // report it was made from.
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"top.gbr", "top.rep"}));
}

TEST_F(ApertureConversionTest, WithoutTheLibraryTheConversionsSayWhyOnceAndDoNothingElse) {
    // Nothing is written at this path, so loading has to fail, and the path itself can be looked
    // for in the message.
    const std::string missing = folder / "lib/libkestrelite.so";
    UseMissingLibrary(missing);
    // Asking for the component list with no library gives no line at all, not a line with an empty
    // version.
    EXPECT_EQ(ComponentVersionList(), "");

    const int dcodes = engine::gDCodeCount;
    // kRan tells that the command was carried out, not that it succeeded; the failure shows in the
    // message box.
    EXPECT_EQ(DispatchCommand(kImportAperturesCommand), CommandOutcome::kRan);
    ASSERT_EQ(BoxTexts().size(), 1u);
    const std::string expected = "The aperture conversion library could not be loaded: ";
    EXPECT_EQ(BoxTexts()[0].rfind(expected, 0), 0u) << BoxTexts()[0];
    // The text after the fixed beginning must name the file that was tried, so the user can see
    // where the library was expected.
    EXPECT_NE(BoxTexts()[0].find(missing), std::string::npos) << BoxTexts()[0];
    EXPECT_EQ(engine::gDCodeCount, dcodes);
    EXPECT_TRUE(Record().Of(headless::Shown::Dialog).empty());

    // An import of two Gerber files with automatic aperture files: one
    // message, and both files are read as they are.
    engine::gOptions.gAutoloadApertureFiles() = 1;
    // Neither file has a report beside it, and the library is still missing from the steps above,
    // so each would have cause to ask for a conversion.
    const std::vector<std::string> files = {folder.Write("a.gbr", kPadD10),
                                            folder.Write("b.gbr", kPadD10)};
    Script().AnswerFiles(files);
    EXPECT_EQ(DispatchCommand(kImportGerberCommand), CommandOutcome::kRan);
    // The list still holds the box of the first command: 1 from there plus 1 for the whole import
    // makes 2. A message for each file would make 3.
    EXPECT_EQ(BoxTexts().size(), 2u) << Record().Transcript();
    EXPECT_EQ(BoxTexts().back().rfind(expected, 0), 0u);
    // The failed conversion does not stop the import: the two files fill layers 1 and 2 in turn.
    EXPECT_TRUE(engine::LayerHasElements(1));
    EXPECT_TRUE(engine::LayerHasElements(2));
}

TEST_F(ApertureConversionTest, ADroppedReportIsConvertedWithoutADialog) {
    AttachLayerList(*application->MainFrame());
    const std::string report = folder.Write("drop.rep", kCadenceReport);
    // The kind is asked before the drop and has to be "APERTURE" for the file to count as a report
    // and not as artwork.
    EXPECT_EQ(DroppedFileKindHook(report), "APERTURE");
    ASSERT_TRUE(DropFilesOnLayerRow(5, {report})) << Record().Transcript();
    const engine::ApertureSlot* square = engine::FindDCode(11);
    ASSERT_NE(square, nullptr);
    // "SQU 60" in mils, times 1000.
    EXPECT_EQ(square->shape.sizeX, 60000);
    EXPECT_TRUE(Record().Of(headless::Shown::Dialog).empty());
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"drop.rep"});
}

TEST_F(ApertureConversionTest, ADroppedNameThatWouldAddOptionsIsRefused) {
    // Put into an options string, this name would read as "FileN=...x" followed by a second
    // option, "AutoLoad=True.rep". The import must therefore refuse it before the string is built.
    const std::string report = folder.Write("x, AutoLoad=True.rep", kCadenceReport);
    EXPECT_FALSE(ImportWithConversion(report.c_str(), -1, 0));
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_EQ(BoxTexts().back(),
              report + ": a file whose name holds ',' or '=' cannot be converted");
}

}  // namespace

// ---- The request, with a stand-in for the library -------------------------------------------

namespace {

using namespace app;
namespace fs = std::filesystem;

// What the stand-in saw and what it answers.
struct FakeCall {
    ConvertRequest request{};
    // The texts are copied because the pointers inside the saved request may be dangling once the
    // call has returned. Tests read the numbers from request and the texts from these two strings.
    std::string gerberPath;
    std::string options;
    // Whether the main frame took input during the call; afterwards it is enabled again and the
    // state can no longer be seen.
    bool frameEnabled = true;
};
std::vector<FakeCall> gCalls;
unsigned char gFakeResult = 1;
std::string gFakeEnvironmentSource;  // copied to gFakeEnvironmentPath when not empty
std::string gFakeEnvironmentPath;
unsigned char gFakeAllowD4to9 = 0;
double gFakeUnitsIndex = 0.0;
unsigned char gFakeAutoLoad = 0;

// Records the call, then writes the answers into the same structure, as the caller expects of the
// library. The copy has to come first, since the answers overwrite fields such as unitsIndex and
// autoLoad that the tests want to see as they were sent.
unsigned char FakeConversion(ConvertRequest* request) {
    FakeCall call;
    call.request = *request;
    // A null path and an empty one look alike in the record.
    call.gerberPath = request->gerberPath != nullptr ? request->gerberPath : "";
    call.options = request->optionsIn != nullptr ? request->optionsIn : "";
    call.frameEnabled = gMainFrame == nullptr || gMainFrame->IsEnabled();
    gCalls.push_back(call);
    // An empty path with a successful result stands for a conversion that had no environment file
    // to hand back.
    request->environmentPath = "";
    if (!gFakeEnvironmentSource.empty()) {
        // Hands out a copy because the caller deletes the file it gets; the source stays usable
        // for a second call in the same test.
        fs::copy_file(gFakeEnvironmentSource, gFakeEnvironmentPath,
                      fs::copy_options::overwrite_existing);
        // Points into a global string, so the path is still valid when the caller reads it after
        // the return.
        request->environmentPath = gFakeEnvironmentPath.c_str();
    }
    // These are written even when gFakeResult is 0, so a test can check that the caller ignores
    // the answers of a failed call.
    request->allowD4to9 = gFakeAllowD4to9;
    request->unitsIndex = gFakeUnitsIndex;
    request->autoLoad = gFakeAutoLoad;
    return gFakeResult;
}

const char* FakeFileType(const char*) { return "APERTURE"; }

// Replaces the library's exports by the functions above, so that a test can inspect the request
// and choose the answer. The program is started first, then the answers are set to a plain success
// that returns no file, and the exports go in last.
class ConversionRequestTest : public testsupport::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        ASSERT_TRUE(Start());
        UseUnits(0);
        gCalls.clear();
        gFakeResult = 1;
        gFakeEnvironmentSource.clear();
        gFakeEnvironmentPath = folder / "__returned__.env";
        gFakeAllowD4to9 = 0;
        gFakeUnitsIndex = 0.0;
        gFakeAutoLoad = 0;
        // Both conversion entries get the same function, so gCalls records a call whichever of
        // them the program takes, but cannot tell them apart.
        UseKestreliteExports(KestreliteExports{FakeConversion, FakeConversion, FakeFileType});
    }
    void TearDown() override {
        UnloadKestreliteLibrary();
        ProgramTest::TearDown();
    }

    // An environment file holding one aperture, D37, made from a Gerber
    // file (in centimetres when metric); the job and its apertures are
    // cleared again.
    std::string MakeEnvironmentFile(bool metric = false) {
        const std::string gerber = folder.Write(
            "source.gbr", "%FSLAX24Y24*%\n%MOIN*%\n%ADD37C,0.050*%\nD37*\nX1000Y1000D03*\nM02*\n");
        // EXPECT and not ASSERT, because the fatal checks of googletest return without a value and
        // do not compile in a function that returns a string.
        EXPECT_TRUE(ImportOneFile(gerber.c_str(), 1));
        auto flags = engine::gOptions.gGerberInputFormat().Flags();
        flags = metric ? (flags | 0x04) : (flags & ~0x04);
        const std::string env = folder / "source.env";
        EXPECT_TRUE(formats::ExportEnvironmentFile(env.c_str(), 4));
        // The import above put D37 into the table. Job and table are both cleared, so that a test
        // finding D37 later knows it came from the returned file.
        gDocument->OnNewDocument();
        engine::ResetApertureTable();
        EXPECT_EQ(engine::FindDCode(37), nullptr);
        return env;
    }
};

TEST_F(ConversionRequestTest, TheRequestCarriesTheOptionsInForce) {
    auto& o = engine::gOptions;
    o.gGerberInputFormat().Flags() = 0x07;
    o.gGerberInputFormat().IntegerDigits() = 3;
    o.gGerberInputFormat().DecimalDigits() = 5;
    // This bit travels as allowD4to9, which is expected to be 1 in the first request.
    o.gGerberInterpretation() |= 0x02;
    o.gImportAutoFeatures() = 0x05;
    gConversionUnitsIndex = 4.0;
    struct Mode {
        std::uint8_t messages;
        std::uint32_t request;
    };
    // The numbers the library gets are written out here, so a change of the engine's own mode
    // constants cannot alter them unnoticed.
    for (const Mode mode : {Mode{engine::kBatchMessages, 1}, Mode{engine::kInteractiveMessages, 0},
                            Mode{engine::kDetailedMessages, 2}}) {
        engine::gMessagesMode = mode.messages;
        EXPECT_TRUE(RunApertureConversion("FileN=x", "top.gbr", 1, 0, 1));
        ASSERT_FALSE(gCalls.empty());
        EXPECT_EQ(gCalls.back().request.messageMode, mode.request);
    }
    // The first call's request; its answers then became the options in force.
    const FakeCall& call = gCalls.front();
    EXPECT_EQ(call.request.applyUnits, 1);
    EXPECT_EQ(call.request.formatFlags, 0x07);
    EXPECT_EQ(call.request.integerDigits, 3u);
    EXPECT_EQ(call.request.decimalDigits, 5u);
    EXPECT_EQ(call.request.allowD4to9, 1);
    EXPECT_EQ(call.request.autoLoad, 0);
    EXPECT_EQ(call.request.aperturesInGerber, 1);
    EXPECT_EQ(call.request.sameUnits, 1);
    EXPECT_EQ(call.request.unitsUnknown, 0);
    EXPECT_EQ(call.request.unitsIndex, 4.0);
    EXPECT_EQ(call.options, "FileN=x");
    // The call named the file relative to the current folder; the request has to carry the full
    // path.
    EXPECT_EQ(call.gerberPath, platform::MakeAbsolutePath("top.gbr"));
}

TEST_F(ConversionRequestTest, AnImportsSecondFileTakesTheUnitsTheFirstFound) {
    engine::gOptions.gImportAutoFeatures() = 0x01;
    gFakeUnitsIndex = 6.0;
    // First file of an import: the units are still open, and the answer 6.0 is kept in
    // gConversionUnitsIndex.
    EXPECT_TRUE(AutoConvertApertureFile("a.gbr", 0));
    gFakeUnitsIndex = 7.0;
    // Second file: the request carries 6.0 as known units, and the new answer, 7.0, replaces it
    // only after the call. That is why the recorded request shows 6.0 and the global ends at 7.0.
    EXPECT_TRUE(AutoConvertApertureFile("b.gbr", 1));
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[0].request.unitsUnknown, 1);
    EXPECT_EQ(gCalls[1].request.unitsUnknown, 0);
    EXPECT_EQ(gCalls[1].request.unitsIndex, 6.0);
    EXPECT_EQ(gCalls[1].request.sameUnits, 1);
    EXPECT_EQ(gConversionUnitsIndex, 7.0);
}

TEST_F(ConversionRequestTest, TheReturnedFileIsReadThenDeletedAndTheD4to9ChoiceTakenBack) {
    gFakeEnvironmentSource = MakeEnvironmentFile();
    ASSERT_EQ(engine::FindDCode(37), nullptr);
    gFakeAllowD4to9 = 1;
    EXPECT_TRUE(ImportAperturesInteractively(nullptr)) << Record().Transcript();
    EXPECT_NE(engine::FindDCode(37), nullptr);
    // Together with D37 being found, this fixes the order: the file is read first and deleted
    // after.
    EXPECT_FALSE(fs::exists(gFakeEnvironmentPath));
    EXPECT_EQ(engine::gOptions.gGerberInterpretation() & 0x02, 0x02);
    // The library's dialogs run with the frame disabled, and it is enabled after.
    ASSERT_EQ(gCalls.size(), 1u);
    EXPECT_FALSE(gCalls[0].frameEnabled);
    EXPECT_TRUE(application->MainFrame()->IsEnabled());
}

TEST_F(ConversionRequestTest, AFailedCallLeavesNeitherItsFileNorAChangeBehind) {
    gFakeEnvironmentSource = MakeEnvironmentFile();
    gFakeResult = 0;
    gFakeAllowD4to9 = 1;
    gFakeUnitsIndex = 3.0;
    // Saved before the call and compared as a whole byte, so a change to another bit would be
    // noticed too.
    const std::uint8_t interpretation = engine::gOptions.gGerberInterpretation();
    EXPECT_FALSE(ImportAperturesInteractively(nullptr));
    EXPECT_FALSE(fs::exists(gFakeEnvironmentPath));
    EXPECT_EQ(engine::FindDCode(37), nullptr);
    EXPECT_EQ(engine::gOptions.gGerberInterpretation(), interpretation);
    EXPECT_EQ(gConversionUnitsIndex, 0.0);
    EXPECT_EQ(Record().Of(headless::Shown::Status).back().text, "Import failed");
}

TEST_F(ConversionRequestTest, AnUnreadableReturnedFileFailsAndIsDeletedToo) {
    // Here the conversion itself succeeds and reading its result fails. The deletion must not
    // depend on the reading having worked.
    gFakeEnvironmentSource = folder.Write("broken.env", "[<4\nnot an environment\n");
    EXPECT_FALSE(ImportAperturesInteractively(nullptr));
    EXPECT_FALSE(fs::exists(gFakeEnvironmentPath));
}

TEST_F(ConversionRequestTest, TheAutomaticConversionKeepsTheGerberUnitsUnlessAskedNotTo) {
    // The environment file is metric; the Gerber format is inch.
    gFakeEnvironmentSource = MakeEnvironmentFile(true);
    struct Row {
        std::uint8_t features;
        std::uint8_t metricAfter;
    };
    // Feature bit 0x02 decides: with 0x00 the inch setting must survive the metric file, with 0x02
    // the metric bit 0x04 of the file must come through.
    for (const Row row : {Row{0x00, 0x00}, Row{0x02, 0x04}}) {
        // Set back for each row, otherwise the bit from one row could pass for the result of the
        // next.
        engine::gOptions.gGerberInputFormat().Flags() &= ~0x04;
        engine::gOptions.gImportAutoFeatures() = row.features;
        EXPECT_TRUE(RunApertureConversion(nullptr, "top.gbr", 0, 1, 0)) << Record().Transcript();
        EXPECT_EQ(engine::gOptions.gGerberInputFormat().Flags() & 0x04, row.metricAfter)
            << int(row.features);
    }
    // A Gerber file that needs no conversion: nothing is read.
    gFakeEnvironmentSource.clear();
    const int dcodes = engine::gDCodeCount;
    EXPECT_TRUE(RunApertureConversion(nullptr, "plain.gbr", 0, 1, 0));
    EXPECT_EQ(engine::gDCodeCount, dcodes);
}

}  // namespace

// The two conversion exports: when they ask, what they guess, what they
// return in the request, and the environment file they leave for the caller.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/export_hooks.h"
#include "convert/kestrelite.h"
#include "platform/core/hook.h"
#include "platform/core/settings.h"
#include "tests/convert/export_fixture.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The exports are called as a host program would call them, with a request whose output fields
// hold marks that show whether they were touched. Hooks replace the dialogs and record what they
// were given, and they are removed when the test's scope ends. The folder holds the lists and is
// also searched for environment files left behind.
class ConversionRequestTest : public exporttest::ExportFixture {
  protected:
    ConvertRequest Request(const char* options) {
        // The braces clear every field not set below, so environmentPath starts out empty and
        // gerberPath is unset until a test fills it in.
        ConvertRequest request{};
        request.applyUnits = 1;
        request.formatFlags = 0x0B;
        request.integerDigits = 2;
        request.decimalDigits = 4;
        request.optionsIn = options;
        // This text and the odd units index of 3.0 are marks: finding them unchanged after a call
        // proves that the export left the request alone.
        request.optionsOut = "the caller's";
        request.unitsIndex = 3.0;
        return request;
    }
    // Files of the folder whose names begin with the temporary environment name.
    std::vector<std::string> TemporaryEnvironmentFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_.Path())) {
            const std::string name = e.path().filename();
            // A result of 0 from rfind with a start of 0 means that the name begins with the text;
            // a match further along doesn't count.
            if (name.rfind("__WTMP__", 0) == 0) names.push_back(name);
        }
        return names;
    }
    testsupport::TempFolder folder_;
};

TEST_F(ConversionRequestTest, WithoutOptionsTheImportDialogIsShownAndCancelLeavesTheRequest) {
    int shown = 0;
    platform::ScopedHook dialog(
        convert::ImportApertureFilesDialogHook, [&](convert::ImportApertureFilesChoice& choice) {
            ++shown;
            EXPECT_EQ(choice.fileName, "");
            choice.result = convert::ImportApertureFilesChoice::Result::Cancel;
        });
    // A null pointer and an empty string both have to count as no options, so the dialog opens for
    // each.
    for (const char* options : {static_cast<const char*>(nullptr), ""}) {
        ConvertRequest request = Request(options);
        EXPECT_EQ(Kestrelite(&request), 0);
        EXPECT_STREQ(request.optionsOut, "the caller's");
        EXPECT_EQ(request.unitsIndex, 3.0);
        EXPECT_STREQ(request.environmentPath, "");
    }
    EXPECT_EQ(shown, 2);
}

TEST_F(ConversionRequestTest, AFileWithAnUnknownTypeOpensTheDialogWithTheFilePreselected) {
    const std::string list = folder_.Write("list.rep", "D10 0.010 ROUND\n");
    // The keys are shortened; FileN and FileT are enough to name the file and its type.
    const std::string options = "FileN=" + list + ", FileT=NoSuchType";
    std::string preselected;
    platform::ScopedHook dialog(convert::ImportApertureFilesDialogHook,
                                [&](convert::ImportApertureFilesChoice& choice) {
                                    preselected = choice.fileName;
                                    // The unknown type is not passed on to the dialog, which opens
                                    // with the file alone.
                                    EXPECT_EQ(choice.typeName, "");
                                });
    ConvertRequest request = Request(options.c_str());
    // The hook leaves the result as it was, and that ends the call like a cancel.
    EXPECT_EQ(Kestrelite(&request), 0);
    EXPECT_EQ(preselected, list);
}

TEST_F(ConversionRequestTest, APathTheOptionFormatCannotCarryIsRefused) {
    // Options are separated by commas, so a path with a comma in it would be split in two when
    // read back.
    const std::string list = folder_.Write("a,b.rep", "D10 0.010 ROUND\n");
    platform::ScopedHook dialog(convert::ImportApertureFilesDialogHook,
                                [&](convert::ImportApertureFilesChoice& choice) {
                                    choice.result = convert::ImportApertureFilesChoice::Result::Ok;
                                    choice.chosenPath = list;
                                    choice.selectedRow = 4;
                                    choice.rowText = "Cadence";
                                });
    ConvertRequest request = Request(nullptr);
    EXPECT_EQ(Kestrelite(&request), 0);
    // The path is refused with one message although the dialog was accepted, and no temporary file
    // is made or left.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("cannot be converted"), std::string::npos);
    EXPECT_TRUE(TemporaryEnvironmentFiles().empty());
}

TEST_F(ConversionRequestTest, AWizardTemplateNamedInTheOptionsRunsTheWizardWithoutTheDialog) {
    testsupport::TempFolder wizard;
    // The template is found by its base name without regard to case: "my list" in the options
    // matches "My List.wzd".
    wizard.Write("My List.wzd", "template");
    wizard.Write("Other.wzd", "template");
    // The folder is found under the older key and copied to the current one.
    ASSERT_TRUE(platform::SetSettingString(platform::SettingsRoot::LocalMachine,
                                           "Software\\Quorvin Technology, Inc.",
                                           "Aperture Wizard Directory", wizard.Path()));
    // The current key exists but doesn't hold the folder yet, so the value has to come from the
    // older key.
    ASSERT_TRUE(
        platform::CreateSettingsKey(platform::SettingsRoot::LocalMachine, "Software\\Quorvin"));
    const std::string list = folder_.Write("list.rep", "D10 0.010 ROUND\n");
    const std::string options = "FileN=" + list + ", FileT=my list";
    std::vector<std::string> runs;
    platform::ScopedHook sheet(convert::RunApertureWizardHook,
                               [&](bool fromTemplate, const std::string& name) {
                                   // The name arrives as the options spell it, not as the file is
                                   // spelled.
                                   runs.push_back((fromTemplate ? "template " : "wizard ") + name);
                                   return true;
                               });
    platform::ScopedHook dialog(
        convert::ImportApertureFilesDialogHook,
        [](convert::ImportApertureFilesChoice&) { ADD_FAILURE() << "the import dialog opened"; });
    ConvertRequest request = Request(options.c_str());
    // The call succeeds because the sheet returned true, even though no environment file came of
    // it.
    EXPECT_EQ(Kestrelite(&request), 1);
    EXPECT_EQ(runs, std::vector<std::string>{"template my list"});
    EXPECT_EQ(platform::GetSettingString(platform::SettingsRoot::LocalMachine, "Software\\Quorvin",
                                         "Aperture Wizard Directory"),
              wizard.Path());
    // The sheet wrote nothing, so no environment file is handed back.
    EXPECT_STREQ(request.environmentPath, "");
    EXPECT_TRUE(TemporaryEnvironmentFiles().empty());
    EXPECT_STREQ(request.optionsOut, options.c_str());
}

TEST_F(ConversionRequestTest, AnExtendedGerberFileNeedsNoConversion) {
    // The FS and MO parameters between percent signs mark extended Gerber, which carries its own
    // format and units.
    const std::string gerber = folder_.Write("top.gbr", "%FSLAX24Y24*%\n%MOIN*%\nX1Y1D03*\n");
    // A list with a matching name lies beside it to show that it isn't used once the Gerber file
    // is found to be extended.
    folder_.Write("top.apr", "D10 0.010 ROUND\n");
    ConvertRequest request = Request(nullptr);
    request.gerberPath = gerber.c_str();
    // Success with an empty environmentPath tells the caller that there is nothing to import.
    EXPECT_EQ(AutoKestrelite(&request), 1);
    EXPECT_STREQ(request.environmentPath, "");
    EXPECT_TRUE(TemporaryEnvironmentFiles().empty());
}

TEST_F(ConversionRequestTest, AGerberFileWithoutAListAsksForOne) {
    // Without any parameters between percent signs the file depends on an aperture list, and none
    // lies beside it.
    const std::string gerber = folder_.Write("top.gbr", "X1Y1D03*\n");
    std::string title;
    // Returning false cancels the file dialog, so the call ends with 0 after the title has been
    // recorded.
    platform::ScopedHook open(convert::OpenFileDialogHook, [&](const std::string& t, std::string&) {
        title = t;
        return false;
    });
    ConvertRequest request = Request(nullptr);
    request.gerberPath = gerber.c_str();
    EXPECT_EQ(AutoKestrelite(&request), 0);
    EXPECT_EQ(title, "Please select aperture list that " + gerber + " uses.");
}

TEST_F(ConversionRequestTest, ListsBesideTheGerberFileAreFoundAndSeveralAreChosenBetween) {
    const std::string gerber = folder_.Write("top.gbr", "X1Y1D03*\n");
    folder_.Write("top.apr", "list one\n");
    folder_.Write("top.rep", "list two\n");
    // Matches the extension but not the base name, so it must not even be tested.
    folder_.Write("other.apr", "not the same base\n");
    // Every file named top.* but the Gerber file itself is tested.
    std::vector<std::string> tested;
    platform::ScopedHook detect(convert::DetectApertureListHook,
                                [&](const std::string& path, int& type, bool&, std::string&) {
                                    tested.push_back(fs::path(path).filename());
                                    type = 4;
                                    return true;
                                });
    // With two lists accepted, the export can't choose by itself and has to offer both. The false
    // returned below cancels the choice, and the call gives 0.
    std::vector<std::string> offered;
    platform::ScopedHook specify(
        convert::SpecifyApertureListDialogHook,
        [&](const std::string& data, const std::vector<std::string>& names, std::string&) {
            EXPECT_EQ(data, gerber);
            offered = names;
            return false;
        });
    ConvertRequest request = Request(nullptr);
    request.gerberPath = gerber.c_str();
    EXPECT_EQ(AutoKestrelite(&request), 0);
    // Directory entries come in no fixed order, so both the tests and the offer rely on the names
    // being put in order first.
    EXPECT_EQ(tested, (std::vector<std::string>{"top.apr", "top.rep"}));
    EXPECT_EQ(offered, (std::vector<std::string>{"top.apr", "top.rep"}));
}

TEST_F(ConversionRequestTest, ListsThatRewriteGerberFilesAreRefusedInTheAutomaticImport) {
    const std::string gerber = folder_.Write("top.gbr", "X1Y1D03*\n");
    folder_.Write("top.par", "MOUNT APERTURE WHEEL 1\n");
    platform::ScopedHook detect(convert::DetectApertureListHook,
                                [&](const std::string&, int& type, bool&, std::string&) {
                                    // A list of this type can only be used by changing the Gerber
                                    // files, which the automatic import doesn't do. It is the only
                                    // match, so no choice dialog comes in between.
                                    type = 41;
                                    return true;
                                });
    ConvertRequest request = Request(nullptr);
    request.gerberPath = gerber.c_str();
    EXPECT_EQ(AutoKestrelite(&request), 0);
    // The refusal has to be explained: the call returns 0 and one message says why.
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("requires modification of the gerber files"), std::string::npos);
}

}  // namespace

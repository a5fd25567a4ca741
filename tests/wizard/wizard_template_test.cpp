// Wizard templates: the .wzd text, its reading and writing, the checks that
// keep a written template readable, and the user's wizard folder.
#include "wizard/wizard_template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/conversion_request.h"
#include "convert/export_hooks.h"
#include "convert/units_keywords.h"
#include "platform/core/hook.h"
#include "tests/wizard/wizard_fixture.h"

namespace {

namespace fs = std::filesystem;
using wizard::WizardTemplate;

// A separated layout with everything the file can say.
WizardTemplate SeparatedTemplate() {
    // Fields left unset here keep their defaults, and the writer still puts out a line for them,
    // such as "Tab : 0", "Hole : 0" and "Text Qualifier : {none}".
    WizardTemplate t;
    t.unitsIndex = 2;
    t.startLine = 3;
    t.space = 1;
    t.semicolon = 1;
    t.digitToChar = 1;
    // The file holds these on one line joined by a comma and a space, "#, |", which is why a comma
    // itself cannot be one of them.
    t.otherSeparators = {"#", "|"};
    t.consecutiveAsOne = 1;
    t.dcodeField = 1;
    t.shapeField = 2;
    t.xField = 3;
    t.yField = 4;
    t.rotationField = 5;
    // The three defaults differ from what a template without these lines gets (4, 0.015 and 0), so
    // a reader that skipped them would fail the comparison after reading back.
    t.cutsDefault = 8;
    t.cutWidthDefault = 0.02;
    t.angleDefault = 1;
    t.foundShapes = {"ROUND", "SQ BOX"};
    t.mappedShapes = {"Circle", "Square"};
    t.guessMode = 1;
    // The leading space belongs to the guess string: it is written after the tab of its line and
    // has to survive the reading.
    t.guessStrings = {"APERTURE", " D-CODE"};
    return t;
}

// Reading goes by a template's path alone, so tests that only read need no wizard folder. Tests
// that write by name call UseWizardFolder first, which makes templates_ the folder that Path looks
// in.
class WizardTemplateTest : public wizardtest::WizardFixture {
  protected:
    // Reads with messages on, so a failed read leaves its box in Shown(). The template is returned
    // even then, which lets a test look at the fields filled before the failing line.
    WizardTemplate ReadFile(const std::string& name, const std::string& text, bool ok = true) {
        WizardTemplate t;
        t.name = name;
        t.path = templates_.Write(name + ".wzd", text);
        EXPECT_EQ(t.Read(false), ok) << text;
        return t;
    }
    // Only builds the path; the file need not exist, and some tests use it to show that it does
    // not.
    std::string Path(const std::string& name) { return templates_ / (name + ".wzd"); }
};

TEST_F(WizardTemplateTest, ASeparatedTemplateIsWrittenInCrlfLinesAndReadsBackTheSame) {
    UseWizardFolder();
    const WizardTemplate t = SeparatedTemplate();
    // The last argument false means that an existing file is asked about first. The folder is
    // still empty, so no question comes, as the check for no boxes at the end confirms.
    ASSERT_TRUE(wizard::WriteWizardTemplate(&t, "Mill Report", false));
    const std::string bytes = testsupport::TempFolder::Read(Path("Mill Report"));
    // The whole text is compared, because a reader and a writer that changed in the same way would
    // still agree with each other while files already saved stopped reading.
    EXPECT_EQ(bytes,
              "Units Index : 2\r\nStart Import Line : 3\r\nTab : 0\r\nSpace : 1\r\nComma : 0\r\n"
              "Semicolon : 1\r\nCharToDigit : 0\r\nDigitToChar : 1\r\nOther : #, |\r\n"
              "Treat Consecutive Separators as one : 1\r\nText Qualifier : {none}\r\n"
              "Aperture Position : 0\r\nD Code : 1\r\nShape : 2\r\nCustom : 0\r\nX : 3\r\n"
              "Y : 4\r\nHole : 0\r\nRotation : 5\r\nOuter : 0\r\nInner : 0\r\n"
              "Inner Default : 0\r\nCuts : 0\r\nCuts Default : 8\r\nCut Width : 0\r\n"
              "Cut Width Default : 0.02\r\nAngle : 0\r\nAngle Default : 1\r\nShapes :\r\n"
              "\tROUND = Circle\r\n\tSQ BOX = Square\r\nGuess Mode : 1\r\nGuess Strings :\r\n"
              "\tAPERTURE\r\n\t D-CODE\r\n");

    WizardTemplate back;
    back.path = Path("Mill Report");
    ASSERT_TRUE(back.Read(false));
    // SameSettings passes over the guess fields, so the guess strings get a comparison of their
    // own below.
    EXPECT_TRUE(back.SameSettings(t));
    EXPECT_TRUE(t.SameSettings(back));
    EXPECT_EQ(back.otherSeparators, (std::vector<std::string>{"#", "|"}));
    // No qualifier is kept as the word that says so.
    EXPECT_EQ(back.qualifier, "{none}");
    EXPECT_EQ(back.guessStrings, t.guessStrings);
    EXPECT_EQ(back.foundShapes, t.foundShapes);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(WizardTemplateTest, ColumnBreaksReadAsWrittenAndALastZeroIsDropped) {
    struct Case {
        const char* columns;
        std::vector<std::uint32_t> breaks;
    };
    // Only a zero in last place goes: "12, 0" gives {12}, while the zero inside "12, 0, 30" stays
    // and the list keeps its three entries.
    const Case cases[] = {
        {"Columns : ", {}},
        {"Columns : 12, 0, 30", {12, 0, 30}},
        {"Columns : 12, 0", {12}},
        {"Columns : 7", {7}},
    };
    for (const Case& c : cases) {
        // A Columns line stands where a separated layout has its lines from Tab to Text Qualifier,
        // and that alone makes the template a fixed one. The lines end in a bare line feed here,
        // so the reader has to take these as well as the CRLF the writer puts out.
        const std::string text = std::string("Units Index : 0\nStart Import Line : 1\n") +
                                 c.columns +
                                 "\nAperture Position : 0\nD Code : 1\nShape : 0\nCustom : 0\n"
                                 "X : 2\nY : 0\nHole : 0\nRotation : 0\nOuter : 0\nInner : 0\n"
                                 "Cuts : 0\nCut Width : 0\nAngle : 0\nShapes :\n";
        const WizardTemplate t = ReadFile("cols", text);
        EXPECT_EQ(t.fixedColumns, 1);
        EXPECT_EQ(t.breaks, c.breaks) << c.columns;
        // Defaults of the lines left out, and no guess after the shapes.
        EXPECT_EQ(t.cutsDefault, 4);
        EXPECT_EQ(t.innerDefault, 0);
        EXPECT_EQ(t.angleDefault, 0);
        EXPECT_DOUBLE_EQ(t.cutWidthDefault, 0.015);
        EXPECT_EQ(t.guessMode, 0);
        EXPECT_EQ(t.xField, 2);
    }
    UseWizardFolder();
    WizardTemplate fixed;
    fixed.fixedColumns = 1;
    // The list must not end in zero, since a last zero is dropped on reading and the two templates
    // would then differ.
    fixed.breaks = {12, 0, 30};
    // The loop above left a cols.wzd in this folder; with true the write replaces it without an
    // answer being scripted.
    ASSERT_TRUE(wizard::WriteWizardTemplate(&fixed, "cols", true));
    WizardTemplate back;
    back.path = Path("cols");
    ASSERT_TRUE(back.Read(false));
    EXPECT_TRUE(back.SameSettings(fixed));
}

TEST_F(WizardTemplateTest, AnOverlongFoundNameEndsTheShapesAndTheRestIsNotRead) {
    // Ends inside the shape list after one good mapping, so each text below can go on with another
    // shape or with the guess lines.
    const std::string head =
        "Units Index : 0\nStart Import Line : 1\nColumns : 5\nAperture Position : 0\n"
        "D Code : 1\nShape : 2\nCustom : 0\nX : 3\nY : 0\nHole : 0\nRotation : 0\nOuter : 0\n"
        "Inner : 0\nCuts : 0\nCut Width : 0\nAngle : 0\nShapes :\n\tR = Circle\n";
    // 51 characters is one more than a found name may have. The read still counts as successful: R
    // is kept, but the S mapping and both guess lines after the long name are lost, so the guess
    // mode stays 0 and the count stays at its default of 4.
    const WizardTemplate t =
        ReadFile("long", head + "\t" + std::string(51, 'W') +
                             " = Square\n\tS = Square\nGuess Mode : 2\nGuess Number Mapped : 9\n");
    EXPECT_EQ(t.foundShapes, std::vector<std::string>{"R"});
    EXPECT_EQ(t.guessMode, 0);
    EXPECT_EQ(t.guessCount, 4);
    // The same guess lines directly after a good shape are read, which shows that the long name
    // was what stopped them above.
    const WizardTemplate counted =
        ReadFile("count", head + "Guess Mode : 2\nGuess Number Mapped : 9\n");
    EXPECT_EQ(counted.guessMode, 2);
    EXPECT_EQ(counted.guessCount, 9);
    // A heading with no strings under it is a valid, empty list and gives no message.
    const WizardTemplate none = ReadFile("none", head + "Guess Mode : 1\nGuess Strings :\n");
    EXPECT_EQ(none.guessMode, 1);
    EXPECT_TRUE(none.guessStrings.empty());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(WizardTemplateTest, TheFirstLineThatDoesNotScanGivesItsMessageUnlessQuiet) {
    // Each case replaces the text "from" in a good template by "to"; the %s in the message stands
    // for the template's path.
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const std::string good =
        "Units Index : 0\nStart Import Line : 1\nTab : 1\nSpace : 0\nComma : 0\n"
        "Semicolon : 0\nCharToDigit : 0\nDigitToChar : 0\nOther : \n"
        "Treat Consecutive Separators as one : 0\nText Qualifier : \"\nAperture Position : 0\n"
        "D Code : 1\nShape : 2\nCustom : 0\nX : 3\nY : 0\nHole : 0\nRotation : 0\nOuter : 0\n"
        "Inner : 0\nCuts : 0\nCut Width : 0\nAngle : 0\nShapes :\n";
    const Case cases[] = {
        {"Units Index : 0", "Units : 0", "Unable to read units from %s"},
        {"Space : 0", "Space : x", "Unable to read field separator information from %s"},
        {"Other : ", "Others ", "Unable to read field separator information from %s"},
        {"Treat Consecutive", "Treat Many",
         "Unable to read consecutive separators information in %s"},
        {"Text Qualifier", "Qualifier", "Unable to read text qualifier information in %s"},
        {"Shape : 2", "Shape : ?", "Unable to read shape field number in %s"},
        {"Angle : 0", "Angel : 0", "Unable to read angle field number in %s"},
        {"Shapes :", "Shape list", "Unable to read shape mapping information in %s"},
    };
    // The unchanged text has to read first, so that each failure below can only come from its one
    // replacement.
    EXPECT_EQ(ReadFile("good", good).qualifier, "\"");
    for (const Case& c : cases) {
        std::string text = good;
        // Only the first occurrence is replaced, and "from" must occur in the good text: otherwise
        // find gives npos and replace throws.
        text.replace(text.find(c.from), std::string(c.from).size(), c.to);
        ClearShown();
        // The same broken text is read twice, first quietly and then with messages. Both files are
        // bad.wzd in templates_, so the message names Path("bad").
        WizardTemplate quiet;
        quiet.path = templates_.Write("bad.wzd", text);
        EXPECT_FALSE(quiet.Read(true)) << c.to;
        EXPECT_TRUE(Shown().empty());
        ReadFile("bad", text, false);
        std::string message = c.message;
        message.replace(message.find("%s"), 2, Path("bad"));
        EXPECT_EQ(Shown(), std::vector<std::string>{message});
    }
    ClearShown();
    WizardTemplate missing;
    missing.path = Path("absent");
    EXPECT_FALSE(missing.Read(false));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Unable to open " + Path("absent") + "."});
}

TEST_F(WizardTemplateTest, ReadingATemplateLeavesTheCurrentUnitsAlone) {
    // Sets a known unit whose index differs from the 3 in the file, so a read that touched the
    // current units would show in the index.
    convert::gUnitsIndex = 0;
    convert::ApplyUnitsIndex();
    const double scale = convert::gUnitsScale;
    // The read fails after the units line.
    const WizardTemplate t = ReadFile("mils", "Units Index : 3\nStart Import Line : 1\n", false);
    // The units line scanned before the read failed, so its value stays in the template.
    EXPECT_EQ(t.unitsIndex, 3);
    EXPECT_EQ(convert::gUnitsIndex, 0);
    EXPECT_EQ(convert::gUnitsScale, scale);
}

TEST_F(WizardTemplateTest, NamesThatAreNoPlainFileTitleAreRefusedAndNothingIsWritten) {
    UseWizardFolder();
    const WizardTemplate t = SeparatedTemplate();
    // "a..b" names no other folder and is refused all the same: two dots in a row are not accepted
    // inside a name either. Passing true keeps an overwrite question from being counted as the one
    // refusal box.
    for (const std::string name :
         {"", "../escape", "sub/name", "back\\slash", "a..b", "..", "tab\tname", "line\nbreak"}) {
        ClearShown();
        EXPECT_FALSE(wizard::WriteWizardTemplate(&t, name, true)) << name;
        EXPECT_EQ(Shown().size(), 1u) << name;
    }
    // "../escape" would land beside the wizard folder, so the parent is checked as well as the
    // folder itself.
    const fs::path parent = fs::path(templates_.Path()).parent_path();
    EXPECT_FALSE(fs::exists(parent / "escape.wzd"));
    EXPECT_TRUE(fs::is_empty(templates_.Path()));

    // A built-in type's name is taken; another case of it is not.
    ClearShown();
    EXPECT_FALSE(wizard::WriteWizardTemplate(&t, "Protel", true));
    EXPECT_EQ(Shown(), std::vector<std::string>{"The type name Protel is already being used."});
    EXPECT_TRUE(wizard::WriteWizardTemplate(&t, "protel", true));
    EXPECT_TRUE(fs::exists(Path("protel")));
}

TEST_F(WizardTemplateTest, WhatWouldNotReadBackIsRefusedAtEntryAndOnWriting) {
    // The checks return the message to show, and an empty string means accepted.
    EXPECT_EQ(wizard::CheckOtherSeparator("#"), "");
    EXPECT_NE(wizard::CheckOtherSeparator(","), "");
    EXPECT_NE(wizard::CheckOtherSeparator(""), "");
    // 50 characters is the longest name and 51 the first refused. An equals sign divides the found
    // name from the mapped one in the file, so neither may contain it.
    EXPECT_EQ(wizard::CheckShapeName(std::string(50, 'S')), "");
    EXPECT_NE(wizard::CheckShapeName(std::string(51, 'S')), "");
    EXPECT_NE(wizard::CheckShapeName("A=B"), "");
    EXPECT_NE(wizard::CheckShapeName(" ROUND"), "");
    EXPECT_EQ(wizard::CheckGuessString(std::string(50, 'G')), "");
    EXPECT_NE(wizard::CheckGuessString(std::string(51, 'G')), "");
    EXPECT_NE(wizard::CheckGuessString(""), "");

    UseWizardFolder();
    // Each copy breaks one rule. The fields are filled directly, without the entry checks, so the
    // writer has to find the fault itself.
    WizardTemplate comma = SeparatedTemplate();
    comma.otherSeparators.push_back(",");
    WizardTemplate longShape = SeparatedTemplate();
    longShape.foundShapes[0] = std::string(60, 'R');
    WizardTemplate longGuess = SeparatedTemplate();
    longGuess.guessStrings.push_back(std::string(60, 'G'));
    for (const WizardTemplate* t : {&comma, &longShape, &longGuess}) {
        ClearShown();
        EXPECT_FALSE(wizard::WriteWizardTemplate(t, "refused", true));
        EXPECT_EQ(Shown().size(), 1u);
        // The refusal must leave no file behind, not even a partly written one.
        EXPECT_FALSE(fs::exists(Path("refused")));
    }
}

TEST_F(WizardTemplateTest, SameSettingsComparesWhatConvertsAList) {
    const WizardTemplate t = SeparatedTemplate();
    // Differs from t only in what plays no part in converting a list with separators: the guess,
    // the name and the column breaks.
    WizardTemplate guess = t;
    guess.guessMode = 2;
    guess.guessStrings.clear();
    guess.name = "other";
    guess.breaks = {4, 9};  // not used by a separated layout
    EXPECT_TRUE(t.SameSettings(guess));

    // One copy for each changed field; the size has to match the indexes used below.
    std::vector<WizardTemplate> differ(6, t);
    differ[0].unitsIndex = 1;
    differ[1].otherSeparators[1] = "!";
    differ[2].qualifier = "'";
    differ[3].holeField = 6;
    differ[4].cutWidthDefault = 0.03;
    differ[5].mappedShapes[1] = "Rectangle";
    for (const WizardTemplate& d : differ) EXPECT_FALSE(t.SameSettings(d));

    // With fixed columns the roles swap: the breaks now count, and a difference in the separators
    // is ignored.
    WizardTemplate fixed = t;
    fixed.fixedColumns = 1;
    fixed.breaks = {4};
    WizardTemplate otherBreaks = fixed;
    otherBreaks.breaks = {5};
    WizardTemplate otherSeparators = fixed;
    otherSeparators.tab = 1;
    EXPECT_FALSE(fixed.SameSettings(otherBreaks));
    EXPECT_TRUE(fixed.SameSettings(otherSeparators));
}

TEST_F(WizardTemplateTest, ATemplateIsWrittenBackToItsOwnFileNotToTheWizardFolder) {
    UseWizardFolder();
    testsupport::TempFolder elsewhere;
    WizardTemplate inFolder = SeparatedTemplate();
    ASSERT_TRUE(wizard::WriteWizardTemplate(&inFolder, "Shared", true));
    const std::string before = testsupport::TempFolder::Read(Path("Shared"));

    // Has the same title as the file in the wizard folder but a path elsewhere, and no name is
    // set, so only the path can say where it goes.
    WizardTemplate edited = SeparatedTemplate();
    edited.path = elsewhere / "Shared.wzd";
    // Mode 2 is the one whose count is stored; mode 1 writes the guess strings instead, and the 7
    // would not come back.
    edited.guessMode = 2;
    edited.guessCount = 7;
    ASSERT_TRUE(wizard::RewriteWizardTemplate(edited));
    EXPECT_EQ(testsupport::TempFolder::Read(Path("Shared")), before);
    WizardTemplate back;
    back.path = edited.path;
    ASSERT_TRUE(back.Read(false));
    EXPECT_EQ(back.guessCount, 7);
}

TEST_F(WizardTemplateTest, TheOverwriteQuestionCanKeepTheOldFile) {
    UseWizardFolder();
    // The content is no template, so the question depends on the file being there and not on what
    // it holds.
    const std::string old = templates_.Write("Kept.wzd", "old\n");
    const WizardTemplate t = SeparatedTemplate();
    headless::GetScript().AnswerBox(ui::IDNO);
    // Answering No returns false, just as a refused name does.
    EXPECT_FALSE(wizard::WriteWizardTemplate(&t, "Kept", false));
    EXPECT_EQ(Shown(), std::vector<std::string>{"? The file " + old +
                                                " already exits. Do you want to overwrite it?"});
    EXPECT_EQ(testsupport::TempFolder::Read(old), "old\n");
}

TEST_F(WizardTemplateTest, TheWizardFolderIsTheUsersOwnOverAReadOnlySystemDefault) {
    // The "s:" before the path is part of the stored form and does not appear in the folder that
    // is returned.
    system_.Write("Quorvin/local-machine.settings",
                  "[Software\\Quorvin]\nAperture Wizard Directory=s:/srv/templates\n");
    const std::string systemFile = system_ / "Quorvin/local-machine.settings";
    const std::string systemBytes = testsupport::TempFolder::Read(systemFile);
    EXPECT_EQ(convert::GetWizardDirectory(), "/srv/templates");

    UseWizardFolder();
    // The user's setting wins over the system-wide one, whose file must keep its bytes.
    EXPECT_EQ(convert::GetWizardDirectory(), templates_.Path());
    EXPECT_EQ(testsupport::TempFolder::Read(systemFile), systemBytes);

    // A user without a folder of their own is asked for one, which is kept.
    ::setenv("XDG_CONFIG_HOME", (user_ / "fresh").c_str(), 1);
    // Both sources have to be gone, the user's by the new settings home and the system's by this
    // removal; with either left, a folder would be found and nobody asked.
    fs::remove(systemFile);
    testsupport::TempFolder chosen;
    // Declared after the folder it captures by reference, so it is destroyed first and never
    // refers to a folder that is gone.
    platform::ScopedHook folderDialog(convert::BrowseForFolderHook,
                                      [&](const std::string&, std::string& folder) {
                                          folder = chosen.Path();
                                          return true;
                                      });
    const WizardTemplate t = SeparatedTemplate();
    // The write asks for the folder, stores the answer and goes on in the same call, so the
    // template is not lost for want of a folder.
    ASSERT_TRUE(wizard::WriteWizardTemplate(&t, "First", true));
    EXPECT_TRUE(fs::exists(chosen / "First.wzd"));
    EXPECT_EQ(convert::GetWizardDirectory(), chosen.Path());
}

}  // namespace

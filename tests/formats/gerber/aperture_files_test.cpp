// Custom-aperture files named by a D code's custom block: macro files, APR
// list files and RPG custom apertures.
#include "formats/gerber/aperture_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/formats/gerber/gerber_definition_fixture.h"

namespace {

using namespace definitiontest;
using ::testing::HasSubstr;

// Puts small aperture files into the fixture's folder, makes D40 a custom aperture that names one
// of them, and checks what LoadApertureFile makes of D40. The file name reaches the loader through
// the edited aperture, a global, and not as an argument, so naming comes before loading. A
// successful load replaces the shape that carried the name, so D40 must be given a name again
// before the next load. The outcome is read from D40's shape and from the shell's last status or
// error.
class ApertureFileTest : public DefinitionTest {
  protected:
    void SetUp() override {
        DefinitionTest::SetUp();
        ResetApertureFilesState();
        // With no job folder set, a name is looked up in the current folder, so this must point at
        // the folder the tests write to.
        ASSERT_TRUE(platform::SetCurrentFolder(folder.Path()));
    }
    void TearDown() override {
        ResetApertureFilesState();
        DefinitionTest::TearDown();
    }

    // D40 becomes a custom aperture that names the file; it is the edited aperture.
    void EditApertureNaming(const std::string& file) {
        ApertureShape shape;
        shape.SetType(kLegacyCustomShape);
        // Sizes are in millionths of an inch, so this is 0.01 inch. No file here gives that size,
        // so an expected 50000 can only come from the file.
        shape.sizeX = 10000;
        shape.legacyName = file.c_str();
        ASSERT_TRUE(DefineDCodeShape(40, shape));
        // The lookup has to follow the definition, which gives D40 the slot that the loader then
        // works on.
        gEditedAperture = FindDCode(40);
    }
};

TEST_F(ApertureFileTest, MacroFile) {
    Write("donut.mac", "%MOIN*%\n%AMDONUT*\n1,1,0.05,0,0*\n1,0,0.02,0,0*\n%\n");
    EditApertureNaming("donut.mac");
    ASSERT_TRUE(LoadApertureFile(true)) << shell->Transcript();
    EXPECT_EQ(Shape(40)->type, kRoundShape);
    // The paint circle of 0.05 inch gives size X, and the clear circle of 0.02 inch becomes the
    // hole in size Y.
    EXPECT_EQ(Shape(40)->sizeX, 50000);
    EXPECT_EQ(Shape(40)->sizeY, 20000);
    EXPECT_EQ(shell->LastStatus(),
              "D40 loaded from file '" + folder.Path() + "/donut.mac' (GerberX)");
}

TEST_F(ApertureFileTest, MetricMacroFileAndAprListFile) {
    Write("pad.mac", "%MOMM*%\n21,1,1.27,2.54,0,0,0*\n1,1,0.254,0,3*%\n");
    EditApertureNaming("pad.mac");
    ASSERT_TRUE(LoadApertureFile(false)) << shell->Transcript();
    EXPECT_EQ(Shape(40)->type, kCustomShape);
    // The circle of 0.254 mm at 3 mm reaches 118110 + 5000 micro-inches up.
    EXPECT_EQ(Shape(40)->sizeY, 2 * (118110 + 5000));
    // The width is still the rectangle's: 1.27 mm is 0.05 inch, while the circle reaches only 5000
    // to either side.
    EXPECT_EQ(Shape(40)->sizeX, 50000);

    Write("list.apr", "G04%APR,100%*\nG04%A99:SQR,5,X0,Y0,.%*\n");
    // The first load turned D40 into the pad, so it has to name a file again.
    EditApertureNaming("list.apr");
    ASSERT_TRUE(LoadApertureFile(true)) << shell->Transcript();
    // The D code stays the edited one; values are 1/100 inch.
    EXPECT_EQ(Shape(99), nullptr);
    EXPECT_EQ(Shape(40)->type, kSquareShape);
    EXPECT_EQ(Shape(40)->sizeX, 50000);
    EXPECT_THAT(shell->LastStatus(), HasSubstr("(MDA)"));
}

TEST_F(ApertureFileTest, RpgCustomAperture) {
    Write("part.rpg",
          "<<RPG Custom Aperture>> 4321 7\r\nfirst line\r\nsecond line\r\n1 2\r\n"
          "1 0 0 0 50 50 1 0 0\r\n"
          "0 1 0 1 10 0 1 -20 0 20 0\r\n"
          "-1\r\n");
    EditApertureNaming("part.rpg");
    ASSERT_TRUE(LoadApertureFile(true)) << shell->Transcript();
    const std::vector<Primitive> prims = Primitives(40);
    // The closing -1 line yields no primitive. The count is asserted because the indexing below
    // would otherwise run past the vector.
    ASSERT_EQ(prims.size(), 2u);
    EXPECT_EQ(prims[0].type, kCirclePrimitive);
    // The 50 in the file's first shape line is stored as 50000.
    EXPECT_EQ(prims[0].words[0], 50000);
    EXPECT_EQ(prims[1].type, kSquareLinePrimitive);
    EXPECT_EQ(prims[1].polarity, kScratchPolarity);
    EXPECT_EQ(CustomOf(*Shape(40)).CreatorCode(), 4321u);
    EXPECT_THAT(shell->LastStatus(), HasSubstr("(MEMPAK)"));
}

TEST_F(ApertureFileTest, BadFilesFailWithNumberedErrors) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;
    };
    // The first shape line starts with an unknown kind, the second file stops without its -1, and
    // the last two have contents of no known format.
    const Case cases[] = {
        {"kind.rpg", "<<RPG Custom Aperture>> 1 0\nx\ny\n1 2\n2 0 0 0 5 5 1 0 0\n-1\n",
         "Error 24: kind.rpg: error in shape"},
        {"short.rpg", "<<RPG Custom Aperture>> 1 0\nx\ny\n1 2\n1 0 0 0 5 5 3 0 0\n",
         "Error 24: short.rpg: error in shape"},
        {"what.txt", "hello\n", "Error 24: what.txt: error in shape"},
        {"notapr.gbr", "G04%XYZ%*\n", "Error 24: notapr.gbr: error in shape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell->ClearRecord();
        Write(c.name, c.text);
        EditApertureNaming(c.name);
        EXPECT_FALSE(LoadApertureFile(true));
        EXPECT_EQ(shell->LastErrorBox(), c.error) << shell->Transcript();
    }
    shell->ClearRecord();
    // Without an edited aperture there is no D code to name, and the message falls back to D0.
    gEditedAperture = nullptr;
    EXPECT_FALSE(LoadApertureFile(true));
    EXPECT_EQ(shell->LastErrorBox(), "Error 50: D0 is unmapped");
    shell->ClearRecord();
    EditApertureNaming("missing.mac");
    EXPECT_FALSE(LoadApertureFile(true));
    EXPECT_THAT(shell->LastErrorBox(), HasSubstr("missing.mac"));
}

TEST_F(ApertureFileTest, NamesAreResolvedInTheJobsFolderAndOnlyFilesAreRead) {
    // The job's folder, not the current one, holds the files its apertures name.
    const std::string job = folder / "job";
    // This also creates the job folder itself, which the next Write needs.
    ASSERT_TRUE(std::filesystem::create_directories(job + "/pads.mac"));
    Write("job/donut.mac", "%MOIN*%\n%AMDONUT*\n1,1,0.05,0,0*\n%\n");
    // The current folder stays the one above, where no donut.mac exists, so the load succeeds only
    // if the job's folder is used.
    gApertureFileFolder = job;
    EditApertureNaming("donut.mac");
    ASSERT_TRUE(LoadApertureFile(true)) << shell->Transcript();
    EXPECT_EQ(Shape(40)->sizeX, 50000);
    EXPECT_EQ(shell->LastStatus(), "D40 loaded from file '" + job + "/donut.mac' (GerberX)");
    // A directory of the name is refused, with its path, and read from nowhere.
    shell->ClearRecord();
    EditApertureNaming("pads.mac");
    EXPECT_FALSE(LoadApertureFile(true));
    EXPECT_EQ(shell->LastErrorBox(), "Can't read file '" + job + "/pads.mac'")
        << shell->Transcript();
    // A name with a format's percent signs is shown as it stands.
    shell->ClearRecord();
    // The name must reach the message as an argument: taken as the format itself, %s and %n would
    // ask for arguments that are not there.
    EditApertureNaming("%s%n%d.mac");
    EXPECT_FALSE(LoadApertureFile(true));
    EXPECT_EQ(shell->LastErrorBox(), "Can't read file '" + job + "/%s%n%d.mac'")
        << shell->Transcript();
}

}  // namespace

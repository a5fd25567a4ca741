/*
 * Checks how the global options record is written to its settings file, read back and deleted.
 * Most reading tests build a 432-byte image, patch one field, write it to the options path, and
 * then compare the record with either that image or the initial one. The first 20 bytes are the
 * header, which decides whether and how far the body is taken but is not itself copied into
 * memory. The record, the lock set by deleting the file and the XDG_CONFIG_HOME variable outlive a
 * single test, so the fixture resets all three around each one.
 */
#include "app/options_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test runs with the settings folder in a fresh folder of its own.
class OptionsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        // The text is copied because the pointer from getenv may become invalid once setenv
        // changes the variable.
        if (hadOld_) old_ = old;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running at the same time apart, and the test's name
        // separates the tests within one program.
        root_ = fs::temp_directory_path() / ("orbisect-options-" + std::to_string(::getpid())) /
                info->name();
        // Process ids are reused, so a folder left by an earlier run that was cut short may have
        // the same name. It is removed to start empty.
        fs::remove_all(root_);
        fs::create_directories(root_);
        ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        // Reset after the variable is set, so nothing worked out under the old folder or locked by
        // an earlier test carries over.
        ResetProgramOptionsState();
        app::ResetOptionsFileState();
    }
    void TearDown() override {
        // A variable that was not set before is removed again; setting it to an empty text would
        // not restore the same state.
        if (hadOld_)
            ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        // Removes the folder named after the process, one level above root_, so that no empty
        // parent stays behind.
        fs::remove_all(root_.parent_path());
        ResetProgramOptionsState();
        app::ResetOptionsFileState();
    }

    // A file that cannot be opened gives an empty vector, not an error, so callers check the size
    // before they index into the result.
    static Bytes ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteAll(const std::string& path, const Bytes& bytes) {
        // A test may write the file before the program has ever made its folder, and an ofstream
        // does not create folders.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // An options image whose body bytes all differ from the initial ones,
    // except those of the fields with a range, which keep valid values (the
    // unit and the font become 1).
    static Bytes ChangedImage() {
        const auto& initial = ProgramOptions::InitialImage();
        Bytes image(initial.begin(), initial.end());
        // Marks the bytes to leave alone. Each pair below is an offset and a length, so {102, 2}
        // protects bytes 102 and 103. A field that gains a range check must be added to the list,
        // or the flipped bit may make its value invalid.
        std::vector<bool> ranged(image.size(), false);
        const std::pair<std::size_t, std::size_t> rangedFields[] = {
            {36, 4},  {48, 8},   {84, 4},   {102, 2}, {116, 1},  {118, 3},
            {124, 4}, {192, 4},  {220, 16}, {238, 1}, {288, 16}, {388, 4},
            {394, 4}, {400, 16}, {417, 1},  {420, 8}, {428, 1}};
        for (const auto& [offset, length] : rangedFields) {
            for (std::size_t i = 0; i < length; ++i) ranged[offset + i] = true;
        }
        // Starts after the header, so magic, version and size stay valid and the image is accepted
        // unless a test spoils them.
        for (std::size_t i = kProgramOptionsHeaderSize; i < image.size(); ++i) {
            // Flipping the lowest bit makes each of these bytes differ from its initial value, for
            // example 0x4A becomes 0x4B. A byte that was wrongly taken or wrongly left out
            // therefore shows up.
            if (!ranged[i]) image[i] ^= 0x01;
        }
        image[option_offset::gUnitIndex] = 1;
        image[option_offset::gTextFont] = 1;
        return image;
    }
    // Stores the low byte first whatever the host's byte order, as the file does. The offset is
    // not checked: four bytes must fit behind it.
    static void Put32(Bytes& image, std::size_t offset, std::uint32_t v) {
        StoreLittleEndian<std::uint32_t>(image.data() + offset, v);
    }
    // Compares the whole record, header included, so a header taken over from a refused file would
    // also be noticed.
    static bool IsInitial() {
        const auto& initial = ProgramOptions::InitialImage();
        return std::equal(gOptions.Bytes().begin(), gOptions.Bytes().end(), initial.begin());
    }

    fs::path root_;
    // Tells a variable that was unset from one that was set to an empty text; old_ has a meaning
    // only when this is true.
    bool hadOld_ = false;
    std::string old_;
};

TEST_F(OptionsFileTest, FileIsOrbisectCfgInTheSettingsFolder) {
    const fs::path path(app::OptionsFilePath());
    EXPECT_EQ(path.filename(), "orbisect.cfg");
    const std::string text = path.string();
    // A reverse search limited to position 0 can match only at the start, so this checks that the
    // path begins with the test's folder.
    EXPECT_EQ(text.rfind(root_.string(), 0), 0u) << text;
}

TEST_F(OptionsFileTest, DefaultFileHasTheExactBytes) {
    app::TransferOptionsFile(app::kOptionsFileWrite);
    const Bytes file = ReadAll(app::OptionsFilePath());
    // The size must be right before the parts are cut out below, since the last field listed runs
    // up to byte 432.
    ASSERT_EQ(file.size(), 432u);

    // Numbers stand low byte first: the last four bytes are 0x000001B0, which is 432, the size of
    // the whole file.
    const Bytes header = {0xF9, 0x28, 0x6B, 0xC9, 0x9F, 0xD2, 0xAA, 0x17, 0x00, 0x00,
                          0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0xB0, 0x01, 0x00, 0x00};
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 20), header);

    struct Field {
        std::size_t offset;
        Bytes bytes;
    };
    // The bytes are spelled out here because the comparison with the initial image further down
    // would still pass if a field moved in both the image and the file.
    const std::vector<Field> fields = {
        {32, {0x90, 0xD0, 0x03, 0x00}},               // gTextHeight 250000
        {48, {0, 0, 0, 0, 0, 0x80, 0x26, 0x40}},      // gFillStepAngle 11.25
        {100, {0x4A, 0x03, 0x00, 0x00, 0x0C}},        // grid, display, unit, font, Gerber bits
        {118, {0x02, 0x02, 0x04}},                    // DrillFormat
        {192, {0x65, 0x00, 0x00, 0x00}},              // gHpglFirstDCode 101
        {228, {0, 0, 0, 0, 0, 0x80, 0x56, 0x40}},     // gFillSecondAngle 90
        {296, {0x80, 0xBA, 0x8C, 0x01}},              // gWorkspace x2 26000000
        {308, {0x00, 0x00, 0x8F, 0x00}},              // gColorPalette[1]
        {388, {0x00, 0x90, 0x01, 0x00}},              // gUndoLimit 102400
        {394, {0x0B, 0x02, 0x03}},                    // gGerberInputFormat
        {419, {0x01, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},  // reserved 1, gPrintScale 1.0
        {428, {0x00, 0x14, 0x00, 0x00}},              // gPrintRange, gPrintOptions
    };
    for (const Field& f : fields) {
        EXPECT_EQ(Bytes(file.begin() + f.offset, file.begin() + f.offset + f.bytes.size()), f.bytes)
            << "offset " << f.offset;
    }
    const auto& initial = ProgramOptions::InitialImage();
    EXPECT_EQ(file, Bytes(initial.begin(), initial.end()));
}

TEST_F(OptionsFileTest, WrittenFileReadsBackAndLeavesNoTemporaryFile) {
    // Each value differs from its default, so after the reset only the file can bring it back.
    gOptions.gUnitIndex() = 3;
    gOptions.gTextHeight() = 777;
    gOptions.gColorPalette()[0] = 0x102030u;
    gOptions.gPrintScale() = 0.25;
    app::TransferOptionsFile(app::kOptionsFileWrite);
    const Bytes saved(gOptions.Bytes().begin(), gOptions.Bytes().end());

    ResetProgramOptionsState();
    app::TransferOptionsFile(app::kOptionsFileRead);
    EXPECT_EQ(Bytes(gOptions.Bytes().begin(), gOptions.Bytes().end()), saved);

    const fs::path folder = fs::path(app::OptionsFilePath()).parent_path();
    int entries = 0;
    // A temporary file used for writing would appear as a second entry in the folder.
    for (const auto& e : fs::directory_iterator(folder)) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "orbisect.cfg");
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(OptionsFileTest, AFileOfAnotherVersionOrMagicIsIgnoredWhole) {
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
    };
    // Each case changes one header field of an otherwise valid image, and the magic numbers are
    // off by little, so every part of the header has to be compared exactly.
    const std::vector<Case> cases = {
        {"version 33", option_offset::Version, 33},
        {"version 35", option_offset::Version, 35},
        {"magic 1", option_offset::Magic1, 0xC96B28F8u},
        {"magic 2", option_offset::Magic2, 0x27AAD29Fu},
    };
    for (const Case& c : cases) {
        ResetProgramOptionsState();
        // The body differs from the defaults, so taking even a part of it would be seen.
        Bytes image = ChangedImage();
        Put32(image, c.offset, c.value);
        WriteAll(app::OptionsFilePath(), image);
        app::TransferOptionsFile(app::kOptionsFileRead);
        EXPECT_TRUE(IsInitial()) << c.name;
    }
}

TEST_F(OptionsFileTest, AFileShorterThanItsHeaderOrMissingKeepsTheDefaults) {
    app::TransferOptionsFile(app::kOptionsFileRead);  // no file
    EXPECT_TRUE(IsInitial());
    const Bytes image = ChangedImage();
    // 19 bytes is one less than the header, the longest file that still has to be refused for its
    // length.
    WriteAll(app::OptionsFilePath(), Bytes(image.begin(), image.begin() + 19));
    app::TransferOptionsFile(app::kOptionsFileRead);
    EXPECT_TRUE(IsInitial());
}

// The size field decides how much of the body is taken, also when it ends
// inside a field; a file shorter than its size field gives what it holds.
TEST_F(OptionsFileTest, TheSizeFieldLimitsWhatIsRead) {
    struct Case {
        const char* name;
        std::uint32_t sizeField;
        std::size_t fileBytes;  // bytes of the changed image put in the file
        std::size_t readUpTo;   // offsets from 20 below this come from the file
    };
    // The smallest of three limits wins: the size field, the file's length and the record's 432
    // bytes. With size 10 the limit is raised to 20, which is the end of the header, so nothing of
    // the body is expected.
    const std::vector<Case> cases = {
        {"size 300", 300, 432, 300},
        {"size ends inside gTextHeight", 34, 432, 34},
        {"size ends inside gExtendedOptionValue", 110, 432, 110},
        {"size 20 reads no body", 20, 432, 20},
        {"size below the header reads no body", 10, 432, 20},
        {"size 500 reads the whole record", 500, 432, 432},
        {"file shorter than its size", 432, 200, 200},
    };
    const auto& initial = ProgramOptions::InitialImage();
    for (const Case& c : cases) {
        ResetProgramOptionsState();
        Bytes image = ChangedImage();
        Put32(image, option_offset::Size, c.sizeField);
        WriteAll(app::OptionsFilePath(), Bytes(image.begin(), image.begin() + c.fileBytes));
        app::TransferOptionsFile(app::kOptionsFileRead);
        const auto now = gOptions.Bytes();
        for (std::size_t i = 0; i < 432; ++i) {
            // Offsets below 20 are always expected to be initial, so the size written in the file,
            // such as 300, must not replace the record's own.
            const std::uint8_t expected = i >= 20 && i < c.readUpTo ? image[i] : initial[i];
            ASSERT_EQ(now[i], expected) << c.name << ", offset " << i;
        }
    }
    // The field cut by the size: its first two bytes from the file, the rest its default.
    ResetProgramOptionsState();
    Bytes image(initial.begin(), initial.end());
    Put32(image, option_offset::Size, 34);
    // In the file the field reads 44 33 22 11 and the default is 90 D0 03 00. Size 34 lets only
    // offsets 32 and 33 through, which leaves 44 33 03 00, or 0x00033344.
    Put32(image, option_offset::gTextHeight, 0x11223344u);
    WriteAll(app::OptionsFilePath(), image);
    app::TransferOptionsFile(app::kOptionsFileRead);
    EXPECT_EQ(gOptions.gTextHeight().Get(), 0x00033344);  // 250000 is 0x0003D090
}

TEST_F(OptionsFileTest, ALargerFileIsReadOnlyAsFarAsTheRecord) {
    Bytes image = ChangedImage();
    Put32(image, option_offset::Size, 500);
    // The 68 bytes added hold 0xAB, and the size field claims them as well, so only the record's
    // own length can stop the reading.
    image.resize(500, 0xAB);
    WriteAll(app::OptionsFilePath(), image);
    app::TransferOptionsFile(app::kOptionsFileRead);
    const auto now = gOptions.Bytes();
    for (std::size_t i = 20; i < 432; ++i) ASSERT_EQ(now[i], image[i]) << i;
    EXPECT_EQ(gOptions.Size().Get(), 432u);  // the header in memory is this program's
}

TEST_F(OptionsFileTest, FieldsPastTheirTablesTakeTheirInitialValues) {
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint8_t value;
        int expectedUnit;
        int expectedFont;
    };
    // Units 0 to 3 and fonts 0 to 7 are accepted. A value outside falls back to 0, while the other
    // field keeps the 1 from the image, which shows that one bad field does not spoil its
    // neighbour.
    const std::vector<Case> cases = {
        {"unit 4", option_offset::gUnitIndex, 4, 0, 1},
        {"unit -1", option_offset::gUnitIndex, 0xFF, 0, 1},
        {"unit 127", option_offset::gUnitIndex, 0x7F, 0, 1},
        {"unit 3 taken", option_offset::gUnitIndex, 3, 3, 1},
        {"font 8", option_offset::gTextFont, 8, 1, 0},
        {"font 255", option_offset::gTextFont, 255, 1, 0},
        {"font 7 taken", option_offset::gTextFont, 7, 1, 7},
    };
    for (const Case& c : cases) {
        ResetProgramOptionsState();
        Bytes image = ChangedImage();  // unit 1 and font 1
        image[c.offset] = c.value;
        WriteAll(app::OptionsFilePath(), image);
        app::TransferOptionsFile(app::kOptionsFileRead);
        EXPECT_EQ(gOptions.gUnitIndex().Get(), c.expectedUnit) << c.name;
        EXPECT_EQ(gOptions.gTextFont().Get(), c.expectedFont) << c.name;
        // The other fields of the file are taken.
        EXPECT_EQ(gOptions.gSnapTolerance().Get(),
                  LoadLittleEndian<std::int32_t>(image.data() + 96))
            << c.name;
    }
}

TEST_F(OptionsFileTest, RestoreDefaultsDeletesTheFileAndLocksItForTheRun) {
    app::TransferOptionsFile(app::kOptionsFileWrite);
    // The file has to exist first, or its absence after the deletion would prove nothing.
    ASSERT_TRUE(fs::exists(app::OptionsFilePath()));

    app::TransferOptionsFile(app::kOptionsFileDelete);
    EXPECT_FALSE(fs::exists(app::OptionsFilePath()));
    EXPECT_TRUE(app::gOptionsFileLocked);

    app::TransferOptionsFile(app::kOptionsFileWrite);  // quitting does not recreate it
    EXPECT_FALSE(fs::exists(app::OptionsFilePath()));

    Bytes image = ChangedImage();
    // The image is valid and would normally be accepted, so only the lock can keep the record at
    // its defaults.
    WriteAll(app::OptionsFilePath(), image);
    app::TransferOptionsFile(app::kOptionsFileRead);  // nor is it read in this run
    EXPECT_TRUE(IsInitial());

    app::ResetOptionsFileState();  // the next run reads it again
    // The record still holds the defaults at this point, so the changed snap tolerance can come
    // only from this read.
    app::TransferOptionsFile(app::kOptionsFileRead);
    EXPECT_EQ(gOptions.gSnapTolerance().Get(), LoadLittleEndian<std::int32_t>(image.data() + 96));
}

TEST_F(OptionsFileTest, AWriteThatCannotCreateTheFileIsSilent) {
    // The settings folder's place is taken by a plain file.
    const fs::path folder = fs::path(app::OptionsFilePath()).parent_path();
    fs::remove_all(folder);
    // Only the parent is made again: it must exist for the plain file to be created in the
    // folder's place.
    fs::create_directories(folder.parent_path());
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the program tries to use the path.
    std::ofstream(folder.string()) << "x";
    EXPECT_FALSE(app::WriteOptionsFile(app::OptionsFilePath(), gOptions));
    app::TransferOptionsFile(app::kOptionsFileWrite);
    // The obstacle must survive: a failed write may not remove it to make room for the folder.
    EXPECT_TRUE(fs::is_regular_file(folder));
}

}  // namespace

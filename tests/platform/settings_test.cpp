/*
 * Exercises the settings store through its free functions, with both settings roots redirected
 * into a temporary folder. The fixture saves three environment variables, points the two XDG ones
 * at subfolders, and puts all three back after each test, so a stored value does not carry over
 * from one test to the next. Some tests write through the setters and read back. Others plant a
 * raw settings file first and check how its lines are understood.
 */
#include "platform/core/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/core/paths.h"
#include "tests/platform/temp_folder.h"

using namespace platform;
using testsupport::TempFolder;

namespace {

constexpr auto kUser = SettingsRoot::CurrentUser;
constexpr auto kMachine = SettingsRoot::LocalMachine;
constexpr const char* kKey = "Software\\Quorvin\\Orbisect\\Settings";

// Points the per-user and the system-wide settings folders into a temporary folder.
class SettingsTest : public ::testing::Test {
  protected:
    // The old values must be saved before the setenv calls, or TearDown would restore the
    // temporary paths. HOME is saved although it is not changed here, because one test overwrites
    // it.
    void SetUp() override {
        Save("XDG_CONFIG_HOME", savedHome_);
        Save("XDG_CONFIG_DIRS", savedDirs_);
        Save("HOME", savedUserHome_);
        ::setenv("XDG_CONFIG_HOME", (temp / "user").c_str(), 1);
        ::setenv("XDG_CONFIG_DIRS", (temp / "system").c_str(), 1);
    }
    void TearDown() override {
        Restore("XDG_CONFIG_HOME", savedHome_);
        Restore("XDG_CONFIG_DIRS", savedDirs_);
        Restore("HOME", savedUserHome_);
    }
    std::string UserFile() const { return temp / "user/Quorvin/current-user.settings"; }

    TempFolder temp;

  private:
    // The value is copied into a string because the pointer from getenv may become invalid when
    // the variable is set again. An unset variable leaves the slot empty, which is different from
    // a slot holding an empty string.
    static void Save(const char* name, std::optional<std::string>& slot) {
        if (const char* v = ::getenv(name)) slot = v;
    }
    // A variable that did not exist before the test is removed again. Setting it to an empty
    // string would leave a different environment behind.
    static void Restore(const char* name, const std::optional<std::string>& slot) {
        if (slot) {
            ::setenv(name, slot->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    std::optional<std::string> savedHome_, savedDirs_, savedUserHome_;
};

TEST_F(SettingsTest, FolderFollowsXdgConfigHome) {
    EXPECT_EQ(UserSettingsFolder(), temp / "user/Quorvin");
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    ::setenv("HOME", (temp / "home").c_str(), 1);
    // A relative XDG_CONFIG_HOME is passed over, so the folder falls back to .config below HOME.
    EXPECT_EQ(UserSettingsFolder(), temp / "home/.config/Quorvin");
}

TEST_F(SettingsTest, TypedValuesRoundTrip) {
    // Gathers characters that could upset a line-based file: separator, percent sign, brackets,
    // line feed, hash, tab and a control byte. The length 17 counts the bytes of the literal. The
    // NUL is added as its own one-character string, since appending a C string would stop at it.
    // The last two bytes are one UTF-8 letter.
    const std::string awkward =
        std::string("C:\\a=b%[x]\n#\ttab\x7f", 17) + std::string(1, '\0') + "\xc3\xa9";
    // Holds both LF and CR. The check for '\r' at the end of the test shows that the CR byte is
    // not stored raw.
    const std::vector<std::uint8_t> blob = {0x00, 0xFF, 0x10, 0x0A, 0x0D};
    ASSERT_TRUE(SetSettingString(kUser, kKey, "ReportFile", "/home/u/report.txt"));
    ASSERT_TRUE(SetSettingString(kUser, kKey, "Odd=Name[#", awkward));
    ASSERT_TRUE(
        SetSettingInt(kUser, "Software\\Quorvin\\Orbisect\\Persistance", "x1", -2147483647 - 1));
    ASSERT_TRUE(
        SetSettingBinary(kUser, "Software\\Quorvin\\Orbisect\\Import Directory", "maxX", blob));
    ASSERT_TRUE(SetSettingBinary(kUser, kKey, "Empty", {}));

    EXPECT_EQ(GetSettingString(kUser, kKey, "ReportFile"), "/home/u/report.txt");
    EXPECT_EQ(GetSettingString(kUser, kKey, "Odd=Name[#"), awkward);
    EXPECT_EQ(GetSettingInt(kUser, "Software\\Quorvin\\Orbisect\\Persistance", "x1"),
              -2147483647 - 1);
    EXPECT_EQ(GetSettingBinary(kUser, "Software\\Quorvin\\Orbisect\\Import Directory", "maxX"),
              blob);
    // A stored empty value comes back as an empty vector, which differs from the nullopt of a
    // value that does not exist.
    EXPECT_EQ(GetSettingBinary(kUser, kKey, "Empty"), std::vector<std::uint8_t>());
    // The file is plain lines of text.
    EXPECT_EQ(TempFolder::Read(UserFile()).find('\r'), std::string::npos);
}

TEST_F(SettingsTest, NamesIgnoreCaseAndTypesAreKept) {
    ASSERT_TRUE(SetSettingInt(kUser, kKey, "ViewFlags", 1));
    // Key paths match without regard to case, and a trailing backslash makes no difference.
    EXPECT_EQ(GetSettingInt(kUser, "software\\QUORVIN\\orbisect\\settings\\", "viewflags"), 1);
    EXPECT_FALSE(GetSettingString(kUser, kKey, "ViewFlags"));
    EXPECT_FALSE(GetSettingBinary(kUser, kKey, "ViewFlags"));
    // The other spelling names the same value, so this write replaces the integer together with
    // its type. After it the integer read fails and the string read succeeds.
    ASSERT_TRUE(SetSettingString(kUser, kKey, "VIEWFLAGS", "2"));
    EXPECT_FALSE(GetSettingInt(kUser, kKey, "ViewFlags"));
    EXPECT_EQ(GetSettingString(kUser, kKey, "ViewFlags"), "2");
    EXPECT_FALSE(GetSettingInt(kUser, kKey, "Missing"));
    EXPECT_FALSE(GetSettingInt(kUser, "No\\Such\\Key", "ViewFlags"));
}

TEST_F(SettingsTest, LocalMachineReadsSystemFileFirstAndWritesPerUser) {
    // The planted file has CRLF line ends and a comment line. A letter before the colon gives the
    // type: s for a string, i for an integer.
    temp.Write("system/Quorvin/local-machine.settings",
               "# written by the installer\r\n[Software\\Quorvin]\r\nAperture Wizard "
               "Directory=s:/usr/share/wz\r\n"
               "Kept=i:7\r\n");
    EXPECT_TRUE(SettingsKeyExists(kMachine, "Software\\Quorvin"));
    EXPECT_FALSE(SettingsKeyExists(kUser, "Software\\Quorvin"));
    EXPECT_EQ(GetSettingString(kMachine, "Software\\Quorvin", "Aperture Wizard Directory"),
              "/usr/share/wz");

    ASSERT_TRUE(
        SetSettingString(kMachine, "Software\\Quorvin", "Aperture Wizard Directory", "/home/u/wz"));
    EXPECT_EQ(GetSettingString(kMachine, "Software\\Quorvin", "Aperture Wizard Directory"),
              "/home/u/wz");
    // The write above shadowed one value, yet this one still comes from the system-wide file. The
    // two files are therefore merged value by value, not key by key.
    EXPECT_EQ(GetSettingInt(kMachine, "Software\\Quorvin", "Kept"), 7);
    // The system-wide file is never written.
    EXPECT_NE(
        TempFolder::Read(temp / "system/Quorvin/local-machine.settings").find("/usr/share/wz"),
        std::string::npos);
    EXPECT_EQ(GetSettingString(kUser, "Software\\Quorvin", "Aperture Wizard Directory"),
              std::nullopt);
}

TEST_F(SettingsTest, DeleteValuesAndKeys) {
    ASSERT_TRUE(SetSettingInt(kUser, "A\\B", "v", 1));
    ASSERT_TRUE(SetSettingInt(kUser, "A\\B\\C", "w", 2));
    // "A\BC" begins with the text "A\B" but is not below it, so deleting "A\B" must leave it
    // alone.
    ASSERT_TRUE(SetSettingInt(kUser, "A\\BC", "x", 3));
    ASSERT_TRUE(CreateSettingsKey(kUser, "A\\Empty"));
    EXPECT_TRUE(SettingsKeyExists(kUser, "a\\empty"));

    EXPECT_TRUE(DeleteSetting(kUser, "A\\B", "V"));
    // The first delete, spelled "V", already removed the value, so a second one reports false.
    EXPECT_FALSE(DeleteSetting(kUser, "A\\B", "v"));
    EXPECT_TRUE(SettingsKeyExists(kUser, "A\\B"));
    EXPECT_TRUE(DeleteSettingsKey(kUser, "a\\b"));
    EXPECT_FALSE(SettingsKeyExists(kUser, "A\\B"));
    EXPECT_FALSE(SettingsKeyExists(kUser, "A\\B\\C"));
    EXPECT_EQ(GetSettingInt(kUser, "A\\BC", "x"), 3);
    EXPECT_FALSE(DeleteSettingsKey(kUser, "A\\B"));
    // An empty path is refused, so a whole root cannot be deleted this way.
    EXPECT_FALSE(DeleteSettingsKey(kUser, ""));
}

TEST_F(SettingsTest, DamagedLinesAreSkipped) {
    // Each bad line fails in its own way: no section yet, a letter after the digits, half a hex
    // byte, a bad escape, no type, or a number beyond 32 bits. The value after the unclosed header
    // must not end up in K. The second [K] header continues the same key, so "good" and "later"
    // are both found there.
    temp.Write("user/Quorvin/current-user.settings",
               "orphan=i:1\n[K]\ngood=i:5\nbadint=i:12x\nbadhex=b:0\nbadesc=s:%G1\nnotype=5\nlong="
               "i:99999999999\n"
               "[unclosed\nafter=i:6\n[K]\nlater=s:ok\n");
    EXPECT_EQ(GetSettingInt(kUser, "K", "good"), 5);
    EXPECT_EQ(GetSettingString(kUser, "K", "later"), "ok");
    for (const char* name : {"orphan", "badint", "badhex", "badesc", "notype", "long", "after"}) {
        EXPECT_FALSE(SettingExists(kUser, "K", name)) << name;
    }
    // A write keeps the good values.
    ASSERT_TRUE(SetSettingInt(kUser, "K", "new", 1));
    EXPECT_EQ(GetSettingInt(kUser, "K", "good"), 5);
}

}  // namespace

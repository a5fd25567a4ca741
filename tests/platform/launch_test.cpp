// Starting other programs: the editor's argument vector from the
// environment, and programs started without a shell.
#include "platform/core/launch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/temp_folder.h"

namespace {

// Sets or clears an environment variable for the length of a scope.
class ScopedVariable {
  public:
    // The old value is copied before the change, since setenv and unsetenv may invalidate getenv's
    // pointer. A null value clears the variable. Only the pointer to the name is kept, so the name
    // must outlive this object.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // An empty optional means the variable was not set before, which differs from set but empty,
    // so it is removed rather than set to "".
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

using Words = std::vector<std::string>;

TEST(Launch, TheEditorIsVisualThenEditorThenTheDesktopsHandler) {
    {
        // The variable is split at spaces, with the double space giving no empty word, while the
        // file name is appended whole and keeps its own space.
        ScopedVariable visual("VISUAL", "emacs  -nw");
        ScopedVariable editor("EDITOR", "vi");
        EXPECT_EQ(platform::TextEditorCommand("/tmp/a b.txt"),
                  (Words{"emacs", "-nw", "/tmp/a b.txt"}));
    }
    {
        // A value of spaces alone yields no program name, so the choice falls through to EDITOR.
        ScopedVariable visual("VISUAL", "   ");
        ScopedVariable editor("EDITOR", "nano");
        EXPECT_EQ(platform::TextEditorCommand("r.txt"), (Words{"nano", "r.txt"}));
    }
    {
        ScopedVariable visual("VISUAL", nullptr);
        ScopedVariable editor("EDITOR", nullptr);
        // A name with shell characters stays one argument.
        EXPECT_EQ(platform::TextEditorCommand("x;rm -rf y"), (Words{"xdg-open", "x;rm -rf y"}));
    }
}

TEST(Launch, ProgramsGetTheirArgumentsWithoutAShell) {
    testsupport::TempFolder folder;
    const std::string made = folder / "made by touch";
    ASSERT_TRUE(platform::StartProgram({"touch", made}));
    // StartProgram's return does not show that touch has finished, so the file is polled for, up
    // to 100 times 20 ms, about 2 seconds.
    for (int i = 0; i < 100 && !std::filesystem::exists(made); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(std::filesystem::exists(made));

    // A program that cannot be found is reported to the caller as false, as is an empty argument
    // list.
    EXPECT_FALSE(platform::StartProgram({"orbisect-no-such-program-here"}));
    EXPECT_FALSE(platform::StartProgram({}));
}

}  // namespace

namespace {

TEST(Launch, TheDesktopsHandlerGetsTheAddressAsOneArgument) {
    testsupport::TempFolder folder;
    // A stand-in xdg-open that writes the arguments it got, one a line.
    const std::string script = folder.Write(
        "bin/xdg-open", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$0.args\"\n");
    // The script must be executable, or the search along PATH could not run it.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // The test's folder goes first so that its script is found before an installed xdg-open.
    const std::string path =
        (folder / "bin") + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "");
    ScopedVariable variable("PATH", path.c_str());
    // A shell would split this at the space, cut it at the ampersand and run the command in $(id).
    const std::string address = "https://example.invalid/a b?x=1&y=$(id)";
    ASSERT_TRUE(platform::OpenWithDesktop(address));
    // The script names its output after $0, its own path, so the file appears beside it.
    const std::string args = script + ".args";
    std::string text;
    // The redirection creates the file before anything is written, so the loop waits for text and
    // not merely for the file to exist.
    for (int i = 0; i < 100 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(args);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // One line means one argument; a split at the space would have given two.
    EXPECT_EQ(text, address + "\n");
}

}  // namespace

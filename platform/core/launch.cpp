/*
 * Starts child programs with this process's environment and returns at once. The two openers build
 * an argument vector and pass it to StartProgram, whose true means that the child was started, not
 * that it succeeded; its exit status is dropped.
 */
#include "platform/core/launch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace platform {

bool StartProgram(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) return false;
    // Holds pointers into argv's own strings, valid for the spawn call, with a null to end the
    // list.
    std::vector<char*> args;
    for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Reaped when it ends, so no zombie stays behind.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

bool OpenWithDesktop(const std::string& target) { return StartProgram({"xdg-open", target}); }

std::vector<std::string> TextEditorCommand(const std::string& path) {
    std::vector<std::string> argv;
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr) continue;
        std::istringstream words(value);
        for (std::string word; words >> word;) argv.push_back(word);
        // A variable holding just blanks yields no words, so the next is tried: blank VISUAL and
        // EDITOR "vi -R" give vi, -R, path.
        if (!argv.empty()) break;
    }
    if (argv.empty()) argv.push_back("xdg-open");
    argv.push_back(path);
    return argv;
}

bool OpenInTextEditor(const std::string& path) { return StartProgram(TextEditorCommand(path)); }

}  // namespace platform

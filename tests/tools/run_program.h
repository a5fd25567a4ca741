#pragma once
// Runs a program of the build in a child process with its standard output and
// error caught, in a given folder, with a time limit.
#include <string>
#include <vector>

namespace tooltest {

struct RunResult {
    bool started = false;
    bool timedOut = false;
    bool exited = false;  // ended by exit(), not by a signal
    int exitCode = -1;
    int signal = 0;
    std::string out;
    std::string err;

    // Lines of standard output.
    std::vector<std::string> OutLines() const;
};

// args[0] is the program's path. extraEnvironment holds "NAME=value" entries.
RunResult RunProgram(const std::vector<std::string>& args, const std::string& folder,
                     int timeoutSeconds, const std::vector<std::string>& extraEnvironment = {});

// The batch driver of the build, and its sanitizer build ("" when not built).
std::string CliPath();
std::string CliAsanPath();

}  // namespace tooltest

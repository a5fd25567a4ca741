/*
 * Forks a child whose standard output and error go into two files in the given folder, executes
 * the program there and polls until it ends or its time is up. The parent then reads both files
 * into the result and deletes them. Their names are fixed, so runs that overlap in time need
 * different folders.
 */
#include "tests/tools/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace tooltest {

namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<std::string> RunResult::OutLines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

RunResult RunProgram(const std::vector<std::string>& args, const std::string& folder,
                     int timeoutSeconds, const std::vector<std::string>& extraEnvironment) {
    RunResult result;
    const std::string outPath = folder + "/.run-stdout";
    const std::string errPath = folder + "/.run-stderr";
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        // Opened before the chdir, so a relative folder still resolves against the caller's
        // directory.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A failed setup or exec shows as exit code 127 with started still true. _exit leaves the
        // parent's copied stdio buffers unflushed.
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(folder.c_str()) != 0)
            _exit(127);
        for (const std::string& entry : extraEnvironment) putenv(const_cast<char*>(entry.c_str()));
        execv(argv[0], argv.data());
        _exit(127);
    }
    result.started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        // WNOHANG returns 0 while the child runs, which lets the loop watch the clock.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Reaps the killed child, so that no zombie is left.
            waitpid(child, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After a timeout exited, exitCode and signal keep their defaults: false, -1 and 0.
    if (!result.timedOut) {
        result.exited = WIFEXITED(status);
        result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    result.out = ReadWhole(outPath);
    result.err = ReadWhole(errPath);
    unlink(outPath.c_str());
    unlink(errPath.c_str());
    return result;
}

std::string CliPath() { return ORBISECT_CLI; }
std::string CliAsanPath() { return ORBISECT_CLI_ASAN; }

}  // namespace tooltest

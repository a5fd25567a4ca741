#pragma once
// A fixture for the suites that run the batch driver: a temporary folder to
// run it in, a run with the sanitizer build's options unless told otherwise
// (leaks not reported, a fault ends with exit code 86), and a filter of the
// dump's lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/platform/temp_folder.h"
#include "tests/tools/run_program.h"

namespace tooltest {

class CliFixture : public ::testing::Test {
  protected:
    // `environment` ("NAME=value" entries) is added to every run.
    explicit CliFixture(
        std::vector<std::string> environment = {"ASAN_OPTIONS=detect_leaks=0:exitcode=86"})
        : environment_(std::move(environment)) {}

    // Runs `program` (the batch driver unless told) with `args` in the folder.
    RunResult Run(std::vector<std::string> args, const std::string& program = CliPath()) {
        args.insert(args.begin(), program);
        RunResult r = RunProgram(args, folder.Path(), 60, environment_);
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.timedOut);
        return r;
    }
    // The batch driver run with its settings (and options file) in the folder.
    RunResult RunShell(std::vector<std::string> args) {
        args.insert(args.begin(), CliPath());
        std::vector<std::string> environment = environment_;
        environment.push_back("XDG_CONFIG_HOME=" + folder / "config");
        RunResult r = RunProgram(args, folder.Path(), 60, environment);
        EXPECT_TRUE(r.started);
        EXPECT_FALSE(r.timedOut);
        return r;
    }
    // The lines of standard output that start with `prefix`, in order.
    static std::vector<std::string> LinesStarting(const RunResult& r, const std::string& prefix) {
        std::vector<std::string> lines;
        for (const std::string& line : r.OutLines()) {
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        }
        return lines;
    }

    testsupport::TempFolder folder;

  private:
    std::vector<std::string> environment_;
};

}  // namespace tooltest

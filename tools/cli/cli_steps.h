// The steps of the batch driver and the table that names them. A step is a
// word of the command line followed by its operands and options, up to the
// next step word; steps run in order on one job.
//
// A new step is one row of the table in cli_steps.cpp (its word, how many
// operands it takes, its options) and one function that runs it.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "tools/cli/cli_shell.h"

namespace cli {

struct StepArgs {
    std::string step;  // the step's word
    std::vector<std::string> operands;
    std::vector<std::pair<std::string, std::string>> options;  // in command-line order

    // The last value given for the option; null when it was not given.
    const std::string* Option(const std::string& name) const;
};

struct StepTime {
    std::string step;
    double seconds = 0;
};

struct StepContext {
    CliShell& shell;
    // Wall times of the steps run since the last `time` step.
    std::vector<StepTime> times;
};

// Runs a step; false when it failed (the run goes on with the next step).
using StepFunction = bool (*)(const StepArgs& args, StepContext& context);

struct StepEntry {
    const char* name;
    int minOperands;
    int maxOperands;                   // -1: any number
    std::vector<const char*> options;  // each takes one value
    StepFunction run;
    const char* usage;
    std::vector<const char*> flags = {};  // options without a value
    // The step drives the program's shell (cli_program.h), which is then
    // started before the first step.
    bool program = false;
};

const std::vector<StepEntry>& StepTable();
// The row of that word; null when there is none.
const StepEntry* FindStep(const std::string& word);

// An integer in lo..hi written in full; false otherwise.
bool ParseInteger(const std::string& text, long lo, long hi, long& out);

}  // namespace cli

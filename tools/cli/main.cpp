// orbisect-cli: runs the engine and the readers from the command line for
// tests, benchmarks and comparisons.
//
//   orbisect-cli [--units inch|mil|cm|mm] [--answer yes|no|cancel] [--kestrelite PATH|none]
//                STEP...
//
// --kestrelite names the conversion library that load --kind auto asks for
// a file's kind (default: the build's libkestrelite; none: choose by extension).
//
// Exit status: 0 when every step succeeded, 2 when a step failed (the steps
// after it still run), 1 for a command line that cannot be run.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/import/kestrelite_library.h"
#include "display/display_hooks.h"
#include "display/layer_painter.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/job/layer_table.h"
#include "formats/report_file.h"
#include "tools/cli/cli_file_kind.h"
#include "tools/cli/cli_program.h"
#include "tools/cli/cli_shell.h"
#include "tools/cli/cli_steps.h"
#include "tools/cli/cli_view_steps.h"

namespace {

// One step as read from the command line. The entry points into the static step table and is not
// owned; the arguments are filled in word by word while the step is the last in the list.
struct StepCall {
    const cli::StepEntry* entry = nullptr;
    cli::StepArgs args;
};

struct CommandLine {
    int unitIndex = -1;  // -1: the options' unit
    cli::Answer answer = cli::Answer::Yes;
    std::vector<StepCall> steps;
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: orbisect-cli [--units inch|mil|cm|mm] [--answer yes|no|cancel] "
                 "[--kestrelite PATH|none] [--view WxH] [--pixels-per-mm F|X,Y] STEP...\nsteps:\n");
    // The list of steps comes from the table, so a new row appears here without a change.
    for (const cli::StepEntry& entry : cli::StepTable()) std::fprintf(out, "  %s\n", entry.usage);
}

bool Fail(const char* fmt, const std::string& what) {
    std::fprintf(stderr, "orbisect-cli: ");
    std::fprintf(stderr, fmt, what.c_str());
    std::fprintf(stderr, "\n");
    return false;
}

bool IsOptionOf(const cli::StepEntry& entry, const std::string& word) {
    for (const char* option : entry.options) {
        if (word == option) return true;
    }
    return false;
}

bool IsFlagOf(const cli::StepEntry& entry, const std::string& word) {
    for (const char* flag : entry.flags) {
        if (word == flag) return true;
    }
    return false;
}

bool ParseCommandLine(int argc, char** argv, CommandLine& line) {
    int i = 1;
    // Options before the first step apply to the whole run, and each takes the next word as its
    // value whatever it looks like. The first word without "--" ends this part; from there on
    // options belong to steps.
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Fail("%s needs a value", option);
        const std::string value = argv[++i];
        if (option == "--units") {
            // Reset first, so that a second --units with an unknown name fails instead of keeping
            // the unit of the first one.
            line.unitIndex = -1;
            for (int u = 0; u < 4; ++u) {
                if (value == engine::UnitNames[u]) line.unitIndex = u;
            }
            if (line.unitIndex < 0) return Fail("unknown unit '%s'", value);
        } else if (option == "--kestrelite") {
            app::gKestreliteLibraryPath = value;
        } else if (option == "--view" || option == "--pixels-per-mm") {
            if (!cli::ParseViewOption(option, value)) return false;
        } else if (option == "--answer") {
            if (!cli::ParseAnswer(value, line.answer)) return Fail("unknown answer '%s'", value);
        } else {
            return Fail("unknown option %s", option);
        }
    }
    if (i >= argc) return Fail("%s", "no step given");
    for (; i < argc; ++i) {
        const std::string word = argv[i];
        const cli::StepEntry* entry = cli::FindStep(word);
        // A step's word begins a new step wherever an operand or option could stand: "load top.gbr
        // dump" is a load of one file and then a dump. A file with the name of a step has to be
        // written with a path, such as ./dump.
        if (entry != nullptr) {
            line.steps.push_back(StepCall{entry, {}});
            line.steps.back().args.step = entry->name;
            continue;
        }
        if (line.steps.empty()) return Fail("unknown step '%s'", word);
        StepCall& call = line.steps.back();
        if (IsFlagOf(*call.entry, word)) {
            // The empty value is a placeholder; steps test only whether StepArgs::Option finds the
            // name.
            call.args.options.emplace_back(word, "");
        } else if (word.rfind("--", 0) == 0) {
            if (!IsOptionOf(*call.entry, word))
                return Fail("unknown option %s", std::string(call.entry->name) + " " + word);
            if (i + 1 >= argc) return Fail("%s needs a value", word);
            // The value is taken without a look at the step table, so here a word that names a
            // step is still a value.
            call.args.options.emplace_back(word, argv[++i]);
        } else {
            call.args.operands.push_back(word);
        }
    }
    // Counted only after the whole line is read and before a step runs, so a wrong count in the
    // last step stops the run before the first has changed something. A negative maximum means no
    // upper limit.
    for (const StepCall& call : line.steps) {
        const int n = static_cast<int>(call.args.operands.size());
        if (n < call.entry->minOperands ||
            (call.entry->maxOperands >= 0 && n > call.entry->maxOperands)) {
            return Fail("usage: %s", call.entry->usage);
        }
    }
    return true;
}

// Decided once for the whole line: the shell starts before the first step, even if only the last
// one needs it.
bool NeedsProgramShell(const CommandLine& line) {
    for (const StepCall& call : line.steps) {
        if (call.entry->program) return true;
    }
    return false;
}

// What the program does at start-up below the window (with the program's
// shell when a step drives it), then the units the command line asks for.
bool StartEngine(int unitIndex, bool programShell) {
    if (!display::StartDisplay()) return false;
    display::ResetDisplayModules();
    if (programShell && !cli::StartProgramShell()) return false;
    // Written after the shell has started, so the unit asked for has the last word over what
    // start-up sets. With -1 the options' unit stays, and ApplyUnitSystem puts it into effect in
    // both cases.
    if (unitIndex >= 0) engine::gOptions.gUnitIndex() = static_cast<int8_t>(unitIndex);
    engine::ApplyUnitSystem();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Help is recognised only as the sole argument. It goes to stdout with status 0, while the
    // usage after a bad command line goes to stderr with status 1.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    CommandLine line;
    if (!ParseCommandLine(argc, argv, line)) {
        PrintUsage(stderr);
        return 1;
    }
    cli::CliShell shell;
    shell.SetAnswer(line.answer);
    if (!StartEngine(line.unitIndex, NeedsProgramShell(line))) {
        std::fprintf(stderr, "orbisect-cli: the program could not start\n");
        return 1;
    }

    // The context holds a reference to the shell, which is declared before it and so outlives it.
    cli::StepContext context{shell, {}};
    bool allSucceeded = true;
    for (const StepCall& call : line.steps) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = call.entry->run(call.args, context);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        // The time step is left out so that it does not show up in the next list of times. A
        // failed step is timed like the others.
        if (std::strcmp(call.entry->name, "time") != 0)
            context.times.push_back({call.entry->name, elapsed.count()});
        // The failure is kept for the exit status and the loop goes on, so later steps work on
        // whatever state the failed one left.
        if (!ok) {
            std::fprintf(stderr, "orbisect-cli: step %s failed\n", call.entry->name);
            allSucceeded = false;
        }
    }
    // Stopped only after the last step, because dump and the view steps use the running shell.
    cli::StopProgramShell();
    formats::ResetReportFileState();
    return allSucceeded ? 0 : 2;
}

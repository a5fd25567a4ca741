// kestrelite-cli: runs the conversion library's exports from the command line,
// loading the library with dlopen and calling nothing but its exports.
//
//   kestrelite-cli [--library PATH] STEP...
//
// Exit status: 0 when every step succeeded, 2 when a step failed (the steps
// after it still run), 1 for a command line or library that cannot be used.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/shared_library.h"
#include "tools/kestrelite-cli/library_exports.h"
#include "tools/kestrelite-cli/steps.h"

namespace {

struct StepCall {
    const kcli::StepEntry* entry = nullptr;
    kcli::StepArgs args;
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: kestrelite-cli [--library PATH] STEP...\nsteps:\n");
    for (const kcli::StepEntry& entry : kcli::StepTable()) std::fprintf(out, "  %s\n", entry.usage);
}

bool Fail(const std::string& text) {
    std::fprintf(stderr, "kestrelite-cli: %s\n", text.c_str());
    return false;
}

bool IsOptionOf(const kcli::StepEntry& entry, const std::string& word) {
    for (const char* option : entry.options) {
        if (word == option) return true;
    }
    return false;
}

bool ParseCommandLine(int argc, char** argv, std::string& library, std::vector<StepCall>& steps) {
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Fail(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--library") {
            library = value;
        } else {
            return Fail("unknown option " + option);
        }
    }
    if (i >= argc) return Fail("no step given");
    for (; i < argc; ++i) {
        const std::string word = argv[i];
        if (const kcli::StepEntry* entry = kcli::FindStep(word)) {
            steps.push_back(StepCall{entry, {}});
            continue;
        }
        if (steps.empty()) return Fail("unknown step '" + word + "'");
        StepCall& call = steps.back();
        if (word.rfind("--", 0) == 0) {
            if (!IsOptionOf(*call.entry, word))
                return Fail("unknown option " + std::string(call.entry->name) + " " + word);
            if (i + 1 >= argc) return Fail(word + " needs a value");
            call.args.options.emplace_back(word, argv[++i]);
        } else {
            call.args.operands.push_back(word);
        }
    }
    for (const StepCall& call : steps) {
        const int n = static_cast<int>(call.args.operands.size());
        if (n < call.entry->minOperands ||
            (call.entry->maxOperands >= 0 && n > call.entry->maxOperands))
            return Fail(std::string("usage: ") + call.entry->usage);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(stdout);
        return 0;
    }
    std::string libraryPath;
    std::vector<StepCall> steps;
    if (!ParseCommandLine(argc, argv, libraryPath, steps)) {
        PrintUsage(stderr);
        return 1;
    }
    platform::SharedLibrary library;
    kcli::LibraryExports exports;
    std::string error;
    if (!kcli::LoadLibraryExports(library, libraryPath, exports, error)) {
        Fail(error);
        return 1;
    }
    bool allSucceeded = true;
    for (const StepCall& call : steps) {
        const bool ok = call.entry->run(exports, call.args);
        std::fflush(stdout);
        if (!ok) {
            std::fprintf(stderr, "kestrelite-cli: step %s failed\n", call.entry->name);
            allSucceeded = false;
        }
    }
    return allSucceeded ? 0 : 2;
}

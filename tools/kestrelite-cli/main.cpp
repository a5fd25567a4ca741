// kestrelite-cli: runs the conversion library's exports from the command line,
// loading the library with dlopen and calling nothing but its exports.
//
//   kestrelite-cli [--library PATH] [--backend headless|wx] [--answer yes|no|ok|cancel]...
//                  [--dialog "CTRL=VALUE... BUTTON..."]... STEP...
//
// The library's windows run on the backend the driver installs (headless: the
// answers come from --answer, for message boxes, and --dialog, for dialogs,
// each used once in order); everything they showed is printed after each
// step as "shown ..." lines. On the wx backend the windows are real and the
// person at the desktop answers them; nothing is scripted or printed.
//
// Exit status: 0 when every step succeeded, 2 when a step failed (the steps
// after it still run), 1 for a command line or library that cannot be used.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/shared_library.h"
#include "platform/headless/headless_backend.h"
#include "platform/wx/wx_backend.h"
#include "tools/kestrelite-cli/library_exports.h"
#include "tools/kestrelite-cli/steps.h"

namespace {

struct StepCall {
    const kcli::StepEntry* entry = nullptr;
    kcli::StepArgs args;
};

struct CommandLine {
    std::string library;
    std::string backend = "headless";
    std::vector<int> boxAnswers;
    std::vector<headless::DialogAnswer> dialogAnswers;
    std::vector<StepCall> steps;
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: kestrelite-cli [--library PATH] [--backend headless|wx] "
                 "[--answer yes|no|ok|cancel]... [--dialog \"CTRL=VALUE... BUTTON...\"]... "
                 "STEP...\nsteps:\n");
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

// "1001=mils 1002=2.5 ok": controls (by id or label) and their values, then
// the buttons pressed.
headless::DialogAnswer ParseDialogAnswer(const std::string& answerText) {
    headless::DialogAnswer answer;
    std::size_t start = 0;
    while (start < answerText.size()) {
        const std::size_t end = std::min(answerText.find(' ', start), answerText.size());
        const std::string word = answerText.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos) {
            answer.presses.push_back(headless::ParseControlRef(word));
        } else {
            answer.values.push_back(
                {headless::ParseControlRef(word.substr(0, eq)), word.substr(eq + 1)});
        }
    }
    return answer;
}

bool ParseCommandLine(int argc, char** argv, CommandLine& line) {
    std::vector<StepCall>& steps = line.steps;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) return Fail(option + " needs a value");
        const std::string value = argv[++i];
        if (option == "--library") {
            line.library = value;
        } else if (option == "--backend") {
            if (value != "headless" && value != "wx")
                return Fail("--backend takes headless or wx, not '" + value + "'");
            line.backend = value;
        } else if (option == "--answer") {
            const headless::ControlRef button = headless::ParseControlRef(value);
            if (button.id == 0)
                return Fail("--answer takes yes, no, ok or cancel, not '" + value + "'");
            line.boxAnswers.push_back(button.id);
        } else if (option == "--dialog") {
            line.dialogAnswers.push_back(ParseDialogAnswer(value));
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
    CommandLine line;
    if (!ParseCommandLine(argc, argv, line)) {
        PrintUsage(stderr);
        return 1;
    }
    headless::HeadlessBackend* scripted = nullptr;
    if (line.backend == "wx") {
        if (!line.boxAnswers.empty() || !line.dialogAnswers.empty()) {
            Fail("--answer and --dialog script the headless backend only");
            return 1;
        }
        // The toolkit sees only the program's name: the steps are ours.
        int toolkitArgc = 1;
        char* toolkitArgv[] = {argv[0], nullptr};
        std::string error;
        if (!wxui::StartWxBackend(toolkitArgc, toolkitArgv, "kestrelite-cli", &error)) {
            Fail("the wx backend did not start: " + error);
            return 1;
        }
    } else {
        scripted = &headless::Install();
        for (const int id : line.boxAnswers) scripted->GetScript().AnswerBox(id);
        for (headless::DialogAnswer& answer : line.dialogAnswers)
            scripted->GetScript().AnswerDialog(std::move(answer));
        kcli::SetScript(&scripted->GetScript());
    }

    platform::SharedLibrary library;
    kcli::LibraryExports exports;
    std::string error;
    if (!kcli::LoadLibraryExports(library, line.library, exports, error)) {
        Fail(error);
        return 1;
    }
    bool allSucceeded = true;
    std::size_t shown = 0;
    for (const StepCall& call : line.steps) {
        const bool ok = call.entry->run(exports, call.args);
        if (scripted != nullptr) {
            const std::vector<std::string> lines = scripted->GetRecord().Lines();
            for (; shown < lines.size(); ++shown) std::printf("shown %s\n", lines[shown].c_str());
        }
        std::fflush(stdout);
        if (!ok) {
            std::fprintf(stderr, "kestrelite-cli: step %s failed\n", call.entry->name);
            allSucceeded = false;
        }
    }
    if (scripted == nullptr) wxui::StopWxBackend();
    return allSucceeded ? 0 : 2;
}

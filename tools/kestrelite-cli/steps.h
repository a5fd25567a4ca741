// The steps of kestrelite-cli: each calls one export of the library and
// prints what it returned, one fact a line.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/kestrelite-cli/library_exports.h"

namespace headless {
class Script;
}

namespace kcli {

struct StepArgs {
    std::vector<std::string> operands;
    std::vector<std::pair<std::string, std::string>> options;
    const std::string* Option(const std::string& name) const;
};

using StepFunction = bool (*)(const LibraryExports& exports, const StepArgs& args);

struct StepEntry {
    const char* name;
    int minOperands;
    int maxOperands;  // -1: any number
    std::vector<const char*> options;
    StepFunction run;
    const char* usage;
};

// The headless backend's script, where a step queues answers of its own
// (null on the wx backend).
void SetScript(headless::Script* script);

const std::vector<StepEntry>& StepTable();
const StepEntry* FindStep(const std::string& word);

// A text printed as a quoted string: '"' and '\' escaped, control
// characters as \xHH.
std::string Quoted(const std::string& text);

}  // namespace kcli

// libFuzzer harness of the job-file reader: each input is opened as a job
// file into a cleared job, then the job is saved again. A crash, a hang or an
// overrun is a fault (AddressSanitizer reports it), and so is an error box
// whose number is not one a job file's reading can give.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "formats/job/job_file.h"
#include "tests/fuzz/fuzz_harness.h"

namespace {

// The numbered errors a job file can give: its own (61, 88, 95, 96, 100), those
// of a block's D code that cannot be defined (7, 18), and memory (43).
const std::set<int> kJobFileErrors = {7, 18, 43, 61, 88, 95, 96, 100};

bool IsJobFileMessage(const std::string& text) {
    int number = 0;
    return std::sscanf(text.c_str(), "Error %d:", &number) == 1 &&
           kJobFileErrors.count(number) != 0;
}

std::string gInput;
std::string gOutput;

bool Start() {
    static fuzzing::FuzzShell shell("a job file", IsJobFileMessage, false);
    return fuzzing::StartHarness(shell, "job", ".bin", gInput, gOutput);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = Start();
    if (!started) return 0;
    const fuzzing::ScratchFiles scratch(gInput, gOutput);
    if (!fuzzing::PrepareInput(gInput, data, size)) return 0;
    if (formats::LoadOrSaveJob(gInput.c_str(), true, 0, nullptr)) {
        formats::LoadOrSaveJob(gOutput.c_str(), false, 0x0B, nullptr);
    }
    return 0;
}

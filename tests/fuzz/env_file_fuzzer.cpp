// libFuzzer harness of the environment-file reader: each input is read as an
// environment file (a full read: format, apertures, layers, trailer) into a
// cleared job, then exported again in version 4. A crash, a hang or an
// overrun is a fault (AddressSanitizer reports it), and so is an error box
// that is not one an environment file's reading can give.
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>

#include "formats/environment/env_file.h"
#include "tests/fuzz/fuzz_harness.h"

namespace {

// The numbered errors of an environment file: a D code that cannot be defined
// (7, 18), an invalid shape (39, 69), thermal or custom parameters (70, 71),
// the custom-aperture file it names (24, 25, 41, 44, 50, 77), memory (43).
const std::set<int> kEnvFileErrors = {7, 18, 24, 25, 39, 41, 43, 44, 50, 69, 70, 71, 77};

bool IsEnvFileMessage(const std::string& text) {
    int number = 0;
    if (std::sscanf(text.c_str(), "Error %d:", &number) == 1)
        return kEnvFileErrors.count(number) != 0;
    return text.find("is not a Quorvin environment file") != std::string::npos ||
           text.rfind("Can't read file", 0) == 0;
}

std::string gInput;
std::string gOutput;

bool Start() {
    static fuzzing::FuzzShell shell("an environment file", IsEnvFileMessage, true);
    return fuzzing::StartHarness(shell, "env", ".env", gInput, gOutput);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = Start();
    if (!started) return 0;
    const fuzzing::ScratchFiles scratch(gInput, gOutput);
    if (!fuzzing::PrepareInput(gInput, data, size)) return 0;
    if (formats::ReadEnvironmentFile(gInput.c_str(), true))
        formats::ExportEnvironmentFile(gOutput.c_str(), 4);
    return 0;
}

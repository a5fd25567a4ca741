// libFuzzer harness of the Excellon reader: each input is read as an Excellon
// file into a cleared job, then the job is painted and written back as
// RS-274-X. A crash, a hang, an overrun or a blow-up of time or memory is a
// fault (the sanitizers and libFuzzer's limits report it), and so is an
// internal-error box.
#include <cstdint>
#include <string>

#include "engine/core/program_options.h"
#include "formats/drill/drill_frame.h"
#include "tests/fuzz/fuzz_harness.h"

namespace {

std::string gInput;
std::string gOutput;

bool Start() {
    static fuzzing::FuzzShell shell("an Excellon file", fuzzing::IsReaderMessage, true);
    return fuzzing::StartHarness(shell, "excellon", ".drl", gInput, gOutput);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = Start();
    if (!started) return 0;
    const fuzzing::ScratchFiles scratch(gInput, gOutput);
    if (!fuzzing::PrepareInput(gInput, data, size)) return 0;
    engine::gOptions.gDrillDialect() = formats::kExcellonDialect;
    fuzzing::LoadInput(gInput, formats::kDrillReader);
    fuzzing::PaintAndWrite(gOutput);
    return 0;
}

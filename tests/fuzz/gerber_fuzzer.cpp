// libFuzzer harness of the Gerber reader: each input is read as a Gerber
// file into a cleared job (a ';' turns the reader to HPGL), then the job is painted and written
// back as RS-274-X. A crash, a hang, an overrun or a blow-up of time or memory is a fault (the
// sanitizers and libFuzzer's limits report it), and so is an internal-error box.
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzing::RunReaderInput(
        "gerber", ".gbr", "a Gerber file",
        [](const std::string& path) { fuzzing::LoadInput(path, formats::kGerberReader); }, data,
        size);
}

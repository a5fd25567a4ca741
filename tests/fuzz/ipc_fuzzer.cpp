// libFuzzer harness of the IPC-D-356 netlist reader: each input is read as an IPC-D-356 netlist
// file into a cleared job (into layers, drilled features with their lands), then the job is painted
// and written back as RS-274-X. A crash, a hang, an overrun or a blow-up of time or memory is a
// fault (the sanitizers and libFuzzer's limits report it), and so is an
// internal-error box.
#include <cstdint>
#include <string>

#include "engine/job/layer_set.h"
#include "formats/ipc/netlist_reader.h"
#include "tests/fuzz/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzing::RunReaderInput(
        "ipc", ".ipc", "an IPC-D-356 netlist file",
        [](const std::string& path) {
            formats::ImportNetlist(path.c_str(), path.c_str(), true, engine::gCurrentLayer, true);
        },
        data, size);
}

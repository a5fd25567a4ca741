// Reading a generated IPC-D-356 netlist of 20,000 records into layers: test
// features on both sides and through holes, conductors with several vertices.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "formats/ipc/netlist_reader.h"
#include "formats/load_driver.h"
#include "formats/nets/net_names.h"
#include "formats/startup.h"

namespace {

using namespace engine;

// Writes text over the line from a column counted from 1, padding with blanks first when the line
// is too short. Column("317", 4, "NET7") grows the line from 3 to 7 characters and gives
// "317NET7". Nothing after the text moves, so fields can be set independently.
std::string Column(std::string line, int column, const std::string& text) {
    if (line.size() < static_cast<std::size_t>(column - 1) + text.size())
        line.resize(column - 1 + text.size(), ' ');
    line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    return line;
}

// The sign and six padded digits make eight characters for the values used here: 1234 on X gives
// "X+001234". An X and Y pair from column 42 thus ends at 57, just before the field at 58.
std::string Coordinate(char axis, int v) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%c%06d", axis, v < 0 ? '-' : '+', v < 0 ? -v : v);
    return buffer;
}

// records lines: three features to one conductor, 500 nets.
std::string GenerateNetlist(int records) {
    // The fixed seed repeats the same netlist in each run of one build, which keeps timings
    // comparable.
    std::mt19937 random(356);
    std::uniform_int_distribution<int> position(0, 100000);  // a 10 inch board
    std::uniform_int_distribution<int> net(1, 500);
    std::string text = "P  JOB   BENCH\nP  UNITS CUST 0\n";
    for (int i = 0; i < records; ++i) {
        const std::string name = "NET" + std::to_string(net(random));
        // Of every four records the first is a 317, the next two are 327 and the last is a 378;
        // 20,000 records hold 5,000, 10,000 and 5,000 of them.
        std::string line = Column("", 1, i % 4 == 3 ? "378" : (i % 4 == 0 ? "317" : "327"));
        line = Column(line, 4, name);
        if (i % 4 == 3) {
            line = Column(line, 19, "L01");
            std::string path = "X0080";
            // Three vertices of at most 15 characters each follow these five, so the path ends at
            // column 72 at the latest.
            for (int k = 0; k < 3; ++k) {
                path += " " + std::string("X") + std::to_string(position(random)) + "Y" +
                        std::to_string(position(random));
            }
            line = Column(line, 23, path);
        } else {
            line = Column(line, 21, "U" + std::to_string(i % 97) + "   -" + std::to_string(i % 13));
            if (i % 4 == 0) line = Column(line, 33, "D0032P");
            line = Column(line, 39, i % 4 == 0 ? "A00" : (i % 4 == 1 ? "A01" : "A02"));
            line = Column(line, 42,
                          Coordinate('X', position(random)) + Coordinate('Y', position(random)));
            // Records 1 and 5 of each eight are both A01 but differ in size text, while the A02
            // records 2 and 6 share the second one.
            if (i % 4 != 0)
                line = Column(line, 58, i % 8 == 1 ? "X0060Y0060R000" : "X0060Y0030R090");
        }
        text += line + "\n";
    }
    // The 999 record ends an IPC-D-356 file.
    return text + "999\n";
}

void ResetJob() {
    formats::StartFormats();
    formats::ResetFormatsModules();
    gMessagesMode = kBatchMessages;
}

void BM_ImportNetlist(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "orbisect-bench-netlist.ipc").string();
    {
        // Binary mode keeps each line end one byte on every platform. The file is closed before
        // the first import, so all its text is written out by then.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const std::string text = GenerateNetlist(static_cast<int>(state.range(0)));
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    for (auto _ : state) {
        // Each import starts from an empty job, and the pause keeps that reset out of the time.
        state.PauseTiming();
        ResetJob();
        state.ResumeTiming();
        const bool ok = formats::ImportNetlist(path.c_str(), "bench.ipc", true, 1, false);
        // This marks the run as failed but does not leave the loop body; the lines below still run
        // in this round.
        if (!ok) state.SkipWithError("the netlist did not load");
        benchmark::DoNotOptimize(gHighestLayerShown);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Drops the last import, which the loop's own reset would only do at the start of another
    // round.
    ResetJob();
    std::filesystem::remove(path);
}
BENCHMARK(BM_ImportNetlist)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

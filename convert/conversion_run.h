// One conversion run: opens the list, its environment output and its ".ERR"
// file, runs the header pass, the type's parser line by line and the
// trailer, and judges the result. A fatal error or a declined question leaves
// through the run's exits (RunErrorExit, RunCancelExit), which are caught
// around every run and every dry test of a type.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace convert {

// The environment version the library writes.
inline constexpr unsigned kEnvironmentVersion = 4;

// The name the environment output is made from: each run writes a file of its
// own, "__WTMP__" and six characters then ".ENV", in the list's folder.
inline constexpr const char* kTemporaryEnvironmentStem = "__WTMP__";
inline constexpr const char* kTemporaryEnvironmentExtension = ".ENV";
// Creates a new empty file of that form in folder (mode 0600) and returns its
// absolute path; empty when none can be made.
std::string MakeTemporaryEnvironmentFile(const std::string& folder);

// One layer of the environment trailer.
struct EnvLayerEntry {
    static constexpr std::size_t kNameLimit = 30;
    std::uint32_t number = 0;
    std::uint32_t colour = 0;  // (number - 1) mod 15 + 1 unless the report gives one
    std::uint32_t flags = 1;
    std::string name;
};
// Collected by the header pass, printed by the trailer, emptied at the end of
// every list.
extern std::vector<EnvLayerEntry> gEnvLayers;
void FreeEnvLayers();

// The run on gInputPath into gOutputPath and gErrorPath, which the caller
// has set; true when an environment section was produced.
bool RunConversion(const std::string& path, bool keepUnits);
// Header, line loop, trailer and the closing message (not shown when quiet).
void ConvertLines(int type, bool quiet);
// The section's header line with the list's number format; a parser that
// reads its format from the list itself writes it (not in a dry run).
void WriteEnvSectionHeader();
void WriteEnvTrailer();
bool FinishConversion();
// Sets the aborted bit and leaves through the error exit.
[[noreturn]] void AbortConversion();

// Runs test in a dry run, with the run's exits caught: a fatal error or an
// abort inside it gives false. The dry-run flag is on during the test and
// left as the caller had it.
bool GuardedDryTest(const std::function<bool()>& test);

void ResetConversionRunState();

}  // namespace convert

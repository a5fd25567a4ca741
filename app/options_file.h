// The options file: the 432-byte image of the settings record, read once at
// start-up, written once at exit and deleted by Setup > Restore Defaults.
// It is orbisect.cfg in the per-user settings folder, whatever the name of the
// program that reads it.
#pragma once

#include <string>

#include "engine/core/program_options.h"

namespace app {

// The modes of TransferOptionsFile.
inline constexpr int kOptionsFileWrite = 0;
inline constexpr int kOptionsFileRead = 1;
inline constexpr int kOptionsFileDelete = 2;

// Set by the delete mode: the file is neither read nor written again in this run.
extern bool gOptionsFileLocked;

// Full path of the options file.
std::string OptionsFilePath();

// Reads the file at path into options when its header is this program's
// (both magic numbers, version 34): the body is copied as far as the size
// field and the file reach, the header in memory is kept, and fields out of
// their ranges take their initial values. False, and options unchanged, when
// the file is missing or not a file of this version.
bool ReadOptionsFile(const std::string& path, engine::ProgramOptions& options);

// Writes the 432 bytes of options to path through a temporary file in the
// same folder that replaces the old file once complete. False on failure.
bool WriteOptionsFile(const std::string& path, const engine::ProgramOptions& options);

// The only entry the program uses: kOptionsFileRead fills gOptions from the
// file, kOptionsFileWrite saves gOptions, kOptionsFileDelete removes the file
// and sets gOptionsFileLocked. Failures are silent: the defaults stay, or the
// file is not written.
void TransferOptionsFile(int mode);

// Clears gOptionsFileLocked.
void ResetOptionsFileState();

}  // namespace app

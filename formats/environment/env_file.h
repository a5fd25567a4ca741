// The environment file (extension "env"): a small text file with the Gerber
// input format, the aperture list and, optionally, the job's layer set-up
// (names, colours, flags, types), the frame and the grid.
//
// Line 1 is "[<" and the version (2 to 4) or, for version 1, "[" and the
// name. Versions 1 to 4 are read; 2 to 4 are written. One environment file is
// open at a time (gTextFile); a read runs under gTextReadJump, whose value 1
// is a partial read and -1 a read stopped after its error was shown.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/apertures/custom_aperture.h"

namespace formats {

// ---- Module state ------------------------------------------------------------------

extern std::FILE* gTextFile;      // the open environment file, null when none
extern std::string gEnvFileName;  // its path
extern uint8_t gEnvWriting;       // open for writing
extern int32_t gEnvFileVersion;   // the version being read or written
// version - 2 of the last file read completely; also the selection of the
// "Env File Version" question.
extern uint8_t gEnvFileVersionIndex;

void ResetEnvironmentFileState();

// ---- Files ---------------------------------------------------------------------------

// True at once when a file is open. Otherwise a given path becomes
// gEnvFileName (the default extension "env" replaces the name's extension,
// unless it already is "env" in any case; another default extension is only
// added to a name without one), the file is opened as text ("Can't %s file
// '%s'" on failure) and gEnvWriting = write. A file opened for writing is a
// new version of the file that replaces the old one only when it is closed
// whole (CloseEnvironmentFile).
bool OpenEnvironmentFile(const char* path, bool write, const char* defaultExtension);
// Closes gTextFile; a written file then replaces the old one ("Can't write
// file '%s'" when that fails). True when nothing was open.
bool CloseEnvironmentFile();
// Drops the open file: a file being written is removed and the old one stays
// as it was.
void AbandonEnvironmentFile();
// CloseEnvironmentFile, then ReportLoadedOrSaved(ok, "Environment", ...).
bool FinishEnvironmentFile(bool ok);
// On success puts "<what> saved to|loaded from '<path>'" in the status pane
// (job files pass "Job"); returns ok unchanged.
bool ReportLoadedOrSaved(bool ok, const char* what, bool saved, const char* path);
// The name becomes the name of layer entry 0 (with the extension "dri" also a
// drill entry).
void SetJobSourceName(const char* name);

// ---- Text readers on the open file ---------------------------------------------------
// Numbers are separated by any white space. A failed read leaves the read
// through gTextReadJump with 1 (a partial read).

// "%d ": an optional sign and digits, then the white space after them.
int32_t ReadTextInt();
// ReadTextInt; a value outside lo..hi gives lo.
int32_t ReadTextIntInRange(int32_t lo, int32_t hi);
// "%lf ": a decimal number (sign, digits, fraction, exponent), then white space.
double ReadTextDouble();
// Bytes until one whose signed value is 10 or less (which is consumed), at
// most size - 1 of them; a CR before the end is dropped. False at the end of
// the file when nothing was read.
bool ReadTextLine(std::string& out, std::size_t size);
// A whitespace-delimited word of at most size characters (as "%16s" reads it);
// leading white space skipped. False at the end of the file.
bool ReadTextWord(std::string& out, std::size_t size);
// The first word of the rest of the line (at most maxChars characters); the
// rest of that line is dropped.
std::string ReadTextName(std::size_t maxChars);
// Skips the rest of the current line, its line end included.
void SkipTextLine();
// Skips the rest of the line on which the last number or word read ended.
void SkipTextLineAfterLastToken();
// Only white space is left.
bool AtTextEnd();
[[noreturn]] void AbortTextRead();

// ---- Reading and writing -----------------------------------------------------------------

// Reads the file. full: the name line becomes the job's source name, the
// layers and the trailer are read too, and "Apertures imported" is shown on
// success; otherwise only the format and the apertures. True only when the
// whole file was read.
bool ReadEnvironmentFile(const char* path, bool full);

using EnvLayerFilter = std::function<bool(int layer)>;
// Writes the environment into the open file at the given version, in inches
// or centimetres per the metric bit of the Gerber input formatFlags. If some
// content needs a newer version, the user picks one ("Env File Version"):
// Cancel abandons the file and returns false; otherwise the whole text is
// produced again at the chosen version, reducing what that version cannot
// hold. Also false on a write error.
bool WriteEnvironmentFile(int version, const EnvLayerFilter& filter, uint8_t formatFlags);
// File > Export > Apertures: the file (extension "env") written with the
// version (2..4), every named layer, then closed and reported.
bool ExportEnvironmentFile(const char* path, int version);

// Layer names as the file holds them: leading white space removed, every
// white-space character replaced by '_', trailing '_' removed.
std::string SanitizeLayerName(const std::string& name);

// The extra word of gEditedAperture's shape, and its custom block (null
// view when it has none).
int32_t EditedApertureExtra();
engine::CustomAperture EditedApertureCustom();

// Sets the load driver's hook that reads environment files (full reads).
void InstallEnvironmentHooks();

}  // namespace formats

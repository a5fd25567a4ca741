// The built-in guess of an aperture list's source type from its text: first
// the signature lines, then tests of the whole file's structure, some of
// which try a type's parser in a dry run.
#pragma once

#include <cstdio>
#include <string>

namespace convert {

// The result when nothing fits.
inline constexpr int kTypeNotRecognized = 'x';

// Guesses the type of file, which must be gInputFile (the structural tests
// read gInputFile). Leaves the dry-run flag set and the input anywhere. A
// fatal error inside a parser test leaves through the run's exits, which the
// caller catches.
int GuessApertureListType(std::FILE* file);
// The same after path has been made gInputPath (for messages).
int GuessTypeForStream(std::FILE* file, const std::string& path);
// Opens path as gInputFile, guesses and closes it again; false when the file
// cannot be opened or nothing fits.
bool GuessBuiltInType(int& type, const std::string& path);
void EndAppWaitCursor();

// The header pass and the line loop of type over gInputFile from its start,
// as the guesses run them (units known, no question), in the dry run the
// caller has set; false when the header pass gave up. The counters of the
// list tell what was recognised.
bool DryConvertAs(int type);

}  // namespace convert

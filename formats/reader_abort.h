// The abort entry points of every reader, the default element callbacks and
// point transform, and the search of data files.
//
// A reader leaves its file through gAbortJump with an error number: the load
// guard reports it (with the text given to AbortOperationWithText as the
// message's argument) and ends the entry. -1 leaves quietly.
#pragma once

#include <cstdio>
#include <string>

#include "engine/geometry/point.h"
#include "engine/job/element_callbacks.h"

namespace formats {

// The argument text of the error the current read was left with.
extern std::string gAbortText;

[[noreturn]] void AbortOperation(int error);
[[noreturn]] void AbortOperationWithText(int error, const std::string& text);
[[noreturn]] void AbortOperationQuietly();

// Reports what a read was left with: the error (with gAbortText) in a box for
// n > 0, nothing for -1; false unless n is 0.
bool ReportReaderAbort(int code);

// The default layer and block filter: true.
bool AcceptAll();
// An element callback that keeps the element and does nothing.
engine::ApplyAction IgnoreElement();
// The empty point transform.
void IdentityTransform(engine::Point* point);

// name + extension searched in the program's data folder; the file opened for
// binary reading, or "Can't find file '%s'" and null.
std::FILE* OpenFileOnPath(const char* name, const char* extension);

void ResetReaderAbortState();

}  // namespace formats

// Files read into the same load entry after, or in the middle of, the file
// being read: RS-274X include files (IF) and the next file of an MDA
// parameter group (NEXT).
//
// The stack holds {file, offset} entries: IF pushes the including file with
// the offset just after its IF block, NEXT pushes the next file with offset 0.
// Nesting is limited, a file already on the stack (or being read) is refused,
// and a file already chained by NEXT in this entry is not read again, so no
// file can make a read go on forever.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace formats {

inline constexpr std::size_t kMaxIncludeDepth = 16;

struct IncludeEntry {
    std::string file;
    int64_t offset = 0;
};

// Bottom first.
extern std::vector<IncludeEntry> gIncludeStack;

// The IF parameter: name (default extension "plt") resolved against the
// folder of the file being read. The rest of the block up to its '%' has been
// skipped; the including file and the offset after the block are pushed, the
// channel is closed and the include file opened on it and made the pending
// input file: 0. -1 when it cannot be opened ("Can't read file", reported).
// Too deep, or a file already being read: error 84 "Maximum nesting exceeded
// at line %d" (the line of the IF block) is reported and 84 returned.
int OpenIncludeFile(const std::string& name);

// The NEXT key: name resolved against the folder of the file being read is
// pushed with offset 0, to be read into the same layer after the current file.
// Refused like an include (error 84 reported, 84 returned); 0 when queued.
int QueueNextFile(const std::string& name);

// Pops the top entry into gPendingInputFile / gPendingInputOffset and returns
// true; false (both cleared) when the stack is empty. With discard every
// entry is dropped.
bool PopIncludeEntry(bool discard);

void ResetIncludeFilesState();

}  // namespace formats

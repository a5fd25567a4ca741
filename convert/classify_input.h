// The file being classified, as the kind tests and the analysers read it:
// lines or characters of the library's input file, with a tape code.
#pragma once

#include <string>

namespace convert {

// Opens path as the input file; false when it is not a regular file that
// can be read (a folder, a pipe or a device is never opened).
bool OpenClassifiedFile(const std::string& path);
// The next line into the line buffer, returned as text (with its line feed
// when it had one); false when the input is exhausted.
bool ReadClassifiedLine(int tapeCode, std::string& line);
// The next character, -1 at the end.
int ReadClassifiedChar(int tapeCode);
// The first bytes of the file as they are, from its start.
std::string ReadClassifiedBytes(std::size_t count);
void RewindClassifiedFile();
// The input's end was met by a read.
bool ClassifiedFileAtEnd();
void CloseClassifiedFile();

}  // namespace convert

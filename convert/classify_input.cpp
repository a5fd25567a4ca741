/*
 * Feeds the kind tests and analysers from the library's shared gInputFile: it opens a path, then
 * reads it by line, character or raw bytes, rewinds it and closes it. With no file open, the
 * readers answer as they do at the end of input.
 */
#include "convert/classify_input.h"

#include <sys/stat.h>

#include "convert/parser_errors.h"
#include "convert/text_input.h"

namespace convert {

bool OpenClassifiedFile(const std::string& path) {
    CloseFile(gInputFile);
    struct stat st {};
    // Tested before the open, since opening a pipe for reading can wait for a writer.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    gInputFile = OpenLibraryFile(path, "rb");
    return gInputFile != nullptr;
}

bool ReadClassifiedLine(int tapeCode, std::string& line) {
    line.clear();
    if (gInputFile == nullptr) return false;
    try {
        if (ReadLine(gInputFile, gInputPath, static_cast<TapeCode>(tapeCode)) != 0) return false;
    } catch (const RunErrorExit&) {
        // A read error (reported by the reader) ends the file here.
        return false;
    }
    line = gLineBuffer;
    return true;
}

int ReadClassifiedChar(int tapeCode) {
    return gInputFile == nullptr ? -1 : ReadChar(gInputFile, static_cast<TapeCode>(tapeCode));
}

std::string ReadClassifiedBytes(std::size_t count) {
    std::string bytes;
    if (gInputFile == nullptr) return bytes;
    RewindInput(gInputFile);
    bytes.resize(count);
    // Cut to what was read: asking for 16 bytes of a 5-byte file returns 5.
    bytes.resize(std::fread(bytes.data(), 1, count, gInputFile));
    return bytes;
}

void RewindClassifiedFile() {
    if (gInputFile != nullptr) RewindInput(gInputFile);
}

bool ClassifiedFileAtEnd() { return gInputFile == nullptr || InputEnded(); }

void CloseClassifiedFile() { CloseFile(gInputFile); }

}  // namespace convert

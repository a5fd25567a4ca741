/*
 * Runs the single coded channel, which is open either for reading or for writing. Reading fills
 * gBuffer in blocks, and the scanners consume the bytes between gChannelInput.pos and end,
 * translating them through its table; RefillCodedChannel and EnsureCodedLookahead both get more
 * through ReadMore. Writing sends each character through the optional write table to a C stream.
 * The current block text may point into gBuffer, so ReadMore and CloseCodedChannel have it copied
 * out before they move or free the bytes.
 */
#include "formats/channel/coded_channel.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/channel/block_scanner.h"
#include "platform/core/input_file.h"
#include "platform/core/text_file.h"

namespace formats {

ChannelInput gChannelInput;
uint8_t gCodedCharCode = kAsciiCode;
uint8_t gLineEndsBlock = 0;
std::string gCodedPath;

namespace {

constexpr std::size_t kReadBlockSize = std::size_t{1} << 16;

platform::InputFile gInput;
std::FILE* gOutput = nullptr;
const WriteTable* gWriteTable = nullptr;
// Stays set after a failed write until the channel is closed or opened again, so that
// CloseCodedChannel can report it.
bool gOutputFailed = false;
std::vector<uint8_t> gBuffer;
long long gFileOffsetOfEnd = 0;  // file offset of the byte after gChannelInput.end
bool gAtEnd = false;

void ClearInput() {
    gBlockText.KeepViewedText();
    gChannelInput.pos = gChannelInput.end = gBuffer.data();
    gFileOffsetOfEnd = 0;
    gAtEnd = false;
}

// Reads into the buffer after the keep bytes that are moved to its start.
bool ReadMore(std::size_t keep) {
    if (!gInput.IsOpen() || gAtEnd) return false;
    gBlockText.KeepViewedText();
    // The unread bytes are moved before the resize below, which may reallocate the buffer and
    // leave pos and end dangling until they are set again.
    if (keep > 0 && gChannelInput.pos != gBuffer.data()) {
        std::memmove(gBuffer.data(), gChannelInput.pos, keep);
    }
    if (gBuffer.size() < keep + kReadBlockSize) gBuffer.resize(keep + kReadBlockSize);
    uint8_t* base = gBuffer.data();
    const long long n = gInput.Read(base + keep, gBuffer.size() - keep);
    gChannelInput.pos = base;
    gChannelInput.end = base + keep + (n > 0 ? n : 0);
    // A read error counts as the end of the file. With kept bytes the result is still true, and
    // the next call stops at gAtEnd.
    if (n <= 0) {
        gAtEnd = true;
        return keep > 0;
    }
    gFileOffsetOfEnd += n;
    return true;
}

bool OpenForReading(const char* path) {
    if (!gInput.Open(path)) return false;
    gBuffer.resize(kReadBlockSize);
    ClearInput();
    return true;
}

bool WriteBytes(const std::string& text) {
    if (gOutput == nullptr) return false;
    for (char ch : text) {
        int c = static_cast<unsigned char>(ch);
        if (gWriteTable != nullptr) {
            // With a table, characters from 128 up and those the table maps to 0 are left out of
            // the file without an error.
            c = c < 128 ? (*gWriteTable)[c] : 0;
            if (c == 0) continue;
        }
        if (std::fputc(c, gOutput) == EOF) {
            gOutputFailed = true;
            return false;
        }
    }
    return true;
}

}  // namespace

bool OpenCodedChannel(const char* path, const char* mode, uint8_t code, bool lineEndsBlock) {
    // Closing comes before the argument checks, so a failed open also leaves no channel open.
    CloseCodedChannel();
    if (path == nullptr || mode == nullptr) return false;
    const bool reading = mode[0] == 'r';
    if (reading) {
        if (!OpenForReading(path)) return false;
        const ReadTable* table = ReadTableOf(code);
        // A code without a read table is read as ASCII, though gCodedCharCode still records the
        // code asked for.
        gChannelInput.table = table != nullptr ? table->data() : kAsciiReadTable.data();
    } else {
        gOutput = platform::OpenFile(path, mode);
        if (gOutput == nullptr) return false;
        gWriteTable = WriteTableOf(code);
        gOutputFailed = false;
    }
    gCodedCharCode = code;
    gLineEndsBlock = (lineEndsBlock || code == kEiaCode) ? 1 : 0;
    gCodedPath = path;
    ResetBlockText();
    return true;
}

bool CloseCodedChannel() {
    bool ok = true;
    if (gInput.IsOpen()) ok = gInput.Close();
    if (gOutput != nullptr) {
        // fclose stands first in the condition so that the stream is closed even after a failed
        // write.
        ok = std::fclose(gOutput) == 0 && !gOutputFailed;
        gOutput = nullptr;
    }
    gBlockText.KeepViewedText();
    gBuffer.clear();
    gBuffer.shrink_to_fit();
    gChannelInput = ChannelInput{};
    gWriteTable = nullptr;
    gOutputFailed = false;
    gAtEnd = false;
    gFileOffsetOfEnd = 0;
    gCodedPath.clear();
    ResetBlockText();
    return ok;
}

bool IsCodedChannelOpen() { return gInput.IsOpen() || gOutput != nullptr; }

bool RefillCodedChannel() {
    const std::size_t keep = static_cast<std::size_t>(gChannelInput.end - gChannelInput.pos);
    if (keep > 0) return true;
    return ReadMore(0) && gChannelInput.pos != gChannelInput.end;
}

std::size_t EnsureCodedLookahead(std::size_t n) {
    std::size_t have = static_cast<std::size_t>(gChannelInput.end - gChannelInput.pos);
    // One read may deliver less than n, hence the loop; near the end of the file the result can be
    // smaller than n.
    while (have < n && ReadMore(have)) {
        have = static_cast<std::size_t>(gChannelInput.end - gChannelInput.pos);
    }
    return have;
}

bool SeekCodedChannel(long long offset) {
    if (!gInput.Seek(offset)) return false;
    ClearInput();
    // This must follow ClearInput, which sets the offset to 0. The pushed-back character goes too,
    // as it belongs to the old position.
    gFileOffsetOfEnd = offset;
    gLastChar = 0;
    return true;
}

// The unread bytes are taken off the end offset: after a first read of 65536 bytes with 100
// consumed, 65536 - 65436 = 100. A pushed-back character counts as consumed.
long long CodedChannelOffset() {
    return gFileOffsetOfEnd - static_cast<long long>(gChannelInput.end - gChannelInput.pos);
}

bool PutCodedChar(int c) { return WriteBytes(std::string(1, static_cast<char>(c))); }

bool PutCodedString(const char* text) { return text == nullptr || WriteBytes(text); }

bool PrintCoded(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = engine::FormatTextV(fmt, args);
    va_end(args);
    return WriteBytes(text);
}

bool PutCodedNewline() { return WriteBytes("\r\n"); }

bool PrintCodedLine(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string text = engine::FormatTextV(fmt, args);
    va_end(args);
    return WriteBytes(text) && PutCodedNewline();
}

void ResetCodedChannelState() {
    // Closing leaves the code and the line-end setting as they were, so both are reset separately.
    CloseCodedChannel();
    gCodedCharCode = kAsciiCode;
    gLineEndsBlock = 0;
}

}  // namespace formats

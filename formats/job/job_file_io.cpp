/*
 * Moves little-endian job records between memory and the one open file. BeginJobFile opens the
 * stream and settles header and version; the read or write primitives then work on gJobFile until
 * CloseJobFile or AbandonJobFile ends the transfer. Reading keeps its own position beside the
 * stream so that JobBytesLeft can bound the lengths found in a file; code that read gJobFile
 * directly would put that count out of step. When writing, gJobReplace owns the stream, so the
 * transfer ends with Commit or Abandon and not with fclose.
 */
#include "formats/job/job_file_io.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/files.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "formats/reader_abort.h"
#include "platform/core/numbers.h"
#include "platform/core/text_file.h"
#include "platform/core/text_scanner.h"

namespace formats {

std::FILE* gJobFile = nullptr;
int8_t gJobFileVersion = 0;
uint8_t gJobFileWriting = 0;
std::string gJobFilePath;

namespace {

constexpr const char kHeaderText[] = "Quorvin Technology Q4815 JOB V";
constexpr std::size_t kHeaderLineLimit = 64;

// The new version of the file being written.
std::unique_ptr<platform::ReplaceFile> gJobReplace;
// Reading: the position and the file's length.
uint64_t gJobReadPosition = 0;
uint64_t gJobFileSize = 0;

// setvbuf has to come before any other operation on a stream, so this is called before the header
// is read or written. With a null buffer the library allocates the space itself.
void UseLargeBuffer(std::FILE* file) { std::setvbuf(file, nullptr, _IOFBF, kJobFileBufferSize); }

uint64_t FileSizeOf(std::FILE* file) {
    // An unknown length counts as 0; JobBytesLeft then returns 0 and RequireJobBytes aborts for
    // any count above 0.
    const long long length = platform::StreamFileLength(file);
    return length < 0 ? 0 : static_cast<uint64_t>(length);
}

// The version of a header line (without its line end), -1 when it is not one.
int ParseHeaderLine(const std::string& line) {
    const std::size_t prefix = sizeof kHeaderText - 1;
    // The fixed text takes 30 characters. A line ending in V2 and a carriage return has 32, so end
    // drops to 31 and digits is the single character 2.
    if (line.size() <= prefix || line.compare(0, prefix, kHeaderText) != 0) return -1;
    std::size_t end = line.size();
    if (line[end - 1] == '\r') --end;
    // Digits only: no sign, no blank.
    const std::string_view digits = std::string_view(line).substr(prefix, end - prefix);
    std::int32_t version = 0;
    if (digits.empty() || !platform::IsDigit(digits[0]) || !platform::ParseInt(digits, version))
        return -1;
    return version;
}

// Reads the header line and the NUL after it; the version, or -1.
int ReadHeader() {
    std::string line;
    for (;;) {
        const int c = std::getc(gJobFile);
        if (c == EOF) return -1;
        ++gJobReadPosition;
        if (c == '\n') break;
        // A file of another kind may run on without a line end; the limit gives up once 64
        // characters are collected.
        if (line.size() >= kHeaderLineLimit) return -1;
        line += static_cast<char>(c);
    }
    const int version = ParseHeaderLine(line);
    if (version < 0) return -1;
    const int next = std::getc(gJobFile);
    // A header without the NUL is accepted too: the byte then belongs to the first record, so it
    // is put back and not counted in gJobReadPosition.
    if (next == 0) {
        ++gJobReadPosition;
    } else if (next != EOF) {
        std::ungetc(next, gJobFile);
    }
    return version;
}

void CloseReadFile() {
    if (gJobFile != nullptr) std::fclose(gJobFile);
    gJobFile = nullptr;
}

}  // namespace

void ResetJobFileIoState() {
    AbandonJobFile();
    gJobFileVersion = 0;
    gJobFilePath.clear();
}

// ---- Opening and closing -------------------------------------------------------------

bool BeginJobFile(bool read, const char* path, int version) {
    // A transfer still open is dropped here, so an unfinished written file is abandoned and not
    // committed.
    AbandonJobFile();
    engine::WarnOnce(0, 0, nullptr);
    if (path == nullptr || *path == '\0') {
        engine::ReportCantAccess(read ? "read" : "write", path ? path : "");
        return false;
    }
    gJobFilePath = path;
    if (read) {
        gJobFile = engine::OpenFileOrComplain(path, "rb");
        if (gJobFile == nullptr) return false;
        UseLargeBuffer(gJobFile);
        gJobFileWriting = 0;
        gJobReadPosition = 0;
        gJobFileSize = FileSizeOf(gJobFile);
        const int fileVersion = ReadHeader();
        if (fileVersion < 0) {
            CloseReadFile();
            engine::ReportError(kJobNotJobFileError);
            return false;
        }
        // With a limit of 5 a file of version 6 is refused, while 0 to 5 pass.
        if (version != 0 && fileVersion > version) {
            CloseReadFile();
            engine::ReportError(kJobVersionError, fileVersion);
            return false;
        }
        gJobFileVersion = static_cast<int8_t>(fileVersion);
        return true;
    }
    auto replace = std::make_unique<platform::ReplaceFile>();
    if (!replace->Open(path, "wb")) {
        engine::ReportCantWrite(path);
        return false;
    }
    // The global takes ownership only after Open succeeded. On failure gJobFile stays null and
    // gJobFileWriting 0, as AbandonJobFile left them.
    gJobReplace = std::move(replace);
    gJobFile = gJobReplace->Stream();
    gJobFileWriting = 1;
    UseLargeBuffer(gJobFile);
    if (version == 0) version = 2;
    gJobFileVersion = static_cast<int8_t>(version);
    WriteJobHeader(gJobFile, version);
    return true;
}

bool CloseJobFile(const char* path) {
    if (gJobFile == nullptr) return false;
    bool ok = true;
    if (gJobFileWriting != 0) {
        // gJobFile is only borrowed from gJobReplace here, so it is cleared and not closed, and
        // only after Commit has finished with the stream.
        ok = gJobReplace->Commit();
        gJobReplace.reset();
        gJobFile = nullptr;
        gJobFileWriting = 0;
    } else {
        ok = std::fclose(gJobFile) == 0;
        gJobFile = nullptr;
    }
    if (!ok && path != nullptr) engine::ReportCantWrite(path);
    return ok;
}

void AbandonJobFile() {
    // Callable with no file open: the flag is then 0 and CloseReadFile does nothing for a null
    // pointer.
    if (gJobFileWriting != 0) {
        if (gJobReplace) gJobReplace->Abandon();
        gJobReplace.reset();
        gJobFile = nullptr;
        gJobFileWriting = 0;
        return;
    }
    CloseReadFile();
}

void WriteJobHeader(std::FILE* file, int version) {
    char line[64];
    // 30 characters of text, at most 11 for the number and 2 for the line end make 43, so the
    // buffer holds the whole line and n is the count to write.
    const int n = std::snprintf(line, sizeof line, "%s%d\r\n", kHeaderText, version);
    std::fwrite(line, 1, static_cast<std::size_t>(n), file);
    std::fputc(0, file);
}

// ---- Reading ------------------------------------------------------------------------------

int ReadJobTag() {
    // The result is an int so that -1 stays distinct from a tag byte of 255.
    const int c = std::getc(gJobFile);
    if (c == EOF) return -1;
    ++gJobReadPosition;
    return c;
}

void ReadJobBytes(void* buffer, std::size_t n) {
    const std::size_t got = std::fread(buffer, 1, n, gJobFile);
    // The position moves by what was really read, before the abort, so it agrees with the stream
    // even after a short read.
    gJobReadPosition += got;
    if (got != n) AbortOperation(kJobTruncatedError);
}

uint8_t ReadJobU8() {
    uint8_t b = 0;
    ReadJobBytes(&b, 1);
    return b;
}

uint32_t ReadJobU32() {
    uint8_t b[4];
    ReadJobBytes(b, 4);
    return GetJobU32(b);
}

int32_t ReadJobI32() { return static_cast<int32_t>(ReadJobU32()); }

int16_t ReadJobI16() {
    uint8_t b[2];
    ReadJobBytes(b, 2);
    // Low byte first: 0xFE 0xFF gives 0xFFFE, which the cast turns into -2.
    return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8)));
}

double ReadJobDouble() {
    uint8_t b[8];
    ReadJobBytes(b, 8);
    return engine::LoadLittleEndian<double>(b);
}

int SkipJobBytes(uint64_t n) {
    // Tested before seeking, because fseeko itself accepts a position past the end of a file.
    if (n > JobBytesLeft()) return 1;
    if (n == 0) return 0;
    if (fseeko(gJobFile, static_cast<off_t>(n), SEEK_CUR) != 0) return 1;
    gJobReadPosition += n;
    return 0;
}

uint64_t JobBytesLeft() {
    // Yields 0 instead of wrapping round when the position has passed the recorded size.
    return gJobFileSize > gJobReadPosition ? gJobFileSize - gJobReadPosition : 0;
}

void RequireJobBytes(uint64_t n) {
    if (n > JobBytesLeft()) AbortOperation(kJobTruncatedError);
}

// ---- Writing ------------------------------------------------------------------------------

void WriteJobByte(uint8_t b) { std::fputc(b, gJobFile); }

void WriteJobBytes(const void* bytes, std::size_t n) {
    if (n != 0) std::fwrite(bytes, 1, n, gJobFile);
}

void WriteJobU32(uint32_t v) {
    uint8_t b[4];
    PutJobU32(b, v);
    WriteJobBytes(b, 4);
}

void WriteJobI32(int32_t v) { WriteJobU32(static_cast<uint32_t>(v)); }

void WriteJobI16(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    const uint8_t b[2] = {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)};
    WriteJobBytes(b, 2);
}

void WriteJobDouble(double v) {
    uint8_t b[8];
    engine::StoreLittleEndian<double>(b, v);
    WriteJobBytes(b, 8);
}

void WriteJobTag(uint8_t tag, uint32_t value) {
    WriteJobByte(tag);
    WriteJobU32(value);
}

void WriteJobRecord(uint8_t tag, const void* bytes, uint32_t n) {
    WriteJobTag(tag, n);
    WriteJobBytes(bytes, n);
}

void WriteJobRecordIfSet(uint8_t tag, const void* bytes, uint32_t n) {
    const auto* p = static_cast<const uint8_t*>(bytes);
    // One non-zero byte is enough to write all n. A missing record therefore stands for zeros, and
    // the reader has to clear its target first, as ReadJobRecords does with gNetBlock.
    for (uint32_t i = 0; i < n; ++i) {
        if (p[i] != 0) {
            WriteJobRecord(tag, bytes, n);
            return;
        }
    }
}

void WriteJobU32RecordIfSet(uint8_t tag, uint32_t value) {
    if (value == 0) return;
    WriteJobTag(tag, 4);
    WriteJobU32(value);
}

// ---- Little-endian fields --------------------------------------------------------------------

void PutJobU32(uint8_t* p, uint32_t v) { engine::StoreLittleEndian<uint32_t>(p, v); }
void PutJobI32(uint8_t* p, int32_t v) { engine::StoreLittleEndian<int32_t>(p, v); }
uint32_t GetJobU32(const uint8_t* p) { return engine::LoadLittleEndian<uint32_t>(p); }
int32_t GetJobI32(const uint8_t* p) { return engine::LoadLittleEndian<int32_t>(p); }

}  // namespace formats

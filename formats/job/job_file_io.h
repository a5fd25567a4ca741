// The open job file and the primitives every job-file record is read and
// written with. All numbers are little-endian and fixed-width; records are
// taken apart field by field, never copied as C++ structures.
//
// A job file starts with the line "Quorvin Technology Q4815 JOB V%d\r\n" and
// one NUL byte; the records follow. One job file is open at a time. A job is
// written into a temporary file beside the target, which replaces the target
// only when the whole file was written; a failed or abandoned write leaves the
// old file as it was.
//
// Readers know the bytes left in the file before they read, so that counts
// and lengths taken from the file are checked against them first. A short
// read leaves the transfer through the load guard with error 100.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace formats {

inline constexpr int kJobNotJobFileError = 61;  // "Not a Quorvin job file"
inline constexpr int kJobVersionError = 88;     // "Job file version V%d (not supported)"
inline constexpr int kJobInvalidError = 95;     // "Invalid job file"
inline constexpr int kJobToolbarError = 96;     // "DOS job file with toolbar info. ..."
inline constexpr int kJobTruncatedError = 100;  // "Job file is truncated"

inline constexpr int kHighestJobVersion = 5;
inline constexpr std::size_t kJobFileBufferSize = 65536;

// ---- Module state ------------------------------------------------------------------

extern std::FILE* gJobFile;       // the open job file, null when none is open
extern int8_t gJobFileVersion;    // the version read or written
extern uint8_t gJobFileWriting;   // the open file is being written
extern std::string gJobFilePath;  // the path it was opened with

void ResetJobFileIoState();

// ---- Opening and closing -------------------------------------------------------------

// Opens gJobFile and clears the warn-once mask. Read: "rb", then the header is
// parsed: a line that is not the header text with a decimal version reports
// error 61, a version above the highest accepted (0: any) error 88 with the
// file's version; on either the file is closed and false returned. Write: a
// temporary file beside path, then the header of version (0 means 2). A file
// that cannot be opened reports "Can't %s file '%s'". Sets gJobFileVersion.
bool BeginJobFile(bool read, const char* path, int version);
// Closes gJobFile. A written file replaces its target only now; when that
// fails and path is given, "Can't write file '%s'" is shown. False on failure.
bool CloseJobFile(const char* path);
// Closes gJobFile without keeping what was written (the target stays as it
// was); a file being read is simply closed.
void AbandonJobFile();

// The header line of the version and its NUL.
void WriteJobHeader(std::FILE* file, int version);

// ---- Reading ------------------------------------------------------------------------------

// The next byte; -1 at the end of the file.
int ReadJobTag();
// n bytes; fewer left in the file: error 100 through the load guard.
void ReadJobBytes(void* buffer, std::size_t n);
uint8_t ReadJobU8();
uint32_t ReadJobU32();
int32_t ReadJobI32();
int16_t ReadJobI16();
double ReadJobDouble();
// Seeks forward by n bytes; non-zero when that passes the end of the file or
// the seek fails.
int SkipJobBytes(uint64_t n);
// Bytes between the read position and the end of the file.
uint64_t JobBytesLeft();
// Error 100 unless n bytes are left: a count read from the file is checked
// with it before anything is allocated for it.
void RequireJobBytes(uint64_t n);

// ---- Writing ------------------------------------------------------------------------------

void WriteJobByte(uint8_t b);
void WriteJobBytes(const void* bytes, std::size_t n);
void WriteJobU32(uint32_t v);
void WriteJobI32(int32_t v);
void WriteJobI16(int16_t v);
void WriteJobDouble(double v);
// The tag byte and a uint32 (a length or a datum).
void WriteJobTag(uint8_t tag, uint32_t value);
// Tag, length n, then the bytes.
void WriteJobRecord(uint8_t tag, const void* bytes, uint32_t n);
// WriteJobRecord only when some byte is not 0.
void WriteJobRecordIfSet(uint8_t tag, const void* bytes, uint32_t n);
// Tag, length 4 and the value, only when the value is not 0.
void WriteJobU32RecordIfSet(uint8_t tag, uint32_t value);

// ---- Little-endian fields of record bodies -------------------------------------------------

void PutJobU32(uint8_t* p, uint32_t v);
void PutJobI32(uint8_t* p, int32_t v);
uint32_t GetJobU32(const uint8_t* p);
int32_t GetJobI32(const uint8_t* p);

}  // namespace formats

// The engine's growable byte array: primitive lists of custom apertures,
// aperture-macro bodies and point lists of the readers are built in it.
//
// The fields are public and start at zero; the data are allocated with
// malloc/realloc/free, so the bytes can be handed to code that frees them.
// Every growth goes through Resize: when memory runs out, or a size would
// pass what an int holds, error 43 "Insufficient memory" is reported once
// and the buffer keeps its bytes and its length.
#pragma once

#include <cstdint>
#include <cstdio>

namespace engine {

struct ByteBuffer {
    std::uint8_t* data = nullptr;  // null when nothing is allocated
    std::uint32_t capacity = 0;    // bytes allocated
    std::uint32_t growStep = 0;    // capacities are multiples of it; 0: the first request sets it
    std::uint32_t used = 0;        // bytes in use, from the start of data

    ByteBuffer() = default;
    ~ByteBuffer();
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;

    // True when n bytes fit; otherwise grows to n rounded up to the grow step.
    bool Reserve(std::uint32_t n);
    // Reallocates to exactly size bytes (0: nothing, true). A negative size, or
    // no memory: error 43 and false, the data kept. Shrinking below the used
    // length shortens it.
    bool Resize(int size);

    // Adds n bytes at the end (copied from src, or left for the caller to fill
    // when src is null); returns where they start, null on failure.
    std::uint8_t* Append(const void* src, std::uint32_t n);
    // Opens n bytes at at (a place in the used bytes; the end when it lies
    // outside them), moving the tail up; copies src in when given. An empty
    // buffer appends. Returns the opened place, null on failure.
    std::uint8_t* Insert(std::uint8_t* at, const void* src, std::uint32_t n);
    // Removes n bytes at at, moving the rest down (no more than are there);
    // with at null only the length shrinks. Returns at.
    std::uint8_t* Erase(std::uint8_t* at, std::uint32_t n);

    // Append of the text with its terminating NUL.
    std::uint8_t* AppendString(const char* s);
    // The n-th NUL-terminated string of the used bytes (from 0); null past
    // the end or when that string has no NUL within the used bytes.
    const char* NthString(int n) const;
    // A malloc'd copy of the used bytes that the caller frees; null after error 43.
    std::uint8_t* CopyOut() const;
    // Frees the data; capacity and used length become 0, the grow step stays.
    void Free();

    // The job-file form: uint32 used length (0: nothing follows), uint32 grow
    // step, then the used bytes; little-endian. ReadFromJob replaces the
    // contents; a length the file does not hold leaves through the data
    // operation's guard with error 100, a failed reservation silently after
    // its error 43. WriteToJob writes the form (with countOnly, nothing) and
    // returns its size in bytes; write errors stay in the stream's error flag.
    void ReadFromJob(std::FILE* file);
    std::uint32_t WriteToJob(std::FILE* file, bool countOnly) const;
};

}  // namespace engine

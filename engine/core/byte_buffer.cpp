/*
 * Keeps a byte array in one malloc block and stores it in job files. Append, Insert and
 * AppendString all grow through Reserve, which rounds the request up, and Resize, which
 * reallocates. Growth can move the block, so a pointer returned earlier holds only until the next
 * call that grows. In-memory failures are reported and returned, while a failed job read leaves
 * through AbortTo.
 */
#include "engine/core/byte_buffer.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "platform/core/text_file.h"

namespace engine {

namespace {

constexpr int kJobFileTruncated = 100;

// Sizes above this cannot be passed to Resize.
constexpr std::uint64_t kLargestSize = INT_MAX;

// Returns false so that bool callers can return the call itself; callers that return pointers add
// their own null.
bool FailOutOfMemory() {
    ReportError(kOutOfMemoryError);
    return false;
}

}  // namespace

ByteBuffer::~ByteBuffer() { Free(); }

// Nulling the source's pointer keeps two destructors from freeing one block. The source keeps its
// grow step and can be filled again.
ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data(std::exchange(other.data, nullptr)),
      capacity(std::exchange(other.capacity, 0)),
      growStep(other.growStep),
      used(std::exchange(other.used, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    // A self-move would free the block and then keep the freed pointer.
    if (this != &other) {
        std::free(data);
        data = std::exchange(other.data, nullptr);
        capacity = std::exchange(other.capacity, 0);
        growStep = other.growStep;
        used = std::exchange(other.used, 0);
    }
    return *this;
}

bool ByteBuffer::Reserve(std::uint32_t n) {
    if (capacity >= n) return true;
    // A request of 0 has already returned, so the step is above zero before the division.
    if (growStep == 0) growStep = n;
    // Computed in 64 bits because the sum can pass 32. With n 130 and step 64: 193 / 64 = 3,
    // giving 192.
    const std::uint64_t rounded = (std::uint64_t{n} + growStep - 1) / growStep * growStep;
    if (rounded > kLargestSize) return FailOutOfMemory();
    return Resize(static_cast<int>(rounded));
}

bool ByteBuffer::Resize(int size) {
    if (size == 0) return true;
    if (size < 0) return FailOutOfMemory();
    void* grown = std::realloc(data, static_cast<std::size_t>(size));
    // A failed realloc leaves the old block allocated, so data is overwritten only after this
    // test.
    if (!grown) return FailOutOfMemory();
    data = static_cast<std::uint8_t*>(grown);
    capacity = static_cast<std::uint32_t>(size);
    if (used > capacity) used = capacity;
    return true;
}

std::uint8_t* ByteBuffer::Append(const void* src, std::uint32_t n) {
    // The sum is taken in 64 bits so that it cannot wrap before the limit test. src must not point
    // into this buffer, because Reserve may move the block before the copy.
    const std::uint64_t needed = std::uint64_t{used} + n;
    if (needed > kLargestSize) {
        FailOutOfMemory();
        return nullptr;
    }
    if (!Reserve(static_cast<std::uint32_t>(needed))) return nullptr;
    std::uint8_t* place = data + used;
    if (src && n > 0) std::memcpy(place, src, n);
    used += n;
    return place;
}

std::uint8_t* ByteBuffer::Insert(std::uint8_t* at, const void* src, std::uint32_t n) {
    if (!data) return Append(src, n);
    // The place as an offset, which survives the reallocation.
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const auto where = reinterpret_cast<std::uintptr_t>(at);
    // A place equal to the end counts as inside. With 10 bytes used and at = data + 4, offset is 4
    // and tail 6; inserting 3 moves bytes 4-9 to 7-12.
    const std::uint32_t offset = (at && where >= begin && where - begin <= used)
                                     ? static_cast<std::uint32_t>(where - begin)
                                     : used;
    const std::uint32_t tail = used - offset;
    // A null source only lengthens the buffer. The block may have moved, so place is worked out
    // from offset afterwards.
    if (!Append(nullptr, n)) return nullptr;
    std::uint8_t* place = data + offset;
    if (n > 0) {
        std::memmove(place + n, place, tail);
        if (src) std::memcpy(place, src, n);
    }
    return place;
}

std::uint8_t* ByteBuffer::Erase(std::uint8_t* at, std::uint32_t n) {
    if (n == 0) return at;
    // With 10 bytes used, a null place and n 4 leave 6; an n above the length leaves 0.
    if (!at || !data) {
        used -= (n < used ? n : used);
        return at;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const auto where = reinterpret_cast<std::uintptr_t>(at);
    if (where < begin || where - begin > used) return at;
    const std::uint32_t offset = static_cast<std::uint32_t>(where - begin);
    // Comparing with the bytes left avoids offset + n, which could wrap.
    const std::uint32_t count = n < used - offset ? n : used - offset;
    std::memmove(at, at + count, used - offset - count);
    used -= count;
    return at;
}

std::uint8_t* ByteBuffer::AppendString(const char* s) {
    // A null text is stored as a lone NUL, so it still counts as a string for NthString.
    if (!s) s = "";
    const std::size_t length = std::strlen(s) + 1;
    if (length > kLargestSize) {
        FailOutOfMemory();
        return nullptr;
    }
    return Append(s, static_cast<std::uint32_t>(length));
}

// Walks from NUL to NUL. For the bytes "ab", NUL, NUL, "c", NUL, string 1 is empty at offset 3,
// string 2 starts at 4, and 3 gives null.
const char* ByteBuffer::NthString(int n) const {
    if (n < 0 || !data) return nullptr;
    std::uint32_t start = 0;
    for (int i = 0;; ++i) {
        if (start >= used) return nullptr;
        const void* end = std::memchr(data + start, 0, used - start);
        if (!end) return nullptr;
        if (i == n) return reinterpret_cast<const char*>(data + start);
        start = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(end) - data) + 1;
    }
}

std::uint8_t* ByteBuffer::CopyOut() const {
    // At least one byte is requested because malloc(0) may return null, which would look like a
    // failure.
    auto* copy = static_cast<std::uint8_t*>(std::malloc(used > 0 ? used : 1));
    if (!copy) {
        FailOutOfMemory();
        return nullptr;
    }
    if (used > 0) std::memcpy(copy, data, used);
    return copy;
}

void ByteBuffer::Free() {
    std::free(data);
    data = nullptr;
    capacity = 0;
    used = 0;
}

// ---- Job-file form --------------------------------------------------------------------

namespace {

// A short read does not return, so callers use the bytes without testing a result.
void ReadExactly(std::FILE* file, void* to, std::size_t n) {
    if (n > 0 && std::fread(to, 1, n, file) != n) AbortTo<gAbortJump>(kJobFileTruncated);
}

// Shifts make the result independent of the machine's byte order: 2C 01 00 00 reads as 300.
std::uint32_t ReadUint32(std::FILE* file) {
    std::uint8_t b[4];
    ReadExactly(file, b, 4);
    return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
           std::uint32_t{b[3]} << 24;
}

void WriteUint32(std::FILE* file, std::uint32_t v) {
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16),
                               std::uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, file);
}

// The bytes between the stream's position and the end of the file.
std::uint64_t BytesLeft(std::FILE* file) {
    const long long length = platform::StreamFileLength(file);
    const long position = std::ftell(file);
    // An unknown length or position counts as nothing left, so ReadFromJob treats any nonzero
    // length as truncated.
    if (length < 0 || position < 0 || position > length) return 0;
    return static_cast<std::uint64_t>(length - position);
}

}  // namespace

void ByteBuffer::ReadFromJob(std::FILE* file) {
    // Cleared first, so an abort further down leaves an empty buffer.
    used = 0;
    const std::uint32_t length = ReadUint32(file);
    if (length == 0) return;
    const std::uint32_t step = ReadUint32(file);
    // Tested before Reserve, so a damaged length does not cause a huge allocation.
    if (length > BytesLeft(file)) AbortTo<gAbortJump>(kJobFileTruncated);
    growStep = step <= kLargestSize ? step : 0;     // a step no size could use: the length sets it
    if (!Reserve(length)) AbortTo<gAbortJump>(-1);  // error 43 is already shown
    ReadExactly(file, data, length);
    used = length;
}

std::uint32_t ByteBuffer::WriteToJob(std::FILE* file, bool countOnly) const {
    // Five used bytes take 13: two 4-byte numbers and the data. An empty buffer writes its length
    // alone.
    const std::uint32_t size = used == 0 ? 4 : 8 + used;
    if (countOnly) return size;
    WriteUint32(file, used);
    if (used != 0) {
        WriteUint32(file, growStep);
        std::fwrite(data, 1, used, file);
    }
    return size;
}

}  // namespace engine

// The bands' deflate segments and the PNG chunks around them. A segment is
// raw deflate data: every segment but the picture's last ends on a byte
// boundary with an empty stored block (a sync flush), so that the next one can
// start new blocks after it; the last one ends the stream. The zlib header goes
// before the first segment and the Adler-32 of all the rows, combined from the
// bands' own, after the last.
#include "platform/core/png_band_writer.h"

#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <initializer_list>
#include <map>
#include <mutex>
#include <vector>

#include "platform/core/text_file.h"

namespace platform {

namespace {

// Pictures of flat colours at the fastest level. A row less the row above it
// is mostly zeros, which runs of repeated bytes alone compress well and fast;
// a band's first row, kept whole, needs the matches of a whole window.
constexpr int kLevel = 1;
// A window of 4 KiB and a small hash: about 32 KiB of compressor state per
// thread, where zlib's defaults take 256 KiB. Flat colours lose next to
// nothing by it.
constexpr int kWindowBits = 12;
constexpr int kMemLevel = 5;
// Deflate with a 4 KiB window at the fastest level: the two bytes ahead of
// the stream.
constexpr std::uint8_t kZlibHeader[2] = {(kWindowBits - 8) << 4 | Z_DEFLATED, 0x0D};
static_assert((kZlibHeader[0] * 256 + kZlibHeader[1]) % 31 == 0, "the header's check bits");
constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
// The first room given to a band's compressed bytes; doubled when full.
constexpr std::size_t kFirstRoom = 16 * 1024;
// A chunk's data holds at most this many bytes.
constexpr std::size_t kMaxChunkData = 0x7FFFFFFF;

struct Segment {
    std::vector<std::uint8_t> bytes;
    uLong adler = 1;
    // The bytes of rows compressed into it, filter bytes included.
    std::uint64_t length = 0;
    std::int32_t rows = 0;
};

void PutBigEndian(std::uint8_t* out, std::uint32_t v) {
    out[0] = static_cast<std::uint8_t>(v >> 24);
    out[1] = static_cast<std::uint8_t>(v >> 16);
    out[2] = static_cast<std::uint8_t>(v >> 8);
    out[3] = static_cast<std::uint8_t>(v);
}

struct Bytes {
    const std::uint8_t* data;
    std::size_t size;
};

// Length, type, the parts' bytes one after the other, CRC of type and data.
bool WriteChunk(std::FILE* stream, const char* type, std::initializer_list<Bytes> parts) {
    std::size_t length = 0;
    for (const Bytes& part : parts) length += part.size;
    if (length > kMaxChunkData) return false;
    std::uint8_t head[8];
    PutBigEndian(head, static_cast<std::uint32_t>(length));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    bool ok = std::fwrite(head, 1, sizeof head, stream) == sizeof head;
    for (const Bytes& part : parts) {
        if (part.size == 0) continue;
        crc = crc32_z(crc, part.data, part.size);
        ok = ok && std::fwrite(part.data, 1, part.size, stream) == part.size;
    }
    std::uint8_t tail[4];
    PutBigEndian(tail, static_cast<std::uint32_t>(crc));
    return ok && std::fwrite(tail, 1, sizeof tail, stream) == sizeof tail;
}

// A painting thread's compressor, made once and reset for every band.
class BandCompressor {
  public:
    BandCompressor() = default;
    ~BandCompressor() {
        if (ready_) deflateEnd(&stream_);
    }
    BandCompressor(const BandCompressor&) = delete;
    BandCompressor& operator=(const BandCompressor&) = delete;

    // Rows 0..rows - 1 of band as one segment; last ends the stream.
    bool Compress(const Surface& band, std::int32_t rows, bool last, Segment& out) {
        if (!Start()) return false;
        const std::size_t width = static_cast<std::size_t>(band.Width());
        row_.resize(1 + 3 * width);
        out.bytes.resize(kFirstRoom);
        used_ = 0;
        for (std::int32_t y = 0; y < rows; ++y) {
            if (y == 0) {
                ToRgb(band.Row(y), width);
            } else {
                ToRgbLessAbove(band.Row(y), band.Row(y - 1), width);
            }
            out.adler = adler32_z(out.adler, row_.data(), row_.size());
            stream_.next_in = row_.data();
            stream_.avail_in = static_cast<uInt>(row_.size());
            const int flush = y + 1 < rows ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
            if (!Deflate(flush, out)) return false;
            if (y == 0 && rows > 1 && !UseStrategy(Z_RLE, out)) return false;
        }
        out.bytes.resize(used_);
        out.length = static_cast<std::uint64_t>(rows) * row_.size();
        out.rows = rows;
        return true;
    }

  private:
    bool Start() {
        if (ready_) {
            return deflateReset(&stream_) == Z_OK &&
                   deflateParams(&stream_, kLevel, Z_DEFAULT_STRATEGY) == Z_OK;
        }
        std::memset(&stream_, 0, sizeof stream_);
        ready_ = deflateInit2(&stream_, kLevel, Z_DEFLATED, -kWindowBits, kMemLevel,
                              Z_DEFAULT_STRATEGY) == Z_OK;
        return ready_;
    }

    // Room for more output after the used_ bytes of out, doubled when full.
    void MakeRoom(Segment& out) {
        if (used_ == out.bytes.size()) out.bytes.resize(2 * out.bytes.size());
        stream_.next_out = out.bytes.data() + used_;
        stream_.avail_out = static_cast<uInt>(out.bytes.size() - used_);
    }

    // All the input taken and, for Z_FINISH, the stream ended.
    bool Deflate(int flush, Segment& out) {
        int result = Z_OK;
        do {
            MakeRoom(out);
            result = deflate(&stream_, flush);
            if (result == Z_STREAM_ERROR) return false;
            used_ = out.bytes.size() - stream_.avail_out;
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        return stream_.avail_in == 0;
    }

    // The strategy changed between rows; zlib first ends the block so far,
    // asking again for more room when it had too little.
    bool UseStrategy(int strategy, Segment& out) {
        for (int tries = 0; tries < 32; ++tries) {
            MakeRoom(out);
            const int result = deflateParams(&stream_, kLevel, strategy);
            used_ = out.bytes.size() - stream_.avail_out;
            if (result == Z_OK) return true;
            if (result != Z_BUF_ERROR) return false;
            out.bytes.resize(2 * out.bytes.size());
        }
        return false;
    }

    // Filter type 0 (none), then red, green and blue of every pixel: the
    // band's first row, whose row above another thread holds.
    void ToRgb(const Colour* in, std::size_t width) {
        row_[0] = 0;
        PackRgb(in, width, row_.data() + 1);
    }

    // Filter type 2 (up): every byte less the byte above it, modulo 256.
    void ToRgbLessAbove(const Colour* in, const Colour* above, std::size_t width) {
        std::uint8_t* p = row_.data();
        *p++ = 2;
        for (std::size_t x = 0; x < width; ++x, p += 3) {
            p[0] = static_cast<std::uint8_t>(RedOf(in[x]) - RedOf(above[x]));
            p[1] = static_cast<std::uint8_t>(GreenOf(in[x]) - GreenOf(above[x]));
            p[2] = static_cast<std::uint8_t>(BlueOf(in[x]) - BlueOf(above[x]));
        }
    }

    z_stream stream_{};
    bool ready_ = false;
    // Bytes of the segment written so far.
    std::size_t used_ = 0;
    std::vector<std::uint8_t> row_;
};

thread_local BandCompressor tCompressor;

}  // namespace

struct PngBandWriter::State {
    ReplaceFile file;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t maxWaitingBytes = 0;
    std::mutex mutex;
    std::condition_variable room;
    // Guarded by mutex: the first row not yet in the file, the compressed
    // bands below it by their top row and their bytes, the Adler-32 of the
    // rows written.
    std::int32_t nextRow = 0;
    std::map<std::int32_t, Segment> waiting;
    std::size_t waitingBytes = 0;
    uLong adler = 1;
    bool failed = false;

    // The segment of the rows from nextRow on, as one IDAT chunk.
    bool WriteSegment(const Segment& segment) {
        const bool first = nextRow == 0;
        const bool last = nextRow + segment.rows == height;
        adler = adler32_combine64(adler, segment.adler, static_cast<z_off64_t>(segment.length));
        std::uint8_t trailer[4];
        PutBigEndian(trailer, static_cast<std::uint32_t>(adler));
        nextRow += segment.rows;
        return WriteChunk(file.Stream(), "IDAT",
                          {Bytes{kZlibHeader, first ? sizeof kZlibHeader : 0},
                           Bytes{segment.bytes.data(), segment.bytes.size()},
                           Bytes{trailer, last ? sizeof trailer : 0}});
    }
};

PngBandWriter::PngBandWriter() = default;
PngBandWriter::~PngBandWriter() = default;

bool PngBandWriter::Open(const std::string& path, std::int32_t width, std::int32_t height,
                         std::size_t maxWaitingBytes) {
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.failed = true;
    if (width <= 0 || height <= 0 || !s.file.Open(path, "wb")) return false;
    s.width = width;
    s.height = height;
    s.maxWaitingBytes = maxWaitingBytes;
    // Width, height, 8 bits a sample, RGB, deflate, adaptive filters, no interlace.
    std::uint8_t header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0};
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header + 4, static_cast<std::uint32_t>(height));
    s.failed =
        std::fwrite(kSignature, 1, sizeof kSignature, s.file.Stream()) != sizeof kSignature ||
        !WriteChunk(s.file.Stream(), "IHDR", {Bytes{header, sizeof header}});
    return !s.failed;
}

bool PngBandWriter::PutRows(std::int32_t top, const Surface& band, std::int32_t rows,
                            const std::function<bool()>& stopWaiting) {
    if (state_ == nullptr) return false;
    State& s = *state_;
    if (band.Width() != s.width || rows < 1 || rows > band.Height() || top < 0 ||
        top > s.height - rows) {
        const std::lock_guard lock(s.mutex);
        s.failed = true;
        s.room.notify_all();
        return false;
    }
    Segment segment;
    const bool compressed = tCompressor.Compress(band, rows, top + rows == s.height, segment);
    std::unique_lock lock(s.mutex);
    if (!compressed || top < s.nextRow || s.waiting.count(top) != 0) s.failed = true;
    if (s.failed) {
        s.room.notify_all();
        return false;
    }
    // The band at nextRow never waits, so the waiting ones always move on.
    while (!s.failed && top != s.nextRow &&
           s.waitingBytes + segment.bytes.size() > s.maxWaitingBytes) {
        if (!stopWaiting) {
            s.room.wait(lock);
        } else if (s.room.wait_for(lock, std::chrono::milliseconds(1)) == std::cv_status::timeout &&
                   stopWaiting()) {
            break;
        }
    }
    if (s.failed) return false;
    if (top != s.nextRow) {
        // Kept at its size: most bands compress to a few KiB.
        segment.bytes.shrink_to_fit();
        s.waitingBytes += segment.bytes.size();
        s.waiting.emplace(top, std::move(segment));
        return true;
    }
    bool ok = s.WriteSegment(segment);
    for (auto next = s.waiting.begin(); ok && next != s.waiting.end() && next->first == s.nextRow;
         next = s.waiting.erase(next)) {
        ok = s.WriteSegment(next->second);
        s.waitingBytes -= next->second.bytes.size();
    }
    if (!ok) s.failed = true;
    s.room.notify_all();
    return ok;
}

bool PngBandWriter::Finish() {
    if (state_ == nullptr) return false;
    State& s = *state_;
    const bool done = !s.failed && s.nextRow == s.height && s.waiting.empty() &&
                      WriteChunk(s.file.Stream(), "IEND", {}) && s.file.Commit();
    state_.reset();
    return done;
}

}  // namespace platform

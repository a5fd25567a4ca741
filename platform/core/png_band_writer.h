// A PNG file of 8-bit RGB rows whose bands are compressed on several threads
// at once. Each band becomes a deflate segment of its own (its first row
// unfiltered, the others less the row above); the segments join into the
// file's one zlib stream in picture order, each written as soon as the rows
// above it are, so that only a few compressed bands wait in memory. The
// file's chunks are written here: libpng takes rows, not data already
// compressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/surface.h"

namespace platform {

class PngBandWriter {
  public:
    PngBandWriter();
    ~PngBandWriter();
    PngBandWriter(const PngBandWriter&) = delete;
    PngBandWriter& operator=(const PngBandWriter&) = delete;

    // Starts the file of a width x height picture; compressed bands of at
    // most maxWaitingBytes in all are kept waiting for the rows above them.
    // False on failure.
    bool Open(const std::string& path, std::int32_t width, std::int32_t height,
              std::size_t maxWaitingBytes);
    // Rows 0..rows - 1 of band (as wide as the picture) are picture rows top
    // .. top + rows - 1. Any thread may call it, several at once, once for
    // each band of the picture in any order. The rows are compressed on the
    // calling thread; a band that would pass the bytes waiting waits for room
    // until stopWaiting (when given) returns true. A band waits only for the
    // bands above it, which must be on their way on other threads: bands are
    // taken top first. False once anything failed or the rows do not fit the
    // picture.
    bool PutRows(std::int32_t top, const Surface& band, std::int32_t rows,
                 const std::function<bool()>& stopWaiting = {});
    // True when every row was written and the file replaced the target;
    // otherwise the target stays as it was.
    bool Finish();

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace platform

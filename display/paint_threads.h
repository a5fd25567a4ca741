// Painting on several threads. The picture's rows are cut into bands and each
// band is painted on a thread of its own, placed and clipped as for the whole
// area, so the picture is the one a single thread paints. The painter's module
// state is thread-local: every painting thread has its own, and the threads
// only read the job. The calling thread, the one that shows things, waits:
// it polls the user abort for them and, when they are done, shows what they
// had to say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "display/drawing_area.h"
#include "engine/geometry/segment.h"
#include "platform/core/surface.h"

namespace display {

// The most threads a picture is painted on.
inline constexpr std::int32_t kMaxPaintThreads = 16;
// Pictures with fewer rows or pixels than these are painted on the calling
// thread alone: the threads' start costs more than they would save.
inline constexpr std::int32_t kMinThreadedRows = 64;
inline constexpr std::int64_t kMinThreadedPixels = 1 << 17;

// The count SetPaintThreadCount fixed; else ORBISECT_PAINT_THREADS when it
// holds a number from 1; else the hardware's threads, at most
// kMaxPaintThreads. 1 paints on the calling thread alone.
std::int32_t PaintThreadCount();
// n >= 1 fixes the count (capped at kMaxPaintThreads); 0 goes back to the default.
void SetPaintThreadCount(std::int32_t n);
// Whether a w x h picture is painted on threads.
bool PaintsOnThreads(std::int32_t w, std::int32_t h);

// True on a painting thread.
bool OnPaintThread();
// The user asked to stop painting: the calling thread polls the shell; a
// painting thread reads what the calling thread found (or that another band
// failed).
bool PollPaintAbort();
// Runs show at once on the calling thread. On a painting thread show is kept
// and the other bands are stopped; when they are done the calling thread runs
// what the first band in picture order kept, as painting the picture whole
// would have shown it once.
void ShowPaintMessage(std::function<void()> show);

// What a painting thread needs of the calling thread's view to paint a band:
// the client size and the visible window of the whole area and the point
// transform in force.
struct BandPaintInputs {
    engine::Point clientSize;
    engine::Segment visible;
    void (*pointTransform)(engine::Point&) = nullptr;
};
// The calling thread's inputs, taken before the bands are painted.
BandPaintInputs CurrentBandPaintInputs();

// Paints the bands on the painting threads. paint(band, surface) paints one
// band into a surface of the band's size on the thread that took it and
// returns the band's colour words; take(i, surface) then receives band i on
// the same thread (bands never overlap, so take may write the rows of one
// picture). The calling thread polls the user abort meanwhile and shows the
// kept messages at the end. Returns the OR of the bands' colour words.
std::uint64_t PaintBandsOnThreads(
    const std::vector<PaintBand>& bands,
    const std::function<std::uint64_t(const PaintBand&, platform::Surface&)>& paint,
    const std::function<void(std::size_t, const platform::Surface&)>& take);

// Bands of about rows rows each (the last may be shorter) covering rows
// top .. top + height - 1.
std::vector<PaintBand> CutIntoBands(std::int32_t top, std::int32_t height, std::int32_t rows);

}  // namespace display

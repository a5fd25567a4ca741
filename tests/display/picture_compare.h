#pragma once
// Comparing pictures of the painter with reference pictures of other tools:
// both become ink masks (a pixel is ink or background), the reference is
// aligned on the painter's picture and the differing pixels are counted.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry/segment.h"
#include "platform/core/surface.h"

namespace painttest {

struct InkMask {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> ink;  // 1 ink, 0 background, row by row

    bool At(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < width && y < height &&
               ink[static_cast<std::size_t>(y) * width + x] != 0;
    }
    std::int64_t Count() const;
    // The box of the ink pixels (empty box when there is none).
    engine::Segment Box() const;
};

// Ink: any pixel that is not the background colour.
InkMask InkOfPainter(const platform::Surface& picture, platform::Colour background);
// Ink of an anti-aliased reference drawn on black: pixels whose brightest
// channel reaches half the value most common among the lit pixels (the
// colour of a plain covered area).
InkMask InkOfReference(const platform::Surface& picture);

struct Comparison {
    std::int64_t differing = 0;  // ink in one mask only
    std::int64_t unionInk = 0;   // ink in either mask
    std::int64_t pixels = 0;     // pixels compared
    // Differing pixels with no ink of the other mask within one pixel (the
    // 3 x 3 block around them): differences that are more than an edge
    // drawn a pixel wider or narrower.
    std::int64_t beyondEdge = 0;
    std::int32_t dx = 0;  // reference pixel (x, y) compared with painter pixel (x + dx, y + dy)
    std::int32_t dy = 0;
    double Fraction() const {
        return unionInk == 0 ? 0.0 : static_cast<double>(differing) / unionInk;
    }
    double BeyondEdgeFraction() const {
        return unionInk == 0 ? 0.0 : static_cast<double>(beyondEdge) / unionInk;
    }
    double PictureFraction() const {
        return pixels == 0 ? 0.0 : static_cast<double>(differing) / pixels;
    }
};

// Counts the differences with the reference moved by (dx, dy).
// beyondEdge is left 0 (CountBeyondEdge fills it).
Comparison CompareAt(const InkMask& painter, const InkMask& reference, std::int32_t dx,
                     std::int32_t dy);
// The best CompareAt within `search` pixels of (baseX, baseY).
Comparison CompareNear(const InkMask& painter, const InkMask& reference, std::int32_t baseX,
                       std::int32_t baseY, std::int32_t search);
// CompareNear around the offset that lines up the two ink boxes.
Comparison CompareAligned(const InkMask& painter, const InkMask& reference, std::int32_t search);

// Fills at.beyondEdge.
void CountBeyondEdge(const InkMask& painter, const InkMask& reference, Comparison& at);

// A picture of both masks: white where both have ink, red where only the
// painter has, blue where only the reference has; yellow and cyan for those
// of the two that lie beyond the other's edge.
bool WriteDifferencePicture(const std::string& path, const InkMask& painter,
                            const InkMask& reference, const Comparison& at);

// Runs a program (argv[0] looked up in PATH) with its output discarded;
// true when it exited with status 0. No shell is involved.
bool RunTool(const std::vector<std::string>& argv);
// The program is on PATH.
bool HasTool(const std::string& name);

}  // namespace painttest

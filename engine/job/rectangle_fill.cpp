/*
 * Collects filled rectangles by layer and later turns the whole batch into traces and pads.
 * PaintQueuedRectangles goes over the queue twice: first to find the range of narrower sides, from
 * which it derives up to five square apertures, then to give each rectangle a fitting one and
 * cover it. gCurrentElement carries layer, aperture and attribute into PaintRectangleWithTraces,
 * which adds only segment and kind. Errors and user aborts leave through GuardAbort, after which
 * the queue is emptied in either case.
 */
#include "engine/job/rectangle_fill.h"

#include <algorithm>
#include <array>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"

namespace engine {

std::vector<FillRectangleBlock> gRectangleQueue;

namespace {

constexpr int kMaxWidthClasses = 5;
constexpr uint8_t kFindFromElseNext = 5;
// Traces between two looks at the abort keys while a rectangle is covered.
constexpr uint32_t kTracesPerAbortPoll = 4096;

struct WidthClass {
    int32_t width = 0;
    int32_t slot = kPolygonSlot;
};

uint32_t gTracesSincePoll = 0;

// Every painted element passes through here, so the abort poll also works inside one very large
// rectangle.
void InsertCurrentAs(uint8_t kind) {
    gCurrentElement.kind = kind;
    InsertCurrentElement();
    if (++gTracesSincePoll >= kTracesPerAbortPoll) {
        gTracesSincePoll = 0;
        if (PollUserAbort()) AbortTo<gAbortJump>(-1);
    }
}

// Applied in both passes, so an empty rectangle neither affects the aperture widths nor gets
// painted; it also keeps the cast of the side to unsigned valid.
bool CoversArea(const FillRectangle& r) { return r.width > 0 && r.height > 0; }

}  // namespace

void ResetRectangleFillState() {
    gRectangleQueue.clear();
    // clear() alone would keep the capacity of a large batch allocated.
    gRectangleQueue.shrink_to_fit();
    gTracesSincePoll = 0;
}

void QueueFillRectangle(const Point& corner, const Point& size) {
    const auto layer = static_cast<uint8_t>(gCurrentLayer);
    // Only the last block is compared, so layers 3, 4, 3 make three blocks and the queueing order
    // is kept.
    if (gRectangleQueue.empty() || gRectangleQueue.back().layer != layer) {
        gRectangleQueue.push_back(FillRectangleBlock{layer, {}});
    }
    gRectangleQueue.back().rectangles.push_back(
        FillRectangle{corner.x, corner.y, size.x, size.y, kNewAttributeWord});
}

int32_t RectangleMinSide(const FillRectangle& rectangle) {
    return std::min(rectangle.width, rectangle.height);
}

void RoundDownToThousand(uint32_t& v) {
    // 2540 becomes 2000, while 999 stays as it is.
    if (v >= 1000) v -= v % 1000;
}

bool AcquireDCodeForShape(int offset, uint8_t matchMode, const ApertureShape& shape,
                          int reportMiss) {
    const int firstDCode = gOptions.gNewElementDCode() + offset;
    int slot = kPolygonSlot;
    if (!FindOrCreateAperture(&slot, &shape, matchMode, firstDCode, reportMiss == 0) ||
        !IsApertureSlot(slot)) {
        return false;
    }
    // Overwritten by each successful call, so a caller needing several slots must copy each one.
    gTargetSlot = slot;
    gTargetDCode = gApertureSlots[slot].dcode;
    return true;
}

void PaintRectangleWithTraces(const FillRectangle& rectangle, int32_t width) {
    // Centre lines are moved in by half the aperture, so that its edge, not its centre, follows
    // the rectangle's edge.
    const int64_t half = width / 2;
    const auto x = static_cast<int32_t>(rectangle.x + half);
    const auto y = static_cast<int32_t>(rectangle.y + half);
    // What is left for the centre line to travel; 0 when the aperture is at least as wide as that
    // side.
    const int64_t w = std::max<int64_t>(int64_t{rectangle.width} - width, 0);
    const int64_t h = std::max<int64_t>(int64_t{rectangle.height} - width, 0);
    Segment& s = gCurrentElement.segment;
    if (w == 0 && h == 0) {
        s = Segment{x, y, x, y};
        InsertCurrentAs(kPadKind);
        return;
    }
    // Apertures of a mil or less overlap by a single unit instead, and the minimum of 1 guarantees
    // that the loop below advances.
    int64_t step = width > gUnitsPerMil ? int64_t{width} - gUnitsPerMil : int64_t{width} - 1;
    if (step < 1) step = 1;

    // Passes across the narrower side, each running the length of the other.
    const bool vertical = w <= h;
    int64_t remaining = vertical ? w : h;
    int64_t position = vertical ? x : y;
    auto insertAt = [&](int64_t p) {
        const auto c = static_cast<int32_t>(p);
        s = vertical ? Segment{c, y, c, static_cast<int32_t>(y + h)}
                     : Segment{x, c, static_cast<int32_t>(x + w), c};
        InsertCurrentAs(kTraceKind);
    };
    // With 250 to cover and a step of 90, passes lie at 0, 90 and 180; the next would be at 270
    // with -20 remaining, so it is pulled back to 250.
    for (;;) {
        insertAt(position);
        if (remaining == 0) break;  // that pass lay on the far edge
        remaining -= step;
        position += step;
        if (remaining < 0) {
            insertAt(position + remaining);  // flush with the far edge
            break;
        }
    }
}

void PaintQueuedRectangles() {
    if (gRectangleQueue.empty()) return;
    if (gLastError != 0) {
        ResetRectangleFillState();
        return;
    }
    const int code = GuardAbort([] {
        bool any = false;
        uint32_t low = UINT32_MAX;
        uint32_t high = 0;
        for (const FillRectangleBlock& block : gRectangleQueue) {
            for (const FillRectangle& r : block.rectangles) {
                if (!CoversArea(r)) continue;
                const auto side = static_cast<uint32_t>(RectangleMinSide(r));
                low = std::min(low, side);
                high = std::max(high, side);
                any = true;
            }
        }
        if (!any) return;
        RoundDownToThousand(low);
        RoundDownToThousand(high);
        // Halving limits the widest class to about half the largest side. Sides of 12700 and 50800
        // give low 12000 and high 25000; if high drops to low or below, one class of width low
        // remains.
        if (high > 2) high >>= 1;

        int classCount = 1;
        uint32_t step = 0;
        if (high > low) {
            // Never more classes than units of difference, so step is at least 1. For 12000 to
            // 25000 it is 2600, giving bases 14600, 17200, 19800 and 22400 after the first class.
            classCount = static_cast<int>(std::min<uint32_t>(high - low, kMaxWidthClasses));
            step = (high - low) / static_cast<uint32_t>(classCount);
        }
        std::array<WidthClass, kMaxWidthClasses> classes{};
        uint32_t base = low;
        for (int k = 0; k < classCount; ++k) {
            if (k > 0) {
                base += step;
                uint32_t width = base + 2 * static_cast<uint32_t>(gUnitsPerMil);
                RoundDownToThousand(width);
                classes[k].width = static_cast<int32_t>(width);
            } else {
                // Kept at low without the two extra mils: it is then no wider than any rectangle's
                // narrower side.
                classes[k].width = static_cast<int32_t>(low);
            }
            ApertureShape square;
            square.type = kSquareShape;
            square.sizeX = classes[k].width;
            square.sizeY = 0;
            // All apertures are obtained before anything is inserted, so a failure here leaves no
            // partly painted batch.
            if (!AcquireDCodeForShape(0, kFindFromElseNext, square, 0)) AbortTo<gAbortJump>(-1);
            classes[k].slot = gTargetSlot;
        }

        gInsertionBank = kUnselectedBank;
        gTracesSincePoll = 0;
        for (const FillRectangleBlock& block : gRectangleQueue) {
            for (const FillRectangle& r : block.rectangles) {
                if (!CoversArea(r)) continue;
                const int32_t side = RectangleMinSide(r);
                // Widths do not decrease with k, so this finds the widest class that fits; class 0
                // needs no test because it fits every rectangle.
                int k = classCount - 1;
                while (k > 0 && classes[k].width > side) --k;
                gCurrentElement.Reset();
                gCurrentElement.layer = block.layer;
                gCurrentElement.aperture = static_cast<uint32_t>(classes[k].slot);
                gCurrentElement.attribute = r.attribute;
                PaintRectangleWithTraces(r, classes[k].width);
            }
        }
    });
    ResetRectangleFillState();
    // The -1 used for aborts is not reported as an error; only positive codes are.
    if (code > 0) ReportError(code);
}

}  // namespace engine

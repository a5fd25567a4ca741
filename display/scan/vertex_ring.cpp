/*
 * Links vertex arrays into circular lists, clips them against the drawing area and fills them row
 * by row. A clipped fill passes each vertex through four chained clip stages into gClipWork, links
 * the result there, then lets two edge walkers descend from the top vertex, one per side. The
 * rings own nothing: their nodes stay in the caller's array or in gClipWork, which each thread has
 * for itself and the next clip overwrites. Two walkers can describe only one run per row, so other
 * rings go to the even-odd fill.
 */
#include "display/scan/vertex_ring.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/mask_buffer.h"
#include "display/scan/ellipse_walk.h"
#include "display/scan/polygon_fill.h"
#include "display/span_sink.h"
#include "display/span_writers.h"
#include "engine/core/view_state.h"

namespace display {

namespace {

bool SamePoint(const PolygonVertex& a, const PolygonVertex& b) { return a.x == b.x && a.y == b.y; }

void Unlink(PolygonVertex* v) {
    v->prev->next = v->next;
    v->next->prev = v->prev;
}

// The clipper's output, kept between calls so that clipping allocates only
// when a ring needs more room than any before it.
constinit thread_local std::vector<PolygonVertex> gClipWork;

// ---- Ring clipping ------------------------------------------------------------------

// Stage k keeps: 0 y >= 0, 1 x <= W, 2 y <= H, 3 x >= 0.
struct ClipStage {
    // Both hold input points as they reached this stage, kept or not, because the closing edge
    // runs from the last input to the first.
    PolygonVertex first;
    PolygonVertex prev;
    bool started = false;
};

struct RingClipper {
    ClipStage stage[4];
    std::int64_t w, h;

    // Signed distance to stage k's boundary, positive inside.
    std::int64_t Side(int k, const PolygonVertex& p) const {
        switch (k) {
            case 0:
                return p.y;
            case 1:
                return w - p.x;
            case 2:
                return h - p.y;
            default:
                return p.x;
        }
    }

    static std::int32_t Rounded(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

    // The crossing of p -> q with stage k's boundary; false when the ends are
    // not strictly on opposite sides.
    bool Crossing(int k, const PolygonVertex& p, const PolygonVertex& q, PolygonVertex& out) const {
        const std::int64_t sp = Side(k, p), sq = Side(k, q);
        // A point exactly on the boundary counts as inside and is passed on by Put itself, so a
        // crossing there would double it. Strictly opposite sides also keep the divisors below
        // from being 0. Example for stage 0: (0, -2) to (6, 1) crosses at x = 0 - (6 x -2 / 3) =
        // 4.
        if (!((sp < 0 && sq > 0) || (sp > 0 && sq < 0))) return false;
        const double x1 = p.x, y1 = p.y, x2 = q.x, y2 = q.y;
        switch (k) {
            case 0:  // y = 0
                out.x = Rounded(x1 - std::nearbyint((x2 - x1) * y1 / (y2 - y1)));
                out.y = 0;
                break;
            case 1:  // x = W
                out.x = static_cast<std::int32_t>(w);
                out.y = Rounded(y1 - std::nearbyint((y2 - y1) * (x1 - double(w)) / (x2 - x1)));
                break;
            case 2:  // y = H
                out.x = Rounded(x1 - std::nearbyint((x2 - x1) * (y1 - double(h)) / (y2 - y1)));
                out.y = static_cast<std::int32_t>(h);
                break;
            default:  // x = 0
                out.x = 0;
                out.y = Rounded(y2 - std::nearbyint((y2 - y1) * x2 / (x2 - x1)));
                break;
        }
        return true;
    }

    void Put(int k, const PolygonVertex& p) {
        if (k == 4) {
            // The links stay null for now: push_back may move the nodes, so they can only be
            // chained once the output is complete.
            gClipWork.push_back({p.x, p.y, nullptr, nullptr});
            return;
        }
        ClipStage& s = stage[k];
        if (!s.started) {
            s.first = p;
            s.started = true;
        } else {
            PolygonVertex c;
            // The crossing goes out before p, which keeps the output in ring order.
            if (Crossing(k, s.prev, p, c)) Put(k + 1, c);
        }
        if (Side(k, p) >= 0) Put(k + 1, p);
        s.prev = p;
    }

    void Close() {
        // Stages close in rising order, since the closing crossing of one stage is still an input
        // to the next and must arrive before that one closes.
        for (int k = 0; k < 4; ++k) {
            ClipStage& s = stage[k];
            PolygonVertex c;
            if (s.started && Crossing(k, s.prev, s.first, c)) Put(k + 1, c);
        }
    }
};

// ---- Ring fill ------------------------------------------------------------------------

// Walks a ring in one sense: forward is next for clockwise rings.
struct RingSense {
    bool reversed;
    PolygonVertex* Forward(PolygonVertex* v) const { return reversed ? v->prev : v->next; }
    PolygonVertex* Back(PolygonVertex* v) const { return reversed ? v->next : v->prev; }
};

// Twice the signed area (positive for clockwise on the screen, y down).
WideInt TwiceArea(const PolygonVertex* ring) {
    // Each product of two coordinates can reach 2^62, so the sum may outgrow 64 bits. For (0, 0),
    // (4, 0), (4, 4), which turns clockwise, it is 16.
    WideInt sum = 0;
    const PolygonVertex* v = ring;
    do {
        sum += WideInt(v->x) * v->next->y - WideInt(v->next->x) * v->y;
        v = v->next;
    } while (v != ring);
    return sum;
}

// One row of the fill, kept within the rows the spans can reach and the
// drawing area's columns.
// mask: the layer mask when the spans go straight into it, else null.
void EmitRow(std::int64_t row, std::int64_t left, std::int64_t right, const RowSpan& rows,
             MaskBuffer* mask) {
    if (row < rows.first || row > rows.last) return;
    left = std::max<std::int64_t>(left, 0);
    right = std::min<std::int64_t>(right, engine::gClientSize.x);
    if (left > right) return;
    const auto y = static_cast<std::int32_t>(row);
    if (mask != nullptr)
        mask->SetHeldSpan(y, static_cast<std::int32_t>(left), static_cast<std::int32_t>(right));
    else
        gSpanSink(y, static_cast<std::int32_t>(left), static_cast<std::int32_t>(right));
}

// Moves a side whose edge ended to the next edge that leaves the row (at most
// one round of the ring); on the bottom row only the vertex's x is taken.
void NextEdge(EdgeWalker& w, PolygonVertex*& v, const RingSense& sense, bool forward,
              std::int64_t row, std::int64_t bottom, int side) {
    PolygonVertex* start = v;
    // v becomes the vertex where the finished edge ended. The loop then passes over edges that
    // stay on this row or rise, taking x along to the last vertex passed. On the bottom row it
    // stops at the first vertex, as the other side covers the far end of a flat bottom.
    v = forward ? sense.Forward(v) : sense.Back(v);
    for (;;) {
        w.x = v->x;
        w.rows = 0;
        w.kind = EdgeWalker::kVertical;
        if (row >= bottom) return;
        PolygonVertex* target = forward ? sense.Forward(v) : sense.Back(v);
        if (target->y > row) {
            EdgeWalkerStart(w, *v, *target, side);
            return;
        }
        if (v == start) return;  // no edge leaves the row downwards
        v = target;
    }
}

}  // namespace

PolygonVertex* BuildVertexRing(PolygonVertex* first, PolygonVertex* end, bool stepFlag) {
    if (end - first < 2) return nullptr;
    PolygonVertex* last = first;
    int count = 1;
    for (PolygonVertex* p = first + 1; p < end; ++p) {
        if (SamePoint(*p, *last)) continue;
        last->next = p;
        p->prev = last;
        last = p;
        ++count;
    }
    // Neighbouring repeats are already gone, so at most one closing copy is left, and two
    // remaining points are known to differ.
    if (count > 2 && SamePoint(*last, *first)) {
        last = last->prev;
        --count;
    }
    if (count < 2) return nullptr;
    first->prev = last;
    last->next = first;

    PolygonVertex* v = first;
    for (int steps = count; steps > 0; --steps) {
        PolygonVertex* next = v->next;
        bool remove = false;
        if (v->y == next->y) {
            // Only the inner points of a run along one row have both neighbours on it. A ring
            // lying wholly on one row loses its vertices one by one and ends as null.
            if (v->prev->y == v->y) {
                remove = true;
            } else if (stepFlag) {
                // With y going 0, 5, 5, 9 the signs differ (-5 and 4), so the side runs on
                // downwards and the first 5 is dropped. On a flat top or bottom both signs agree
                // and the vertex stays.
                const std::int64_t before = std::int64_t(v->prev->y) - v->y;
                const std::int64_t after = std::int64_t(next->next->y) - v->y;
                remove = (before < 0 && after > 0) || (before > 0 && after < 0);
            }
        }
        if (remove) {
            Unlink(v);
            if (--count < 2) return nullptr;
        }
        v = next;
    }
    // The first node may have been unlinked, whereas v was read as the successor of the last one
    // visited and is still in the ring.
    return v;
}

std::int64_t EdgeWalkerStart(EdgeWalker& w, const PolygonVertex& v, const PolygonVertex& target,
                             int outwardStep) {
    w.rows = static_cast<std::int32_t>(std::int64_t(target.y) - v.y);
    w.x = v.x;
    const std::int64_t dx = std::int64_t(target.x) - v.x;
    w.error = w.increment = w.decrement = 0;
    w.step = 0;
    if (dx == 0 || w.rows <= 0) {
        w.kind = EdgeWalker::kVertical;
        return w.x;
    }
    w.step = dx > 0 ? 1 : -1;
    const std::int64_t a = dx > 0 ? dx : -dx;
    const std::int64_t rows = w.rows;
    if (a <= rows) {
        w.kind = EdgeWalker::kYMajor;
        w.increment = 2 * a;
        w.error = 2 * a - rows;
        w.decrement = 2 * (a - rows);
    } else {
        w.kind = EdgeWalker::kXMajor;
        w.increment = 2 * rows;
        w.error = 2 * rows - a;
        w.decrement = -2 * (a - rows);
        // An outward edge is widest at the end of its run. For the right side from (0, 0) to (6,
        // 2) the error starts at 4 - 6 = -2, one pass makes it 2, and x = 1 closes the first row.
        // The loop ends because rows, and with it the increment, is above 0 here.
        if (w.step == outwardStep) {
            while (w.error < 0) {
                w.error += w.increment;
                w.x += w.step;
            }
        }
    }
    return w.x;
}

std::int64_t EdgeWalkerStep(EdgeWalker& w) {
    if (w.kind == EdgeWalker::kXMajor) {
        if (w.error >= 0) {
            w.error += w.decrement;
            w.x += w.step;
        }
        while (w.error < 0) {
            w.error += w.increment;
            w.x += w.step;
        }
    } else if (w.kind == EdgeWalker::kYMajor) {
        if (w.error < 0) {
            w.error += w.increment;
        } else {
            w.error += w.decrement;
            w.x += w.step;
        }
    }
    --w.rows;
    return w.x;
}

bool IsRowMonotoneRing(const PolygonVertex* ring) {
    if (!ring) return true;
    int changes = 0, last = 0;
    int firstSign = 0;
    const PolygonVertex* v = ring;
    do {
        const int s = (v->next->y > v->y) - (v->next->y < v->y);
        if (s != 0) {
            if (firstSign == 0) firstSign = s;
            if (last != 0 && s != last) ++changes;
            last = s;
        }
        v = v->next;
    } while (v != ring);
    // The loop compares only neighbours within its walk. A square has one change inside it, down
    // to up, and the second is found here.
    if (last != 0 && firstSign != last) ++changes;  // the turn across the ring's start
    return changes <= 2;
}

void FillConvexRing(PolygonVertex* ring) {
    if (!ring) return;
    if (!IsRowMonotoneRing(ring)) {
        FillRingEvenOdd(ring);
        return;
    }
    PolygonVertex* top = ring;
    std::int64_t bottom = ring->y;
    for (PolygonVertex* v = ring->next; v != ring; v = v->next) {
        if (v->y < top->y) top = v;
        bottom = std::max<std::int64_t>(bottom, v->y);
    }
    // Rows past the last reachable one are not walked; a ring wholly outside
    // the reachable rows is not walked at all.
    const RowSpan rows = WritableRows(gSpanSink);
    MaskBuffer* const mask = gSpanSink == LayerMaskSpan ? &gLayerMask : nullptr;
    if (top->y > rows.last || bottom < rows.first) return;
    const std::int64_t lastRow = std::min<std::int64_t>(bottom, rows.last);
    const RingSense sense{TwiceArea(ring) < 0};
    PolygonVertex* a = top;  // left side, walked backwards
    PolygonVertex* b = top;  // right side, walked forwards
    // top may be either end of a flat top. In the forward sense a top edge runs to the right, so a
    // forward neighbour on the row starts the right side and a backward one the left.
    if (sense.Forward(top)->y == top->y)
        b = sense.Forward(top);
    else if (sense.Back(top)->y == top->y)
        a = sense.Back(top);

    EdgeWalker left, right;
    std::int64_t row = top->y;
    EdgeWalkerStart(left, *a, *sense.Back(a), -1);
    EdgeWalkerStart(right, *b, *sense.Forward(b), +1);
    std::int64_t prevLeft = left.x, prevRight = right.x;
    EmitRow(row, prevLeft, prevRight, rows, mask);

    while (row < lastRow) {
        ++row;
        std::int64_t l = EdgeWalkerStep(left);
        if (left.rows <= 0) {
            const bool movedRight = left.step > 0;
            NextEdge(left, a, sense, false, row, bottom, -1);
            // An edge walked outwards overshoots on its last row: the right side from (0, 0) to
            // (6, 2) steps to 7, so the vertex's x replaces it. An edge walked inwards keeps its
            // own x: from (6, 0) to (0, 2) it gives 2, and the vertex's 0 would cut off the run's
            // outer pixels.
            if (!movedRight) l = left.x;
        }
        // Keeps the row touching the one above, at least diagonally, where a thin ring slants
        // strongly: after a row ending at 4, a left side at 9 is pulled back to 5. The right side
        // is held likewise against prevLeft.
        l = std::min(l, prevRight + 1);
        std::int64_t r = EdgeWalkerStep(right);
        if (right.rows <= 0) {
            const bool movedLeft = right.step < 0;
            NextEdge(right, b, sense, true, row, bottom, +1);
            if (!movedLeft) r = right.x;
        }
        r = std::max(r, prevLeft - 1);
        EmitRow(row, l, r, rows, mask);
        prevLeft = l;
        prevRight = r;
    }
}

PolygonVertex* ClipRingToView(const PolygonVertex* ring) {
    if (!ring) return nullptr;
    // Ends the life of the ring an earlier call on this thread returned, so such a ring must not
    // be passed in as the source.
    gClipWork.clear();
    RingClipper clipper;
    clipper.w = engine::gClientSize.x;
    clipper.h = engine::gClientSize.y;
    const PolygonVertex* v = ring;
    do {
        clipper.Put(0, *v);
        v = v->next;
    } while (v != ring);
    clipper.Close();
    if (gClipWork.empty()) return nullptr;
    return BuildVertexRing(gClipWork.data(), gClipWork.data() + gClipWork.size(), true);
}

void ClipAndFillRing(PolygonVertex* ring) {
    if (!ring) return;
    if (!IsRowMonotoneRing(ring)) {
        FillRingEvenOdd(ring);
        return;
    }
    FillConvexRing(ClipRingToView(ring));
}

// Swapping with an empty vector gives the memory back, which clear() would not. Rings from
// ClipRingToView are invalid afterwards.
void ResetVertexRingState() { std::vector<PolygonVertex>().swap(gClipWork); }

}  // namespace display

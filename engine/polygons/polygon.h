// Polygon: one polygon element, a boundary outline followed by any number of
// hole outlines. The object is also the polygon's element node in the element
// database (next links the nodes of a polygon block; the attribute word is the
// element's AttributeWord).
//
// The polygon owns its outlines and their words; FreeOutlines (also run by the
// destructor) frees them. The Polygon record itself is freed by its owner.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "engine/polygons/outline.h"

namespace engine {

class Polygon {
  public:
    Polygon* next = nullptr;
    Outline* first = nullptr;  // the boundary; the outlines linked behind it are holes
    int32_t attribute = -64;

    // No outlines, next null, attribute -64.
    Polygon() = default;
    // Deep copy: the same attribute, a copy of every outline in order, next null.
    Polygon(const Polygon& other);
    // A copy of the outline as the boundary, attribute -64, next null.
    explicit Polygon(const Outline& boundary);
    // Deep copy of the outlines and the attribute; next is kept.
    Polygon& operator=(const Polygon& other);
    ~Polygon() { FreeOutlines(); }

    // Frees every outline (words and record); the list is left empty.
    void FreeOutlines();
    // Links the outline at the end (the boundary when the list is empty); the
    // polygon takes it over.
    void AppendOutline(Outline* outline);
    // Boundary + holes.
    uint32_t OutlineCount() const;
    // Bytes charged for the polygon by undo and the job size figures: 12, plus
    // 36 and 4 per word for each outline.
    uint32_t ByteSize() const;

    void Translate(const Point& offset);
    // Same number of outlines and each pair Outline::Equals.
    bool Equals(const Polygon& other) const;
    // The boundary's box; null when the polygon has no boundary.
    const Segment* Bounds() const { return first ? &first->box : nullptr; }

    // Smallest Outline::VertexDistance over all outlines; 0xFFFFFFFF without outlines.
    uint32_t VertexDistance(const Point& p, bool manhattan) const;
    // Over all outlines, the closest vertex of each outline with the smallest
    // Distance (strictly smaller replaces); the point itself without outlines.
    Point& ClosestVertex(Point& out, int32_t x, int32_t y) const;
    // Outline::VertexAfter on the boundary (the point itself, or the origin for
    // no point, without a boundary).
    Point& VertexAfter(Point& out, const Point* p) const;
    // Inside the boundary and inside none of the holes.
    bool Contains(const Point& p) const;
    // Offsets the boundary by distance and every hole by -distance, in order
    // (0 changes nothing). Stops with false at the first failing outline;
    // earlier ones keep their new shape.
    bool Swell(int32_t distance);

    // op(outline) on every outline in order (a member pointer such as
    // &Outline::ApplyMirrorTransform, or any callable taking Outline&).
    template <typename Op>
    void ForEachOutline(Op&& op) {
        for (Outline* o = first; o; o = o->next) std::invoke(op, *o);
    }
    // True when pred(outline) holds for every outline; stops at the first false.
    template <typename Pred>
    bool AllOutlines(Pred&& pred) {
        for (Outline* o = first; o; o = o->next)
            if (!std::invoke(pred, *o)) return false;
        return true;
    }
};

}  // namespace engine

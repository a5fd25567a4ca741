/*
 * Keeps a polygon as a singly linked list of outlines, boundary first and holes behind it, and
 * answers questions about the whole by walking that list. Copying builds a new list and
 * FreeOutlines deletes the records, so an outline must belong to one polygon only. Position
 * decides the role: VertexAfter, Contains and Swell treat the first outline differently from the
 * rest.
 */
#include "engine/polygons/polygon.h"

namespace engine {

namespace {

// A copy of every outline of a list, in order.
Outline* CopyOutlineList(const Outline* source) {
    Outline* head = nullptr;
    // tail is the address of the link to fill next, so the first copy needs no special case and an
    // empty source gives null.
    Outline** tail = &head;
    for (const Outline* o = source; o; o = o->next) {
        *tail = new Outline(*o);
        tail = &(*tail)->next;
    }
    return head;
}

}  // namespace

Polygon::Polygon(const Polygon& other) : attribute(other.attribute) {
    first = CopyOutlineList(other.first);
}

Polygon::Polygon(const Outline& boundary) : first(new Outline(boundary)) {}

Polygon& Polygon::operator=(const Polygon& other) {
    if (this != &other) {
        // The copy is finished before the old outlines go, so an allocation that throws leaves
        // this polygon's own list in place.
        Outline* copy = CopyOutlineList(other.first);
        FreeOutlines();
        first = copy;
        attribute = other.attribute;
    }
    return *this;
}

void Polygon::FreeOutlines() {
    while (first) {
        Outline* o = first;
        first = o->next;
        delete o;
    }
}

void Polygon::AppendOutline(Outline* outline) {
    if (!outline) return;
    // Only this one record is taken: whatever was linked behind it is cut off here.
    outline->next = nullptr;
    Outline** tail = &first;
    while (*tail) tail = &(*tail)->next;
    *tail = outline;
}

uint32_t Polygon::OutlineCount() const {
    uint32_t n = 0;
    for (const Outline* o = first; o; o = o->next) ++n;
    return n;
}

uint32_t Polygon::ByteSize() const {
    // For example, outlines of 8 and 10 words give 12 + (36 + 32) + (36 + 40) = 156.
    uint32_t size = 12;
    for (const Outline* o = first; o; o = o->next) size += 36 + 4 * o->WordCount();
    return size;
}

void Polygon::Translate(const Point& offset) {
    for (Outline* o = first; o; o = o->next) o->Translate(offset);
}

bool Polygon::Equals(const Polygon& other) const {
    const Outline* a = first;
    const Outline* b = other.first;
    for (; a && b; a = a->next, b = b->next)
        if (!a->Equals(*b)) return false;
    return a == nullptr && b == nullptr;
}

uint32_t Polygon::VertexDistance(const Point& p, bool manhattan) const {
    uint32_t best = 0xFFFFFFFFu;
    for (const Outline* o = first; o; o = o->next) {
        uint32_t d = o->VertexDistance(p, manhattan);
        if (d < best) best = d;
    }
    return best;
}

Point& Polygon::ClosestVertex(Point& out, int32_t x, int32_t y) const {
    out = Point{x, y};
    const Point target{x, y};
    bool found = false;
    uint32_t best = 0;
    for (const Outline* o = first; o; o = o->next) {
        if (o->WordCount() == 0) continue;
        Point candidate;
        o->ClosestVertex(candidate, x, y);
        uint32_t d = static_cast<uint32_t>(Distance(target, candidate));
        // found lets the first candidate in at any distance, since best starts at 0.
        if (!found || d < best) {
            best = d;
            out = candidate;
            found = true;
        }
    }
    return out;
}

Point& Polygon::VertexAfter(Point& out, const Point* p) const {
    if (!first) return out = p ? *p : Point{};
    return first->VertexAfter(out, p);
}

bool Polygon::Contains(const Point& p) const {
    if (!first || !first->Contains(p)) return false;
    for (const Outline* hole = first->next; hole; hole = hole->next)
        if (hole->Contains(p)) return false;
    return true;
}

bool Polygon::Swell(int32_t distance) {
    if (distance == 0) return true;
    if (!first) return false;
    // Offset can fail after it has replaced the words, so a caller that needs the old shape must
    // keep a copy.
    if (!first->Offset(distance)) return false;
    // Holes shrink by the same distance; -INT32_MIN does not exist, so the
    // most negative distance grows the holes by INT32_MAX.
    int32_t holeDistance = distance == INT32_MIN ? INT32_MAX : -distance;
    for (Outline* hole = first->next; hole; hole = hole->next)
        if (!hole->Offset(holeDistance)) return false;
    return true;
}

}  // namespace engine

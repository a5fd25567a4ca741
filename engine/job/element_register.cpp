/*
 * Carries elements between the kind-specific nodes of the database and a register that can hold an
 * element of any kind. The register's kind picks the cast, so it has to match the node before a
 * load, a write or a comparison. MakeElementFromLocator takes the kind from the block itself,
 * while the other functions rely on the caller for it. The register owns a deep copy of a loaded
 * polygon, so the element can be changed without touching the database until WriteElementToNode
 * puts it back.
 */
#include "engine/job/element_register.h"

#include "engine/apertures/aperture_table.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/element_edits.h"

namespace engine {

// Each thread has its own working element and cursor, while gActiveElement is one object shared by
// all threads.
constinit thread_local ElementRegister gCurrentElement;
ElementRegister gActiveElement;
constinit thread_local ElementLocator gCursor;

ElementRegister::ElementRegister(const ElementRegister& other)
    : aperture(other.aperture),
      segment(other.segment),
      arc(other.arc),
      polygon(other.polygon ? new Polygon(*other.polygon) : nullptr),
      layer(other.layer),
      attribute(other.attribute),
      kind(other.kind),
      pointSelector(other.pointSelector) {}

ElementRegister& ElementRegister::operator=(const ElementRegister& other) {
    if (this == &other) return *this;
    // The copy is made before the old polygon is freed, so an allocation that throws leaves the
    // register as it was.
    Polygon* copy = other.polygon ? new Polygon(*other.polygon) : nullptr;
    delete polygon;
    aperture = other.aperture;
    segment = other.segment;
    arc = other.arc;
    polygon = copy;
    layer = other.layer;
    attribute = other.attribute;
    kind = other.kind;
    pointSelector = other.pointSelector;
    return *this;
}

ElementRegister::~ElementRegister() { delete polygon; }

void ElementRegister::Reset() {
    delete polygon;
    polygon = nullptr;
    kind = kNoKind;
}

// Copying before freeing also lets p be the register's own polygon.
void ElementRegister::SetPolygonCopy(const Polygon* p) {
    Polygon* copy = p ? new Polygon(*p) : nullptr;
    delete polygon;
    polygon = copy;
}

// The pointer is cleared so that the destructor or a later assignment cannot free what the caller
// now holds.
Polygon* ElementRegister::ReleasePolygon() {
    Polygon* p = polygon;
    polygon = nullptr;
    return p;
}

// Gives 0 when the aperture field is not a valid slot index.
int32_t ElementRegister::DCodeNumber() const {
    return IsApertureSlotIndex(static_cast<int>(aperture))
               ? ApertureSlotOf(static_cast<int>(aperture))->dcode
               : 0;
}

void ElementRegister::ApplyTranslation() {
    switch (kind) {
        case kPadKind: {
            // A pad uses just the first point of the segment, so x2 and y2 stay where they are.
            Point p = segment.Start();
            p.ApplyTranslation();
            segment.SetStart(p);
            break;
        }
        case kTraceKind:
            segment.ApplyTranslation();
            break;
        case kArcKind:
            arc.ApplyTranslation();
            break;
        case kPolygonKind:
            if (polygon) polygon->Translate(gTranslation);
            break;
        default:
            break;
    }
}

Segment& ElementRegister::ArcEndsToSegment() {
    segment = ArcEndpoints(arc);
    return segment;
}

namespace {

// Fills the fields its kind uses and leaves the rest: a pad loaded after a trace still has the
// trace's x2 and y2, so readers must go by kind.
void LoadGeometry(ElementRegister& reg, const void* node) {
    switch (reg.kind) {
        case kPadKind: {
            const auto* pad = static_cast<const PadNode*>(node);
            reg.segment.x1 = pad->x;
            reg.segment.y1 = pad->y;
            reg.attribute = pad->attribute;
            break;
        }
        case kTraceKind: {
            const auto* trace = static_cast<const TraceNode*>(node);
            reg.segment = trace->segment;
            reg.attribute = trace->attribute;
            break;
        }
        case kArcKind: {
            const auto* arc = static_cast<const ArcNode*>(node);
            reg.arc = arc->arc;
            reg.attribute = arc->attribute;
            break;
        }
        case kPolygonKind: {
            const auto* polygon = static_cast<const Polygon*>(node);
            reg.SetPolygonCopy(polygon);
            reg.attribute = polygon->attribute;
            break;
        }
        default:
            break;
    }
}

}  // namespace

void MakeElementFromLocator(ElementRegister& out, const ElementLocator& locator) {
    const ElementBlock* block = locator.block;
    // Blocks of a kind beyond the element kinds, like a missing block or node, give a register
    // with no kind.
    if (block == nullptr || locator.node == nullptr || block->kind >= kElementKindCount) {
        out.Reset();
        return;
    }
    out.layer = block->layer;
    // The kind has to be set before LoadGeometry, which casts the node by it.
    out.kind = block->kind;
    out.aperture = block->aperture;
    LoadGeometry(out, locator.node);
}

// A null node leaves the register unchanged; layer, aperture and kind are not touched in either
// case.
void LoadElementFromNode(ElementRegister& reg, const void* node) {
    if (node != nullptr) LoadGeometry(reg, node);
}

void LoadCurrentElementFromCursor() { LoadElementFromNode(gCurrentElement, gCursor.node); }

void* WriteElementToNode(void* node, const ElementRegister& reg) {
    NoteElementEdit();
    switch (reg.kind) {
        case kPadKind: {
            auto* pad = static_cast<PadNode*>(node);
            pad->x = reg.segment.x1;
            pad->y = reg.segment.y1;
            pad->attribute = reg.attribute;
            return pad;
        }
        case kTraceKind: {
            auto* trace = static_cast<TraceNode*>(node);
            trace->segment = reg.segment;
            trace->attribute = reg.attribute;
            return trace;
        }
        case kArcKind: {
            auto* arc = static_cast<ArcNode*>(node);
            arc->arc = reg.arc;
            arc->attribute = reg.attribute;
            return arc;
        }
        case kPolygonKind: {
            auto* polygon = static_cast<Polygon*>(node);
            // The register may hold the node's own polygon, which needs no copying; without a
            // polygon the node keeps its outlines.
            if (reg.polygon && reg.polygon != polygon) *polygon = *reg.polygon;
            // Written after the outlines, so the register's attribute stands whatever the copy
            // brought along.
            polygon->attribute = reg.attribute;
            return polygon;
        }
        default:
            return node;
    }
}

// Compares geometry alone: attribute, layer and aperture may differ. The node must not be null,
// and a register with no kind equals nothing.
bool NodeEqualsRegister(const void* node, const ElementRegister& reg) {
    switch (reg.kind) {
        case kPadKind: {
            const auto* pad = static_cast<const PadNode*>(node);
            return pad->x == reg.segment.x1 && pad->y == reg.segment.y1;
        }
        case kTraceKind:
            return static_cast<const TraceNode*>(node)->segment.Equals(reg.segment);
        case kArcKind:
            return static_cast<const ArcNode*>(node)->arc.Equals(reg.arc);
        case kPolygonKind:
            return reg.polygon != nullptr &&
                   static_cast<const Polygon*>(node)->Equals(*reg.polygon);
        default:
            return false;
    }
}

}  // namespace engine

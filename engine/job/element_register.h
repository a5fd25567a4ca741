// The working record of one element of any kind, through which elements are
// inserted, found, deleted and enumerated, and the database cursor.
#pragma once

#include <cstdint>

#include "engine/geometry/arc.h"
#include "engine/geometry/segment.h"
#include "engine/job/element_block.h"

namespace engine {

// Point selectors: which point of the element a pick chose.
inline constexpr uint8_t kFirstEndPoint = 0;
inline constexpr uint8_t kSecondEndPoint = 1;
inline constexpr uint8_t kArcCentrePoint = 255;

struct ElementRegister {
    uint32_t aperture = 0;  // aperture slot (kPolygonApertureSlot for polygons)
    Segment segment;        // pad: (x1, y1) is the point; trace: both ends
    ArcRecord arc;
    Polygon* polygon = nullptr;  // owned: freed on reset, assignment and destruction
    uint32_t layer = 0;          // 1..99
    int32_t attribute = 0;       // AttributeWord
    uint8_t kind = 0;            // ElementKind 0..3, or kNoKind
    uint8_t pointSelector = 0;   // kFirstEndPoint, kSecondEndPoint or kArcCentrePoint

    ElementRegister() = default;
    // Every field; the polygon deep-copied.
    ElementRegister(const ElementRegister& other);
    // Frees its polygon, copies every field, deep-copies the source polygon.
    ElementRegister& operator=(const ElementRegister& other);
    ~ElementRegister();

    // Frees the polygon; kind = none; other fields unchanged.
    void Reset();
    // Frees the polygon and takes a deep copy of p (null: no polygon).
    void SetPolygonCopy(const Polygon* p);
    // Gives up the polygon without freeing it (the database or a borrower owns it).
    Polygon* ReleasePolygon();

    // The D code of its aperture slot.
    int32_t DCodeNumber() const;
    // Moves the element by gTranslation: pad point, both trace ends, arc
    // centre, every polygon outline.
    void ApplyTranslation();
    // segment = the arc's absolute start and end; returns it.
    Segment& ArcEndsToSegment();
};

// Where the last element found, inserted or enumerated lives.
struct ElementLocator {
    int32_t bank = 0;
    ElementBlock* block = nullptr;
    void* node = nullptr;
};

// Scratch element shared by readers (which build elements here before they
// are inserted) and the enumerator (which loads each visited element here).
extern thread_local ElementRegister gCurrentElement;
// The element the user clicked or stepped to with Go First/Next; cleared on
// any change to the data or the selection.
extern ElementRegister gActiveElement;
// Where the latest find, insert or enumeration stopped; insertions go into
// its block.
extern thread_local ElementLocator gCursor;

// Fills out from the located element: layer, kind and aperture from its
// block, geometry and attribute from its node (polygons copied deeply).
void MakeElementFromLocator(ElementRegister& out, const ElementLocator& locator);
// The node's geometry by the register's kind (a polygon deep-copied, the
// previous one freed), then its attribute.
void LoadElementFromNode(ElementRegister& reg, const void* node);
// LoadElementFromNode(gCurrentElement, gCursor's node).
void LoadCurrentElementFromCursor();
// Writes the register's geometry and attribute into a node of its kind (a
// polygon node's outlines replaced by a deep copy of the register's).
void* WriteElementToNode(void* node, const ElementRegister& reg);
// The node holds the register's geometry exactly: pad point; trace ends in
// the same direction; arc centre, start and end; polygon outlines word by word.
bool NodeEqualsRegister(const void* node, const ElementRegister& reg);

}  // namespace engine

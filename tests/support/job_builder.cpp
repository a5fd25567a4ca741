/*
 * Builds job data for tests through the engine's own insertion call and reads it back from the
 * bank lists. An Add call fills the shared working register, gCurrentElement, and then inserts it.
 * Apertures come first: the Define calls return the slot that the Add calls take, which is not the
 * D code itself.
 */
#include "tests/support/job_builder.h"

#include <gtest/gtest.h>

#include "engine/apertures/aperture_table.h"
#include "engine/job/element_database.h"
#include "engine/polygons/polygon.h"

namespace testsupport {

using namespace engine;

namespace {

// The working register cleared and aimed at the list of the element to insert.
void StartElement(int bank, int layer, std::uint32_t aperture, ElementKind kind) {
    gInsertionBank = static_cast<std::int8_t>(bank);
    // Reset comes before the fields are set, so nothing of the previous element carries over;
    // callers fill in the geometry after this function, not before.
    gCurrentElement.Reset();
    gCurrentElement.layer = static_cast<std::uint32_t>(layer);
    gCurrentElement.aperture = aperture;
    gCurrentElement.kind = kind;
}

// Every top-level block of one list with the given kind, or of any kind when kind < 0.
template <typename Fn>
void ForEachBlock(int bank, int layer, int kind, Fn fn) {
    // bank and layer index gBanks directly, so both must be in range; with a null list head fn is
    // not called.
    for (const ElementBlock* b = gBanks[bank][layer]; b != nullptr; b = b->next) {
        if (kind < 0 || b->kind == kind) fn(b);
    }
}

}  // namespace

int JobBuilder::DefineRound(int dcode, std::int32_t diameter) {
    ApertureShape shape;
    shape.SetRound(diameter);
    // EXPECT rather than ASSERT: gtest's fatal macros return no value, so they fit void functions
    // only. After a failure the slot is still looked up.
    EXPECT_TRUE(DefineDCodeShape(dcode, shape));
    return DCodeSlotIndex(dcode);
}

int JobBuilder::DefineShape(int dcode, std::uint8_t type, std::int32_t x, std::int32_t y) {
    ApertureShape shape;
    // SetRound runs first, so the type and size y written below stand whatever it stores.
    shape.SetRound(x);
    shape.type = type;
    shape.savedType = type;
    shape.sizeY = y;
    EXPECT_TRUE(DefineDCodeShape(dcode, shape));
    return DCodeSlotIndex(dcode);
}

void JobBuilder::DefineTestApertures() {
    // 10000 is 0.010 inch here, so one unit is a millionth of an inch.
    DefineRound(10, 10000);
    DefineShape(11, kSquareShape, 20000);
}

void JobBuilder::AddPad(int bank, int layer, int slot, std::int32_t x, std::int32_t y) {
    StartElement(bank, layer, static_cast<std::uint32_t>(slot), kPadKind);
    gCurrentElement.segment = Segment{x, y, x, y};
    // A failed ASSERT leaves only this function; the calling test runs on unless it checks for the
    // failure.
    ASSERT_TRUE(InsertCurrentElement());
}

void JobBuilder::AddTrace(int bank, int layer, int slot, const Segment& s) {
    StartElement(bank, layer, static_cast<std::uint32_t>(slot), kTraceKind);
    gCurrentElement.segment = s;
    ASSERT_TRUE(InsertCurrentElement());
}

void JobBuilder::AddArc(int bank, int layer, int slot, const ArcRecord& arc) {
    StartElement(bank, layer, static_cast<std::uint32_t>(slot), kArcKind);
    gCurrentElement.arc = arc;
    ASSERT_TRUE(InsertCurrentElement());
}

void JobBuilder::AddPolygon(int bank, int layer, Polygon* polygon, std::uint32_t aperture) {
    StartElement(bank, layer, aperture, kPolygonKind);
    gCurrentElement.polygon = polygon;
    ASSERT_TRUE(InsertCurrentElement());
}

int JobBuilder::CountNodes(int bank, int layer) { return CountNodes(bank, layer, -1); }

int JobBuilder::CountNodes(int bank, int layer, int kind) {
    int n = 0;
    // Sums the elements block by block: blocks of 3 and 2 elements give 5, where CountBlocks gives
    // 2.
    ForEachBlock(bank, layer, kind,
                 [&](const ElementBlock* b) { n += static_cast<int>(CountBlockElements(b)); });
    return n;
}

int JobBuilder::CountBlocks(int bank, int layer) {
    int n = 0;
    ForEachBlock(bank, layer, -1, [&](const ElementBlock*) { ++n; });
    return n;
}

std::vector<Point> JobBuilder::PadPoints(int bank, int layer) {
    std::vector<Point> points;
    ForEachBlock(bank, layer, kPadKind, [&](const ElementBlock* b) {
        for (const PadNode* p = b->First<PadNode>(); p != nullptr; p = p->next)
            points.push_back({p->x, p->y});
    });
    return points;
}

std::vector<Segment> JobBuilder::TraceSegments(int bank, int layer) {
    std::vector<Segment> segments;
    ForEachBlock(bank, layer, kTraceKind, [&](const ElementBlock* b) {
        for (const TraceNode* t = b->First<TraceNode>(); t != nullptr; t = t->next)
            segments.push_back(t->segment);
    });
    return segments;
}

}  // namespace testsupport

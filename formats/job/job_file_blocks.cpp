// The element section of a job file: blocks of elements, and step-and-repeat
// levels that open with a header of file kind 3 and a non-zero count and close
// with a header of file kind 3 and count 0.
#include <memory>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/core/shell_services.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/element_enumerator.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/step_repeat.h"
#include "formats/job/job_file.h"
#include "formats/job/job_file_io.h"
#include "formats/job/unit_conversion.h"
#include "formats/nets/net_names.h"
#include "formats/reader_abort.h"

namespace formats {

using engine::ArcRecord;
using engine::ElementBlock;
using engine::Point;
using engine::Segment;

namespace {

// The kind byte as filed, numbered apart from the engine's element kinds. Values 5 to 7 lie below
// kFirstInvalidKind and are still accepted.
enum JobFileKind : uint8_t {
    kFilePad = 0,
    kFileTrace = 1,
    kFileArc = 2,
    kFileStepRepeat = 3,
    kFilePolygon = 4,
    kFirstInvalidKind = 8,
};

constexpr int kLayerHigherThan99Error = 10;

// Holds bytes 0 to 8 of the 12-byte header; the three spare bytes are read but not kept.
struct BlockHeader {
    uint32_t count = 0;
    int16_t dcode = 0;
    uint8_t fileKind = 0;
    uint8_t layer = 0;
    uint8_t selected = 0;
};

uint8_t ElementKindOfFileKind(uint8_t fileKind) {
    switch (fileKind) {
        case kFileTrace:
            return engine::kTraceKind;
        case kFileArc:
            return engine::kArcKind;
        case kFileStepRepeat:
            return engine::kStepRepeatKind;
        case kFilePolygon:
            return engine::kPolygonKind;
        default:
            return engine::kPadKind;  // 0 and the old kinds 5..7
    }
}

// Reverses ElementKindOfFileKind except for the old kinds: a block read as kind 6 becomes pads and
// is written back as kind 0.
uint8_t FileKindOfElementKind(uint8_t kind) {
    switch (kind) {
        case engine::kTraceKind:
            return kFileTrace;
        case engine::kArcKind:
            return kFileArc;
        case engine::kPolygonKind:
            return kFilePolygon;
        case engine::kStepRepeatKind:
            return kFileStepRepeat;
        default:
            return kFilePad;
    }
}

BlockHeader ReadBlockHeader() {
    uint8_t b[kJobBlockHeaderSize];
    ReadJobBytes(b, sizeof b);
    BlockHeader h;
    h.count = GetJobU32(b);
    // Low byte first, joined as unsigned and then made signed: 0x0A, 0x00 gives 10, and 0xFF, 0xFF
    // gives -1.
    h.dcode = static_cast<int16_t>(static_cast<uint16_t>(b[4] | (b[5] << 8)));
    h.fileKind = b[6];
    h.layer = b[7];
    h.selected = b[8];
    return h;
}

void WriteBlockHeader(uint32_t count, int16_t dcode, uint8_t fileKind, uint8_t layer,
                      uint8_t selected) {
    // Zero-filled so that the three spare bytes have a fixed value in the file.
    uint8_t b[kJobBlockHeaderSize] = {};
    PutJobU32(b, count);
    b[4] = static_cast<uint8_t>(static_cast<uint16_t>(dcode) & 0xFF);
    b[5] = static_cast<uint8_t>(static_cast<uint16_t>(dcode) >> 8);
    b[6] = fileKind;
    b[7] = layer;
    b[8] = selected;
    WriteJobBytes(b, sizeof b);
}

// ---- Reading ------------------------------------------------------------------------------

// The levels this read pushed, popped again however the read ends.
struct PushedLevels {
    // Counts levels opened and not yet closed by this read. Levels that were on the stack
    // beforehand are not counted and so stay there.
    int depth = 0;
    ~PushedLevels() {
        for (; depth > 0; --depth) engine::PopStepRepeatLevel();
    }
};

// A point read from the file: the point transform, in an import the
// translation; outside the coordinate range the file is invalid.
Point ReadElementPoint(const JobElementReader& reader) {
    // Braces fix the order of evaluation, so x is read before y; call parentheses would not
    // promise that.
    Point p{ReadJobI32(), ReadJobI32()};
    engine::gPointTransform(p);
    if (reader.import) engine::TranslateByGlobalOffset(p);
    // Tested after the transform and translation, since a value that fits in the file may leave
    // the range once scaled or moved.
    if (!p.IsInRange()) AbortOperation(kJobInvalidError);
    return p;
}

// Reads the 20 bytes that follow an opening header: countX, countY, step x, step y and the file's
// id. WriteJobBlockList writes the same order.
void ReadStepRepeatLevel(PushedLevels& levels) {
    uint8_t b[20];
    ReadJobBytes(b, sizeof b);
    engine::StepRepeatLevel level;
    level.countX = GetJobU32(b);
    level.countY = GetJobU32(b + 4);
    Point step{GetJobI32(b + 8), GetJobI32(b + 12)};
    const uint32_t fileId = GetJobU32(b + 16);
    engine::gPointTransform(step);
    level.stepX = step.x;
    level.stepY = step.y;
    // A zero count would repeat nothing. The new level is also judged together with the levels
    // already open, because steps that are fine alone can add up beyond the limits when nested.
    if (level.countX == 0 || level.countY == 0 || levels.depth >= kMaxJobStepRepeatDepth ||
        !engine::ActiveStepRepeatReach().With(level).IsWithinLimits()) {
        AbortOperation(kJobInvalidError);
    }
    // Blocks sharing an id in the file must share one in the job. The first sight of file id 7
    // pushes with id 0 and records the id found on the stack afterwards; a later 7 reuses that
    // recorded id.
    const auto known = gJobStepRepeatIds.find(fileId);
    level.id = known != gJobStepRepeatIds.end() ? known->second : 0;
    if (!engine::PushStepRepeatLevel(level)) AbortOperationQuietly();
    // Raised only after the push succeeded, so PushedLevels does not pop a level that was never
    // added.
    ++levels.depth;
    if (known == gJobStepRepeatIds.end())
        gJobStepRepeatIds[fileId] = engine::gStepRepeatStack.back().id;
}

// Chooses the block the elements of the header go to.
void SelectJobBlock(const BlockHeader& h, uint8_t kind, const JobElementReader& reader) {
    // The shift is added before the test, in int rather than the header's byte: filed layer 98
    // with a shift of 2 becomes 100 and aborts instead of wrapping. A plain load has no shift, so
    // a bad layer there means an invalid file.
    int layer = h.layer;
    if (reader.import) {
        layer += engine::gLayerShift;
        if (!engine::IsDataLayer(layer)) AbortOperation(kLayerHigherThan99Error);
    } else if (!engine::IsDataLayer(layer)) {
        AbortOperation(kJobInvalidError);
    }
    // Polygons use one fixed slot and ignore the header's D code. For other kinds the D code is
    // turned into a slot, and an import follows that slot's link so its elements land on the
    // linked aperture.
    int slot = engine::kPolygonSlot;
    if (kind != engine::kPolygonKind) {
        slot = engine::DefineDCodeOrAbort(h.dcode, engine::gAbortJump);
        engine::ApertureSlot* defined = engine::ApertureSlotOf(slot);
        if (reader.import && defined->transcodeLink != nullptr) {
            slot = engine::ApertureSlotIndex(defined->transcodeLink);
        }
    }
    // Marks the slot finally chosen, after any link was followed. ReadJobElementSection cleared
    // the marks, so they end up showing which slots this read selected.
    engine::ApertureSlotOf(slot)->flags |= engine::kSlotMarked;
    // A merging read overrides the header's selected byte and puts all its elements in the
    // selected bank; otherwise that byte picks the bank.
    engine::gInsertionBank = static_cast<int8_t>(
        (gJobReadMode & kJobMergingRead) != 0 || h.selected != 0 ? engine::kSelectedBank
                                                                 : engine::kUnselectedBank);
    if (engine::SelectInsertionBlock(layer, kind, static_cast<uint32_t>(slot)) == 0)
        AbortOperationQuietly();
}

// Builds a polygon from its outline count and then, for each outline, word count, vertex count,
// flags and the words. Scaling and translation are applied to each outline before it is appended,
// and the finished polygon is handed to the caller as a raw pointer.
engine::Polygon* ReadJobPolygon(const JobElementReader& reader) {
    const uint32_t outlines = ReadJobU32();
    if (outlines == 0) AbortOperation(kJobInvalidError);
    // Each outline needs at least its three leading words, so 1000 outlines call for 12000 bytes.
    // The product is 64-bit so a large count cannot wrap to a small one.
    RequireJobBytes(uint64_t{outlines} * 12);
    auto polygon = std::make_unique<engine::Polygon>();
    std::vector<uint32_t> words;
    const bool scaling = !engine::IsIdentityTransform();
    for (uint32_t i = 0; i < outlines; ++i) {
        const uint32_t wordCount = ReadJobU32();
        const uint32_t vertexCount = ReadJobU32();
        const uint32_t flags = ReadJobU32();
        // Checked before the buffers are sized, so a damaged count is caught ahead of a huge
        // allocation.
        RequireJobBytes(uint64_t{wordCount} * 4);
        words.resize(wordCount);
        std::vector<uint8_t> bytes(uint64_t{wordCount} * 4);
        ReadJobBytes(bytes.data(), bytes.size());
        for (uint32_t w = 0; w < wordCount; ++w) words[w] = GetJobU32(bytes.data() + 4 * w);
        // The words are checked as filed before an Outline takes them.
        if (!engine::Outline::ValidateWords(words.data(), wordCount, vertexCount))
            AbortOperation(kJobInvalidError);
        auto outline = std::make_unique<engine::Outline>();
        outline->SetWords(words.data(), wordCount, vertexCount);
        outline->flags = flags;
        if (scaling) {
            ScaleOutlineByUnitScale(*outline);
            // Checked again because scaling changes the coordinates inside the words, and valid
            // filed words do not guarantee a valid result.
            if (!outline->IsWellFormed()) AbortOperation(kJobInvalidError);
        }
        outline->UpdateBounds();
        if (reader.import) {
            outline->ApplyTranslation();
            if (!outline->IsWellFormed()) AbortOperation(kJobInvalidError);
        }
        // release passes ownership to the polygon's outline list; the outline must not be used
        // through this pointer afterwards.
        polygon->AppendOutline(outline.release());
    }
    return polygon.release();
}

// Reads one element of the kind into the selected block; true when it was inserted.
bool ReadJobElement(uint8_t kind, const JobElementReader& reader) {
    switch (kind) {
        case engine::kPadKind:
            return engine::AddPadNode(ReadElementPoint(reader));
        case engine::kTraceKind: {
            const Point a = ReadElementPoint(reader);
            const Point b = ReadElementPoint(reader);
            return engine::AddTraceIfNonZero(Segment{a.x, a.y, b.x, b.y});
        }
        case engine::kArcKind: {
            ArcRecord arc;
            // Read without ReadElementPoint: the filed values are range-checked and fitted first,
            // and only then is the arc transformed as a whole. All six values are taken before any
            // return, which keeps the file position right when an arc is dropped.
            arc.start = Point{ReadJobI32(), ReadJobI32()};
            arc.end = Point{ReadJobI32(), ReadJobI32()};
            arc.centre = Point{ReadJobI32(), ReadJobI32()};
            if (!arc.centre.IsInRange() || !arc.start.IsInRange() || !arc.end.IsInRange()) {
                AbortOperation(kJobInvalidError);
            }
            if (!arc.Fit(false, false)) return false;
            if (!engine::IsIdentityTransform() && !arc.Transform()) return false;
            if (reader.import) arc.ApplyTranslation();
            // Only now does the centre have its final place, so the earlier test on filed values
            // does not cover it.
            if (!arc.centre.IsInRange()) AbortOperation(kJobInvalidError);
            return engine::AddArcNode(arc);
        }
        case engine::kPolygonKind:
            return engine::AddPolygonNode(ReadJobPolygon(reader));
        default:
            return false;
    }
}

void ReadElementBlock(const BlockHeader& h, uint8_t kind, const JobElementReader& reader) {
    SelectJobBlock(h, kind, reader);
    const uint64_t attributeBytes = reader.attributes ? 4 : 0;
    // Smallest size of one element: two, four or six coordinates, or for a polygon just its
    // outline count, whose remaining data ReadJobPolygon checks itself. Ten traces with attributes
    // need 10 * (16 + 4) = 200 bytes.
    const uint64_t fixed = kind == engine::kPadKind     ? 8
                           : kind == engine::kTraceKind ? 16
                           : kind == engine::kArcKind   ? 24
                                                        : 4;
    RequireJobBytes(h.count * (fixed + attributeBytes));
    for (uint32_t i = 0; i < h.count; ++i) {
        const bool inserted = ReadJobElement(kind, reader);
        if (!reader.attributes) continue;
        // Read even when the element was dropped; otherwise its word would be taken as the start
        // of the next element.
        int32_t attribute = ReadJobI32();
        if (!inserted) continue;
        if (reader.import) RemapNetAttribute(&attribute, attribute);
        *engine::AttributeWordOf(kind, engine::gCursor.node) = attribute;
    }
}

// Walks the headers in file order, with PushedLevels tracking the nesting. It ends when fewer than
// 12 bytes remain, or at a closing step-and-repeat header with no level open.
void ReadJobBlocks(const JobElementReader& reader) {
    PushedLevels levels;
    while (JobBytesLeft() >= static_cast<uint64_t>(kJobBlockHeaderSize)) {
        const BlockHeader h = ReadBlockHeader();
        if (h.fileKind >= kFirstInvalidKind) AbortOperation(kJobInvalidError);
        const uint8_t kind = ElementKindOfFileKind(h.fileKind);
        if (kind == engine::kStepRepeatKind) {
            // The count only tells open from close: non-zero opens a level and is followed by its
            // 20 bytes, zero closes the innermost one and has no body.
            if (h.count != 0) {
                ReadStepRepeatLevel(levels);
            } else if (levels.depth == 0) {
                return;
            } else {
                engine::PopStepRepeatLevel();
                --levels.depth;
            }
            continue;
        }
        // An empty block is passed over entirely: no layer check, no D code defined, no slot
        // marked.
        if (h.count != 0) ReadElementBlock(h, kind, reader);
    }
}

// ---- Writing ------------------------------------------------------------------------------

Point WrittenPoint(int32_t x, int32_t y) {
    Point p{x, y};
    engine::gPointTransform(p);
    return p;
}

void WritePoint(const Point& p) {
    WriteJobI32(p.x);
    WriteJobI32(p.y);
}

void WriteCurrentElement(uint8_t kind, bool attributes) {
    const engine::ElementRegister& e = engine::gCurrentElement;
    switch (kind) {
        case engine::kPadKind:
            WritePoint(WrittenPoint(e.segment.x1, e.segment.y1));
            break;
        case engine::kTraceKind:
            WritePoint(WrittenPoint(e.segment.x1, e.segment.y1));
            WritePoint(WrittenPoint(e.segment.x2, e.segment.y2));
            break;
        case engine::kArcKind: {
            ArcRecord arc = e.arc;
            // The arc is held relative to its centre, while the point transform works on absolute
            // positions, so it is made absolute, transformed and made relative again. With the
            // identity transform it is written as it stands.
            if (!engine::IsIdentityTransform()) {
                arc.ToAbsolute();
                engine::gPointTransform(arc.centre);
                engine::gPointTransform(arc.start);
                engine::gPointTransform(arc.end);
                arc.ToRelative();
            }
            WritePoint(arc.start);
            WritePoint(arc.end);
            WritePoint(arc.centre);
            break;
        }
        case engine::kPolygonKind: {
            engine::Polygon* polygon = e.polygon;
            WriteJobU32(polygon != nullptr ? polygon->OutlineCount() : 0);
            if (polygon == nullptr) break;
            const bool scaling = !engine::IsIdentityTransform();
            for (engine::Outline* o = polygon->first; o != nullptr; o = o->next) {
                if (scaling) ScaleOutlineByUnitScale(*o);
                // These three words must keep this order and come before the outline's words, as
                // ReadJobPolygon reads them.
                WriteJobU32(o->WordCount());
                WriteJobU32(o->VertexCount());
                WriteJobU32(o->flags);
                std::vector<uint8_t> bytes(uint64_t{o->WordCount()} * 4);
                for (uint32_t w = 0; w < o->WordCount(); ++w)
                    PutJobU32(bytes.data() + 4 * w, o->Word(w));
                WriteJobBytes(bytes.data(), bytes.size());
            }
            break;
        }
        default:
            break;
    }
    // Placed after the element's complete data, where ReadElementBlock looks for it. It must agree
    // with the section's tag, which announces attributes for the whole section.
    if (attributes) WriteJobI32(e.attribute);
}

void WriteJobBlock(ElementBlock* block, bool attributes) {
    WriteJobBlockElements(block, nullptr, attributes);
}

// Writes a block list, calling itself for the contents of step-and-repeat blocks. Depending on the
// save flags, a repeat is kept as a nested level or spread out into ordinary blocks, one set per
// copy.
void WriteJobBlockList(ElementBlock* list, uint8_t flags) {
    const bool attributes = (flags & kJobSaveNetInfo) != 0;
    for (ElementBlock* block = list; block != nullptr; block = block->next) {
        // Polled once per block, so a very long block is finished before a request to stop takes
        // effect.
        if (engine::PollUserAbort()) AbortOperationQuietly();
        if (!block->IsStepRepeat()) {
            WriteJobBlock(block, attributes);
            continue;
        }
        const engine::StepRepeatBlock* repeat = block->Repeat();
        if (repeat == nullptr) continue;
        const engine::StepRepeatLevel& level = repeat->level;
        if ((flags & kJobSaveStepRepeatBlocks) != 0) {
            // The opening header needs a non-zero count, and the nested list must stand between it
            // and the closing header with count 0. Layer and D code are left 0 because the nested
            // blocks carry their own.
            WriteBlockHeader(1, 0, kFileStepRepeat, 0, 0);
            const Point step = WrittenPoint(level.stepX, level.stepY);
            WriteJobU32(level.countX);
            WriteJobU32(level.countY);
            WriteJobI32(step.x);
            WriteJobI32(step.y);
            WriteJobU32(level.id);
            WriteJobBlockList(repeat->nested, flags);
            WriteBlockHeader(0, 0, kFileStepRepeat, 0, 0);
            continue;
        }
        // The current offset is the base for this level's copies, which lets repeats inside
        // repeats add up. A 2 by 3 level writes its nested list six times, from copy (1, 2) down
        // to (0, 0), each time with its own block headers.
        const engine::RepeatCopy base = engine::gRepeatCopy;
        for (int i = static_cast<int>(level.countX) - 1; i >= 0; --i) {
            for (int j = static_cast<int>(level.countY) - 1; j >= 0; --j) {
                engine::SetRepeatCopyOffset(engine::gRepeatCopy, base.offsetX, base.offsetY, i, j,
                                            level);
                WriteJobBlockList(repeat->nested, flags);
            }
        }
        // Puts the offset back so that the next block in this list is not written at the last
        // copy's place.
        engine::gRepeatCopy = base;
    }
}

}  // namespace

// Goes through the nodes twice, since the count stands in the header ahead of the elements. The
// test takes no arguments and has to find its element through gCursor, so the cursor is set before
// each call, and the test must answer alike in both passes or the count will not match the data.
uint32_t WriteJobBlockElements(ElementBlock* block, bool (*test)(), bool attributes) {
    engine::gCursor.block = block;
    uint32_t count = 0;
    for (void* node = block->first; node != nullptr; node = engine::NextNode(block->kind, node)) {
        engine::gCursor.node = node;
        if (test == nullptr || test()) ++count;
    }
    // No header is written for an empty result; the caller can add up the returned counts without
    // special cases.
    if (count == 0) return 0;
    // Polygons, and blocks whose aperture number is not a valid slot, are filed with D code 0.
    const int16_t dcode =
        block->kind == engine::kPolygonKind || !engine::IsApertureSlot(block->aperture)
            ? 0
            : engine::gApertureSlots[block->aperture].dcode;
    // The selected byte comes from gInsertionBank and not from the block, so a caller must set it
    // to the bank the block belongs to, as WriteJobElementSection does.
    WriteBlockHeader(count, dcode, FileKindOfElementKind(block->kind), block->layer,
                     static_cast<uint8_t>(engine::gInsertionBank));
    for (void* node = block->first; node != nullptr; node = engine::NextNode(block->kind, node)) {
        engine::gCursor.block = block;
        engine::gCursor.node = node;
        if (test != nullptr && !test()) continue;
        engine::gCurrentElement.kind = block->kind;
        // Fills gCurrentElement from the node under the cursor. WriteCurrentElement reads only
        // that register, so the kind, geometry and attribute must all be in place before it is
        // called.
        engine::LoadCursorElementShifted(block->kind);
        engine::gCurrentElement.attribute = *engine::AttributeWordOf(block->kind, node);
        WriteCurrentElement(block->kind, attributes);
    }
    return count;
}

void ReadJobElementSection(const JobElementReader& reader) {
    // File ids have meaning only within one element section; entries left from an earlier file
    // would tie unrelated repeats together.
    gJobStepRepeatIds.clear();
    engine::ClearApertureFlags(engine::kSlotMarked);
    const int8_t bank = engine::gInsertionBank;
    // SelectJobBlock changes gInsertionBank for every block it selects; this puts the caller's
    // bank back when the scope ends.
    struct RestoreBank {
        int8_t bank;
        ~RestoreBank() { engine::gInsertionBank = bank; }
    } restore{bank};
    ReadJobBlocks(reader);
    engine::gDestinationLayer = engine::NextLayerAfterData();
}

void WriteJobElementSection(uint8_t flags, engine::LayerTest filter) {
    if ((flags & kJobSaveNetInfo) != 0) {
        WriteJobTag(kJobElementsWithAttributesTag, 0x7FFFFFFF);
    } else {
        WriteJobByte(kJobElementsTag);
    }
    const int8_t bank = engine::gInsertionBank;
    for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
        // Layers are visited from 1 upwards, and a rejected layer is skipped in both banks.
        if (filter != nullptr && !filter(layer)) continue;
        for (int b = engine::kUnselectedBank; b <= engine::kSelectedBank; ++b) {
            // Set for the block headers, which record this bank as their selected byte; on
            // loading, that byte sends the elements back to the same bank.
            engine::gInsertionBank = static_cast<int8_t>(b);
            // Each top-level list starts from a fresh offset, the base on which spread-out repeats
            // build.
            engine::gRepeatCopy = engine::RepeatCopy();
            WriteJobBlockList(engine::gBanks[b][layer], flags);
        }
    }
    engine::gInsertionBank = bank;
    engine::gRepeatCopy = engine::RepeatCopy();
}

}  // namespace formats

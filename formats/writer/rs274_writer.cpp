#include "formats/writer/rs274_writer.h"

#include <string>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/files.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_callbacks.h"
#include "engine/job/element_enumerator.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/polygons/polygon.h"
#include "formats/channel/coded_channel.h"
#include "formats/writer/rs274_repeat_copies.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"

namespace formats {

namespace {

using namespace engine;

constexpr Point kNoPosition{0x7FFFFFFF, 0x7FFFFFFF};

enum Operation : uint8_t { kNoOperation = 0, kDraw = 1, kMove = 2, kFlash = 3 };

// The state of one write.
struct WriterState {
    bool extended = false;
    Point origin;
    int dcode = 0;  // the D code of the block being written
    uint8_t lastOperation = kNoOperation;
    Point last = kNoPosition;  // the last position written (absolute)
    bool g75Pending = true;
    bool clearPolarity = false;
    uint32_t pads = 0;
    uint32_t traces = 0;  // arcs included
    uint32_t arcs = 0;
    uint32_t polygons = 0;
    uint32_t polygonsLeftOut = 0;
};

WriterState gWriter;

void Put(const std::string& text) { PutCodedString(text.c_str()); }

std::string X(const Point& p) { return "X" + std::to_string(int64_t{p.x} - gWriter.origin.x); }
std::string Y(const Point& p) { return "Y" + std::to_string(int64_t{p.y} - gWriter.origin.y); }

// The coordinates that changed (all of them after a block change); true when
// any was written. withAperture writes the D code first after a block change.
bool Position(const Point& p, bool withAperture) {
    WriterState& w = gWriter;
    std::string text;
    if (w.lastOperation == kNoOperation) {
        if (withAperture) text = "D" + std::to_string(w.dcode) + "*";
        text += X(p) + Y(p);
    } else {
        if (p.x != w.last.x) text += X(p);
        if (p.y != w.last.y) text += Y(p);
    }
    w.last = p;
    const bool moved = text.find_first_of("XY") != std::string::npos;
    Put(text);
    return moved;
}

// A draw or move after its position: a repeated operation ends the block
// with '*' alone, a different one writes its code; nothing when the position
// did not change.
void Operate(uint8_t operation, bool moved) {
    WriterState& w = gWriter;
    if (moved) Put(operation == w.lastOperation ? "*" : "D" + std::to_string(operation) + "*");
    w.lastOperation = operation;
}

void DrawTo(const Point& p, bool withAperture) { Operate(kDraw, Position(p, withAperture)); }
void MoveTo(const Point& p, bool withAperture) { Operate(kMove, Position(p, withAperture)); }

void MultiQuadrantOnce() {
    if (!gWriter.g75Pending) return;
    gWriter.g75Pending = false;
    Put("G75*");
}

// An arc from the current position (its start) to end about the centre.
void ArcTo(const Point& end, const Point& centre, bool counterClockwise) {
    WriterState& w = gWriter;
    const Point start = w.last;
    std::string text = counterClockwise ? "G3" : "G2";
    if (end.x != start.x) text += X(end);
    if (end.y != start.y) text += Y(end);
    text += "I" + std::to_string(int64_t{centre.x} - start.x) + "J" +
            std::to_string(int64_t{centre.y} - start.y) + "D1*G1*";
    Put(text);
    w.last = end;
    w.lastOperation = kDraw;
}

// ---- Element writers ----------------------------------------------------------------------

void WritePad(const Point& at) {
    Position(at, true);
    Put("D3*");
    gWriter.lastOperation = kFlash;
    ++gWriter.pads;
}

void WriteTrace(const Segment& s) {
    if (!s.HasLength()) return;
    const Point start = s.Start();
    const Point end = s.End();
    if (end == gWriter.last) {
        DrawTo(start, true);
    } else if (start == gWriter.last) {
        DrawTo(end, true);
    } else {
        MoveTo(start, true);
        DrawTo(end, true);
    }
    ++gWriter.traces;
}

void WriteArc(const ArcRecord& arc) {
    MultiQuadrantOnce();
    const Point start = arc.centre + arc.start;
    const Point end = arc.centre + arc.end;
    MoveTo(start, true);
    ArcTo(end, arc.centre, false);
    ++gWriter.traces;
    ++gWriter.arcs;
}

// One outline as a contour: a move to its first vertex, then its edges.
void WriteContour(const Outline& outline) {
    if (outline.VertexCount() < 2) return;
    const Point first = outline.PointAt(0);
    if (gWriter.last != first || gWriter.lastOperation == kNoOperation) MoveTo(first, false);
    uint32_t index = 0;
    OutlineEdgeElement edge;
    for (;;) {
        const bool counterClockwise = outline.NextEdgeAsElement(edge, index);
        if (edge.kind == kArcKind) {
            MultiQuadrantOnce();
            const Point a = edge.arc.centre + edge.arc.start;
            const Point b = edge.arc.centre + edge.arc.end;
            ArcTo(counterClockwise ? a : b, edge.arc.centre, counterClockwise);
        } else {
            DrawTo(edge.segment.End(), false);
        }
        if (index == 0) break;
    }
    if (gWriter.last != first) DrawTo(first, false);
}

// A region: the boundary, then each hole joined to the boundary's first
// vertex by a cut-in, so that one contour holds them all.
void WritePolygon(const Polygon* polygon) {
    if (!gWriter.extended) {
        ++gWriter.polygonsLeftOut;
        return;
    }
    if (polygon->first == nullptr) return;
    Put("G36*");
    gWriter.lastOperation = kNoOperation;
    WriteContour(*polygon->first);
    const Point start = polygon->first->PointAt(0);
    for (const Outline* hole = polygon->first->next; hole != nullptr; hole = hole->next) {
        if (hole->VertexCount() < 2) continue;
        DrawTo(hole->PointAt(0), false);
        WriteContour(*hole);
        DrawTo(start, false);
    }
    Put("G37*");
    gWriter.lastOperation = kNoOperation;
    ++gWriter.polygons;
}

// The block's aperture becomes the current D code; the next position is
// written in full.
void SelectBlock(const ElementBlock* block) {
    const ApertureSlot* slot =
        IsApertureSlot(block->aperture) ? ApertureSlotOf(block->aperture) : nullptr;
    gWriter.dcode = slot != nullptr ? slot->dcode : 0;
    gWriter.lastOperation = kNoOperation;
}

// The elements of one layer are collected as the walker visits them (each
// block's newest first) and written oldest first, so that a reader, which
// puts every new element in front, holds them in the order they are here.
// The walker passes step-and-repeat blocks by: their elements are written
// once per copy, moved by the copy's offset, where the block stands in the
// layer's list, copy after copy as they are met (never all held at once).
struct VisitedElement {
    const ElementBlock* block;
    const void* node;  // null: the copies of a step-and-repeat block go here
    Point offset;      // of the step-and-repeat copy; (0, 0) for a stored element
};
std::vector<VisitedElement> gLayerElements;  // as the walker visited them
std::vector<VisitedElement> gLayerOrder;     // in list order, repeat blocks in place

ApplyAction CollectElement() {
    gLayerElements.push_back(VisitedElement{gCursor.block, gCursor.node, Point{}});
    return ApplyAction::Keep;
}

// gLayerOrder: the walker's elements block by block as the lists hold them,
// each step-and-repeat block standing for its copies.
void OrderLayerElements(int32_t layer) {
    gLayerOrder.clear();
    std::size_t next = 0;
    ForEachWalkedBlock(layer, [&](const ElementBlock& block) {
        if (block.IsStepRepeat()) {
            gLayerOrder.push_back(VisitedElement{&block, nullptr, Point{}});
            return;
        }
        while (next < gLayerElements.size() && gLayerElements[next].block == &block) {
            gLayerOrder.push_back(gLayerElements[next++]);
        }
    });
    gLayerOrder.insert(gLayerOrder.end(),
                       gLayerElements.begin() + static_cast<std::ptrdiff_t>(next),
                       gLayerElements.end());
    gLayerElements.clear();
}

void WriteElement(uint8_t kind, const VisitedElement& e) {
    switch (kind) {
        case kPadKind: {
            const auto* pad = static_cast<const PadNode*>(e.node);
            WritePad(Point{pad->x, pad->y} + e.offset);
            break;
        }
        case kTraceKind:
            WriteTrace(static_cast<const TraceNode*>(e.node)->segment.Translated(e.offset));
            break;
        case kArcKind: {
            ArcRecord arc = static_cast<const ArcNode*>(e.node)->arc;
            arc.centre = arc.centre + e.offset;
            WriteArc(arc);
            break;
        }
        case kPolygonKind: {
            const auto* polygon = static_cast<const Polygon*>(e.node);
            if (e.offset == Point{}) {
                WritePolygon(polygon);
            } else {
                Polygon moved(*polygon);
                moved.Translate(e.offset);
                WritePolygon(&moved);
            }
            break;
        }
        default:
            break;
    }
}

void WriteLayerElements(int32_t layer) {
    if (gWriter.extended && IsLayerScratch(layer) != gWriter.clearPolarity) {
        gWriter.clearPolarity = !gWriter.clearPolarity;
        Put(gWriter.clearPolarity ? "%LPC*%" : "%LPD*%");
        gWriter.lastOperation = kNoOperation;
    }
    OrderLayerElements(layer);
    const ElementBlock* current = nullptr;
    const auto write = [&](const VisitedElement& e) {
        if (e.block != current) {
            current = e.block;
            SelectBlock(current);
        }
        WriteElement(current->kind, e);
    };
    for (auto it = gLayerOrder.rbegin(); it != gLayerOrder.rend(); ++it) {
        if (it->node != nullptr) {
            write(*it);
            continue;
        }
        ForEachRepeatCopyOldestFirst(
            *it->block, [&](const ElementBlock& block, const void* node, Point offset) {
                write(VisitedElement{&block, node, offset});
            });
    }
    gLayerOrder.clear();
}

// Before a layer its collection is emptied; after it the layer is written.
bool LayerPhase(int32_t layer, int phase) {
    if (phase == 0) {
        gLayerElements.clear();
    } else {
        WriteLayerElements(layer);
    }
    return true;
}

}  // namespace

bool CodedFileOutput::Open(const std::string& target) {
    if (!replacement_.Open(target, "wb")) return false;
    if (!OpenCodedChannel(replacement_.TemporaryPath().c_str(), "ab",
                          gOptions.gGerberInputCharCode(), false)) {
        replacement_.Abandon();
        return false;
    }
    return true;
}

bool CodedFileOutput::Close() { return CloseCodedChannel(); }

bool CodedFileOutput::Commit() { return replacement_.Commit(); }

void CodedFileOutput::Abandon() {
    CloseCodedChannel();
    replacement_.Abandon();
}

NumberFormat GerberOutputFormat() {
    return gMetricUnits ? NumberFormat{0x0F, 5, 5} : NumberFormat{0x0B, 4, 6};
}

void ResetRS274WriterState() {
    gWriter = WriterState{};
    gRoundLineAnswer = 0;
}

bool WriteGerberFile(bool interactive, const std::string& path, bool extended) {
    gLastError = 0;
    if (path.empty()) return false;
    const std::string target = platform::MakeAbsolutePath(path.c_str());
    if (interactive && platform::FileExists(target)) {
        gOverwriteAll = 0;
        if (!ConfirmOverwrite(path.c_str())) return false;
    }
    UpdateApplyRange();
    if (CountElementsToWalk(kMaxWrittenElements) > kMaxWrittenElements &&
        !AskContinuePrintf(kManyElementsQuestion,
                           static_cast<unsigned long long>(kMaxWrittenElements)))
        return false;
    CodedFileOutput output;
    if (!output.Open(target)) return ReportCantWrite(path.c_str());
    if (interactive) ShowStatus("Writing to '%s'", path.c_str());

    gWriter = WriterState{};
    gWriter.extended = extended;
    gWriter.origin = gCursorPos;
    const NumberFormat format = GerberOutputFormat();
    if (extended && !WriteRS274XHeader(&format, interactive)) {
        output.Abandon();
        return false;
    }
    gApplyLayerHook = LayerPhase;
    const ElementCallbacks callbacks{
        {CollectElement, CollectElement, CollectElement, CollectElement}};
    const bool walked = ApplyToVisibleElements(true, callbacks);
    gLayerElements.clear();
    gLayerElements.shrink_to_fit();
    gLayerOrder.clear();
    gLayerOrder.shrink_to_fit();
    if (!walked) {
        output.Abandon();
        return false;
    }
    if (gWriter.clearPolarity) Put("%LPD*%");
    Put("M02*");
    if (!output.Close()) {
        output.Abandon();
        return ReportError(5);
    }
    const WriterState w = gWriter;
    if (w.pads + w.traces + w.polygons == 0) {
        output.Abandon();
        if (w.polygonsLeftOut != 0)
            ShowWarning("%u polygons left out: RS-274-D cannot hold them", w.polygonsLeftOut);
        return ReportError(21);
    }
    if (!output.Commit()) return ReportError(5);
    if (w.polygonsLeftOut != 0)
        ShowWarning("%u polygons left out: RS-274-D cannot hold them", w.polygonsLeftOut);
    if (interactive) {
        ShowResult("%u traces (%u arcs) and %u pads written to '%s'", w.traces, w.arcs, w.pads,
                   path.c_str());
    }
    return true;
}

}  // namespace formats

/*
 * Rewrites the job in memory when its unit system changes between inch and metric.
 * ConvertExistingData compares the chosen unit index with the system in force, then sets a global
 * unit scale and point transform. The block lists, apertures, tools and settings are then
 * converted in place by helpers that take their factor from those globals, so a helper that runs
 * before they are set, or twice for one change, leaves wrong values.
 */
#include "formats/job/unit_conversion.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/element_edits.h"
#include "engine/job/step_repeat.h"
#include "engine/polygons/outline.h"
#include "formats/job/job_file.h"
#include "formats/job/job_file_hooks.h"

namespace formats {

using engine::ElementBlock;
using engine::gOptions;
using engine::Point;
using engine::Segment;

namespace {

// Options lengths (int32) that a unit change scales.
constexpr std::size_t kLengthOffsets[] = {32, 212, 216, 96, 64, 40, 44, 108, 72, 76, 240};
// Options lengths kept as doubles.
constexpr std::size_t kRealLengthOffsets[] = {372, 380};
// Options points.
constexpr std::size_t kPointOffsets[] = {88, 204};
// Ten int32 lengths in a row, the last at 132 + 4 * 9 = 168. The extra length at 184 does not
// adjoin them and so has its own offset.
constexpr std::size_t kOptionBlockOffset = 132;
constexpr int kOptionBlockLengths = 10;
constexpr std::size_t kOptionBlockExtra = 184;

void ScaleOptionLength(std::size_t offset) {
    int32_t v = gOptions.At<int32_t>(offset);
    engine::ScaleByUnitScale(&v);
    gOptions.At<int32_t>(offset) = v;
}

// A point takes 8 bytes, x first and y 4 bytes on. The point at 88 thus ends just before the
// length at 96, and the one at 204 just before the length at 212, so no value is scaled twice.
void TransformOptionPoint(std::size_t offset) {
    Point p{gOptions.At<int32_t>(offset), gOptions.At<int32_t>(offset + 4)};
    engine::gPointTransform(p);
    gOptions.At<int32_t>(offset) = p.x;
    gOptions.At<int32_t>(offset + 4) = p.y;
}

void TransformWorkspace() {
    auto w = gOptions.gWorkspace();
    Segment box{w.X1(), w.Y1(), w.X2(), w.Y2()};
    box.TransformBox();
    w.X1() = box.x1;
    w.Y1() = box.y1;
    w.X2() = box.x2;
    w.Y2() = box.y2;
}

// Converts the nodes of one block; returns how many were removed.
uint32_t ConvertBlockNodes(ElementBlock* block) {
    engine::NoteElementEdit();
    uint32_t removed = 0;
    void* previous = nullptr;
    void* node = block->first;
    while (node != nullptr) {
        // Fetched before the switch, because the node may be freed below.
        void* next = engine::NextNode(block->kind, node);
        bool keep = true;
        switch (block->kind) {
            case engine::kPadKind: {
                auto* pad = static_cast<engine::PadNode*>(node);
                Point p{pad->x, pad->y};
                engine::gPointTransform(p);
                pad->x = p.x;
                pad->y = p.y;
                break;
            }
            case engine::kTraceKind: {
                Segment& s = static_cast<engine::TraceNode*>(node)->segment;
                s.Transform();
                // Scaling by 100:254 can merge two ends: 1 unit apart becomes 0.39 before
                // rounding. Such a trace is dropped.
                keep = s.x1 != s.x2 || s.y1 != s.y2;
                break;
            }
            case engine::kArcKind:
                keep = static_cast<engine::ArcNode*>(node)->arc.Transform();
                break;
            case engine::kPolygonKind:
                static_cast<engine::Polygon*>(node)->ForEachOutline([](engine::Outline& o) {
                    // The order matters: scaling leaves the old box in place and can make
                    // neighbouring vertices equal, so the bounds are computed last, from the
                    // cleaned vertices. A polygon itself is never removed here.
                    ScaleOutlineByUnitScale(o);
                    o.RemoveRepeatedVertices();
                    o.UpdateBounds();
                });
                break;
            default:
                break;
        }
        if (keep) {
            previous = node;
        } else {
            // With no kept node so far, the removed node is the head of the list. previous stays
            // where it is, so a run of removed nodes is unlinked one by one.
            if (previous == nullptr) {
                block->first = next;
            } else {
                engine::SetNextNode(block->kind, previous, next);
            }
            engine::FreeElementNode(node, block->kind);
            ++removed;
        }
        node = next;
    }
    return removed;
}

}  // namespace

void ScaleOutlineByUnitScale(engine::Outline& outline) {
    const Segment box = outline.box;
    outline.ApplyScalingTransform();
    outline.box = box;
}

void ConvertBlockListUnits(ElementBlock** list) {
    // link is the address of the pointer that leads to the current block. Removing a block
    // overwrites that pointer and leaves link in place, so the head needs no special case.
    ElementBlock** link = list;
    while (*link != nullptr) {
        ElementBlock* block = *link;
        if (block->IsStepRepeat()) {
            engine::StepRepeatBlock* repeat = block->Repeat();
            if (repeat != nullptr) {
                {
                    engine::ScopedStepRepeatLevel level(repeat->level);
                    ConvertBlockListUnits(&repeat->nested);
                }
                // A repeat whose nested list came out empty has nothing left to repeat and falls
                // through to FreeBlock, as does a block without repeat data.
                if (repeat->nested != nullptr) {
                    Point step{repeat->level.stepX, repeat->level.stepY};
                    engine::gPointTransform(step);
                    repeat->level.stepX = step.x;
                    repeat->level.stepY = step.y;
                    link = &block->next;
                    continue;
                }
            }
            *link = engine::FreeBlock(block);
            continue;
        }
        const uint32_t removed = ConvertBlockNodes(block);
        // The counts are corrected while the block still exists, since it may be deleted just
        // below.
        if (removed != 0) {
            engine::ElementCounter counter;
            counter.Bind(*block);
            counter.Subtract(removed);
        }
        engine::RecomputeBlockBox(block);
        if (block->first == nullptr) {
            *link = engine::DeleteBlockRecord(block);
            continue;
        }
        link = &block->next;
    }
}

int ConvertAperturesAndTools() {
    int failed = 0;
    engine::DCodeIterator it = engine::DCodeIterator::StartAt(0);
    while (it.Next()) {
        if (!engine::ScaleApertureSlot(it.current)) ++failed;
    }
    for (int tool = 1; tool <= engine::kToolCount; ++tool) {
        // Scaled as a double and rounded once: at 254:100 a size of 100 becomes 254. The clamp
        // keeps the result within 0 and kCoordinateLimit before the cast to unsigned.
        const double scaled = engine::ToolSizes[tool] * engine::gUnitScale.factor;
        engine::ToolSizes[tool] = static_cast<uint32_t>(
            std::clamp(engine::RoundToInt32(scaled), 0, engine::kCoordinateLimit));
    }
    // A separate pass, so that all tool sizes are already in the new unit when the first one is
    // applied.
    for (int tool = engine::kToolCount; tool >= 1; --tool) engine::ApplyToolSize(tool);
    return failed;
}

void ScaleOptionBlock(bool withExtra) {
    for (int i = 0; i < kOptionBlockLengths; ++i) ScaleOptionLength(kOptionBlockOffset + 4 * i);
    if (withExtra) ScaleOptionLength(kOptionBlockExtra);
}

void ConvertSettingsUnits() {
    for (std::size_t offset : kLengthOffsets) ScaleOptionLength(offset);
    engine::ScaleByUnitScale(&gJobSpareValues[0]);
    ConvertDialogLengthsHook();
    for (std::size_t offset : kRealLengthOffsets) {
        gOptions.At<double>(offset) = gOptions.At<double>(offset) * engine::gUnitScale.factor;
    }
    ScaleOptionBlock(true);
    engine::gPointTransform(engine::gCursorPos);
    engine::gPointTransform(engine::gMarkedPos);
    engine::gPointTransform(engine::gViewCentre);
    for (std::size_t offset : kPointOffsets) TransformOptionPoint(offset);
    ConvertToolPointsHook();
    engine::gFrame.TransformBox();
    TransformWorkspace();
    gDefaultWorkspace.TransformBox();
}

void ConvertExistingData(bool ask) {
    // Unit indexes 0 and 1 are inch, 2 and 3 metric. A change within one system, such as 0 to 1,
    // needs no conversion.
    const bool metric = engine::CurrentUnitIndex() >= 2;
    if (metric == (engine::gMetricUnits != 0)) {
        engine::ApplyUnitSystem();
        return;
    }
    if (ask && engine::gHighestLayerShown != 0 &&
        !engine::AskYesNoQuestion("Convert existing data")) {
        // ApplyUnitSystem has not run yet, so both globals still describe the previous unit and
        // the old index can be rebuilt from them: metric with 1000000 units per user unit gives 2,
        // any other metric value 3.
        const bool fine = engine::gUnitsPerUserUnit == 1000000.0;
        gOptions.gUnitIndex() =
            static_cast<int8_t>(engine::gMetricUnits != 0 ? (fine ? 2 : 3) : (fine ? 0 : 1));
        return;
    }
    JobScaleKeeper keep;
    if (engine::gRedrawPending == 0) ShowCursorOverlaysHook(false);
    engine::SuspendDrawing(true);
    // Scale and point transform must be in place before the first list is converted, because every
    // step below reads them.
    engine::SetUnitConversion(true, metric);
    engine::SetPointTransform(engine::ScalePointByUnitScale);
    engine::ApplyUnitSystem();
    for (int bank = engine::kUnselectedBank; bank <= engine::kSelectedBank; ++bank) {
        for (int layer = engine::gHighestLayer[bank]; layer >= 1; --layer) {
            ConvertBlockListUnits(&engine::gBanks[bank][layer]);
        }
    }
    // Runs after both banks are converted, when traces, arcs and whole blocks may have gone.
    engine::RescanSelectionBanks();
    if (engine::gHighestLayerShown != 0) engine::gRedrawPending = 1;
    ConvertAperturesAndTools();
    ConvertSettingsUnits();
    UpdateBaseScaleHook();
    engine::SuspendDrawing(false);
    // With a layer shown, a redraw is now pending and the overlays are not brought back here.
    if (engine::gRedrawPending == 0) ShowCursorOverlaysHook(true);
}

}  // namespace formats

/*
 * Rotates, mirrors and scales the visible selection about a common centre. A run settles the
 * centre, checks that the corners of the selection's box stay in the coordinate range, installs a
 * point transform and then walks the selection inside an undo step. For each block the filter in
 * gApplyBlockFilter picks the aperture and leaves its slot in gLastDefinedSlot; the callback for
 * the element's kind then changes the element and files it under that slot. Filters cannot end the
 * walk themselves: they set gStopWalk, and the next callback answers Stop. What could not be
 * carried over is counted and reported in one warning at the end.
 */
#include "app/commands/transform_selection.h"

#include <cmath>
#include <string>

#include "app/commands/move_copy_selection.h"
#include "app/dialogs/transform_center_dialog.h"
#include "app/dialogs/value_entry.h"
#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/shape_recognition.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_selection.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "engine/polygons/polygon.h"
#include "platform/ui/dialog.h"

namespace app {

using engine::ApplyAction;
using engine::ElementBlock;
using engine::Point;
using engine::Segment;

double gRotateAngle = 90.0;
double gScaleFactorX = 1.0;
double gScaleFactorY = 1.0;
// Set by SetTransformCentre at the start of a run; the range check and ScaleAboutCentre both
// measure from it.
Point gTransformCentre;

namespace {

inline constexpr uint8_t kAboutCursorBit = 0x01;
inline constexpr uint8_t kScaleDCodesBit = 0x02;
inline constexpr uint16_t kSlotTransformed = 0x0002;  // changed in place by this run
inline constexpr double kCoordinateLimit = 1e9;
inline constexpr int kCannotRotateError = 79;
inline constexpr int kPlottingAreaError = 4;

// Every element of the job takes part: nothing unselected, every layer with
// data visible.
bool gAllDataSelected = false;
// The walk must end at the next element (a refused aperture or question).
bool gStopWalk = false;
// Arcs, traces and polygons the transform could not carry, counted for the warning.
uint32_t gKeptArcs = 0;
uint32_t gKeptPolygons = 0;
uint32_t gCollapsedTraces = 0;
engine::PointD gScaleFactors{1.0, 1.0};

// Decides whether apertures may be changed in place. That is possible only when no unselected or
// hidden element could be using the same slot and change its look along with the selection.
bool AllDataSelected() {
    if (engine::gHighestLayer[engine::kUnselectedBank] != 0) return false;
    for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
        if (engine::LayerHasElements(layer) && !engine::IsLayerVisible(layer)) return false;
    }
    return true;
}

void ResetRunCounts() {
    gStopWalk = false;
    gKeptArcs = 0;
    gKeptPolygons = 0;
    gCollapsedTraces = 0;
}

// What the transform left alone or removed, in one warning.
void WarnAboutLeftovers(const char* verb) {
    std::string text;
    if (gKeptArcs != 0)
        text += engine::FormatText("%u arc(s) could not be %s and were left as they were",
                                   gKeptArcs, verb);
    if (gKeptPolygons != 0) {
        if (!text.empty()) text += "; ";
        text += engine::FormatText("%u polygon(s) could not be %s and were left as they were",
                                   gKeptPolygons, verb);
    }
    if (gCollapsedTraces != 0) {
        if (!text.empty()) text += "; ";
        text += engine::FormatText("%u trace(s) became a single point and were deleted",
                                   gCollapsedTraces);
    }
    if (!text.empty()) engine::ShowWarning("%s", text.c_str());
}

// ---- Point transforms -------------------------------------------------------------------

void ScaleAboutCentre(Point& p) {
    // Only the offset from the centre is scaled: with the centre at 1000 and a factor of 1.5, a
    // point at 3000 goes to 1000 + 2000 * 1.5 = 4000.
    Point d = p - gTransformCentre;
    d.ScaleXY(gScaleFactors);
    p = d + gTransformCentre;
}

// The box of the selected elements of the visible layers, grown by their apertures.
bool SelectionExtent(Segment& box) {
    // The extent is gathered by a walk of its own, which takes over gApplyBlockFilter. A caller
    // has to install its own filter after this call, not before.
    engine::gExtentBox.SetEmpty();
    engine::gApplyBlockFilter = GrowByBlockAperture;
    const bool ok = engine::ApplyToVisibleSelection(&kExtentCallbacks);
    box = engine::gExtentBox;
    return ok && box.IsNormalized();
}

// The images of the box's corners under the map stay within the coordinate
// range; the refusal is error 4 with what was asked.
template <typename Map>
bool CornersStayInRange(Map&& map, const char* what) {
    Segment box;
    // With nothing to measure there is nothing that could leave the range.
    if (!SelectionExtent(box)) return true;
    const double xs[2] = {static_cast<double>(box.x1), static_cast<double>(box.x2)};
    const double ys[2] = {static_cast<double>(box.y1), static_cast<double>(box.y2)};
    // The four corners are enough: the maps are linear, so the image of the box lies within the
    // images of its corners.
    for (double x : xs) {
        for (double y : ys) {
            double px = x - gTransformCentre.x;
            double py = y - gTransformCentre.y;
            map(px, py);
            px += gTransformCentre.x;
            py += gTransformCentre.y;
            // Written as a negated test so that a NaN, for which every comparison is false, is
            // refused as well.
            if (!(std::fabs(px) <= kCoordinateLimit && std::fabs(py) <= kCoordinateLimit)) {
                engine::ReportError(kPlottingAreaError, what);
                return false;
            }
        }
    }
    return true;
}

// Reads gElementTransform, so the rotation or mirror must have been set before. At 90 degrees an
// offset of (1000, 0) becomes (0, 1000); rx is kept apart because the new y still needs the old x.
bool RotationStaysInRange() {
    const engine::ElementTransform t = engine::gElementTransform;
    const double a = t.degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return CornersStayInRange(
        [&](double& x, double& y) {
            if (t.mirror == engine::MirrorAxis::X) x = -x;
            if (t.mirror == engine::MirrorAxis::Y) y = -y;
            const double rx = x * c - y * s;
            y = x * s + y * c;
            x = rx;
        },
        t.IsMirror() ? "mirror" : "rotate");
}

// ---- Apertures ------------------------------------------------------------------------------

// The shape under the bare rotation or mirror of gElementTransform.
bool TransformApertureShape(engine::ApertureShape& shape) {
    // Below 4 the rotation is a whole number of quarter turns; other values mean an angle in
    // between, which most standard shapes can express only as a custom shape.
    const bool quarterTurns = engine::gRotationQuarterTurns < 4;
    const uint8_t type = shape.RealType();
    if (!quarterTurns) {
        if (type == engine::kTargetShape) return true;
        if (type != engine::kThermalShape && type != engine::kCustomShape &&
            !engine::ConvertShapeToCustom(&shape))
            return false;
    }
    // A transform that reports no change counts as a failure, unless the shape looks the same
    // after a quarter turn or is a target.
    const bool changed = shape.Transform();
    if (!changed && !engine::ShapeTypeHas(shape.RealType(), engine::kQuarterTurnSymmetric) &&
        shape.RealType() != engine::kTargetShape)
        return false;
    // A shape turned as a custom one may match a standard shape again, so it is offered for
    // recognition.
    if (!quarterTurns && shape.RealType() == engine::kCustomShape)
        engine::RecognizeStandardShape(&shape);
    return true;
}

// The slot's shape changed in place, its old shape kept in the open undo step.
bool TransformSlotInPlace(int slotIndex) {
    engine::ApertureSlot* slot = engine::ApertureSlotOf(slotIndex);
    // Several blocks can share one slot. Without the flag the second block would turn the shape
    // again, and 90 degrees would become 180.
    if ((slot->flags & kSlotTransformed) != 0) return true;
    slot->flags |= kSlotTransformed;
    engine::SaveApertureShapeForUndo(slotIndex);
    return TransformApertureShape(slot->shape);
}

// An aperture equal to the transformed shape, found or created; its slot in
// gLastDefinedSlot.
bool FindTransformedAperture(int slotIndex, bool (*transform)(engine::ApertureShape&)) {
    // The transform works on a copy of the slot, so that unselected elements drawn with the
    // original keep their shape.
    engine::ApertureSlot* slot = engine::ApertureSlotOf(slotIndex);
    return slot->ModifyCopy([&](engine::ApertureSlot& copy, engine::ApertureSlot&) {
        if (!transform(copy.shape)) return false;
        return engine::FindOrCreateAperture(nullptr, &copy.shape, engine::kFindAnyElseNextFree, 10,
                                            false);
    });
}

// The aperture the block's elements take after the rotation or mirror, in
// gLastDefinedSlot; false skips the block (traces that cannot turn).
bool PrepareBlockAperture(ElementBlock* block) {
    // The block's own slot is the default that the early returns below rely on.
    engine::gLastDefinedSlot = block->aperture;
    // Polygons need no aperture. After a stop the block is let through, so that its first callback
    // can end the walk.
    if (block->kind == engine::kPolygonKind || gStopWalk) return true;
    const int slot = block->aperture;
    const uint8_t flags = engine::ShapeFlagsOf(engine::BlockApertureShape(*block).RealType());
    if ((flags & engine::kFullySymmetric) != 0) return true;
    const uint8_t turns = engine::gRotationQuarterTurns;
    const bool line = block->kind == engine::kTraceKind || block->kind == engine::kArcKind;
    // At quarter turns a symmetric shape needs no change, and traces and arcs also keep their
    // aperture at 0 or 2 quarter turns. At 180 degrees a trace therefore keeps its D code, while a
    // pad with an unsymmetric shape goes on to get a turned one.
    if (turns < 4) {
        if ((flags & engine::kQuarterTurnSymmetric) != 0) return true;
        if (line && turns % 2 == 0) return true;
    } else if (line) {
        const std::string question =
            engine::FormatText("Traces drawn with D%d cannot be rotated (shape must be C)",
                               engine::ApertureSlotOf(slot)->dcode);
        // Going on skips this block, whose traces or arcs then stay where they are; declining ends
        // the whole walk.
        if (!engine::AskContinueOnce(question.c_str(), 1)) {
            gStopWalk = true;
            return true;
        }
        return false;
    }
    // Shapes are turned about their own origin, so the bare rotation replaces the one with the
    // translation while the aperture is made. The saved state brings the full transform back for
    // the points of the elements.
    engine::SavedTransformState keep;
    engine::SetPointTransform(engine::gRotateTransform);
    const bool ok = gAllDataSelected ? TransformSlotInPlace(slot)
                                     : FindTransformedAperture(slot, TransformApertureShape);
    if (gAllDataSelected) engine::gLastDefinedSlot = slot;
    if (!ok) {
        engine::ReportError(kCannotRotateError, engine::ApertureSlotOf(slot)->dcode);
        gStopWalk = true;
    }
    return true;
}

// Gives Scale the form of a plain function, which FindTransformedAperture takes. The factor comes
// from gUnitScale, set by ScaleSelection.
bool ScaleShape(engine::ApertureShape& shape) { return shape.Scale(); }

// The aperture the block's elements take after Scale with Scale D Codes.
bool PrepareScaledAperture(ElementBlock* block) {
    // There is no shortcut for symmetric shapes as in PrepareBlockAperture, since scaling changes
    // the size of a round shape too.
    engine::gLastDefinedSlot = block->aperture;
    if (block->kind == engine::kPolygonKind || gStopWalk) return true;
    const int slot = block->aperture;
    bool ok = true;
    if (gAllDataSelected) {
        engine::ApertureSlot* s = engine::ApertureSlotOf(slot);
        // The flag keeps a slot shared by several blocks from being scaled twice: a factor of 2
        // would end up as 4.
        if ((s->flags & kSlotTransformed) == 0) {
            s->flags |= kSlotTransformed;
            engine::SaveApertureShapeForUndo(slot);
            ok = s->shape.Scale();
        }
    } else {
        ok = FindTransformedAperture(slot, ScaleShape);
    }
    if (!ok) {
        engine::ReportError(75, engine::ApertureSlotOf(slot)->dcode);
        gStopWalk = true;
    }
    return true;
}

// Needed even though the aperture stays: Refiled reads gLastDefinedSlot, which would otherwise
// still name the slot of an earlier block.
bool KeepBlockAperture(ElementBlock* block) {
    engine::gLastDefinedSlot = block->aperture;
    return true;
}

// ---- Element callbacks ------------------------------------------------------------------------

// The walked element's original for undo, the aperture prepared for its block.
ApplyAction Refiled() {
    // Refile files the element under the aperture named here; a polygon has none to set.
    if (engine::gCurrentElement.kind != engine::kPolygonKind)
        engine::gCurrentElement.aperture = static_cast<uint32_t>(engine::gLastDefinedSlot);
    return ApplyAction::Refile;
}

ApplyAction TransformPad() {
    if (gStopWalk) return ApplyAction::Stop;
    // Saved before the node is written to, since undo needs the old position.
    engine::SaveElementForUndo();
    auto* pad = static_cast<engine::PadNode*>(engine::gCursor.node);
    Point p{pad->x, pad->y};
    engine::gPointTransform(p);
    pad->x = p.x;
    pad->y = p.y;
    return Refiled();
}

ApplyAction TransformTrace() {
    if (gStopWalk) return ApplyAction::Stop;
    engine::SaveElementForUndo();
    static_cast<engine::TraceNode*>(engine::gCursor.node)->segment.Transform();
    return Refiled();
}

ApplyAction ScaleTrace() {
    if (gStopWalk) return ApplyAction::Stop;
    auto* node = static_cast<engine::TraceNode*>(engine::gCursor.node);
    // Worked out on a copy, because a small factor can bring both ends onto the same point. Such a
    // trace is deleted with its original still in the node for undo.
    Segment s = node->segment;
    s.Transform();
    if (!s.HasLength()) {
        ++gCollapsedTraces;
        return ApplyAction::DeleteWithUndo;
    }
    engine::SaveElementForUndo();
    node->segment = s;
    return Refiled();
}

// An arc transformed and refitted on a copy; one that no longer fits stays.
ApplyAction TransformArcCopy(bool mirror) {
    if (gStopWalk) return ApplyAction::Stop;
    auto* node = static_cast<engine::ArcNode*>(engine::gCursor.node);
    engine::ArcRecord arc = node->arc;
    // A mirror reverses the turning sense; arcs always run clockwise.
    if (mirror) std::swap(arc.start, arc.end);
    // Unequal scale factors, for example, turn a circular arc into part of an ellipse. The node
    // has not been touched at this point, so Keep leaves the arc exactly as it was, with nothing
    // saved for undo.
    if (!arc.Transform()) {
        ++gKeptArcs;
        return ApplyAction::Keep;
    }
    engine::SaveElementForUndo();
    node->arc = arc;
    return Refiled();
}

// Serves scaling as well, where the ends are not swapped either.
ApplyAction RotateArc() { return TransformArcCopy(false); }
ApplyAction MirrorArc() { return TransformArcCopy(true); }

// The polygon's outlines changed by op on a copy first; a polygon whose
// outlines collapse stays as it was.
template <typename Op>
ApplyAction TransformPolygon(Op&& op) {
    if (gStopWalk) return ApplyAction::Stop;
    auto* polygon = static_cast<engine::Polygon*>(engine::gCursor.node);
    engine::Polygon copy(*polygon);
    bool ok = true;
    // op stands before ok in the expression, so it runs on every outline even after one has
    // failed.
    copy.ForEachOutline([&](engine::Outline& o) { ok = op(o) && ok; });
    if (!ok) {
        ++gKeptPolygons;
        return ApplyAction::Keep;
    }
    engine::SaveElementForUndo();
    // The link belongs to the list the polygon hangs in, not to its shape. It is put aside so that
    // the assignment cannot break the list.
    engine::Polygon* next = polygon->next;
    *polygon = copy;
    polygon->next = next;
    return ApplyAction::Refile;
}

ApplyAction MirrorPolygon() {
    return TransformPolygon([](engine::Outline& o) {
        o.ApplyMirrorTransform();
        return true;
    });
}

// The bounds are updated after the points they are taken from.
ApplyAction RotatePolygonQuarter() {
    return TransformPolygon([](engine::Outline& o) {
        o.ApplyPointTransform();
        o.UpdateBounds();
        return true;
    });
}

ApplyAction RebuildPolygon() {
    return TransformPolygon([](engine::Outline& o) { return o.TransformRebuild(); });
}

// A uniform scaling keeps circles circles: arcs stay as they are, their radii scaled.
ApplyAction ScalePolygon() {
    // The factors must be exactly equal: 2 x 2 goes this way, 2 x 1 through the rebuild. An
    // outline left with fewer than two vertices counts as collapsed, and the polygon is kept
    // unscaled.
    if (gScaleFactors.x == gScaleFactors.y) {
        return TransformPolygon([](engine::Outline& o) {
            o.ApplyScalingTransform();
            return o.VertexCount() >= 2;
        });
    }
    return RebuildPolygon();
}

// The entries of each table stand in the order pad, trace, arc, polygon.
const engine::ElementCallbacks kRotateQuarterCallbacks{
    {TransformPad, TransformTrace, RotateArc, RotatePolygonQuarter}};
const engine::ElementCallbacks kRotateAnyCallbacks{
    {TransformPad, TransformTrace, RotateArc, RebuildPolygon}};
const engine::ElementCallbacks kMirrorCallbacks{
    {TransformPad, TransformTrace, MirrorArc, MirrorPolygon}};
const engine::ElementCallbacks kScaleCallbacks{{TransformPad, ScaleTrace, RotateArc, ScalePolygon}};

uint8_t TransformOptions() { return engine::gOptions.gTransformOptions(); }

}  // namespace

int AskTransformCenter(const char* verb) {
    CTransformCenter ask(verb);
    return ask.DoModal();
}

void RotateSelection() {
    CRealEntry ask("Degrees", &gRotateAngle, nullptr, nullptr);
    if (ask.DoModal() == ui::IDOK) ApplyRotation();
}

void ApplyRotation() {
    engine::SavedTransformState keep;
    engine::SetRotation(gRotateAngle);
    // An angle that moves nothing ends here, before an undo step is opened.
    if (engine::gElementTransform.IsIdentity()) return;
    TransformSelection(false);
}

// Horizontal negates x about the centre: with the centre at 1000, a point at 3000 goes to -1000.
void MirrorSelection(bool horizontal) {
    engine::SavedTransformState keep;
    engine::SetMirror(horizontal ? engine::MirrorAxis::X : engine::MirrorAxis::Y);
    TransformSelection(true);
}

// Without a usable extent the cursor position serves as the centre.
Point SelectionCentre() {
    Segment box;
    if (SelectionExtent(box)) return box.Midpoint();
    return engine::gCursorPos;
}

Point SetTransformCentre() {
    // The marks of the last run must go, or TransformSlotInPlace and PrepareScaledAperture would
    // take their slots for already done.
    engine::ClearAllApertureFlags();
    gTransformCentre =
        (TransformOptions() & kAboutCursorBit) != 0 ? engine::gCursorPos : SelectionCentre();
    return gTransformCentre;
}

// The caller sets the rotation or mirror first and keeps the former transform state. False means
// that the range check refused or that the walk was stopped.
bool TransformSelection(bool mirror) {
    engine::AskContinueOnce(nullptr, 0);
    ResetRunCounts();
    const Point centre = SetTransformCentre();
    if (!RotationStaysInRange()) return false;
    // The translation brings the centre back to itself after the bare rotation. At 90 degrees a
    // centre of (1000, 0) turns to (0, 1000); the translation is then (1000, -1000), which leads
    // back to (1000, 0).
    Point turned = centre;
    engine::gRotateTransform(turned);
    engine::gTranslation = centre - turned;
    engine::SetPointTransform(engine::RotateAndTranslate);
    const engine::ElementCallbacks& callbacks = mirror ? kMirrorCallbacks
                                                : engine::gRotationQuarterTurns < 4
                                                    ? kRotateQuarterCallbacks
                                                    : kRotateAnyCallbacks;
    engine::WaitCursorScope wait;
    engine::SuspendDrawing(true);
    // Settled before the walk, because the block filter relies on one answer for the whole run.
    gAllDataSelected = AllDataSelected();
    engine::BracketUndoStep(true);
    // Installed only now, since finding the centre and checking the range both use the filter for
    // their extent walks.
    engine::gApplyBlockFilter = PrepareBlockAperture;
    const bool ok = engine::ApplyToVisibleSelection(&callbacks) && !gStopWalk;
    if (ok) {
        std::string text = engine::FormatCountPhrase(mirror ? "mirrored" : "rotated",
                                                     engine::gApplyCount, "element");
        if (engine::gNewDCodeCount != 0)
            text += engine::FormatText(". %u new D Code(s) created", engine::gNewDCodeCount);
        engine::ShowStatus("%s", text.c_str());
    }
    // What was transformed before a stop stays transformed, within the step.
    engine::MergeStagingBanksAndRedraw();
    engine::BracketUndoStep(false);
    engine::SuspendDrawing(false);
    engine::NoteDocumentChange(engine::gRedrawPending != 0, false);
    WarnAboutLeftovers(mirror ? "mirrored" : "rotated");
    return ok;
}

void ScaleSelectionCommand() {
    CScaleDimensions ask(gScaleFactorX, gScaleFactorY);
    if (ask.DoModal() != ui::IDOK) return;
    gScaleFactorX = ask.factorX;
    gScaleFactorY = ask.factorY;
    ScaleSelection();
}

void ScaleSelection() {
    engine::SavedTransformState keep;
    ResetRunCounts();
    gScaleFactors = engine::PointD{gScaleFactorX, gScaleFactorY};
    SetTransformCentre();
    const std::string what = engine::FormatText("scale %g x %g", gScaleFactorX, gScaleFactorY);
    // Checked before the unit ratio is changed and the undo step opened, so a refusal has nothing
    // to take back.
    if (!CornersStayInRange(
            [](double& x, double& y) {
                x *= gScaleFactorX;
                y *= gScaleFactorY;
            },
            what.c_str()))
        return;
    const bool scaleDCodes = (TransformOptions() & kScaleDCodesBit) != 0;
    // Apertures take the smaller factor; the unit ratio is borrowed for it.
    const engine::ScaleRatio unitScale = engine::gUnitScale;
    // Scaling by 2 x 0.5 thus shrinks the apertures by 0.5. The saved ratio has to be put back
    // after the walk whether it finished or not, so no return may be placed between here and
    // there.
    engine::gUnitScale.SetFactor(std::min(gScaleFactorX, gScaleFactorY));
    gAllDataSelected = AllDataSelected();
    engine::SetPointTransform(ScaleAboutCentre);
    engine::BracketUndoStep(true);
    engine::gApplyBlockFilter = scaleDCodes ? PrepareScaledAperture : KeepBlockAperture;
    const bool walked = engine::ApplyToVisibleSelection(&kScaleCallbacks) && !gStopWalk;
    const bool merged = engine::CommitApplyRun(walked);
    engine::BracketUndoStep(false);
    engine::gUnitScale = unitScale;
    if (walked) {
        engine::ReportApplyCount("scaled");
        // A run that changed nothing leaves a redraw that was already pending in place.
        engine::gRedrawPending = engine::gApplyCount > 0 ? 1 : engine::gRedrawPending;
    }
    engine::NoteDocumentChange(merged, true);
    WarnAboutLeftovers("scaled");
}

void ResetTransformSelectionState() {
    gRotateAngle = 90.0;
    gScaleFactorX = 1.0;
    gScaleFactorY = 1.0;
    gTransformCentre = Point{};
    gAllDataSelected = false;
    gScaleFactors = engine::PointD{1.0, 1.0};
    ResetRunCounts();
}

}  // namespace app

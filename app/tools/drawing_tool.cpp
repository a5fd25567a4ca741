/*
 * Turns clicks at the snapped cursor into strokes of the rubber band, and finished strokes into
 * elements of the job. DrawToolClick is the entry: with no stroke running it starts one, otherwise
 * the running stroke picks the handler. The handlers fill gDrawElement for a single element, or
 * gDrawSource as the template for the legs of a path, and these registers carry the state from the
 * first click to the last. New elements are staged first and then merged inside an undo step; when
 * an insertion fails the staging banks are emptied. BreakTraceAtPoint takes the same route with a
 * path of two legs, but without a stroke.
 */
#include "app/tools/drawing_tool.h"

#include <new>
#include <vector>

#include "app/tools/pad_edge.h"
#include "app/tools/rubber_band.h"
#include "app/tools/tool_picks.h"
#include "display/grid.h"
#include "display/pan.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/clip.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"

namespace app {

engine::ElementRegister gDrawElement;
engine::ElementRegister gDrawSource;
engine::ElementRegister gDrawPieces[5];
int gDrawPieceCount = 0;
bool gArcPreviewValid = false;
engine::LineEquation gChordBisector;
bool gBreakFirstPiece = false;

namespace {

using engine::Point;
using engine::Segment;

constexpr int kLayerNotVisibleError = 53;
constexpr int kNoTraceError = 76;
constexpr int kDrawnElementEvent = 42;

// The 90-degree elbow's source was turned round so that its first end is the lower.
bool gSourceReversed = false;

// One undo step around an edit, closed however the edit is left.
class UndoStepScope {
  public:
    UndoStepScope() { engine::BracketUndoStep(true); }
    ~UndoStepScope() { engine::BracketUndoStep(false); }
    // A copy would close the same step a second time when it is destroyed.
    UndoStepScope(const UndoStepScope&) = delete;
    UndoStepScope& operator=(const UndoStepScope&) = delete;
};

// The slot of the current D code (the first D code's when there is none).
std::uint32_t CurrentApertureSlot() {
    const int entry = engine::gCurrentDCodeEntry;
    if (entry < 0 || entry >= engine::gDCodeCount) return 0;
    return static_cast<std::uint32_t>(
        engine::gDCodeDirectory[static_cast<std::size_t>(entry)].slot);
}

bool IsOnStart() { return engine::gCursorPos == gRubberBand.start; }

// The trace or arc nearest the point, into gDrawSource; point receives the picked point.
bool PickTraceAt(Point* point) { return PickTraceForTool(gDrawSource, point); }

// Nothing of a failed insertion stays staged.
void DropStaged() { engine::DiscardStagingBanks(); }

// Every leg of path from the last to the first, skipping legs of no length,
// as a copy of gDrawSource: the first leg into the selection's staging bank
// when a break asks for it, else on the active layers (spread) or the
// source's layer. False at the first insertion that failed.
bool InsertPathPieces(bool spread, const std::vector<Point>& path) {
    gDrawPieceCount = 0;
    // For the path (0, 0), (30, 0), (100, 0) the first round makes (30, 0)-(100, 0) and the second
    // (0, 0)-(30, 0), so gDrawPieces[1] holds the last leg that has a length.
    for (std::size_t i = path.size(); i-- > 1;) {
        const Segment leg{path[i - 1].x, path[i - 1].y, path[i].x, path[i].y};
        if (!leg.HasLength()) continue;
        engine::ElementRegister piece = gDrawSource;
        piece.kind = engine::kTraceKind;
        piece.segment = leg;
        // The count is raised before it is used, so slot 0 stays free. Legs past the fourth are
        // still inserted, only not recorded.
        if (gDrawPieceCount < 4) gDrawPieces[++gDrawPieceCount] = piece;
        engine::NotifyEvent(kDrawnElementEvent);
        bool ok = false;
        // i == 1 is the leg that begins at path[0]. The bank selection is restored before the
        // result is tested, so a failure does not leave later insertions aimed at the selection's
        // bank.
        if (gBreakFirstPiece && i == 1) {
            const engine::BankSelection saved = engine::SaveBankSelection();
            engine::gInsertionBank = engine::kSelectedStagingBank;
            engine::gCurrentElement = piece;
            ok = engine::InsertCurrentElement();
            engine::RestoreBankSelection(saved);
        } else if (spread) {
            ok = AddElementToActiveLayers(&piece);
        } else {
            ok = engine::InsertElementStaged(piece);
        }
        if (!ok) return false;
    }
    return true;
}

// The source replaced by the path: the pieces staged, the source deleted
// with undo. Runs inside the caller's undo step.
bool ReplaceSourceByPath(const std::vector<Point>& path) {
    // The pieces come first, so a failure here leaves the source undeleted. When the deletion
    // fails, false makes the caller drop the pieces already staged.
    if (!InsertPathPieces(false, path)) return false;
    return engine::DeleteElementUndoable(gDrawSource);
}

// An elbow: the source replaced by the path, in one undo step.
void InsertElbow(const std::vector<Point>& path) {
    gRubberBand.EndStroke();
    bool ok = false;
    {
        // The inner block closes the undo step before the change is noted below, which is why ok
        // is declared outside it.
        UndoStepScope step;
        ok = ReplaceSourceByPath(path);
        if (ok) {
            engine::MergeStagingBanksAndRedraw();
        } else {
            DropStaged();
        }
    }
    if (ok) engine::NoteDataChange();
}

// The element as it was (gDrawPieces[1]) rewritten with gDrawElement's geometry.
void StretchPickedElement() {
    // The new geometry travels in gCurrentElement while gDrawPieces[1] names the element to
    // replace, so both must be filled before ReplaceElement.
    engine::gCurrentElement = gDrawElement;
    bool ok = false;
    {
        UndoStepScope step;
        const engine::BankSelection saved = engine::SaveBankSelection();
        engine::gInsertionBank = engine::kStagingBank;
        ok = engine::ReplaceElement(gDrawPieces[1], engine::kBothVisibleBanks);
        engine::RestoreBankSelection(saved);
        if (ok) {
            engine::MergeStagingBanksAndRedraw();
        } else {
            DropStaged();
        }
    }
    if (ok) engine::NoteDataChange();
}

// The first click of a stroke.
void StartStroke(int stroke, int mode) {
    RubberBand& band = gRubberBand;
    gDrawElement.kind = static_cast<std::uint8_t>(stroke);
    // A pad needs no second click: it is inserted at once, and the band is neither moved nor
    // drawn.
    if (stroke == 0) {
        gDrawElement.kind = engine::kPadKind;
        gDrawElement.segment.SetToPoint(engine::gCursorPos);
        InsertWithCurrentAperture(gDrawElement);
        return;
    }
    band.start = band.end = engine::gCursorPos;
    switch (mode) {
        case kDrawElbow:
        case kDrawElbow90:
        case kDrawStretchTrace: {
            Point picked;
            if (!PickTraceAt(&picked)) {
                engine::ReportError(kNoTraceError);
                return;
            }
            gDrawElement = gDrawSource;
            if (mode == kDrawElbow90) {
                // A source from (0, 80) to (50, 20) has the larger y first and becomes (50, 20) to
                // (0, 80). gDrawElement was copied before this and keeps the picked direction;
                // DrawToolClick turns the source back when the elbow is finished.
                gSourceReversed = gDrawSource.segment.y1 > gDrawSource.segment.y2;
                if (gSourceReversed) gDrawSource.segment.Reverse();
            }
            if (mode == kDrawStretchTrace) {
                const Point end = PickedPointOf(gDrawSource);
                // The cursor goes to the picked end while the band starts at the opposite one,
                // which stays fixed: with the first end of (0, 0)-(100, 0) picked, band.start
                // becomes (100, 0). band.end is read from the cursor again below because of this
                // move.
                display::GoToCoordinates(end.x, end.y);
                const Segment ends = gDrawSource.kind == engine::kArcKind
                                         ? engine::ArcEndpoints(gDrawSource.arc)
                                         : gDrawSource.segment;
                band.start =
                    gDrawSource.pointSelector == engine::kFirstEndPoint ? ends.End() : ends.Start();
                if (gDrawSource.kind == engine::kArcKind) {
                    // An arc is saved here because ArcClick, unlike LineClick, does not save the
                    // old element before it calls StretchPickedElement.
                    gDrawPieces[1] = gDrawSource;
                    mode = kDrawStretchArc;
                    gArcPreviewValid = false;
                }
                band.end = engine::gCursorPos;
            }
            break;
        }
        case kDrawCircle:
            gDrawElement.kind = engine::kArcKind;
            gDrawElement.arc = engine::ArcRecord{};
            gDrawElement.arc.centre = engine::gCursorPos;
            gDrawElement.arc.quadrantMask = engine::kArcMaskFullCircle;
            gArcPreviewValid = true;
            break;
        case kDrawArc3Point:
        case kDrawArcChordTangent:
        case kDrawArcChordPoint:
        case kDrawArcCentreChord:
            // The four chord arcs share one first stroke, the chord; ArcClick puts the tool's own
            // mode in when the chord's second point is clicked.
            mode = kDrawArcFirstChord;
            gArcPreviewValid = false;
            gDrawElement.kind = engine::kArcKind;
            break;
        default:
            break;
    }
    band.mode = static_cast<std::uint8_t>((band.mode & kPolarBit) | mode);
    band.Draw(true);
}

// A trace or a polyline's leg, an orthogonal trace or a stretch.
void LineClick() {
    RubberBand& band = gRubberBand;
    if (band.end == band.start || (band.Stroke() != kDrawStretchTrace && IsOnStart())) {
        band.EndStroke();
        return;
    }
    // Saved before the segment is overwritten, since a stretch has to hand the old element to
    // ReplaceElement.
    gDrawPieces[1] = gDrawElement;
    gDrawElement.segment = Segment{band.start.x, band.start.y, band.end.x, band.end.y};
    if (band.Stroke() == kDrawStretchTrace) {
        band.EndStroke();
        StretchPickedElement();
        return;
    }
    gDrawElement.kind = engine::kTraceKind;
    // The leg's points are already in gDrawElement, so the band may be restarted for the next leg.
    // A failed insertion ends the polyline.
    band.Restart();
    if (!InsertWithCurrentAperture(gDrawElement)) band.EndStroke();
}

// A 90-degree pair or a drawn rectangle.
void CornerClick() {
    RubberBand& band = gRubberBand;
    const bool rectangle = band.Stroke() == kDrawRectangle;
    if (IsOnStart()) {
        band.EndStroke();
        return;
    }
    // Two corners on one vertical or horizontal line span no box; the click beeps and nothing is
    // inserted.
    if (rectangle &&
        SegmentAxis(Segment{band.start.x, band.start.y, band.end.x, band.end.y}) != 0) {
        engine::BeepWarning();
        band.EndStroke();
        return;
    }
    // This stroke has no picked source, so a template is built for InsertPathPieces. Its layer is
    // only a starting value, as the spread insertion sets one for each copy.
    gDrawSource.Reset();
    gDrawSource.aperture = CurrentApertureSlot();
    gDrawSource.kind = engine::kTraceKind;
    gDrawSource.layer = static_cast<std::uint32_t>(engine::gCurrentLayer);
    gDrawSource.attribute = engine::kNewAttributeWord;
    // The path is read before Restart changes the band. A pair then goes on, while a rectangle
    // ends its stroke.
    const std::vector<Point> path = band.CornerPath();
    band.Restart();
    if (rectangle) band.EndStroke();
    if (!InsertPathPieces(true, path)) {
        DropStaged();
        band.EndStroke();
        return;
    }
    CommitDrawnElements();
}

void ArcClick(int toolMode) {
    RubberBand& band = gRubberBand;
    // Second click of a chord arc: the chord is kept in gDrawSource.segment and the tool's mode
    // replaces the chord stroke, so the third click passes this branch and reaches the insertion
    // below. A second click on the start gives no chord and just ends the stroke.
    if (band.Stroke() == kDrawArcFirstChord) {
        band.EndStroke();
        if (IsOnStart()) return;
        const Point first = band.start;
        const Point second = engine::gCursorPos;
        band.mode = static_cast<std::uint8_t>((band.mode & kPolarBit) | toolMode);
        gDrawSource.segment = Segment{first.x, first.y, second.x, second.y};
        if (toolMode != kDrawArcCentreChord)
            gChordBisector = engine::LineEquation::PerpendicularBisector(first, second);
        band.end = second;
        band.Restart();
        return;
    }
    if (band.Stroke() == kDrawCircle && IsOnStart()) {
        band.EndStroke();
        return;
    }
    // The flag and the mask must both show a computed arc, otherwise the click beeps and inserts
    // nothing. Validity and stroke kind are read before EndStroke ends the stroke they describe.
    const bool valid =
        gArcPreviewValid && gDrawElement.arc.quadrantMask < engine::kArcMaskNotComputed;
    const bool stretch = band.Stroke() == kDrawStretchArc;
    band.EndStroke();
    if (!valid) {
        engine::BeepWarning();
        return;
    }
    gDrawElement.kind = engine::kArcKind;
    if (stretch) {
        StretchPickedElement();
    } else {
        InsertWithCurrentAperture(gDrawElement);
    }
}

}  // namespace

int SegmentAxis(const Segment& s) {
    // The x test comes first, so a point counts as vertical: (5, 5)-(5, 5) gives 2.
    if (s.x1 == s.x2) return 2;
    if (s.y1 == s.y2) return 1;
    return 0;
}

bool AddElementToActiveLayers(const engine::ElementRegister* reg) {
    const engine::ElementRegister& source = reg != nullptr ? *reg : engine::gCurrentElement;
    engine::ElementRegister copy = source;
    std::vector<int> layers;
    if (engine::gAllLayersMode == 0) {
        if (engine::IsLayerVisible(engine::gCurrentLayer)) layers.push_back(engine::gCurrentLayer);
    } else {
        // With highest shown layer 4 and current layer 6, the visible ones among 1 to 6 are taken.
        const int last = std::max(engine::gHighestLayerShown, engine::gCurrentLayer);
        for (int layer = 1; layer <= last && layer <= engine::kHighestLayerNumber; ++layer) {
            if (engine::IsLayerVisible(layer)) layers.push_back(layer);
        }
    }
    if (layers.empty()) {
        engine::ReportError(kLayerNotVisibleError);
        return false;
    }
    try {
        for (int layer : layers) {
            copy.layer = static_cast<std::uint32_t>(layer);
            // A failure halfway leaves the copies for earlier layers staged; the callers clear
            // them with DropStaged.
            if (!engine::InsertElementStaged(copy)) return false;
        }
    } catch (const std::bad_alloc&) {
        engine::ReportError(engine::kOutOfMemoryError);
        return false;
    }
    return true;
}

std::uint32_t CommitDrawnElements() {
    std::uint32_t count = 0;
    {
        UndoStepScope step;
        count = engine::PaintAndMergeNewData(false);
    }
    engine::NoteDocumentChange(count > 0, true);
    return count;
}

bool InsertWithCurrentAperture(engine::ElementRegister& reg) {
    reg.aperture = CurrentApertureSlot();
    reg.layer = static_cast<std::uint32_t>(engine::gCurrentLayer);
    reg.attribute = engine::kNewAttributeWord;
    engine::NotifyEvent(kDrawnElementEvent);
    // CommitDrawnElements opens the undo step itself, so leaving here needs no step to be closed.
    if (!AddElementToActiveLayers(&reg)) {
        DropStaged();
        return false;
    }
    CommitDrawnElements();
    return true;
}

bool InsertRectangleTraces(const Segment& rect) {
    engine::ElementRegister& trace = engine::gCurrentElement;
    trace.Reset();
    trace.kind = engine::kTraceKind;
    trace.aperture = CurrentApertureSlot();
    trace.layer = static_cast<std::uint32_t>(engine::gCurrentLayer);
    trace.attribute = engine::kNewAttributeWord;
    bool ok = true;
    const int edges = engine::ForEachRectEdge(
        [&](const Point* start) {
            // After a failure the remaining edges are passed over. The failing edge itself still
            // returns 1, so the edge count cannot show the failure and ok has to be tested first.
            if (!ok) return 0;
            trace.segment = Segment{start[0].x, start[0].y, start[1].x, start[1].y};
            engine::NotifyEvent(kDrawnElementEvent);
            ok = AddElementToActiveLayers(nullptr);
            return 1;
        },
        rect);
    if (!ok) {
        DropStaged();
        return false;
    }
    if (edges == 0) return false;
    CommitDrawnElements();
    return true;
}

void DrawToolClick(int stroke, int mode) {
    display::SnapCursorToGrid();
    gRubberBand.Draw(false);
    // A click inserts what the band shows for this cursor.
    if (gRubberBand.Stroke() != 0) gRubberBand.Follow();
    // The running stroke decides, not the arguments; those matter for a first click and, through
    // ArcClick, for the arc that follows a chord.
    const std::uint8_t current = gRubberBand.Stroke();
    if (current == 0) {
        StartStroke(stroke, mode);
        return;
    }
    switch (current) {
        case kDrawTrace:
        case kDrawOrthogonalTrace:
        case kDrawStretchTrace:
            LineClick();
            break;
        case kDrawTracePair:
        case kDrawRectangle:
            CornerClick();
            break;
        case kDrawElbow:
            InsertElbow(
                {gDrawSource.segment.Start(), engine::gCursorPos, gDrawSource.segment.End()});
            break;
        case kDrawElbow90: {
            // The corner path is worked out while the source is still turned round. The source
            // then gets its picked direction back, so that the deletion is given the element as it
            // was picked.
            const std::vector<Point> path = gRubberBand.CornerPath();
            if (gSourceReversed) gDrawSource.segment.Reverse();
            gSourceReversed = false;
            InsertElbow(path);
            break;
        }
        default:
            ArcClick(mode);
            break;
    }
    gRubberBand.Draw(true);
}

void BreakTraceAtPoint() {
    Point picked = engine::gCursorPos;
    // An arc is not cut: two straight pieces would not follow its curve.
    if (!PickTraceAt(&picked) || gDrawSource.kind != engine::kTraceKind) {
        engine::BeepWarning();
        return;
    }
    const Segment ends = gDrawSource.segment;
    engine::SetCurrentLayer(static_cast<std::int32_t>(gDrawSource.layer));
    bool ok = false;
    {
        UndoStepScope step;
        // Set only around this one replacement; left on, the next elbow would also put its first
        // leg into the selection's bank.
        gBreakFirstPiece = true;
        ok = ReplaceSourceByPath({ends.Start(), picked, ends.End()});
        gBreakFirstPiece = false;
        if (ok) {
            engine::PaintAndMergeNewData(false);
        } else {
            DropStaged();
        }
    }
    if (ok) engine::MarkDocumentModified();
    // The active element could still describe the trace just cut, so it is cleared before the edge
    // model is refreshed from it.
    engine::gActiveElement.Reset();
    UpdatePadEdgeModel();
    display::GoToCoordinates(picked.x, picked.y);
    engine::BeepWarning();
}

void ResetDrawingToolState() {
    gDrawElement.Reset();
    gDrawSource.Reset();
    for (auto& piece : gDrawPieces) piece.Reset();
    gDrawPieceCount = 0;
    gArcPreviewValid = false;
    gChordBisector = engine::LineEquation{};
    gBreakFirstPiece = false;
    gSourceReversed = false;
}

}  // namespace app

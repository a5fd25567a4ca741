/*
 * Runs the polygon commands by mode: it frees the polygon list, searches for polygons, or fills
 * the listed ones with parallel traces of one D code. The HPGL path picks the aperture, derives
 * the row pitch from its width, groups the polygons into trees and then fills one top-level node
 * after another. For a fill at an angle the polygons are turned instead of the rows, so rows stay
 * horizontal, and gFillRotated has the emitted traces turned back. The settings travel through
 * gFill and other globals, so the aperture must be chosen before the pitch and the grouping done
 * before the fill.
 */
#include "engine/fill/fill_engine.h"

#include <algorithm>
#include <cmath>

#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/view_state.h"
#include "engine/fill/fill_obstacles.h"
#include "engine/fill/fill_rows.h"
#include "engine/fill/fill_state.h"
#include "engine/fill/outline_points.h"
#include "engine/fill/polygon_grouping.h"
#include "engine/fill/polygon_search.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"

namespace engine {

double gFillHatchAngle = 0.0;
double gFillCrossAngle = 0.0;

namespace {

// Rows closer than this fraction of the fill width add nothing to a solid
// area; a spacing read from a file is raised to it.
constexpr int32_t kMinimumPitchDivisor = 100;

// The rotation state of the program, restored after a fill at an angle.
struct SavedRotation {
    SavedTransformState transform;
    // The destructor body runs before the member's destructor, so the flag is already cleared when
    // the saved transform is released.
    ~SavedRotation() { gFillRotated = false; }
};

// Every call but mode 100: drawing suspended and the insertion bank restored.
class FillBracket {
  public:
    // The bank is noted before any work starts, because EmitFillSegment switches gInsertionBank to
    // the staging bank.
    FillBracket(uint16_t flags, int32_t minimumSpan) : insertion_(gInsertionBank) {
        SuspendDrawing(true);
        SetFillFlags(flags, minimumSpan);
    }
    ~FillBracket() {
        gInsertionBank = insertion_;
        SuspendDrawing(false);
    }
    FillBracket(const FillBracket&) = delete;
    FillBracket& operator=(const FillBracket&) = delete;

  private:
    int8_t insertion_;
};

// True for 0, 360 and -720 alike, since fmod leaves a zero for each; such angles need no
// transform.
bool IsWholeTurn(double degrees) { return std::fmod(degrees, 360.0) == 0.0; }

void TransformAllNodes() {
    ForEachPolygon([](PolygonNode* node) { node->ApplyPointTransform(); });
}

// One pass over every top-level node, its rows first held against the budget.
void FillTopLevelNodes() {
    // A negative budget means no limit. Counting the rows of the whole list first stops an
    // oversized fill before the pass emits a trace. One row can still split into several spans, so
    // EmitFillSegment counts the traces as well.
    if (gFillTracesLeft >= 0) {
        int64_t rows = 0;
        for (const PolygonNode* node = gPolygonList; node != nullptr; node = node->next)
            rows += RowCountOf(node->box);
        if (rows > gFillTracesLeft) AbortWork(kFillBudgetError);
    }
    for (PolygonNode* node = gPolygonList; node != nullptr; node = node->next)
        FillPolygonNode(node);
}

// Outline drawing: every edge of the subtree's nodes of the kinds asked for.
void DrawNodeOutlines(const PolygonNode& node) {
    const bool draw = node.boundary ? gFill.outlineBoundaries : gFill.outlineHoles;
    if (draw && node.vertexCount >= 3) {
        for (uint32_t i = 0; i < node.vertexCount; ++i) {
            const Point& a = node.vertices[i];
            // The entry after the last vertex repeats the first, so the final edge closes the
            // outline.
            const Point& b = node.vertices[i + 1];
            EmitFillSegment(Segment{a.x, a.y, b.x, b.y});
        }
    }
    for (const PolygonNode* c = node.firstChild; c != nullptr; c = c->next) DrawNodeOutlines(*c);
}

void RunHpglFill() {
    gFill.method = kFillMethodTargetDCode;
    if (!SelectFillDCode(gTargetDCode)) return;
    int32_t pitch = std::max<int32_t>(gFillRowSpacing, 1);
    // The division rounds up: a width of 250 gives (250 + 99) / 100 = 3 as the smallest pitch.
    pitch = std::max(pitch, (gFill.width + kMinimumPitchDivisor - 1) / kMinimumPitchDivisor);
    gFill.rowPitch = pitch;
    gFill.solid = pitch <= gFill.width;
    gTargetLayer = gCurrentLayer;
    gFill.progressTexts = false;
    GroupPolygons(2);
    FillPolygons();
}

void RunSearch(int mode) {
    gFill.method = kFillMethodSearchOnly;
    gFill.searchInWindow = mode == kFillModeSearch;
    SearchPolygonsOfIds(false, nullptr);
    GroupPolygons(mode < 4 ? 2 : 0);
    ReportOpenPolygon(true);
}

}  // namespace

void RunFillEngine(int mode, uint16_t flags, int32_t minimumSpan) {
    // Mode 11 keeps the list because the list is its input.
    if (mode != kFillModeHpgl) FreePolygonList();
    if (mode == kFillModeFree) return;
    FillBracket bracket(flags, minimumSpan);
    if (mode == kFillModeHpgl) {
        RunHpglFill();
    } else if (mode != kFillModeMethod) {
        RunSearch(mode);
    }
}

void FillCollectedOutlines(int dcode, int32_t rowSpacing, double firstAngle, double secondAngle,
                           int32_t minimumSpan) {
    gTargetDCode = dcode;
    gFillRowSpacing = rowSpacing;
    // An infinite or NaN angle would make fmod return NaN, which IsWholeTurn takes for a real
    // rotation, so it becomes 0 here.
    gFillHatchAngle = std::isfinite(firstAngle) ? firstAngle : 0.0;
    gFillCrossAngle = std::isfinite(secondAngle) ? secondAngle : 0.0;
    RunFillEngine(kFillModeHpgl, kFillNoObstacles, minimumSpan);
    RunFillEngine(kFillModeFree, 0, 0);
}

bool SelectFillDCode(int dcode) {
    int slot = kPolygonSlot;
    if (!DefineDCode(&slot, dcode)) return false;
    const ApertureShape& shape = gApertureSlots[slot].shape;
    gFill.slot = slot;
    gFill.width = shape.sizeX;
    // Integer halving turns a width of 1 into 0, which is refused below just like a width of 0.
    gFill.halfWidth = shape.sizeX / 2;
    if (gFill.halfWidth <= 0) {
        ReportError(11, dcode);
        return false;
    }
    return true;
}

void FillPolygons() {
    ShowFillProgress("Filling polygons", true);
    SavedRotation saved;
    const double first = gFill.method >= 4 ? gFillHatchAngle : 0.0;
    const double second = gFillCrossAngle;
    if (!IsWholeTurn(first)) {
        SetRotation(-first);
        gFillRotated = true;
        TransformAllNodes();
    }
    FillTopLevelNodes();
    if (!gFill.solid && second != 0.0 && !IsWholeTurn(second)) {
        SetRotation(-second);
        TransformAllNodes();
        // The nodes were turned twice, so the transform must now hold the sum for traces to be
        // turned back in one step. With 45 and 90 the nodes stand at -135 and the way back is 135.
        // With 270 and 90 the sum is a whole turn and no turning back is needed.
        SetRotation(-(first + second));
        gFillRotated = !IsWholeTurn(first + second);
        FillTopLevelNodes();
    }
    MergeStagingBanksAndRedraw();
}

void FillPolygonNode(PolygonNode* node) {
    FillObstacles obstacles;
    // The guard catches an abort raised while rows are filled, and the code is passed on below
    // once the guarded work has ended.
    const int code = GuardAbort([&] {
        const Segment frame = node->box;
        if (!(gFill.flags & kFillNoObstacles)) obstacles.Collect(frame);
        FillRows(*node, frame, obstacles.IsEmpty() ? nullptr : &obstacles, 0);
        if (gFill.outlineBoundaries || gFill.outlineHoles) DrawNodeOutlines(*node);
    });
    AbortWork(code);
}

bool DefineRoundDCode(int dcode, int32_t diameter) {
    ApertureShape shape;
    shape.SetRound(diameter);
    return RedefineDCodeConfirmed(dcode, shape);
}

bool IsVisibleBoardLayer(int32_t layer) {
    return IsLayerVisible(layer) && HasBoardLayerCursor(layer);
}

int64_t DecimalScale(int n) {
    if (n > 4) return 0;
    int64_t v = 1;
    // 4 gives 1 and 0 gives 10000. Negative n goes on multiplying until another factor of ten
    // would overflow, so the result stays at 10 to the power 18 from n = -14 down.
    for (int k = n; k < 4 && v <= INT64_MAX / 10; ++k) v *= 10;
    return v;
}

void ResetFillEngineState() {
    gFillHatchAngle = 0.0;
    gFillCrossAngle = 0.0;
    gFillRotated = false;
    ResetFillState();
    ResetPolygonSearchState();
    ResetOutlinePointsState();
}

}  // namespace engine

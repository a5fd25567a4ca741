// Custom apertures turned back into ordinary elements: one pad, trace, arc
// or polygon outline per primitive, each on a D code found or made for its
// shape; and the other operations of the table's Custom Apertures menu.
#include "app/dcodes/custom_aperture_unbuild.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/dcodes/dcode_shapes.h"
#include "app/dcodes/dcode_table.h"
#include "app/dialogs/file_dialogs.h"
#include "app/document.h"
#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/primitives.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/geometry/cross_segment.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/rectangle_fill.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "formats/gerber/aperture_files.h"
#include "formats/writer/aperture_file_writer.h"
#include "platform/core/paths.h"

namespace app {

// A shape without a custom header counts as not being a subfigure.
bool IsSubfigureShape(const engine::ApertureShape& shape) {
    const engine::CustomAperture header = engine::CustomOf(shape);
    return !header.IsNull() && header.SourceKind() == engine::kSourceSubfigure;
}

namespace {

using engine::ApertureShape;
using engine::CrossSegmentOfLine;
using engine::CustomPrimitive;
using engine::Point;
using engine::Segment;

// Set at the start of RunCustomApertureOperation. While it is on, only flashes of the edited
// aperture are taken, and ReplaceWithPrimitives leaves out its closing report and redraw.
uint8_t gCustomOpTableMode = 0;
// The shape whose primitives are being written out. It is borrowed from a slot or from
// gSubfigureFigure and must outlive the walk that uses it.
const ApertureShape* gUnbuildSource = nullptr;
// The polarity of the last primitive written. A change of polarity moves the output to the next
// layer.
uint8_t gUnbuildPolarity = engine::kPaintPolarity;
int32_t gUnbuildLayer = 1;
// The last shape an aperture was asked for, valid only while gHavePreviousShape is true.
ApertureShape gPreviousShape;
bool gHavePreviousShape = false;

// While the flashes of a subfigure aperture are replaced: the figure read
// from the file the aperture names; and the count of flashes replaced.
const ApertureShape* gSubfigureFigure = nullptr;
uint32_t gUnbuiltFlashes = 0;

bool IsSubfigure(const ApertureShape& shape) { return IsSubfigureShape(shape); }

// The D code of the primitive's shape: the one of the previous primitive
// when the shapes are equal, else one found or made.
bool TakeApertureFor(const ApertureShape& shape) {
    // Returning early relies on gTargetSlot still holding the aperture of the previous call, so a
    // row of ten equal circles needs one search. Each run clears the flag first, since the D codes
    // may have changed between runs.
    if (gHavePreviousShape && gPreviousShape.Equals(shape)) return true;
    gPreviousShape = shape;
    gHavePreviousShape = true;
    return engine::AcquireDCodeForShape(0, engine::kFindAnyElseNextFree, shape, 0);
}

// The caller must have put the segment or arc into gCurrentElement, in the aperture's own
// coordinates. The translation set by UnbuildShapeAt then moves it to the flash. The element goes
// to the staging banks and joins the job only when EndUnbuild merges them.
bool InsertElement(uint8_t kind) {
    engine::gCurrentElement.kind = kind;
    engine::gCurrentElement.aperture = static_cast<uint32_t>(engine::gTargetSlot);
    engine::gCurrentElement.layer = static_cast<uint32_t>(gUnbuildLayer);
    engine::gCurrentElement.ApplyTranslation();
    return engine::InsertCurrentElementStaged();
}

// A pad is stored as a segment whose start and end are the same point.
bool InsertPad(const Point& p) {
    engine::gCurrentElement.segment = Segment{p.x, p.y, p.x, p.y};
    return InsertElement(engine::kPadKind);
}

bool InsertTrace(const Point& a, const Point& b) {
    engine::gCurrentElement.segment = Segment{a.x, a.y, b.x, b.y};
    return InsertElement(engine::kTraceKind);
}

// A closed outline of traces through the points, on a polygon-outline aperture.
bool InsertOutline(const std::vector<Point>& points) {
    ApertureShape outline;
    outline.SetUndefined();
    outline.type = engine::kPolygonOutlineShape;
    outline.savedType = engine::kUndefinedShape;
    outline.sizeX = 1000;
    outline.sizeY = 0;
    // One aperture serves the whole outline, so it is taken once, before the first trace.
    if (!TakeApertureFor(outline)) return false;
    // The modulo closes the outline: four points give the traces 0-1, 1-2, 2-3 and 3-0.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!InsertTrace(points[i], points[(i + 1) % points.size()])) return false;
    }
    return true;
}

// The hole goes into sizeY after SetRound, so that it stands whatever SetRound put there. With a
// hole this is the shape of a ring.
ApertureShape RoundShape(int32_t diameter, int32_t hole = 0) {
    ApertureShape shape;
    shape.SetRound(diameter);
    shape.sizeY = hole;
    return shape;
}

// Equal sides, or one side of 0, become a square with sizeY 0: 300 by 0 and 300 by 300 both give a
// square of 300, while 300 by 200 stays a rectangle. One form for equal figures lets
// TakeApertureFor find the same aperture for them.
ApertureShape RectangleShape(int32_t width, int32_t height) {
    ApertureShape shape;
    shape.SetUndefined();
    if (width == height || width == 0 || height == 0) {
        shape.type = engine::kSquareShape;
        shape.sizeX = width != 0 ? width : height;
        shape.sizeY = 0;
    } else {
        shape.type = engine::kRectangleShape;
        shape.sizeX = width;
        shape.sizeY = height;
    }
    shape.savedType = engine::kUndefinedShape;
    return shape;
}

// Writes one primitive as one or more elements. False stops the walk and, through EndUnbuild,
// discards what was staged.
bool UnbuildPrimitive(CustomPrimitive p) {
    const uint8_t polarity = p.IsPaint() ? engine::kPaintPolarity : engine::kScratchPolarity;
    // Each change of polarity takes a new layer, which keeps the order of paint and scratch.
    // Paint, paint, scratch, paint from layer 3 lands on layers 3, 3, 4 and 5. A change on layer
    // 99 has no layer to go to and fails with error 10.
    if (polarity != gUnbuildPolarity) {
        gUnbuildPolarity = polarity;
        if (++gUnbuildLayer > 99) {
            engine::ReportError(10);
            return false;
        }
    }
    // The sizes come first in a primitive and the points follow, so the index of the first point
    // depends on the number of sizes: 1 after a diameter, 2 after a width and a height.
    switch (p.Type()) {
        case engine::kCirclePrimitive:
            return TakeApertureFor(RoundShape(p.Word(0))) && InsertPad(p.PointAt(1));
        case engine::kRectanglePrimitive:
            return TakeApertureFor(RectangleShape(p.Word(0), p.Word(1))) && InsertPad(p.PointAt(2));
        case engine::kSquareLinePrimitive: {
            const int32_t width = p.Word(0);
            const Point a = p.PointAt(1);
            const Point b = p.PointAt(3);
            if (a.x == b.x || a.y == b.y) {
                // Along an axis: a square of the smaller extent drawn along the longer one.
                const int64_t length = std::llabs(static_cast<int64_t>(b.x) - a.x) +
                                       std::llabs(static_cast<int64_t>(b.y) - a.y);
                const bool horizontal = a.y == b.y;
                // For a line from (0,0) to (1000,0) of width 200, along is 1000, across 200, side
                // 200 and half 400. The middle is (500,0), so a square of 200 drawn from (100,0)
                // to (900,0) covers exactly 0 to 1000.
                const int64_t along = length;
                const int64_t across = width;
                const int32_t side = static_cast<int32_t>(std::min(along, across));
                const int64_t half = (std::max(along, across) - side) / 2;
                const Point mid{static_cast<int32_t>((static_cast<int64_t>(a.x) + b.x) / 2),
                                static_cast<int32_t>((static_cast<int64_t>(a.y) + b.y) / 2)};
                if (!TakeApertureFor(RectangleShape(side, side))) return false;
                const bool alongLine = along >= across;
                // When the line is wider than long, the trace runs across it. A horizontal line of
                // length 200 and width 1000 gives a square of 200 drawn vertically, 400 to each
                // side of the middle.
                const bool xAxis = horizontal == alongLine;
                const Point d = xAxis ? Point{static_cast<int32_t>(half), 0}
                                      : Point{0, static_cast<int32_t>(half)};
                // A line as long as it is wide is a plain square, so one pad is enough.
                if (half == 0) return InsertPad(mid);
                return InsertTrace(Point{mid.x - d.x, mid.y - d.y},
                                   Point{mid.x + d.x, mid.y + d.y});
            }
            // A round aperture reaches half the width past both ends of a slanted line, so this
            // form is used only when gRoundedEndsOK allows it. Otherwise the exact four corners
            // are drawn as an outline.
            if (gRoundedEndsOK) return TakeApertureFor(RoundShape(width)) && InsertTrace(a, b);
            Segment cross;
            CrossSegmentOfLine(&cross, width, Segment{a.x, a.y, b.x, b.y});
            const Point c1 = cross.Start();
            const Point c2 = cross.End();
            // The corners go round the figure: both at b, then both at a in the opposite order.
            // Another order would make the outline cross itself.
            return InsertOutline({{b.x + c1.x, b.y + c1.y},
                                  {b.x + c2.x, b.y + c2.y},
                                  {a.x + c2.x, a.y + c2.y},
                                  {a.x + c1.x, a.y + c1.y}});
        }
        case engine::kRoundLinePrimitive:
            return TakeApertureFor(RoundShape(p.Word(0))) &&
                   InsertTrace(p.PointAt(1), p.PointAt(3));
        // A ring becomes one pad, with the outer diameter from word 0 and the hole from word 1.
        case engine::kRingPrimitive:
            return TakeApertureFor(RoundShape(p.Word(0), p.Word(1))) && InsertPad(p.PointAt(2));
        case engine::kPolygonPrimitive:
        case engine::kOutlinePolygonPrimitive: {
            std::vector<Point> points;
            for (int i = 0; i < p.VertexCount(); ++i) points.push_back(p.Vertex(i));
            // A polygon of fewer than two points has no side to draw. It is skipped as a success,
            // so the remaining primitives are still written.
            if (points.size() < 2) return true;
            return InsertOutline(points);
        }
        case engine::kArcPrimitive:
        case engine::kSquareArcPrimitive: {
            const bool square = p.Type() == engine::kSquareArcPrimitive;
            const int32_t width = p.Word(0);
            // A square arc is drawn with a square aperture of the arc's width, the other kind with
            // a round one.
            if (!TakeApertureFor(square ? RectangleShape(width, width) : RoundShape(width)))
                return false;
            engine::gCurrentElement.arc = p.Arc();
            return InsertElement(engine::kArcKind);
        }
        // Other primitive types are passed over without stopping the walk.
        default:
            return true;
    }
}

// Primitives are relative to the aperture's origin, so the translation must be set before the
// first element is inserted.
bool UnbuildShapeAt(const Point& at) {
    engine::gTranslation = at;
    return engine::ForEachShapePrimitive(gUnbuildSource, UnbuildPrimitive);
}

// The callback returns true even after a scratch primitive was found, since false is the value
// that stops a walk early.
bool HasScratchPrimitives(const ApertureShape& shape) {
    bool scratch = false;
    engine::ForEachShapePrimitive(&shape, [&](CustomPrimitive p) {
        scratch = scratch || !p.IsPaint();
        return true;
    });
    return scratch;
}

// Decides for a whole block of elements on one aperture, and on acceptance sets the source that
// ReplacePadWithPrimitives then uses. In table mode or for a subfigure only the edited aperture
// passes; otherwise flashes of other custom apertures qualify too.
bool CustomBlockFilter(engine::ElementBlock* block) {
    const int slot = static_cast<int>(block->aperture);
    if (!engine::IsApertureSlot(slot)) return false;
    const engine::ApertureSlot* aperture = engine::ApertureSlotOf(slot);
    if (aperture->shape.type != engine::kCustomShape) return false;
    if ((gCustomOpTableMode || gSubfigureFigure != nullptr) && aperture != formats::gEditedAperture)
        return false;
    // For a subfigure the slot's own shape only marks which flashes to take. The primitives come
    // from the figure read from the file.
    const ApertureShape* source = gSubfigureFigure != nullptr ? gSubfigureFigure : &aperture->shape;
    // Apertures with scratch primitives were asked about before the walk.
    if (HasScratchPrimitives(*source)) return false;
    gUnbuildSource = source;
    return true;
}

// Inserting the primitives overwrites gCurrentElement, so the pad is copied first and put back
// before the walker is told to delete it. Layer and polarity are set anew for each pad, so that a
// flash starts on its own layer whatever the one before it used.
engine::ApplyAction ReplacePadWithPrimitives() {
    engine::LoadCurrentElementFromCursor();
    const engine::ElementRegister pad = engine::gCurrentElement;
    gUnbuildLayer = static_cast<int32_t>(pad.layer);
    gUnbuildPolarity = engine::kPaintPolarity;
    if (!UnbuildShapeAt(pad.segment.Start())) return engine::ApplyAction::Reject;
    engine::gCurrentElement = pad;
    ++gUnbuiltFlashes;
    return engine::ApplyAction::DeleteWithUndo;
}

// Every flash that passes the block filter (on the apply range's layers)
// becomes the elements of its unbuild source.
bool UnbuildFlashes() {
    engine::UpdateApplyRange();
    gUnbuiltFlashes = 0;
    // Only the pad callback is set, so traces and arcs drawn with a custom aperture are left
    // alone.
    engine::ElementCallbacks callbacks{{ReplacePadWithPrimitives, nullptr, nullptr, nullptr}};
    return engine::ApplyToVisibleElementsFiltered(false, callbacks, CustomBlockFilter);
}

// Either the staged elements join the job or, after a failure, they go.
void EndUnbuild(bool ok) {
    // Staging keeps a run that fails halfway from leaving some of its new elements in the job.
    if (ok) {
        engine::MergeStagingBanks(false);
    } else {
        engine::DiscardStagingBanks();
    }
    engine::gRedrawPending = 1;
}

bool AskToSkipScratch(const engine::ApertureSlot& slot) {
    return engine::AskContinuePrintf("D%d contains scratch primitives. Can't unbuild",
                                     static_cast<int>(slot.dcode));
}

// The figure of a subfigure aperture: the custom aperture of the file its
// header names, read as Import From File reads it. The slot keeps its own
// definition; figure is a copy the caller releases.
bool LoadSubfigureFigure(engine::ApertureSlot* slot, ApertureShape* figure) {
    // LoadApertureFile reads into the edited aperture's slot. The slot's shape is therefore saved
    // first, the loaded shape copied to figure, and the saved one put back whether or not the load
    // worked.
    ApertureShape saved;
    if (!saved.Assign(slot->shape, true)) return false;
    formats::gEditedAperture = slot;
    bool ok = formats::LoadApertureFile(false) && figure->Assign(slot->shape, true);
    slot->AssignShape(saved);
    engine::ReleaseShapeData(&saved);
    // Set again after the load, so that the caller goes on with the same slot.
    formats::gEditedAperture = slot;
    // The file may hold a plain shape. Converting it makes the figure a custom shape in either
    // case.
    if (ok && figure->type != engine::kCustomShape) ok = engine::ConvertShapeToCustom(figure);
    return ok;
}

// A name of a file (not one of the program's own "<...>" names).
bool IsFileName(const std::string& name) {
    // "<Screen>" and "part*.mac" are refused, while "logo.mac" passes.
    return !name.empty() && name[0] != '<' && name.find_first_of("*?") == std::string::npos;
}

}  // namespace

// No edited aperture, or a subfigure, counts as success with nothing to do, so a run over several
// apertures can go on. Scratch primitives are refused only for flashes; a copy at the cursor puts
// them on further layers.
bool ReplaceWithPrimitives(bool fromSelection) {
    engine::ApertureSlot* edited = formats::gEditedAperture;
    if (edited == nullptr || IsSubfigure(edited->shape)) return true;
    gHavePreviousShape = false;
    // In table mode the count goes on across apertures, so it is not cleared here.
    if (!gCustomOpTableMode) engine::gNewDCodeCount = 0;
    gUnbuildPolarity = engine::kPaintPolarity;
    bool ok = true;
    if (fromSelection) {
        // Scratch primitives cannot become elements of their own: the user
        // skips such an aperture or stops the whole operation, before anything changed.
        if (gCustomOpTableMode && HasScratchPrimitives(edited->shape))
            return AskToSkipScratch(*edited);
        ok = UnbuildFlashes();
    } else {
        gUnbuildLayer = engine::gCurrentLayer;
        gUnbuildSource = &edited->shape;
        ok = UnbuildShapeAt(engine::gCursorPos);
    }
    EndUnbuild(ok);
    // In table mode the report and the redraw below are skipped for the single aperture.
    if (gCustomOpTableMode) return ok;
    if (ok) engine::ReportNewDCodes();
    RedrawIfEditedApertureUsed(true);
    return ok;
}

bool ReplaceWithSubfigures() {
    // Cleared first, so that the early returns below report no flashes replaced.
    engine::gLastWorkCount = 0;
    engine::ApertureSlot* edited = formats::gEditedAperture;
    if (edited == nullptr || !IsSubfigure(edited->shape)) return true;
    ApertureShape figure;
    // Frees the figure's data on each way out, including a failed load and the scratch question.
    struct Release {
        ApertureShape& shape;
        ~Release() { engine::ReleaseShapeData(&shape); }
    } release{figure};
    if (!LoadSubfigureFigure(edited, &figure)) return false;
    if (HasScratchPrimitives(figure)) return AskToSkipScratch(*edited);
    gHavePreviousShape = false;
    gUnbuildPolarity = engine::kPaintPolarity;
    // Points at a local, so it is cleared as soon as the walk is over. While it is set,
    // CustomBlockFilter takes the primitives from the figure.
    gSubfigureFigure = &figure;
    const bool ok = UnbuildFlashes();
    gSubfigureFigure = nullptr;
    EndUnbuild(ok);
    // After a failure the staged elements were discarded, so the count is given as 0.
    engine::gLastWorkCount = ok ? gUnbuiltFlashes : 0;
    return ok;
}

bool ExportCustomAperture() {
    engine::ApertureSlot* edited = formats::gEditedAperture;
    if (edited == nullptr || edited->shape.type != engine::kCustomShape) return true;
    engine::CustomAperture header = engine::CustomOf(edited->shape);
    const int dcode = edited->dcode;
    const std::string named = header.IsNull() ? std::string() : header.Name();
    // An aperture that already names a file proposes that file again; otherwise D code 12 proposes
    // "D12.mac".
    const std::string proposal =
        IsFileName(named) ? platform::ResolveNameInFolder(named, formats::gApertureFileFolder)
                          : "D" + std::to_string(dcode) + ".mac";
    CFileDialog chooser(false, "mac", proposal.c_str(), "", kFileOverwritePrompt);
    const std::string title = "Export D" + std::to_string(dcode);
    chooser.SetTitle(title.c_str());
    if (chooser.DoModal() != ui::IDOK) return false;
    const std::string path = chooser.PathName();
    if (!formats::WriteApertureFile(path, dcode, edited->shape)) return false;
    engine::ShowStatus("D%d written to '%s'", dcode, path.c_str());
    // The aperture names the file it went to, so that Import From File reads
    // it back; a name the header cannot hold is left as it was.
    const std::string& folder = formats::gApertureFileFolder;
    // The name is kept relative to the aperture folder, or to the current directory when no folder
    // is set, to match the way a proposal is resolved above.
    const std::string name = platform::PathRelativeToFolder(
        path, folder.empty() ? platform::CurrentDirectoryPath() : folder);
    if (!header.IsNull() && name != named && name.size() <= engine::kCustomNameLength) {
        // The undo record must hold the old name, so it is taken before SetName. The header is
        // then fetched again, so that the new name goes into the shape the slot holds at that
        // point.
        engine::SaveApertureShapeForUndo(engine::ApertureSlotIndex(edited));
        header = engine::CustomOf(edited->shape);
        header.SetName(name.c_str());
        MarkDocumentModified();
    }
    return true;
}

// The caller chooses the action in gCustomApertureAction and the aperture in
// formats::gEditedAperture beforehand. True also covers the case of nothing to do, such as an
// unknown action or no edited aperture. The table mode is stored first because the operations and
// the block filter read it.
bool RunCustomApertureOperation(bool fromSelection, bool tableMode) {
    gCustomOpTableMode = tableMode ? 1 : 0;
    engine::ApertureSlot* edited = formats::gEditedAperture;
    switch (gCustomApertureAction) {
        case kImportFromFile:
            if (edited == nullptr || IsSubfigure(edited->shape)) return true;
            return formats::LoadApertureFile(true);
        case kExportToFile:
            return ExportCustomAperture();
        case kReplaceWithPrimitives:
            return ReplaceWithPrimitives(fromSelection);
        case kReplaceWithSubfigures:
            return ReplaceWithSubfigures();
        default:
            return true;
    }
}

// The layer and the previous shape need no reset: the layer is set before each unbuild, and the
// shape counts only while gHavePreviousShape is true.
void ResetCustomApertureState() {
    gCustomOpTableMode = 0;
    gUnbuildSource = nullptr;
    gUnbuildPolarity = engine::kPaintPolarity;
    gHavePreviousShape = false;
    gSubfigureFigure = nullptr;
    gUnbuiltFlashes = 0;
}

}  // namespace app

#include "app/dcodes/custom_aperture_dialog.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/commands/command_table.h"
#include "app/dcodes/dcode_shapes.h"
#include "app/dcodes/dcode_table.h"
#include "app/dialogs/file_dialogs.h"
#include "app/dialogs/layer_choice_dialog.h"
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
#include "engine/geometry/transform.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/element_register.h"
#include "engine/job/layer_set.h"
#include "engine/job/rectangle_fill.h"
#include "engine/job/staging_banks.h"
#include "engine/job/undo.h"
#include "formats/gerber/aperture_files.h"
#include "formats/load_driver.h"
#include "platform/core/paths.h"
#include "platform/ui/controls.h"

namespace app {

const char* const CustomApertureSourceNames[4] = {"MEMPAK", "MDA", "GerberX", "Subfigure"};

namespace {

using engine::ApertureShape;
using engine::CustomPrimitive;
using engine::Point;
using engine::Segment;

uint8_t gCustomOpTableMode = 0;
const ApertureShape* gUnbuildSource = nullptr;
uint8_t gUnbuildPolarity = engine::kPaintPolarity;
int32_t gUnbuildLayer = 1;
ApertureShape gPreviousShape;
bool gHavePreviousShape = false;

bool IsSubfigure(const ApertureShape& shape) {
    const engine::CustomAperture header = engine::CustomOf(shape);
    return !header.IsNull() && header.SourceKind() == engine::kSourceSubfigure;
}

// The D code of the primitive's shape: the one of the previous primitive
// when the shapes are equal, else one found or made.
bool TakeApertureFor(const ApertureShape& shape) {
    if (gHavePreviousShape && gPreviousShape.Equals(shape)) return true;
    gPreviousShape = shape;
    gHavePreviousShape = true;
    return engine::AcquireDCodeForShape(0, engine::kFindAnyElseNextFree, shape, 0);
}

bool InsertElement(uint8_t kind) {
    engine::gCurrentElement.kind = kind;
    engine::gCurrentElement.aperture = static_cast<uint32_t>(engine::gTargetSlot);
    engine::gCurrentElement.layer = static_cast<uint32_t>(gUnbuildLayer);
    engine::gCurrentElement.ApplyTranslation();
    return engine::InsertCurrentElementStaged();
}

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
    if (!TakeApertureFor(outline)) return false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!InsertTrace(points[i], points[(i + 1) % points.size()])) return false;
    }
    return true;
}

ApertureShape RoundShape(int32_t diameter, int32_t hole = 0) {
    ApertureShape shape;
    shape.SetRound(diameter);
    shape.sizeY = hole;
    return shape;
}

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

bool UnbuildPrimitive(CustomPrimitive p) {
    const uint8_t polarity = p.IsPaint() ? engine::kPaintPolarity : engine::kScratchPolarity;
    if (polarity != gUnbuildPolarity) {
        gUnbuildPolarity = polarity;
        if (++gUnbuildLayer > 99) {
            engine::ReportError(10);
            return false;
        }
    }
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
                const int64_t along = length;
                const int64_t across = width;
                const int32_t side = static_cast<int32_t>(std::min(along, across));
                const int64_t half = (std::max(along, across) - side) / 2;
                const Point mid{static_cast<int32_t>((static_cast<int64_t>(a.x) + b.x) / 2),
                                static_cast<int32_t>((static_cast<int64_t>(a.y) + b.y) / 2)};
                if (!TakeApertureFor(RectangleShape(side, side))) return false;
                const bool alongLine = along >= across;
                const bool xAxis = horizontal == alongLine;
                const Point d = xAxis ? Point{static_cast<int32_t>(half), 0}
                                      : Point{0, static_cast<int32_t>(half)};
                if (half == 0) return InsertPad(mid);
                return InsertTrace(Point{mid.x - d.x, mid.y - d.y},
                                   Point{mid.x + d.x, mid.y + d.y});
            }
            if (gRoundedEndsOK) return TakeApertureFor(RoundShape(width)) && InsertTrace(a, b);
            Segment cross;
            CrossSegmentOfLine(&cross, width, Segment{a.x, a.y, b.x, b.y});
            const Point c1 = cross.Start();
            const Point c2 = cross.End();
            return InsertOutline({{b.x + c1.x, b.y + c1.y},
                                  {b.x + c2.x, b.y + c2.y},
                                  {a.x + c2.x, a.y + c2.y},
                                  {a.x + c1.x, a.y + c1.y}});
        }
        case engine::kRoundLinePrimitive:
            return TakeApertureFor(RoundShape(p.Word(0))) &&
                   InsertTrace(p.PointAt(1), p.PointAt(3));
        case engine::kRingPrimitive:
            return TakeApertureFor(RoundShape(p.Word(0), p.Word(1))) && InsertPad(p.PointAt(2));
        case engine::kPolygonPrimitive:
        case engine::kOutlinePolygonPrimitive: {
            std::vector<Point> points;
            for (int i = 0; i < p.VertexCount(); ++i) points.push_back(p.Vertex(i));
            if (points.size() < 2) return true;
            return InsertOutline(points);
        }
        case engine::kArcPrimitive:
        case engine::kSquareArcPrimitive: {
            const bool square = p.Type() == engine::kSquareArcPrimitive;
            const int32_t width = p.Word(0);
            if (!TakeApertureFor(square ? RectangleShape(width, width) : RoundShape(width)))
                return false;
            engine::gCurrentElement.arc = p.Arc();
            return InsertElement(engine::kArcKind);
        }
        default:
            return true;
    }
}

bool UnbuildShapeAt(const Point& at) {
    engine::gTranslation = at;
    return engine::ForEachShapePrimitive(gUnbuildSource, UnbuildPrimitive);
}

bool HasScratchPrimitives(const ApertureShape& shape) {
    bool scratch = false;
    engine::ForEachShapePrimitive(&shape, [&](CustomPrimitive p) {
        scratch = scratch || !p.IsPaint();
        return true;
    });
    return scratch;
}

bool CustomBlockFilter(engine::ElementBlock* block) {
    const int slot = static_cast<int>(block->aperture);
    if (!engine::IsApertureSlot(slot)) return false;
    const engine::ApertureSlot* aperture = engine::ApertureSlotOf(slot);
    if (aperture->shape.type != engine::kCustomShape) return false;
    if (gCustomOpTableMode && aperture != formats::gEditedAperture) return false;
    // Apertures with scratch primitives were asked about before the walk.
    if (HasScratchPrimitives(aperture->shape)) return false;
    gUnbuildSource = &aperture->shape;
    return true;
}

engine::ApplyAction ReplacePadWithPrimitives() {
    engine::LoadCurrentElementFromCursor();
    const engine::ElementRegister pad = engine::gCurrentElement;
    gUnbuildLayer = static_cast<int32_t>(pad.layer);
    gUnbuildPolarity = engine::kPaintPolarity;
    if (!UnbuildShapeAt(pad.segment.Start())) return engine::ApplyAction::Reject;
    engine::gCurrentElement = pad;
    return engine::ApplyAction::DeleteWithUndo;
}

}  // namespace

int CrossSegmentOfLine(Segment* out, int32_t width, const Segment& line) {
    const int half = width / 2;
    PerpendicularSegment(out, &line, half);
    return half;
}

void PerpendicularSegment(Segment* out, const Segment* line, int half) {
    Segment s = *line;
    if (s.x1 > s.x2) s = Segment{s.x2, s.y2, s.x1, s.y1};
    const double dx = static_cast<double>(s.x2) - s.x1;
    const double dy = static_cast<double>(s.y2) - s.y1;
    Point v;
    if (dx == 0) {
        v = Point{-half, 0};
    } else if (dy == 0) {
        v = Point{0, half};
    } else {
        const double length = std::hypot(dx, dy);
        v = Point{static_cast<int32_t>(std::lround(std::fabs(dy) * half / length)),
                  static_cast<int32_t>(std::lround(std::fabs(dx) * half / length))};
        if (s.y1 < s.y2) v.x = -v.x;
    }
    *out = Segment{v.x, v.y, -v.x, -v.y};
}

bool ReplaceWithPrimitives(bool fromSelection) {
    engine::ApertureSlot* edited = formats::gEditedAperture;
    if (edited == nullptr || IsSubfigure(edited->shape)) return true;
    gHavePreviousShape = false;
    if (!gCustomOpTableMode) engine::gNewDCodeCount = 0;
    gUnbuildPolarity = engine::kPaintPolarity;
    bool ok = true;
    if (fromSelection) {
        // Scratch primitives cannot become elements of their own: the user
        // skips such an aperture or stops the whole operation, before anything changed.
        if (gCustomOpTableMode && HasScratchPrimitives(edited->shape)) {
            return engine::AskContinuePrintf("D%d contains scratch primitives. Can't unbuild",
                                             static_cast<int>(edited->dcode));
        }
        engine::UpdateApplyRange();
        engine::ElementCallbacks callbacks{{ReplacePadWithPrimitives, nullptr, nullptr, nullptr}};
        ok = engine::ApplyToVisibleElementsFiltered(false, callbacks, CustomBlockFilter);
    } else {
        gUnbuildLayer = engine::gCurrentLayer;
        gUnbuildSource = &edited->shape;
        ok = UnbuildShapeAt(engine::gCursorPos);
    }
    if (ok) {
        engine::MergeStagingBanks(false);
    } else {
        engine::DiscardStagingBanks();
    }
    engine::gRedrawPending = 1;
    if (gCustomOpTableMode) return ok;
    if (ok) engine::ReportNewDCodes();
    RedrawIfEditedApertureUsed(true);
    return ok;
}

bool RunCustomApertureOperation(bool fromSelection, bool tableMode) {
    gCustomOpTableMode = tableMode ? 1 : 0;
    engine::ApertureSlot* edited = formats::gEditedAperture;
    switch (gCustomApertureAction) {
        case kImportFromFile:
            if (edited == nullptr || IsSubfigure(edited->shape)) return true;
            return formats::LoadApertureFile(true);
        case kReplaceWithPrimitives:
            return ReplaceWithPrimitives(fromSelection);
        default:
            return true;
    }
}

// ---- The dialog ------------------------------------------------------------------------------

CCustomApertureDialog::CCustomApertureDialog(ApertureShape* shape)
    : ui::Dialog(kCustomApertureTemplate, nullptr), shape_(shape) {}

void CCustomApertureDialog::ShowHeader() {
    const engine::CustomAperture header = engine::CustomOf(*shape_);
    ui::ComboBox& types = ComboItem(kCustomTypeCombo);
    types.SetCurSel(header.IsNull() ? -1 : std::min<int>(header.SourceKind(), 3));
    EditItem(kCustomFileEdit).SetText(header.IsNull() ? std::string() : header.Name());
}

bool CCustomApertureDialog::OnInitDialog() {
    ui::ComboBox& types = ComboItem(kCustomTypeCombo);
    for (const char* name : CustomApertureSourceNames) types.AddString(name);
    ShowHeader();
    return ui::Dialog::OnInitDialog();
}

void CCustomApertureDialog::OnOK() {
    engine::CustomAperture header = engine::CustomOf(*shape_);
    if (!header.IsNull()) {
        const int kind = ComboItem(kCustomTypeCombo).GetCurSel();
        if (kind >= 0 && kind < 4) header.SetSourceKind(static_cast<uint8_t>(kind));
        const std::string name = EditItem(kCustomFileEdit).GetText().substr(0, 30);
        header.SetName(name.c_str());
    }
    EndDialog(ui::IDOK);
}

void CCustomApertureDialog::MakePrimitives() {
    CLayerChoiceDialog choose(kMakeLayerActiveCommand, "Primitives Start");
    if (choose.DoModal() != ui::IDOK) return;
    engine::ClearStatus();
    engine::BracketUndoStep(true);
    gCustomApertureAction = kReplaceWithPrimitives;
    const bool ok = RunCustomApertureOperation(false, false);
    engine::NoteDocumentChange(ok, true);
    engine::BracketUndoStep(false);
}

void CCustomApertureDialog::OnCommand(int id, ui::Notify code) {
    if (code != ui::Notify::Clicked) {
        ui::Dialog::OnCommand(id, code);
        return;
    }
    switch (id) {
        case kCustomBrowseButton: {
            CFileBrowse browse("Browse Files", EditItem(kCustomFileEdit).GetText().c_str(), "",
                               false);
            if (browse.DoModal() == ui::IDOK)
                EditItem(kCustomFileEdit)
                    .SetText(platform::PathRelativeToCurrentDir(browse.PathName().c_str()));
            return;
        }
        case kBuildShapeButton:
            if (IsSubfigure(*shape_)) {
                engine::ShowErrorBox("Cannot build for a 'Subfigure' type");
                return;
            }
            engine::ShowErrorBox("Building a shape from the frame is not available yet");
            return;
        case kMakePrimitivesButton:
            MakePrimitives();
            return;
        default:
            ui::Dialog::OnCommand(id, code);
    }
}

// ---- The table's Custom Apertures menu ----------------------------------------------------------

namespace {

bool RunCustomApertureAction(int, void*) { return RunCustomApertureOperation(true, true); }

void RunCustomCommand(CommandId id) {
    CDCodeTable* table = gDCodeTable;
    if (id == kDCodeRoundedEndsCommand) {
        gRoundedEndsOK = gRoundedEndsOK ? 0 : 1;
        return;
    }
    if (table == nullptr) return;
    switch (id) {
        case kDCodeImportCommand:
            gCustomApertureAction = kImportFromFile;
            formats::gApertureFileFolder =
                gDocument != nullptr && !gDocument->GetPathName().empty()
                    ? platform::FolderOf(platform::AbsolutePath(gDocument->GetPathName()))
                    : std::string();
            break;
        case kDCodePrimitivesCommand:
            gCustomApertureAction = kReplaceWithPrimitives;
            engine::gNewDCodeCount = 0;
            engine::BracketUndoStep(true);
            break;
        default:
            return;
    }
    const bool ok = table->ForEachSelectedRow(RunCustomApertureAction, nullptr);
    const bool any = table->processed > 0;
    if (id == kDCodeImportCommand) {
        if (any) {
            RefreshDCodeTable(false);
            MarkDocumentModified();
        }
        return;
    }
    engine::BracketUndoStep(false);
    if (any) {
        RefreshDCodeTable(true);
        engine::ReportNewDCodes();
        engine::NoteDocumentChange(true, true);
    }
    (void)ok;
}

void UpdateCustomCommand(CommandId id, CommandState& state) {
    if (id == kDCodeRoundedEndsCommand) {
        state.checked = gRoundedEndsOK != 0;
        return;
    }
    state.enabled = false;
    if (gDCodeTable == nullptr || (id != kDCodeImportCommand && id != kDCodePrimitivesCommand))
        return;
    const ui::ListBox& list = gDCodeTable->List();
    const std::vector<int> rows = list.GetSelItems();
    if (rows.empty()) return;
    for (int row : rows) {
        if (row >= engine::gDCodeCount) return;
        const int slot = engine::gDCodeDirectory[static_cast<std::size_t>(row)].slot;
        if (!engine::IsApertureSlot(slot) ||
            engine::ApertureSlotOf(slot)->shape.type != engine::kCustomShape)
            return;
    }
    state.enabled = true;
}

}  // namespace

CommandRows CustomApertureRows() {
    return {
        {kDCodeImportCommand, kDCodePrimitivesCommand, RunCustomCommand, UpdateCustomCommand},
        {kDCodeRoundedEndsCommand, kDCodeRoundedEndsCommand, RunCustomCommand, UpdateCustomCommand},
        {kDCodeSubfiguresCommand, kDCodeSubfiguresCommand, RunCustomCommand, UpdateCustomCommand},
    };
}

void ResetCustomApertureState() {
    gCustomOpTableMode = 0;
    gUnbuildSource = nullptr;
    gUnbuildPolarity = engine::kPaintPolarity;
    gHavePreviousShape = false;
}

}  // namespace app

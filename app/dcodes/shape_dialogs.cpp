/*
 * Lets the user edit the dimensions of the shape held in gShapeTemplate, in a modal dialog picked
 * by its type. Values pass from the shape into copies kept by the dialog, lengths being turned
 * into user units on the way; on OK they are checked, turned back and stored. Plain two-size
 * shapes share one point entry, a thermal goes through ThermalParams and a rebuilt outline, and
 * four further types are described by layout tables that a single field-driven dialog class
 * interprets. What ends up in the template must still pass IsValid before the edit counts as
 * accepted.
 */
#include "app/dcodes/shape_dialogs.h"

#include <cmath>
#include <optional>

#include "app/dcodes/custom_aperture_dialog.h"
#include "app/dcodes/dcode_shapes.h"
#include "app/dcodes/tool_dialogs.h"
#include "app/dialogs/data_checks.h"
#include "app/dialogs/dialog_helpers.h"
#include "app/dialogs/xy_entry.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/messages.h"
#include "engine/core/units.h"
#include "platform/ui/backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

using engine::ApertureShape;

namespace {

// The position in this array is the value stored in the shape's size Y, so the order is data: "9
// Drill symbol" must stay at index 9. The number inside the text is only a label and has to be
// kept in step by hand.
constexpr const char* kTargetTypes[15] = {
    "0    RPG cross (negative)",
    "1    RPG cross (positive)",
    "2    RPG butterfly",
    "3    RPG butterfly",
    "4    Butterfly",
    "5    Butterfly",
    "6    Crosshair",
    "7    Square with square hole",
    "8    Diamond with diamond hole",
    "9    Drill symbol",
    "10  Diagonal cross",
    "11  Right arrow",
    "12  Up arrow",
    "13  Left arrow",
    "14  Down arrow",
};

int32_t ToInternal(double user) { return engine::UserToInternal(user); }

void SetSizeHoleCaptions(CXYEntry* entry) { entry->SetLabels("Size:", "Hole:"); }
void SetSizeDCodeCaptions(CXYEntry* entry) { entry->SetLabels("Size:", "D Code:"); }

bool IsSizeInRange(int32_t v) { return IsDimensionValue(v); }

// The two sizes of a simple shape in a point entry; true on OK.
bool EditTwoSizes(ApertureShape& shape, const char* word, void (*captions)(CXYEntry*)) {
    // The entry works on this copy, so Cancel leaves the shape as it was.
    engine::Point sizes{shape.sizeX, shape.sizeY};
    const std::string caption = std::string(word) + " Dimensions";
    CPointEntry entry(caption.c_str(), &sizes, IsSizeInRange, captions);
    if (entry.DoModal() != ui::IDOK) return false;
    shape.sizeX = sizes.x;
    shape.sizeY = sizes.y;
    return true;
}

// Leaves the entry's captions alone, for shapes whose two sizes are plain X and Y.
void LabelXY(CXYEntry*) {}

}  // namespace

// The parameters go into the shape first, since the outline is built from that shape. A narrow cut
// only warns and the work goes on; a cut of exactly 8 mils does not warn. When the outline fails,
// ToShape has already run on the thermal and nothing here puts the old values back.
bool ApplyThermalParams(ApertureShape* thermal, engine::ThermalParams* params) {
    if (!params->ToShape(*thermal)) return false;
    if (params->gap < 8 * engine::gUnitsPerMil)
        engine::ShowWarning("%s", "Cut is smaller than 8 mils");
    return engine::BuildThermalOutline(thermal);
}

bool EditShapeTemplate(bool reportNothing) {
    // A reference, not a copy: the dialogs below store straight into the shared template, whose
    // type must be set before the call.
    ApertureShape& shape = gShapeTemplate;
    bool ok = false;
    switch (shape.type) {
        case engine::kRoundShape:
            ok = EditTwoSizes(shape, "Circle", SetSizeHoleCaptions);
            break;
        case engine::kSquareShape:
            ok = EditTwoSizes(shape, "Square", SetSizeHoleCaptions);
            break;
        case engine::kDiamondShape:
            ok = EditTwoSizes(shape, "Diamond", SetSizeHoleCaptions);
            break;
        case engine::kOctagonShape:
            ok = EditTwoSizes(shape, "Octagon", SetSizeHoleCaptions);
            break;
        case engine::kRectangleShape:
            ok = EditTwoSizes(shape, "Rectangle", LabelXY);
            break;
        case engine::kObroundShape:
        case engine::kDrawnObroundShape:
            ok = EditTwoSizes(shape, "Obround", LabelXY);
            break;
        case engine::kThermalShape: {
            // The dialog edits these parameters instead of the shape, so the template is touched
            // only once they are applied after OK.
            engine::ThermalParams params;
            params.FromShape(shape);
            CThermalDialog dialog(&params);
            if (dialog.DoModal() != ui::IDOK) return false;
            if (!ApplyThermalParams(&shape, &params)) {
                engine::ShowErrorBox("Wrong parameters for thermal");
                return false;
            }
            ok = true;
            break;
        }
        case engine::kTargetShape:
            ok = CTargetDialog(&shape).DoModal() == ui::IDOK;
            break;
        case engine::kPolygonOutlineShape:
            ok = CPolygonOutlineDialog(&shape).DoModal() == ui::IDOK;
            break;
        case engine::kDrawnTargetShape: {
            // Size Y holds a D code here, not a length, so it is passed and stored without unit
            // conversion.
            CXYEntry entry("Drawn Cross", engine::InternalToUser(shape.sizeX), shape.sizeY,
                           SetSizeDCodeCaptions, true);
            if (entry.DoModal() != ui::IDOK) return false;
            const int32_t size = ToInternal(entry.x);
            // The finite and 1e9 tests must come before the cast below, because converting a
            // double that does not fit int32_t is undefined; 1e9 lies well inside its limit of
            // 2147483647. A refused value ends the edit without a message and with the shape
            // unchanged.
            if (!IsSizeInRange(size) || !std::isfinite(entry.y) || std::fabs(entry.y) > 1e9)
                return false;
            shape.sizeX = size;
            // Drops any fraction toward zero: 12.7 becomes D code 12.
            shape.sizeY = static_cast<int32_t>(std::trunc(entry.y));
            ok = true;
            break;
        }
        case engine::kCustomShape:
            ok = CCustomApertureDialog(&shape).DoModal() == ui::IDOK;
            break;
        case engine::kNcToolShape:
            ok = CDrillToolDialog(&shape).DoModal() == ui::IDOK;
            break;
        case engine::kRoundedRectangleShape:
            ok = CRoundedRectangleDialog(&shape).DoModal() == ui::IDOK;
            break;
        default:
            // The flag governs only the message; the result is false either way.
            if (reportNothing) engine::ShowErrorBox("Nothing to set for this shape type");
            return false;
    }
    // By now the accepted values are already in the template, so false from IsValid does not mean
    // that the template is unchanged.
    return ok && shape.IsValid();
}

// ---- Thermal -------------------------------------------------------------------------------

CThermalDialog::CThermalDialog(engine::ThermalParams* params)
    : ui::Dialog(kThermalTemplate, nullptr), params_(params) {
    // The three lengths are shown in user units; cuts and angle are carried over as they are.
    cutWidth = engine::InternalToUser(params->gap);
    innerDiameter = engine::InternalToUser(params->inner);
    outerDiameter = engine::InternalToUser(params->outer);
    cuts_ = params->cuts;
    angle_ = params->angle;
}

void CThermalDialog::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kThermalOuter, outerDiameter);
    ui::DdxText(dx, kThermalInner, innerDiameter);
    ui::DdxText(dx, kThermalCuts, cuts_);
    ui::DdxText(dx, kThermalCut, cutWidth);
    ui::DdxText(dx, kThermalAngle, angle_);
}

void CThermalDialog::OnOK() {
    ui::DataExchange dx(*this, true);
    // A value refused while being read or checked throws, and the return below keeps the dialog
    // open with params_ untouched. That is why the stores come only after the whole exchange.
    try {
        DoDataExchange(dx);
        DdvDimensions(dx, {{kThermalCut, cutWidth},
                           {kThermalInner, innerDiameter},
                           {kThermalOuter, outerDiameter}});
    } catch (const ui::DataExchangeFailure&) {
        return;
    }
    params_->gap = ToInternal(cutWidth);
    params_->outer = ToInternal(outerDiameter);
    params_->inner = ToInternal(innerDiameter);
    params_->cuts = cuts_;
    params_->angle = angle_;
    EndDialog(ui::IDOK);
}

// ---- The dialogs of one field per shape value ------------------------------------------------

CShapeFieldsDialog::CShapeFieldsDialog(const ShapeDialogLayout& layout, ApertureShape* shape)
    : ui::Dialog(layout.templateId, nullptr), layout_(layout), shape_(shape) {
    // Both vectors get one entry per field whatever its kind, so that index i means the same field
    // in layout_.fields, lengths_ and numbers_. The layout is held by reference and must outlive
    // the dialog.
    for (const ShapeField& field : layout_.fields) {
        const int32_t value = shape_->*field.member;
        lengths_.push_back(field.kind == ShapeFieldKind::Dimension ? engine::InternalToUser(value)
                                                                   : 0.0);
        numbers_.push_back(value);
    }
}

bool CShapeFieldsDialog::OnInitDialog() {
    for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
        const ShapeField& field = layout_.fields[i];
        if (field.kind != ShapeFieldKind::ListIndex) continue;
        ui::ComboBox& list = ComboItem(field.control);
        for (const char* text : field.choices) list.AddString(text);
        const int count = static_cast<int>(field.choices.size());
        // An index outside the choices falls back. With 15 target types a size Y of 20 gives -1,
        // so nothing is selected; with the three polarities a 7 gives 0, "Auto".
        const int index =
            numbers_[i] >= 0 && numbers_[i] < count ? numbers_[i] : field.fallbackIndex;
        if (index >= 0) list.SetCurSel(index);
    }
    return ui::Dialog::OnInitDialog();
}

void CShapeFieldsDialog::DoDataExchange(ui::DataExchange& dx) {
    for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
        const ShapeField& field = layout_.fields[i];
        switch (field.kind) {
            case ShapeFieldKind::Dimension:
                ui::DdxText(dx, field.control, lengths_[i]);
                break;
            case ShapeFieldKind::Integer:
                ui::DdxText(dx, field.control, numbers_[i]);
                break;
            // Nothing is done when loading, as OnInitDialog has set the selection from numbers_.
            case ShapeFieldKind::ListIndex:
                // A simple list may hold a typed text: the item it names counts.
                if (dx.IsSaving()) {
                    const ui::ComboBox& list = ComboItem(field.control);
                    numbers_[i] = list.GetCurSel();
                    if (numbers_[i] < 0) numbers_[i] = list.FindExact(-1, list.GetText());
                }
                break;
        }
    }
    if (!dx.IsSaving()) return;
    // The checks in field order: the first value refused is blamed.
    for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
        const ShapeField& field = layout_.fields[i];
        // List choices get no check here. An Integer field with equal limits is also passed over:
        // the outline id has 0 and 0, while the tool code is held to 1..kToolCount.
        if (field.kind == ShapeFieldKind::Dimension) {
            DdvDimension(dx, field.control, lengths_[i]);
        } else if (field.kind == ShapeFieldKind::Integer && field.minimum != field.maximum) {
            // DdvMinMaxInt is not told which control it checks, so the field is named first for a
            // refusal to point at it.
            dx.PrepareControl(field.control);
            ui::DdvMinMaxInt(dx, numbers_[i], field.minimum, field.maximum);
        }
    }
}

void CShapeFieldsDialog::OnOK() {
    // A refused field returns before the first store, so the shape receives either all the fields
    // or none.
    if (!UpdateData(true)) return;
    for (std::size_t i = 0; i < layout_.fields.size(); ++i) {
        const ShapeField& field = layout_.fields[i];
        shape_->*field.member =
            field.kind == ShapeFieldKind::Dimension ? ToInternal(lengths_[i]) : numbers_[i];
    }
    // Runs after the loop because it may depend on fields just stored, as TakeToolSize does on
    // size Y.
    if (layout_.afterStore != nullptr) layout_.afterStore(shape_);
    EndDialog(ui::IDOK);
}

namespace {

using engine::ApertureShape;

// Uses size Y as an index without a test of its own; it relies on the range check made in
// DoDataExchange before anything is stored.
void TakeToolSize(ApertureShape* shape) {
    shape->sizeX = static_cast<int32_t>(engine::ToolSizes[shape->sizeY]);
}

// Target: the diameter (size X) and the type (size Y, -1 when none is chosen).
const ShapeDialogLayout kTargetLayout{
    kTargetTemplate,
    {{kTargetDiameter, ShapeFieldKind::Dimension, &ApertureShape::sizeX},
     {kTargetType,
      ShapeFieldKind::ListIndex,
      &ApertureShape::sizeY,
      0,
      0,
      {std::begin(kTargetTypes), std::end(kTargetTypes)},
      -1}}};

// Rounded rectangle: X, Y and the corner radius (the extra field).
const ShapeDialogLayout kRoundedRectangleLayout{
    kRoundedRectangleTemplate,
    {{kRrX, ShapeFieldKind::Dimension, &ApertureShape::sizeX},
     {kRrY, ShapeFieldKind::Dimension, &ApertureShape::sizeY},
     {kRrRadius, ShapeFieldKind::Dimension, &ApertureShape::extra}}};

// Polygon outline: the polygon id (size X) and the fill polarity (size Y).
const ShapeDialogLayout kPolygonOutlineLayout{
    kPolygonOutlineTemplate,
    {{kOutlineId, ShapeFieldKind::Integer, &ApertureShape::sizeX},
     {kOutlinePolarity,
      ShapeFieldKind::ListIndex,
      &ApertureShape::sizeY,
      0,
      0,
      {"Auto", "POEX", "POIN"},
      0}}};

// Drill tool: the tool code (size Y, 1..255); the tool's size follows.
const ShapeDialogLayout kDrillToolLayout{
    kDrillToolTemplate,
    {{kToolCodeEdit, ShapeFieldKind::Integer, &ApertureShape::sizeY, 1, engine::kToolCount}},
    TakeToolSize};

}  // namespace

// This and the next three dialogs differ in their layout alone, apart from the drill tool's
// button; reading, checking and storing are the base class's work.
CTargetDialog::CTargetDialog(ApertureShape* shape) : CShapeFieldsDialog(kTargetLayout, shape) {}

CRoundedRectangleDialog::CRoundedRectangleDialog(ApertureShape* shape)
    : CShapeFieldsDialog(kRoundedRectangleLayout, shape) {}

CPolygonOutlineDialog::CPolygonOutlineDialog(ApertureShape* shape)
    : CShapeFieldsDialog(kPolygonOutlineLayout, shape) {}

CDrillToolDialog::CDrillToolDialog(ApertureShape* shape)
    : CShapeFieldsDialog(kDrillToolLayout, shape) {}

// Handles the setup button for the tool code as typed at that moment, before it has been stored in
// the shape. Text without a leading number, or a number that is no valid tool, only beeps and
// leaves the dialog open.
void CDrillToolDialog::OnCommand(int id, ui::Notify code) {
    if (id != kToolSetupButton || code != ui::Notify::Clicked) {
        ui::Dialog::OnCommand(id, code);
        return;
    }
    const std::optional<std::int64_t> typed = LeadingInteger(EditItem(kToolCodeEdit).GetText());
    if (!typed || !engine::IsValidToolNumber(static_cast<int>(*typed))) {
        ui::GetBackend().Beep(ui::BeepKind::Exclamation);
        return;
    }
    CToolSettingsDialog settings(static_cast<int>(*typed));
    // Accepting the settings accepts this dialog too: OnOK reads the code again, checks it and
    // takes the size from ToolSizes, which is therefore looked up after the settings dialog has
    // closed. Cancelling the settings returns to this dialog.
    if (settings.DoModal() == ui::IDOK) OnOK();
}

}  // namespace app

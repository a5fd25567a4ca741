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

constexpr int kThermalOuter = 1401, kThermalInner = 1402, kThermalCuts = 1403, kThermalCut = 1404,
              kThermalAngle = 1405;
constexpr int kToolCodeEdit = 1411;
constexpr int kRrX = 1421, kRrY = 1422, kRrRadius = 1423;
constexpr int kTargetDiameter = 1431, kTargetType = 1432;
constexpr int kOutlineId = 1441, kOutlinePolarity = 1442;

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
    engine::Point sizes{shape.sizeX, shape.sizeY};
    const std::string caption = std::string(word) + " Dimensions";
    CPointEntry entry(caption.c_str(), &sizes, IsSizeInRange, captions);
    if (entry.DoModal() != ui::IDOK) return false;
    shape.sizeX = sizes.x;
    shape.sizeY = sizes.y;
    return true;
}

void LabelXY(CXYEntry*) {}

}  // namespace

bool ApplyThermalParams(ApertureShape* thermal, engine::ThermalParams* params) {
    if (!params->ToShape(*thermal)) return false;
    if (params->gap < 8 * engine::gUnitsPerMil)
        engine::ShowWarning("%s", "Cut is smaller than 8 mils");
    return engine::BuildThermalOutline(thermal);
}

bool EditShapeTemplate(bool reportNothing) {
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
            CXYEntry entry("Drawn Cross", engine::InternalToUser(shape.sizeX), shape.sizeY,
                           SetSizeDCodeCaptions, true);
            if (entry.DoModal() != ui::IDOK) return false;
            const int32_t size = ToInternal(entry.x);
            if (!IsSizeInRange(size) || !std::isfinite(entry.y) || std::fabs(entry.y) > 1e9)
                return false;
            shape.sizeX = size;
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
            if (reportNothing) engine::ShowErrorBox("Nothing to set for this shape type");
            return false;
    }
    return ok && shape.IsValid();
}

// ---- Thermal -------------------------------------------------------------------------------

CThermalDialog::CThermalDialog(engine::ThermalParams* params)
    : ui::Dialog(kThermalTemplate, nullptr), params_(params) {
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

// ---- Target ----------------------------------------------------------------------------------

CTargetDialog::CTargetDialog(ApertureShape* shape)
    : ui::Dialog(kTargetTemplate, nullptr), shape_(shape) {
    diameter = engine::InternalToUser(shape->sizeX);
}

bool CTargetDialog::OnInitDialog() {
    ui::ComboBox& types = ComboItem(kTargetType);
    for (const char* text : kTargetTypes) types.AddString(text);
    if (shape_->sizeY >= 0 && shape_->sizeY < 15) types.SetCurSel(shape_->sizeY);
    return ui::Dialog::OnInitDialog();
}

void CTargetDialog::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kTargetDiameter, diameter);
    if (dx.IsSaving()) DdvDimension(dx, kTargetDiameter, diameter);
}

void CTargetDialog::OnOK() {
    if (!UpdateData(true)) return;
    shape_->sizeX = ToInternal(diameter);
    const ui::ComboBox& types = ComboItem(kTargetType);
    int index = types.GetCurSel();
    if (index < 0) index = types.FindExact(-1, types.GetText());
    shape_->sizeY = index;
    EndDialog(ui::IDOK);
}

// ---- Rounded rectangle --------------------------------------------------------------------------

CRoundedRectangleDialog::CRoundedRectangleDialog(ApertureShape* shape)
    : ui::Dialog(kRoundedRectangleTemplate, nullptr), shape_(shape) {
    x = engine::InternalToUser(shape->sizeX);
    y = engine::InternalToUser(shape->sizeY);
    cornerRadius = engine::InternalToUser(shape->extra);
}

void CRoundedRectangleDialog::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kRrX, x);
    ui::DdxText(dx, kRrY, y);
    ui::DdxText(dx, kRrRadius, cornerRadius);
    if (dx.IsSaving()) DdvDimensions(dx, {{kRrX, x}, {kRrY, y}, {kRrRadius, cornerRadius}});
}

void CRoundedRectangleDialog::OnOK() {
    if (!UpdateData(true)) return;
    shape_->sizeX = ToInternal(x);
    shape_->sizeY = ToInternal(y);
    shape_->extra = ToInternal(cornerRadius);
    EndDialog(ui::IDOK);
}

// ---- Polygon outline
// ------------------------------------------------------------------------------

CPolygonOutlineDialog::CPolygonOutlineDialog(ApertureShape* shape)
    : ui::Dialog(kPolygonOutlineTemplate, nullptr), shape_(shape) {
    polygonId = shape->sizeX;
    fillPolarity = shape->sizeY >= 0 && shape->sizeY <= 2 ? shape->sizeY : 0;
}

bool CPolygonOutlineDialog::OnInitDialog() {
    ui::ComboBox& polarity = ComboItem(kOutlinePolarity);
    for (const char* text : {"Auto", "POEX", "POIN"}) polarity.AddString(text);
    return ui::Dialog::OnInitDialog();
}

void CPolygonOutlineDialog::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kOutlineId, polygonId);
    ui::DdxCBIndex(dx, kOutlinePolarity, fillPolarity);
}

void CPolygonOutlineDialog::OnOK() {
    if (!UpdateData(true)) return;
    shape_->sizeX = polygonId;
    shape_->sizeY = fillPolarity;
    EndDialog(ui::IDOK);
}

// ---- Drill tool
// ------------------------------------------------------------------------------------

CDrillToolDialog::CDrillToolDialog(ApertureShape* shape)
    : ui::Dialog(kDrillToolTemplate, nullptr), toolCode(shape->sizeY), shape_(shape) {}

void CDrillToolDialog::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kToolCodeEdit, toolCode);
    if (dx.IsSaving()) ui::DdvMinMaxInt(dx, toolCode, 1, engine::kToolCount);
}

void CDrillToolDialog::OnOK() {
    if (!UpdateData(true)) return;
    shape_->sizeY = toolCode;
    shape_->sizeX = static_cast<int32_t>(engine::ToolSizes[toolCode]);
    EndDialog(ui::IDOK);
}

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
    if (settings.DoModal() == ui::IDOK) OnOK();
}

}  // namespace app

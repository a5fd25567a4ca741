// The dimension dialogs of the aperture shape types. EditShapeTemplate picks
// the dialog by the type of gShapeTemplate and tells whether the user
// accepted a valid shape; the dialogs write back only on OK.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/apertures/aperture_shape.h"
#include "engine/apertures/thermal.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kThermalTemplate = 179;
inline constexpr int kDrillToolTemplate = 181;
inline constexpr int kRoundedRectangleTemplate = 182;
inline constexpr int kTargetTemplate = 183;
inline constexpr int kPolygonOutlineTemplate = 444;
inline constexpr int kToolSetupButton = 1412;
// The dialogs' fields.
inline constexpr int kThermalOuter = 1401, kThermalInner = 1402, kThermalCuts = 1403,
                     kThermalCut = 1404, kThermalAngle = 1405;
inline constexpr int kToolCodeEdit = 1411;
inline constexpr int kRrX = 1421, kRrY = 1422, kRrRadius = 1423;
inline constexpr int kTargetDiameter = 1431, kTargetType = 1432;
inline constexpr int kOutlineId = 1441, kOutlinePolarity = 1442;

// reportNothing: a type without parameters says so.
bool EditShapeTemplate(bool reportNothing);
// The thermal from the parameters, with the warning of a narrow cut; false
// when the thermal cannot be built.
bool ApplyThermalParams(engine::ApertureShape* thermal, engine::ThermalParams* params);

class CThermalDialog : public ui::Dialog {
  public:
    explicit CThermalDialog(engine::ThermalParams* params);
    double cutWidth = 0;
    double innerDiameter = 0;
    double outerDiameter = 0;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

  private:
    engine::ThermalParams* params_;
    int cuts_ = 4;
    double angle_ = 0;
};

// One field of a shape's dimension dialog: its control, how its text is
// read, and the part of the shape it edits.
enum class ShapeFieldKind : uint8_t {
    Dimension,  // a length in user units, checked as a dimension
    Integer,    // a whole number, checked against minimum..maximum when they differ
    ListIndex,  // the index of the chosen item of a list of choices
};

struct ShapeField {
    int control = 0;
    ShapeFieldKind kind = ShapeFieldKind::Dimension;
    int32_t engine::ApertureShape::*member = nullptr;
    int minimum = 0;
    int maximum = 0;
    // ListIndex: the items, and the one chosen when the shape's value is
    // not an item's index (-1: none).
    std::vector<const char*> choices = {};
    int fallbackIndex = -1;
};

// The dialog of a shape type whose fields map one to one onto the shape's
// values: its template and fields, and what OK does to the shape afterwards.
struct ShapeDialogLayout {
    int templateId = 0;
    std::vector<ShapeField> fields;
    void (*afterStore)(engine::ApertureShape* shape) = nullptr;
};

// A dialog over a shape laid out by a ShapeDialogLayout: it shows the
// shape's values, checks them on OK and writes them back only then.
class CShapeFieldsDialog : public ui::Dialog {
  public:
    CShapeFieldsDialog(const ShapeDialogLayout& layout, engine::ApertureShape* shape);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

  private:
    const ShapeDialogLayout& layout_;
    engine::ApertureShape* shape_;
    // Per field: the value shown (user units for a dimension).
    std::vector<double> lengths_;
    std::vector<int> numbers_;
};

class CTargetDialog : public CShapeFieldsDialog {
  public:
    explicit CTargetDialog(engine::ApertureShape* shape);
};

class CRoundedRectangleDialog : public CShapeFieldsDialog {
  public:
    explicit CRoundedRectangleDialog(engine::ApertureShape* shape);
};

class CPolygonOutlineDialog : public CShapeFieldsDialog {
  public:
    explicit CPolygonOutlineDialog(engine::ApertureShape* shape);
};

class CDrillToolDialog : public CShapeFieldsDialog {
  public:
    explicit CDrillToolDialog(engine::ApertureShape* shape);

  protected:
    void OnCommand(int id, ui::Notify code) override;
};

}  // namespace app

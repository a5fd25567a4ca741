// The dimension dialogs of the aperture shape types. EditShapeTemplate picks
// the dialog by the type of gShapeTemplate and tells whether the user
// accepted a valid shape; the dialogs write back only on OK.
#pragma once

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

class CTargetDialog : public ui::Dialog {
  public:
    explicit CTargetDialog(engine::ApertureShape* shape);
    double diameter = 0;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

  private:
    engine::ApertureShape* shape_;
};

class CRoundedRectangleDialog : public ui::Dialog {
  public:
    explicit CRoundedRectangleDialog(engine::ApertureShape* shape);
    double cornerRadius = 0;
    double x = 0;
    double y = 0;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

  private:
    engine::ApertureShape* shape_;
};

class CPolygonOutlineDialog : public ui::Dialog {
  public:
    explicit CPolygonOutlineDialog(engine::ApertureShape* shape);
    int fillPolarity = 0;
    int polygonId = 0;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

  private:
    engine::ApertureShape* shape_;
};

class CDrillToolDialog : public ui::Dialog {
  public:
    explicit CDrillToolDialog(engine::ApertureShape* shape);
    int toolCode = 0;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    engine::ApertureShape* shape_;
};

}  // namespace app

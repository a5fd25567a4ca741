// The Custom Aperture dialog: it names a custom aperture, sets its source
// type, builds its primitives from the framed elements and unbuilds it at the
// cursor (the unbuilding itself is custom_aperture_unbuild.h).
#pragma once

#include <cstdint>

#include "engine/apertures/aperture_shape.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/primitive_builder.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kCustomApertureTemplate = 180;
inline constexpr int kCustomFileEdit = 1451;
inline constexpr int kCustomBrowseButton = 1452;
inline constexpr int kCustomTypeCombo = 1453;
inline constexpr int kBuildShapeButton = 1454;
inline constexpr int kMakePrimitivesButton = 1455;

// "MEMPAK", "MDA", "GerberX", "Subfigure": the source kinds 0 to 3.
extern const char* const CustomApertureSourceNames[4];

class CCustomApertureDialog : public ui::Dialog {
  public:
    explicit CCustomApertureDialog(engine::ApertureShape* shape);

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    void ShowHeader();
    void BuildShape();
    void MakePrimitives();

    engine::ApertureShape* shape_;
};

// A custom aperture of the elements inside the frame on the active layers,
// relative to the cursor (moved to the centre of the visible data first with
// autocenter); the block lives in builder. Null, after its message, when
// nothing was inside the frame or the build failed.
engine::CustomAperture BuildCustomApertureFromSelection(engine::PrimitiveBuilder* builder,
                                                        bool autocenter);

}  // namespace app

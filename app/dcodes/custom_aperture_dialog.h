// Custom apertures in the editor: the dialog that names one and sets its
// source type, and the unbuilding of a custom aperture into ordinary
// elements (one pad, trace, arc or polygon outline per primitive, each on a
// D code found or made for its shape).
#pragma once

#include <cstdint>

#include "engine/apertures/aperture_shape.h"
#include "engine/geometry/segment.h"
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
    void MakePrimitives();

    engine::ApertureShape* shape_;
};

// The action of gCustomApertureAction on formats::gEditedAperture: from the
// table's selection (its flashes), or at the cursor.
bool RunCustomApertureOperation(bool fromSelection, bool tableMode);
// The custom aperture's flashes (fromSelection) or one copy at the cursor
// become elements of its primitives.
bool ReplaceWithPrimitives(bool fromSelection);

// The segment of total length width across the line {width; segment},
// centred on the origin; returns width / 2.
int CrossSegmentOfLine(engine::Segment* out, int32_t width, const engine::Segment& line);
// The half-length vector perpendicular to the line, as (v, -v).
void PerpendicularSegment(engine::Segment* out, const engine::Segment* line, int half);

void ResetCustomApertureState();

}  // namespace app

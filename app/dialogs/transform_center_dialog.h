// The dialogs of Rotate, Mirror and Scale: the choice of the fixed point
// (the centre of the selected elements or the cursor), and Scale's factors.
// Both keep the choice in bit 0 of the transform options; Scale keeps its
// Scale D Codes box in bit 1.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kTransformCenterTemplate = 304;
inline constexpr int kTransformCenterGroup = 1330;
inline constexpr int kCentreOfSelectionRadio = 1331;  // then 1332, the cursor
inline constexpr int kScaleDimensionsTemplate = 300;
inline constexpr int kScaleXEdit = 1340;
inline constexpr int kScaleYEdit = 1341;
inline constexpr int kScaleFromCentreRadio = 1342;  // then 1343, the cursor
inline constexpr int kScaleDCodesCheck = 1344;

class CTransformCenter : public ui::Dialog {
  public:
    // verb: "Rotate" or "Mirror".
    explicit CTransformCenter(const char* verb);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;

  private:
    std::string verb_;
    int centre_ = 0;
};

class CScaleDimensions : public ui::Dialog {
  public:
    CScaleDimensions(double x, double y);

    // Read after IDOK.
    double factorX;
    double factorY;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;

  private:
    int centre_ = 0;
    bool scaleDCodes_ = false;
};

}  // namespace app

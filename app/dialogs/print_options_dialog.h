// The print options dialog of File > Print and File > Print Preview: colour
// mode, print range, scale and page header, loaded from the options and
// written back to them on OK.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace app {

class CPrintOptionsDialog : public ui::Dialog {
  public:
    static constexpr int kTemplate = 396;
    static constexpr int kColourModeRadio = 1536;
    static constexpr int kRangeRadio = 1538;
    static constexpr int kScaleRadio = 1541;
    static constexpr int kFactorEdit = 1543;
    static constexpr int kHeaderCheck = 1093;
    static constexpr int kSetupButton = 33132;

    // preview: the dialog of Print Preview, which says so in its caption.
    explicit CPrintOptionsDialog(bool preview);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    bool preview_;
    int colourMode_ = 0;
    int range_ = 0;
    int scale_ = 0;
    double factor_ = 1.0;
    bool header_ = false;
};

}  // namespace app

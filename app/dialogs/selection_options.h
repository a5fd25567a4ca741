// Select > Options...: the settings that decide what the selection tools and
// the window edits take, edited in one dialog and stored on OK.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace app {

class CSelectionOptions : public ui::Dialog {
  public:
    static constexpr int kTemplate = 167;
    static constexpr int kSpecialCombo = 1119;
    static constexpr int kCurrentLayerOnly = 1253;
    static constexpr int kDCodeEdit = 1352;
    static constexpr int kCurrentDCodeOnly = 1254;
    static constexpr int kInsideRadio = 1329;
    static constexpr int kEndPointsOnly = 1330;
    static constexpr int kNetEdit = 1339;
    static constexpr int kCurrentNetOnly = 1255;
    static constexpr int kLayerCombo = 1116;

    CSelectionOptions();

    int special = 0;
    bool currentLayerOnly = false;
    int dcode = 0;
    bool currentDCodeOnly = false;
    int frameSide = 0;  // 0 inside, 1 outside
    bool endPointsOnly = false;
    std::string net;
    bool currentNetOnly = false;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;

  private:
    // The settings written from the members, in the dialog's order; a D code
    // that cannot be made current fails the exchange on its edit.
    void Store(ui::DataExchange& dx);
};

// Runs the dialog; true when it was closed with OK.
bool OnSelectionOptions();

}  // namespace app

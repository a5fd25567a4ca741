// The Add Text dialog: the text, its height, angle, font, mirroring and
// the D code of the traces it is drawn with.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kAddTextTemplate = 200;
inline constexpr int kAddTextEdit = 1201;
inline constexpr int kAddTextHeightEdit = 1202;
inline constexpr int kAddTextMirroredCheck = 1203;
inline constexpr int kAddTextAngleEdit = 1204;
inline constexpr int kAddTextFontCombo = 1205;
inline constexpr int kAddTextDCodeEdit = 1206;

class CAddTextDialog : public ui::Dialog {
  public:
    // Starts from the Add Text settings; OK writes them back.
    CAddTextDialog();

    std::string text;
    double height = 0;  // user units
    double angle = 0;   // degrees
    bool mirrored = false;
    int font = 0;
    int dcode = 10;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

// Runs the dialog; true on OK, with the settings stored.
bool RunAddTextDialog();

}  // namespace app

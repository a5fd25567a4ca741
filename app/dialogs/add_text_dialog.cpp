/*
 * Edits the settings for text to be added. The constructor copies the stored settings into the
 * dialog's fields, the data exchange moves them to and from the controls, and OnOK writes them
 * back, so cancelling changes nothing. Height and font live in the program options, the rest in
 * the text renderer's globals.
 */
#include "app/dialogs/add_text_dialog.h"

#include <optional>

#include "app/dialogs/check_messages.h"
#include "app/dialogs/data_checks.h"
#include "app/dialogs/dialog_helpers.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "formats/fonts/text_render.h"
#include "formats/fonts/vector_font.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

CAddTextDialog::CAddTextDialog()
    : ui::Dialog(kAddTextTemplate, nullptr),
      text(formats::gTextString),
      height(engine::InternalToUser(engine::gOptions.gTextHeight())),
      angle(formats::gTextAngle),
      mirrored(formats::gTextMirrored),
      font(engine::gOptions.gTextFont() < formats::kFontCount ? engine::gOptions.gTextFont() : 0),
      dcode(formats::gTextDCode) {}

bool CAddTextDialog::OnInitDialog() {
    // One entry more than there are fonts, left null to end the list for FillComboFromList.
    const char* names[formats::kFontCount + 1] = {};
    for (int i = 0; i < formats::kFontCount; ++i) names[i] = formats::FontDisplayNames[i];
    FillComboFromList(ComboItem(kAddTextFontCombo), names, font);
    ui::Dialog::OnInitDialog();
    return true;
}

void CAddTextDialog::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kAddTextEdit, text);
    ui::DdxText(dx, kAddTextHeightEdit, height);
    DdvLength(dx, kAddTextHeightEdit, height);
    ui::DdxCheck(dx, kAddTextMirroredCheck, mirrored);
    ui::DdxText(dx, kAddTextAngleEdit, angle);
    ui::DdxCBIndex(dx, kAddTextFontCombo, font);
    ui::DdxText(dx, kAddTextDCodeEdit, dcode);
    DdvDCode(dx, kAddTextDCodeEdit, dcode);
}

void CAddTextDialog::OnOK() {
    if (!UpdateData(true)) return;
    const std::optional<std::int32_t> internal = UserValueToInternal(height);
    // A height that does not convert leaves the stored one as it was.
    if (internal.has_value()) engine::gOptions.gTextHeight() = *internal;
    // The range is tested before narrowing: an index of -1, with no font selected, would otherwise
    // be stored as 255.
    if (font >= 0 && font < formats::kFontCount)
        engine::gOptions.gTextFont() = static_cast<std::uint8_t>(font);
    formats::gTextAngle = angle;
    formats::gTextMirrored = mirrored;
    formats::gTextString = text;
    formats::gTextDCode = dcode;
    EndDialog(ui::IDOK);
}

bool RunAddTextDialog() {
    CAddTextDialog dialog;
    return dialog.DoModal() == ui::IDOK;
}

}  // namespace app

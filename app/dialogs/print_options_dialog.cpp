/*
 * Takes a copy of the print options when the dialog is built, lets the controls edit the copy and
 * writes it back when OK is confirmed. One option byte holds the colour mode, the fit-to-page flag
 * and the header flag; the constructor takes it apart and OnOK builds it again.
 */
#include "app/dialogs/print_options_dialog.h"

#include "app/commands/command_ids.h"
#include "display/print_job.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/job/layer_set.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

constexpr double kMinFactor = 0.0001;
constexpr double kMaxFactor = 10000.0;

}  // namespace

CPrintOptionsDialog::CPrintOptionsDialog(bool preview)
    : ui::Dialog(kTemplate, nullptr), preview_(preview) {
    const std::uint8_t options = engine::gOptions.gPrintOptions();
    colourMode_ = options & display::kPrintColourModeBits;
    range_ = engine::gOptions.gPrintRange();
    // Radio index 0 means fit to page, 1 means the entered factor.
    scale_ = (options & display::kPrintFitToPage) != 0 ? 0 : 1;
    factor_ = engine::gOptions.gPrintScale();
    header_ = (options & display::kPrintPageHeader) != 0;
}

bool CPrintOptionsDialog::OnInitDialog() {
    if (preview_) SetText("Print Preview");
    return ui::Dialog::OnInitDialog();
}

void CPrintOptionsDialog::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxRadio(dx, kColourModeRadio, colourMode_);
    ui::DdxRadio(dx, kRangeRadio, range_);
    ui::DdxRadio(dx, kScaleRadio, scale_);
    ui::DdxText(dx, kFactorEdit, factor_);
    ui::DdvMinMaxDouble(dx, factor_, kMinFactor, kMaxFactor);
    ui::DdxCheck(dx, kHeaderCheck, header_);
}

void CPrintOptionsDialog::OnOK() {
    // A failed exchange returns before the first store, so the options stay as they were.
    if (!UpdateData(true)) return;
    // The byte starts from the colour mode alone, so a bit that is not set here or in the list
    // below ends up cleared.
    std::uint8_t options = static_cast<std::uint8_t>(colourMode_ & display::kPrintColourModeBits);
    // Shift and Ctrl held while OK is confirmed: the printer's facts are shown first.
    engine::ChangeFlagBitPairs(&options,
                               {{display::kPrintShowCapabilities, engine::IsShiftCtrlDown()},
                                {display::kPrintFitToPage, scale_ == 0},
                                {display::kPrintPageHeader, header_}});
    engine::gOptions.gPrintOptions() = options;
    // A negative index means that no button is chosen; cast directly, -1 would become 255.
    engine::gOptions.gPrintRange() = static_cast<std::uint8_t>(range_ < 0 ? 0 : range_);
    engine::gOptions.gPrintScale() = factor_;
    EndDialog(ui::IDOK);
}

void CPrintOptionsDialog::OnCommand(int id, ui::Notify code) {
    if (id == kSetupButton && code == ui::Notify::Clicked) {
        engine::SendFrameCommand(kPrintSetupCommand);
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

}  // namespace app

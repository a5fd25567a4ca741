/*
 * Edits step-and-repeat values in user units while entry keeps them in internal units. The
 * constructor converts the start values for display, and DoDataExchange checks the fields and
 * converts the steps back.
 */
#include "app/dialogs/step_repeat_dialog.h"

#include <climits>

#include "app/dialogs/data_checks.h"
#include "engine/core/units.h"
#include "platform/ui/data_exchange.h"

namespace app {

CStepRepeatDialog::CStepRepeatDialog(const StepRepeatEntry& start, bool change)
    : ui::Dialog(kStepRepeatTemplate, nullptr), entry(start), change_(change) {
    for (int i = 0; i < 2; ++i) {
        counts_[i] = start.counts[i];
        steps_[i] = engine::InternalToUser(start.steps[i]);
    }
    mode_ = start.mode;
    blocks_ = start.useBlocks;
}

bool CStepRepeatDialog::OnInitDialog() {
    if (change_) SetText("Change Step And Repeat Parameters");
    return ui::Dialog::OnInitDialog();
}

void CStepRepeatDialog::DoDataExchange(ui::DataExchange& dx) {
    const int countIds[2] = {kStepCountXEdit, kStepCountYEdit};
    for (int i = 0; i < 2; ++i) {
        ui::DdxText(dx, countIds[i], counts_[i]);
        ui::DdvMinMaxInt(dx, counts_[i], 1, INT_MAX);
    }
    ui::DdxText(dx, kStepDistanceXEdit, steps_[0]);
    ui::DdxText(dx, kStepDistanceYEdit, steps_[1]);
    // Receives the two distances in internal units from DdvPoint; the display values in steps_ are
    // never copied to entry.
    engine::Point steps{};
    DdvPoint(dx, kStepDistanceXEdit, kStepDistanceYEdit, &steps, steps_[0], steps_[1],
             IsCoordinateValue, FormatCoordinateLimit);
    ui::DdxRadio(dx, kStepModeRadio, mode_);
    ui::DdxCheck(dx, kStepBlocksCheck, blocks_);
    // Past this point the checks are over, so a refused field leaves entry at its earlier values.
    if (!dx.IsSaving()) return;
    entry.counts[0] = counts_[0];
    entry.counts[1] = counts_[1];
    entry.steps[0] = steps.x;
    entry.steps[1] = steps.y;
    // With no button chosen the index is negative, and mode 0 is taken.
    entry.mode = mode_ < 0 ? 0 : mode_;
    entry.useBlocks = blocks_;
}

}  // namespace app

/*
 * Shows and changes the memory limit of the undo steps, converting between the stored bytes and
 * the kilobytes on screen. The dialog loads its values when it opens, and OnOK writes them back
 * after the check.
 */
#include "app/dialogs/undo_memory.h"

#include <cmath>
#include <cstdio>

#include "app/ui/main_frame.h"
#include "engine/core/program_options.h"
#include "engine/job/undo.h"
#include "platform/ui/data_exchange.h"

namespace app {

double UndoLimitKBytes() {
    const std::int64_t limit = engine::gOptions.gUndoLimit();
    // The integer division cuts the hundredths: 1000 bytes give 100000 / 1024 = 97, shown as 0.97.
    // The product needs 64 bits, as limits above about 21 million bytes would overflow 32.
    return static_cast<double>(limit * 100 / 1024) * 0.01;
}

void SetUndoLimitKBytes(double kbytes) {
    // The dialog's largest limit, 1000000 KB, is 1024000000 bytes and still fits in 32 bits.
    engine::gOptions.gUndoLimit() = static_cast<std::int32_t>(std::llround(kbytes * 1024));
}

CUndoMemory::CUndoMemory(bool exceeded)
    : ui::Dialog(kUndoMemoryTemplate, gMainFrame), exceeded_(exceeded) {}

bool CUndoMemory::OnInitDialog() {
    // Both members are loaded ahead of the base call, to be ready when the controls are filled.
    limitKBytes_ = UndoLimitKBytes();
    askWhenFull_ = engine::gOptions.gUndoAskWhenFull() != 0;
    char current[64];
    std::snprintf(current, sizeof current, "%.2f",
                  static_cast<double>(engine::gUndoBytes) / 1024.0);
    StaticItem(kUndoCurrentStatic).SetText(current);
    if (exceeded_) {
        PictureItem(kUndoIconPicture).SetImage("exclamation");
        StaticItem(kUndoNoteStatic)
            .SetText("Limit has been exceeded. Current operation will not be undoable.");
    }
    return ui::Dialog::OnInitDialog();
}

void CUndoMemory::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kUndoLimitEdit, limitKBytes_);
    ui::DdvMinMaxDouble(dx, limitKBytes_, 0, kMaxUndoLimitKBytes);
    ui::DdxCheck(dx, kUndoAskCheck, askWhenFull_);
}

void CUndoMemory::OnOK() {
    if (!UpdateData(true)) return;
    if (limitKBytes_ >= 0) SetUndoLimitKBytes(limitKBytes_);
    engine::gOptions.gUndoAskWhenFull() = askWhenFull_ ? 1 : 0;
    EndDialog(ui::IDOK);
}

bool AskUndoMemoryLimit(bool exceeded) {
    CUndoMemory dialog(exceeded);
    return dialog.DoModal() == ui::IDOK;
}

}  // namespace app

// The view's side of printing: the print loop's steps over the display's
// print job, with the printer's facts shown in a box when asked for.
#include "app/ui/view_window.h"
#include "platform/ui/backend.h"

namespace app {

bool CQ4815View::OnPreparePrinting(ui::PrintInfo& info) {
    // A job left by a loop that never ended it is ended first.
    if (printJob_) display::EndPrintJob(*printJob_);
    printJob_ = display::PreparePrintJob();
    info.minPage = 1;
    info.maxPage = printJob_->pageCount;
    return true;
}

void CQ4815View::OnBeginPrinting(platform::PrintPage& device, ui::PrintInfo&) {
    if (!printJob_) return;
    display::BeginPrintJob(*printJob_, device, [this](const std::string& text) {
        return ui::MessageBox(text, "", ui::BoxIcon::Information, ui::BoxButtons::OkCancel, this) ==
               ui::IDOK;
    });
}

bool CQ4815View::OnPrint(platform::PrintPage& page, ui::PrintInfo& info) {
    if (!printJob_) return false;
    return display::PrintJobPage(*printJob_, page, info.currentPage);
}

void CQ4815View::OnEndPrinting(ui::PrintInfo&) {
    if (!printJob_) return;
    display::EndPrintJob(*printJob_);
    printJob_.reset();
}

}  // namespace app

// The program's side of a print job, driven by a backend's print loop (the
// toolkit's printer and preview, or page files without a display):
//
//     the printer chosen (the backend's print dialog), then
//     OnPreparePrinting -> false ends the job here
//     OnBeginPrinting   -> the device's facts are known
//     OnPrint           -> once per page, minPage..maxPage
//     OnEndPrinting     -> always, once OnPreparePrinting said yes
//
// A preview may run the begin, print and end steps once per page it shows;
// each run is prepared again first.
#pragma once

#include "platform/core/print_page.h"

namespace ui {

struct PrintInfo {
    int minPage = 1;
    int maxPage = 1;
    int currentPage = 1;
    bool preview = false;
    // While OnPreparePrinting runs: the device the pages will go to, so that
    // a printout can count its pages by the device's size (null when the
    // backend does not know it yet).
    platform::PrintPage* device = nullptr;
};

class Printout {
  public:
    virtual ~Printout() = default;
    // Sets the page range; false when there is nothing to print.
    virtual bool OnPreparePrinting(PrintInfo& info) = 0;
    virtual void OnBeginPrinting(platform::PrintPage& device, PrintInfo& info) = 0;
    // Prints info.currentPage; false stops the job (the device failed).
    virtual bool OnPrint(platform::PrintPage& page, PrintInfo& info) = 0;
    virtual void OnEndPrinting(PrintInfo& info) = 0;
};

}  // namespace ui

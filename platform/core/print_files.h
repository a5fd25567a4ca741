// Printed pages written to files, for runs without a printer: one PNG file a
// page (OUT-1.png, OUT-2.png ...) or one PDF document of all pages. Pages
// arrive a band at a time and are written as they come, so a page never
// lies in memory whole; the header line is set in a bold fixed-pitch face
// through the print module (cairo), which also makes the PDF.
#pragma once

#include <memory>
#include <string>

#include "platform/core/print_page.h"

namespace platform {

struct PageDrawing;

class PageFiles {
  public:
    // pdf: one document at path; otherwise the pages at path-N.png. The
    // facts are those of the page every file gets (size, density, names).
    // The text and the PDF are drawn through the program's print module.
    PageFiles(std::string path, bool pdf, PrinterFacts facts);
    // The same through drawing; without it (null) no page can be started.
    PageFiles(std::string path, bool pdf, PrinterFacts facts, const PageDrawing* drawing);
    ~PageFiles();
    PageFiles(const PageFiles&) = delete;
    PageFiles& operator=(const PageFiles&) = delete;

    // The page that OnPrint draws on between StartPage and EndPage; before
    // the first page it gives the device's facts and header metrics.
    PrintPage& Page();
    bool StartPage(int number);
    // The page's rows not yet drawn are white paper.
    bool EndPage();
    // The document in place (PDF); false when anything failed. Pages written
    // as PNG files are each in place once their EndPage succeeded.
    bool Finish();

    // The file of page n (the document itself for a PDF).
    std::string PagePath(int number) const;

    struct State;

  private:
    std::unique_ptr<State> state_;
};

}  // namespace platform

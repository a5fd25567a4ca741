// A grid printed as lines of text in the page's text face: a title, a
// subtitle, then a line of column headings and one line a row, each column as
// wide as its longest text; the headings come again at the top of every page.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/printing.h"

namespace ui {

class GridPrintout : public Printout {
  public:
    // The grid's cells as they are now.
    GridPrintout(const Grid& grid, std::string title, std::string subtitle);

    bool OnPreparePrinting(PrintInfo& info) override;
    void OnBeginPrinting(platform::PrintPage& device, PrintInfo& info) override;
    bool OnPrint(platform::PrintPage& page, PrintInfo& info) override;
    void OnEndPrinting(PrintInfo&) override {}

    // The table's lines: the headings first, then the rows.
    const std::vector<std::string>& TableLines() const { return lines_; }

  private:
    // Lines of the table on a page of that height (the title's on the first).
    void Paginate(const platform::PrintPage& device, PrintInfo& info);

    std::string title_;
    std::string subtitle_;
    std::vector<std::string> lines_;
    int rowsPerPage_ = 0;
    std::int32_t lineHeight_ = 0;
};

// Prints the grid through the backend's print loop (its printer dialog first).
bool PrintGrid(const Grid& grid, const std::string& title, const std::string& subtitle,
               Window* owner);

}  // namespace ui

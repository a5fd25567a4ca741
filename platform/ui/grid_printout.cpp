/*
 * Turns a grid into padded lines of text and prints them page by page. The constructor copies the
 * cells into lines_, with the headings at index 0 and row r at r + 1, so later changes to the grid
 * do not show. Paginate works out the page count and rowsPerPage_ from the device's height and
 * line height. OnPrint depends on these values, so OnBeginPrinting has to run before it.
 */
#include "platform/ui/grid_printout.h"

#include <algorithm>

#include "platform/ui/backend.h"

namespace ui {

namespace {

// A cell's text longer than this is cut, so that one long name does not
// push the other columns off the page.
constexpr std::size_t kMaxColumnChars = 48;
constexpr const char* kColumnGap = "  ";

// Cuts or pads the text to exactly width bytes, which keeps the columns aligned in a face of fixed
// width.
std::string Fitted(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, std::min(text.size(), width));
    out.resize(width, ' ');
    return out;
}

}  // namespace

GridPrintout::GridPrintout(const Grid& grid, std::string title, std::string subtitle)
    : title_(std::move(title)), subtitle_(std::move(subtitle)) {
    const int rows = grid.Rows();
    const int columns = grid.Columns();
    // Column -1 holds the rows' numbers.
    std::vector<std::size_t> widths(static_cast<std::size_t>(columns) + 1, 0);
    // The highest row number is the longest: 120 rows need 3 characters.
    widths[0] = std::to_string(rows).size();
    for (int c = 0; c < columns; ++c) {
        std::size_t w = grid.ColumnHeading(c).size();
        for (int r = 0; r < rows; ++r) w = std::max(w, grid.Cell(r, c).size());
        widths[static_cast<std::size_t>(c) + 1] = std::min(w, kMaxColumnChars);
    }
    // Row -1 stands for the headings, whose number column stays blank.
    auto line = [&](int row) {
        std::string text = Fitted(row < 0 ? std::string() : std::to_string(row + 1), widths[0]);
        for (int c = 0; c < columns; ++c) {
            text += kColumnGap;
            text += Fitted(row < 0 ? grid.ColumnHeading(c) : grid.Cell(row, c),
                           widths[static_cast<std::size_t>(c) + 1]);
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    };
    for (int r = -1; r < rows; ++r) lines_.push_back(line(r));
}

// With 50 lines a page and 100 rows, the first page takes 46 rows and the others 49 each; the
// remaining 54 rows give 1 + (54 + 48) / 49 = 3 pages. The lower bound of 1 keeps the division
// valid on a very low page.
void GridPrintout::Paginate(const platform::PrintPage& device, PrintInfo& info) {
    const std::int32_t height = device.Facts().height;
    const std::int32_t perPage = lineHeight_ > 0 ? height / lineHeight_ : 0;
    // Every page has the headings; the first also the title, the subtitle and a gap.
    rowsPerPage_ = std::max(perPage - 1, 1);
    const int rows = static_cast<int>(lines_.size()) - 1;
    const int firstPageRows = std::max(perPage - 4, 1);
    const int rest = std::max(rows - firstPageRows, 0);
    info.minPage = 1;
    info.maxPage = 1 + (rest + rowsPerPage_ - 1) / rowsPerPage_;
}

bool GridPrintout::OnPreparePrinting(PrintInfo& info) {
    // Without a device there is nothing to measure, so one page is assumed until OnBeginPrinting
    // counts again.
    info.minPage = info.maxPage = 1;
    if (info.device != nullptr) {
        lineHeight_ = info.device->TextLineHeight();
        Paginate(*info.device, info);
    }
    return true;
}

void GridPrintout::OnBeginPrinting(platform::PrintPage& device, PrintInfo& info) {
    // Measured again, as this device may differ from the one seen while preparing.
    lineHeight_ = device.TextLineHeight();
    Paginate(device, info);
}

bool GridPrintout::OnPrint(platform::PrintPage& page, PrintInfo& info) {
    const std::int32_t height = page.Facts().height;
    std::int32_t y = 0;
    auto draw = [&](const std::string& text) {
        // A line that would cross the bottom edge is refused and y stays put, which ends the row
        // loop below.
        if (y + lineHeight_ > height) return false;
        if (!text.empty()) page.DrawTextLine(0, y, text);
        y += lineHeight_;
        return true;
    };
    int first = 0;
    int count = 0;
    if (info.currentPage <= 1) {
        draw(title_);
        draw(subtitle_);
        draw("");
        const int perPage = lineHeight_ > 0 ? height / lineHeight_ : 0;
        count = std::max(perPage - 4, 1);
    } else {
        const int perPage = lineHeight_ > 0 ? height / lineHeight_ : 0;
        // The rows of the earlier pages are skipped: with 50 lines a page, page 3 starts at 46 + 1
        // * 49 = 95. The 4 must agree with the one in Paginate, or rows are lost or repeated
        // between pages.
        first = std::max(perPage - 4, 1) + (info.currentPage - 2) * rowsPerPage_;
        count = rowsPerPage_;
    }
    draw(lines_.front());
    const int rows = static_cast<int>(lines_.size()) - 1;
    for (int r = first; r < std::min(first + count, rows); ++r) {
        if (!draw(lines_[static_cast<std::size_t>(r) + 1])) break;
    }
    return true;
}

bool PrintGrid(const Grid& grid, const std::string& title, const std::string& subtitle,
               Window* owner) {
    GridPrintout printout(grid, title, subtitle);
    return GetBackend().RunPrintJob(printout, false, owner);
}

}  // namespace ui

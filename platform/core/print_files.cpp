/*
 * Turns page drawing calls into one PNG file a page or a single PDF document. The State object
 * behind PageFiles is itself the PrintPage the caller draws on, so text and bands land in the same
 * state that StartPage, EndPage and Finish work with. Calls come as StartPage, drawing, EndPage
 * for each page in turn, then Finish. PNG rows go out strictly from the top down, with text held
 * back in a strip until the next band or the page's end; PDF drawing goes straight to the drawing
 * module. The first failure recorded in failed is kept and stops later pages.
 */
#include "platform/core/print_files.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/page_drawing_module.h"
#include "platform/core/text_file.h"

namespace platform {

namespace {

constexpr Colour kPaper = 0xFFFFFF;
// The face's nominal size, standing in for its line when there is no module
// to measure it (no page can be started then).
constexpr double kTextPoints = 10.0;

// A colour as the print module's image word (0x00RRGGBB) and back.
std::uint32_t ImageWord(Colour c) {
    // Each part is widened to 32 bits before its shift: red 0x12, green 0x34 and blue 0x56 give
    // 0x00123456.
    return (std::uint32_t{RedOf(c)} << 16) | (std::uint32_t{GreenOf(c)} << 8) | BlueOf(c);
}
Colour FromImageWord(std::uint32_t p) {
    return MakeColour(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                      static_cast<std::uint8_t>(p));
}

// Rows 0..rows - 1 of a surface as the module's image words.
std::vector<std::uint32_t> ImageWords(const Surface& band, std::int32_t rows) {
    const std::size_t width = static_cast<std::size_t>(band.Width());
    // Rows are packed without gaps, so row y starts at word width * y. rows must not exceed the
    // band's height; DrawBand limits it first.
    std::vector<std::uint32_t> words(width * static_cast<std::size_t>(rows));
    for (std::int32_t y = 0; y < rows; ++y) {
        const Colour* from = band.Row(y);
        std::uint32_t* to = words.data() + width * static_cast<std::size_t>(y);
        for (std::size_t x = 0; x < width; ++x) to[x] = ImageWord(from[x]);
    }
    return words;
}

}  // namespace

struct PageFiles::State : PrintPage {
    // Borrowed, not owned. When it is null StartPage fails, so open stays false and the drawing
    // calls return before using it.
    const PageDrawing* drawing = nullptr;
    std::string path;
    bool pdf = false;
    PrinterFacts facts;
    // Never cleared once set, so one failed page makes Finish report failure for the whole run.
    bool failed = false;
    int number = 0;
    bool open = false;

    // PNG pages: the file, the next row to write, and the text lines not
    // written yet (rows nextRow and on).
    PngRowWriter png;
    // Also the page row that row 0 of lines stands for: page row r is strip row r - nextRow.
    std::int32_t nextRow = 0;
    Surface lines;

    // The PDF document.
    ReplaceFile file;
    // Null until the first PDF page is started, and again once Finish has closed it.
    PdfDocument* document = nullptr;

    ~State() override {
        // Closes a document that Finish never got to. This body runs before the members are
        // destroyed, so the file's stream still exists while the document closes.
        if (document != nullptr) drawing->closePdf(document);
    }

    const PrinterFacts& Facts() const override { return facts; }

    std::int32_t TextLineHeight() override {
        const double height =
            drawing != nullptr ? drawing->lineHeight(facts.dpiY) : facts.dpiY * kTextPoints / 72.0;
        // Rounded up, plus two pixels. Without a module at 300 dpi: 300 * 10 / 72 is 41.67, so 42
        // + 2 = 44.
        return static_cast<std::int32_t>(std::ceil(height)) + 2;
    }

    void DrawTextLine(std::int32_t x, std::int32_t y, const std::string& text) override {
        if (!open) return;
        if (pdf) {
            drawing->drawPdfText(document, facts.dpiY, x, y, text.c_str());
            return;
        }
        // Lines go into a white strip from the next row to be written down to
        // the lowest line, written before the next band (or at the page's end).
        const std::int32_t line = TextLineHeight();
        // Rows already in the file cannot be changed, so the line is cut at nextRow above and at
        // the page's edge below.
        const std::int32_t top = std::max(y, nextRow);
        const std::int32_t bottom = std::min(y + line, facts.height);
        if (top >= bottom) return;
        if (bottom - nextRow > lines.Height()) {
            Surface taller(facts.width, bottom - nextRow, kPaper);
            for (std::int32_t r = 0; r < lines.Height(); ++r)
                std::copy(lines.Row(r), lines.Row(r) + facts.width, taller.Row(r));
            lines = std::move(taller);
        }
        const std::size_t width = static_cast<std::size_t>(facts.width);
        std::vector<std::uint32_t> strip(width * static_cast<std::size_t>(line));
        if (!drawing->drawTextStrip(facts.dpiY, x, text.c_str(), strip.data(), facts.width, line))
            return;
        for (std::int32_t r = top; r < bottom; ++r) {
            // The module drew the whole line, so r - y steps over the rows cut off at the top.
            const std::uint32_t* from = strip.data() + width * static_cast<std::size_t>(r - y);
            Colour* to = lines.Row(r - nextRow);
            for (std::int32_t i = 0; i < facts.width; ++i) to[i] = FromImageWord(from[i]);
        }
    }

    // Writes the text strip and then white rows until row y.
    bool WriteUpTo(std::int32_t y) {
        y = std::min(y, facts.height);
        if (lines.Height() > 0) {
            const std::int32_t rows = std::min(lines.Height(), facts.height - nextRow);
            if (rows > 0 && !png.WriteRows(lines, rows)) return false;
            nextRow += std::max(rows, 0);
            // These rows are in the file now; later text starts a new strip at the new nextRow.
            lines = Surface();
        }
        if (nextRow >= y) return true;
        // One white block of at most 256 rows is written repeatedly, which bounds the memory for a
        // tall gap: 600 rows go out as 256, 256 and 88.
        Surface white(facts.width, std::min<std::int32_t>(y - nextRow, 256), kPaper);
        while (nextRow < y) {
            const std::int32_t rows = std::min(white.Height(), y - nextRow);
            if (!png.WriteRows(white, rows)) return false;
            nextRow += rows;
        }
        return true;
    }

    bool DrawBand(std::int32_t x, std::int32_t y, const Surface& band, std::int32_t rows) override {
        if (!open || failed) return false;
        rows = std::min(rows, band.Height());
        if (pdf) {
            // An empty band is not an error, and the module is not called for it.
            if (rows <= 0 || band.Width() <= 0) return true;
            const std::vector<std::uint32_t> words = ImageWords(band, rows);
            failed = !drawing->drawPdfImage(document, x, y, words.data(), band.Width(), rows);
            return !failed;
        }
        // Rows above the ones written already (an overlap) are left out.
        std::int32_t skip = std::max(0, nextRow - y);
        if (!WriteUpTo(y)) return Fail();
        const std::int32_t last = std::min(y + rows, facts.height);
        // Nothing of the band falls on rows still to be written, which counts as success so that
        // the job goes on.
        if (y + skip >= last) return true;
        // A PNG row spans the full page, so the band is laid on white rows of page width.
        Surface line(facts.width, last - (y + skip), kPaper);
        for (std::int32_t r = 0; r < line.Height(); ++r) {
            const Colour* from = band.Row(skip + r);
            Colour* to = line.Row(r);
            // With x = -5 copying starts at band column 5, which lands on page column 0; columns
            // past the right edge are dropped.
            for (std::int32_t i = std::max(0, -x); i < band.Width() && x + i < facts.width; ++i)
                to[x + i] = from[i];
        }
        if (!png.WriteRows(line, line.Height())) return Fail();
        nextRow = last;
        return true;
    }

    bool Fail() {
        // Returns false so that callers can record a failure and return it in one expression.
        failed = true;
        return false;
    }
};

PageFiles::PageFiles(std::string path, bool pdf, PrinterFacts facts)
    : PageFiles(std::move(path), pdf, std::move(facts), PageDrawingModule()) {}

PageFiles::PageFiles(std::string path, bool pdf, PrinterFacts facts, const PageDrawing* drawing)
    : state_(std::make_unique<State>()) {
    state_->drawing = drawing;
    state_->path = std::move(path);
    state_->pdf = pdf;
    state_->facts = std::move(facts);
}

// Defined here because the unique_ptr needs the complete State to delete it, and the header only
// declares that type.
PageFiles::~PageFiles() = default;

PrintPage& PageFiles::Page() { return *state_; }

std::string PageFiles::PagePath(int number) const {
    if (state_->pdf) return state_->path;
    // Path "OUT" and number 3 give "OUT-3.png".
    return state_->path + "-" + std::to_string(number) + ".png";
}

bool PageFiles::StartPage(int number) {
    State& s = *state_;
    if (s.failed || s.drawing == nullptr) return s.Fail();
    s.number = number;
    s.nextRow = 0;
    s.lines = Surface();
    if (!s.pdf) {
        s.open = s.png.Open(PagePath(number), s.facts.width, s.facts.height);
        return s.open || s.Fail();
    }
    // The document is opened by the first page and shared by those that follow.
    if (s.document == nullptr) {
        if (!s.file.Open(s.path, "wb")) return s.Fail();
        // PDF sizes are in points, 72 to the inch: 2480 pixels at 300 dpi are 595.2 points.
        const double w = s.facts.width * 72.0 / s.facts.dpiX;
        const double h = s.facts.height * 72.0 / s.facts.dpiY;
        s.document = s.drawing->openPdf(s.file.Stream(), w, h);
        if (s.document == nullptr) return s.Fail();
    }
    // Page pixels as the unit, so that bands and text are placed as on a printer.
    s.open = true;
    return s.drawing->startPdfPage(s.document, 72.0 / s.facts.dpiX, 72.0 / s.facts.dpiY) ||
           s.Fail();
}

bool PageFiles::EndPage() {
    State& s = *state_;
    if (!s.open) return false;
    // Cleared before the steps that can fail, so Finish does not end the same page twice.
    s.open = false;
    if (s.pdf) return s.drawing->endPdfPage(s.document) || s.Fail();
    if (s.failed || !s.WriteUpTo(s.facts.height)) return s.Fail();
    return s.png.Finish() || s.Fail();
}

bool PageFiles::Finish() {
    State& s = *state_;
    if (s.open) EndPage();
    if (!s.pdf) return !s.failed;
    // No page was ever started, so there is no document to put in place.
    if (s.document == nullptr) return false;
    // closePdf stands first in the condition so that the document is closed even after an earlier
    // failure. It also has to come before Commit, because the document writes to the file's
    // stream.
    const bool ok = s.drawing->closePdf(s.document) && !s.failed;
    s.document = nullptr;
    if (!ok) {
        s.file.Abandon();
        return false;
    }
    return s.file.Commit();
}

}  // namespace platform

#include "platform/core/print_files.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/text_file.h"

namespace platform {

namespace {

constexpr Colour kPaper = 0xFFFFFF;
// A face most desktops have, or the fixed-pitch face fontconfig puts for it.
constexpr const char* kTextFace = "Courier New";
constexpr double kTextPoints = 10.0;

// A colour in cairo's 24-bit pixel layout (0x00RRGGBB in a native word).
std::uint32_t CairoPixel(Colour c) {
    return (std::uint32_t{RedOf(c)} << 16) | (std::uint32_t{GreenOf(c)} << 8) | BlueOf(c);
}
Colour FromCairoPixel(std::uint32_t p) {
    return MakeColour(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                      static_cast<std::uint8_t>(p));
}

void SelectTextFont(cairo_t* cr, double dpiY) {
    cairo_select_font_face(cr, kTextFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, dpiY * kTextPoints / 72.0);
}

// A line of text drawn black at (x, y), its top there, with cairo.
void ShowTextLine(cairo_t* cr, double dpiY, std::int32_t x, std::int32_t y,
                  const std::string& text) {
    SelectTextFont(cr, dpiY);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, x, y + font.ascent);
    cairo_show_text(cr, text.c_str());
}

// Rows 0..rows - 1 of a surface as a cairo image (which borrows pixels).
struct CairoImage {
    std::vector<std::uint32_t> pixels;
    cairo_surface_t* surface = nullptr;

    CairoImage(const Surface& band, std::int32_t rows) {
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, band.Width());
        const std::size_t words = static_cast<std::size_t>(stride / 4);
        pixels.assign(words * static_cast<std::size_t>(rows), 0);
        for (std::int32_t y = 0; y < rows; ++y) {
            const Colour* from = band.Row(y);
            std::uint32_t* to = pixels.data() + words * static_cast<std::size_t>(y);
            for (std::int32_t x = 0; x < band.Width(); ++x) to[x] = CairoPixel(from[x]);
        }
        surface =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                CAIRO_FORMAT_RGB24, band.Width(), rows, stride);
    }
    ~CairoImage() { cairo_surface_destroy(surface); }
    CairoImage(const CairoImage&) = delete;
    CairoImage& operator=(const CairoImage&) = delete;
};

cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    std::FILE* f = static_cast<std::FILE*>(closure);
    return std::fwrite(data, 1, length, f) == length ? CAIRO_STATUS_SUCCESS
                                                     : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

struct PageFiles::State : PrintPage {
    std::string path;
    bool pdf = false;
    PrinterFacts facts;
    bool failed = false;
    int number = 0;
    bool open = false;

    // PNG pages: the file, the next row to write, and the text lines not
    // written yet (rows nextRow and on).
    PngRowWriter png;
    std::int32_t nextRow = 0;
    Surface lines;

    // The PDF document.
    ReplaceFile file;
    cairo_surface_t* document = nullptr;
    cairo_t* cr = nullptr;

    ~State() override {
        if (cr != nullptr) cairo_destroy(cr);
        if (document != nullptr) cairo_surface_destroy(document);
    }

    const PrinterFacts& Facts() const override { return facts; }

    std::int32_t TextLineHeight() override {
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
        cairo_t* c = cairo_create(scratch);
        SelectTextFont(c, facts.dpiY);
        cairo_font_extents_t font;
        cairo_font_extents(c, &font);
        cairo_destroy(c);
        cairo_surface_destroy(scratch);
        return static_cast<std::int32_t>(std::ceil(font.height)) + 2;
    }

    void DrawTextLine(std::int32_t x, std::int32_t y, const std::string& text) override {
        if (!open) return;
        if (pdf) {
            ShowTextLine(cr, facts.dpiY, x, y, text);
            return;
        }
        // Lines go into a white strip from the next row to be written down to
        // the lowest line, written before the next band (or at the page's end).
        const std::int32_t line = TextLineHeight();
        const std::int32_t top = std::max(y, nextRow);
        const std::int32_t bottom = std::min(y + line, facts.height);
        if (top >= bottom) return;
        if (bottom - nextRow > lines.Height()) {
            Surface taller(facts.width, bottom - nextRow, kPaper);
            for (std::int32_t r = 0; r < lines.Height(); ++r)
                std::copy(lines.Row(r), lines.Row(r) + facts.width, taller.Row(r));
            lines = std::move(taller);
        }
        cairo_surface_t* strip = cairo_image_surface_create(CAIRO_FORMAT_RGB24, facts.width, line);
        cairo_t* c = cairo_create(strip);
        cairo_set_source_rgb(c, 1, 1, 1);
        cairo_paint(c);
        ShowTextLine(c, facts.dpiY, x, 0, text);
        cairo_destroy(c);
        cairo_surface_flush(strip);
        const unsigned char* data = cairo_image_surface_get_data(strip);
        const int stride = cairo_image_surface_get_stride(strip);
        for (std::int32_t r = top; r < bottom; ++r) {
            const auto* from = reinterpret_cast<const std::uint32_t*>(data + (r - y) * stride);
            Colour* to = lines.Row(r - nextRow);
            for (std::int32_t i = 0; i < facts.width; ++i) to[i] = FromCairoPixel(from[i]);
        }
        cairo_surface_destroy(strip);
    }

    // Writes the text strip and then white rows until row y.
    bool WriteUpTo(std::int32_t y) {
        y = std::min(y, facts.height);
        if (lines.Height() > 0) {
            const std::int32_t rows = std::min(lines.Height(), facts.height - nextRow);
            if (rows > 0 && !png.WriteRows(lines, rows)) return false;
            nextRow += std::max(rows, 0);
            lines = Surface();
        }
        if (nextRow >= y) return true;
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
            CairoImage image(band, rows);
            cairo_save(cr);
            cairo_set_source_surface(cr, image.surface, x, y);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_rectangle(cr, x, y, band.Width(), rows);
            cairo_fill(cr);
            cairo_restore(cr);
            failed = cairo_status(cr) != CAIRO_STATUS_SUCCESS;
            return !failed;
        }
        // Rows above the ones written already (an overlap) are left out.
        std::int32_t skip = std::max(0, nextRow - y);
        if (!WriteUpTo(y)) return Fail();
        const std::int32_t last = std::min(y + rows, facts.height);
        if (y + skip >= last) return true;
        Surface line(facts.width, last - (y + skip), kPaper);
        for (std::int32_t r = 0; r < line.Height(); ++r) {
            const Colour* from = band.Row(skip + r);
            Colour* to = line.Row(r);
            for (std::int32_t i = std::max(0, -x); i < band.Width() && x + i < facts.width; ++i)
                to[x + i] = from[i];
        }
        if (!png.WriteRows(line, line.Height())) return Fail();
        nextRow = last;
        return true;
    }

    bool Fail() {
        failed = true;
        return false;
    }
};

PageFiles::PageFiles(std::string path, bool pdf, PrinterFacts facts)
    : state_(std::make_unique<State>()) {
    state_->path = std::move(path);
    state_->pdf = pdf;
    state_->facts = std::move(facts);
}

PageFiles::~PageFiles() = default;

PrintPage& PageFiles::Page() { return *state_; }

std::string PageFiles::PagePath(int number) const {
    if (state_->pdf) return state_->path;
    return state_->path + "-" + std::to_string(number) + ".png";
}

bool PageFiles::StartPage(int number) {
    State& s = *state_;
    if (s.failed) return false;
    s.number = number;
    s.nextRow = 0;
    s.lines = Surface();
    if (!s.pdf) {
        s.open = s.png.Open(PagePath(number), s.facts.width, s.facts.height);
        return s.open || s.Fail();
    }
    if (s.document == nullptr) {
        if (!s.file.Open(s.path, "wb")) return s.Fail();
        const double w = s.facts.width * 72.0 / s.facts.dpiX;
        const double h = s.facts.height * 72.0 / s.facts.dpiY;
        s.document = cairo_pdf_surface_create_for_stream(WriteToFile, s.file.Stream(), w, h);
        s.cr = cairo_create(s.document);
        if (cairo_status(s.cr) != CAIRO_STATUS_SUCCESS) return s.Fail();
    }
    cairo_save(s.cr);
    // Page pixels as the unit, so that bands and text are placed as on a printer.
    cairo_scale(s.cr, 72.0 / s.facts.dpiX, 72.0 / s.facts.dpiY);
    s.open = true;
    return true;
}

bool PageFiles::EndPage() {
    State& s = *state_;
    if (!s.open) return false;
    s.open = false;
    if (s.pdf) {
        cairo_restore(s.cr);
        cairo_show_page(s.cr);
        return cairo_status(s.cr) == CAIRO_STATUS_SUCCESS || s.Fail();
    }
    if (s.failed || !s.WriteUpTo(s.facts.height)) return s.Fail();
    return s.png.Finish() || s.Fail();
}

bool PageFiles::Finish() {
    State& s = *state_;
    if (s.open) EndPage();
    if (!s.pdf) return !s.failed;
    if (s.document == nullptr) return false;
    cairo_destroy(s.cr);
    s.cr = nullptr;
    cairo_surface_finish(s.document);
    const bool ok = cairo_surface_status(s.document) == CAIRO_STATUS_SUCCESS && !s.failed;
    cairo_surface_destroy(s.document);
    s.document = nullptr;
    if (!ok) {
        s.file.Abandon();
        return false;
    }
    return s.file.Commit();
}

}  // namespace platform

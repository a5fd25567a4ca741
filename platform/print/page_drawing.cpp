// The page drawing table through cairo; see page_drawing.h. This file is the
// whole module: it uses nothing of the program's other libraries.
#include "platform/print/page_drawing.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <new>

namespace platform {

// OpenPdf fills both members before handing the document out, and ClosePdf releases them. Cairo
// errors stick to cr, so one failed drawing call makes every later status check on it fail too.
struct PdfDocument {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

namespace {

// A face most desktops have, or the fixed-pitch face fontconfig puts for it.
constexpr const char* kTextFace = "Courier New";
constexpr double kTextPoints = 10.0;

// The size is in pixels: at 600 dpi it is 600 * 10 / 72, about 83.3, and at 72 dpi it is 10.
void SelectTextFont(cairo_t* cr, double dpiY) {
    cairo_select_font_face(cr, kTextFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, dpiY * kTextPoints / 72.0);
}

// A line of text drawn black at (x, y), its top there.
void ShowTextLine(cairo_t* cr, double dpiY, std::int32_t x, std::int32_t y, const char* text) {
    // Set on every call, because the cairo_restore that ends a page also drops the font chosen on
    // that page.
    SelectTextFont(cr, dpiY);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Cairo places text by its baseline, so the ascent is added to bring the top of the line to y.
    cairo_move_to(cr, x, y + font.ascent);
    cairo_show_text(cr, text);
}

// Caller's words as a cairo image (which borrows them); null when cairo's row
// layout for the width is not 4 * width bytes.
cairo_surface_t* WrapWords(const std::uint32_t* words, std::int32_t width, std::int32_t rows) {
    const int stride = width * 4;
    if (width <= 0 || rows <= 0 ||
        cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width) != stride)
        return nullptr;
    // Cairo only reads a source image; the cast does not let it write.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(words));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_RGB24, width, rows, stride);
}

// Measuring needs a context but no drawing, so a 1 x 1 image does. The result is the font's own
// line spacing, which can exceed ascent plus descent.
double LineHeight(double dpiY) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    SelectTextFont(cr, dpiY);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return font.height;
}

bool DrawTextStrip(double dpiY, std::int32_t x, const char* text, std::uint32_t* words,
                   std::int32_t width, std::int32_t rows) {
    cairo_surface_t* strip = WrapWords(words, width, rows);
    if (strip == nullptr) return false;
    cairo_t* cr = cairo_create(strip);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    ShowTextLine(cr, dpiY, x, 0, text);
    // Read before the context is destroyed, since the errors of the drawing calls are kept in it.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    // Drawing may still be pending inside cairo; the flush puts it into the caller's words before
    // they are read.
    cairo_surface_flush(strip);
    cairo_surface_destroy(strip);
    return ok;
}

// With an item size of 1, fwrite returns bytes, so a partial write counts as an error, which cairo
// then keeps on the surface.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
    std::FILE* f = static_cast<std::FILE*>(closure);
    return std::fwrite(data, 1, length, f) == length ? CAIRO_STATUS_SUCCESS
                                                     : CAIRO_STATUS_WRITE_ERROR;
}

// The file stays the caller's: it must remain open until ClosePdf has returned, and is not closed
// there.
PdfDocument* OpenPdf(std::FILE* file, double widthPoints, double heightPoints) {
    auto* document = new (std::nothrow) PdfDocument;
    if (document == nullptr) return nullptr;
    document->surface =
        cairo_pdf_surface_create_for_stream(WriteToFile, file, widthPoints, heightPoints);
    document->cr = cairo_create(document->surface);
    // Cairo's create calls return error objects instead of null, and a context on a failed surface
    // is itself in error, so this one test covers both.
    if (cairo_status(document->cr) == CAIRO_STATUS_SUCCESS) return document;
    cairo_destroy(document->cr);
    cairo_surface_destroy(document->surface);
    delete document;
    return nullptr;
}

// Each call needs its EndPdfPage, which undoes the scale; otherwise the next page's scale would
// multiply with this one. For a 600 dpi page the factor is 72 / 600 = 0.12, so pixel 600 lands at
// 72 points and the 83.3 pixel font comes out at 10 points.
bool StartPdfPage(PdfDocument* document, double pointsPerPixelX, double pointsPerPixelY) {
    cairo_save(document->cr);
    cairo_scale(document->cr, pointsPerPixelX, pointsPerPixelY);
    return cairo_status(document->cr) == CAIRO_STATUS_SUCCESS;
}

bool DrawPdfText(PdfDocument* document, double dpiY, std::int32_t x, std::int32_t y,
                 const char* text) {
    ShowTextLine(document->cr, dpiY, x, y, text);
    return cairo_status(document->cr) == CAIRO_STATUS_SUCCESS;
}

bool DrawPdfImage(PdfDocument* document, std::int32_t x, std::int32_t y, const std::uint32_t* words,
                  std::int32_t width, std::int32_t rows) {
    cairo_surface_t* image = WrapWords(words, width, rows);
    if (image == nullptr) return false;
    cairo_t* cr = document->cr;
    cairo_save(cr);
    cairo_set_source_surface(cr, image, x, y);
    // The filter belongs to the source pattern, so it can only be set once the image is the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, x, y, width, rows);
    cairo_fill(cr);
    // Also puts the previous source back, so cr no longer refers to the image and the caller's
    // words.
    cairo_restore(cr);
    cairo_surface_destroy(image);
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

bool EndPdfPage(PdfDocument* document) {
    cairo_restore(document->cr);
    cairo_show_page(document->cr);
    return cairo_status(document->cr) == CAIRO_STATUS_SUCCESS;
}

bool ClosePdf(PdfDocument* document) {
    bool ok = cairo_status(document->cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(document->cr);
    // Finishing writes the remaining bytes through WriteToFile, so a full disk may show only now,
    // and only in the surface's status. The document is freed whatever the result.
    cairo_surface_finish(document->surface);
    ok = ok && cairo_surface_status(document->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(document->surface);
    delete document;
    return ok;
}

// The order must be that of PageDrawing's members. EndPdfPage and ClosePdf have the same type, so
// the compiler would accept them swapped.
constexpr PageDrawing kCairoDrawing = {
    LineHeight,  DrawTextStrip, OpenPdf,    StartPdfPage,
    DrawPdfText, DrawPdfImage,  EndPdfPage, ClosePdf,
};

}  // namespace

}  // namespace platform

// C linkage keeps the name unmangled, as a lookup by kPageDrawingExport needs. A caller built for
// another table layout gets null instead of a table it would misread.
extern "C" __attribute__((visibility("default"))) const platform::PageDrawing* OrbisectPageDrawing(
    std::uint32_t version) {
    return version == platform::kPageDrawingVersion ? &platform::kCairoDrawing : nullptr;
}

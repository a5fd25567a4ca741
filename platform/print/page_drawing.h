// What the page files draw through cairo: the text face's lines, on image
// strips and on PDF pages, and the PDF documents themselves. It is a module of
// its own (libplatform_print.so, loaded by platform/core/page_drawing_module.h),
// so that only a run that prints maps cairo and the libraries beneath it. The
// module exports one C function, which hands out the table below.
//
// Images cross the table as 32-bit words 0x00RRGGBB, a row 4 * width bytes
// after the one above it. No call throws.
#pragma once

#include <cstdint>
#include <cstdio>

namespace platform {

// A PDF document being written; opaque outside the module.
struct PdfDocument;

struct PageDrawing {
    // The height of a line of the text face (a bold fixed-pitch face of 10
    // points) at dpiY pixels per inch, its leading included.
    double (*lineHeight)(double dpiY);
    // Paints a white strip of width x rows words and a line of text black on
    // it, its top-left corner at (x, 0). False when cairo fails.
    bool (*drawTextStrip)(double dpiY, std::int32_t x, const char* text, std::uint32_t* words,
                          std::int32_t width, std::int32_t rows);

    // A document of pages widthPoints x heightPoints, written to file as it
    // grows; null when it cannot be made.
    PdfDocument* (*openPdf)(std::FILE* file, double widthPoints, double heightPoints);
    // Starts a page whose unit is one page pixel, the given size in points.
    bool (*startPdfPage)(PdfDocument* document, double pointsPerPixelX, double pointsPerPixelY);
    bool (*drawPdfText)(PdfDocument* document, double dpiY, std::int32_t x, std::int32_t y,
                        const char* text);
    // The image's pixels as they are (no smoothing) with their top-left corner at (x, y).
    bool (*drawPdfImage)(PdfDocument* document, std::int32_t x, std::int32_t y,
                         const std::uint32_t* words, std::int32_t width, std::int32_t rows);
    bool (*endPdfPage)(PdfDocument* document);
    // Ends the document (its last bytes written) and frees it; false when
    // anything of it failed, now or before.
    bool (*closePdf)(PdfDocument* document);
};

// The module's file in the program's library folder, its one export, and the
// version of the table above that the export is asked for.
constexpr const char* kPageDrawingModuleFile = "libplatform_print.so";
constexpr const char* kPageDrawingExport = "OrbisectPageDrawing";
constexpr std::uint32_t kPageDrawingVersion = 1;

// The export's type: the table of that version, null for any other.
using PageDrawingExport = const PageDrawing* (*)(std::uint32_t version);

}  // namespace platform

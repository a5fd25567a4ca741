// A printed page as the program draws on it: what the device reports of
// itself, and the two things drawn on a page: lines of text (the header)
// and bands of the picture. A print backend (the toolkit's printer or preview,
// the PNG and PDF page files) implements it for every page in turn.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/surface.h"

namespace platform {

// What a printer (or the preview standing in for it) reports.
struct PrinterFacts {
    std::string deviceName;
    std::string driverName;
    std::int32_t width = 0;   // printable pixels across
    std::int32_t height = 0;  // printable pixels down
    std::int32_t dpiX = 0;
    std::int32_t dpiY = 0;
    bool colour = true;
};

class PrintPage {
  public:
    virtual ~PrintPage() = default;

    virtual const PrinterFacts& Facts() const = 0;
    // The height in pixels of a line of the page's text face (a bold
    // fixed-pitch face of 10 points at the page's density), its leading
    // included.
    virtual std::int32_t TextLineHeight() = 0;
    // One line of text in that face, black on white, its top-left corner at
    // (x, y): the page header, or the lines of a printed table.
    virtual void DrawTextLine(std::int32_t x, std::int32_t y, const std::string& text) = 0;
    // Rows 0..rows - 1 of band onto the page with their top-left corner at
    // (x, y). A page takes its text lines and bands from the top down (the
    // page files write it as it comes). False when the page could not take
    // them (the job then stops).
    virtual bool DrawBand(std::int32_t x, std::int32_t y, const Surface& band,
                          std::int32_t rows) = 0;
};

}  // namespace platform

// A drawing area for the scan converters: spans are recorded in call order
// and set in a character picture ('#' set, '.' clear) of the view's size.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace display::testing {

struct Span {
    std::int32_t y, x1, x2;
    friend bool operator==(const Span&, const Span&) = default;
};

void PrintTo(const Span& s, std::ostream* os);

// The spans received since the fixture started (or Clear).
extern std::vector<Span> gSpans;

// A SpanSink that records; it fails the test on a span the writers of the
// mask would refuse (x1 > x2, or outside the drawing area).
void RecordSpan(std::int32_t y, std::int32_t x1, std::int32_t x2);

class ScanTest : public ::testing::Test {
  protected:
    // A view of columns 0..w and rows 0..h.
    void SetView(std::int32_t w, std::int32_t h);
    void SetUp() override;
    void TearDown() override;

    void Clear() { gSpans.clear(); }
    // The recorded spans as rows of the picture, top row first.
    std::vector<std::string> Picture() const;
    // Columns x1..x2 of rows y1..y2 of the picture.
    std::vector<std::string> Window(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                    std::int32_t y2) const;
    // Set pixels per row of the picture, and in all.
    std::int32_t PixelsOnRow(std::int32_t y) const;
    std::int32_t PixelCount() const;
    bool IsSet(std::int32_t x, std::int32_t y) const;

    std::int32_t width_ = 0, height_ = 0;
};

// Pictures are compared as one string per row.
std::vector<std::string> Rows(std::initializer_list<const char*> rows);

}  // namespace display::testing

/*
 * Keeps the spans that the scan converters send to the span sink in one shared list, and answers
 * pixel questions from it. SetUp installs RecordSpan as the sink, so a test only has to call a
 * converter and then compare gSpans or a picture. Pictures are rebuilt from the list at each call,
 * at the view size then in force.
 */
#include "tests/display/scan_fixture.h"

#include <algorithm>
#include <ostream>

#include "display/display_hooks.h"
#include "display/scan/polygon_fill.h"
#include "display/scan/round_shapes.h"
#include "display/scan/span_clip.h"
#include "display/scan/thick_arc.h"
#include "display/scan/vertex_ring.h"
#include "display/viewport.h"
#include "engine/core/view_state.h"

namespace display::testing {

std::vector<Span> gSpans;

// GoogleTest finds this by argument lookup and uses it to print spans in failure messages.
void PrintTo(const Span& s, std::ostream* os) {
    *os << "{y " << s.y << ", " << s.x1 << ".." << s.x2 << "}";
}

void RecordSpan(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    EXPECT_LE(x1, x2) << "row " << y;
    EXPECT_GE(x1, 0) << "row " << y;
    EXPECT_LE(x2, engine::gClientSize.x) << "row " << y;
    EXPECT_GE(y, 0);
    EXPECT_LE(y, engine::gClientSize.y);
    // The checks above are non-fatal, so a span that fails them is still recorded.
    gSpans.push_back({y, x1, x2});
}

// w and h are the last column and row, not counts: 39, 19 gives 40 by 20 pixels.
void ScanTest::SetView(std::int32_t w, std::int32_t h) {
    width_ = w;
    height_ = h;
    engine::gClientSize = {w, h};
}

void ScanTest::SetUp() {
    ResetDisplayModules();
    SetView(39, 19);
    SetSpanSinks(RecordSpan);
    gSpans.clear();
}

void ScanTest::TearDown() {
    gSpans.clear();
    SetSpanSinks(DiscardSpan);
    ResetDisplayModules();
}

bool ScanTest::IsSet(std::int32_t x, std::int32_t y) const {
    for (const Span& s : gSpans)
        if (s.y == y && s.x1 <= x && x <= s.x2) return true;
    return false;
}

std::vector<std::string> ScanTest::Picture() const {
    std::vector<std::string> rows(height_ + 1, std::string(width_ + 1, '.'));
    // Overlapping spans set a pixel once; parts outside the view are dropped, which keeps the
    // indexing in bounds.
    for (const Span& s : gSpans)
        for (std::int32_t x = s.x1; x <= s.x2; ++x)
            if (s.y >= 0 && s.y <= height_ && x >= 0 && x <= width_) rows[s.y][x] = '#';
    return rows;
}

std::vector<std::string> ScanTest::Window(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                          std::int32_t y2) const {
    const std::vector<std::string> rows = Picture();
    std::vector<std::string> out;
    // Both ends are inclusive, so columns 6..14 give 9 characters. Rows must lie within the view,
    // as they are not checked.
    for (std::int32_t y = y1; y <= y2; ++y) out.push_back(rows[y].substr(x1, x2 - x1 + 1));
    return out;
}

std::int32_t ScanTest::PixelsOnRow(std::int32_t y) const {
    const std::vector<std::string> rows = Picture();
    return static_cast<std::int32_t>(std::count(rows[y].begin(), rows[y].end(), '#'));
}

std::int32_t ScanTest::PixelCount() const {
    std::int32_t n = 0;
    for (std::int32_t y = 0; y <= height_; ++y) n += PixelsOnRow(y);
    return n;
}

std::vector<std::string> Rows(std::initializer_list<const char*> rows) {
    return {rows.begin(), rows.end()};
}

}  // namespace display::testing

/*
 * Turns characters into placed strokes. A caller selects a font, then sets scale, angle, origin
 * and sink in gTextState, and runs the text; each stroke end is transformed with the current pen
 * before the pen moves on. The scale comes after the font because it is worked out from the font's
 * design height. Since gTextState and gVectorFont are shared, one text must end before another is
 * set up. Measuring takes the same path with an empty sink.
 */
#include "formats/fonts/text_layout.h"

#include <cmath>

#include "engine/core/numeric.h"
#include "engine/geometry/transform.h"
#include "formats/drill/dot_font.h"
#include "formats/fonts/vector_font.h"

namespace formats {

TextState gTextState;

namespace {

// Whole quarter turns of an angle that is an exact multiple of 90 degrees
// (0..3), or -1.
int QuarterTurns(double degrees) {
    // -90 gives -1 turn, and adding 4 before the second fmod makes it 3; 450 gives 5 turns and
    // comes out as 1. The size limit is there because very large doubles are all whole numbers, so
    // the floor test would prove nothing.
    const double turns = degrees / 90.0;
    if (!std::isfinite(turns) || turns != std::floor(turns) || std::fabs(turns) > 1e15) return -1;
    return static_cast<int>(std::fmod(std::fmod(turns, 4.0) + 4.0, 4.0));
}

engine::PointD Rotate(double x, double y) {
    switch (QuarterTurns(gTextState.angle)) {
        case 0:
            return {x, y};
        case 1:
            return {-y, x};
        case 2:
            return {-x, -y};
        case 3:
            return {y, -x};
        default:
            break;
    }
    // Other angles use the stored sine and cosine, so the angle must be changed through
    // SetTextAngle to keep the three in step.
    return {x * gTextState.cosine - y * gTextState.sine,
            x * gTextState.sine + y * gTextState.cosine};
}

// The dot font draws through the active point transform: none while text is drawn.
class IdentityTransformScope {
  public:
    IdentityTransformScope() : saved_(engine::gPointTransform) {
        engine::gPointTransform = engine::IdentityTransform;
    }
    // Restoring in the destructor also covers a sink that throws.
    ~IdentityTransformScope() { engine::gPointTransform = saved_; }
    IdentityTransformScope(const IdentityTransformScope&) = delete;
    IdentityTransformScope& operator=(const IdentityTransformScope&) = delete;

  private:
    engine::PointTransform saved_;
};

bool DrawStroke(int64_t x1, int64_t y1, int64_t x2, int64_t y2, bool zeroLength) {
    engine::Point a;
    engine::Point b;
    if (!TextPointToInternal(x1, y1, a) || !TextPointToInternal(x2, y2, b)) return false;
    // A stroke whose ends round to the same point is dropped and counts as drawn. Dots are such
    // points by nature, so they ask to be kept.
    if (a == b && !zeroLength) return true;
    return gTextState.sink(engine::Segment{a.x, a.y, b.x, b.y});
}

void AdvancePen(int32_t width) {
    const int64_t step = TextAdvance(width);
    // Mirroring negates the glyph's x but not the pen, so the pen has to run left by itself.
    gTextState.penX += gTextState.mirrored ? -step : step;
}

bool DrawDotCharacter(int c) {
    if (gTextState.sink) {
        IdentityTransformScope identity;
        const bool drawn = DrawDotText(static_cast<char>(c), [](const engine::Point& dot) {
            return DrawStroke(dot.x, dot.y, dot.x, dot.y, true);
        });
        // A failed character leaves the pen where it was.
        if (!drawn) return false;
    }
    AdvancePen(gVectorFont.cellWidth);
    return true;
}

bool DrawGlyph(const FontGlyph& glyph) {
    if (gTextState.sink) {
        for (uint32_t i = 0; i < glyph.strokeCount; ++i) {
            const FontStroke s = gVectorFont.Stroke(glyph, i);
            if (!DrawStroke(s.x1, s.y1, s.x2, s.y2, false)) return false;
        }
    }
    AdvancePen(gVectorFont.Advance(glyph));
    return true;
}

}  // namespace

bool SetTextScale(int32_t width, int32_t height) {
    if (height < 1 || gVectorFont.index == kNoFont || gVectorFont.designHeight <= 0) return false;
    const double design = gVectorFont.designHeight;
    gTextState.scaleY = height / design;
    // With a design height of 20, height 50 gives a Y scale of 2.5. Width 30 gives an X scale of
    // 1.5, width 0 gives 2.5.
    gTextState.scaleX = width != 0 ? width / design : gTextState.scaleY;
    gTextState.penX = 0;
    gTextState.penY = 0;
    return true;
}

void SetTextAngle(double degrees) {
    if (!std::isfinite(degrees)) degrees = 0.0;
    gTextState.angle = degrees;
    const double radians = degrees * engine::kRadiansPerDegree;
    gTextState.sine = std::sin(radians);
    gTextState.cosine = std::cos(radians);
}

int64_t TextLineHeight() {
    return engine::RoundToInt32((1.0 + gTextState.extraLine) * gVectorFont.cellHeight);
}

int64_t TextAdvance(int32_t width) {
    // An advance of 20 with extra space 0.25 gives 25. The sum is 64-bit so that a wide advance
    // cannot overflow it.
    return int64_t{width} + engine::RoundToInt32(width * gTextState.extraSpace);
}

engine::PointD TextPointToInternalD(int64_t x, int64_t y) {
    const double gx =
        static_cast<double>(gTextState.mirrored ? -x : x) + static_cast<double>(gTextState.penX);
    const double gy = static_cast<double>(y) + static_cast<double>(gTextState.penY);
    const engine::PointD r = Rotate(gx * gTextState.scaleX, gy * gTextState.scaleY);
    return {r.x + gTextState.origin.x, r.y + gTextState.origin.y};
}

bool TextPointToInternal(int64_t x, int64_t y, engine::Point& out) {
    const engine::PointD p = TextPointToInternalD(x, y);
    const double limit = engine::kCoordinateLimit;
    // Written as a negated "<=" so that NaN fails too, and tested before rounding to 32 bits.
    if (!(std::fabs(p.x) <= limit) || !(std::fabs(p.y) <= limit)) return false;
    out = engine::Point{engine::RoundToInt32(p.x), engine::RoundToInt32(p.y)};
    return true;
}

bool DrawTextCharacter(int c) {
    switch (c) {
        case '\n':
            gTextState.penX = 0;
            // Y grows upwards, so penY is zero or negative after line feeds. Both control codes
            // are handled before the font test and work without a font.
            gTextState.penY -= TextLineHeight();
            return true;
        case '\r':
            gTextState.penX = 0;
            return true;
        default:
            break;
    }
    if (gVectorFont.index == kNoFont) return false;
    if (gVectorFont.dots) return c >= 32 && c <= 127 ? DrawDotCharacter(c) : true;
    const FontGlyph* glyph = gVectorFont.Glyph(c);
    // A code without a glyph is skipped: it succeeds and does not move the pen.
    return glyph == nullptr || DrawGlyph(*glyph);
}

bool DrawTextRun(std::string_view text) {
    for (const char ch : text) {
        // Through unsigned char, codes above 127 stay positive where char is signed.
        if (!DrawTextCharacter(static_cast<unsigned char>(ch))) return false;
    }
    return true;
}

void ResetTextLayoutState() { gTextState = TextState{}; }

}  // namespace formats

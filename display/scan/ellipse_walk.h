// The incremental ellipse walk shared by the outer ellipse and the round hole.
//
// In ellipse coordinates the error of (x, y) is e = b2 x^2 + a2 y^2 - a2 b2
// (a2 = rx^2, b2 = ry^2). The walk starts on the y axis (or, for radii too
// large to walk from the top, on the first row that can be visible) and moves
// one step at a time towards the x axis: an x step while it brings the error
// closer to 0 than a y or a diagonal step would, which ends the row; then a y
// step or a diagonal step to the next row. Only additions per step.
//
// T is std::int64_t for radii up to kNarrowEllipseLimit and a 128-bit integer
// beyond, so no product or sum can overflow for any 32-bit radius.
#pragma once

#include <cmath>
#include <cstdint>

namespace display {

__extension__ typedef __int128 WideInt;

// Up to this radius the walk runs in 64-bit integers and starts at the top;
// beyond it runs in 128-bit integers and starts at the first visible row.
inline constexpr std::int32_t kNarrowEllipseLimit = 1024;

template <typename T>
inline T AbsOf(T v) {
    return v < 0 ? -v : v;
}

template <typename T>
struct EllipseWalk {
    T a2 = 0, b2 = 0;          // rx^2, ry^2
    T twoA2 = 0, twoB2 = 0;    // their doubles
    T e = 0;                   // error of the current position
    T twoB2x = 0, twoA2y = 0;  // running 2 b2 x and 2 a2 y
    std::int64_t x = 0;        // current position; y is the row not yet ended
    std::int64_t y = 0;

    void SetRadii(std::int32_t rx, std::int32_t ry) {
        a2 = T(rx) * T(rx);
        b2 = T(ry) * T(ry);
        twoA2 = a2 + a2;
        twoB2 = b2 + b2;
    }

    // Starts at (x0, y0) with the exact error of that point.
    void Start(std::int64_t x0, std::int64_t y0) {
        x = x0;
        y = y0;
        e = b2 * T(x0) * T(x0) + a2 * T(y0) * T(y0) - a2 * b2;
        twoB2x = twoB2 * T(x0);
        twoA2y = twoA2 * T(y0);
    }

    // Ends row y: x steps while they improve the error, then a y or a
    // diagonal step to row y - 1. Returns the half-width of the row ended.
    std::int64_t EndRow() {
        for (;;) {
            const T ex = e + twoB2x + b2;
            const T ey = e + a2 - twoA2y;
            const T ed = ex + ey - e;
            const T aex = AbsOf(ex), aey = AbsOf(ey), aed = AbsOf(ed);
            if (aex < aey && aex < aed) {
                ++x;
                twoB2x += twoB2;
                e = ex;
                continue;
            }
            const std::int64_t half = x;
            if (aey <= aex && aey < aed) {
                e = ey;
            } else {
                ++x;
                twoB2x += twoB2;
                e = ed;
            }
            --y;
            twoA2y -= twoA2;
            return half;
        }
    }
};

// The start of a walk that begins on row d (d < ry): x0 = rint(sqrt(ry^2 - d^2)
// x rx / ry) in double precision.
inline std::int64_t WideWalkStartX(std::int32_t rx, std::int32_t ry, std::int64_t d) {
    const double r = static_cast<double>(ry);
    const double dd = static_cast<double>(d);
    return static_cast<std::int64_t>(std::nearbyint(std::sqrt(r * r - dd * dd) * rx / r));
}

}  // namespace display

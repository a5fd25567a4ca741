#include "formats/gerber/macro_thermal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/numeric.h"

namespace formats {

using engine::Point;

namespace {

// The chords of an arc of this radius stay within tolerance of it, and no arc
// takes more than this many.
constexpr int kMaxChordsPerPiece = 90;

int ChordCount(double radius, double span, double tolerance) {
    if (radius <= tolerance) return 1;
    const double step = 2.0 * std::acos(1.0 - tolerance / radius);
    return std::clamp(static_cast<int>(std::ceil(span / step)), 1, kMaxChordsPerPiece);
}

// Points of the arc of the radius from angle a to angle b (radians), both ends
// included, in the quarter turned by quarter.
void AppendArc(std::vector<Point>& out, const Point& centre, double radius, double a, double b,
               int quarter, double tolerance) {
    const int n = ChordCount(radius, std::fabs(b - a), tolerance);
    const double turn = quarter * (M_PI / 2.0);
    for (int k = 0; k <= n; ++k) {
        const double t = a + (b - a) * k / n + turn;
        out.push_back({engine::RoundToInt32(centre.x + radius * std::cos(t)),
                       engine::RoundToInt32(centre.y + radius * std::sin(t))});
    }
}

}  // namespace

std::vector<std::vector<Point>> ThermalRingPieces(const Point& centre, int32_t outer, int32_t inner,
                                                  int32_t gap, int32_t tolerance) {
    std::vector<std::vector<Point>> pieces;
    const double r = outer / 2.0;
    const double h = gap / 2.0;
    // The gaps meet beyond the ring: nothing of it is left.
    if (h * std::sqrt(2.0) >= r) return pieces;
    const double q = inner / 2.0;
    const double tol = std::max(1, tolerance);
    const double outerFrom = std::asin(h / r);
    const double outerTo = M_PI / 2.0 - outerFrom;
    for (int quarter = 0; quarter < 4; ++quarter) {
        std::vector<Point> piece;
        AppendArc(piece, centre, r, outerFrom, outerTo, quarter, tol);
        if (q > h * std::sqrt(2.0)) {
            const double innerFrom = std::asin(h / q);
            AppendArc(piece, centre, q, M_PI / 2.0 - innerFrom, innerFrom, quarter, tol);
        } else {
            // The inner circle lies inside the corner where the gaps meet.
            const double turn = quarter * (M_PI / 2.0);
            const double c = std::cos(turn);
            const double s = std::sin(turn);
            piece.push_back({engine::RoundToInt32(centre.x + h * (c - s)),
                             engine::RoundToInt32(centre.y + h * (s + c))});
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace formats

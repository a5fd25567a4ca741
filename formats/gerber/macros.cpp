/*
 * Stores aperture macros by name and turns the items of one macro into the shape of the D-code
 * being defined. ReadMacroPrimitives opens a custom definition, sends each item through the
 * comment filter and hands what is kept to a MacroInterpreter, which reads its values strictly
 * left to right and adds primitives to the open definition. The polarity of those primitives
 * travels in the global gPrimitivePolarity, set anew for each drawn item. Only Finish, after the
 * last item, decides whether the result is a custom aperture or a standard octagon or thermal.
 */
#include "formats/gerber/macros.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/apertures/thermal.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/geometry/transform.h"
#include "formats/gerber/aperture_definition.h"
#include "formats/gerber/definition_primitives.h"
#include "formats/gerber/keywords.h"
#include "formats/gerber/macro_expression.h"
#include "formats/gerber/macro_thermal.h"

namespace formats {

using namespace engine;

std::vector<ApertureMacro> gMacroList;

// Names stay unique because the old entry goes before the new one is inserted. Both steps move
// elements, so pointers obtained from FindMacro are invalid afterwards.
void StoreMacro(ApertureMacro macro) {
    for (auto it = gMacroList.begin(); it != gMacroList.end(); ++it) {
        if (it->name == macro.name) {
            // The erase invalidates the iterator, so the loop has to end here; with unique names
            // there is no second match to look for.
            gMacroList.erase(it);
            break;
        }
    }
    gMacroList.insert(gMacroList.begin(), std::move(macro));
}

// The result points into gMacroList and holds only until the list next changes; null when no macro
// has the name, which is compared case-sensitively.
const ApertureMacro* FindMacro(std::string_view name) {
    for (const ApertureMacro& macro : gMacroList) {
        if (macro.name == name) return &macro;
    }
    return nullptr;
}

// Swapping with an empty temporary gives back the capacity too, which clear() would keep.
void FreeMacroList() { std::vector<ApertureMacro>().swap(gMacroList); }

void ResetMacroState() {
    FreeMacroList();
    ResetMacroVariables();
}

// The skip count is tested first, so the three items after a tagged comment are dropped unread,
// even if one of them is tagged itself. With the tag, "0---QVXenv:7,0,0" becomes "7,0,0". The
// filter must see the items in order and without gaps for the count to hold.
bool MacroCommentFilter::Keep(std::string& item) {
    if (skip_ > 0) {
        --skip_;
        return false;
    }
    if (item.empty() || item[0] != '0') return true;
    const std::string_view text = std::string_view(item).substr(1);
    if (!IsPrefixNoCase(kTaggedCommentTag, text)) return false;
    // The text is a view into item itself, so it is copied to a new string before item is
    // overwritten.
    item = std::string(text.substr(kTaggedCommentTag.size()));
    skip_ = 3;
    return true;
}

double MacroAngle(double degrees) {
    // Bit 0 of the option turns the sense round: 30 degrees then becomes -30.
    return (gOptions.gGerberInterpretation2() & 0x01) != 0 ? -degrees : degrees;
}

// Expects n not to be negative, as it is cast to an unsigned size for the reservation.
std::vector<Point> RegularPolygonVertices(int n, double centreX, double centreY, double diameter,
                                          double degrees) {
    std::vector<Point> vertices;
    vertices.reserve(static_cast<std::size_t>(n));
    const double radius = diameter / 2.0;
    for (int k = 0; k < n; ++k) {
        // Subtracting the step makes the order clockwise: n = 4, diameter 200 and 0 degrees about
        // the origin give (100, 0), (0, -100), (-100, 0), (0, 100).
        const double a = (degrees - 360.0 * k / n) * kRadiansPerDegree;
        const double x = centreX + radius * std::cos(a);
        const double y = centreY + radius * std::sin(a);
        // Written as a negated "within limits" so that a NaN, for which every comparison is false,
        // fails as well.
        if (!(std::fabs(x) <= kCoordinateLimit && std::fabs(y) <= kCoordinateLimit)) FailShape(24);
        vertices.push_back({RoundToInt32(x), RoundToInt32(y)});
    }
    return vertices;
}

namespace {

// Moire rings beyond this count are left out: they would be thinner than
// anything a plotter draws, and an unbounded count would let one item fill
// the memory.
constexpr int kMaxMoireRings = 1000;
// The cosine of 22.5 degrees: the distance between opposite flats of a regular octagon over the
// diameter of its circumscribed circle.
constexpr double kOctagonFlatsPerDiameter = 0.9238795325;

// 8 vertices at 22.5 degrees modulo 45 have their flats on the axes.
bool IsOctagonAngle(double degrees) {
    // fmod keeps the sign of its argument, so -67.5 gives -22.5 and the inner fabs folds it onto
    // 22.5. The small tolerance absorbs rounding in computed angles.
    return std::fabs(std::fabs(std::fmod(degrees, 45.0)) - 22.5) < 1e-9;
}

// The values of one primitive item, read one expression at a time.
class PrimitiveValues {
  public:
    explicit PrimitiveValues(const std::string& item) : item_(item), reader_(item, ',') {}

    [[noreturn]] void Malformed() const {
        const std::string name = DefinitionDisplayName();
        FailDefinition(77, name, item_);
    }

    // Keeps a value that is absent (nullopt, for the caller to judge) apart from an expression
    // that fails, which ends in error 24 at once.
    std::optional<double> Optional() {
        const ExpressionResult r = reader_.Next();
        if (r.status == ExpressionStatus::Empty) return std::nullopt;
        if (!r.ok()) FailShape(24);
        return r.value;
    }
    // missingError applies only to an absent value; 77 is routed through Malformed so that the
    // message can quote the item. A failing expression gives error 24 whatever is passed.
    double Number(int missingError = 24) {
        const std::optional<double> v = Optional();
        if (!v) {
            if (missingError == 77) Malformed();
            FailShape(missingError);
        }
        return *v;
    }
    int32_t Integer(int missingError = 24) { return TruncateToInt32(Number(missingError)); }
    int32_t Length(int missingError = 24) { return DefinitionLength(Number(missingError)); }
    // A size that must not be negative.
    int32_t Size(int missingError = 24) {
        const int32_t v = Length(missingError);
        if (v < 0) FailShape(24);
        return v;
    }
    // The given error covers a missing x only. Once x is there, a missing y makes the pair
    // incomplete and gives error 77.
    Point Coordinates(int missingError = 24) {
        const int32_t x = Length(missingError);
        const int32_t y = Length(77);
        return {x, y};
    }
    // Rotation is the last value of the primitives and may be left out, which means 0.
    double Rotation() { return MacroAngle(Optional().value_or(0.0)); }
    bool AtEnd() const { return reader_.AtEnd(); }

  private:
    // Held by reference, so the item's string must outlive this object and stay unchanged while
    // values are read.
    const std::string& item_;
    ExpressionReader reader_;
};

// A primitive that, alone in its macro, is a standard shape.
struct StandardCandidate {
    enum class Kind : uint8_t { None, Octagon, Thermal };
    Kind kind = Kind::None;
    // Distance between the flats; meaningful only when kind is Octagon.
    int32_t octagonSize = 0;
    ThermalParams thermal;
};

// Takes the items of one macro in order through Item, then one call of Finish. An instance serves
// a single macro, because the count of drawing items is not reset.
class MacroInterpreter {
  public:
    void Item(const std::string& item);
    void Finish();

  private:
    void Add(PrimitiveRecord record) {
        AddDefinitionPrimitive(record);
        gave_ = true;
    }
    // A line from a to b, both ends turned by rotation degrees about the origin.
    void Line(uint8_t type, int32_t width, Point a, Point b, double rotation);
    // A rectangle of size about centre as a square-ended line along its
    // length, turned about the origin like a line.
    void RotatedRectangle(Point size, Point centre, double rotation);
    void Outline(PrimitiveValues& values);
    void RegularPolygon(PrimitiveValues& values);
    void Moire(PrimitiveValues& values);
    void Thermal(PrimitiveValues& values);
    void Rectangle(PrimitiveValues& values, bool lowerLeft);

    int drawingItems_ = 0;        // items that gave at least one primitive
    bool gave_ = false;           // the current item gave a primitive
    StandardCandidate pending_;   // of the current item
    StandardCandidate standard_;  // of the first drawing item
};

// The ends are taken by value, so turning them leaves the caller's points alone. A line that
// AddLinePrimitive does not add leaves the item uncounted as a drawing one.
void MacroInterpreter::Line(uint8_t type, int32_t width, Point a, Point b, double rotation) {
    RotateAboutOrigin(a, rotation);
    RotateAboutOrigin(b, rotation);
    if (AddLinePrimitive(type, width, a, b)) gave_ = true;
}

void MacroInterpreter::RotatedRectangle(Point size, Point centre, double rotation) {
    CentreLine line;
    RectangleCentreLine(&line, size, centre);
    Line(kSquareLinePrimitive, line.width, line.line.Start(), line.line.End(), rotation);
}

void MacroInterpreter::Rectangle(PrimitiveValues& values, bool lowerLeft) {
    const int32_t width = values.Size();
    const int32_t height = values.Size();
    Point centre = values.Coordinates();
    if (lowerLeft) {
        // The corner is moved to the centre before any rotation, so the rectangle turns about the
        // macro's origin and not about its corner. The casts lose nothing, as Size has rejected
        // negative values.
        centre = centre + HalfExtent(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
        if (!centre.IsInRange()) FailShape(24);
    }
    RotatedRectangle({width, height}, centre, values.Rotation());
}

void MacroInterpreter::Outline(PrimitiveValues& values) {
    const int32_t n = values.Integer();
    if (n < 1) FailShape(24);
    // Checked before the reservation, so a huge count from the file cannot ask for memory.
    if (n > kMaxOutlineVertices) FailShape(41);
    std::vector<Point> points;
    points.reserve(static_cast<std::size_t>(n) + 1);
    // n leaves out the closing point: n = 4 reads five pairs. Stopping one earlier would take the
    // closing point's x for the rotation.
    for (int i = 0; i <= n; ++i) points.push_back(values.Coordinates());
    const double rotation = values.Rotation();
    // The closing point repeats the first one and is dropped.
    points.pop_back();
    if (AddOutlinePrimitive(points, rotation)) gave_ = true;
}

void MacroInterpreter::RegularPolygon(PrimitiveValues& values) {
    const int32_t n = values.Integer(77);
    Point centre = values.Coordinates(77);
    const int32_t diameter = values.Size(77);
    const double rotation = values.Rotation();
    // The range is tested after all values are read, so a missing value is reported as 77 before a
    // bad count as 71.
    if (n < 3 || n > 12) FailDefinition(71, gTargetDCode);
    // Only a painted octagon centred on the origin qualifies, since the standard shape carries
    // just a size. A diameter of 1000 gives 924 between flats.
    if (n == 8 && centre == Point{0, 0} && gPrimitivePolarity == kPaintPolarity &&
        IsOctagonAngle(rotation)) {
        pending_.kind = StandardCandidate::Kind::Octagon;
        pending_.octagonSize = RoundToInt32(diameter * kOctagonFlatsPerDiameter);
    }
    // Nothing is added, so Item ignores the candidate noted above.
    if (diameter == 0) return;
    // The centre is turned here and the vertices start at the same rotation, so the polygon turns
    // as a rigid whole about the origin.
    RotateAboutOrigin(centre, rotation);
    Add(MakePolygon(gPrimitivePolarity,
                    RegularPolygonVertices(n, centre.x, centre.y, diameter, rotation)));
}

void MacroInterpreter::Moire(PrimitiveValues& values) {
    Point centre = values.Coordinates();
    // Widened to 64 bits so that doubling thickness and gap below cannot overflow.
    const int64_t outer = values.Size();
    const int64_t thickness = values.Size();
    const int64_t gap = values.Size();
    const int32_t rings = values.Integer();
    const int32_t hairWidth = values.Size();
    const int32_t hairLength = values.Size();
    const double rotation = values.Rotation();
    // The rings need a turned centre, while RotatedRectangle does its own turning; passing this
    // copy to the cross hairs would rotate them twice.
    Point ringCentre = centre;
    RotateAboutOrigin(ringCentre, rotation);
    int64_t d = outer;
    for (int i = 0; i < rings && i < kMaxMoireRings && d > 0; ++i) {
        // Each ring loses its thickness on both sides. Outer 1000 with thickness 50 and gap 50
        // gives 1000/900, then 800/700, and so on.
        const int64_t inner = d - 2 * thickness;
        // No hole is left, so a full disc ends the series: d = 100 with thickness 50 gives a
        // circle of 100.
        if (inner < 1) {
            Add(MakeCircle(gPrimitivePolarity, static_cast<int32_t>(d), ringCentre));
            break;
        }
        Add(MakeRing(gPrimitivePolarity, static_cast<int32_t>(d), static_cast<int32_t>(inner),
                     ringCentre));
        // Without this, d would not shrink and the same ring would be added again until a count
        // stops it.
        if (thickness + gap == 0) break;
        d -= 2 * (thickness + gap);
    }
    if (hairWidth == 0 && hairLength == 0) return;
    // The same bar twice with width and height swapped, which makes the cross.
    const Point sizes[2] = {{hairWidth, hairLength}, {hairLength, hairWidth}};
    for (const Point& size : sizes) RotatedRectangle(size, centre, rotation);
}

// The thermal exposes only the pieces of its ring: its gaps and centre keep
// what the macro's earlier primitives exposed. Rotation turns it about the
// macro's origin.
void MacroInterpreter::Thermal(PrimitiveValues& values) {
    const Point centre = values.Coordinates();
    ThermalParams params;
    params.outer = values.Size();
    params.inner = values.Size();
    params.gap = values.Size();
    params.angle = values.Rotation();
    params.cuts = 4;
    // The standard thermal has no offset, so only one centred on the origin can stand for the
    // macro.
    if (centre == Point{0, 0}) {
        pending_.kind = StandardCandidate::Kind::Thermal;
        pending_.thermal = params;
    }
    // The thermal aperture of these values checks them (error 70) and picks
    // an inner diameter when the given one is not below the outer.
    ApertureShape thermal;
    const bool ok = params.ToShape(thermal);
    const int32_t inner = params.inner >= 0 && params.inner < params.outer
                              ? params.inner
                              : (ok ? thermal.thermal->inner : 0);
    // The trial shape is needed only for the check and its inner diameter, both read by now, so it
    // is released before either the failure or the drawing.
    ReleaseShapeData(&thermal);
    if (!ok || params.gap < 0) FailDefinition(70, gTargetDCode);
    gPrimitivePolarity = kPaintPolarity;
    // Without gaps there is nothing to cut: one whole ring, or a disc when the inner diameter is
    // 0.
    if (params.gap == 0) {
        Point ringCentre = centre;
        RotateAboutOrigin(ringCentre, params.angle);
        Add(inner > 0 ? MakeRing(kPaintPolarity, params.outer, inner, ringCentre)
                      : MakeCircle(kPaintPolarity, params.outer, ringCentre));
        return;
    }
    // A twentieth of a mil, but at least one unit so that integer division cannot bring it to 0;
    // 1000 units per mil give 50.
    const int32_t tolerance = std::max(1, gUnitsPerMil / 20);
    for (const std::vector<Point>& piece :
         ThermalRingPieces(centre, params.outer, inner, params.gap, tolerance)) {
        for (const Point& p : piece) {
            if (!p.IsInRange()) FailShape(24);
        }
        // The pieces are still unrotated here; the angle is passed along. If no piece is added,
        // the thermal does not count as a drawing item.
        if (AddOutlinePrimitive(piece, params.angle)) gave_ = true;
    }
}

void MacroInterpreter::Item(const std::string& item) {
    PrimitiveValues values(item);
    const std::optional<double> codeValue = values.Optional();
    // An item without a value (an assignment is one) draws nothing.
    if (!codeValue || values.AtEnd()) return;
    const int32_t code = TruncateToInt32(*codeValue);
    gPrimitivePolarity = kPaintPolarity;
    // Codes 6 and 7 carry no exposure. Reading one would swallow their centre x and shift each
    // value after it.
    if (code != 6 && code != 7) {
        gPrimitivePolarity = values.Integer() != 0 ? kPaintPolarity : kScratchPolarity;
    }
    // The interpreter is reused between items, so what the previous one left must not count for
    // this one.
    gave_ = false;
    pending_ = StandardCandidate();
    switch (code) {
        case 1: {
            const int32_t diameter = values.Size();
            Point centre = values.Coordinates();
            RotateAboutOrigin(centre, values.Rotation());
            // A circle of diameter 0 is accepted but adds nothing, and so does not count as
            // drawing.
            if (diameter > 0) Add(MakeCircle(gPrimitivePolarity, diameter, centre));
            break;
        }
        case 2:
        case 20:
        case 120: {
            // A negative width is taken by its magnitude here, where Size would reject it.
            const int32_t width = std::abs(values.Length());
            const Point a = values.Coordinates();
            const Point b = values.Coordinates();
            Line(code == 120 ? kRoundLinePrimitive : kSquareLinePrimitive, width, a, b,
                 values.Rotation());
            break;
        }
        case 3:
            break;
        case 4:
            Outline(values);
            break;
        case 5:
            RegularPolygon(values);
            break;
        case 6:
            Moire(values);
            break;
        case 7:
            Thermal(values);
            break;
        case 21:
            Rectangle(values, false);
            break;
        case 22:
            Rectangle(values, true);
            break;
        default:
            // An unknown code ends the definition with error 77 instead of being skipped.
            values.Malformed();
    }
    if (!gave_) return;
    // Only the first drawing item can supply the candidate. Items that drew nothing returned
    // above, so an octagon followed by a circle of diameter 0 still becomes the standard octagon.
    if (++drawingItems_ == 1) standard_ = pending_;
}

// A second drawing item voids the candidate. The standard shapes return early, so
// FinishCustomDefinition is reached only for custom apertures.
void MacroInterpreter::Finish() {
    const StandardCandidate::Kind kind =
        drawingItems_ == 1 ? standard_.kind : StandardCandidate::Kind::None;
    if (kind == StandardCandidate::Kind::Octagon) {
        ReleaseShapeData(&gDefinedShape);
        gDefinedShape.SetType(kOctagonShape);
        gDefinedShape.sizeX = standard_.octagonSize;
        gDefinedShape.sizeY = 0;
        DefineTargetShape(gDefinedShape);
        return;
    }
    if (kind == StandardCandidate::Kind::Thermal) {
        ReleaseShapeData(&gDefinedShape);
        if (!standard_.thermal.ToShape(gDefinedShape)) FailDefinition(70, gTargetDCode);
        DefineTargetShape(gDefinedShape);
        return;
    }
    FinishCustomDefinition();
}

}  // namespace

void ReadMacroPrimitives(const MacroItemReader& next) {
    BeginCustomDefinition(kCreatorMacro, kSourceGerberX);
    MacroInterpreter interpreter;
    MacroCommentFilter comments;
    std::string item;
    // Ends the custom definition on every way out, by return or by exception. It is set up after
    // BeginCustomDefinition, so it closes only a definition that was opened.
    struct Cleanup {
        ~Cleanup() { EndCustomDefinition(); }
    } cleanup;
    while (next(item)) {
        if (!comments.Keep(item)) continue;
        interpreter.Item(item);
    }
    interpreter.Finish();
}

}  // namespace formats

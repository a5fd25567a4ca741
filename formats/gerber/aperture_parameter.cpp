/*
 * Turns the value of one aperture parameter, such as "D10C,0.05X0.02", into a shape for its D
 * code. DefineApertureParameter splits the text into number, name and modifiers, clears
 * gDefinedShape and then chooses a standard template, a stored macro or a placeholder for an
 * unknown macro name. Template figures that a standard type can hold are defined directly; the
 * others are rebuilt as custom apertures by DefineWithHole. Text that does not start like a
 * definition is ignored silently, whereas a bad modifier fails by the definition jump, so the
 * caller needs that guard.
 */
#include "formats/gerber/aperture_parameter.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/core/units.h"
#include "formats/gerber/aperture_definition.h"
#include "formats/gerber/block_reader.h"
#include "formats/gerber/macro_expression.h"
#include "formats/gerber/macros.h"
#include "platform/core/numbers.h"

namespace formats {

using namespace engine;

namespace {

// The cosine of 22.5 degrees, the ratio of the width across the flats of a regular octagon to the
// diameter across its corners.
constexpr double kOctagonFlatsPerDiameter = 0.9238795325;

// The modifiers after the template or macro name, each an expression.
std::vector<double> ReadModifiers(std::string_view text) {
    std::vector<double> values;
    ExpressionReader reader(text, 'X');
    while (!reader.AtEnd()) {
        const ExpressionResult r = reader.Next();
        if (!r.ok()) FailShape(24);
        // DefineMacroAperture copies these values by index into gMacroVariables and relies on this
        // limit.
        if (values.size() >= static_cast<std::size_t>(kMacroVariableCount)) FailShape(24);
        values.push_back(r.value);
    }
    return values;
}

// A standard shape whose hole the shape type cannot hold: a custom aperture of
// the shape's primitives (or the given ones) with a clear circle at the centre.
void DefineWithHole(const char* name, PrimitiveList shapePrimitives, int32_t hole) {
    gDefinitionName = name;
    BeginCustomDefinition(kCreatorMacro, kSourceGerberX);
    ForEachPrimitive(shapePrimitives, [](CustomPrimitive p) {
        // AddDefinitionPrimitive stores the global polarity and not the one in p, so it is copied
        // over for each primitive.
        gPrimitivePolarity = p.Polarity();
        AddDefinitionPrimitive(p);
        return true;
    });
    // The hole comes last because a scratch primitive clears what was painted before it. A size of
    // zero or less adds none, which DefinePolygon relies on.
    if (hole > 0) {
        gPrimitivePolarity = kScratchPolarity;
        PrimitiveRecord circle = MakeCircle(kScratchPolarity, hole, {0, 0});
        AddDefinitionPrimitive(circle);
    }
    FinishCustomDefinition();
}

void DefineRound(const std::vector<double>& m) {
    ApertureShape& shape = gDefinedShape;
    shape.SetType(kRoundShape);
    // A missing modifier leaves the zero set by DefineApertureParameter. The second modifier is
    // the hole, which a round shape keeps in size Y.
    if (!m.empty()) shape.sizeX = DefinitionLength(m[0]);
    if (m.size() > 1) shape.sizeY = DefinitionLength(m[1]);
    DefineTargetShape(shape);
}

void DefineRectangle(const std::vector<double>& m, bool obround) {
    // Without both sides nothing is defined and no error is raised.
    if (m.size() < 2) return;
    ApertureShape& shape = gDefinedShape;
    shape.sizeX = DefinitionLength(m[0]);
    shape.sizeY = DefinitionLength(m[1]);
    const int32_t hole = m.size() > 2 ? DefinitionLength(m[2]) : 0;
    // Tested before the equal-sides case, so an obround of 0.05 by 0.05 stays an obround and does
    // not become a square.
    if (obround) {
        shape.SetType(kObroundShape);
    } else if (shape.sizeX == shape.sizeY) {
        // A square holds its hole in size Y.
        shape.SetType(kSquareShape);
        shape.sizeY = hole;
        DefineTargetShape(shape);
        return;
    } else {
        shape.SetType(kRectangleShape);
    }
    if (hole <= 0) {
        DefineTargetShape(shape);
        return;
    }
    if (!shape.IsValid()) {
        // Let the table say what is wrong with the shape.
        DefineTargetShape(shape);
        return;
    }
    DefineWithHole(obround ? "<Obround>" : "<Rectangle>", GetShapePrimitives(&shape, false, true),
                   hole);
}

void DefinePolygon(const std::vector<double>& m) {
    if (m.size() < 2) return;
    const int32_t diameter = DefinitionLength(m[0]);
    const int32_t n = TruncateToInt32(m[1]);
    double rotation = m.size() > 2 ? MacroAngle(m[2]) : 0.0;
    const int32_t hole = m.size() > 3 ? DefinitionLength(m[3]) : 0;
    // A regular polygon repeats every 360/n degrees, so 90 degrees on a hexagon becomes 30. The
    // test also keeps n = 0 out of the division.
    if (n >= 3) rotation = std::fmod(rotation, 360.0 / n);
    // fmod keeps the sign, so -22.5 can arrive here as well as 22.5, and 67.5 has already become
    // 22.5. At that angle the flats lie along the axes, which is the standard octagon.
    if (n == 8 && std::fabs(std::fabs(rotation) - 22.5) < 1e-9) {
        ApertureShape& shape = gDefinedShape;
        shape.SetType(kOctagonShape);
        // The modifier measures across the corners but the octagon type across the flats: 100000
        // becomes 92388.
        shape.sizeX = RoundToInt32(diameter * kOctagonFlatsPerDiameter);
        shape.sizeY = hole;
        DefineTargetShape(shape);
        return;
    }
    // This follows the octagon case, and the limits also stop a vertex count of zero or below
    // before the vertices are computed.
    if (n < 3 || n > 12) FailDefinition(71, gTargetDCode);
    if (diameter <= 0) FailShape(24);
    PrimitiveRecord polygon =
        MakePolygon(kPaintPolarity, RegularPolygonVertices(n, 0, 0, diameter, rotation));
    PrimitiveListBuffer list;
    list.Append(polygon);
    DefineWithHole("<Polygon>", list.View(), hole);
}

// A macro name that is not stored: a named custom aperture with a placeholder figure.
void DefineUndefinedMacro(const std::string& name, const std::vector<double>& m) {
    AskDefinitionOnce(22, kUndefinedMacroWarning, "Continue", DefinitionDisplayName());
    ApertureShape& shape = gDefinedShape;
    shape.SetType(kLegacyCustomShape);
    shape.sizeX = m.empty() ? 0 : DefinitionLength(m[0]);
    shape.sizeY = 0;
    // The shape borrows the characters of name, so the pointer is cleared again below;
    // gDefinedShape outlives that string.
    shape.legacyName = name.c_str();
    DefineTargetShape(shape);
    shape.legacyName = nullptr;
    // The name and kind go into the block of the slot just defined, since gDefinedShape is merely
    // the working copy.
    CustomAperture block = CustomOf(ApertureSlotOf(gTargetSlot)->shape);
    if (!block.IsNull()) {
        block.SetName(name.c_str());
        block.SetSourceKind(kSourceGerberX);
    }
}

void DefineMacroAperture(const ApertureMacro& macro, const std::vector<double>& m) {
    // Variables left by the previous macro aperture would otherwise show through wherever this one
    // gives fewer modifiers.
    ResetMacroVariables();
    for (std::size_t i = 0; i < m.size(); ++i) gMacroVariables[i] = m[i];
    std::size_t next = 0;
    ReadMacroPrimitives([&](std::string& item) {
        if (next >= macro.items.size()) return false;
        // The item is copied, so the stored macro stays intact for the next aperture that uses it.
        item = macro.items[next++];
        return true;
    });
}

}  // namespace

void DefineApertureParameter(std::string_view value) {
    if (value.empty() || (value[0] != 'D' && value[0] != 'd')) return;
    int32_t dcode = 0;
    const std::size_t digits = platform::ParseIntPrefix(value.substr(1), dcode);
    // The digits == 0 test comes first and guarantees that value[1] exists. A signed number is no
    // D code, so "D+10" is ignored.
    if (digits == 0 || value[1] == '+' || value[1] == '-' || !IsValidDCodeNumber(dcode)) return;
    if (gDefinitionFromFile) gTargetDCode = dcode;
    const std::string_view rest = value.substr(1 + digits);
    const std::size_t comma = rest.find(',');
    // For "D10C,0.05" the name is "C" and the modifiers "0.05". Without a comma the whole rest is
    // the name.
    const std::string name(rest.substr(0, comma));
    const std::string_view modifiers =
        comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);

    UseReaderFileUnit();
    ReleaseShapeData(&gDefinedShape);
    gDefinedShape.SetType(kUndefinedShape);
    gDefinedShape.sizeX = 0;
    gDefinedShape.sizeY = 0;
    gDefinitionName = "D" + std::to_string(dcode);

    // The comma is part of the test: "D10C" without one is looked up as a macro called C, and
    // lower-case letters are never templates.
    const bool isTemplate = name.size() == 1 && comma != std::string_view::npos &&
                            (name[0] == 'C' || name[0] == 'R' || name[0] == 'O' || name[0] == 'P');
    if (isTemplate) {
        const std::vector<double> m = ReadModifiers(modifiers);
        switch (name[0]) {
            case 'C':
                DefineRound(m);
                break;
            case 'R':
                DefineRectangle(m, false);
                break;
            case 'O':
                DefineRectangle(m, true);
                break;
            default:
                DefinePolygon(m);
                break;
        }
        return;
    }
    const ApertureMacro* macro = FindMacro(name);
    // Other single letters are no template; they name a macro only when one is stored.
    if (name.size() == 1 && macro == nullptr) return;
    if (name.empty()) return;
    gDefinitionName = "<Embedded>" + name;
    const std::vector<double> m = ReadModifiers(modifiers);
    if (macro != nullptr) {
        DefineMacroAperture(*macro, m);
    } else {
        DefineUndefinedMacro(name, m);
    }
}

}  // namespace formats

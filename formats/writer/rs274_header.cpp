// The RS-274-X header of the writer: format statement, unit mode, aperture
// macros, aperture definitions and tagged comments.
#include <cmath>
#include <string>
#include <vector>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/apertures/thermal.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_callbacks.h"
#include "engine/job/element_register.h"
#include "formats/channel/coded_channel.h"
#include "formats/gerber/macros.h"
#include "formats/writer/rs274_repeat_copies.h"
#include "formats/writer/rs274_writer.h"
#include "platform/core/numbers.h"

namespace formats {

// The answer to the round-line question, shared by all headers written: 0 not asked yet, 1
// replace, 2 keep. Once set, it stands until other code puts it back to 0.
uint8_t gRoundLineAnswer = 0;

namespace {

using namespace engine;

// Tells that a slot is already in gUsedSlots, so an aperture used by thousands of elements is
// listed once.
constexpr uint16_t kSlotWritten = 0x0002;
// 1 / cos(22.5 degrees), the ratio of an octagon's diameter through the corners to its width
// across the flats.
constexpr double kOctagonCornersPerFlats = 1.0823922003056172;
constexpr int kMaxAliasDepth = 8;
constexpr const char* kCrLf = "\r\n";

// A shape the header cannot write; its message has been shown.
struct HeaderStopped {};

// The apertures of the visible elements inside the frame, in the order met.
std::vector<int> gUsedSlots;

ApplyAction NoteUsedAperture() {
    // Callbacks get no arguments: the element is the one gCursor stands on. One without a block is
    // treated as using kPolygonSlot, and slots that aren't apertures are ignored.
    const int slot = gCursor.block != nullptr ? gCursor.block->aperture : kPolygonSlot;
    if (IsApertureSlot(slot)) {
        ApertureSlot& s = gApertureSlots[static_cast<std::size_t>(slot)];
        if (!(s.flags & kSlotWritten)) {
            s.flags |= kSlotWritten;
            gUsedSlots.push_back(slot);
        }
    }
    return ApplyAction::Keep;
}

constexpr ElementCallbacks kUsedApertureCallbacks{
    {NoteUsedAperture, NoteUsedAperture, NoteUsedAperture, nullptr}};

// After each layer: the apertures of the step-and-repeat copies inside the
// frame, which the walker passes by.
bool NoteRepeatedApertures(int32_t layer, int phase) {
    if (phase != 0) {
        ForEachWalkedBlock(layer, [](const ElementBlock& block) {
            if (block.IsStepRepeat()) VisitRepeatCopiesInWindow(block, kUsedApertureCallbacks);
        });
    }
    return true;
}

// "%.10g", a number with a decimal point cut to 6 decimals, one without
// given ".0". A value "%.10g" would write in exponent form is written with 6
// decimals.
std::string HeaderNumber(double v) {
    // Examples: 5 gives "5.0", 0.1234567891 gives "0.123456" (cut, not rounded), and 0.00001,
    // which %.10g writes as 1e-05, gives "0.00001" after its trailing zeros are removed.
    std::string s = platform::FormatGeneral(v, 10);
    if (s.find_first_of("eE") != std::string::npos) {
        s = platform::FormatFixed(v, 6);
        while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
    }
    const std::size_t dot = s.find('.');
    if (dot == std::string::npos) return s + ".0";
    if (s.size() > dot + 7) s.resize(dot + 7);
    return s;
}

// Lengths of macros and definitions: inches, or millimetres in a metric job.
std::string Value(int32_t v) { return HeaderNumber(gMetricUnits ? v * 1e-5 : v * 1e-6); }
// Lengths of tagged comments: inches, or centimetres in a metric job (the
// unit the reader takes for a metric format).
std::string TagValue(int32_t v) { return HeaderNumber(v * 1e-6); }

void Put(const std::string& text) { PutCodedString(text.c_str()); }

class HeaderWriter {
  public:
    // forFile: a macro of its own for an aperture file, which keeps round
    // lines as such (tagged) without asking.
    explicit HeaderWriter(bool interactive, bool forFile = false)
        : interactive_(interactive), forFile_(forFile) {}

    // Writes up to three parts in a fixed order: the macro, the definition that refers to it by
    // name, and a tagged comment. For D12 with a macro shape, %AMD12 and its items come first,
    // then %ADD12D12*%. Blanked and undefined shapes write nothing.
    void Aperture(const ApertureSlot& slot) {
        const ApertureShape& shape = slot.shape;
        const int dcode = slot.dcode;
        const int type = shape.type;
        if (type == kBlankedShape || type == kUndefinedShape) return;
        // A zero size becomes a round aperture of diameter 0, so the D code is still defined for
        // the elements that select it. Types flagged as exempt go on to the normal path.
        if (!ShapeTypeHas(type, kSizeXExempt) && shape.sizeX == 0) {
            Put("%ADD" + std::to_string(dcode) + "C,0.0*%" + kCrLf);
            return;
        }
        const uint8_t options = gOptions.gGerberExportOptions();
        bool thermalPrimitive = false;
        if (IsMacroType(type)) thermalPrimitive = Macro(dcode, shape, options);
        Put("%ADD" + std::to_string(dcode));
        Definition(dcode, shape, 0);
        Put(std::string("*%") + kCrLf);
        // The tag keeps the type and sizes of shapes that the definition alone doesn't carry. A
        // thermal written as primitive 7 goes without one, since that primitive holds its
        // parameters itself.
        if (NeedsTag(type) && (options & kExportTaggedComments) && !thermalPrimitive)
            Tag(dcode, shape);
    }

  private:
    static bool IsMacroType(int type) {
        return type == kThermalShape || type == kTargetShape || type == kDiamondShape ||
               type == kCustomShape || type == kRoundedRectangleShape;
    }
    static bool NeedsTag(int type) {
        return type == kThermalShape || type == kTargetShape || type == kDiamondShape ||
               type == kPolygonOutlineShape || type == kNcToolShape || type == kOctagonShape ||
               type == kRoundedRectangleShape;
    }

    // The hole diameter is kept in sizeY and follows as an optional parameter: a round shape with
    // one gives, say, "C,0.1X0.05".
    static std::string Hole(const ApertureShape& shape) {
        return shape.HasHole() ? "X" + Value(shape.sizeY) : "";
    }

    // The template after "%ADD%d".
    void Definition(int dcode, const ApertureShape& shape, int depth) {
        switch (shape.type) {
            case kRoundShape:
            case kNcToolShape:
                Put("C," + Value(shape.sizeX) + Hole(shape));
                return;
            case kRectangleShape:
                Put("R," + Value(shape.sizeX) + "X" + Value(shape.sizeY));
                return;
            case kObroundShape:
                Put("O," + Value(shape.sizeX) + "X" + Value(shape.sizeY));
                return;
            case kDrawnObroundShape:
                Put("C," + Value(SmallerExtentSide(shape)) + Hole(shape));
                return;
            case kThermalShape:
            case kTargetShape:
            case kDiamondShape:
            case kCustomShape:
            case kRoundedRectangleShape:
                Put("D" + std::to_string(dcode));
                return;
            case kPolygonOutlineShape:
                Put("C," + HeaderNumber(0.001) + Hole(shape));
                return;
            case kOctagonShape:
                // The template wants the diameter through the corners, and sizeX is the width
                // across the flats: 100000 units in an inch job are 0.1 and become 0.108239. Eight
                // corners turned by 22.5 degrees put flats parallel to the axes.
                Put("P," +
                    HeaderNumber((gMetricUnits ? 1e-5 : 1e-6) * shape.sizeX *
                                 kOctagonCornersPerFlats) +
                    "X8X22.5" + Hole(shape));
                return;
            case kDrawnTargetShape: {
                const ApertureSlot* named = FindDCode(shape.sizeY);
                // Follows the D code that sizeY names and writes that aperture's template instead.
                // A missing, unusable or identical target, or a chain deeper than kMaxAliasDepth
                // (D codes naming each other in a circle), falls through to the square with side
                // sizeX.
                if (named != nullptr && depth < kMaxAliasDepth && !named->shape.Equals(shape) &&
                    named->shape.type != kBlankedShape && named->shape.type != kUndefinedShape) {
                    Definition(named->dcode, named->shape, depth + 1);
                    return;
                }
                break;
            }
            default:
                break;
        }
        Put("R," + Value(shape.sizeX) + "X" + Value(shape.sizeX));
    }

    // The asterisk ends the statement before this one, first of all the macro's name, so an item
    // doesn't end itself; the caller closes the last one with "*%".
    void Item(const std::string& text) { Put(std::string("*") + kCrLf + text); }

    static std::string Pol(const CustomPrimitive& p) { return p.IsPaint() ? "1" : "0"; }
    static std::string Pt(const Point& p) { return Value(p.x) + "," + Value(p.y); }

    void Circle(const std::string& pol, int32_t diameter, const Point& centre) {
        Item("1," + pol + "," + Value(diameter) + "," + Pt(centre));
    }

    // Asks at most once and keeps the answer for later shapes and headers. An aperture file keeps
    // round lines whatever the answer was. A run without questions keeps them too but stores no
    // answer, so a later interactive one can still ask.
    bool ReplaceRoundLines(int dcode) {
        if (forFile_) return false;
        if (gRoundLineAnswer == 0) {
            if (!interactive_) return false;
            const bool yes =
                AskYesNo(FormatText("D%d: Replace rounded lines with square lines", dcode));
            gRoundLineAnswer = yes ? 1 : 2;
        }
        return gRoundLineAnswer == 1;
    }

    // Each item starts with the RS-274X primitive number and then the exposure, 1 to paint and 0
    // to erase; a closing 0 on lines, rectangles and outlines is the rotation. A point fills two
    // of the primitive's words, which is why a line has its width at 0 and its ends at 1 and 3.
    void Primitive(int dcode, CustomPrimitive p, uint8_t options) {
        const std::string pol = Pol(p);
        switch (p.Type()) {
            case kCirclePrimitive:
                Circle(pol, p.Word(0), p.PointAt(1));
                return;
            case kRectanglePrimitive:
                Item("21," + pol + "," + Value(p.Word(0)) + "," + Value(p.Word(1)) + "," +
                     Pt(p.PointAt(2)) + ",0");
                return;
            case kSquareLinePrimitive:
                Item("20," + pol + "," + Value(p.Word(0)) + "," + Pt(p.PointAt(1)) + "," +
                     Pt(p.PointAt(3)) + ",0");
                return;
            case kRoundLinePrimitive: {
                const std::string values = pol + "," + Value(p.Word(0)) + "," + Pt(p.PointAt(1)) +
                                           "," + Pt(p.PointAt(3)) + ",0";
                // The macro language has no line with round ends, so one is built from a square
                // line and a circle of the line's width on each end. The tag, a macro comment,
                // keeps the line whole for a reader that knows it. If the user chose square lines,
                // the line alone is written.
                if (!ReplaceRoundLines(dcode)) {
                    if (options & kExportTaggedComments)
                        Item("0" + std::string(kTaggedCommentTag) + "120," + values);
                    Circle(pol, p.Word(0), p.PointAt(1));
                    Circle(pol, p.Word(0), p.PointAt(3));
                }
                Item("20," + values);
                return;
            }
            case kRingPrimitive: {
                const std::string inverse = p.IsPaint() ? "0" : "1";
                // A ring is a disc with a smaller disc of opposite exposure on top; in the other
                // order the larger one would cover the hole.
                Circle(pol, p.Word(0), p.PointAt(2));
                Circle(inverse, p.Word(1), p.PointAt(2));
                return;
            }
            case kPolygonPrimitive:
            case kOutlinePolygonPrimitive: {
                const int n = p.VertexCount();
                // The count is that of the different corners, while the list repeats the first one
                // to close the outline, so a count of 4 is followed by 5 points.
                std::string text = "4," + pol + "," + std::to_string(n);
                for (int i = 0; i < n; ++i) text += kCrLf + ("," + Pt(p.Vertex(i)));
                if (n > 0) text += kCrLf + ("," + Pt(p.Vertex(0)));
                Item(text + ",0");
                return;
            }
            case kArcPrimitive:
            case kSquareArcPrimitive: {
                const ArcRecord arc = p.Arc();
                // A full circle can be built from two discs; a partial arc stops the header. The
                // exception leaves the macro half written, so a caller that gets false has to drop
                // the output.
                if (!arc.IsFullCircle()) {
                    ShowFormattedError("Shape D%d cannot be encoded in %s format", dcode,
                                       "GERBER Extended");
                    throw HeaderStopped{};
                }
                const int32_t width = p.Word(0);
                const std::string inverse = p.IsPaint() ? "0" : "1";
                // Diameters of the outer and inner edge: width 10000 and radius 50000 give 110000
                // and 90000. The sums are made in 64 bits, as twice a large radius overflows 32.
                Circle(pol, static_cast<int32_t>(int64_t{width} + 2 * int64_t{arc.radius}),
                       arc.centre);
                Circle(inverse, static_cast<int32_t>(2 * int64_t{arc.radius} - width), arc.centre);
                return;
            }
            default:
                return;
        }
    }

  public:
    // The custom shape's primitives as the macro name.
    void CustomMacro(int dcode, const std::string& name, const ApertureShape& shape) {
        Put("%AM" + name);
        ForEachShapePrimitive(&shape, [&](CustomPrimitive p) {
            // Tags are asked for whatever the export options say, so a round line can still be
            // recognized when the aperture file is read back.
            Primitive(dcode, p, kExportTaggedComments);
            return true;
        });
        Put(std::string("*%") + kCrLf);
    }

  private:
    // The macro "D" + D code; true when a 4-cut thermal went out as primitive 7.
    bool Macro(int dcode, const ApertureShape& shape, uint8_t options) {
        Put("%AMD" + std::to_string(dcode));
        bool thermalPrimitive = false;
        ThermalParams thermal;
        if (shape.type == kThermalShape) thermal.FromShape(shape);
        // Primitive 7 always has four gaps, so just thermals with 4 cuts qualify.
        if (shape.type == kThermalShape && thermal.cuts == 4 &&
            (options & kExportThermalPrimitive)) {
            Item("7,0,0," + Value(thermal.outer) + "," + Value(thermal.inner) + "," +
                 Value(thermal.gap) + "," + HeaderNumber(thermal.angle));
            thermalPrimitive = true;
        } else {
            ForEachShapePrimitive(&shape, [&](CustomPrimitive p) {
                Primitive(dcode, p, options);
                return true;
            });
        }
        Put(std::string("*%") + kCrLf);
        return thermalPrimitive;
    }

    void Tag(int dcode, const ApertureShape& shape) {
        std::string values;
        switch (shape.type) {
            case kThermalShape: {
                ThermalParams t;
                t.FromShape(shape);
                // The order differs from primitive 7: here the gap comes before the inner size.
                values = "," + TagValue(t.outer) + "," + TagValue(t.gap) + "," + TagValue(t.inner) +
                         "," + std::to_string(t.cuts) + "," + HeaderNumber(t.angle);
                break;
            }
            case kTargetShape:
            case kNcToolShape:
                values = "," + TagValue(shape.sizeX) + "," + std::to_string(shape.sizeY);
                break;
            case kDiamondShape:
            case kOctagonShape:
                values = "," + TagValue(shape.sizeX) + "," + TagValue(shape.sizeY);
                break;
            case kPolygonOutlineShape:
                values = "," + std::to_string(shape.sizeX);
                break;
            case kRoundedRectangleShape:
                values = "," + TagValue(shape.sizeX) + "," + TagValue(shape.sizeY) + "," +
                         TagValue(shape.extra);
                break;
            default:
                return;
        }
        // G04 makes this a comment, so readers that don't know the tag pass over it. D12 appears
        // as A012, followed by the type number.
        Put(FormatText("%s%sA%03d:%d", "G04:", std::string(kTaggedCommentTag).c_str(), dcode,
                       shape.type) +
            values + " *" + kCrLf);
    }

    bool interactive_;
    bool forFile_;
};

}  // namespace

bool WriteRS274XHeader(const NumberFormat* format, bool interactive) {
    const NumberFormat f = format != nullptr ? *format : GerberOutputFormat();
    // With 2 integer and 4 decimal digits, leading zeros omitted and absolute coordinates this
    // gives "*%FSLAX24Y24*%"; %% prints one percent sign.
    PrintCoded("*%%FS%c%cX%d%dY%d%d*%%", (f.flags & kLeadingZerosOmitted) ? 'L' : 'T',
               (f.flags & kAbsoluteFormat) ? 'A' : 'I', f.integerDigits, f.decimalDigits,
               f.integerDigits, f.decimalDigits);
    PutCodedNewline();
    PrintCoded("%%MO%s*%%", (f.flags & kMetricFormat) ? "MM" : "IN");
    PutCodedNewline();

    // NoteUsedAperture tells new slots by their flags, so the flags and the list must both be
    // empty before the walk, or apertures flagged earlier would be missing from the header.
    ClearAllApertureFlags();
    gUsedSlots.clear();
    gApplyLayerHook = NoteRepeatedApertures;
    if (!ApplyToVisibleElements(true, kUsedApertureCallbacks)) return false;
    HeaderWriter writer(interactive);
    try {
        for (int slot : gUsedSlots) writer.Aperture(gApertureSlots[static_cast<std::size_t>(slot)]);
    } catch (const HeaderStopped&) {
        gUsedSlots.clear();
        return false;
    }
    gUsedSlots.clear();
    return true;
}

bool WriteCustomApertureMacro(int dcode, const std::string& name, const ApertureShape& shape) {
    HeaderWriter writer(false, true);
    try {
        writer.CustomMacro(dcode, name, shape);
    } catch (const HeaderStopped&) {
        return false;
    }
    return true;
}

}  // namespace formats

/*
 * Reads aperture definitions and format settings carried inside Gerber comments.
 * ReadCommentDefinitions walks a run of G04 comments, Comment extracts the text of each, and
 * DefinitionText passes it to the open group, opens a new group, or tries it as a single tagged
 * definition. An MDA group gathers its number format in a working copy that reaches the reader at
 * "EOP.", while an APR list joins its text across comments and defines an aperture at each '.'.
 * Results go through shared state: gTargetDCode names the aperture, and DefineTargetShape or the
 * custom definition calls store it, so the D code has to be set first.
 */
#include "formats/gerber/aperture_comments.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/apertures/thermal.h"
#include "engine/core/messages.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/channel/block_scanner.h"
#include "formats/gerber/aperture_definition.h"
#include "formats/gerber/block_reader.h"
#include "formats/gerber/definition_primitives.h"
#include "formats/gerber/include_files.h"
#include "formats/gerber/keywords.h"
#include "formats/gerber/macros.h"
#include "formats/gerber/parameter_items.h"
#include "formats/load_driver.h"
#include "platform/core/numbers.h"
#include "platform/core/text_scanner.h"

namespace formats {

using namespace engine;

namespace {

// The order must match MdaKey: the lookup answers with the position counted from 1, and 0 when
// nothing matches.
const char* const MdaParameterKeys[] = {"MODE", "UNIT", "ZERO", "FORM", "POEX", "POIN",
                                        "IMTP", "NEXT", "MRGE", "NFLG", "FSZE", "SUBF",
                                        "XSCL", "YSCL", "ADRS", "MIRR", nullptr};
enum MdaKey {
    kMode = 1,
    kUnit,
    kZero,
    kForm,
    kPoex,
    kPoin,
    kImtp,
    kNext,
    kMrge,
    kNflg,
    kFsze,
    kSubf,
    kXscl,
    kYscl,
    kAdrs,
    kMirr
};

const char* const AprShapeKeywords[] = {"CIR", "SQR", "REC", "LNE", "REL",
                                        "DIA", "POL", "ARC", "REA", nullptr};
// Counts from 0 in the order of AprShapeKeywords; AprKeywordOf takes one off the lookup's 1-based
// position to get here.
enum AprKeyword { kCir = 0, kSqr, kRec, kLne, kRel, kDia, kPol, kArc, kRea };

// Arc primitives by their ends.
constexpr uint8_t kSquareEndedArc = 8;
constexpr uint8_t kRoundEndedArc = 9;

// The joined text of an APR list never needs more than this.
constexpr std::size_t kMaxAprText = 100000;

using platform::IsDigit;
using platform::ToUpper;

// ---- Tagged definitions ---------------------------------------------------------

// Comma-separated numbers after the shape type.
class TaggedValues {
  public:
    explicit TaggedValues(std::string_view text) : scan_(text) {}
    // The comma is skipped ahead of the number, not after it, because the text handed in starts
    // right behind the digits of the shape type.
    bool Number(double* v) {
        scan_.Skip(',');
        return scan_.ReadDouble(*v);
    }
    bool Length(int32_t* v) {
        double d = 0.0;
        return Number(&d) && TryDefinitionLength(d, v);
    }
    bool Integer(int32_t* v) {
        double d = 0.0;
        // Written as a negated comparison so that a NaN is refused too. The bound keeps the cast
        // defined; a fraction is cut off, so 4.9 gives 4.
        if (!Number(&d) || !(std::fabs(d) < 2147483647.0)) return false;
        *v = static_cast<int32_t>(d);
        return true;
    }

  private:
    platform::TextScanner scan_;
};

// ---- MDA parameter groups ---------------------------------------------------------

std::string NameValue(std::string_view value) {
    // Quotes and '=' are dropped wherever they stand, so 'top.gbr' in quotes becomes top.gbr.
    std::string name;
    for (char c : value) {
        if (c != '"' && c != '\'' && c != '=') name.push_back(c);
    }
    return name;
}

// Integers of a value, separated by anything that is not part of a number.
std::vector<int64_t> IntegersOf(std::string_view value, std::size_t limit,
                                std::size_t* end = nullptr) {
    std::vector<int64_t> numbers;
    std::size_t i = 0;
    while (i < value.size() && numbers.size() < limit) {
        int64_t n = 0;
        const std::size_t used = platform::ParseIntPrefix(value.substr(i), n);
        // Where no number starts, one character is passed over and the next is tried. With a limit
        // of 2, "10,2,'part.gbr'" gives 10 and 2 and leaves end at 4, the comma after the 2, from
        // where the caller can read the rest.
        if (used == 0) {
            ++i;
            continue;
        }
        numbers.push_back(n);
        i += used;
    }
    if (end != nullptr) *end = i;
    return numbers;
}

void DefinePolarityOutlines(std::string_view value, int polarity) {
    for (int64_t dcode : IntegersOf(value, kMaxDCodes)) {
        // Checked while still 64 bits wide: narrowed first, 4294967306 would wrap to D code 10. An
        // unusable number is skipped and the rest of the list still counts.
        if (dcode < INT32_MIN || dcode > INT32_MAX ||
            !IsValidDCodeNumber(static_cast<int32_t>(dcode)))
            continue;
        gTargetDCode = static_cast<int32_t>(dcode);
        ApertureShape shape;
        shape.SetType(kPolygonOutlineShape);
        // These outlines get sizeX 1 and a sizeY of 1 for POEX or 2 for POIN; the tagged form of
        // the same shape type stores its own number and a sizeY of 0.
        shape.sizeX = 1;
        shape.sizeY = polarity;
        DefineTargetShape(shape);
        if (ApertureSlot* slot = ApertureSlotOf(gTargetSlot); slot != nullptr)
            slot->flags |= kSlotPolarity;
    }
}

// Takes a D code, a number and a file name: "10,2,'part.gbr'" makes D code 10 a legacy custom
// aperture named part.gbr with 2 in byte 5 of its block. A value with fewer than two numbers or a
// zero D code is ignored.
void DefineSubfigure(std::string_view value) {
    std::size_t end = 0;
    const std::vector<int64_t> numbers = IntegersOf(value, 2, &end);
    if (numbers.size() < 2 || numbers[0] == 0) return;
    if (numbers[0] < INT32_MIN || numbers[0] > INT32_MAX) return;
    const int32_t dcode = static_cast<int32_t>(numbers[0]);
    if (!IsValidDCodeNumber(dcode)) return;
    while (end < value.size() && (value[end] == ',' || value[end] == '"' || value[end] == '\''))
        ++end;
    std::string file = NameValue(value.substr(end));
    // A lone "-" stands for no name, as it does for NEXT.
    if (file == "-") file.clear();
    gTargetDCode = dcode;
    ApertureShape shape;
    shape.SetType(kLegacyCustomShape);
    shape.sizeX = 100000;
    shape.sizeY = 0;
    const std::string name = file.empty() ? std::string() : file;
    // The shape borrows the characters of name, so name has to stay alive and unchanged until
    // DefineTargetShape has returned.
    shape.legacyName = name.empty() ? nullptr : name.c_str();
    DefineTargetShape(shape);
    CustomAperture block = CustomOf(ApertureSlotOf(gTargetSlot)->shape);
    if (block.IsNull()) return;
    block.SetSourceKind(kSourceSubfigure);
    block.Bytes()[5] = static_cast<uint8_t>(numbers[1]);
    block.SetName(name.empty() ? nullptr : name.c_str());
}

void SetFrameSize(std::string_view value) {
    const std::vector<int64_t> numbers = IntegersOf(value, 2);
    if (numbers.size() < 2) return;
    // Internal units per inch. A value of "8,10" in the non-metric case puts x2 at x1 + 8000000
    // and y2 at y1 + 10000000.
    const int64_t perInch = gMetricUnits != 0 ? 2540000 : 1000000;
    const int64_t x = static_cast<int64_t>(gFrame.x1) + numbers[0] * perInch;
    const int64_t y = static_cast<int64_t>(gFrame.y1) + numbers[1] * perInch;
    // Both sizes and both resulting corners must be in range before either corner is stored, so a
    // bad value leaves the old frame whole.
    if (std::llabs(numbers[0]) > kCoordinateLimit || std::llabs(numbers[1]) > kCoordinateLimit ||
        !IsCoordinateInRange(x) || !IsCoordinateInRange(y)) {
        return;
    }
    gFrame.x2 = static_cast<int32_t>(x);
    gFrame.y2 = static_cast<int32_t>(y);
    gFrame.Normalize();
}

// One "KEY=value" block of an MDA group; false ends the group at once.
bool MdaParameter(std::string_view text, NumberFormat& f) {
    const std::size_t equals = text.find('=');
    // A block without '=' is ignored and the group stays open.
    if (equals == std::string_view::npos) return true;
    const std::string_view value = text.substr(equals + 1);
    const char first = value.empty() ? '\0' : ToUpper(value[0]);
    // MODE, UNIT, ZERO and FORM change just the working format f and wait for "EOP."; the other
    // keys that have an effect act at once and stay in force even if the group never ends
    // properly. Unknown keys are ignored.
    switch (FindKeywordPrefixOf(text.substr(0, equals), MdaParameterKeys)) {
        case kMode:
            SetFlagBits(&f.flags, first == 'A', kAbsoluteFormat);
            break;
        case kUnit:
            SetFlagBits(&f.flags, first == 'M', kMetricFormat);
            break;
        case kZero:
            // The test is reversed compared with MODE and UNIT: a T clears the flag, and anything
            // else, an empty value included, sets it.
            SetFlagBits(&f.flags, first != 'T', kLeadingZerosOmitted);
            break;
        case kForm: {
            // Exactly digit, point, digit, each digit from 0 to 6: "2.4" gives two integer and
            // four decimal digits. Anything else returns false, and DefinitionText then closes the
            // group without applying its format.
            if (value.size() != 3 || !IsDigit(value[0]) || value[1] != '.' || !IsDigit(value[2]) ||
                value[0] > '6' || value[2] > '6') {
                return false;
            }
            f.integerDigits = static_cast<uint8_t>(value[0] - '0');
            f.decimalDigits = static_cast<uint8_t>(value[2] - '0');
            break;
        }
        case kPoex:
            DefinePolarityOutlines(value, 1);
            break;
        case kPoin:
            DefinePolarityOutlines(value, 2);
            break;
        case kImtp:
            ChangeLoadLayerPolarity(kLayerNegative, first == 'N', false);
            break;
        case kNext: {
            const std::string name = NameValue(value);
            if (name.empty() || name == "-") break;
            const int result = QueueNextFile(name);
            // A nonzero result leaves the whole definition read through the abort jump, carrying
            // that result as its code.
            if (result != 0) AbortTo<gDefinitionAbortJump>(result);
            break;
        }
        case kMrge:
            ChangeLoadLayerPolarity(kLayerScratch, first == 'S', true);
            CloseGerberArea();
            break;
        case kNflg:
            break;
        case kFsze:
            SetFrameSize(value);
            break;
        case kSubf:
            DefineSubfigure(value);
            break;
        case kXscl:
        // Both axes share baseScale, so the later of XSCL and YSCL wins. Zero, negative and
        // unreadable values leave it alone, and UpdateReaderScale has to follow a change for it to
        // take effect.
        case kYscl: {
            double scale = 0.0;
            if (platform::ParseDoublePrefix(value, scale) != 0 && scale > 0.0) {
                gReaderFormat.baseScale = scale;
                UpdateReaderScale();
            }
            break;
        }
        case kAdrs:
            // Other letters leave the resolution as it was.
            if (first == 'E') gPlotterResolution = 4;
            if (first == 'H') gPlotterResolution = 2;
            if (first == 'Q') gPlotterResolution = 3;
            break;
        case kMirr:
            // Mirroring is not carried out, just reported; an empty value also warns and shows a
            // blank in place of the letter.
            if (first != 'N') {
                ShowWarning("'MIRR=%c' not supported, you will need to mirror layer %d",
                            value.empty() ? ' ' : value[0], gCurrentLayer);
            }
            break;
        default:
            break;
    }
    return true;
}

// ---- Comment blocks -----------------------------------------------------------------

// The groups that span the comments of one mode-1 call.
struct CommentGroups {
    // At most one group is open at a time, since DefinitionText opens one only when neither is. An
    // open APR list is a non-null apr.
    bool mda = false;        // inside "PAR." ... "EOP."
    NumberFormat mdaFormat;  // the group's working format
    std::unique_ptr<AprList> apr;
};

// c is the character already taken. If that is the closing '*' nothing more is read; taking
// another first would eat into the next block.
void SkipComment(int c) {
    while (c != '*' && c != -1) c = TakeRawChar();
}

// The order of the tests matters: an open group claims the text before anything else, so a tagged
// definition or a new group header inside it is not recognised as such.
void DefinitionText(const std::string& text, CommentGroups& groups) {
    if (groups.mda) {
        if (IsPrefixNoCase("EOP.", text)) {
            // The one place where the working format reaches the reader; a group that ends in any
            // other way leaves the reader's format unchanged.
            ApplyReaderFormat(groups.mdaFormat);
            groups.mda = false;
        } else if (!MdaParameter(text, groups.mdaFormat)) {
            groups.mda = false;
        }
        return;
    }
    if (groups.apr) {
        // Add returns true once "EOA." has been seen, which drops the list together with any text
        // left behind it.
        if (groups.apr->Add(text)) groups.apr.reset();
        return;
    }
    if (IsPrefixNoCase("PAR.", text)) {
        groups.mda = true;
        // Starts from fixed flags and three digits on each side, not from the reader's current
        // format, so a key the group leaves out falls back to these values.
        groups.mdaFormat = NumberFormat{0x0B, 3, 3};
        return;
    }
    if (IsPrefixNoCase("APR", text)) {
        groups.apr = std::make_unique<AprList>(std::string_view(text).substr(3));
        return;
    }
    // The result is ignored because an ordinary comment that happens to sit between percent signs
    // is no error.
    ReadTaggedDefinition(text);
}

// One comment, from its first character to its '*'.
void Comment(CommentGroups& groups) {
    int c = TakeRawChar();
    while (c == ' ' || c == '\t') c = TakeRawChar();
    // The percent form: the text between two percent signs, the second directly followed by '*'.
    // If the '*' comes first or something else follows the second '%', the text is discarded.
    if (c == '%') {
        std::string text;
        for (c = TakeRawChar(); c != '%' && c != '*' && c != -1; c = TakeRawChar()) {
            // Blanks and control characters, line ends among them, are dropped, so a definition
            // can be wrapped over several lines.
            if (c <= ' ') continue;
            if (text.size() >= kMaxItemLength)
                FailDefinition(23, text.substr(0, kQuotedItemLength));
            text.push_back(static_cast<char>(c));
        }
        if (c == '%') {
            c = TakeRawChar();
            if (c == '*') DefinitionText(text, groups);
        }
        SkipComment(c);
        return;
    }
    // The colon form goes straight to ReadTaggedDefinition and bypasses an open group, which stays
    // open for later comments.
    if (c == ':') {
        std::string text;
        const int end = ReadParameterItem(text);
        ReadTaggedDefinition(text);
        // An item that ended at '%' has not reached the end of the comment, so the rest is skipped
        // up to its '*'.
        if (end == '%') SkipComment(TakeRawChar());
        return;
    }
    SkipComment(c);
}

}  // namespace

// ---- Tagged definitions --------------------------------------------------------------

bool ReadTaggedDefinition(std::string_view text) {
    // Expects the tag, 'A', the D code, ':', the shape type and its values. False means no shape
    // was defined, either because the text is something else or because a value is missing;
    // gTargetDCode and gDefinedShape may have changed by then.
    if (!IsPrefixNoCase(kTaggedCommentTag, text)) return false;
    text = text.substr(kTaggedCommentTag.size());
    const std::size_t colon = text.find(':');
    // With 'A' required in front, the colon is at position 1 or later, so the length colon - 1
    // below cannot wrap around.
    if (text.empty() || ToUpper(text[0]) != 'A' || colon == std::string_view::npos) return false;
    int32_t dcode = 0;
    if (!platform::ParseInt(text.substr(1, colon - 1), dcode) || !IsValidDCodeNumber(dcode))
        return false;
    const std::string_view body = text.substr(colon + 1);
    int32_t type = 0;
    const std::size_t typeDigits = platform::ParseIntPrefix(body, type);
    if (typeDigits == 0) return false;
    gTargetDCode = dcode;
    // Must come before the first Length call. Lengths are centimetres, not millimetres, when the
    // reader's format is metric.
    SetDefinitionUnit((gReaderFormat.format.flags & kMetricFormat) != 0 ? DefinitionUnit::Centimetre
                                                                        : DefinitionUnit::Inch);
    TaggedValues values(body.substr(typeDigits));
    ApertureShape& shape = gDefinedShape;
    // gDefinedShape is shared and may still hold data of an earlier definition, which is released
    // before the new shape is filled in.
    ReleaseShapeData(&shape);
    switch (type) {
        case kThermalShape:
        case kLegacyThermalShape: {
            ThermalParams params;
            int32_t cuts = 0;
            double angle = 0.0;
            if (!values.Length(&params.outer) || !values.Length(&params.gap) ||
                !values.Length(&params.inner) || !values.Integer(&cuts) || !values.Number(&angle)) {
                return false;
            }
            params.cuts = cuts;
            params.angle = angle;
            if (!params.ToShape(shape)) FailDefinition(70, dcode);
            break;
        }
        case kTargetShape:
        case kNcToolShape: {
            // Here sizeX is a length but sizeY a plain number, so the second value must not go
            // through unit conversion.
            int32_t size = 0;
            int32_t number = 0;
            if (!values.Length(&size) || !values.Integer(&number)) return false;
            shape.SetType(static_cast<uint8_t>(type));
            shape.sizeX = size;
            shape.sizeY = number;
            break;
        }
        case kDiamondShape:
        case kOctagonShape:
        case kRoundedRectangleShape: {
            int32_t x = 0;
            int32_t y = 0;
            int32_t radius = 0;
            if (!values.Length(&x) || !values.Length(&y)) return false;
            // The radius is read, and therefore required, for the rounded rectangle alone; a
            // diamond or octagon ends after its two sizes.
            if (type == kRoundedRectangleShape && !values.Length(&radius)) return false;
            shape.SetType(static_cast<uint8_t>(type));
            shape.sizeX = x;
            shape.sizeY = y;
            if (type == kRoundedRectangleShape) shape.extra = radius;
            break;
        }
        case kPolygonOutlineShape: {
            int32_t id = 0;
            if (!values.Integer(&id)) return false;
            shape.SetType(kPolygonOutlineShape);
            shape.sizeX = id;
            shape.sizeY = 0;
            break;
        }
        default:
            return false;
    }
    // Reached only when every value of the type was read, so an incomplete text does not get as
    // far as defining the aperture.
    DefineTargetShape(shape);
    return true;
}

// ---- APR lists ------------------------------------------------------------------------

AprList::AprList(std::string_view header) {
    // The header ",1000" means 1000 units to the inch. Without a comma or a number, or with 0,
    // which could not serve as a divisor, the default stays.
    if (!header.empty() && header[0] == ',') {
        int64_t n = 0;
        if (platform::ParseIntPrefix(header.substr(1), n) != 0 && n != 0)
            unitsPerValue_ = static_cast<double>(n);
    }
}

// Pieces may be split across comments: "A10:CIR" followed by ",50,X0,Y0.EOA." is joined, defines
// one circle for D code 10 and then returns true. Text after the last '.' waits in pending_.
// Because '.' ends a piece, the numbers inside are integers.
bool AprList::Add(std::string_view text) {
    if (pending_.size() + text.size() > kMaxAprText)
        FailDefinition(23, std::string(text.substr(0, kQuotedItemLength)));
    pending_.append(text);
    for (std::size_t dot = pending_.find('.'); dot != std::string::npos; dot = pending_.find('.')) {
        const std::string piece = pending_.substr(0, dot);
        pending_.erase(0, dot + 1);
        if (piece.size() == 3 && IsPrefixNoCase("EOA", piece)) {
            ended_ = true;
            return true;
        }
        DefineAperture(piece);
    }
    return false;
}

namespace {

// The elements of one APR aperture, read left to right.
class AprElements {
  public:
    AprElements(std::string_view text, double unitsPerValue)
        : scan_(text), unitsPerValue_(unitsPerValue) {}

    bool AtEnd() const { return scan_.AtEnd(); }
    // Gives '\0' at the end of the text, so callers can test for a letter without asking AtEnd
    // first.
    char Peek() const { return AtEnd() ? '\0' : ToUpper(static_cast<char>(scan_.Peek())); }
    void Skip() { scan_.Take(); }

    // An integer followed by one separator, in internal units.
    int32_t Value() {
        int64_t n = 0;
        if (!scan_.ReadInt(n)) FailShape(24);
        Skip();
        // With 1000 units per value and non-metric units, 50 becomes 50 * 1000000 / 1000 = 50000.
        const double internal =
            static_cast<double>(n) * (gMetricUnits != 0 ? 2540000.0 : 1000000.0) / unitsPerValue_;
        if (!(std::fabs(internal) <= kCoordinateLimit)) FailShape(24);
        return RoundToInt32(internal);
    }
    // The sign of a diameter or width is dropped, while coordinates keep theirs.
    int32_t Size() { return std::abs(Value()); }
    int64_t Integer() {
        int64_t n = 0;
        if (!scan_.ReadInt(n)) FailShape(24);
        Skip();
        return n;
    }
    // 'X', x, a separator, one more character (the 'Y'), y, a separator.
    Point PointValue() {
        if (Peek() != 'X') FailShape(24);
        Skip();
        const int32_t x = Value();
        Skip();
        const int32_t y = Value();
        return {x, y};
    }
    // The letters of a keyword.
    std::string Word() { return platform::UpperCase(scan_.ReadLetters()); }

  private:
    platform::TextScanner scan_;
    double unitsPerValue_;
};

// The second lookup runs only when the first finds nothing, and its answer is used as it is; a
// result outside AprKeyword ends in the default case of DefineAperture.
int AprKeywordOf(const std::string& word) {
    const int byEntry = FindKeywordPrefixOf(word, AprShapeKeywords);
    if (byEntry != 0) return byEntry - 1;
    return FindKeywordByPrefix(word, AprShapeKeywords);
}

// start turned about centre by whole degrees, counter-clockwise when positive.
Point TurnedAbout(const Point& start, const Point& centre, int64_t degrees) {
    Point v = start - centre;
    RotateAboutOrigin(v, static_cast<double>(degrees));
    const Point p = v + centre;
    if (!p.IsInRange()) FailShape(24);
    return p;
}

// Reads vertices for as long as an 'X' follows, each optionally trailed by STR or CUR, and stores
// them as one outline. Anything else, such as the sign of the next element, ends the polygon.
void AprPolygon(AprElements& e) {
    std::vector<Point> vertices;
    bool centreNext = false;
    int64_t degrees = 0;
    while (e.Peek() == 'X') {
        const Point p = e.PointValue();
        // After CUR the point read is a centre, not a vertex: the previous vertex is turned about
        // it and the result is added.
        if (centreNext && !vertices.empty()) {
            vertices.push_back(TurnedAbout(vertices.back(), p, degrees));
        } else {
            vertices.push_back(p);
        }
        centreNext = false;
        if (vertices.size() > static_cast<std::size_t>(kMaxOutlineVertices)) FailShape(41);
        if (e.Peek() == 'S' || e.Peek() == 'C') {
            const std::string word = e.Word();
            e.Skip();
            if (word == "CUR") {
                // The angle comes in 60000ths of a degree and is cut to whole degrees: 5400000
                // gives 90. AprArc uses a unit 60 times finer.
                degrees = e.Integer() / 60000;
                centreNext = true;
            } else if (word != "STR") {
                FailShape(24);
            }
        }
    }
    AddOutlinePrimitive(vertices, 0.0);
}

void AprArc(AprElements& e, uint8_t type) {
    const int32_t width = e.Size();
    bool hasAngle = false;
    int64_t degrees = 0;
    // The angle is optional: an 'X' straight after the width means it was left out, and the arc
    // then ends where it starts.
    if (e.Peek() != 'X') {
        // 324000000 / 60 / 60000 gives 90 degrees; a fraction of a degree is cut off.
        degrees = e.Integer() / 60 / 60000;
        hasAngle = true;
    }
    const Point centre = e.PointValue();
    const Point start = e.PointValue();
    ArcRecord arc;
    arc.centre = centre;
    // The record wants both ends relative to the centre, so TurnedAbout's absolute result has the
    // centre taken off again below.
    const Point s = start - centre;
    const Point end = hasAngle ? TurnedAbout(start, centre, degrees) - centre : s;
    // The record runs clockwise: a counter-clockwise arc is stored from its end.
    arc.start = degrees > 0 ? end : s;
    arc.end = degrees > 0 ? s : end;
    if (!arc.Fit(false, false)) FailShape(24);
    PrimitiveRecord record = MakeArc(gPrimitivePolarity, width, arc, type);
    AddDefinitionPrimitive(record);
}

}  // namespace

// Turns one piece such as "A10:CIR,50,X0,Y0" into an aperture, element by element. A piece without
// 'A', a colon or a valid D code is skipped silently, whereas an unknown keyword or a bad number
// inside a recognised piece fails the definition.
void AprList::DefineAperture(std::string_view piece) {
    const std::size_t colon = piece.find(':');
    if (piece.empty() || ToUpper(piece[0]) != 'A' || colon == std::string_view::npos) return;
    int32_t dcode = 0;
    if (!platform::ParseInt(piece.substr(1, colon - 1), dcode) || !IsValidDCodeNumber(dcode))
        return;
    // Otherwise the target and name set before this call stand, and the D code in the text only
    // has to be valid.
    if (gDefinitionFromFile) {
        gTargetDCode = dcode;
        gDefinitionName = "A" + std::to_string(dcode);
    }
    BeginCustomDefinition(kCreatorMacro, kSourceMda);
    AprElements e(piece.substr(colon + 1), unitsPerValue_);
    while (!e.AtEnd()) {
        // Reset for each element, so a '-' applies to the one element behind it.
        gPrimitivePolarity = kPaintPolarity;
        if (e.Peek() == '+' || e.Peek() == '-') {
            if (e.Peek() == '-') gPrimitivePolarity = kScratchPolarity;
            e.Skip();
        }
        const int keyword = AprKeywordOf(e.Word());
        e.Skip();
        switch (keyword) {
            case kCir: {
                const int32_t diameter = e.Size();
                const Point centre = e.PointValue();
                PrimitiveRecord circle = MakeCircle(gPrimitivePolarity, diameter, centre);
                AddDefinitionPrimitive(circle);
                break;
            }
            case kSqr:
            case kRec: {
                const int32_t width = e.Size();
                const int32_t height = keyword == kSqr ? width : e.Size();
                const Point centre = e.PointValue();
                CentreLine line;
                // Squares and rectangles are stored as a square-ended line along their centre,
                // which is why width and ends are taken from the converted line and not from the
                // text.
                RectangleCentreLine(&line, {width, height}, centre);
                AddLinePrimitive(kSquareLinePrimitive, line.width, line.line.Start(),
                                 line.line.End());
                break;
            }
            case kLne:
            case kRel: {
                const int32_t width = e.Size();
                const Point a = e.PointValue();
                const Point b = e.PointValue();
                // A round-ended line of no length is a dot, so it is stored as a circle with the
                // line's width as its diameter.
                if (keyword == kRel && a == b) {
                    PrimitiveRecord circle = MakeCircle(gPrimitivePolarity, width, a);
                    AddDefinitionPrimitive(circle);
                } else {
                    AddLinePrimitive(keyword == kLne ? kSquareLinePrimitive : kRoundLinePrimitive,
                                     width, a, b);
                }
                break;
            }
            case kDia: {
                // A diamond is a shape type of its own, not a primitive: it becomes the whole
                // aperture and the rest of the piece is ignored. This path skips
                // FinishCustomDefinition but still has to close the definition begun above.
                ApertureShape& shape = gDefinedShape;
                ReleaseShapeData(&shape);
                shape.SetType(kDiamondShape);
                shape.sizeX = e.Size();
                shape.sizeY = 0;
                DefineTargetShape(shape);
                EndCustomDefinition();
                return;
            }
            case kPol:
                AprPolygon(e);
                break;
            case kArc:
                AprArc(e, kSquareEndedArc);
                break;
            case kRea:
                AprArc(e, kRoundEndedArc);
                break;
            default:
                FailShape(24);
        }
    }
    FinishCustomDefinition();
    EndCustomDefinition();
}

// ---- Mode 1 ----------------------------------------------------------------------------

void ReadCommentDefinitions() {
    // Declared outside the loop because PAR and APR groups usually span several comments. The loop
    // starts with a comment directly, so the G04 of the first one must already have been read.
    CommentGroups groups;
    for (;;) {
        Comment(groups);
        int c = NextChar();
        while (c == '*') c = NextChar();
        if (c != 'G') break;
        PushBackChar(0);
        int64_t g = 0;
        if (!ReadFieldInteger(2, &g)) break;
        if (g != 4) {
            // The G code has been consumed by now, so it is handed to the block reader before
            // leaving; otherwise the block would continue without it.
            SetGerberBlockGCode(static_cast<int>(g));
            break;
        }
    }
    // A group that has not ended here ends unapplied.
}

}  // namespace formats

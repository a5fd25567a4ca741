// Reading environment files: the header, the Gerber input format, the
// apertures of versions 1 to 4, the layers and the trailer.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/thermal.h"
#include "engine/apertures/tool_table.h"
#include "engine/apertures/transcoding.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/dcode_range.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/environment/env_file.h"
#include "formats/gerber/aperture_files.h"
#include "formats/gerber/number_format.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/text_scanner.h"

namespace formats {

namespace {

using namespace engine;

constexpr std::size_t kFirstLineSize = 80;
constexpr std::size_t kNameLength = 30;
constexpr std::size_t kRangeTokenLength = 16;
constexpr std::size_t kLayerLineSize = 256;
constexpr std::size_t kLayerNameLength = 80;
constexpr int kVersion1FirstDCode = 10;
constexpr int kVersion1DCodes = 90;
constexpr int kVersion2Layers = 32;
constexpr const char* kSubfigurePrefix = "<Subfigure>";
// With both corners within this limit, a frame is at most 2000000000 wide, which still fits
// int32_t.
constexpr int64_t kFrameLimit = 1000000000;

// The state of one read.
struct EnvRead {
    bool full = false;
    bool autoTranscode = false;
    int version = 0;
    uint8_t formatFlags = 0;
    std::string path;
    // Version 1 sizes are thousandths of the file unit.
    bool thousandths = false;
    // Decides whether the version read may become the new gEnvFileVersionIndex.
    bool trailerReached = false;
    // Values refused for being out of their range: the first one is shown,
    // the rest counted.
    int refused = 0;
};

// Points at the EnvRead local to ReadEnvironmentFile while the body is read and is null otherwise.
// It is separate from the scanner of the same name in env_file.cpp; both have internal linkage.
EnvRead* gRead = nullptr;

// A read stopped after its error was shown.
[[noreturn]] void StopRead() { AbortTo<gTextReadJump>(-1); }

// A tool number, shape type or colour index outside its range: the entry
// that holds it is skipped.
void RefuseValue(const char* what, int32_t value, int32_t lo, int32_t hi) {
    if (gRead->refused++ == 0) {
        ShowWarning("%s %d in '%s' is not in the range %d..%d: its entry is skipped", what, value,
                    gEnvFileName.c_str(), lo, hi);
    }
}

// ---- Numbers -----------------------------------------------------------------------------

int32_t LengthFromFile(double value) {
    // The result depends on SetUnitConversion, so ReadBody sets the unit before the first length
    // is read. In version 1 a 250 stands for 0.25 of the file unit.
    return FromFileUnits(gRead->thousandths ? value / 1000.0 : value);
}

int32_t ReadLength() { return LengthFromFile(ReadTextDouble()); }

int32_t TruncatedInt(double value) {
    // The negated comparisons also catch NaN, which fails every comparison and so gives INT32_MIN
    // instead of reaching the cast. In range, 2.9 becomes 2 and -2.9 becomes -2.
    if (!(value > -2147483648.0)) return INT32_MIN;
    if (!(value < 2147483647.0)) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// A size of the type: a length, or a number truncated to an integer when the
// type does not treat it as one.
int32_t ReadSize(int type, uint8_t exemptFlag) {
    const double value = ReadTextDouble();
    return ShapeTypeHas(type, exemptFlag) ? TruncatedInt(value) : LengthFromFile(value);
}

// ---- Defining ------------------------------------------------------------------------------

// Releases what a shape built here owns.
struct OwnedShape {
    ApertureShape shape;
    // The destructor releases the shape on every exit, so it needs a defined state even when
    // nothing was filled in.
    OwnedShape() { shape.SetUndefined(); }
    ~OwnedShape() { ReleaseShapeData(&shape); }
    // Two copies would release the same data twice.
    OwnedShape(const OwnedShape&) = delete;
    OwnedShape& operator=(const OwnedShape&) = delete;
};

void DefineEnvDCode(int64_t dcode, const ApertureShape& shape) {
    // D codes travel as 64-bit numbers up to here; the range is tested before the cast so that a
    // large one is reported and not wrapped to another code.
    if (dcode < INT32_MIN || dcode > INT32_MAX) {
        ReportError(18, dcode);
        StopRead();
    }
    if (!CheckDCodeNumber(static_cast<int>(dcode))) StopRead();
    // DefineTargetDCodeWithTranscode takes its D code from this global, so it has to be set before
    // the call.
    gTargetDCode = static_cast<int32_t>(dcode);
    if (!DefineTargetDCodeWithTranscode(&shape, gRead->autoTranscode)) StopRead();
}

ApertureSlot* FollowTranscodeLink(ApertureSlot* slot) {
    // The guard ends the walk after kMaxDCodes steps, even if the links form a circle. A null slot
    // is returned as it is.
    for (int guard = 0; slot != nullptr && slot->transcodeLink != nullptr && guard < kMaxDCodes;
         ++guard) {
        slot = slot->transcodeLink;
    }
    return slot;
}

bool IsApertureFileName(const std::string& name) {
    return !name.empty() && name[0] != '<' && name.find_first_of("*?") == std::string::npos;
}

// Makes the folder of the environment file current while a custom-aperture
// file it names is loaded.
class EnvFolderScope {
  public:
    explicit EnvFolderScope(const std::string& envPath) : saved_(platform::CurrentFolder()) {
        // The path is made absolute first so that a bare file name also has a folder. By then
        // saved_ already holds the old folder, as member initialisers run before the body.
        platform::SetCurrentFolder(platform::FolderOf(platform::AbsolutePath(envPath)));
    }
    ~EnvFolderScope() { platform::SetCurrentFolder(saved_); }

  private:
    std::string saved_;
};

// gEditedAperture must not be null here; the callers test it. A shape that is not custom, or has
// no custom block, keeps its size.
void FitEditedAperture(int32_t sizeX) {
    ApertureShape& shape = gEditedAperture->shape;
    CustomAperture custom = CustomOf(shape);
    if (shape.type == kCustomShape && !custom.IsNull()) {
        custom.SetSize(sizeX);
        FitCustomToSize(&shape);
    }
    // Puts the environment file's own unit back in force, since the lengths on the following lines
    // are converted with it.
    SetUnitConversion(true, (gRead->formatFlags & kMetricFormat) != 0);
}

// A custom line: the first D code of the entry.
void ReadEnvCustomAperture(int64_t dcode, int32_t sizeX, int32_t creator, const std::string& name) {
    if (dcode < INT32_MIN || dcode > INT32_MAX) {
        ReportError(18, dcode);
        StopRead();
    }
    if (!CheckDCodeNumber(static_cast<int>(dcode))) StopRead();
    gEditedAperture = FollowTranscodeLink(DefineDCodeSlot(static_cast<int>(dcode)));
    if (gEditedAperture == nullptr) StopRead();
    const bool subfigure = name.rfind(kSubfigurePrefix, 0) == 0;
    // A partial read keeps a custom aperture that is already in the slot: it takes the new size
    // and ignores the creator and the name of the line.
    if (!subfigure && !gRead->full && gEditedAperture->shape.type == kCustomShape) {
        FitEditedAperture(sizeX);
        return;
    }
    ApertureShape legacy;
    legacy.SetUndefined();
    // The legacy type serves as a carrier, with the creator number in sizeY. Defining it has to
    // leave a custom block in the slot; if CustomOf finds none, the read stops below.
    legacy.type = kLegacyCustomShape;
    legacy.sizeX = sizeX;
    legacy.sizeY = creator;
    DefineEnvDCode(dcode, legacy);
    // Looked up again from gTargetSlot, because the definition may have ended in another slot than
    // the one found before it.
    gEditedAperture = FollowTranscodeLink(ApertureSlotOf(gTargetSlot));
    CustomAperture custom =
        gEditedAperture != nullptr ? CustomOf(gEditedAperture->shape) : CustomAperture();
    if (custom.IsNull()) StopRead();
    if (subfigure) {
        custom.SetSourceKind(kSourceSubfigure);
        // The 11 characters of the prefix are cut off, so "<Subfigure>PAD1" is stored as "PAD1".
        // Such an aperture has no file to load and ends here.
        custom.SetName(
            name.substr(std::char_traits<char>::length(kSubfigurePrefix), kCustomNameLength)
                .c_str());
        return;
    }
    custom.SetName(name.substr(0, kCustomNameLength).c_str());
    if (gRead->full && IsApertureFileName(name)) {
        bool loaded = false;
        {
            // The inner block ends this scope before the result is tested, so the old folder is
            // current again when a failed load stops the read.
            EnvFolderScope folder(gRead->path);
            loaded = LoadApertureFile(false);
        }
        if (!loaded) StopRead();
        gEditedAperture = FollowTranscodeLink(gEditedAperture);
        if (gEditedAperture != nullptr && gEditedAperture->shape.type == kCustomShape)
            FitEditedAperture(sizeX);
    }
    SetUnitConversion(true, (gRead->formatFlags & kMetricFormat) != 0);
}

// ---- Shape lines (versions 2 to 4) ------------------------------------------------------------

struct ShapeLine {
    // For a custom line just sizeX is set in the shape; creator and name hold the rest until
    // ReadEnvCustomAperture builds the aperture.
    OwnedShape owned;
    bool custom = false;
    int32_t creator = 0;
    std::string name;
};

// Reads one shape line; false when a value out of its range made it skip
// the entry (the rest of the line is dropped). firstDCode names the entry
// in messages.
bool ReadShapeLine(ShapeLine& line, int64_t firstDCode) {
    const int version = gRead->version;
    int32_t type = ReadTextInt();
    if (!IsValidShapeType(type)) {
        RefuseValue("Shape type", type, 0, kShapeTypeCount - 1);
        // ReadTextInt has already passed the white space after the number, possibly with the line
        // end, so a plain SkipTextLine could drop the next entry.
        SkipTextLineAfterLastToken();
        return false;
    }
    if (type == kUndefinedShape) type = kPolygonOutlineShape;
    const int32_t sizeX = ReadSize(type, kSizeXExempt);
    ApertureShape& shape = line.owned.shape;
    switch (type) {
        case kThermalShape: {
            // Version 2 gives no thermal details: the shape becomes a round of the outer size and
            // no more numbers are read.
            if (version == 2) {
                shape.SetRound(sizeX);
                return true;
            }
            ThermalParams params;
            params.outer = sizeX;
            params.gap = ReadLength();
            params.inner = ReadLength();
            params.cuts = ReadTextInt();
            params.angle = ReadTextDouble();
            // Impossible thermal sizes stop the whole read, unlike an unknown shape type, which
            // costs one entry.
            if (!params.ToShape(shape)) {
                ReportInvalidShape(shape,
                                   static_cast<int>(std::clamp<int64_t>(firstDCode, 0, INT32_MAX)));
                StopRead();
            }
            return true;
        }
        case kCustomShape: {
            if (version == 2) AbortTextRead();
            line.custom = true;
            line.creator = ReadTextInt();
            // The limit includes the prefix so that a subfigure name of full length is not cut
            // short. ReadTextName also takes the rest of the line.
            line.name =
                ReadTextName(kCustomNameLength + std::char_traits<char>::length(kSubfigurePrefix));
            shape.sizeX = sizeX;
            return true;
        }
        case kNcToolShape: {
            // In version 2 a tool line has the common form of two sizes, read after the switch,
            // with the tool number as the second.
            if (version == 2) break;
            const int32_t tool = ReadTextInt();
            if (!IsValidToolNumber(tool)) {
                RefuseValue("Tool number", tool, 1, kToolCount);
                SkipTextLineAfterLastToken();
                return false;
            }
            // Just version 4 lines hold a tool type, and one out of range reads as kToolPlated.
            // Version 3 passes kKeepToolType.
            const int32_t code =
                version == 4 ? ReadTextIntInRange(kToolPlated, kToolUnset) : kKeepToolType;
            // A negative size would turn into a huge unsigned one, so it does not reach the tool
            // table; the shape still gets it.
            if (sizeX >= 0)
                SetTool(tool, static_cast<uint32_t>(sizeX), static_cast<uint32_t>(code));
            shape.type = kNcToolShape;
            shape.savedType = kUndefinedShape;
            shape.sizeX = sizeX;
            shape.sizeY = tool;
            shape.extra = code;
            return true;
        }
        case kRoundedRectangleShape: {
            // Before version 4 the line has no corner value, so the type takes the common path
            // with two sizes.
            if (version != 4) break;
            shape.type = kRoundedRectangleShape;
            shape.savedType = kUndefinedShape;
            shape.sizeX = sizeX;
            shape.sizeY = ReadLength();
            shape.extra = ReadLength();
            return true;
        }
        default:
            break;
    }
    const int32_t sizeY = ReadSize(type, kSizeYExempt);
    // Only version 2 tools come this far, as newer ones have returned from the switch.
    if (type == kNcToolShape && !IsValidToolNumber(sizeY)) {
        RefuseValue("Tool number", sizeY, 1, kToolCount);
        return false;
    }
    shape.SetRound(sizeX);
    if (!shape.SetType(static_cast<uint8_t>(type))) AbortTextRead();
    // Stored after SetType so that the sizes from the file stand, whatever the type change did to
    // them.
    shape.sizeX = sizeX;
    shape.sizeY = sizeY;
    return true;
}

// Defines every D code of the range from one shape line.
void DefineRange(int64_t first, int64_t last, ShapeLine& line) {
    if (line.custom) {
        // The first D code is built in full, file load included, and the others are defined from a
        // copy of the result. For 20 to 22, the aperture is built at 20 and copied to 21 and 22.
        ReadEnvCustomAperture(first, line.owned.shape.sizeX, line.creator, line.name);
        if (first == last) return;
        OwnedShape copy;
        if (gEditedAperture == nullptr || !copy.shape.Assign(gEditedAperture->shape, true))
            StopRead();
        // The 64-bit counter can step past INT32_MAX, so the loop ends even when last is that
        // value.
        for (int64_t d = first + 1; d <= last; ++d) DefineEnvDCode(d, copy.shape);
        return;
    }
    for (int64_t d = first; d <= last; ++d) DefineEnvDCode(d, line.owned.shape);
}

// ---- Apertures by version
// ------------------------------------------------------------------------

// Version 1: D10..D99 from blocks of 90 numbers.
void ReadVersion1Apertures() {
    // The file holds columns, not entries: 90 X sizes, width, height and grid, three unused
    // numbers, 90 Y sizes, 90 types, then colours for layers 1 to 8 and seven unused numbers. The
    // sizes must be kept until the types tell how to convert them.
    int32_t sizesX[kVersion1DCodes];
    int32_t sizesY[kVersion1DCodes];
    for (int32_t& v : sizesX) v = ReadTextIntInRange(0, 9999);
    // Filled in a full read alone; the code that dereferences them comes after the return for
    // partial reads.
    std::optional<int32_t> width, height, grid;
    if (gRead->full) {
        width = ReadLength();
        height = ReadLength();
        grid = LengthFromFile(ReadTextIntInRange(1, 100000));
    } else {
        // A partial read must still consume width, height and grid, or the Y sizes would start
        // three numbers early.
        for (int i = 0; i < 3; ++i) ReadTextDouble();
    }
    for (int i = 0; i < 3; ++i) ReadTextDouble();
    for (int32_t& v : sizesY) v = ReadTextIntInRange(0, 9999);
    for (int i = 0; i < kVersion1DCodes; ++i) {
        int32_t type = ReadTextInt();
        if (!IsValidShapeType(type)) {
            RefuseValue("Shape type", type, 0, kShapeTypeCount - 1);
            // No line is skipped here: the sizes were read earlier, so the next number is the type
            // of the next D code.
            continue;
        }
        if (type == kUndefinedShape) type = kPolygonOutlineShape;
        if (type == kCustomShape) AbortTextRead();
        if (type == kNcToolShape && !IsValidToolNumber(sizesY[i])) {
            RefuseValue("Tool number", sizesY[i], 1, kToolCount);
            continue;
        }
        // Both thermal types are defined as plain rounds: SetType is left out and sizeY is 0.
        const bool thermal = type == kThermalShape || type == kLegacyThermalShape;
        OwnedShape owned;
        ApertureShape& shape = owned.shape;
        shape.SetRound(0);
        if (!thermal && !shape.SetType(static_cast<uint8_t>(type))) AbortTextRead();
        shape.sizeX = ShapeTypeHas(type, kSizeXExempt) ? sizesX[i] : LengthFromFile(sizesX[i]);
        shape.sizeY = thermal                            ? 0
                      : ShapeTypeHas(type, kSizeYExempt) ? sizesY[i]
                                                         : LengthFromFile(sizesY[i]);
        // Index 0 is D10 and index 89 is D99.
        DefineEnvDCode(kVersion1FirstDCode + i, shape);
    }
    if (!gRead->full) return;
    for (int layer = 1; layer <= 8; ++layer) {
        const int32_t colour = ReadTextInt();
        if (!IsLayerColourIndex(colour)) {
            RefuseValue("Colour index", colour, 1, kLayerColourCount);
            continue;
        }
        SetLayerColour(layer, colour);
    }
    for (int i = 0; i < 7; ++i) ReadTextDouble();
    // The frame keeps its lower corner and takes the size from the file. The sum is made in 64
    // bits and then clamped, so a large width cannot wrap.
    gFrame.x2 = ClampToInt32(int64_t{gFrame.x1} + *width);
    gFrame.y2 = ClampToInt32(int64_t{gFrame.y1} + *height);
    gGridUnits = Point{*grid, *grid};
}

void ReadVersion2Apertures() {
    // A count above 9999 reads as 0, so no aperture entries are taken.
    const int32_t count = ReadTextIntInRange(0, 9999);
    for (int32_t i = 0; i < count; ++i) {
        const int64_t dcode = ReadTextInt();
        ShapeLine line;
        if (ReadShapeLine(line, dcode)) DefineRange(dcode, dcode, line);
    }
}

void ReadRangedApertures() {
    for (;;) {
        std::string token;
        if (!ReadTextWord(token, kRangeTokenLength)) AbortTextRead();
        // The single word "0" closes the list; text that ends without it makes the read partial.
        if (token == "0") return;
        NumberRange range;
        if (!range.Parse(token.c_str())) AbortTextRead();
        if (range.first > range.last) StopRead();
        ShapeLine line;
        if (ReadShapeLine(line, range.first)) DefineRange(range.first, range.last, line);
    }
}

// ---- Layers and trailer ------------------------------------------------------------------------

// The layer may take an entry: a valid number, not a layer with a name and elements.
bool LayerTakesEntry(int64_t layer) {
    return IsValidLayerNumber(layer) && !(LayerHasName(static_cast<int32_t>(layer)) &&
                                          LayerHasElements(static_cast<int32_t>(layer)));
}

void ApplyLayerName(LayerRecord& record, const std::string& name) {
    // An empty name or one starting with '?' leaves the layer's present name alone.
    if (name.empty() || name[0] == '?') return;
    const std::string resolved =
        platform::ResolveNameFromFile(name, platform::AbsolutePath(gRead->path));
    SetLayerName(record, resolved.c_str());
}

void ReadVersion2Layers() {
    for (;;) {
        const int32_t layer = ReadTextInt();
        if (layer == 0) return;
        const std::string name = ReadTextName(kNameLength);
        // Tested after the name is read, so a layer that takes no entry still has its line
        // consumed.
        if (LayerTakesEntry(layer)) ApplyLayerName(gLayerTable[layer], name);
    }
}

// The fields of "%d %d %d %80s %d %d" present on the line.
struct LayerLine {
    int fields = 0;
    int64_t layer = 0, colour = 0, flags = 0, type = 0, board = 1;
    std::string name;
};

LayerLine ParseLayerLine(const std::string& text) {
    LayerLine line;
    platform::TextScanner scan(text);
    // Fields are separated by spaces, tabs and CRs only.
    auto isSeparator = [](int c) { return c == ' ' || c == '\t' || c == '\r'; };
    auto number = [&](int64_t& out) {
        scan.ReadWhile(isSeparator);
        return scan.ReadInt(out);
    };
    // Each return leaves fields at the number of values found so far. "3 5 0 TOP" ends with fields
    // 4, and ApplyLayerLine then supplies its own type and board.
    if (!number(line.layer)) return line;
    line.fields = 1;
    if (!number(line.colour)) return line;
    line.fields = 2;
    if (!number(line.flags)) return line;
    line.fields = 3;
    scan.ReadWhile(isSeparator);
    line.name = scan.ReadWhile([&](int c) { return !isSeparator(c); }, kLayerNameLength);
    if (line.name.empty()) return line;
    line.fields = 4;
    if (!number(line.type)) return line;
    line.fields = 5;
    if (!number(line.board)) return line;
    line.fields = 6;
    return line;
}

void ApplyLayerLine(const LayerLine& line) {
    if (!LayerTakesEntry(line.layer)) return;
    const int32_t layer = static_cast<int32_t>(line.layer);
    // Checked before anything is stored, so a bad colour leaves the layer's name, type and flags
    // untouched too.
    if (line.fields >= 2 && !IsLayerColourIndex(line.colour)) {
        RefuseValue("Colour index",
                    static_cast<int32_t>(std::clamp<int64_t>(line.colour, INT32_MIN, INT32_MAX)), 1,
                    kLayerColourCount);
        return;
    }
    LayerRecord& record = gLayerTable[layer];
    if (line.fields >= 4) ApplyLayerName(record, line.name);
    if (line.fields >= 2) SetLayerColour(layer, line.colour);
    if (line.fields < 3) return;
    // The visible bit is merged back in at the end, so a layer that is visible now stays visible
    // whatever flags the file holds.
    const uint8_t visible = record.flags & kLayerVisible;
    uint8_t flags = static_cast<uint8_t>(line.flags);
    // Version 3 has no type field and marks a drill layer by a flag; the flag is turned into the
    // type and removed before the flags are stored.
    if (gRead->version == 3) {
        if (flags & kLayerTableFlag) {
            record.type = kDrillLayerType;
            flags &= static_cast<uint8_t>(~kLayerTableFlag);
        }
    } else {
        SetLayerType(layer, line.fields >= 5 ? line.type : 0);
        const int64_t board = line.fields >= 6 ? line.board : 1;
        // A board number that does not fit a byte leaves the present one in place.
        if (board >= 0 && board <= 255) record.boardLayer = static_cast<uint8_t>(board);
    }
    record.flags = flags | visible;
}

void ReadLineLayers() {
    for (;;) {
        std::string text;
        if (!ReadTextLine(text, kLayerLineSize)) AbortTextRead();
        // The first line read here is what follows the "0" that closed the aperture list, because
        // ReadTextWord stops before the white space. It is normally blank and must not count as a
        // bad layer line.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        const LayerLine line = ParseLayerLine(text);
        if (line.fields == 0) AbortTextRead();
        if (line.layer == 0) break;
        ApplyLayerLine(line);
    }
    // These three values are unused but must be consumed so that the trailer starts at the width.
    for (int i = 0; i < 3; ++i) ReadTextDouble();
}

void ReadVersion2Colours(int firstLayer, int lastLayer) {
    for (int layer = firstLayer; layer <= lastLayer; ++layer) {
        const int32_t colour = ReadTextInt();
        if (!IsLayerColourIndex(colour)) {
            RefuseValue("Colour index", colour, 1, kLayerColourCount);
            continue;
        }
        SetLayerColour(layer, colour);
    }
}

void SetFrameFromFile(int32_t width, int32_t height, int32_t x1, int32_t y1) {
    auto clamp = [](int64_t v) {
        return static_cast<int32_t>(std::clamp(v, -kFrameLimit, kFrameLimit));
    };
    Segment frame;
    frame.x1 = clamp(x1);
    frame.y1 = clamp(y1);
    frame.x2 = clamp(int64_t{x1} + width);
    frame.y2 = clamp(int64_t{y1} + height);
    // A negative size moves the first corner down to the second, which keeps x1 <= x2: x1 = 100
    // with width -30 gives x1 = x2 = 70.
    if (frame.x2 < frame.x1) frame.x1 = frame.x2;
    if (frame.y2 < frame.y1) frame.y1 = frame.y2;
    gFrame = frame;
}

void ReadTrailer() {
    const int32_t width = ReadLength();
    const int32_t height = ReadLength();
    const int32_t grid = ReadLength();
    // A grid of 0 keeps the present one.
    if (grid != 0) gGridUnits = Point{grid, grid};
    if (gRead->version == 2) {
        ReadVersion2Colours(1, 8);
        // Version 2 splits the colours: seven unused numbers stand between those of layers 1 to 8
        // and those of 9 to 32.
        for (int i = 0; i < 7; ++i) ReadTextDouble();
        ReadVersion2Colours(9, kVersion2Layers);
        // Read as a double because a mask with its top bit set is above the int32_t range. A value
        // outside 32 bits counts as 0, which changes no layer.
        const double maskValue = ReadTextDouble();
        const uint32_t mask =
            (maskValue >= 0 && maskValue <= 4294967295.0) ? static_cast<uint32_t>(maskValue) : 0;
        if (mask != 0) {
            for (int layer = 1; layer <= kVersion2Layers; ++layer) {
                // Bit 0 belongs to layer 1: a mask of 5 passes 1 for layers 1 and 3 and 0 for the
                // others.
                SetLayerFlags(layer, (mask >> (layer - 1)) & 1u, kLayerNegative);
            }
        }
    }
    const int32_t x1 = ReadLength();
    const int32_t y1 = ReadLength();
    // The corner comes last in the file, so width and height wait until here.
    SetFrameFromFile(width, height, x1, y1);
    gRead->trailerReached = true;
}

// ---- The whole file
// ---------------------------------------------------------------------------------

void ReadBody() {
    EnvRead& r = *gRead;
    std::string first;
    const bool hadLine = ReadTextLine(first, kFirstLineSize);
    if (!hadLine || first.empty() || first[0] != '[') {
        ShowFormattedError("'%s' is not a Quorvin environment file", gEnvFileName.c_str());
        StopRead();
    }
    std::string name;
    if (first.size() > 1 && first[1] == '<') {
        int32_t version = 0;
        std::string_view digits = std::string_view(first).substr(2);
        while (!digits.empty() && digits.front() == ' ') digits.remove_prefix(1);
        if (platform::ParseIntPrefix(digits, version) == 0) AbortTextRead();
        r.version = version;
        // ReadTextLine has taken the version line, so the name is looked for in the text after it.
        name = ReadTextName(kNameLength);
    } else {
        r.version = 1;
        name = first.substr(1);
        const auto stop = std::find_if(name.begin(), name.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 32 || u >= 0x80;
        });
        name.erase(stop, name.end());
    }
    // Set before the range check, so a refused version is still recorded here.
    gEnvFileVersion = r.version;
    if (r.version < 1 || r.version > 4) AbortTextRead();
    // Applied before the apertures are read, so it stays even if the read later ends early.
    if (r.full) SetJobSourceName(name.c_str());

    NumberFormat format;
    format.integerDigits = static_cast<uint8_t>(ReadTextIntInRange(0, 6));
    format.decimalDigits = static_cast<uint8_t>(ReadTextIntInRange(0, 6));
    format.flags = static_cast<uint8_t>(ReadTextInt());
    StoreProgramGerberFormat(format);
    r.formatFlags = format.flags;
    // Must come before any length is read, as must thousandths below: LengthFromFile uses both.
    SetUnitConversion(true, (format.flags & kMetricFormat) != 0);
    r.thousandths = r.version == 1;

    switch (r.version) {
        case 1:
            ReadVersion1Apertures();
            break;
        case 2:
            ReadVersion2Apertures();
            break;
        default:
            ReadRangedApertures();
            break;
    }
    // A version 1 file is finished here, since its colours, frame and grid were read among the
    // apertures.
    if (!r.full || r.version == 1) return;
    if (r.version == 2) {
        ReadVersion2Layers();
    } else {
        ReadLineLayers();
    }
    ReadTrailer();
}

}  // namespace

bool ReadEnvironmentFile(const char* path, bool full) {
    if (!OpenEnvironmentFile(path, false, "env")) return false;
    EnvRead read;
    read.full = full;
    read.autoTranscode = !full && IsAutoTranscodeOn();
    // Copied after the open, which may have given the name the "env" extension.
    read.path = gEnvFileName;
    gRead = &read;
    // GuardTextRead gives 0 when the body ran to its end, otherwise the code of the jump that left
    // it. What was defined before a jump is not undone.
    const int code = GuardTextRead([] { ReadBody(); });
    gRead = nullptr;
    if (code == kOutOfMemoryError) ReportError(code);
    // RefuseValue has shown the first one, so 4 refused values report 3 more.
    if (read.refused > 1) {
        ShowWarning("%d more entries of '%s' were skipped: values out of range", read.refused - 1,
                    gEnvFileName.c_str());
    }
    gRedrawPending = 1;
    // Maps versions 2 to 4 to 0 to 2. A read that ended before the trailer, or was not full, keeps
    // the earlier choice.
    if (read.trailerReached && read.version >= 2)
        gEnvFileVersionIndex = static_cast<uint8_t>(read.version - 2);
    CloseEnvironmentFile();
    NoteDocumentChange(code == 0, true);
    if (code == 0 && full) ShowStatus("Apertures imported");
    if (code == 1)
        ShowMessagePrintf(false, "\x07Partial environment loaded from '%s'", gEnvFileName.c_str());
    return code == 0;
}

}  // namespace formats

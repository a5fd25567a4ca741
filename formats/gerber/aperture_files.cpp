/*
 * Loads one custom aperture from a file of its own and gives it to the D code of gEditedAperture.
 * LoadApertureFile settles the slot and the path, then runs ReadApertureFile under RunDefinition;
 * that opens the file, reads its first line and picks one of three readers by the first character.
 * The reader takes the rest of the open channel and defines the shape through the shared
 * definition calls. An error at any depth jumps back to LoadApertureFile, which calls
 * EndCustomDefinition and FinishRead whatever the outcome.
 */
#include "formats/gerber/aperture_files.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/primitive_builder.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "formats/channel/block_scanner.h"
#include "formats/channel/coded_channel.h"
#include "formats/gerber/aperture_comments.h"
#include "formats/gerber/aperture_definition.h"
#include "formats/gerber/definition_primitives.h"
#include "formats/gerber/keywords.h"
#include "formats/gerber/macros.h"
#include "formats/gerber/parameter_items.h"
#include "formats/gerber/parameters.h"
#include "platform/core/data_folder.h"
#include "platform/core/paths.h"
#include "platform/core/text_scanner.h"

namespace formats {

using namespace engine;

const char* const CustomApertureKindNames[4] = {"MEMPAK", "MDA", "GerberX", "Subfigure"};

ApertureSlot* gEditedAperture = nullptr;
std::string gApertureFileFolder;

namespace {

// No custom-aperture file needs more than this.
constexpr std::size_t kMaxApertureFileSize = 16u << 20;

int NextRaw() {
    gLastChar = 0;
    return ReadCodedChar();
}

// ---- RS-274X macro files ---------------------------------------------------------

void ReadMacroFile(const std::string& firstLine) {
    // Index 3 is the first letter of the unit in a line such as "%MOMM*%". A shorter line or
    // another letter there means inches.
    SetDefinitionUnit(firstLine.size() > 3 && platform::ToUpper(firstLine[3]) == 'M'
                          ? DefinitionUnit::Millimetre
                          : DefinitionUnit::Inch);
    // Items up to the '%' that closes the primitives; a parameter item (the
    // macro's AM header, a unit statement) is not a primitive.
    bool primitives = false;
    // Kept outside the callback because an item that ends at the closing '%' is still handed over
    // as a primitive; the call after it then returns false.
    bool closed = false;
    ReadMacroPrimitives([&](std::string& item) {
        while (!closed) {
            const int end = ReadParameterItem(item);
            if (end == -1) closed = true;
            // A '%' that comes with an empty item before the first primitive does not close the
            // macro, so the signs around leading parameter statements are passed over.
            if (end == '%' && (primitives || !item.empty())) closed = true;
            if (item.empty()) continue;
            if (platform::IsLetter(item[0])) {
                // A unit statement replaces the unit guessed from the first line, for the
                // primitives that follow it.
                if (IsPrefixNoCase("MOMM", item)) SetDefinitionUnit(DefinitionUnit::Millimetre);
                if (IsPrefixNoCase("MOIN", item)) SetDefinitionUnit(DefinitionUnit::Inch);
                continue;
            }
            primitives = true;
            return true;
        }
        return false;
    });
}

// ---- APR list files ------------------------------------------------------------------

// The definition text of a line "G04%text%*"; false at the end of the file.
bool AprLine(std::string& text) {
    text.clear();
    // Everything before the first '%' is skipped, so definitions are told apart by their pairs of
    // '%' and not by line ends.
    int c = NextRaw();
    while (c != -1 && c != '%') c = NextRaw();
    if (c == -1) return false;
    for (c = NextRaw(); c != '%' && c != -1; c = NextRaw()) {
        // Blanks and control characters are dropped, so "A10 : C" is collected as "A10:C".
        if (c <= ' ') continue;
        if (text.size() >= kMaxItemLength) FailDefinition(23, text.substr(0, kQuotedItemLength));
        text.push_back(static_cast<char>(c));
    }
    while (c != '*' && c != -1) c = NextRaw();
    // A text cut short by the end of the file is still returned; the next call finds no '%' and
    // ends the loop.
    return true;
}

void ReadAprFile(const std::string& firstLine) {
    std::string header;
    // Starts after "G04%" and stops at the next '%': "G04%APR,1000%*" gives the header "APR,1000".
    for (std::size_t i = 4; i < firstLine.size() && firstLine[i] != '%'; ++i) {
        if (firstLine[i] > ' ') header.push_back(firstLine[i]);
    }
    if (!IsPrefixNoCase("APR", header)) FailShape(24);
    // The prefix test above guarantees the three characters skipped here, so the list receives
    // ",1000" or an empty text.
    AprList list(std::string_view(header).substr(3));
    std::string text;
    while (!list.Ended() && AprLine(text)) list.Add(text);
}

// ---- RPG custom apertures ----------------------------------------------------------------

// Formatted reading of the file's text.
class RpgText {
  public:
    explicit RpgText(std::string text) : text_(std::move(text)) {}

    void SkipBlanks() {
        while (pos_ < text_.size() && platform::IsBlank(text_[pos_])) ++pos_;
    }
    bool Literal(std::string_view s) {
        SkipBlanks();
        // compare throws for a start beyond the end of the text. pos_ stays within it because it
        // advances only over characters that exist.
        if (text_.compare(pos_, s.size(), s) != 0) return false;
        pos_ += s.size();
        return true;
    }
    // "%d": an optional sign and digits.
    bool Integer(int64_t* v) {
        SkipBlanks();
        std::size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
        const std::size_t digits = p;
        int64_t n = 0;
        while (p < text_.size() && platform::IsDigit(text_[p])) {
            // Digits past this limit are consumed but not added, which keeps n below about 1.1e13
            // and free of overflow. A length that large still fails the range check in
            // ReadRpgFile.
            if (n < (int64_t{1} << 40)) n = n * 10 + (text_[p] - '0');
            ++p;
        }
        // A sign without digits is left unread, since pos_ moves only on success.
        if (p == digits) return false;
        pos_ = p;
        *v = negative ? -n : n;
        return true;
    }
    // "%*[^\r]": the rest of the line (LF ends it too).
    bool RestOfLine() {
        SkipBlanks();
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != '\r' && text_[pos_] != '\n') ++pos_;
        // False when no character was taken, as a "%[" conversion needs at least one. The line end
        // itself stays unread.
        return pos_ > start;
    }

  private:
    std::string text_;
    std::size_t pos_ = 0;
};

std::string ReadRestOfChannel(std::string text) {
    for (int c = NextRaw(); c != -1; c = NextRaw()) {
        // Tested before each character is added and counting the text passed in, so an endless or
        // wrong file cannot fill the memory.
        if (text.size() >= kMaxApertureFileSize) FailShape(24);
        text.push_back(static_cast<char>(c));
    }
    return text;
}

void ReadRpgFile(const std::string& firstLine) {
    // The caller consumed the line end of the first line; it is put back so that the title stays
    // separated from the number after it.
    RpgText in(ReadRestOfChannel(firstLine + "\n"));
    int64_t creator = 0;
    int64_t skipped = 0;
    // The order of the tests is the layout of the header: title, creator code, an ignored number,
    // two pieces of text to the line end, two more ignored numbers.
    if (!in.Literal("<<RPG Custom Aperture>>") || !in.Integer(&creator) || !in.Integer(&skipped) ||
        !in.RestOfLine() || !in.RestOfLine() || !in.Integer(&skipped) || !in.Integer(&skipped)) {
        FailShape(24);
    }
    BeginCustomDefinition(static_cast<uint32_t>(creator), kSourceMempak);
    // Values are mils.
    auto length = [](int64_t v) {
        // Internal units are millionths of an inch, or of a centimetre in a metric job: 50 mils
        // become 50000 or 127000.
        const double internal = static_cast<double>(v) * (gMetricUnits != 0 ? 2540.0 : 1000.0);
        if (!(std::fabs(internal) <= kCoordinateLimit)) FailShape(24);
        return RoundToInt32(internal);
    };
    auto point = [&](Point* p) {
        int64_t x = 0;
        int64_t y = 0;
        if (!in.Integer(&x) || !in.Integer(&y)) FailShape(24);
        *p = {length(x), length(y)};
    };
    // Each group is a kind, a shape, an ignored number, a clear flag, a size pair and a count,
    // followed by that many entries. An entry is two points for a line (kind 0) and one for a
    // flash (kind 1). Kind -1 ends the list and must be present, as running out of text fails.
    for (;;) {
        int64_t kind = 0;
        int64_t shape = 0;
        int64_t clear = 0;
        if (!in.Integer(&kind)) FailShape(24);
        if (kind == -1) break;
        if (!in.Integer(&shape) || !in.Integer(&skipped) || !in.Integer(&clear)) FailShape(24);
        Point size;
        point(&size);
        int64_t count = 0;
        if (!in.Integer(&count) || count < 0) FailShape(24);
        gPrimitivePolarity = clear == 0 ? kPaintPolarity : kScratchPolarity;
        if ((kind != 0 && kind != 1) || (kind == 1 && (shape < 0 || shape > 2))) FailShape(24);
        // The count has no upper limit of its own, but every pass must read at least one point, so
        // one that is too large fails at the end of the text.
        for (int64_t i = 0; i < count; ++i) {
            Point a;
            point(&a);
            if (kind == 0) {
                Point b;
                point(&b);
                // For lines any shape other than 0 means square ends; the range test above covers
                // flashes alone.
                const uint8_t type = shape == 0 ? kRoundLinePrimitive : kSquareLinePrimitive;
                // A round line without length is a dot, so it is stored as a circle of the line's
                // width.
                if (type == kRoundLinePrimitive && a == b) {
                    PrimitiveRecord dot = MakeCircle(gPrimitivePolarity, std::abs(size.x), a);
                    AddDefinitionPrimitive(dot);
                } else {
                    AddLinePrimitive(type, std::abs(size.x), a, b);
                }
                continue;
            }
            if (shape == 0) {
                PrimitiveRecord circle = MakeCircle(gPrimitivePolarity, std::abs(size.x), a);
                AddDefinitionPrimitive(circle);
            } else if (shape == 1) {
                // A rectangle is stored as a square-ended line along its centre, with the width
                // and end points worked out from the two sizes.
                CentreLine line;
                RectangleCentreLine(&line, {std::abs(size.x), std::abs(size.y)}, a);
                AddLinePrimitive(kSquareLinePrimitive, line.width, line.line.Start(),
                                 line.line.End());
            } else {
                // The diamond takes its size from x alone. The offset to the entry's point moves
                // existing vertices, so it has to follow SetDiamond.
                PrimitiveRecord diamond(kPolygonPrimitive, gPrimitivePolarity, 4);
                diamond.View().SetDiamond(std::abs(size.x));
                diamond.View().OffsetVertices(a);
                AddDefinitionPrimitive(diamond);
            }
        }
    }
    FinishCustomDefinition();
}

// ---- The file ---------------------------------------------------------------------------

// The file named by a custom block: as written (against the current folder),
// else in the program's data folder.
std::string FindApertureFile(const std::string& name) {
    const std::string resolved = platform::ResolveNameInFolder(name, gApertureFileFolder);
    if (platform::IsRegularFile(resolved)) return resolved;
    std::string found;
    // The second search uses the bare file name, so any folder written in the block is dropped for
    // it.
    if (platform::PathInProgramDir(std::string(platform::FileNameOf(name)).c_str(), found) &&
        platform::IsRegularFile(found))
        return found;
    // Found in neither place: the path as first resolved is returned, so that the message quotes
    // that one.
    return resolved;
}

// Reads the file; returns its source kind.
uint8_t ReadApertureFile(const std::string& path) {
    if (!platform::IsRegularFile(path)) {
        ReportCantRead(path.c_str());
        AbortDefinitionQuietly();
    }
    if (!OpenCodedChannel(path.c_str(), "rb", gOptions.gGerberInputCharCode(), false)) {
        ReportCantRead(path.c_str());
        AbortDefinitionQuietly();
    }
    std::string firstLine;
    for (int c = NextRaw(); c != '\n' && c != -1; c = NextRaw()) {
        if (firstLine.size() >= kMaxItemLength) FailShape(23);
        firstLine.push_back(static_cast<char>(c));
    }
    // An empty first line counts as '\0' and fails like an unknown format.
    switch (firstLine.empty() ? '\0' : firstLine[0]) {
        case '%':
            ReadMacroFile(firstLine);
            return kSourceGerberX;
        case 'G':
            ReadAprFile(firstLine);
            return kSourceMda;
        case '<':
            ReadRpgFile(firstLine);
            return kSourceMempak;
        default:
            FailShape(24);
    }
}

}  // namespace

bool LoadApertureFile(bool report) {
    // The load goes to the last slot of the transcode chain, whose number may differ from that of
    // gEditedAperture.
    ApertureSlot* slot = gEditedAperture;
    while (slot != nullptr && slot->transcodeLink != nullptr) slot = slot->transcodeLink;
    if (slot == nullptr || slot->IsFree()) {
        ReportError(50, slot != nullptr ? slot->dcode : 0);
        return false;
    }
    gTargetDCode = slot->dcode;
    const CustomAperture header = CustomOf(slot->shape);
    // Copied out before the read, because defining the D code replaces the shape whose block holds
    // this name.
    const std::string name = header.IsNull() ? std::string() : header.Name();
    const std::string path = FindApertureFile(name);
    gDefinitionMode = kParameterBlock;
    // Keeps D codes written in the file from changing gTargetDCode, and switches off renumbering
    // and mirroring in DefineTargetShape.
    gDefinitionFromFile = false;
    gDefinitionName = std::string(platform::FileNameOf(path));
    uint8_t kind = kSourceGerberX;
    const bool ok = RunDefinition([&] { kind = ReadApertureFile(path); });
    EndCustomDefinition();
    // A quiet failure may leave no error number; -1 then stands in, so that a failed load is not
    // passed on as 0.
    FinishRead(ok ? 0 : (gLastError != 0 ? gLastError : -1));
    if (ok && report) {
        ShowStatus("D%d loaded from file '%s' (%s)", static_cast<int>(gTargetDCode), path.c_str(),
                   CustomApertureKindNames[kind < 4 ? kind : 0]);
    }
    return ok;
}

void ResetApertureFilesState() {
    gEditedAperture = nullptr;
    gApertureFileFolder.clear();
}

}  // namespace formats

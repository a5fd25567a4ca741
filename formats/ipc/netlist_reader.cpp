/*
 * Reads a netlist of fixed-column records and either builds pads and traces from it or gives nets
 * to the elements a job already has. Building takes two passes over the file: the first collects
 * apertures, which are then defined, and the second inserts elements by looking those apertures
 * up. The other way collects records in one pass, sorts them and matches them to existing pads and
 * traces by geometry. The helpers share the import's state through gRead, which is set for the
 * length of ImportNetlist. Net aliases gathered on the way are applied last, after a successful
 * run.
 */
#include "formats/ipc/netlist_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string_view>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/thermal.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/timers.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/channel/coded_channel.h"
#include "formats/job/job_file.h"
#include "formats/load_driver.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"
#include "platform/core/text_scanner.h"

namespace formats {

// Job layer for each access number of the file. ImportNetlist fills it and layer comments may
// change it when nets are matched to an existing job.
std::array<int8_t, kNetAccessCount> gNetLayerMap{};
// Indexed by job layer, unlike the map above, and set when the import first inserts on that layer.
std::array<uint8_t, kNetAccessCount> gNetLayerSeen{};
uint8_t gNetIntoLayers = 0;
uint8_t gNetMetric = 0;
uint8_t gNetRadianAngles = 0;
std::vector<NetRecord> gNetRecords;
// Its entries may own shape data that clearing the vector does not release, so it is emptied
// through FreeApertureList.
std::vector<NetApertureEntry> gNetApertureList;

namespace {

using namespace engine;

constexpr std::size_t kRecordLength = 80;
constexpr std::size_t kSuffixLength = 40;
constexpr int kProgressSeconds = 3;
// Plain numbers up to this are net ids in themselves; larger ones are treated as names.
constexpr NetId kLargestPlainNet = 32767;

enum PassMode : int { kCollectRecords = 0, kInsertElements = 1, kCollectApertures = 2 };

struct AliasEntry {
    std::string alias;
    std::string longName;
};

// The state of one import.
struct NetRead {
    std::string displayName;
    bool alsoLands = false;
    int mode = kCollectRecords;
    bool traceComments = true;
    bool layerComments = true;
    // Null in a pass that should not gather aliases.
    std::vector<AliasEntry>* aliases = nullptr;
    long long length = 1;
    // The share of the whole job that earlier passes took. In the second pass of two, base 1 and
    // scale 2 make half of the file show as 75 percent.
    int progressBase = 0;
    int progressScale = 1;
    int recordNumber = 0;
    std::string record;  // the record text, at most 80 characters
    std::string suffix;
    platform::CharPushBack pushedBack;
    bool atEnd = false;
    // Conductor paths.
    bool pathStarted = false;
    // The last vertex read; a vertex that gives one coordinate takes the other from here.
    Point vertex;
    int32_t pathDCode = 0;
    // The tool given last to a drilled feature.
    int lastTool = 0;
    // The working element.
    int layer = -1;
    int kind = kNoKind;
};

// Points to a local of ImportNetlist; null outside an import.
NetRead* gRead = nullptr;

// ---- Characters and records --------------------------------------------------------

int NextChar() {
    // A pushed-back character comes before the channel, which is how the record readers look one
    // character ahead.
    return gRead->pushedBack.Take([] { return ReadCodedChar(); });
}

void PushBack(int c) { gRead->pushedBack.Push(c); }

// Up to max printable characters or a line feed; other control characters are
// dropped; a line feed before any character is skipped. False at the end of
// the file before any character.
bool ReadNetRecord(std::string& out, std::size_t max) {
    out.clear();
    for (;;) {
        const int c = NextChar();
        // A last line without a line feed still counts as a record.
        if (c < 0) return !out.empty();
        if (c == '\n') {
            if (out.empty()) continue;
            return true;
        }
        if (c < 32) continue;
        out.push_back(static_cast<char>(c));
        // A full record stops ahead of its line feed, which the next call then skips as an empty
        // line. Further text on the line would be read as a new record unless the caller consumes
        // it, as FeatureRecord and CommentRecord do.
        if (out.size() >= max) return true;
    }
}

void SkipLine() {
    // The line feed is consumed too, so calling this when it has already been read would lose the
    // following record.
    for (int c = NextChar(); c >= 0 && c != '\n'; c = NextChar()) {
    }
}

// Column c (from 1) of the record; NUL past its end.
char Column(int c) {
    const std::size_t i = static_cast<std::size_t>(c - 1);
    return i < gRead->record.size() ? gRead->record[i] : '\0';
}

std::string_view FromColumn(int c) {
    // The view points into gRead->record and is valid until the next record is read.
    const std::size_t i = static_cast<std::size_t>(c - 1);
    return i < gRead->record.size() ? std::string_view(gRead->record).substr(i)
                                    : std::string_view();
}

[[noreturn]] void FailRecord(const char* problem) {
    if (problem == nullptr) {
        FailWork("Record #%d. Bad record:\n%s", gRead->recordNumber, gRead->record.c_str());
    }
    FailWork("Record #%d. %s:\n%s", gRead->recordNumber, problem, gRead->record.c_str());
}
[[noreturn]] void BadRecord() { FailRecord(nullptr); }

// An integer with an optional sign at the start of text; false when none.
// Blanks ahead of it are the padding of a fixed-width column.
bool IntegerAt(std::string_view& text, int64_t& out) {
    // When the text is all blanks the search gives npos; min turns that into the length, leaving
    // an empty tail and no number.
    const std::size_t blanks = std::min(text.find_first_not_of(' '), text.size());
    const std::size_t used = platform::ParseIntPrefix(text.substr(blanks), out);
    // On failure text keeps its blanks, so the caller can go on from the same place.
    if (used == 0) return false;
    text.remove_prefix(blanks + used);
    return true;
}

bool IntegerAtColumn(int column, int64_t& out) {
    std::string_view text = FromColumn(column);
    return IntegerAt(text, out);
}

// ---- Units ---------------------------------------------------------------------------

// The scaled value rounded to a coordinate; values beyond the coordinate range
// saturate on their own side (the product may pass 64 bits).
int32_t ScaleValue(int64_t v) { return RoundToInt32(static_cast<double>(v) * gUnitScale.factor); }

// -v, the most negative value giving the most positive.
int64_t Negate64(int64_t v) {
    return v == std::numeric_limits<int64_t>::min() ? std::numeric_limits<int64_t>::max() : -v;
}

Point ScalePoint(int64_t x, int64_t y) { return Point{ScaleValue(x), ScaleValue(y)}; }

// ---- Net names -------------------------------------------------------------------------

struct NetName {
    NetId id = 0;
    bool noConnect = false;
};

NetName ParseNetName(std::string_view field) {
    NetName net;
    const std::string token(platform::TextScanner(field).ReadWord());
    if (token.empty()) return net;
    int64_t number = 0;
    // A signed token such as +5 is kept apart from net 5 and becomes a name; so does 32768, being
    // past the plain range. An empty field gives net 0.
    if (platform::ParseInt(token, number) && number >= 0 && number <= kLargestPlainNet &&
        token[0] != '+' && token[0] != '-') {
        net.id = static_cast<NetId>(number);
        return net;
    }
    net.id = gNetNames.Intern(token);
    net.noConnect = IsNoConnectName(token.c_str());
    gNetNamesChanged = 1;
    return net;
}

// The net field: columns 4 to 17.
NetName RecordNetName() {
    std::string_view field = FromColumn(4);
    return ParseNetName(field.substr(0, std::min<std::size_t>(field.size(), 14)));
}

// ---- Shapes -----------------------------------------------------------------------------

// Owns a shape built from the file until it is handed on.
struct FileShape {
    ApertureShape shape;
    FileShape() { shape.SetUndefined(); }
    ~FileShape() { ReleaseShapeData(&shape); }
    // Copies are forbidden because two owners would release the same shape data.
    FileShape(const FileShape&) = delete;
    FileShape& operator=(const FileShape&) = delete;
};

void SetSizes(ApertureShape& shape, uint8_t type, int32_t x, int32_t y) {
    // Any data the shape already owns must go before the new type overwrites it. Releasing here
    // also lets the conductor path reuse one shape for many records.
    ReleaseShapeData(&shape);
    shape.SetRound(x);
    shape.type = type;
    shape.savedType = kUndefinedShape;
    shape.sizeX = x;
    shape.sizeY = y;
}

// "X%dY%dR%d" at column 58, in file units.
void ReadFeatureSize(ApertureShape& shape) {
    ReleaseShapeData(&shape);
    shape.SetUndefined();
    std::string_view text = FromColumn(58);
    int64_t x = 0, y = 0, r = 0;
    // Without a leading X and a number the shape stays undefined, which callers take as no size
    // given.
    if (text.empty() || text.front() != 'X') return;
    text.remove_prefix(1);
    if (!IntegerAt(text, x)) return;
    bool haveY = false;
    if (!text.empty() && text.front() == 'Y') {
        text.remove_prefix(1);
        haveY = IntegerAt(text, y);
    }
    if (haveY && !text.empty() && text.front() == 'R') {
        text.remove_prefix(1);
        if (!IntegerAt(text, r)) r = 0;
    }
    auto size = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(std::llabs(v), 0, kMaxApertureSize));
    };
    // A missing or zero Y means a round shape: X500 and X500Y0 both give a diameter of 500.
    if (!haveY || y == 0) {
        SetSizes(shape, kRoundShape, size(x), 0);
        return;
    }
    // A zero X borrows Y, so X0Y500 becomes a square of 500.
    if (x == 0) x = y;
    double degrees = static_cast<double>(r);
    // The angle is in hundredths of a radian here: R157 is 1.57 radians, about 89.95 degrees. That
    // is not within the tolerance of 90 below, so it counts as a real turn.
    if (gNetRadianAngles) degrees = degrees * 180.0 / (100.0 * std::numbers::pi);
    const double turn = std::fmod(degrees, 360.0);
    bool turned = false;
    // Quarter turns just swap the sides: X100Y50R90 becomes a rectangle of 50 by 100. Half turns
    // change nothing. Any other angle needs a custom shape.
    if (std::fabs(std::fabs(turn) - 90.0) < 1e-9 || std::fabs(std::fabs(turn) - 270.0) < 1e-9) {
        std::swap(x, y);
    } else if (turn != 0.0 && std::fabs(std::fabs(turn) - 180.0) >= 1e-9) {
        turned = true;
    }
    if (x == y) {
        SetSizes(shape, kSquareShape, size(x), 0);
    } else {
        SetSizes(shape, kRectangleShape, size(x), size(y));
    }
    if (!turned) return;
    // Sizes are still in file units at this point; PrepareShape scales the custom shape later.
    if (!ConvertShapeToCustom(&shape)) FailRecord("Invalid feature size field");
    SetRotation(degrees);
    const bool ok = TransformCustomShape(&shape);
    // The rotation and transform are shared engine state, so they are cleared before the result is
    // tested; FailRecord does not return and would leave them set.
    SetRotation(0);
    SetPointTransform(nullptr);
    if (!ok) FailRecord("Invalid feature size field");
}

// Sizes into internal units and the shape made ready for the table.
void PrepareShape(ApertureShape& shape) {
    // Scaling is done in place, so a shape must pass through here once. ConductorRecord prepares
    // its shape itself and hands on the D code, and a nonzero code keeps InsertNetElement from
    // scaling it again.
    switch (shape.type) {
        case kUndefinedShape:
            return;
        case kRoundShape:
        case kSquareShape:
        case kDiamondShape:
        case kOctagonShape:
            // These shapes have one size. The larger value is kept and sizeY cleared, so equal
            // apertures compare equal however the file wrote them.
            shape.sizeX = std::max(std::abs(shape.sizeX), std::abs(shape.sizeY));
            shape.sizeY = 0;
            shape.sizeX = ScaleValue(shape.sizeX);
            break;
        case kThermalShape: {
            // Both diameters are read before the shape is released and remade as a round one,
            // which overwrites them.
            const int32_t outer = ScaleValue(shape.sizeX);
            const int32_t inner = ScaleValue(shape.sizeY);
            ReleaseShapeData(&shape);
            shape.SetRound(outer);
            if (!MakeThermalShape(&shape, inner, DefaultThermalGap(), 4)) shape.sizeX = 0;
            break;
        }
        case kCustomShape:
            ScaleCustomShape(&shape, gUnitScale.factor);
            break;
        case kNcToolShape:
            // sizeY holds the tool number of this shape and must not be scaled.
            shape.sizeX = ScaleValue(shape.sizeX);
            break;
        default:
            shape.sizeX = ScaleValue(shape.sizeX);
            shape.sizeY = ScaleValue(shape.sizeY);
            break;
    }
    if (!shape.IsValid()) {
        char label[kApertureDescriptionSize];
        DescribeAperture(label, &shape);
        const std::string problem =
            std::string("Cannot generate shape ") + ShapeLetterOf(shape.type) + " " + label;
        FailRecord(problem.c_str());
    }
}

// ---- Apertures of the first pass ------------------------------------------------------

void CollectAperture(int32_t dcode, ApertureShape& shape) {
    PrepareShape(shape);
    if (shape.type == kUndefinedShape) return;
    // An entry with a D code is a duplicate by that code alone, so the first shape given for a
    // code stays. Entries without a code are duplicates when their shapes are equal.
    for (const NetApertureEntry& entry : gNetApertureList) {
        if ((dcode != 0 && entry.dcode == dcode) ||
            (dcode == 0 && entry.dcode == 0 && entry.shape.Equals(shape))) {
            return;
        }
    }
    NetApertureEntry entry;
    entry.dcode = dcode;
    if (!entry.shape.Assign(shape, true)) FailWork("%s", "Insufficient memory");
    gNetApertureList.push_back(entry);
}

void DefineCollectedApertures() {
    // Apertures without a code are numbered above each D code the file names: with a new-element
    // code of 10 and 57 as the file's highest, the search starts at 58. The cap is 9999.
    int32_t highest = gOptions.gNewElementDCode();
    for (const NetApertureEntry& e : gNetApertureList) highest = std::max(highest, e.dcode);
    const int firstFree = std::min(highest + 1, 9999);
    std::vector<NetApertureEntry> kept;
    for (NetApertureEntry& entry : gNetApertureList) {
        // Entries with their own D code are finished once defined, since the second pass finds
        // them by code. The others stay in the list for DCodeOfShape, which needs the code chosen
        // here.
        if (entry.dcode != 0) {
            DefineDCodeShape(entry.dcode, entry.shape);
            ReleaseShapeData(&entry.shape);
            continue;
        }
        // A drilled feature that came without a tool number has 0 in sizeY and gets the next
        // unused tool after the one given last.
        if (entry.shape.type == kNcToolShape && entry.shape.sizeY == 0) {
            const int tool = FirstUnusedTool(gRead->lastTool + 1);
            if (tool == 0) {
                ReportError(55);
                AbortWork(-1);
            }
            gRead->lastTool = tool;
            entry.shape.sizeY = tool;
        }
        int slot = kPolygonSlot;
        if (!FindOrCreateAperture(&slot, &entry.shape, kFindFromElseNextFree, firstFree, false))
            AbortWork(-1);
        const ApertureSlot* s = ApertureSlotOf(slot);
        entry.dcode = s != nullptr ? s->dcode : 0;
        kept.push_back(entry);
    }
    // Ownership of the remaining shape data moves with the entries; the dropped ones were released
    // in the loop.
    gNetApertureList = std::move(kept);
}

// ---- Elements of the second pass ----------------------------------------------------------

void UseLayer(int access) {
    const int layer = gNetLayerMap[static_cast<std::size_t>(access)];
    // Consecutive records on one layer skip the setup below.
    if (layer == gRead->layer) return;
    gRead->layer = layer;
    gRead->kind = kNoKind;
    if (!IsDataLayer(layer)) BadRecord();
    // Preparing happens once for each layer and import, when its first element arrives, so layers
    // the file does not use are left alone.
    if (!gNetLayerSeen[static_cast<std::size_t>(layer)]) {
        gNetLayerSeen[static_cast<std::size_t>(layer)] = 1;
        gPendingInputFile = gRead->displayName;
        PrepareLoadLayer(layer);
    }
}

// A drilled feature's tool was chosen when the apertures were defined: its
// entry is the one of the same diameter and plating.
bool IsCollectedShape(const ApertureShape& entry, const ApertureShape& shape) {
    // sizeY is left out of the comparison: the list entry already holds its tool number while the
    // shape from the file still has 0, so Equals would not match.
    if (shape.type == kNcToolShape && shape.sizeY == 0) {
        return entry.type == kNcToolShape && entry.sizeX == shape.sizeX &&
               entry.extra == shape.extra;
    }
    return entry.Equals(shape);
}

// The D code for a shape without one: the last collected entry of that shape.
int32_t DCodeOfShape(const ApertureShape& shape) {
    // A D code the first pass settled is preferred; the code after the loop finds or creates an
    // aperture for a shape that is not in the list.
    for (auto it = gNetApertureList.rbegin(); it != gNetApertureList.rend(); ++it) {
        if (IsCollectedShape(it->shape, shape)) return it->dcode;
    }
    int slot = kPolygonSlot;
    const int firstFree = std::min(gOptions.gNewElementDCode() + 1, 9999);
    if (!FindOrCreateAperture(&slot, &shape, kFindFromElseNextFree, firstFree, false))
        AbortWork(-1);
    const ApertureSlot* s = ApertureSlotOf(slot);
    return s != nullptr ? s->dcode : 0;
}

void InsertNetElement(int kind, int access, int32_t dcode, ApertureShape& shape,
                      const Segment& geometry, const NetName& net, bool midpoint) {
    // The layer comes first because it may still need preparing, and the insertion block is chosen
    // by layer, kind and aperture slot together. With a nonzero dcode the shape is not looked at.
    UseLayer(access);
    gRead->kind = kind;
    if (dcode == 0) {
        PrepareShape(shape);
        dcode = DCodeOfShape(shape);
    }
    ApertureSlot* slot = FindDCode(dcode);
    // Follows the transcode links to the final aperture. The counter ends the walk if the links
    // form a ring.
    for (int guard = 0; slot != nullptr && slot->transcodeLink != nullptr && guard < kMaxDCodes;
         ++guard) {
        slot = slot->transcodeLink;
    }
    if (slot == nullptr) BadRecord();
    const uint32_t index = static_cast<uint32_t>(ApertureSlotIndex(slot));
    SelectInsertionBlock(gRead->layer, kind, index);
    bool inserted = false;
    if (kind == kPadKind) {
        inserted = AddPadNode(geometry.Start());
    } else {
        inserted = AddTraceIfNonZero(geometry);
    }
    // A trace without length adds no node, so the cursor would not be at a new element and the
    // attribute must not be written.
    if (!inserted) return;
    if (int32_t* attribute = AttributeWordOf(static_cast<uint8_t>(kind), gCursor.node)) {
        *attribute = NetAttribute(net.id, net.noConnect, midpoint);
    }
}

void AppendRecord(const Segment& s, const NetName& net, int access, bool midpoint) {
    NetRecord r;
    r.segment = s;
    // The ends are put in a fixed order, so a trace matches whichever way it was drawn.
    // AssignNetsToExistingData does the same to its keys.
    CanonicalizeSegment(r.segment);
    r.netId = net.id;
    // Just the access number is stored; the job layer is filled in after the pass, when the layer
    // comments have been read.
    r.accessSide = static_cast<uint8_t>(access);
    r.flags =
        static_cast<uint8_t>((net.noConnect ? kNetNoConnect : 0) | (midpoint ? kNetMidpoint : 0));
    gNetRecords.push_back(r);
}

// ---- Records ----------------------------------------------------------------------------------

bool ValidAccess(int64_t access) { return access >= 0 && access < kNetAccessCount; }

// Handles a point feature: a pad or drilled hole with net, access, position and size in fixed
// columns. Depending on the pass it stores a net record, collects the aperture, or inserts the
// pad. Missing or malformed coordinates, or an access out of range, stop the import.
void FeatureRecord() {
    // After a full 80-character record the next character is either the colon that opens the
    // suffix or the line feed. After a shorter one the line feed is already gone, so this is the
    // start of the next record and has to be pushed back.
    const int c = NextChar();
    if (c == ':') {
        ReadNetRecord(gRead->suffix, kSuffixLength);
        // A suffix that filled its limit has not reached the line feed, so the rest is dropped. A
        // shorter one has, and skipping then would eat the next record.
        if (gRead->suffix.size() >= kSuffixLength) SkipLine();
    } else {
        gRead->suffix.clear();
        if (c >= 32) PushBack(c);
    }
    // Tested after the suffix has been consumed, so that the next read begins on a fresh record.
    if (Column(2) == '6') return;
    std::string_view coords = FromColumn(42);
    int64_t x = 0, y = 0;
    if (coords.size() < 2 || coords[0] != 'X') BadRecord();
    // The column after each letter is the sign and the digits follow it. X-000250Y+001000 gives
    // the sign '-' with 250, then '+' with 1000, so the point is (-250, 1000) in file units.
    const char xs = coords[1];
    coords.remove_prefix(2);
    if (!IntegerAt(coords, x) || coords.size() < 2 || coords[0] != 'Y') BadRecord();
    const char ys = coords[1];
    coords.remove_prefix(2);
    if (!IntegerAt(coords, y)) BadRecord();
    if (xs == '-') x = Negate64(x);
    if (ys == '-') y = Negate64(y);
    int64_t access = 0;
    // The X in column 42, checked above, ends this number after at most two columns.
    if (!IntegerAtColumn(40, access) || !ValidAccess(access)) BadRecord();
    const Point p = ScalePoint(x, y);
    // A segment with equal ends stands for a point, the same form that pads of the job get when
    // they are looked up.
    const Segment point{p.x, p.y, p.x, p.y};
    const bool midpoint = Column(32) == 'M';
    const int mode = gRead->mode;
    NetName net;
    // The aperture pass has no use for names, so they are not interned there.
    if (mode != kCollectApertures) net = RecordNetName();
    if (mode == kCollectRecords) {
        AppendRecord(point, net, static_cast<int>(access), midpoint);
        return;
    }
    FileShape shape;
    int64_t hole = 0;
    const bool drilled = Column(33) == 'D' && IntegerAtColumn(34, hole) && hole > 0;
    if (drilled) {
        SetSizes(shape.shape, kNcToolShape,
                 static_cast<int32_t>(std::min<int64_t>(hole, kMaxApertureSize)), 0);
        shape.shape.extra = Column(38) == 'U' ? kToolNonPlated : kToolPlated;
    } else {
        ReadFeatureSize(shape.shape);
    }
    int32_t dcode = 0;
    const std::string& suffix = gRead->suffix;
    // The suffix is a letter, a number, a shape letter and colons: D25:R: gives number 25 and
    // shape letter R. A first letter T makes the number a tool; any other makes it a D code.
    if (suffix.size() > 1) {
        std::string_view text = std::string_view(suffix).substr(1);
        int64_t number = 0;
        if (!IntegerAt(text, number) || text.size() < 3 || text[0] != ':' || text[2] != ':')
            BadRecord();
        const char letter = text[1];
        if (suffix[0] == 'T') {
            if (number < 1 || number > kToolCount) BadRecord();
            // Saved first because SetSizes rebuilds the shape. A drilled feature keeps its
            // plating; a shape that was no hole gets an unset one.
            const int32_t code = shape.shape.type == kNcToolShape ? shape.shape.extra : kToolUnset;
            SetSizes(shape.shape, kNcToolShape, shape.shape.sizeX, static_cast<int32_t>(number));
            shape.shape.extra = code;
        } else if (shape.shape.type != kCustomShape) {
            // A shape turned by an odd angle does not come here: it keeps dcode 0 and is matched
            // by its geometry.
            if (number < INT32_MIN || number > INT32_MAX) BadRecord();
            dcode = static_cast<int32_t>(number);
            // The shape letter and code are checked in the aperture pass, which sees the same
            // records before any element is inserted.
            if (mode == kCollectApertures) {
                const int type = ShapeTypeFromLetter(letter);
                if (type < 0 || !IsValidDCodeNumber(dcode) ||
                    !shape.shape.SetType(static_cast<uint8_t>(type))) {
                    BadRecord();
                }
            }
        }
    }
    if (mode == kCollectApertures) {
        CollectAperture(dcode, shape.shape);
    } else {
        InsertNetElement(kPadKind, static_cast<int>(access), dcode, shape.shape, point, net,
                         midpoint);
    }
    // A drilled feature can also carry a land: a second pad at the same point and with the same
    // net, sized by the feature columns and found by shape, not by the record's D code.
    if (gRead->alsoLands && drilled) {
        FileShape land;
        ReadFeatureSize(land.shape);
        // No size was given, so the hole has no land.
        if (land.shape.type == kUndefinedShape) return;
        if (mode == kCollectApertures) {
            CollectAperture(0, land.shape);
        } else {
            InsertNetElement(kPadKind, static_cast<int>(access), 0, land.shape, point, net,
                             midpoint);
        }
    }
}

// Vertices from text: X and/or Y each with a number; '*' starts a new path.
void ReadVertices(std::string_view text, const NetName& net, int access, ApertureShape& shape) {
    // The first vertex of a path only sets the position; each later one makes a segment from the
    // one before. X100Y200 X300 Y400 gives (100,200) to (300,200), then on to (300,400), because a
    // missing coordinate keeps its last value.
    for (;;) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        if (text.empty()) return;
        if (text.front() == '*') {
            gRead->pathStarted = false;
            text.remove_prefix(1);
            continue;
        }
        Point v = gRead->vertex;
        bool any = false;
        int64_t n = 0;
        if (!text.empty() && text.front() == 'X') {
            std::string_view rest = text.substr(1);
            // Text that is not a vertex ends the line without an error. The stored vertex is
            // untouched, as v is a copy.
            if (!IntegerAt(rest, n)) return;
            v.x = ScaleValue(n);
            text = rest;
            any = true;
        }
        if (!text.empty() && text.front() == 'Y') {
            std::string_view rest = text.substr(1);
            if (!IntegerAt(rest, n)) return;
            v.y = ScaleValue(n);
            text = rest;
            any = true;
        }
        if (!any) return;
        if (gRead->pathStarted) {
            const Segment s{gRead->vertex.x, gRead->vertex.y, v.x, v.y};
            // Net records are kept even without length; for insertion such a segment is dropped.
            if (gRead->mode == kCollectRecords) {
                AppendRecord(s, net, access, false);
            } else if (s.HasLength()) {
                InsertNetElement(kTraceKind, access, gRead->pathDCode, shape, s, net, false);
            }
        }
        // The position outlives this call, so a continuation record goes on from the last vertex
        // of the record before it.
        gRead->vertex = v;
        gRead->pathStarted = true;
    }
}

// The net, layer and width that a conductor's first record sets and its continuation records use.
struct ConductorPath {
    NetName net;
    int access = 1;
    FileShape shape;
};
// Null until a first record is met in the current pass; continuation records before that are
// ignored.
ConductorPath* gPath = nullptr;

// A 3 in column 1 starts a conductor with net, layer, width and first vertices; other records of
// this kind just add vertices from column 4. The aperture pass stops after the width.
void ConductorRecord() {
    const int mode = gRead->mode;
    if (Column(1) == '3') {
        // Static so that it outlasts this call, as gPath is used by later records.
        static ConductorPath path;
        gPath = &path;
        if (mode != kCollectApertures) {
            path.net = RecordNetName();
            int64_t layer = 0;
            if (Column(19) != 'L' || !IntegerAtColumn(20, layer) || !IsValidLayerNumber(layer))
                BadRecord();
            path.access = static_cast<int>(layer);
        }
        // Parsing the width consumes its text, so what remains is the vertex list for
        // ReadVertices.
        std::string_view text = FromColumn(23);
        int64_t x = 0, y = 0;
        bool haveX = false, haveY = false;
        if (!text.empty() && text.front() == 'X') {
            text.remove_prefix(1);
            haveX = IntegerAt(text, x);
        }
        if (!text.empty() && text.front() == 'Y') {
            text.remove_prefix(1);
            haveY = IntegerAt(text, y);
        }
        if (!haveX && !haveY) BadRecord();
        // A lone Y is used for both sides and gives a square, while a lone X gives a round line:
        // X100 is round, X100Y100 square and X100Y50 a rectangle.
        if (!haveX) x = y;
        const int32_t sx =
            static_cast<int32_t>(std::clamp<int64_t>(std::llabs(x), 0, kMaxApertureSize));
        const int32_t sy =
            static_cast<int32_t>(std::clamp<int64_t>(std::llabs(y), 0, kMaxApertureSize));
        if (!haveY || sy == 0 || sx == sy) {
            SetSizes(path.shape.shape, haveY && sy != 0 ? kSquareShape : kRoundShape, sx, 0);
        } else {
            SetSizes(path.shape.shape, kRectangleShape, sx, sy);
        }
        if (mode == kCollectApertures) {
            CollectAperture(0, path.shape.shape);
            return;
        }
        PrepareShape(path.shape.shape);
        gRead->pathStarted = false;
        // Looked up once for the whole path; each of its traces then uses this code.
        gRead->pathDCode = mode == kInsertElements ? DCodeOfShape(path.shape.shape) : 0;
        ReadVertices(text, path.net, path.access, path.shape.shape);
        return;
    }
    if (mode == kCollectApertures || gPath == nullptr) return;
    ReadVertices(FromColumn(4), gPath->net, gPath->access, gPath->shape.shape);
}

// "C Layer n TYPE x PATH" or "C Primary TYPE x PATH".
void LayerComment() {
    const std::vector<std::string_view> tokens = platform::SplitWords(FromColumn(2), 5);
    if (tokens.empty()) return;
    // The word Primary stands for access 0; Layer is followed by its number.
    int64_t access = 0;
    std::size_t next = 1;
    if (tokens[0] == "Layer") {
        if (tokens.size() < 2 || !platform::ParseInt(tokens[1], access) ||
            !IsValidLayerNumber(access))
            return;
        // Layer has its number as an extra word, so the type is word 2 and the path word 4,
        // against 1 and 3 for Primary. The word between type and path is not used.
        next = 2;
    } else if (tokens[0] != "Primary") {
        return;
    }
    if (tokens.size() < next + 3) return;
    const std::string type(tokens[next]);
    const std::string path(tokens[next + 2]);
    const std::string fileName(platform::FileNameOf(platform::WithSlashes(path)));
    // When nets go onto an existing job, the comment tells which job layer an access number means:
    // the one whose file name matches, ignoring case and folders. With equal names the highest
    // layer wins, as the search runs downwards.
    if (!gNetIntoLayers) {
        if (tokens[0] != "Layer") return;
        for (int layer = kHighestLayerNumber; layer >= 1; --layer) {
            const std::string name(
                platform::FileNameOf(platform::WithSlashes(gLayerTable[layer].name)));
            if (!name.empty() && platform::EqualsNoCase(name, fileName)) {
                gNetLayerMap[static_cast<std::size_t>(access)] = static_cast<int8_t>(layer);
                return;
            }
        }
        return;
    }
    const int layer = gNetLayerMap[static_cast<std::size_t>(access)];
    if (!IsDataLayer(layer)) return;
    // The layer takes the file's name if its type code was accepted.
    if (SetLayerTypeByCode(gLayerTable[layer], type.c_str()))
        SetLayerName(gLayerTable[layer], fileName.c_str());
}

// Reads a pad or trace packed into a comment. GND:1:25:R:X100Y200:X300Y200:10:0 is net GND on
// access 1 with D code 25, shape letter R, two points and sizes 10 and 0. Text that does not fit
// this pattern is passed over as an ordinary comment; a bad layer or tool number in text that does
// fit is an error.
void TaggedComment(bool trace) {
    std::string_view text = FromColumn(4);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return;
    const std::string_view name = text.substr(0, colon);
    text.remove_prefix(colon + 1);
    // In order: access, D code, start x and y, end x and y, and the two sizes.
    int64_t values[8] = {};
    char letter = 0;
    // access:dcode:letter:X..Y..[:X..Y..]:sx:sy
    auto number = [&](int64_t& out) {
        if (!IntegerAt(text, out)) return false;
        if (!text.empty() && text.front() == ':') text.remove_prefix(1);
        return true;
    };
    auto point = [&](int64_t& x, int64_t& y) {
        if (text.empty() || text.front() != 'X') return false;
        text.remove_prefix(1);
        if (!IntegerAt(text, x) || text.empty() || text.front() != 'Y') return false;
        text.remove_prefix(1);
        if (!IntegerAt(text, y)) return false;
        if (!text.empty() && text.front() == ':') text.remove_prefix(1);
        return true;
    };
    if (!number(values[0]) || !number(values[1]) || text.size() < 2 || text[1] != ':') return;
    letter = text[0];
    text.remove_prefix(2);
    if (!point(values[2], values[3])) return;
    if (trace && !point(values[4], values[5])) return;
    // Without a second point the end equals the start, which makes the segment a point.
    if (!trace) {
        values[4] = values[2];
        values[5] = values[3];
    }
    if (!number(values[6]) || !number(values[7])) return;
    const int mode = gRead->mode;
    NetName net;
    if (mode != kCollectApertures) {
        net = ParseNetName(name);
        if (!IsValidLayerNumber(values[0])) BadRecord();
    }
    const Point a = ScalePoint(values[2], values[3]);
    const Point b = ScalePoint(values[4], values[5]);
    const Segment s{a.x, a.y, b.x, b.y};
    const int access = static_cast<int>(std::clamp<int64_t>(values[0], 0, kNetAccessCount - 1));
    if (mode == kCollectRecords) {
        AppendRecord(s, net, access, false);
        return;
    }
    FileShape shape;
    int32_t dcode = 0;
    auto size = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(std::llabs(v), 0, kMaxApertureSize));
    };
    // Codes above 9999 are tools, counted from there: 10000 is tool 1.
    if (values[1] > 9999) {
        if (values[1] - 9999 > kToolCount) BadRecord();
        SetSizes(shape.shape, kNcToolShape, size(values[6]),
                 static_cast<int32_t>(values[1] - 9999));
        shape.shape.extra = kToolUnset;
    } else {
        dcode = static_cast<int32_t>(std::max<int64_t>(values[1], INT32_MIN));
        const int type = ShapeTypeFromLetter(letter);
        if (mode == kCollectApertures && (type < 0 || !IsValidDCodeNumber(dcode))) BadRecord();
        SetSizes(shape.shape, static_cast<uint8_t>(type < 0 ? kRoundShape : type), size(values[6]),
                 size(values[7]));
    }
    if (mode == kCollectApertures) {
        CollectAperture(dcode, shape.shape);
        return;
    }
    // A code of 0 sends the element through the search by shape; tools, which carry no D code,
    // take this way.
    if (!IsValidDCodeNumber(dcode)) dcode = 0;
    // A trace without length is inserted as a pad, since as a trace it would not be added at all.
    InsertNetElement(trace && s.HasLength() ? kTraceKind : kPadKind, access, dcode, shape.shape, s,
                     net, false);
}

void CommentRecord() {
    // A comment that fills all 80 columns may have more text on its line, which is skipped. If the
    // next character is one that can open a record it is kept, so files whose records follow each
    // other without line feeds still read correctly.
    if (gRead->record.size() >= kRecordLength) {
        const int c = NextChar();
        if (c == '3' || c == '9' || c == 'C' || c == 'P') {
            PushBack(c);
        } else if (c >= 0 && c != '\n') {
            SkipLine();
        }
    }
    if (Column(2) == ' ' && gRead->layerComments) {
        LayerComment();
    } else if (Column(2) == '$' && Column(3) == 'T' && gRead->traceComments) {
        TaggedComment(true);
    } else if (Column(2) == '$' && Column(3) == 'V') {
        TaggedComment(false);
    }
}

void ParameterRecord() {
    const std::string_view text = FromColumn(4);
    if (platform::StartsWithNoCase(text, "NNAME") && gRead->aliases != nullptr) {
        std::string_view body = FromColumn(9);
        // Without a blank the rest of the record is the alias, as substr stops at the end.
        const std::size_t blank = body.find(' ');
        const std::string alias(body.substr(0, blank));
        if (alias.empty()) return;
        for (const AliasEntry& e : *gRead->aliases) {
            // The first long name given for an alias stays.
            if (e.alias == alias) return;
        }
        // The long name takes columns 15 to 72, at most 58 characters, less its trailing blanks.
        std::string longName(FromColumn(15).substr(0, 72 - 15 + 1));
        while (!longName.empty() && longName.back() == ' ') longName.pop_back();
        gRead->aliases->push_back({alias, longName});
        return;
    }
    if (platform::StartsWithNoCase(text, "UNITS")) {
        const std::string_view unit = FromColumn(10);
        // S selects metric with radian angles, CUST 1 metric with degrees and CUST 2 inch with
        // radians; anything else means inch with degrees. The change applies to the records that
        // follow.
        if (!unit.empty() && unit.front() == 'S') {
            SetNetUnits(true, true);
        } else {
            SetNetUnits(platform::StartsWithNoCase(unit, "CUST 1"),
                        platform::StartsWithNoCase(unit, "CUST 2"));
        }
    }
}

void ReportProgress() {
    // Progress covers all passes together, and this is also where the user's abort is polled, so
    // it takes effect when the timer next comes due.
    const long long position = CodedChannelOffset();
    const long long whole = gRead->length * gRead->progressScale;
    const long long done = position + gRead->length * gRead->progressBase;
    const int percent = whole > 0 ? static_cast<int>(done * 100 / whole) : 0;
    ShowProgressStatus("Reading net file '%s' (%d%%)", gRead->displayName.c_str(), percent);
    CheckUserAbort();
}

void ParseNetlistPass(int mode, int progressBase, int progressScale, bool traceComments,
                      std::vector<AliasEntry>* aliases, bool layerComments) {
    NetRead& r = *gRead;
    r.mode = mode;
    r.progressBase = progressBase;
    r.progressScale = progressScale;
    r.traceComments = traceComments;
    r.aliases = aliases;
    r.layerComments = layerComments;
    r.recordNumber = 0;
    // A character left over from the end of the pass before would otherwise come ahead of the
    // rewound file.
    r.pushedBack.Clear();
    r.pathStarted = false;
    // Keeps a continuation record from joining a path of the pass before.
    gPath = nullptr;
    ReportProgress();
    while (ReadNetRecord(r.record, kRecordLength)) {
        ++r.recordNumber;
        if (ProgressTimerDue()) ReportProgress();
        const char first = Column(1);
        const char third = Column(3);
        switch (first) {
            case '\0':
            case ' ':
            // These records are passed over. A 9 does not stop the pass, which runs to the end of
            // the file.
            case '9':
                break;
            case '0':
            case '3':
                // Column 3 tells the record kinds apart: 7 is a feature and 8 a conductor; others
                // starting with 0 or 3 are ignored.
                if (third == '7') {
                    FeatureRecord();
                } else if (third == '8') {
                    ConductorRecord();
                }
                break;
            case 'C':
                CommentRecord();
                break;
            case 'P':
                ParameterRecord();
                break;
            default:
                FailRecord("Unsupported operation code");
        }
    }
}

bool RecordLess(const NetRecord& a, const NetRecord& b) {
    // Geometry comes before layer, so records at one place sit together. The net is not compared,
    // so among records with equal geometry and layer it is unspecified which one a search finds.
    return std::tie(a.segment.x1, a.segment.y1, a.segment.x2, a.segment.y2, a.layer) <
           std::tie(b.segment.x1, b.segment.y1, b.segment.x2, b.segment.y2, b.layer);
}

// The net of each pad and trace of the job from the record of the same geometry.
void AssignNetsToExistingData() {
    // Looks up each pad and trace of both banks by binary search, so gNetRecords must already be
    // sorted with RecordLess and have its layers filled in.
    for (int bank = kUnselectedBank; bank <= kSelectedBank; ++bank) {
        for (int layer = kHighestLayerNumber; layer >= 1; --layer) {
            for (ElementBlock* block = gBanks[bank][layer]; block != nullptr; block = block->next) {
                if (block->kind != kPadKind && block->kind != kTraceKind) continue;
                for (void* node = block->first; node != nullptr;
                     node = NextNode(block->kind, node)) {
                    NetRecord key;
                    key.segment = block->kind == kPadKind ? Segment{static_cast<PadNode*>(node)->x,
                                                                    static_cast<PadNode*>(node)->y,
                                                                    static_cast<PadNode*>(node)->x,
                                                                    static_cast<PadNode*>(node)->y}
                                                          : static_cast<TraceNode*>(node)->segment;
                    CanonicalizeSegment(key.segment);
                    // Plays no part in the search, as RecordLess does not compare nets.
                    key.netId = kNetSearchKeyId;
                    key.layer = static_cast<uint8_t>(layer);
                    auto found =
                        std::lower_bound(gNetRecords.begin(), gNetRecords.end(), key, RecordLess);
                    // lower_bound gives the first record not less than the key; it is a match if
                    // the key is not less than it either.
                    if (found == gNetRecords.end() || RecordLess(key, *found)) {
                        // Nothing on this very layer, so a record on layer 0 is tried. The map
                        // starts as the identity in this mode, so those come from access 0 and
                        // serve elements on any layer.
                        key.layer = 0;
                        found = std::lower_bound(gNetRecords.begin(), gNetRecords.end(), key,
                                                 RecordLess);
                        // An element without a matching record keeps the attribute it has.
                        if (found == gNetRecords.end() || RecordLess(key, *found)) continue;
                    }
                    *AttributeWordOf(block->kind, node) =
                        NetAttribute(found->netId, (found->flags & kNetNoConnect) != 0,
                                     (found->flags & kNetMidpoint) != 0);
                }
            }
        }
    }
}

void ApplyAliases(const std::vector<AliasEntry>& aliases) {
    for (const AliasEntry& e : aliases) {
        // Net fields that use an alias hold NNAME and the alias, so that text is the name they
        // were interned under. The long name is given to the same id, which leaves the attributes
        // already written correct.
        std::string key = "NNAME" + e.alias;
        while (!key.empty() && key.back() == ' ') key.pop_back();
        NetId id = 0;
        // Aliases that no net used, or that have no long name, are skipped.
        if (e.longName.empty() || !gNetNames.Lookup(key, &id)) continue;
        gNetNames.Remove(key);
        gNetNames.Assign(e.longName, id);
    }
}

void FreeApertureList() {
    for (NetApertureEntry& e : gNetApertureList) ReleaseShapeData(&e.shape);
    gNetApertureList.clear();
}

}  // namespace

void ResetNetlistReaderState() {
    gNetLayerMap.fill(0);
    gNetLayerSeen.fill(0);
    gNetIntoLayers = 0;
    gNetMetric = 0;
    gNetRadianAngles = 0;
    gNetRecords.clear();
    FreeApertureList();
}

void SetNetUnits(bool metric, bool radianAngles) {
    gNetMetric = metric ? 1 : 0;
    gNetRadianAngles = radianAngles ? 1 : 0;
    SetUnitConversion(false, metric);
    // The numerator and the factor describe the same scale, so both must change together; this
    // file converts with the factor.
    gUnitScale.numerator = ClampToInt32(int64_t{gUnitScale.numerator} * 100);
    gUnitScale.factor *= 100.0;
}

int32_t NetAttribute(NetId id, bool noConnect, bool midpoint) {
    // Bit 0 is set for anything but a midpoint, and 0x20 for a no-connect or for net 0. An
    // ordinary point without a net gets 0x21, a midpoint on a real net 0.
    uint32_t flags = midpoint ? 0u : 1u;
    if (noConnect || id == 0) flags |= 0x20u;
    return MakeNetAttribute(id, flags);
}

// Runs a whole import and returns whether it finished. With intoLayers the file becomes new
// elements from firstLayer upwards; otherwise its nets go onto the elements already in the job.
// The cleanup at the end is reached on success, on failure and when the file does not open.
bool ImportNetlist(const char* path, const char* displayName, bool intoLayers, int firstLayer,
                   bool alsoLands) {
    if (path == nullptr) return false;
    Shell().SetWaitCursor(true);
    SetAppBusy(true);
    NetRead read;
    read.displayName = displayName != nullptr ? displayName : path;
    read.alsoLands = alsoLands;
    gRead = &read;
    gNetIntoLayers = intoLayers ? 1 : 0;
    CurrentInputFileName(read.displayName.c_str());
    int offset = 0;
    if (intoLayers) {
        firstLayer = std::clamp(firstLayer, 1, kHighestLayerNumber);
        RaiseHighestImportLayer(firstLayer);
        // Access 0 lands on firstLayer and the others follow: with firstLayer 3, access 1 goes to
        // layer 4. Without import into layers the offset is 0.
        offset = firstLayer;
    }
    for (int a = 0; a < kNetAccessCount; ++a)
        gNetLayerMap[static_cast<std::size_t>(a)] =
            static_cast<int8_t>(std::min(a + offset, kHighestLayerNumber));
    gNetLayerSeen.fill(0);
    FreeApertureList();
    gNetRecords.clear();
    std::vector<AliasEntry> aliases;
    bool ok = false;
    const std::string file = platform::MakeAbsolutePath(path);
    // An empty file counts as a failure, which also keeps the length used for progress above zero.
    if (OpenCodedChannel(file.c_str(), "rb", kAsciiCode, false) &&
        (read.length = platform::FileLengthOf(file)) > 0) {
        StartProgressTimer(kProgressSeconds);
        // The job's own units apply until the file has a UNITS record.
        SetNetUnits(gMetricUnits != 0, false);
        const auto run = [&] {
            if (intoLayers) {
                gLayerDataAnswer = -1;
                gInsertionBank = kUnselectedBank;
                ClearAllApertureFlags();
                ParseNetlistPass(kCollectApertures, 0, 2, true, &aliases, true);
                // The order matters: the file is rewound for the second pass, and the apertures
                // must have their D codes and tools before it looks them up.
                SeekCodedChannel(0);
                DefineCollectedApertures();
                gCurrentElement.Reset();
                gCurrentElement.layer = static_cast<uint32_t>(-1);
                // Aliases and layer comments were dealt with in the first pass, so both are
                // switched off here.
                ParseNetlistPass(kInsertElements, 1, 2, true, nullptr, false);
                int lowest = 0, highest = 0;
                for (int layer = 1; layer <= kHighestLayerNumber; ++layer) {
                    if (!gNetLayerSeen[static_cast<std::size_t>(layer)]) continue;
                    if (lowest == 0) lowest = layer;
                    highest = layer;
                }
                // The board layer is the access number again. Gaps are numbered too: with offset 3
                // and elements on layers 4 and 6, layers 4 to 6 become 1 to 3. If no layer was
                // used, lowest is 0 and the loop does not run.
                for (int layer = lowest; layer >= 1 && layer <= highest; ++layer) {
                    gLayerTable[layer].boardLayer = static_cast<uint8_t>(layer - offset);
                    if (layer == offset) MarkLayerAsDrill(layer);
                }
                if (highest > 0) gDestinationLayer = std::min(highest + 1, kHighestLayerNumber);
            } else {
                gNetRecords.reserve(50000);
                ParseNetlistPass(kCollectRecords, 0, 1, true, &aliases, true);
                if (gNetRecords.empty()) {
                    ReportError(67);
                    AbortWork(-1);
                }
                ShowStatus("Sorting");
                // Done once the whole file is read, because a layer comment may come after records
                // that depend on it. Sorting uses this field, so it has to be filled first.
                for (NetRecord& rec : gNetRecords)
                    rec.layer = static_cast<uint8_t>(gNetLayerMap[rec.accessSide]);
                std::sort(gNetRecords.begin(), gNetRecords.end(), RecordLess);
                AssignNetsToExistingData();
                // Swapping with an empty vector gives the memory back, which clear() would not do.
                std::vector<NetRecord>().swap(gNetRecords);
            }
        };
        // The inner guard's errors are reported here and passed on as -1, so the outer check does
        // not report them a second time.
        int code = GuardWork([&] {
            const int inner = GuardAbort(run);
            if (inner != 0) {
                ReportError(inner);
                AbortWork(-1);
            }
        });
        if (code != 0 && code != -1) ReportError(code);
        ok = code == 0;
        if (ok) {
            // Waits for the end because net fields may use an alias before or after it is defined.
            ApplyAliases(aliases);
            if (intoLayers) ShowStatus("Net data imported from '%s'", read.displayName.c_str());
            gNetNamesChanged = 1;
            gRedrawPending = 1;
            NoteDataChange();
        }
    }
    CloseCodedChannel();
    FreeApertureList();
    // read is about to go out of scope, so the pointer must not outlive it.
    gRead = nullptr;
    SetAppBusy(false);
    Shell().SetWaitCursor(false);
    return ok;
}

}  // namespace formats

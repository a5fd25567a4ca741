// The records of a job file before its element section.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/apertures/tool_table.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/job/job_file.h"
#include "formats/job/job_file_hooks.h"
#include "formats/job/job_file_io.h"
#include "formats/job/unit_conversion.h"
#include "formats/nets/net_names.h"
#include "formats/reader_abort.h"

namespace formats {

using engine::gOptions;
using engine::Point;
using engine::Segment;

namespace {

// Coordinates and lengths of the file are scaled (not high resolution).
bool gReadScaling = true;
// Coordinates and lengths are written in hundredths.
bool gWriteScaling = true;

// The stretches of the options record that record 3 copies, in file order.
struct OptionStretch {
    // An offset into the options record, not into the body of record 3; the place in the body
    // follows from the lengths of the stretches before it.
    std::size_t offset;
    std::size_t length;
};
// The order is the file layout and must not be sorted. From body byte 28 the stretches start at
// 28, 32, 44, 47, 87 and 111 and end before 123, so the option at 212 lies at body byte 47 + 12 =
// 59.
constexpr OptionStretch kSettingsStretches[] = {{96, 4},   {116, 12}, {112, 3},
                                                {200, 40}, {36, 24},  {60, 12}};
// Lengths and points inside those stretches.
constexpr std::size_t kSettingsLengths[] = {96, 212, 216, 40, 44, 64};
// Covers x at 204 and y at 208, which is why the list of single lengths goes on at 212.
constexpr std::size_t kSettingsPoint = 204;

// The record holds options bytes 132 to 183. The first ten int32 fields, 132 to 168, are lengths
// and get scaled; the 12 bytes from 172 on are copied as they are.
constexpr std::size_t kDimensionsOffset = 132;
constexpr std::size_t kDimensionsLength = 52;
constexpr int kDimensionsLengthCount = 10;
// Bytes 72 to 83: the lengths at 72 and 76 are scaled, the last four bytes are not.
constexpr std::size_t kSettingsBOffset = 72;
constexpr std::size_t kSettingsBLength = 12;

// Fixed body sizes of the records this reader takes; 0 for records without one.
uint32_t FixedBodySize(int tag) {
    switch (tag) {
        case kJobResolutionTag:
            return 1;
        case kJobHighResolutionTag:
            return 4;
        case kJobLayerTableTag:
            return 100 * kJobLayerEntrySize;
        case kJobSettingsTag:
            return kJobSettingsRecordSize;
        case kJobToolTypesTag:
            return 256;
        case kJobMarkTag:
            return 8;
        case kJobLayersTag:
            return 3;
        case kJobSpareValuesTag:
            return 8;
        case kJobViewTag:
            return 24;
        case kJobDimensionsTag:
            return kDimensionsLength;
        case kJobInterpretTag:
            return 16;
        case kJobSettingsBTag:
            return kSettingsBLength;
        case kJobNetBlockTag:
            return 64;
        case kJobWorkspaceTag:
            return 16;
        case kJobImportLayerTag:
            return 4;
        // ReadLoadRecord takes 0 as a tag to skip by its length word. In a file without length
        // words the end of such a record cannot be found, so the read aborts there.
        default:
            return 0;
    }
}

// ---- Scaling of values read and written ----------------------------------------------

void ReadLength(int32_t& v) {
    // Lengths go by gReadScaling while points go by the installed transform. Whoever changes one
    // must change the other, or lengths and coordinates of one file would come in at different
    // scales.
    if (gReadScaling) engine::ScaleByUnitScale(&v);
}
void ReadPoint(Point& p) { engine::gPointTransform(p); }

// Works on a copy, so the live value stays unscaled: 12300 in the job is written as 123 in
// hundredths and as 12300 in high resolution.
int32_t WrittenLength(int32_t v) {
    if (gWriteScaling) engine::ScaleByUnitScale(&v);
    return v;
}
// The transform set by SetJobCoordinateWriters decides the scale; with none installed the point is
// written as it is.
Point WrittenPoint(Point p) {
    engine::gPointTransform(p);
    return p;
}
Segment WrittenBox(Segment s) {
    s.TransformBox();
    return s;
}

// Two int32 fields, x at byte 0 and y at byte 4. PutPoint writes the same layout.
Point GetPoint(const uint8_t* p) { return Point{GetJobI32(p), GetJobI32(p + 4)}; }
void PutPoint(uint8_t* p, const Point& v) {
    PutJobI32(p, v.x);
    PutJobI32(p + 4, v.y);
}
// Corner order x1, y1, x2, y2, four bytes each; PutBox has to keep the same order.
Segment GetBox(const uint8_t* p) {
    return Segment{GetJobI32(p), GetJobI32(p + 4), GetJobI32(p + 8), GetJobI32(p + 12)};
}
void PutBox(uint8_t* p, const Segment& s) {
    PutJobI32(p, s.x1);
    PutJobI32(p + 4, s.y1);
    PutJobI32(p + 8, s.x2);
    PutJobI32(p + 12, s.y2);
}

bool IsBoxInRange(const Segment& s) {
    return engine::IsCoordinateInRange(s.x1) && engine::IsCoordinateInRange(s.y1) &&
           engine::IsCoordinateInRange(s.x2) && engine::IsCoordinateInRange(s.y2);
}

// A box of the file, scaled and normalised; false when it leaves the coordinate range.
bool ReadBox(const uint8_t* p, Segment& out) {
    Segment s = GetBox(p);
    // The range is tested after scaling, since a box that fits in hundredths can leave the range
    // once multiplied by 100. On failure out is not touched, so the caller's earlier box survives.
    s.TransformBox();
    if (!IsBoxInRange(s)) return false;
    out = s;
    return true;
}

// Options lengths at the offsets, scaled in place.
void ReadOptionLengths(std::initializer_list<std::size_t> offsets) {
    // Scales the stored value itself, so it must run exactly once after the bytes were copied in;
    // a second run would turn 5 into 500 and then 50000.
    for (std::size_t offset : offsets) {
        int32_t v = gOptions.At<int32_t>(offset);
        ReadLength(v);
        gOptions.At<int32_t>(offset) = v;
    }
}

void ReadOptionPoint(std::size_t offset) {
    // The two coordinates are transformed as one point and written back to offset and offset + 4.
    Point p{gOptions.At<int32_t>(offset), gOptions.At<int32_t>(offset + 4)};
    ReadPoint(p);
    gOptions.At<int32_t>(offset) = p.x;
    gOptions.At<int32_t>(offset + 4) = p.y;
}

// Copies raw bytes without scaling. Lengths and points among them are in file units until
// ReadOptionLengths or ReadOptionPoint has run.
void CopyIntoOptions(std::size_t offset, const uint8_t* bytes, std::size_t length) {
    auto target = gOptions.Stretch(offset, length);
    std::copy(bytes, bytes + length, target.begin());
}

// The options bytes of [offset, offset + length) as written: a copy with the
// lengths (and points) inside it scaled.
std::vector<uint8_t> WrittenOptionBytes(std::size_t offset, std::size_t length,
                                        std::initializer_list<std::size_t> lengths,
                                        std::initializer_list<std::size_t> points) {
    const auto source = gOptions.Stretch(offset, length);
    std::vector<uint8_t> bytes(source.begin(), source.end());
    // The lists give offsets in the options record, so the start of the stretch is taken off: 212
    // in the stretch at 200 is byte 12 of the copy. Each offset needs its 4 bytes, or 8 for a
    // point, inside the stretch. gOptions itself is not changed.
    for (std::size_t at : lengths) {
        PutJobI32(bytes.data() + (at - offset),
                  WrittenLength(GetJobI32(bytes.data() + (at - offset))));
    }
    for (std::size_t at : points) {
        PutPoint(bytes.data() + (at - offset),
                 WrittenPoint(GetPoint(bytes.data() + (at - offset))));
    }
    return bytes;
}

// ---- Record bodies read ------------------------------------------------------------------

void ReadLayerEntry(const uint8_t* entry, int layer) {
    engine::LayerRecord& record = engine::LayerRecordOf(layer);
    const char* name = reinterpret_cast<const char*>(entry);
    // The search stops one byte short of the field, so a name without a NUL ends there too.
    const std::size_t length = strnlen(name, kJobLayerNameField - 1);
    record.name = JobLayerNameFromFile(std::string(name, length), gJobFilePath.c_str());
    // A colour or type outside its table is dropped and the layer keeps the one it had; flags and
    // board layer are taken as they come.
    if (engine::IsLayerColourIndex(entry[31])) record.colour = entry[31];
    record.flags = entry[32];
    record.boardLayer = entry[33];
    if (engine::IsLayerTypeIndex(entry[34])) record.type = entry[34];
}

void ReadLongName(const std::vector<uint8_t>& body) {
    // Byte 0 is not used, byte 1 is the layer and the name starts at byte 2, so the shortest body
    // is 3 bytes with an empty name. A layer number out of range drops the name without ending the
    // load.
    if (body.size() < 3) AbortOperation(kJobInvalidError);
    const int layer = body[1];
    if (!engine::IsLayerIndex(layer)) return;
    const char* name = reinterpret_cast<const char*>(body.data() + 2);
    const std::size_t length = strnlen(name, body.size() - 2);
    // Replaces the cut name from the layer table, so this record has to follow the table in the
    // file.
    engine::LayerRecordOf(layer).name =
        JobLayerNameFromFile(std::string(name, length), gJobFilePath.c_str());
}

void ReadSettings(const uint8_t* body) {
    // The unit index is stored and checked before ConvertExistingData, which is to see the new
    // unit system.
    gOptions.gUnitIndex() = static_cast<int8_t>(body[0]);
    engine::CheckProgramOptionRanges(gOptions);
    ConvertExistingData(false);
    // The scale of the file is set again after the conversion, so that the frame, grid and options
    // below are read with it and not with whatever the conversion left behind.
    if (gReadScaling) {
        SetJobReadScale();
    } else {
        engine::SetPointTransform(nullptr);
    }
    Segment frame;
    if (ReadBox(body + 1, frame)) engine::gFrame = frame;
    // Grid x is at body byte 17 and y at 21. Each is checked after scaling and by itself, so a bad
    // x does not keep a good y from being stored.
    for (int axis = 0; axis < 2; ++axis) {
        int32_t v = GetJobI32(body + 17 + 4 * axis);
        ReadLength(v);
        if (engine::IsLengthInRange(v))
            (axis == 0 ? engine::gGridUnits.x : engine::gGridUnits.y) = v;
    }
    CopyIntoOptions(engine::option_offset::gGerberInputFormat, body + 25, 3);
    const uint8_t* p = body + 28;
    // All stretches are copied first and scaled afterwards. The closing range check must come
    // last, because it has to see scaled values.
    for (const OptionStretch& s : kSettingsStretches) {
        CopyIntoOptions(s.offset, p, s.length);
        p += s.length;
    }
    for (std::size_t offset : kSettingsLengths) ReadOptionLengths({offset});
    ReadOptionPoint(kSettingsPoint);
    engine::CheckProgramOptionRanges(gOptions);
}

void ReadInterpretRecord(const uint8_t* body) {
    gOptions.gGerberInterpretation() = body[0];
    // The margin point lies at body bytes 3 to 10 and the D code at 11 to 14; only the margin is
    // scaled.
    CopyIntoOptions(engine::option_offset::gFrameMargin, body + 3, 8);
    ReadOptionPoint(engine::option_offset::gFrameMargin);
    gOptions.gNewElementDCode() = GetJobI32(body + 11);
    engine::CheckProgramOptionRanges(gOptions);
}

void ReadDimensions(const uint8_t* body) {
    CopyIntoOptions(kDimensionsOffset, body, kDimensionsLength);
    // Goes through offsets 132, 136 and so on to 168.
    for (int i = 0; i < kDimensionsLengthCount; ++i) ReadOptionLengths({kDimensionsOffset + 4 * i});
    engine::CheckProgramOptionRanges(gOptions);
}

void ReadSettingsB(const uint8_t* body) {
    CopyIntoOptions(kSettingsBOffset, body, kSettingsBLength);
    ReadOptionLengths({72, 76});
    engine::CheckProgramOptionRanges(gOptions);
}

void ReadToolTypes(const uint8_t* body) {
    // Entry 0 and entry kToolCount are both included. A type above kToolUnset becomes kToolUnset,
    // so the table holds no value beyond it.
    for (int tool = 0; tool <= engine::kToolCount; ++tool) {
        engine::ToolTypes[tool] = body[tool] <= engine::kToolUnset
                                      ? body[tool]
                                      : static_cast<uint8_t>(engine::kToolUnset);
    }
}

void ReadLayersRecord(const uint8_t* body) {
    engine::SetCurrentLayer(body[0]);
    // Any non-zero byte is stored as 1.
    engine::gAllLayersMode = body[2] != 0 ? 1 : 0;
}

void ReadMark(const uint8_t* body) {
    Point p = GetPoint(body);
    ReadPoint(p);
    // A mark that leaves the range after scaling is ignored. A load that does not merge has
    // cleared the old mark in ReadJobRecords, so none is set then.
    if (p.IsInRange()) SetMarkedPosition(&p);
}

void ReadSpareValues(const uint8_t* body) {
    int32_t length = GetJobI32(body);
    ReadLength(length);
    // Only the first value is a length and is scaled; the second is kept as read. WriteJobSettings
    // treats the pair the same way.
    gJobSpareValues = {length, GetJobI32(body + 4)};
}

void ReadView(const uint8_t* body) {
    // Centre at bytes 0 to 7, zoom as a double at 8 to 15, cursor at 16 to 23. The view is only
    // kept in gSavedJobView here; its read member tells later code that the file had one.
    Point centre = GetPoint(body);
    ReadPoint(centre);
    Point cursor = GetPoint(body + 16);
    ReadPoint(cursor);
    gSavedJobView.centre = centre;
    gSavedJobView.zoom = engine::LoadLittleEndian<double>(body + 8);
    gSavedJobView.cursor = cursor;
    gSavedJobView.read = true;
}

void ReadWorkspace(const uint8_t* body) {
    Segment box;
    // A box outside the range leaves the present workspace, which in a load that does not merge is
    // the default.
    if (!ReadBox(body, box)) return;
    gOptions.gWorkspace().X1() = box.x1;
    gOptions.gWorkspace().Y1() = box.y1;
    gOptions.gWorkspace().X2() = box.x2;
    gOptions.gWorkspace().Y2() = box.y2;
}

// The body of a record whose length word (when the file has them) is length.
std::vector<uint8_t> ReadBody(uint32_t need, bool hasLength, uint64_t length) {
    // A body that is too short is invalid (error 95), but when the file ends inside it the
    // truncation error 100 is raised first.
    if (hasLength && length < need) {
        RequireJobBytes(length);
        AbortOperation(kJobInvalidError);
    }
    std::vector<uint8_t> body(need);
    ReadJobBytes(body.data(), need);
    // A longer body is accepted and its tail skipped: with need 24 and length 30, 24 bytes are
    // read and 6 passed over, so the next tag is found.
    if (hasLength && SkipJobBytes(length - need) != 0) AbortOperation(kJobNotJobFileError);
    return body;
}

// A record of a file without length words that holds a NUL-terminated name.
std::vector<uint8_t> ReadLongNameWithoutLength() {
    // Builds the same layout that a record with a length word has, including the closing NUL, so
    // ReadLongName serves both. The two leading bytes and the NUL make at least 3.
    std::vector<uint8_t> body(2);
    ReadJobBytes(body.data(), 2);
    for (;;) {
        const uint8_t c = ReadJobU8();
        body.push_back(c);
        if (c == 0) break;
        // Bounds the memory used when no NUL turns up.
        if (body.size() > 4096) AbortOperation(kJobInvalidError);
    }
    return body;
}

// Reads one record of a load or merging read (not tags 1, 7, 100 and 101).
void ReadLoadRecord(int tag, bool hasLength, uint64_t length) {
    if (tag == kJobOldSixBytesTag) {
        uint8_t dropped[6];
        ReadJobBytes(dropped, 6);
        return;
    }
    if (tag == kJobLongNameTag) {
        if (hasLength) {
            // Checked before ReadBody allocates length bytes, so a false length cannot ask for
            // more memory than the file has bytes left.
            RequireJobBytes(length);
            ReadLongName(ReadBody(static_cast<uint32_t>(length), true, length));
        } else {
            ReadLongName(ReadLongNameWithoutLength());
        }
        return;
    }
    if (tag == kJobNetNamesTag) {
        // Without a length word everything left in the file is the limit given to NetNamesIO.
        if (!hasLength) length = JobBytesLeft();
        RequireJobBytes(length);
        NetNamesIO(kLoadNetNames, tag, length);
        return;
    }
    const uint32_t need = FixedBodySize(tag);
    if (need == 0) {
        if (!hasLength) AbortOperation(kJobInvalidError);
        if (SkipJobBytes(length) != 0) AbortOperation(kJobNotJobFileError);
        return;
    }
    const std::vector<uint8_t> body = ReadBody(need, hasLength, length);
    const uint8_t* b = body.data();
    switch (tag) {
        case kJobResolutionTag:
            // Values above 8 are replaced by 0, the value for which WriteJobSettings writes no
            // record.
            engine::gPlotterResolution = b[0] <= 8 ? b[0] : 0;
            break;
        case kJobHighResolutionTag:
            // Bit 0 set means full resolution. Flag and transform switch together; records read
            // before this one have already been scaled as hundredths, so it has to come ahead of
            // those with coordinates.
            gReadScaling = (GetJobU32(b) & 1) == 0;
            if (gReadScaling) {
                SetJobReadScale();
            } else {
                engine::SetPointTransform(nullptr);
            }
            break;
        case kJobLayerTableTag:
            for (int layer = 0; layer < 100; ++layer)
                ReadLayerEntry(b + layer * kJobLayerEntrySize, layer);
            break;
        case kJobSettingsTag:
            ReadSettings(b);
            break;
        case kJobToolTypesTag:
            ReadToolTypes(b);
            break;
        case kJobMarkTag:
            ReadMark(b);
            break;
        case kJobLayersTag:
            ReadLayersRecord(b);
            break;
        case kJobSpareValuesTag:
            ReadSpareValues(b);
            break;
        case kJobViewTag:
            ReadView(b);
            break;
        case kJobDimensionsTag:
            ReadDimensions(b);
            break;
        case kJobInterpretTag:
            ReadInterpretRecord(b);
            break;
        case kJobSettingsBTag:
            ReadSettingsB(b);
            break;
        case kJobNetBlockTag:
            std::copy(b, b + 64, gNetBlock.begin());
            break;
        case kJobWorkspaceTag:
            ReadWorkspace(b);
            break;
        case kJobImportLayerTag:
            gHighestImportLayer = GetJobU32(b);
            break;
        default:
            break;
    }
}

}  // namespace

// Emptied at the start of ReadJobRecords, so a view from an earlier file cannot be taken for one
// of the present file.
SavedJobView gSavedJobView;

bool IsJobReadScaling() { return gReadScaling; }

void SetJobReadScale() {
    // Hundredths to job units: 123 in the file becomes 12300.
    engine::gUnitScale.Set(100, 1);
    engine::SetPointTransform(engine::ScalePointByUnitScale);
}

void SetJobCoordinateWriters(bool highResolution) {
    // Must run before a length, point or box is written: it sets the flag for lengths and the
    // transform for points together. The scale is the inverse of the reading one, so 12300 is
    // written as 123.
    gWriteScaling = !highResolution;
    if (highResolution) {
        engine::SetPointTransform(nullptr);
    } else {
        engine::gUnitScale.Set(1, 100);
        engine::SetPointTransform(engine::ScalePointByUnitScale);
    }
}

bool IsJobWriteScaling() { return gWriteScaling; }

void ReadJobLayerTable(bool import, uint64_t length) {
    const uint32_t need = FixedBodySize(kJobLayerTableTag);
    // Body and table have a fixed size of 100 entries; length counts only from version 2 on.
    const std::vector<uint8_t> body = ReadBody(need, gJobFileVersion >= 2, length);
    // An import leaves out entry 0 and moves the others by gLayerShift: with a shift of 4, entry 1
    // describes layer 5.
    for (int n = import ? 1 : 0; n < 100; ++n) {
        int layer = n;
        if (import) {
            layer = n + engine::gLayerShift;
            // A layer that already has elements keeps its own name and colour. This works because
            // the table is read before the element section puts elements on the target layers.
            if (!engine::IsValidLayerNumber(layer) || engine::LayerHasElements(layer)) continue;
        }
        ReadLayerEntry(body.data() + n * kJobLayerEntrySize, layer);
    }
}

bool ReadJobRecords(uint8_t mode) {
    gJobReadMode = mode;
    engine::gRedrawPending = 1;
    gSavedJobView = SavedJobView{};
    // WriteJobSettings leaves out records whose values are zero or default, so a missing record
    // has to mean that default. Without this reset, values of the previous job would carry over. A
    // merging read keeps them instead.
    if ((mode & kJobMergingRead) == 0) {
        gJobSpareValues = {0, 0};
        SetMarkedPosition(nullptr);
        gOptions.gWorkspace().X1() = gDefaultWorkspace.x1;
        gOptions.gWorkspace().Y1() = gDefaultWorkspace.y1;
        gOptions.gWorkspace().X2() = gDefaultWorkspace.x2;
        gOptions.gWorkspace().Y2() = gDefaultWorkspace.y2;
        gNetBlock.fill(0);
        gHighestImportLayer = 0;
    }
    // Without record 22 the file is in hundredths.
    gReadScaling = true;
    SetJobReadScale();
    const bool hasLength = gJobFileVersion >= 2;
    for (;;) {
        const int tag = ReadJobTag();
        if (tag < 0) AbortOperation(kJobNotJobFileError);
        // D codes, toolbar and element tags are handled before the length is read, because no
        // length word is taken for them here.
        if (tag == kJobDCodesTag) {
            ReadJobDCodes(gReadScaling, nullptr);
            continue;
        }
        if (tag == kJobToolbarTag) AbortOperation(kJobToolbarError);
        if (tag == kJobElementsTag || tag == kJobElementsWithAttributesTag) {
            if (tag == kJobElementsWithAttributesTag) {
                // Element reading learns from this flag that attribute words follow. The word
                // behind the tag is read only to step over it, and the file then stands at the
                // element data.
                gJobReadMode |= kJobAttributeWords;
                ReadJobU32();
            }
            return true;
        }
        // Without length words 0 is passed on, and ReadLoadRecord relies on hasLength to tell this
        // from a record of length 0.
        const uint64_t length = hasLength ? ReadJobU32() : 0;
        ReadLoadRecord(tag, hasLength, length);
    }
}

// ---- Writing ------------------------------------------------------------------------------

namespace {

void WriteLayerTable(const char* path) {
    std::vector<uint8_t> body(100 * kJobLayerEntrySize, 0);
    std::vector<std::pair<int, std::string>> longNames;
    for (int layer = 0; layer < 100; ++layer) {
        const engine::LayerRecord& record = engine::LayerRecordOf(layer);
        const std::string name = JobLayerNameToWrite(record.name, path);
        uint8_t* entry = body.data() + layer * kJobLayerEntrySize;
        // At most one byte less than the field is copied into a zeroed body, so a NUL always ends
        // the name.
        std::memcpy(entry, name.data(), std::min<std::size_t>(name.size(), kJobLayerNameField - 1));
        entry[31] = record.colour;
        entry[32] = record.flags;
        entry[33] = record.boardLayer;
        entry[34] = record.type;
        if (name.size() > static_cast<std::size_t>(kJobLayerNameField - 1))
            longNames.emplace_back(layer, name);
    }
    WriteJobRecord(kJobLayerTableTag, body.data(), static_cast<uint32_t>(body.size()));
    // Long names wait until the table is written, since reading the table sets the name of each
    // layer and would overwrite them.
    for (const auto& [layer, name] : longNames) {
        // Three extra bytes: an unused one, the layer number and the closing NUL. A name of 40
        // characters gives a body of 43.
        std::vector<uint8_t> named(name.size() + 3, 0);
        named[1] = static_cast<uint8_t>(layer);
        std::memcpy(named.data() + 2, name.data(), name.size());
        WriteJobRecord(kJobLongNameTag, named.data(), static_cast<uint32_t>(named.size()));
    }
}

void WriteSettingsRecord() {
    std::vector<uint8_t> body(kJobSettingsRecordSize, 0);
    // Mirrors ReadSettings byte for byte: unit index at 0, frame at 1, grid at 17 and 21, input
    // format at 25, stretches from 28. A change of layout has to be made in both.
    body[0] = static_cast<uint8_t>(gOptions.gUnitIndex());
    PutBox(body.data() + 1, WrittenBox(engine::gFrame));
    PutJobI32(body.data() + 17, WrittenLength(engine::gGridUnits.x));
    PutJobI32(body.data() + 21, WrittenLength(engine::gGridUnits.y));
    const auto format = gOptions.Stretch(engine::option_offset::gGerberInputFormat, 3);
    std::copy(format.begin(), format.end(), body.begin() + 25);
    std::size_t at = 28;
    for (const OptionStretch& s : kSettingsStretches) {
        std::vector<uint8_t> bytes;
        // The offsets to scale are listed here once more for each stretch and must agree with
        // kSettingsLengths and kSettingsPoint. A length missing here would be written unscaled and
        // still multiplied by 100 on reading.
        switch (s.offset) {
            case 96:
                bytes = WrittenOptionBytes(96, 4, {96}, {});
                break;
            case 200:
                bytes = WrittenOptionBytes(200, 40, {212, 216}, {kSettingsPoint});
                break;
            case 36:
                bytes = WrittenOptionBytes(36, 24, {40, 44}, {});
                break;
            case 60:
                bytes = WrittenOptionBytes(60, 12, {64}, {});
                break;
            default:
                bytes = WrittenOptionBytes(s.offset, s.length, {}, {});
                break;
        }
        std::copy(bytes.begin(), bytes.end(), body.begin() + static_cast<std::ptrdiff_t>(at));
        at += s.length;
    }
    WriteJobRecord(kJobSettingsTag, body.data(), static_cast<uint32_t>(body.size()));
}

void WriteViewRecord() {
    uint8_t body[24];
    PutPoint(body, WrittenPoint(engine::gViewCentre));
    // The zoom is written unscaled between the two points, as ReadView expects it.
    engine::StoreLittleEndian<double>(body + 8, engine::gZoom);
    PutPoint(body + 16, WrittenPoint(engine::gCursorPos));
    WriteJobRecord(kJobViewTag, body, sizeof body);
}

void WriteInterpretRecord() {
    uint8_t body[16] = {};
    body[0] = gOptions.gGerberInterpretation();
    body[1] = gOptions.gToolOptions();
    const Point margin{gOptions.gFrameMargin().X(), gOptions.gFrameMargin().Y()};
    // The point starts at byte 3, not on a multiple of 4, which PutPoint can do because it writes
    // through byte pointers.
    PutPoint(body + 3, WrittenPoint(margin));
    PutJobI32(body + 11, gOptions.gNewElementDCode());
    WriteJobRecord(kJobInterpretTag, body, sizeof body);
}

}  // namespace

bool WriteJobSettings(uint8_t flags) {
    const bool highResolution = (flags & kJobSaveHighResolution) != 0;
    // Comes first because the records below scale their values through the flag and transform set
    // here.
    SetJobCoordinateWriters(highResolution);
    if (engine::gPlotterResolution != 0)
        WriteJobRecord(kJobResolutionTag, &engine::gPlotterResolution, 1);
    // Written ahead of the records with coordinates, because ReadJobRecords assumes hundredths
    // until it meets this one.
    if (highResolution) {
        WriteJobTag(kJobHighResolutionTag, 4);
        WriteJobU32(1);
    }
    WriteLayerTable(gJobFilePath.c_str());
    // The units come before the D codes, so that an import, which scales D codes as it meets them,
    // already knows the unit system of the file.
    WriteSettingsRecord();
    WriteJobDCodes(!highResolution);
    WriteJobRecordIfSet(kJobToolTypesTag, engine::ToolTypes, 256);
    if (engine::gPositionMarked != 0) {
        uint8_t body[8];
        PutPoint(body, WrittenPoint(engine::gMarkedPos));
        WriteJobRecord(kJobMarkTag, body, sizeof body);
    }
    // Byte 0 is the current layer, byte 1 the destination layer and byte 2 the all-layers mode.
    const uint8_t layers[3] = {static_cast<uint8_t>(engine::gCurrentLayer),
                               static_cast<uint8_t>(engine::gDestinationLayer),
                               engine::gAllLayersMode};
    WriteJobRecord(kJobLayersTag, layers, sizeof layers);
    // One non-zero value is enough to write both.
    if (gJobSpareValues[0] != 0 || gJobSpareValues[1] != 0) {
        uint8_t body[8];
        PutJobI32(body, WrittenLength(gJobSpareValues[0]));
        PutJobI32(body + 4, gJobSpareValues[1]);
        WriteJobRecord(kJobSpareValuesTag, body, sizeof body);
    }
    WriteViewRecord();
    {
        // These are the ten offsets that ReadDimensions derives from kDimensionsOffset and
        // kDimensionsLengthCount; both have to name the same fields.
        std::initializer_list<std::size_t> lengths = {132, 136, 140, 144, 148,
                                                      152, 156, 160, 164, 168};
        const std::vector<uint8_t> body =
            WrittenOptionBytes(kDimensionsOffset, kDimensionsLength, lengths, {});
        WriteJobRecord(kJobDimensionsTag, body.data(), static_cast<uint32_t>(body.size()));
    }
    WriteInterpretRecord();
    {
        const std::vector<uint8_t> body =
            WrittenOptionBytes(kSettingsBOffset, kSettingsBLength, {72, 76}, {});
        WriteJobRecord(kJobSettingsBTag, body.data(), static_cast<uint32_t>(body.size()));
    }
    WriteJobRecordIfSet(kJobNetBlockTag, gNetBlock.data(), static_cast<uint32_t>(gNetBlock.size()));
    const Segment workspace{gOptions.gWorkspace().X1(), gOptions.gWorkspace().Y1(),
                            gOptions.gWorkspace().X2(), gOptions.gWorkspace().Y2()};
    // Compared before scaling, so the test does not depend on the resolution being saved. A
    // default workspace is left out, and ReadJobRecords sets it again by itself.
    if (!(workspace == gDefaultWorkspace)) {
        uint8_t body[16];
        PutBox(body, WrittenBox(workspace));
        WriteJobRecord(kJobWorkspaceTag, body, sizeof body);
    }
    if ((flags & kJobSaveNetInfo) != 0) NetNamesIO(kSaveNetNames, kJobNetNamesTag);
    WriteJobU32RecordIfSet(kJobImportLayerTag, gHighestImportLayer);
    return true;
}

}  // namespace formats

#pragma once
// A clean job for the job-file suites: the loading modules and the job file's
// state reset, the net-name hook installed, the temporary folder current;
// helpers that put elements into the job, save and load it, and build job
// files byte by byte.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/units.h"
#include "engine/geometry/transform.h"
#include "formats/job/job_file.h"
#include "formats/job/job_file_hooks.h"
#include "formats/job/job_file_io.h"
#include "formats/job/job_import.h"
#include "formats/job/unit_conversion.h"
#include "formats/nets/net_names.h"
#include "platform/core/paths.h"
#include "tests/formats/load_fixture.h"

namespace jobtest {

using namespace engine;
using namespace formats;

// A job file written field by field.
struct JobBytes {
    std::string bytes;

    explicit JobBytes(int version = 2) {
        bytes = "Quorvin Technology Q4815 JOB V" + std::to_string(version) + "\r\n";
        bytes += '\0';
    }
    JobBytes& U8(uint32_t v) {
        bytes += static_cast<char>(v & 0xFF);
        return *this;
    }
    JobBytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    JobBytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    JobBytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    JobBytes& Raw(const std::string& s) {
        bytes += s;
        return *this;
    }
    // Tag, length, body.
    JobBytes& Record(uint8_t tag, const std::string& body) {
        return U8(tag).U32(static_cast<uint32_t>(body.size())).Raw(body);
    }
    // Record 22 saying internal units.
    JobBytes& HighResolution() { return Record(22, std::string("\x01\0\0\0", 4)); }
    JobBytes& Elements() { return U8(100); }
    JobBytes& BlockHeader(uint32_t count, int16_t dcode, uint8_t fileKind, uint8_t layer,
                          uint8_t selected = 0) {
        return U32(count)
            .U16(static_cast<uint16_t>(dcode))
            .U8(fileKind)
            .U8(layer)
            .U8(selected)
            .U8(0)
            .U8(0)
            .U8(0);
    }
    JobBytes& Pad(int32_t x, int32_t y) { return I32(x).I32(y); }
    JobBytes& Level(uint32_t cx, uint32_t cy, int32_t sx, int32_t sy, uint32_t id) {
        return U32(cx).U32(cy).I32(sx).I32(sy).U32(id);
    }
    // Record 1 with one round aperture of that diameter.
    JobBytes& RoundDCode(int16_t dcode, int32_t diameter) {
        U8(1)
            .U16(static_cast<uint16_t>(dcode))
            .U32(0)
            .I32(diameter)
            .I32(0)
            .U8(0)
            .U8(12)
            .U8(0)
            .U8(0);
        return U16(0);
    }
};

inline uint32_t GetU32(const std::string& s, std::size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}

struct RecordFrame {
    int tag;
    uint32_t length;   // of the body; the D code record has none (0 here)
    std::size_t body;  // offset of the body
    bool operator==(const RecordFrame& o) const { return tag == o.tag && length == o.length; }
};

class JobTest : public loadtest::LoadTest {
  protected:
    void SetUp() override {
        LoadTest::SetUp();
        platform::SetCurrentFolder(folder.Path());
    }

    std::string PathOf(const std::string& name) const { return folder / name; }
    bool SaveJob(const std::string& name, uint8_t flags) {
        return LoadOrSaveJob(PathOf(name).c_str(), false, flags, nullptr);
    }
    // Clears the job, then loads the file, as opening a document does.
    bool LoadJob(const std::string& name) {
        ClearAllData(true);
        return LoadOrSaveJob(PathOf(name).c_str(), true, 0, nullptr);
    }
    bool LoadBytes(const JobBytes& file, const std::string& name = "crafted.bin") {
        folder.Write(name, file.bytes);
        return LoadJob(name);
    }
    std::string Bytes(const std::string& name) const {
        return testsupport::TempFolder::Read(PathOf(name));
    }

    static void AddPad(int layer, int dcode, int32_t x, int32_t y, int bank = kUnselectedBank) {
        gInsertionBank = static_cast<int8_t>(bank);
        ASSERT_NE(
            SelectInsertionBlock(layer, kPadKind, static_cast<uint32_t>(DCodeSlotIndex(dcode))),
            0u);
        ASSERT_TRUE(AddPadNode(Point{x, y}));
        gInsertionBank = kUnselectedBank;
    }
    static void AddTrace(int layer, int dcode, const Segment& s) {
        ASSERT_NE(
            SelectInsertionBlock(layer, kTraceKind, static_cast<uint32_t>(DCodeSlotIndex(dcode))),
            0u);
        ASSERT_TRUE(AddTraceNode(s));
    }
    static void AddSquarePolygon(int layer, int32_t x, int32_t y, int32_t side) {
        OutlineBuilder builder(Point{x, y});
        builder.AddVertex(Point{x + side, y});
        builder.AddVertex(Point{x + side, y + side});
        builder.AddVertex(Point{x, y + side});
        builder.AddVertex(Point{x, y});
        auto* outline = new Outline;
        ASSERT_TRUE(builder.Finish(*outline));
        auto* polygon = new Polygon;
        polygon->AppendOutline(outline);
        ASSERT_NE(SelectInsertionBlock(layer, kPolygonKind, kPolygonApertureSlot), 0u);
        ASSERT_TRUE(AddPolygonNode(polygon));
    }

    // The end of record 1 whose entries start at p.
    static std::size_t DCodeRecordEnd(const std::string& file, std::size_t p) {
        while (file[p] != 0 || file[p + 1] != 0) {
            const uint8_t type = static_cast<uint8_t>(file[p + 14]);
            const uint8_t saved = static_cast<uint8_t>(file[p + 15]);
            const uint8_t real = type == kBlankedShape ? saved : type;
            const bool extra = real == kThermalShape || real == kCustomShape;
            p += 18 + (extra ? GetU32(file, p + 2) : 0);
        }
        return p + 2;
    }
    // The records between the header and the element section, by tag and
    // length (record 1: length 0), and the offset of the element section.
    static std::vector<RecordFrame> Records(const std::string& file,
                                            std::size_t* section = nullptr) {
        std::vector<RecordFrame> out;
        std::size_t at = file.find('\n') + 2;
        while (at < file.size()) {
            const int tag = static_cast<uint8_t>(file[at]);
            if (tag == 100 || tag == 101) break;
            if (tag == 1) {
                out.push_back({1, 0, at + 1});
                at = DCodeRecordEnd(file, at + 1);
                continue;
            }
            const uint32_t length = GetU32(file, at + 1);
            out.push_back({tag, length, at + 5});
            at += 5 + length;
        }
        if (section != nullptr) *section = at;
        return out;
    }
};

}  // namespace jobtest

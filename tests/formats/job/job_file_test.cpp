// The job file: the bytes a save writes, versions, names, resolution, step-and-repeat,
// net information, and the replacement of the saved file.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/formats/job/job_fixture.h"

namespace {

using namespace jobtest;

std::string LittleEndian(uint32_t v) {
    std::string s(4, '\0');
    // Shifting gives the same bytes on every host: 15000 is 0x3A98 and becomes 98 3A 00 00.
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

class JobFileTest : public JobTest {
  protected:
    // Layer 1 "top.gbr", D10 round 0.01 inch, one pad at (1.5, 1.5) inch.
    void MakeSmallJob() {
        gLayerTable[1].name = "top.gbr";
        DefineRound(10, 10000);
        AddPad(1, 10, 1500000, 1500000);
    }
};

TEST_F(JobFileTest, ASmallJobIsWrittenAsTheFormatLaysItOut) {
    MakeSmallJob();
    ASSERT_TRUE(SaveJob("small.bin", 0)) << shell->Transcript();
    const std::string file = Bytes("small.bin");

    const std::string header = std::string("Quorvin Technology Q4815 JOB V2\r\n") + '\0';
    ASSERT_EQ(file.substr(0, header.size()), header);

    std::size_t section = 0;
    const std::vector<RecordFrame> records = Records(file, &section);
    // Record 2 because the tools of a new job have the type "unset" (4).
    const std::vector<RecordFrame> expected = {{0, 3500, 0}, {3, 123, 0}, {1, 0, 0},
                                               {2, 256, 0},  {5, 3, 0},   {10, 24, 0},
                                               {15, 52, 0},  {12, 16, 0}, {14, 12, 0}};
    // Record 0 is 100 entries of 35 bytes, hence 3500. Record 1 shows length 0 because its list is
    // closed by an end mark instead of a length.
    EXPECT_EQ(records, expected);

    // Record 0 first: entry 1 is the layer's name cut to 31 bytes, colour, flags, board layer,
    // type.
    ASSERT_EQ(records.front().body, header.size() + 5);
    std::string entry = std::string("top.gbr") + std::string(24, '\0');
    entry += static_cast<char>(gLayerTable[1].colour);
    entry += static_cast<char>(gLayerTable[1].flags);
    entry += static_cast<char>(gLayerTable[1].boardLayer);
    entry += static_cast<char>(gLayerTable[1].type);
    // Entry 0 fills the first 35 bytes, so entry 1 starts at offset 35: 7 characters of name, 24
    // zeros and 4 single bytes.
    EXPECT_EQ(file.substr(records.front().body + 35, 35), entry);

    // Record 1: D10 with its 16-byte shape in hundredths, then the end mark.
    const RecordFrame& dcodes = records[2];
    // The length 2 is passed because the bytes hold a zero that would end a plain literal. The
    // size 10000 is written as 100, and the D number, the shape and the end mark make 20 bytes.
    std::string d10 =
        std::string("\x0A\x00", 2) + LittleEndian(0) + LittleEndian(100) + LittleEndian(0);
    d10 += static_cast<char>(kRoundShape);
    d10 += static_cast<char>(gApertureSlots[DCodeSlotIndex(10)].shape.savedType);
    d10 += std::string(2, '\0');
    EXPECT_EQ(file.substr(dcodes.body, 20), d10 + std::string(2, '\0'));

    // The element section: tag 100, one block header, one pad in hundredths, the end of the file.
    std::string elements = "\x64";
    // These 12 bytes are the block header: count 1, D code 10, kind 0, layer 1 and zeros. The pad
    // follows with 1500000 / 100 = 15000 for each coordinate.
    elements += LittleEndian(1) + std::string("\x0A\x00", 2) + std::string("\x00\x01\x00", 3) +
                std::string(3, '\0');
    elements += LittleEndian(15000) + LittleEndian(15000);
    // substr runs to the end of the file, so a byte written after the last pad would fail here.
    EXPECT_EQ(file.substr(section), elements);
}

TEST_F(JobFileTest, TheVersionFollowsTheContentAndTheFlags) {
    struct Case {
        uint8_t flags;
        bool polygon;
        char version;
        uint8_t sectionTag;
    };
    // Bit 0x01 raises version 2 to 3 and turns section tag 100 into 101. Bit 0x02 gives 4 whether
    // or not 0x01 is set, but the tag still follows 0x01. Bit 0x08 alone changes nothing, and a
    // polygon needs version 5 even without flags.
    const Case cases[] = {
        {0x00, false, '2', 100}, {0x01, false, '3', 101}, {0x02, false, '4', 100},
        {0x03, false, '4', 101}, {0x08, false, '2', 100}, {0x00, true, '5', 100},
    };
    for (const Case& c : cases) {
        // Without this the pads of the earlier cases would pile up in the job.
        ClearAllData(true);
        MakeSmallJob();
        if (c.polygon) AddSquarePolygon(2, 0, 0, 100000);
        ASSERT_TRUE(SaveJob("v.bin", c.flags));
        const std::string file = Bytes("v.bin");
        // The text up to and including the V is 30 characters long, so index 30 is the version
        // digit.
        EXPECT_EQ(file[30], c.version) << int(c.flags);
        std::size_t section = 0;
        Records(file, &section);
        ASSERT_LT(section, file.size());
        EXPECT_EQ(static_cast<uint8_t>(file[section]), c.sectionTag) << int(c.flags);
        if (c.sectionTag == 101) {
            // Section 101 has this number between its tag and the first block header.
            EXPECT_EQ(GetU32(file, section + 1), 0x7FFFFFFFu);
        }
    }
}

TEST_F(JobFileTest, LayerNamesLongerThanThirtyCharactersGetARecordOfTheirOwn) {
    const std::string thirty(30, 'a');
    // 27 + 4 = 31 characters, one more than fits: the 31 bytes of a table entry must also hold the
    // closing zero.
    const std::string thirtyOne = std::string(27, 'b') + ".gbr";
    gLayerTable[1].name = thirty;
    gLayerTable[2].name = thirtyOne;
    DefineRound(10, 10000);
    AddPad(1, 10, 0, 0);
    ASSERT_TRUE(SaveJob("names.bin", 0x0B));
    const auto records = Records(Bytes("names.bin"));
    int longNames = 0;
    for (const RecordFrame& r : records) {
        if (r.tag != 17) continue;
        ++longNames;
        // Two bytes in front, the second being layer number 2, and a closing zero make 31 + 3 =
        // 34.
        EXPECT_EQ(r.length, thirtyOne.size() + 3);
        EXPECT_EQ(Bytes("names.bin").substr(r.body, r.length),
                  std::string("\0\x02", 2) + thirtyOne + '\0');
    }
    EXPECT_EQ(longNames, 1);
    ASSERT_TRUE(LoadJob("names.bin")) << shell->Transcript();
    EXPECT_EQ(std::string(gLayerTable[1].RelativeName()), thirty);
    EXPECT_EQ(std::string(gLayerTable[2].RelativeName()), thirtyOne);
}

TEST_F(JobFileTest, NamesBelowTheJobFolderAreWrittenRelativeToIt) {
    gLayerTable[1].name = folder / "gerber/top.gbr";
    gLayerTable[2].name = "/elsewhere/bottom.gbr";
    ASSERT_TRUE(SaveJob("rel.bin", 0));
    const std::string file = Bytes("rel.bin");
    const std::size_t table = Records(file).front().body;
    // Entries are 35 bytes apart, so layer 1 starts at 35 and layer 2 at 70. Comparing the closing
    // zero as well proves that the name ends there and has no folder in front.
    EXPECT_EQ(file.substr(table + 35, 15), std::string("gerber/top.gbr") + '\0');
    EXPECT_EQ(file.substr(table + 70, 22), std::string("/elsewhere/bottom.gbr") + '\0');
    // Moved with its folder, the job still names its layer's file there.
    std::filesystem::create_directories(folder / "moved");
    // A relative name is joined to the folder the job is loaded from, so layer 1 moves along; the
    // absolute name of layer 2 must not change.
    std::filesystem::rename(PathOf("rel.bin"), folder / "moved/rel.bin");
    ASSERT_TRUE(LoadJob("moved/rel.bin"));
    EXPECT_EQ(gLayerTable[1].name, folder / "moved/gerber/top.gbr");
    EXPECT_EQ(gLayerTable[2].name, "/elsewhere/bottom.gbr");
}

TEST_F(JobFileTest, HundredthsRoundCoordinatesAndDropTracesThatVanish) {
    DefineRound(10, 10000);
    // 12345678 / 100 is 123456.78, which rounds to 123457 and loads as 12345700. The negative
    // value rounds by the same amount, to -12345700.
    AddPad(1, 10, 12345678, -12345678);
    // 1000 and 1040 become 10 and 10.4, and both round to 10. The trace has shrunk to a point and
    // must be gone after the load.
    AddTrace(1, 10, Segment{1000, 1000, 1040, 1000});
    AddTrace(1, 10, Segment{0, 0, 500000, 0});
    ASSERT_TRUE(SaveJob("h.bin", kJobSaveNetInfo));
    ASSERT_TRUE(LoadJob("h.bin")) << shell->Transcript();
    const loadtest::LayerContents layer = loadtest::Contents(1);
    ASSERT_EQ(layer.pads.size(), 1u);
    EXPECT_EQ(layer.pads[0], (Point{12345700, -12345700}));
    EXPECT_EQ(layer.traces, (std::vector<Segment>{{0, 0, 500000, 0}}));
}

TEST_F(JobFileTest, AttributeWordsStayInStepWhenATraceVanishes) {
    gNetNames.Intern("GND");
    DefineRound(10, 10000);
    JobBytes file;
    file.RoundDCode(10, 100).U8(101).U32(0x7FFFFFFF);
    // The first trace starts and ends at (10,10), so it is dropped, but its attribute word must
    // still be read. Otherwise the second trace would start four bytes early and all that follows
    // would be out of step.
    file.BlockHeader(2, 10, 1, 1).I32(10).I32(10).I32(10).I32(10).I32(MakeNetAttribute(-4, 1));
    file.I32(0).I32(0).I32(50).I32(0).I32(MakeNetAttribute(-5, 1));
    file.BlockHeader(1, 10, 0, 1).Pad(7, 8).I32(MakeNetAttribute(-6, 0));
    ASSERT_TRUE(LoadBytes(file)) << shell->Transcript();
    const ElementBlock* traces = FindBlock(gBanks[0][1], kTraceKind, DCodeSlotIndex(10));
    ASSERT_NE(traces, nullptr);
    ASSERT_EQ(CountBlockElements(traces), 1u);
    EXPECT_EQ(traces->First<TraceNode>()->attribute, MakeNetAttribute(-5, 1));
    const ElementBlock* pads = FindBlock(gBanks[0][1], kPadKind, DCodeSlotIndex(10));
    ASSERT_NE(pads, nullptr);
    EXPECT_EQ(pads->First<PadNode>()->attribute, MakeNetAttribute(-6, 0));
    // Without the high resolution record the file counts in hundredths, so 7 loads as 700.
    EXPECT_EQ(pads->First<PadNode>()->x, 700);
}

TEST_F(JobFileTest, OneStepAndRepeatIdInTwoLayersGetsOneNewId) {
    JobBytes file;
    file.HighResolution().RoundDCode(10, 10000).Elements();
    for (uint8_t layer : {1, 2}) {
        file.BlockHeader(1, 0, 3, 0).Level(2, 3, 100000, 200000, 77);
        file.BlockHeader(1, 10, 0, layer).Pad(5, 5);
        // A step-and-repeat header with count 0 closes the level. Without it the block of layer 2
        // would be read inside that of layer 1.
        file.BlockHeader(0, 0, 3, 0);
    }
    ASSERT_TRUE(LoadBytes(file)) << shell->Transcript();
    const ElementBlock* a = gBanks[0][1];
    const ElementBlock* b = gBanks[0][2];
    ASSERT_TRUE(a != nullptr && a->IsStepRepeat());
    ASSERT_TRUE(b != nullptr && b->IsStepRepeat());
    // Both layers used id 77 in the file, so they belong to one repeat and must still share an id
    // after the load.
    EXPECT_EQ(a->Repeat()->level.id, b->Repeat()->level.id);
    EXPECT_NE(a->Repeat()->level.id, 0u);
    EXPECT_EQ(a->Repeat()->level.countY, 3u);
    // The count includes the copies: one pad repeated 2 by 3 times.
    EXPECT_EQ(gElementCounts[1][kPadKind], 6u);
}

TEST_F(JobFileTest, StepAndRepeatWithoutItsFlagIsSavedAsPlainCopies) {
    DefineRound(10, 10000);
    ASSERT_TRUE(PushStepRepeatLevel(StepRepeatLevel{3, 2, 100000, 50000, 0}));
    // The pad belongs to the repeat because the level is open while it is added; the level is
    // closed again before the save.
    AddPad(1, 10, 1000, 2000);
    PopStepRepeatLevel();
    ASSERT_TRUE(SaveJob("flat.bin", kJobSaveHighResolution));
    ASSERT_TRUE(SaveJob("blocks.bin", kJobSaveHighResolution | kJobSaveStepRepeatBlocks));
    ASSERT_TRUE(LoadJob("flat.bin"));
    loadtest::LayerContents flat = loadtest::Contents(1);
    EXPECT_FALSE(gBanks[0][1]->IsStepRepeat());
    // The order of the copies is not part of the rule, so the pads are sorted by x and then y, the
    // order in which the loops below build the expected list.
    std::sort(flat.pads.begin(), flat.pads.end(),
              [](Point p, Point q) { return std::tie(p.x, p.y) < std::tie(q.x, q.y); });
    std::vector<Point> copies;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 2; ++j) copies.push_back(Point{1000 + 100000 * i, 2000 + 50000 * j});
    }
    EXPECT_EQ(flat.pads, copies);
    ASSERT_TRUE(LoadJob("blocks.bin"));
    ASSERT_TRUE(gBanks[0][1]->IsStepRepeat());
    EXPECT_EQ(gBanks[0][1]->Repeat()->level.countX, 3u);
    EXPECT_EQ(gElementCounts[1][kPadKind], 6u);
}

TEST_F(JobFileTest, NetNamesAndAttributesComeBackWithNetInformation) {
    const NetId gnd = gNetNames.Intern("GND");
    const NetId vcc = gNetNames.Intern("VCC");
    DefineRound(10, 10000);
    AddPad(1, 10, 100, 100);
    *AttributeWordOf(kPadKind, gCursor.node) = MakeNetAttribute(vcc, 0x21);
    // gCursor.node points to the element added last, so each attribute word is set before the next
    // pad is added. This pad goes into the other bank to show that both are saved.
    AddPad(3, 10, 300, 300, kSelectedBank);
    *AttributeWordOf(kPadKind, gCursor.node) = MakeNetAttribute(gnd, 0x01);
    ASSERT_TRUE(SaveJob("nets.bin", 0x0B));
    // 0x0A differs from 0x0B only in bit 0x01, so what is lost in this file is lost by that flag.
    ASSERT_TRUE(SaveJob("nonets.bin", 0x0A));
    ASSERT_TRUE(LoadJob("nets.bin"));
    NetId id = 0;
    ASSERT_TRUE(gNetNames.Lookup("VCC", &id));
    EXPECT_EQ(id, vcc);
    ASSERT_TRUE(gNetNames.Lookup("GND", &id));
    EXPECT_EQ(id, gnd);
    // GND and VCC make 5 with the 3 names that are there anyway, the number found after loading
    // the file without nets.
    EXPECT_EQ(gNetNames.Count(), 5u);
    EXPECT_EQ(gBanks[0][1]->First<PadNode>()->attribute, MakeNetAttribute(vcc, 0x21));
    EXPECT_EQ(gBanks[1][3]->First<PadNode>()->attribute, MakeNetAttribute(gnd, 0x01));
    ASSERT_TRUE(LoadJob("nonets.bin"));
    EXPECT_EQ(gNetNames.Count(), 3u);
    EXPECT_EQ(gBanks[0][1]->First<PadNode>()->attribute, kNewAttributeWord);
}

TEST_F(JobFileTest, TheViewMarkAndSettingsOfTheJobComeBack) {
    MakeSmallJob();
    gViewCentre = Point{1234500, -600};
    gZoom = 3.25;
    gCursorPos = Point{700, 800};
    const Point mark{-5000, 9000};
    SetMarkedPosition(&mark);
    gFrame = Segment{100, 200, 300000, 400000};
    gJobSpareValues = {1200, 7};
    gOptions.gSnapTolerance() = 4500;
    gNetBlock[5] = 9;
    ASSERT_TRUE(SaveJob("view.bin", 0));
    // Zoom and snap tolerance are changed after the save, so the old values can come only from the
    // file. 3.25 is exact in binary, which allows a plain comparison.
    gZoom = 1;
    gOptions.gSnapTolerance() = 1;
    ASSERT_TRUE(LoadJob("view.bin"));
    EXPECT_EQ(gViewCentre, (Point{1234500, -600}));
    EXPECT_EQ(gZoom, 3.25);
    EXPECT_EQ(gCursorPos, (Point{700, 800}));
    EXPECT_EQ(gPositionMarked, 1);
    EXPECT_EQ(gMarkedPos, mark);
    EXPECT_EQ(gFrame, (Segment{100, 200, 300000, 400000}));
    EXPECT_EQ(gJobSpareValues[0], 1200);
    EXPECT_EQ(gJobSpareValues[1], 7);
    EXPECT_EQ(gOptions.gSnapTolerance(), 4500);
    EXPECT_EQ(gNetBlock[5], 9);
}

TEST_F(JobFileTest, OptionBytesOfAJobPassTheRangeCheck) {
    // Record 3 with unit 9 and drill dialect 7: both out of range.
    std::string settings(123, '\0');
    settings[0] = 9;
    settings[28 + 4] = 7;  // the drill options stretch starts with the dialect
    JobBytes file;
    file.HighResolution().Record(3, settings).Elements();
    ASSERT_TRUE(LoadBytes(file)) << shell->Transcript();
    // Values out of range do not fail the load; each is replaced by the one a fresh ProgramOptions
    // holds.
    EXPECT_EQ(gOptions.gUnitIndex(), ProgramOptions().gUnitIndex());
    EXPECT_EQ(gOptions.gDrillDialect(), ProgramOptions().gDrillDialect());
}

TEST_F(JobFileTest, AFailedSaveLeavesTheOldFileWhole) {
    MakeSmallJob();
    const std::string old = "the job saved before";
    folder.Write("keep.bin", old);
    // The save is stopped at its first poll. It must return false and leave the bytes of the old
    // file as they were.
    shell->AbortAfterPolls(0);
    EXPECT_FALSE(SaveJob("keep.bin", 0));
    // Needed before the later saves, which would be stopped as well.
    shell->NeverAbort();
    EXPECT_EQ(Bytes("keep.bin"), old);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file is left behind";
    // The same save, no longer stopped, now replaces the old file.
    ASSERT_TRUE(SaveJob("keep.bin", 0));
    EXPECT_EQ(Bytes("keep.bin").substr(0, 30), "Quorvin Technology Q4815 JOB V");
    // A save does not create folders; the message names the full path.
    EXPECT_FALSE(SaveJob("no/such/folder/x.bin", 0));
    EXPECT_EQ(shell->LastErrorBox(), "Can't write file '" + folder / "no/such/folder/x.bin" + "'");
}

}  // namespace

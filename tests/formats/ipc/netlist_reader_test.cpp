// The IPC-D-356 reader: features, conductors, units, net names, the
// program's own comment records, and nets assigned to existing data.
#include "formats/ipc/netlist_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/apertures/tool_table.h"
#include "formats/nets/net_names.h"
#include "tests/formats/load_fixture.h"

namespace {

using namespace loadtest;

// An 80-column record with fields at their columns (counted from 1).
class Record {
  public:
    // Column 1 is index 0, so the text lands at column - 1. A line that is too short first grows
    // with blanks: At(4, "GND") on 3 characters makes it 6 long. Text already at those columns is
    // overwritten. column must be 1 or more.
    Record& At(int column, const std::string& text) {
        if (line_.size() < static_cast<std::size_t>(column - 1 + text.size()))
            line_.resize(column - 1 + text.size(), ' ');
        line_.replace(static_cast<std::size_t>(column - 1), text.size(), text);
        return *this;
    }
    std::string Line() const { return line_ + "\n"; }

  private:
    std::string line_;
};

// The fields meet without gaps: a 6-character hole fills columns 33 to 38, and a 16-character xy
// fills 42 to 57, right before the size at 58. A longer xy must come without a size, which would
// overwrite its tail.
std::string Feature(const std::string& code, const std::string& net, const std::string& hole,
                    const std::string& access, const std::string& xy, const std::string& size = "",
                    char midpoint = ' ') {
    Record r;
    r.At(1, code)
        .At(4, net)
        .At(21, "U1   -1")
        .At(32, std::string(1, midpoint))
        .At(33, hole)
        .At(39, access)
        .At(42, xy);
    if (!size.empty()) r.At(58, size);
    return r.Line();
}

class NetlistTest : public LoadTest {
  protected:
    void SetUp() override {
        LoadTest::SetUp();
        ResetNetNamesState();
        ResetNetlistReaderState();
    }
    void TearDown() override {
        ResetNetlistReaderState();
        ResetNetNamesState();
        LoadTest::TearDown();
    }
    bool Import(const std::string& text, bool intoLayers = true, int firstLayer = 1,
                bool alsoLands = false) {
        const std::string path = Write("board.ipc", text);
        return ImportNetlist(path.c_str(), "board.ipc", intoLayers, firstLayer, alsoLands);
    }
    // The attribute words of a layer's pads, oldest first.
    static std::vector<int32_t> PadAttributes(int layer) {
        std::vector<int32_t> out;
        // Newer elements are met first, so putting each word at the front turns the order round
        // and index 0 is the first pad stored. Blocks of other kinds share the list and are passed
        // over.
        for (const ElementBlock* b = gBanks[kUnselectedBank][layer]; b != nullptr; b = b->next) {
            if (b->kind != kPadKind) continue;
            for (auto* n = b->First<PadNode>(); n != nullptr; n = n->next)
                out.insert(out.begin(), n->attribute);
        }
        return out;
    }
    static NetId IdOf(const char* name) {
        NetId id = 0;
        // EXPECT rather than ASSERT, because ASSERT needs a void function. A name that is not
        // found fails the test and 0 is returned.
        EXPECT_TRUE(gNetNames.Lookup(name, &id)) << name;
        return id;
    }
};

TEST_F(NetlistTest, DrilledFeatureGivesAPadWithItsNetAndAnNcTool) {
    // With no units record one coordinate step is 100 internal units: 10000 becomes 1000000, and
    // the hole 0040 becomes 4000.
    ASSERT_TRUE(Import(Feature("317", "GND", "D0040P", "A00", "X+010000Y+020000") + "999\n"))
        << shell->Transcript();
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.pads.size(), 1u);
    EXPECT_EQ(layer.pads[0], (Point{1000000, 2000000}));
    const ApertureShape& shape = gApertureSlots[static_cast<std::size_t>(layer.padSlots[0])].shape;
    EXPECT_EQ(shape.type, kNcToolShape);
    EXPECT_EQ(shape.sizeX, 4000);
    // For an NC tool sizeY holds a tool number, not a length. It indexes ToolSizes and ToolTypes
    // below, so it is asserted first.
    ASSERT_TRUE(IsValidToolNumber(shape.sizeY));
    EXPECT_EQ(ToolSizes[shape.sizeY], 4000u);
    EXPECT_EQ(ToolTypes[shape.sizeY], kToolPlated);
    const std::vector<int32_t> attributes = PadAttributes(1);
    ASSERT_EQ(attributes.size(), 1u);
    EXPECT_EQ(NetIdOfAttribute(attributes[0]), IdOf("GND"));
    EXPECT_EQ(attributes[0] & 0x3F, 0x01);
    EXPECT_TRUE(IsDrillLayerType(gLayerTable[1]));
    EXPECT_EQ(shell->LastStatus(), "Net data imported from 'board.ipc'");
}

TEST_F(NetlistTest, CoordinatesBeyondTheRangeStopAtTheLimitOfTheirSign) {
    // 18 digits: the scaled value passes the 64-bit range; the negated field
    // holds the most negative 64-bit value.
    const std::string text =
        Feature("317", "A", "D0040P", "A00", "X+999999999999999999Y-999999999999999999") +
        Feature("317", "B", "D0040P", "A00", "X--9223372036854775808Y+000000") + "999\n";
    ASSERT_TRUE(Import(text)) << shell->Transcript();
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.pads.size(), 2u);
    // 999999999999999999 times 100 is about 1e20, above the 64-bit limit of about 9.2e18. The sign
    // must still decide the end: plus stops at INT32_MAX, minus at INT32_MIN.
    EXPECT_EQ(layer.pads[0], (Point{INT32_MAX, INT32_MIN}));
    // Two minus signs make a positive number, but the most negative 64-bit value has no 64-bit
    // negation, so x must stop at the upper limit instead of wrapping.
    EXPECT_EQ(layer.pads[1], (Point{INT32_MAX, 0}));
}

TEST_F(NetlistTest, UnplatedHoleAndLandsBeside) {
    // The last argument asks for lands too, so one record gives two pads at one point: the tool,
    // and a land that is square because both sizes are 60.
    ASSERT_TRUE(Import(Feature("317", "A", "D0040U", "A00", "X+010000Y+020000", "X0060Y0060R090"),
                       true, 1, true))
        << shell->Transcript();
    const LayerContents layer = Contents(1);
    ASSERT_EQ(layer.pads.size(), 2u);
    EXPECT_EQ(layer.pads[0], layer.pads[1]);
    std::vector<uint8_t> types;
    for (int slot : layer.padSlots)
        types.push_back(gApertureSlots[static_cast<std::size_t>(slot)].shape.type);
    EXPECT_NE(std::find(types.begin(), types.end(), kSquareShape), types.end());
    // The order of the two pads is left open, so the tool is picked by its shape type.
    const int ncSlot = types[0] == kNcToolShape ? layer.padSlots[0] : layer.padSlots[1];
    EXPECT_EQ(ToolTypes[gApertureSlots[static_cast<std::size_t>(ncSlot)].shape.sizeY],
              kToolNonPlated);
}

// Eagle pads its fixed numeric columns with blanks: the blanks lead the number.
TEST_F(NetlistTest, BlankPaddedNumericFieldsAreRead) {
    // Blanks may also stand between sign and digits: "X-   500" is -500, stored as -50000.
    // Likewise "X  14900" gives 1490000 and "D  40P" gives 4000.
    ASSERT_TRUE(Import(Feature("327", "VCC", "", "A01", "X  14900Y   1450", "X  60Y  60R  0") +
                       Feature("317", "GND", "D  40P", "A00", "X-   500Y+    20") + "999\n"))
        << shell->Transcript();
    const LayerContents top = Contents(2);
    ASSERT_EQ(top.pads.size(), 1u);
    EXPECT_EQ(top.pads[0], (Point{1490000, 145000}));
    const ApertureShape& land = gApertureSlots[static_cast<std::size_t>(top.padSlots[0])].shape;
    EXPECT_EQ(land.type, kSquareShape);
    EXPECT_EQ(land.sizeX, 6000);
    const LayerContents drill = Contents(1);
    ASSERT_EQ(drill.pads.size(), 1u);
    EXPECT_EQ(drill.pads[0], (Point{-50000, 2000}));
    EXPECT_EQ(gApertureSlots[static_cast<std::size_t>(drill.padSlots[0])].shape.sizeX, 4000);
}

TEST_F(NetlistTest, FeatureSizeRotations) {
    const std::string text = Feature("327", "N1", "", "A01", "X+000000Y+000000", "X0060Y0020R090") +
                             Feature("327", "N1", "", "A01", "X+001000Y+000000", "X0060Y0020R180") +
                             Feature("327", "N1", "", "A01", "X+002000Y+000000", "X0060Y0020R045");
    ASSERT_TRUE(Import(text)) << shell->Transcript();
    const LayerContents layer = Contents(2);
    ASSERT_EQ(layer.pads.size(), 3u);
    const ApertureShape& swapped =
        gApertureSlots[static_cast<std::size_t>(layer.padSlots[0])].shape;
    // R090 swaps the sides, so X0060Y0020 becomes 2000 wide and 6000 high. R180 leaves them as
    // they are.
    EXPECT_EQ(swapped.type, kRectangleShape);
    EXPECT_EQ(swapped.sizeX, 2000);
    EXPECT_EQ(swapped.sizeY, 6000);
    const ApertureShape& same = gApertureSlots[static_cast<std::size_t>(layer.padSlots[1])].shape;
    EXPECT_EQ(same.sizeX, 6000);
    EXPECT_EQ(same.sizeY, 2000);
    // Swapping sides cannot express 45 degrees, so this land becomes a custom shape.
    EXPECT_EQ(gApertureSlots[static_cast<std::size_t>(layer.padSlots[2])].shape.type, kCustomShape);
}

TEST_F(NetlistTest, NetFieldsPlainNumbersNoConnectAndEmpty) {
    const std::string text = Feature("327", "1234", "", "A01", "X+000000Y+000000", "X0060") +
                             Feature("327", "N/C", "", "A01", "X+001000Y+000000", "X0060") +
                             Feature("327", "", "", "A01", "X+002000Y+000000", "X0060") +
                             Feature("327", "SIG", "", "A01", "X+003000Y+000000", "X0060", 'M');
    ASSERT_TRUE(Import(text)) << shell->Transcript();
    const std::vector<int32_t> a = PadAttributes(2);
    ASSERT_EQ(a.size(), 4u);
    // A field of digits is the net id itself. It is not entered as a name, which the failed Lookup
    // at the end confirms.
    EXPECT_EQ(NetIdOfAttribute(a[0]), 1234);
    EXPECT_EQ(a[0] & 0x3F, 0x01);
    EXPECT_EQ(a[1] & 0x20, 0x20);
    EXPECT_EQ(NetIdOfAttribute(a[2]), 0);
    // A blank net gives id 0 and sets 0x20, as N/C does, beside 0x01.
    EXPECT_EQ(a[2] & 0x3F, 0x21);
    EXPECT_EQ(NetIdOfAttribute(a[3]), IdOf("SIG"));
    EXPECT_EQ(a[3] & 0x01, 0);
    NetId unused = 0;
    EXPECT_FALSE(gNetNames.Lookup("1234", &unused));
}

TEST_F(NetlistTest, ConductorVerticesKeepTheMissingCoordinate) {
    Record r;
    // The leading X0100 is the conductor's size, not a vertex. The vertices are (100,100), then
    // X200, which keeps y at 100, then Y200, which keeps x at 200: three points, two segments.
    r.At(1, "378").At(4, "VCC").At(19, "L02").At(23, "X0100 X100Y100 X200 Y200");
    ASSERT_TRUE(Import(r.Line())) << shell->Transcript();
    // With first layer 1, layer 1 is left to the drilled features, so L02 lands in layer 3 just as
    // A01 lands in layer 2.
    EXPECT_TRUE(SameSegments(Contents(3).traces,
                             {{10000, 10000, 20000, 10000}, {20000, 10000, 20000, 20000}}));
}

TEST_F(NetlistTest, MetricUnitsAreConvertedIntoAnInchJob) {
    // CUST 1 counts in 0.001 mm: 25400 steps are 25.4 mm or 1 inch, and the size 254 is 0.01 inch,
    // stored as 10000.
    const std::string text =
        "P  UNITS CUST 1\n" + Feature("327", "N1", "", "A01", "X+025400Y+000000", "X0254");
    ASSERT_TRUE(Import(text)) << shell->Transcript();
    const LayerContents layer = Contents(2);
    ASSERT_EQ(layer.pads.size(), 1u);
    EXPECT_EQ(layer.pads[0], (Point{1000000, 0}));  // 25.4 mm
    EXPECT_EQ(gApertureSlots[static_cast<std::size_t>(layer.padSlots[0])].shape.sizeX, 10000);
}

TEST_F(NetlistTest, AliasesTakeTheirLongNames) {
    Record alias;
    // Columns 4 to 13 join to the short name NNAME00001, and the long name starts at column 15.
    // The alias stands before the feature that uses it.
    alias.At(1, "P").At(4, "NNAME").At(9, "00001").At(15, "VERY_LONG_NET_NAME_OF_THE_BOARD");
    const std::string text =
        alias.Line() + Feature("327", "NNAME00001", "", "A01", "X+000000Y+000000", "X0060");
    ASSERT_TRUE(Import(text)) << shell->Transcript();
    const NetId id = IdOf("VERY_LONG_NET_NAME_OF_THE_BOARD");
    NetId old = 0;
    EXPECT_FALSE(gNetNames.Lookup("NNAME00001", &old));
    ASSERT_EQ(PadAttributes(2).size(), 1u);
    EXPECT_EQ(NetIdOfAttribute(PadAttributes(2)[0]), id);
}

TEST_F(NetlistTest, UnsupportedRecordEndsTheImport) {
    EXPECT_FALSE(Import(Feature("327", "N1", "", "A01", "X+000000Y+000000", "X0060") + "XYZ\n"));
    EXPECT_EQ(shell->LastErrorBox(), "Record #2. Unsupported operation code:\nXYZ");
    EXPECT_TRUE(Contents(2).pads.empty());  // the first pass, which only collects apertures, ended
}

TEST_F(NetlistTest, BadAccessSideIsABadRecord) {
    Record r;
    r.At(1, "327").At(4, "N1").At(39, "A").At(42, "X+000000");
    EXPECT_FALSE(Import(r.Line()));
    // rfind with position 0 can match only at the start. The message goes on with the rest of the
    // record, which is not compared.
    EXPECT_EQ(shell->LastErrorBox().rfind("Record #1. Bad record:\n327N1", 0), 0u)
        << shell->Transcript();
}

TEST_F(NetlistTest, NetsAssignedToExistingData) {
    DefineRound(10, 10000);
    // A failed ASSERT_TRUE leaves only this lambda, not the test. The register is rebuilt on each
    // call so that nothing carries over from the previous element.
    auto insert = [](uint8_t kind, int layer, const Segment& s) {
        gCurrentElement = ElementRegister();
        gCurrentElement.kind = kind;
        gCurrentElement.layer = static_cast<uint32_t>(layer);
        gCurrentElement.aperture = static_cast<uint32_t>(SlotOf(10));
        gCurrentElement.segment = s;
        ASSERT_TRUE(InsertCurrentElement());
    };
    // A pad's segment has both ends at one point. D10 is 10000 wide while the records give 4000
    // and 6000, so the pads are found although the sizes differ.
    insert(kPadKind, 3, {1000000, 2000000, 1000000, 2000000});  // through-hole: access 0
    insert(kPadKind, 1, {5000, 5000, 5000, 5000});              // access 1
    insert(kTraceKind, 2, {20000, 10000, 10000, 10000});        // reversed ends
    insert(kPadKind, 1, {7000, 7000, 7000, 7000});              // no record
    Record trace;
    trace.At(1, "378").At(4, "T").At(19, "L02").At(23, "X0100 X100Y100 X200");
    const std::string text = Feature("317", "GND", "D0040P", "A00", "X+010000Y+020000") +
                             Feature("327", "P1", "", "A01", "X+000050Y+000050", "X0060") +
                             trace.Line();
    // With intoLayers false, access 1 and L02 mean layers 1 and 2 themselves, without the shift
    // for a drill layer. The trace must be found with its ends in either order.
    ASSERT_TRUE(Import(text, false)) << shell->Transcript();
    EXPECT_EQ(NetIdOfAttribute(PadAttributes(3)[0]), IdOf("GND"));
    const std::vector<int32_t> layer1 = PadAttributes(1);
    EXPECT_EQ(NetIdOfAttribute(layer1[0]), IdOf("P1"));
    EXPECT_EQ(layer1[1], kNewAttributeWord);
    const TraceNode* node = gBanks[kUnselectedBank][2]->First<TraceNode>();
    EXPECT_EQ(NetIdOfAttribute(node->attribute), IdOf("T"));
}

TEST_F(NetlistTest, NoUsableRecordIsError67) {
    EXPECT_FALSE(Import("P  JOB X\n999\n", false));
    EXPECT_EQ(shell->LastErrorBox(), "Error 67: No net data");
}

TEST_F(NetlistTest, NetRecordIdsHoldMoreThan16Bits) {
    NetRecord record;
    // -40000 lies below the 16-bit minimum of -32768; cut to 16 bits it would read 25536. The
    // second check sends it through an attribute word and back.
    record.netId = -40000;
    EXPECT_EQ(record.netId, -40000);
    EXPECT_EQ(NetIdOfAttribute(NetAttribute(-40000, false, false)), -40000);
}

}  // namespace

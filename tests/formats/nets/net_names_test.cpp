// Net names: ids, the stored form, merging and the attribute word.
#include <gtest/gtest.h>

#include "tests/formats/job/job_fixture.h"

namespace {

using namespace jobtest;

class NetNamesTest : public JobTest {};

// Ids run downwards: the reserved names take -1 to -3, and the first new name gets -4. Interning a
// known name returns its existing id.
TEST_F(NetNamesTest, AFreshTableHoldsTheReservedNamesAndHandsOutIdsBelowThem) {
    NetId id = 0;
    EXPECT_EQ(gNetNames.Count(), 3u);
    ASSERT_TRUE(gNetNames.Lookup("?", &id));
    EXPECT_EQ(id, -1);
    ASSERT_TRUE(gNetNames.Lookup("several", &id));
    EXPECT_EQ(id, -2);
    ASSERT_TRUE(gNetNames.Lookup("N/C", &id));
    EXPECT_EQ(id, -3);
    EXPECT_EQ(gNetNames.Intern("GND"), -4);
    EXPECT_EQ(gNetNames.Intern("GND"), -4);
    EXPECT_EQ(gNetNames.Intern("VCC"), -5);
    std::string name;
    ASSERT_TRUE(gNetNames.NameOfId(name, -5));
    EXPECT_EQ(name, "VCC");
    EXPECT_FALSE(gNetNames.NameOfId(name, -9));
}

TEST_F(NetNamesTest, IdsNeverCollideAfterRemovalsOrATableRead) {
    gNetNames.Intern("A");  // -4
    gNetNames.Intern("B");  // -5
    ASSERT_TRUE(gNetNames.Remove("A"));
    // After the removal four names are left, so an id derived from the count would be -5, which B
    // still has.
    EXPECT_EQ(gNetNames.Intern("C"), -6) << "the count alone would give -5 again";

    // A table read from a file with ids that are not dense, one of them twice.
    JobBytes file;
    // JobBytes starts with a file header, so it is cut off here to leave the bare record body. The
    // body begins with the number of entries, 5.
    std::string body = JobBytes(0).U32(5).bytes.substr(JobBytes(0).bytes.size());
    // An entry is the length of the name, its characters and then its id.
    auto name = [&](const std::string& n, int32_t id) {
        JobBytes e(0);
        e.U32(static_cast<uint32_t>(n.size())).Raw(n).I32(id);
        body += e.bytes.substr(JobBytes(0).bytes.size());
    };
    name("?", -1);
    name("GND", -40);
    name("VCC", -7);
    name("AGND", -7);
    name("GND", -8);
    file.Record(20, body).Elements();
    ASSERT_TRUE(LoadBytes(file)) << shell->Transcript();
    NetId gnd = 0, vcc = 0, agnd = 0;
    ASSERT_TRUE(gNetNames.Lookup("GND", &gnd));
    ASSERT_TRUE(gNetNames.Lookup("VCC", &vcc));
    ASSERT_TRUE(gNetNames.Lookup("AGND", &agnd));
    EXPECT_EQ(gnd, -40) << "a name read twice keeps its first id";
    EXPECT_EQ(vcc, -7);
    EXPECT_NE(agnd, -7) << "an id read twice is given anew";
    EXPECT_TRUE(gNetNames.Lookup("several", nullptr))
        << "a reserved name the file lacks comes back";
    // Collects the ids before NEW is added, so that the new one can be checked against them. It
    // must lie below -40, the lowest id read, and not merely below the count.
    std::vector<NetId> ids;
    gNetNames.ForEach([&](std::string_view, NetId id) { ids.push_back(id); });
    const NetId next = gNetNames.Intern("NEW");
    EXPECT_LT(next, -40);
    ids.push_back(next);
    // Sorting brings equal ids together, which adjacent_find needs to see a duplicate.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "no two names share an id";
}

TEST_F(NetNamesTest, FormattingAndNoConnectNames) {
    gNetNames.Intern("GND");
    std::string out;
    EXPECT_EQ(FormatNetName(out, -4), "GND");
    // An id without a name is written as its number, whether positive or negative.
    EXPECT_EQ(FormatNetName(out, 7), "7");
    EXPECT_EQ(FormatNetName(out, -99), "-99");
    // No-connect names are matched by prefix and without regard to case, whereas FindNet below
    // distinguishes GND from gnd.
    EXPECT_TRUE(IsNoConnectName("n/c12"));
    EXPECT_TRUE(IsNoConnectName("N/C"));
    EXPECT_FALSE(IsNoConnectName("NC"));
    NetId id = 0;
    EXPECT_TRUE(FindNet("GND", &id));
    EXPECT_FALSE(FindNet("gnd", &id));
    EXPECT_EQ(shell->StatusPane(), "Net 'gnd' does not exist");
    EXPECT_FALSE(shell->Beeps().empty());
}

// Reserved names come back by themselves, so a table with nothing else is not saved even when net
// information is asked for. After clearing, numbering starts again at -4.
TEST_F(NetNamesTest, OnlyAReservedTableWritesNoRecordAndClearingKeepsTheReservedNames) {
    ASSERT_TRUE(SaveJob("plain.bin", kJobSaveNetInfo));
    for (const RecordFrame& r : Records(Bytes("plain.bin"))) EXPECT_NE(r.tag, 20);
    gNetNames.Intern("X");
    gNetBlock[0] = 1;
    ClearAllData(true);
    EXPECT_EQ(gNetNames.Count(), 3u);
    EXPECT_EQ(gNetBlock[0], 0);
    EXPECT_EQ(gNetNames.Intern("Y"), -4);
}

TEST_F(NetNamesTest, ImportedNetsAreMappedOntoTheJobsNames) {
    // The imported job: GND -4, VCC -5, with one pad on each.
    gNetNames.Intern("GND");
    gNetNames.Intern("VCC");
    DefineRound(10, 10000);
    // AddPad leaves gCursor on the new node, so the attribute must be written before the next pad
    // moves it.
    AddPad(1, 10, 100, 100);
    *AttributeWordOf(kPadKind, gCursor.node) = MakeNetAttribute(-4, 0x01);
    AddPad(1, 10, 200, 200);
    *AttributeWordOf(kPadKind, gCursor.node) = MakeNetAttribute(-5, 0x20);
    ASSERT_TRUE(SaveJob("import.bin", 0x0B));

    // The current job holds VCC as -4.
    ClearAllData(true);
    gNetNames.Intern("VCC");
    DefineRound(10, 10000);
    // Ids from the file mean nothing in this job: its -4 is GND, here VCC. The import goes by
    // name, so GND gets the new id -5 and VCC's -5 becomes -4, while the low bits 0x01 and 0x20
    // stay with their pads.
    ASSERT_TRUE(ImportJobFile(PathOf("import.bin").c_str(), 1)) << shell->Transcript();
    NetId gnd = 0;
    ASSERT_TRUE(gNetNames.Lookup("GND", &gnd));
    EXPECT_EQ(gnd, -5);
    std::vector<int32_t> attributes;
    for (auto* n = gBanks[0][1]->First<PadNode>(); n != nullptr; n = n->next)
        attributes.push_back(n->attribute);
    // Sorted so that the check does not depend on the order of the pads in the block.
    std::sort(attributes.begin(), attributes.end());
    EXPECT_EQ(attributes,
              (std::vector<int32_t>{MakeNetAttribute(-5, 0x01), MakeNetAttribute(-4, 0x20)}));
    EXPECT_EQ(gNetIdRemapActive, 0) << "the remap lives only during the import";

    int32_t out = 0;
    // With no remap active, the attribute comes back unchanged.
    EXPECT_EQ(*RemapNetAttribute(&out, -64), -64);
}

}  // namespace

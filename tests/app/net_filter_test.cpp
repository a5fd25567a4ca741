// The Current Element bar's net filter: typed texts to attribute words and back.
#include "app/ui/net_filter.h"

#include <gtest/gtest.h>

#include <string>

#include "formats/nets/net_names.h"
#include "tests/support/recording_shell.h"

namespace {

using namespace app;

class NetFilterTest : public ::testing::Test {
  protected:
    void SetUp() override { formats::ResetNetNamesState(); }
    void TearDown() override { formats::ResetNetNamesState(); }
    testsupport::RecordingShell shell_;
};

struct ParseCase {
    const char* text;
    formats::NetId index;
    std::int32_t flags;
};

TEST_F(NetFilterTest, ParsesNumbersAndFlags) {
    const ParseCase cases[] = {
        {"", -1, 0},           // nothing typed: no filter
        {"N/C", -2, 0x20},     // a flag alone filters without a net
        {"17 S/C", 17, 0x10},  // a number and a flag
        {"s/c", -2, 0x10},     // the flag words ignore case
        {"  42  ", 42, 0},     // blanks around a number
        {"-9 N/C S/C", -9, 0x30},
        {"5 7", 7, 0},  // the last number wins
    };
    for (const ParseCase& c : cases) {
        const std::int32_t word = ParseAttributeFilter(c.text);
        EXPECT_EQ(formats::NetIdOfAttribute(word), c.index) << '"' << c.text << '"';
        EXPECT_EQ(word & formats::kNetFlagMask, c.flags) << '"' << c.text << '"';
    }
    EXPECT_EQ(ParseAttributeFilter(""), -64);
    EXPECT_EQ(ParseAttributeFilter("N/C"), -96);
    EXPECT_EQ(ParseAttributeFilter("17 S/C"), (17 << 6) | 0x10);
    EXPECT_TRUE(shell_.Texts().empty());
}

TEST_F(NetFilterTest, NamesAreLookedUpAndUnknownNamesReported) {
    const formats::NetId gnd = formats::gNetNames.Intern("GND");
    const std::int32_t word = ParseAttributeFilter("GND S/C");
    EXPECT_EQ(formats::NetIdOfAttribute(word), gnd);
    EXPECT_EQ(word & formats::kNetFlagMask, 0x10);
    EXPECT_TRUE(shell_.Texts().empty());

    // An unknown name changes nothing and is reported.
    EXPECT_EQ(ParseAttributeFilter("VCC"), -64);
    EXPECT_EQ(shell_.Last(testsupport::TextKind::Status), "Net 'VCC' does not exist");
}

TEST_F(NetFilterTest, NumbersTheWordCannotCarryAreRefusedNotWrapped) {
    // 2^26 + 3 would wrap to net 3 if only masked.
    EXPECT_EQ(ParseAttributeFilter("67108867"), -64);
    EXPECT_EQ(shell_.Last(testsupport::TextKind::Status), "Net number 67108867 is out of range");
    EXPECT_EQ(formats::NetIdOfAttribute(ParseAttributeFilter("33554431")), 33554431);
}

TEST_F(NetFilterTest, FormatsNamesNumbersAndFlags) {
    const formats::NetId gnd = formats::gNetNames.Intern("GND");
    EXPECT_EQ(FormatAttributeFilter(formats::MakeNetAttribute(17, 0x10)), "17 S/C");
    EXPECT_EQ(FormatAttributeFilter(formats::MakeNetAttribute(-2, 0x20)), "N/C");
    EXPECT_EQ(FormatAttributeFilter(formats::MakeNetAttribute(-2, 0x30)), "N/C S/C");
    EXPECT_EQ(FormatAttributeFilter(formats::MakeNetAttribute(gnd, 0)), "GND");
    // The no-connect net's own name is not followed by the flag again.
    EXPECT_EQ(FormatAttributeFilter(formats::MakeNetAttribute(formats::kNoConnectNetId, 0x20)),
              "N/C");
    // What is shown parses back to the same word.
    for (std::int32_t word :
         {formats::MakeNetAttribute(17, 0x10), formats::MakeNetAttribute(-2, 0x20),
          formats::MakeNetAttribute(gnd, 0x10)}) {
        EXPECT_EQ(ParseAttributeFilter(FormatAttributeFilter(word)), word);
    }
}

}  // namespace

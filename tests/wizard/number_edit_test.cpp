// The number edit's check of its text, its messages and its value.
#include "wizard/number_edit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"

namespace {

using wizard::CNumberEdit;

// ValidateText answers 0 for a valid number, 1 for a number out of range and 2 for text that is
// not a number.
TEST(NumberEdit, TextIsOneNumberWithNothingAfterItWithinTheRange) {
    headless::Install();
    CNumberEdit edit(1231, nullptr);
    struct Case {
        const char* text;
        int flags;
    };
    const Case wide[] = {{"3.5", 0},   {" 3.5", 0}, {"12.", 0}, {"-4", 0}, {"1e3", 0},
                         {"3.5mm", 2}, {"", 2},     {"-", 2},   {"x", 2},  {"3 4", 2}};
    for (const Case& c : wide) EXPECT_EQ(edit.ValidateText(c.text), c.flags) << c.text;
    // The upper limit comes first, in SetRange as in GetRange, and both limits are themselves
    // valid.
    edit.SetRange(10, 0);
    // 1e39 is more than a float can hold, yet it is reported as out of range (1), not as bad text
    // (2).
    const Case ranged[] = {{"10", 0}, {"0", 0}, {"11", 1}, {"-0.5", 1}, {"1e39", 1}, {"a", 2}};
    for (const Case& c : ranged) EXPECT_EQ(edit.ValidateText(c.text), c.flags) << c.text;
    float high = 0, low = 0;
    edit.GetRange(&high, &low);
    EXPECT_EQ(high, 10.0f);
    EXPECT_EQ(low, 0.0f);
    // Refusals stay silent here because messages were never switched on.
    EXPECT_TRUE(headless::GetRecord().Of(headless::Shown::Box).empty());
}

TEST(NumberEdit, ARefusalShowsItsMessageOnlyWhenAsked) {
    headless::Install();
    // The record is emptied so that only boxes raised by this test are compared below.
    headless::GetRecord().Clear();
    CNumberEdit edit(1231, nullptr);
    edit.SetRange(10, 0);
    edit.SetShowMessages(1);
    EXPECT_EQ(edit.ValidateText("20"), 1);
    EXPECT_EQ(edit.ValidateText("2x"), 2);
    EXPECT_EQ(edit.ValidateText("2"), 0);
    std::vector<std::string> texts;
    // Two refusals give two boxes in call order; the valid "2" adds none.
    for (const headless::Entry& entry : headless::GetRecord().Of(headless::Shown::Box)) {
        EXPECT_EQ(entry.icon, ui::BoxIcon::Stop);
        texts.push_back(entry.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Given value is out of range.\n",
                                               "Characters must be a number.\n"}));
}

TEST(NumberEdit, TheValueIsPrintedWithSixDecimalsAndReadBackOrZero) {
    headless::Install();
    CNumberEdit edit(1231, nullptr);
    edit.SetValue(0.015f);
    EXPECT_EQ(edit.GetText(), "0.015000");
    EXPECT_FLOAT_EQ(edit.GetValue(), 0.015f);
    edit.SetText("15 mils");
    // The leading 15 is not salvaged: text that fails the check reads as 0.
    EXPECT_EQ(edit.GetValue(), 0.0f);
    edit.SetRange(1, 0);
    edit.SetText("2");
    // A number outside the range reads as 0 too, not as the nearest limit, so 0 alone does not
    // tell a refusal from a typed zero.
    EXPECT_EQ(edit.GetValue(), 0.0f);
}

}  // namespace

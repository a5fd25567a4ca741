/*
 * Plays the part of a file read over a job that already holds data: a definition arrives, elements
 * are drawn with the slot it yields, and `CompleteTranscoding` ends the read. A definition that
 * clashes with a used D code is diverted to another slot through `transcodeLink`, and a drill tool
 * resized while in use gets a pending slot. Completion gives new slots that were drawn with a free
 * number and frees the unused ones. The report hooks are replaced so the tests can compare the
 * exact lines written.
 */
#include "engine/apertures/transcoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/tool_table.h"
#include "engine/core/hook.h"
#include "tests/engine/apertures/aperture_fixture.h"

namespace {

using namespace engine;
using engine::ScopedHook;

class TranscodingTest : public testsupport::ApertureTest {
  protected:
    void SetUp() override {
        ApertureTest::SetUp();
        // `SetDrillToolSize` follows this option, so the drill tests need it on; one of them
        // clears it to see the other path.
        gOptions.gToolOptions() |= kAutoTranscodeOption;
    }

    // A D code defined with the shape and given uses, as a job that holds data.
    static ApertureSlot* DefineUsed(int dcode, const ApertureShape& shape, uint32_t uses) {
        EXPECT_TRUE(DefineDCodeShape(dcode, shape));
        ApertureSlot* slot = FindDCode(dcode);
        // Uses above zero are what make a later, different definition go elsewhere. With 0 the D
        // code is simply redefined in place.
        slot->padUses = uses;
        return slot;
    }

    // The reader's definition of a D code; returns the slot that took it.
    static ApertureSlot* ReadDefinition(int dcode, const ApertureShape& shape,
                                        bool autoTranscode = true) {
        // The D code number goes in through `gTargetDCode` and the chosen slot comes back in
        // `gTargetSlot`, so the number must be set before the call and the slot read after it.
        gTargetDCode = dcode;
        EXPECT_TRUE(DefineTargetDCodeWithTranscode(&shape, autoTranscode));
        return ApertureSlotOf(gTargetSlot);
    }

    // What the reader does when an element is drawn with the slot.
    static void UseInRead(ApertureSlot* slot) {
        // The mark tells completion that this read drew with the slot. Without it, a new slot is
        // dropped at the end.
        slot->flags |= kSlotMarked;
        slot->padUses += 1;
    }

    // Every report call: "open:<title>", "close:<text>" or the text written.
    std::vector<std::string> report;
    ScopedHook<Hook<const char*()>> label{OperationLabelHook, [] { return "second.gbr"; }};
    ScopedHook<Hook<bool(bool, const char*)>> frame{
        OpenOrCloseReportHook, [this](bool open, const char* text) {
            // A null text is recorded as "(none)", since a `std::string` cannot be built from a
            // null pointer. Closing with null means there is no summary line.
            report.push_back(std::string(open ? "open:" : "close:") + (text ? text : "(none)"));
            return true;
        }};
    ScopedHook<Hook<void(const char*)>> puts{
        ReportPutsHook, [this](const char* text) { report.emplace_back(text); }};
};

TEST_F(TranscodingTest, ARedefinitionOfAUsedDCodeGoesToANewSlotThatGetsAFreeNumberAtTheEnd) {
    ApertureSlot* old = DefineUsed(10, Shape(kRoundShape, 10000), 3);
    ApertureSlot* incoming = ReadDefinition(10, Shape(kSquareShape, 20000));
    ASSERT_NE(incoming, old);
    EXPECT_EQ(old->transcodeLink, incoming);
    EXPECT_EQ(old->shape.type, kRoundShape);
    EXPECT_EQ(incoming->shape.type, kSquareShape);
    EXPECT_EQ(FindDCode(10), old) << "the new slot has no directory entry during the read";
    EXPECT_EQ(gTranscodeHappened, 1);
    UseInRead(incoming);

    EXPECT_EQ(CompleteTranscoding(), 1);
    // 10 is taken, so the slot gets the next free number, 11, and with it a directory entry.
    EXPECT_EQ(FindDCode(11), incoming);
    EXPECT_EQ(old->transcodeLink, nullptr);
    EXPECT_EQ(incoming->flags & (kSlotMarked | kSlotRenumberPending), 0);
    // The closing text is split after \x06 because a hex escape swallows the hex digits that
    // follow: joined, the count 1 would become part of the escape.
    EXPECT_EQ(report, (std::vector<std::string>{"open:Transcoding 'second.gbr'", "D10   --> D11\n",
                                                "close:\x06"
                                                "1 D Codes transcoded in last operation"}));
}

TEST_F(TranscodingTest, AnIdenticalRedefinitionTranscodesNothingAndLeavesTheReportAlone) {
    ApertureSlot* old = DefineUsed(10, Shape(kRoundShape, 10000), 3);
    EXPECT_EQ(ReadDefinition(10, Shape(kRoundShape, 10000)), old);
    UseInRead(old);
    EXPECT_EQ(CompleteTranscoding(), 0);
    EXPECT_EQ(report, (std::vector<std::string>{"close:(none)"}));
    EXPECT_EQ(gDCodeCount, 1);
}

TEST_F(TranscodingTest, AShapeThatAnotherUsedDCodeHasLinksToThatAperture) {
    ApertureSlot* old = DefineUsed(10, Shape(kRoundShape, 10000), 3);
    ApertureSlot* d12 = DefineUsed(12, Shape(kSquareShape, 20000), 1);
    // An existing aperture with the wanted shape is reused, so the link points to D12 and
    // completion reports the change without using up a number.
    EXPECT_EQ(ReadDefinition(10, Shape(kSquareShape, 20000)), d12);
    EXPECT_EQ(old->transcodeLink, d12);
    UseInRead(d12);
    EXPECT_EQ(CompleteTranscoding(), 1);
    EXPECT_EQ(gDCodeCount, 2) << "no new slot";
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[1], "D10   --> D12\n");
}

TEST_F(TranscodingTest, AnUnusedDCodeIsSimplyRedefined) {
    ApertureSlot* old = DefineUsed(10, Shape(kRoundShape, 10000), 0);
    EXPECT_EQ(ReadDefinition(10, Shape(kSquareShape, 20000)), old);
    EXPECT_EQ(old->shape.type, kSquareShape);
    EXPECT_EQ(gTranscodeHappened, 0);
}

TEST_F(TranscodingTest, WithoutAutomaticTranscodingARedefinitionOverwrites) {
    ApertureSlot* old = DefineUsed(10, Shape(kRoundShape, 10000), 3);
    EXPECT_EQ(ReadDefinition(10, Shape(kSquareShape, 20000), false), old);
    EXPECT_EQ(old->shape.type, kSquareShape);
    EXPECT_EQ(old->transcodeLink, nullptr);
}

TEST_F(TranscodingTest, ANewSlotThatTheReadNeverUsedIsDroppedQuietly) {
    ApertureSlot* old = DefineUsed(10, Shape(kRoundShape, 10000), 3);
    ApertureSlot* incoming = ReadDefinition(10, Shape(kSquareShape, 20000));
    // `UseInRead` was not called for the new slot, so it carries no mark. Completion frees it,
    // clears the link and counts nothing.
    EXPECT_EQ(CompleteTranscoding(), 0);
    EXPECT_TRUE(incoming->IsFree());
    EXPECT_EQ(incoming->shape.type, kUndefinedShape);
    EXPECT_EQ(old->transcodeLink, nullptr);
    EXPECT_EQ(gDCodeCount, 1);
}

TEST_F(TranscodingTest, ASecondRedefinitionSettlesTheFirstLinkBeforeMakingAnother) {
    ApertureSlot* old = DefineUsed(10, Shape(kRoundShape, 10000), 3);
    ApertureSlot* first = ReadDefinition(10, Shape(kSquareShape, 20000));
    UseInRead(first);
    ApertureSlot* second = ReadDefinition(10, Shape(kSquareShape, 30000));
    // A slot has a single `transcodeLink`, so the first target must be numbered before the link is
    // moved to the second. It still counts in the total of 2 at completion.
    EXPECT_EQ(FindDCode(11), first) << "the first link got its number when it was replaced";
    EXPECT_EQ(old->transcodeLink, second);
    UseInRead(second);
    EXPECT_EQ(CompleteTranscoding(), 2);
    EXPECT_EQ(FindDCode(12), second);
}

// ---- Drill tools ----------------------------------------------------------------------

class DrillTranscodingTest : public TranscodingTest {
  protected:
    // An NC-tool aperture of the tool with that diameter and holes.
    static ApertureSlot* DefineTool(int dcode, int tool, int32_t diameter, uint32_t holes) {
        // For an NC tool the second size is the tool number, and the uses serve as its holes.
        return DefineUsed(dcode, Shape(kNcToolShape, diameter, tool, kToolPlated), holes);
    }
};

TEST_F(DrillTranscodingTest, AToolResizedWhileInUseGetsANewToolNumberAtTheEnd) {
    ApertureSlot* t1 = DefineTool(600, 1, 30000, 4);
    ASSERT_EQ(ToolHoleCount(1), 4u);
    // Tool 1 has 4 holes of 30000, and resizing it would change them. The new size therefore goes
    // to a pending slot that stands in for tool 1 until completion.
    ApertureSlot* pending = SetDrillToolSize(t1, 40000, 1);
    ASSERT_NE(pending, t1);
    EXPECT_EQ(FindPendingToolSlot(1), pending);
    EXPECT_EQ(ResolveDrillToolAperture(nullptr, 1), pending) << "later selections of tool 1 use it";
    // Asking again for the same size finds the pending slot and makes no second one.
    EXPECT_EQ(SetDrillToolSize(t1, 40000, 1), pending);
    UseInRead(pending);

    EXPECT_EQ(CompleteTranscoding(), 1);
    EXPECT_EQ(gTranscodePending, nullptr);
    EXPECT_EQ(FindDCode(gOptions.gFirstNewDCode()), pending);
    // Completion moves the slot to tool 2, the first without holes, so tool 1 keeps 30000 and the
    // report names tools, not D codes.
    EXPECT_EQ(pending->shape.sizeY, 2);
    EXPECT_EQ(ToolSizes[1], 30000u);
    EXPECT_EQ(ToolSizes[2], 40000u);
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[1], "T1   --> T2\n");
}

TEST_F(DrillTranscodingTest, WithTheOptionOffTheToolAndItsAperturesTakeTheNewSize) {
    gOptions.gToolOptions() &= static_cast<uint8_t>(~kAutoTranscodeOption);
    ApertureSlot* t1 = DefineTool(600, 1, 30000, 4);
    EXPECT_EQ(SetDrillToolSize(t1, 40000, 1), t1);
    EXPECT_EQ(ToolSizes[1], 40000u);
    // The four existing holes change size with the tool, which is what the pending slot avoids
    // when the option is on.
    EXPECT_EQ(t1->shape.sizeX, 40000);
    EXPECT_EQ(gTranscodePending, nullptr);
}

TEST_F(DrillTranscodingTest, AToolNumberFindsOrCreatesItsAperture) {
    ApertureSlot* created = ResolveDrillToolAperture(nullptr, 7);
    EXPECT_EQ(created->shape.type, kNcToolShape);
    EXPECT_EQ(created->shape.sizeY, 7);
    EXPECT_EQ(created->dcode, gOptions.gFirstNewDCode());
    EXPECT_EQ(ResolveDrillToolAperture(nullptr, 7), created);
    // A tool number out of range aborts the operation instead of returning a slot, and
    // `GuardAbort` turns that into -1.
    EXPECT_EQ(GuardAbort([] { ResolveDrillToolAperture(nullptr, 300); }), -1);
}

TEST_F(DrillTranscodingTest, WithEveryToolInUseCompletionReportsErrorFiftyFiveOnce) {
    // Each tool gets one hole and a size of its own, 10001 for tool 1, so neither pending slot can
    // find a free tool.
    for (int tool = 1; tool <= kToolCount; ++tool) DefineTool(600 + tool, tool, 10000 + tool, 1);
    ApertureSlot* a = SetDrillToolSize(FindDCode(601), 50000, 1);
    ApertureSlot* b = SetDrillToolSize(FindDCode(602), 60000, 2);
    UseInRead(a);
    UseInRead(b);
    CompleteTranscoding();
    EXPECT_EQ(shell->Texts(testsupport::TextKind::ErrorBox),
              (std::vector<std::string>{"Error 55: Too many tool codes"}));
    // The holes read before keep their sizes; the new ones keep theirs.
    EXPECT_EQ(ToolSizes[1], 10001u);
    EXPECT_EQ(ToolSizes[2], 10002u);
    EXPECT_EQ(a->shape.sizeX, 50000);
    // The slot was drawn with, so it must survive even though no tool number was left for it.
    EXPECT_FALSE(a->IsFree());
    EXPECT_EQ(report.back(), "close:(none)") << "no summary while an error is pending";
}

TEST_F(TranscodingTest, WithoutAnOperationLabelNoSectionIsOpenedOrClosed) {
    // With no label hook there is no title to open a section with. The line for the D code is
    // still written, and the count is still returned.
    OperationLabelHook.Reset();
    ApertureSlot* old = DefineUsed(10, Shape(kRoundShape, 10000), 3);
    UseInRead(ReadDefinition(10, Shape(kSquareShape, 20000)));
    EXPECT_EQ(CompleteTranscoding(), 1);
    EXPECT_EQ(report, (std::vector<std::string>{"D10   --> D11\n"}));
    EXPECT_EQ(old->transcodeLink, nullptr);
}

}  // namespace

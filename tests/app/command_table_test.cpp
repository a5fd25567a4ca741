#include "app/commands/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/command_ids.h"
#include "app/startup.h"
#include "tests/engine/job/apply_fixture.h"

namespace {

using namespace app;

// The handlers below write which target ran which id.
std::vector<std::pair<std::string, CommandId>> gRuns;

void RunInFirst(CommandId id) { gRuns.emplace_back("first", id); }
void RunInSecond(CommandId id) { gRuns.emplace_back("second", id); }
void RunInDialog(CommandId id) { gRuns.emplace_back("dialog", id); }

void Disable(CommandId, CommandState& state) { state.enabled = false; }
void CheckWithText(CommandId id, CommandState& state) {
    state.checked = true;
    state.text = "Item " + std::to_string(id);
}
void RadioOnEven(CommandId id, CommandState& state) { state.radio = id % 2 == 0; }

const CommandTarget kFirst{"first",
                           {
                               {1, 1, RunInFirst, nullptr},
                               {10, 12, RunInFirst, RadioOnEven},
                               {20, 20, nullptr, CheckWithText},  // state only, run later
                               {30, 30, nullptr, Disable},
                           }};
const CommandTarget kSecond{"second",
                            {
                                {1, 2, RunInSecond, Disable},
                                {20, 20, RunInSecond, Disable},
                                {30, 30, RunInSecond, nullptr},
                                {40, 40, nullptr, CheckWithText},
                            }};
const CommandRoute kRoute{&kFirst, &kSecond};

class CommandTableTest : public ::testing::Test {
  protected:
    void SetUp() override { gRuns.clear(); }
    void TearDown() override { gRuns.clear(); }
};

TEST_F(CommandTableTest, TheFirstTargetThatHandlesAnIdRunsIt) {
    EXPECT_EQ(DispatchCommand(1, kRoute), CommandOutcome::kRan);
    EXPECT_EQ(DispatchCommand(11, kRoute), CommandOutcome::kRan);
    // Targets further along run what the ones before them do not handle.
    EXPECT_EQ(DispatchCommand(20, kRoute), CommandOutcome::kRan);
    using Run = std::pair<std::string, CommandId>;
    EXPECT_EQ(gRuns, (std::vector<Run>{{"first", 1}, {"first", 11}, {"second", 20}}));
    // The same ids in the other order go to the other target.
    gRuns.clear();
    const CommandRoute reversed{&kSecond, &kFirst};
    EXPECT_EQ(DispatchCommand(30, reversed), CommandOutcome::kRan);
    EXPECT_EQ(gRuns, (std::vector<Run>{{"second", 30}}));
}

TEST_F(CommandTableTest, UpdateHandlersGiveTheItemItsState) {
    struct Case {
        CommandId id;
        bool enabled;
        bool checked;
        bool radio;
        const char* text;  // null: the item keeps its text
    };
    const Case cases[] = {
        {1, true, false, false, nullptr},   // the first target runs it: later states do not count
        {2, false, false, false, nullptr},  // the second target's update handler
        {10, true, false, true, nullptr},   // one update handler for a range, told the id
        {11, true, false, false, nullptr},
        {20, true, true, false, "Item 20"},  // the first update handler wins
        {30, false, false, false, nullptr},  // even when the handler is further along
        {40, true, true, false, "Item 40"},  // a state with no handler anywhere
        {99, false, false, false, nullptr},  // an id no target knows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CommandState state = UpdateCommand(c.id, kRoute);
        EXPECT_EQ(state.enabled, c.enabled);
        EXPECT_EQ(state.checked, c.checked);
        EXPECT_EQ(state.radio, c.radio);
        EXPECT_EQ(state.text.has_value(), c.text != nullptr);
        if (c.text != nullptr && state.text) {
            EXPECT_EQ(*state.text, c.text);
        }
    }
    EXPECT_TRUE(gRuns.empty());
}

TEST_F(CommandTableTest, DisabledAndUnknownCommandsRunNothing) {
    EXPECT_EQ(DispatchCommand(2, kRoute), CommandOutcome::kDisabled);
    EXPECT_EQ(DispatchCommand(30, kRoute), CommandOutcome::kDisabled);
    EXPECT_EQ(DispatchCommand(40, kRoute), CommandOutcome::kUnknown);  // a state, no handler
    EXPECT_EQ(DispatchCommand(99, kRoute), CommandOutcome::kUnknown);
    EXPECT_EQ(DispatchCommand(1, CommandRoute{}), CommandOutcome::kUnknown);
    EXPECT_TRUE(gRuns.empty());
}

// A dialog with a menu of its own routes the shape commands to its table, while
// the same ids on the main route reach the view.
TEST_F(CommandTableTest, ADialogRoutesTheSameIdsToItsOwnTable) {
    const CommandTarget dialog{"dialog",
                               {{kFirstShapeCommand, kLastShapeCommand, RunInDialog, nullptr}}};
    const CommandTarget view{"view",
                             {{kFirstShapeCommand, kLastShapeCommand, RunInFirst, nullptr}}};
    const CommandRoute dialogRoute{&dialog, &view};
    const CommandRoute viewRoute{&view};
    EXPECT_EQ(DispatchCommand(kShapeOctagonCommand, dialogRoute), CommandOutcome::kRan);
    EXPECT_EQ(DispatchCommand(kShapeOctagonCommand, viewRoute), CommandOutcome::kRan);
    EXPECT_EQ(DispatchCommand(kShapePolygonOutlineCommand, dialogRoute), CommandOutcome::kRan);
    EXPECT_EQ(DispatchCommand(kShapePolygonOutlineCommand + 1, dialogRoute),
              CommandOutcome::kUnknown);
    using Run = std::pair<std::string, CommandId>;
    EXPECT_EQ(gRuns, (std::vector<Run>{{"dialog", kShapeOctagonCommand},
                                       {"first", kShapeOctagonCommand},
                                       {"dialog", kShapePolygonOutlineCommand}}));
}

// The program's own tables: the main route's order, and rows that can be found.
TEST(CommandTables, TheMainRouteAndItsRowsAreWellFormed) {
    std::vector<std::string> names;
    for (const CommandTarget* target : MainCommandRoute()) names.emplace_back(target->name);
    EXPECT_EQ(names, (std::vector<std::string>{"view", "document", "frame", "application"}));
    for (const CommandTarget* target : MainCommandRoute()) {
        SCOPED_TRACE(target->name);
        // Within one target an id has one row; a second row for it would never be reached.
        std::set<CommandId> ids;
        for (const CommandEntry& entry : target->entries) {
            EXPECT_LE(entry.first, entry.last);
            EXPECT_TRUE(entry.run != nullptr || entry.update != nullptr) << entry.first;
            for (CommandId id = entry.first; id <= entry.last; ++id)
                EXPECT_TRUE(ids.insert(id).second) << "id " << id << " has two rows";
        }
    }
}

class DocumentCommandsTest : public applytest::JobTest {
  protected:
    void ResetModules() override { app::ResetAppModules(); }
};

// Tools > Sort By Proximity: from (0,0) the nearer pad is (25,0) by distance
// and (20,20) by the larger of X and Y.
TEST_F(DocumentCommandsTest, SortByProximityTakesTheMeasureOfItsCommand) {
    struct Case {
        CommandId id;
        std::vector<engine::Point> order;
    };
    for (const Case& c :
         {Case{kSortUsingDistanceCommand, {{0, 0}, {25, 0}, {20, 20}, {1000, 1000}}},
          Case{kSortUsingMaxXYCommand, {{0, 0}, {20, 20}, {25, 0}, {1000, 1000}}}}) {
        SCOPED_TRACE(c.id);
        ResetModules();
        slot10 = DefineRound(10, 1000);
        for (const engine::Point p : {engine::Point{20, 20}, {25, 0}, {1000, 1000}, {0, 0}})
            AddPad(0, 1, slot10, p.x, p.y);
        EXPECT_TRUE(UpdateCommand(c.id).enabled);
        EXPECT_EQ(DispatchCommand(c.id), CommandOutcome::kRan);
        EXPECT_EQ(PadPoints(0, 1), c.order);
    }
}

}  // namespace

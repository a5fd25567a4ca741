// Menus take their items' states from the command tables through the router,
// and their commands run along the same route.
#include "app/commands/command_router.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/commands/command_ids.h"
#include "platform/ui/menu.h"
#include "platform/ui/resources.h"

namespace {

using namespace app;

// Connects a loaded menu to a route with a single table of small test handlers. UpdateMenuCommands
// asks the router for each item's state, which the update handlers fill in, and Run goes through
// the same table and ends in this list. The list is shared, so it is cleared before the commands
// are run.
std::vector<CommandId> gRan;

void Run(CommandId id) { gRan.push_back(id); }
void Gray(CommandId, CommandState& state) { state.enabled = false; }
// One handler serves the round and square row, so it tells them apart by the id.
void RadioOnSquare(CommandId id, CommandState& state) { state.radio = id == kShapeSquareCommand; }
void CheckedWithText(CommandId, CommandState& state) {
    state.checked = true;
    state.text = "&Rectangle now";
}

// Each row holds the first and last id, the run handler and the update handler.
const CommandTarget kTable{
    "table",
    {
        {kShapeRoundCommand, kShapeSquareCommand, Run, RadioOnSquare},
        {kShapeRectangleCommand, kShapeRectangleCommand, Run, CheckedWithText},
        {kShapeObroundCommand, kShapeObroundCommand, Run, Gray},
    }};
const CommandRoute kRoute{&kTable};

TEST(CommandRouterTest, TheShapeMenuTakesItsStatesFromTheRoute) {
    std::unique_ptr<ui::Menu> bar = ui::LoadMenu(282);
    ASSERT_NE(bar, nullptr);
    ui::Menu* shapes = bar->SubMenu(bar->FindItemByText("shape"));
    ASSERT_NE(shapes, nullptr);
    const RouteCommandRouter router(kRoute);
    ui::UpdateMenuCommands(*bar, &router);

    const auto item = [&](CommandId id) -> const ui::MenuItem& {
        return shapes->At(shapes->IndexOf(id));
    };
    EXPECT_FALSE(item(kShapeRoundCommand).gray);
    EXPECT_FALSE(item(kShapeRoundCommand).checked);
    // The handler sets only the radio flag, yet the item must show as checked too.
    EXPECT_TRUE(item(kShapeSquareCommand).checked);
    EXPECT_TRUE(item(kShapeSquareCommand).radio);
    EXPECT_TRUE(item(kShapeRectangleCommand).checked);
    EXPECT_FALSE(item(kShapeRectangleCommand).radio);
    EXPECT_EQ(item(kShapeRectangleCommand).text, "&Rectangle now");
    EXPECT_TRUE(item(kShapeObroundCommand).gray);
    // No target handles the other shapes: they are gray.
    EXPECT_TRUE(item(kShapeCustomCommand).gray);

    gRan.clear();
    EXPECT_TRUE(router.Run(kShapeSquareCommand));
    // This row has a run handler, but its update handler disables it, so nothing runs. The custom
    // shape has no row at all and is refused as well.
    EXPECT_FALSE(router.Run(kShapeObroundCommand));
    EXPECT_FALSE(router.Run(kShapeCustomCommand));
    EXPECT_EQ(gRan, (std::vector<CommandId>{kShapeSquareCommand}));
}

TEST(CommandRouterTest, TheShapeMenuHoldsEveryShapeCommandOnce) {
    std::unique_ptr<ui::Menu> bar = ui::LoadMenu(282);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->FindItemByText("&Shape"), 1);
    const ui::Menu* shapes = bar->SubMenu(1);
    ASSERT_NE(shapes, nullptr);
    // Both ends of the id range count, hence the + 1. As many items as ids, with every id found
    // below, leaves no room for a duplicate or a separator.
    EXPECT_EQ(shapes->Count(), kLastShapeCommand - kFirstShapeCommand + 1);
    for (CommandId id = kFirstShapeCommand; id <= kLastShapeCommand; ++id) {
        EXPECT_GE(shapes->IndexOf(id), 0) << id;
    }
}

}  // namespace

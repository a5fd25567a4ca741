// The Layers Table on the headless backend, opened as Setup > Layers... opens
// it and answered by script: its rows, the checks of typed cells, edits of
// selected rows, the series rename, Order by B Layer and the layer moves with
// their undo, the popups, keys and dropped files.
#include "app/layers_table/layers_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commands/name_layers_from_list.h"
#include "app/dialogs/file_name_list.h"
#include "app/dialogs/layer_range_dialog.h"
#include "app/document.h"
#include "display/layer_painter.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/undo.h"
#include "platform/core/paths.h"
#include "platform/core/surface.h"
#include "platform/core/text_scanner.h"
#include "tests/app/program_fixture.h"
#include "tests/support/job_builder.h"

namespace {

using namespace app;

// Drives the Layers Table with scripted answers and compares the engine's layers before and after.
// Most tests queue a dialog answer built by Table and then run the command; the open dialog plays
// the answer's cell values, clicks and presses until OK or Cancel closes it. Message boxes, popups
// and nested dialogs take their answers from the same script, so these too are queued before the
// command starts. The key and refresh tests create the table themselves and destroy it at the end.
// Grid rows count from 0 and layers from 1; row -1 is the heading.
constexpr int kGrid = kLayersTableGrid;
constexpr int kTransferButton = 1357;
constexpr int kSwapButton = 1355;
constexpr int kReplicateButton = 1356;
constexpr int kRangeEdit = 1299;

class LayersTableTest : public testsupport::ProgramTest, protected testsupport::JobBuilder {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        slot = DefineRound(10, 1000);
    }

    // A pad on the layer for each x.
    void Fill(int layer, std::vector<int> xs) {
        for (int x : xs) AddPad(engine::kUnselectedBank, layer, slot, x, layer * 100);
    }

    // The table's answer: grid values ("ROW,COL=TEXT" edits a cell, "ROWS"
    // selects rows), then buttons; OK closes it unless another press does.
    headless::DialogAnswer Table(std::vector<std::string> values, std::vector<int> presses = {}) {
        headless::DialogAnswer answer;
        for (const std::string& value : values) answer.values.push_back({{kGrid, ""}, value});
        for (int id : presses) answer.presses.push_back({id, ""});
        answer.presses.push_back({ui::IDOK, ""});
        return answer;
    }
    void RunTable(headless::DialogAnswer answer) {
        // The answer has to be in the script before the command runs, because the command returns
        // only after the table has closed.
        Script().AnswerDialog(std::move(answer));
        LayersTableCommand();
    }

    static int Board(int layer) { return engine::BoardLayerOf(layer); }
    static std::string Name(int layer) { return engine::LayerNameOf(layer); }
    // Undo brings data back selected: both banks count.
    static int Pads(int layer) {
        return CountNodes(engine::kUnselectedBank, layer) +
               CountNodes(engine::kSelectedBank, layer);
    }

    // The round pad definition that Fill draws with. Tests that call ClearAllData define it again
    // before they fill layers.
    int slot = 0;
};

TEST_F(LayersTableTest, RowsShowTheLayersCellsAndColours) {
    Fill(2, {1, 2, 3});
    AddTrace(engine::kUnselectedBank, 2, slot, engine::Segment{0, 0, 100, 0});
    engine::SetLayerName(engine::LayerRecordOf(2), "/jobs/board/top.gbr");
    engine::LayerRecordOf(2).boardLayer = 7;
    engine::LayerRecordOf(2).type = engine::kDrillLayerType;
    engine::SetLayerFlags(2, true, engine::kLayerNegative | engine::kLayerTableFlag);
    // A longer name loses its beginning: of /jobs/board/top.gbr the last ten characters,
    // rd/top.gbr, remain.
    gLayerNameChars = 10;
    // The cells run from board layer, name and type over the counts of traces, pads and polygons
    // to the colour index and four flags: visible, negative, scratch and table flag. Visible was
    // not set above, so its 1 is the layer's default.
    EXPECT_EQ(BuildLayerRowData(2),
              (std::vector<std::string>{"7", "rd/top.gbr", "DRI", "1", "3", "0",
                                        std::to_string(engine::LayerRecordOf(2).colour), "1", "1",
                                        "0", "1"}));
    EXPECT_EQ(BuildLayerRowData(5)[kNameColumn], " ");

    ui::Grid grid(kGrid, nullptr);
    grid.SetSize(99, kLayersTableColumns);
    // SetRowColours takes a grid row: row 1 is layer 2, which has data, and row 4 is the empty
    // layer 5.
    SetRowColours(grid, 1);
    SetRowColours(grid, 4);
    EXPECT_EQ(grid.RowBackground(1), kLoadedRowColour);
    EXPECT_EQ(grid.RowBackground(4), kEmptyRowColour);
    const platform::Colour colour = display::LayerColor(2);
    EXPECT_EQ(grid.CellColours(1, kColourColumn),
              (ui::GridCellColours{colour, colour, colour, colour}));
    EXPECT_EQ(grid.CellColours(1, kNameColumn), ui::GridCellColours{});
}

TEST_F(LayersTableTest, TheTableOpensOnTheCurrentLayerAndOkMakesTheCurrentRowsLayerCurrent) {
    engine::SetCurrentLayer(60);
    headless::DialogAnswer answer = Table({});
    answer.values.push_back({{kGrid, ""}, "70,3"});
    // The caret mark makes this value a move of the current cell; without it, 70,3 would select
    // rows 70 and 3. Row 70 is layer 71.
    answer.values.back().caret = true;
    RunTable(answer);
    EXPECT_EQ(engine::gCurrentLayer, 71);

    // Cancel leaves the current layer.
    headless::DialogAnswer cancel;
    cancel.values.push_back({{kGrid, ""}, "10,3"});
    cancel.values.back().caret = true;
    cancel.presses.push_back({ui::IDCANCEL, ""});
    RunTable(cancel);
    EXPECT_EQ(engine::gCurrentLayer, 71);
    EXPECT_EQ(gLayersTableGrid, nullptr);
}

struct CellCase {
    const char* edit;   // ROW,COL=TEXT on layer 1's row
    int board;          // layer 1's board layer number afterwards
    int type;           // its type afterwards
    const char* error;  // the refusal, "" for none
};

TEST_F(LayersTableTest, BoardLayerAndTypeCellsTakeOnlyValidEntries) {
    // The whole text has to be valid. Blanks around 99 are dropped and lower-case pad is accepted,
    // but 4x, the fragment PA and two codes joined by a tab are refused.
    const CellCase cases[] = {
        {"0,0=300", 1, 0,
         "'300' is not a valid board layer number\nEnter a value between 0 and 99"},
        {"0,0=-1", 1, 0, "'-1' is not a valid board layer number\nEnter a value between 0 and 99"},
        {"0,0=4x", 1, 0, "'4x' is not a valid board layer number\nEnter a value between 0 and 99"},
        {"0,0=0", 0, 0, ""},
        {"0,0= 99 ", 99, 0, ""},
        {"0,2=pad", 1, engine::kPadLayerType, ""},
        {"0,2=VID", 1, engine::kViaDrillLayerType, ""},
        // A piece of a code, or of two codes, is no code.
        {"0,2=PA", 1, 0, "'PA' is not a layer type\nEnter one of the codes of the list"},
        {"0,2=SIG\tPAD", 1, 0,
         "'SIG\tPAD' is not a layer type\nEnter one of the codes of the list"},
        {"0,2=XYZ", 1, 0, "'XYZ' is not a layer type\nEnter one of the codes of the list"},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.edit);
        // ResetLayer puts layer 1 back to board layer 1 and type 0, the values a refused edit must
        // leave. Clearing the record keeps the box of an earlier refusal from being taken for this
        // case's.
        engine::ResetLayer(1);
        Record().Clear();
        RunTable(Table({c.edit}));
        EXPECT_EQ(Board(1), c.board);
        EXPECT_EQ(engine::LayerRecordOf(1).type, c.type);
        const std::string box = Record().LastBoxText();
        EXPECT_EQ(box, c.error);
    }
}

TEST_F(LayersTableTest, AnEditOfASelectedRowGoesToEverySelectedRow) {
    struct Case {
        std::string edit;
        bool selected;  // row 0 among the selected rows 0, 2 and 3
    };
    // Both cases edit row 0. The edit spreads to rows 2 and 3 only when row 0 is selected with
    // them; otherwise it stays on layer 1 and the selected rows keep colour 2.
    for (const Case& c : {Case{"0,6=9", true}, Case{"0,6=9", false}}) {
        SCOPED_TRACE(c.selected);
        for (int layer = 1; layer <= 5; ++layer) engine::SetLayerColour(layer, 2);
        RunTable(Table({c.selected ? "0,2,3" : "2,3", c.edit}));
        EXPECT_EQ(engine::LayerRecordOf(1).colour, 9);
        for (int layer : {3, 4}) EXPECT_EQ(engine::LayerRecordOf(layer).colour, c.selected ? 9 : 2);
        EXPECT_EQ(engine::LayerRecordOf(2).colour, 2);
        EXPECT_EQ(engine::LayerRecordOf(5).colour, 2);
    }
    // Flags and board layers follow the same rule; a colour index outside
    // 1..15 wraps.
    RunTable(Table({"1,4", "1,8=1", "1,0=12", "4,6=16"}));
    // Rows 1 and 4, layers 2 and 5, were selected, so an edit typed on either reaches both: the
    // last one, on row 4, also recolours layer 2, and its 16 wraps to 1.
    for (int layer : {2, 5}) {
        EXPECT_TRUE(engine::IsLayerNegative(layer)) << layer;
        EXPECT_EQ(Board(layer), 12) << layer;
        EXPECT_NE(engine::LayerRecordOf(layer).flags & engine::kLayerChanged, 0) << layer;
    }
    EXPECT_FALSE(engine::IsLayerNegative(3));
    EXPECT_EQ(engine::LayerRecordOf(5).colour, 1);
    EXPECT_EQ(engine::LayerRecordOf(2).colour, 1);
}

TEST_F(LayersTableTest, ASeriesNameRenamesTheFollowingLayers) {
    struct Case {
        const char* layer6;                 // the name of layer 6
        std::vector<std::string> expected;  // layers 3..8 afterwards
    };
    const Case cases[] = {
        // Every following name continues the old one: their extensions stay.
        {"top.g6", {"bot.gbr", "bot.g4", "bot.g5", "bot.g6", "bot.g7", "bot.g8"}},
        // One of them does not: the series is numbered.
        {"inner.g6", {"bot.03", "bot.04", "bot.05", "bot.06", "bot.07", "bot.08"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer6);
        engine::ClearAllData(true);
        slot = DefineRound(10, 1000);
        // Data on layer 8 makes it the highest layer shown, and the series ends there: layer 9
        // must stay unnamed.
        Fill(8, {1});
        for (int layer = 3; layer <= 8; ++layer) {
            // Every name begins with top. except possibly that of layer 6, which the case
            // supplies. That one name decides the outcome for the whole series.
            const std::string name = layer == 3   ? "top.gbr"
                                     : layer == 6 ? c.layer6
                                                  : "top.g" + std::to_string(layer);
            engine::SetLayerName(engine::LayerRecordOf(layer), name.c_str());
        }
        // Row 2, column 1 is the name of layer 3. In the first case top.g4 becomes bot.g4, each
        // layer keeping its extension. In the second the two-digit layer number becomes the
        // extension, 03 to 08, even on layers whose own names did match.
        RunTable(Table({"2,1=bot.*"}));
        for (int layer = 3; layer <= 8; ++layer) {
            EXPECT_EQ(Name(layer), c.expected[static_cast<std::size_t>(layer - 3)]) << layer;
        }
        EXPECT_EQ(Name(9), "");
    }
    // On the highest layer shown, or without the ".*", the layer is named alone.
    RunTable(Table({"7,1=last.*", "3,1=plain.gbr"}));
    // Layer 8 is the last one shown, so no series follows it and the text is stored as typed,
    // asterisk included.
    EXPECT_EQ(Name(8), "last.*");
    EXPECT_EQ(Name(4), "plain.gbr");
    EXPECT_EQ(Name(5), "bot.05");
}

TEST_F(LayersTableTest, OrderByBoardLayerSwapsLayersInOneUndoStep) {
    const int boards[] = {3, 1, 2};
    for (int layer = 1; layer <= 3; ++layer) {
        // Layer n gets n pads, so the pad count shows where each layer's data ended up.
        Fill(layer, std::vector<int>(static_cast<std::size_t>(layer), 0));
        engine::LayerRecordOf(layer).boardLayer = static_cast<std::uint8_t>(boards[layer - 1]);
        engine::SetLayerName(engine::LayerRecordOf(layer), ("l" + std::to_string(layer)).c_str());
    }
    const std::uint8_t colours[] = {engine::LayerRecordOf(1).colour,
                                    engine::LayerRecordOf(2).colour,
                                    engine::LayerRecordOf(3).colour};
    // Empties the history of the set-up above, so that CanUndo at the end tells whether the
    // ordering took a single step.
    engine::ClearUndo();
    Script().AnswerPopup(headless::PopupAnswer{0, "Order layers by B Layer"});
    headless::DialogAnswer answer = Table({});
    answer.rightClicks.push_back({{kGrid, ""}, -1, kBoardLayerColumn});
    RunTable(answer);

    // Board layers 3, 1, 2 need two swaps: layers 1 and 2 give 1, 3, 2, then layers 2 and 3 give
    // 1, 2, 3. The message says 2, although three layers end up with other data.
    EXPECT_EQ(Record().LastBoxText(), "2 layers transferred");
    // The data and names went with the board layer numbers, the colours stayed.
    const int padsAfter[] = {2, 3, 1};
    for (int layer = 1; layer <= 3; ++layer) {
        EXPECT_EQ(Board(layer), layer);
        EXPECT_EQ(Pads(layer), padsAfter[layer - 1]);
        EXPECT_EQ(engine::LayerRecordOf(layer).colour, colours[layer - 1]);
    }
    EXPECT_EQ(Name(1), "l2");
    EXPECT_EQ(Name(3), "l1");

    engine::UndoLastStep();
    for (int layer = 1; layer <= 3; ++layer) {
        EXPECT_EQ(Board(layer), boards[layer - 1]);
        EXPECT_EQ(Pads(layer), layer);
        EXPECT_EQ(Name(layer), "l" + std::to_string(layer));
    }
    EXPECT_FALSE(engine::CanUndo());
}

TEST_F(LayersTableTest, OrderByBoardLayerGathersDataFromLayerOneAndCountsZeroAsLast) {
    // Layer 1 empty, layer 2 board 0, layer 4 board 5.
    Fill(2, {1});
    Fill(4, {1, 2});
    engine::LayerRecordOf(2).boardLayer = 0;
    engine::LayerRecordOf(4).boardLayer = 5;
    EXPECT_EQ(BoardLayerSortKey(2), 100);
    // Board layer 0 sorts as 100, behind the highest valid number 99, and empty layers are passed
    // over. So layer 4 with board layer 5 goes to layer 1, while layer 2 already stands second:
    // one move.
    EXPECT_EQ(OrderLayersByBoardLayer(), 1);
    EXPECT_EQ(Pads(1), 2);
    EXPECT_EQ(Board(1), 5);
    EXPECT_EQ(Pads(2), 1);
    EXPECT_EQ(Board(2), 0);
    EXPECT_FALSE(engine::LayerHasElements(4));
    EXPECT_EQ(OrderLayersByBoardLayer(), 0);
    EXPECT_EQ(Record().LastBoxText(), "No layers transferred");
}

TEST_F(LayersTableTest, SwapReplicateAndTransferAreOneUndoStepPerPress) {
    struct Case {
        int button;
        const char* range;
        bool overlaps;               // the range holds selected layers: a question first
        std::vector<int> padsAfter;  // layers 1..6
    };
    // Rows 1 and 2 are layers 2 and 3. Transfer empties them, replicate leaves them as they were,
    // and swap exchanges them with the empty layers 5 and 6. In the last case the range begins on
    // the selected layers themselves, so the data goes to 4 and 5.
    const Case cases[] = {
        // Rows 1 and 2 (2 and 3 pads) to the unselected layers from 4 on.
        {kTransferButton, "4", false, {1, 0, 0, 2, 3, 0}},
        {kReplicateButton, "4", false, {1, 2, 3, 2, 3, 0}},
        {kSwapButton, "5", false, {1, 0, 0, 0, 2, 3}},
        // A range over the selected layers skips them.
        {kTransferButton, "2", true, {1, 0, 0, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " " + c.range);
        // Each case starts with no data, a new pad definition and, after filling, a cleared
        // history, so the undo check sees this press alone.
        engine::ClearAllData(true);
        slot = DefineRound(10, 1000);
        for (int layer = 1; layer <= 3; ++layer) {
            Fill(layer, std::vector<int>(static_cast<std::size_t>(layer), 0));
        }
        engine::ClearUndo();
        // Dialogs take their answers in the order queued: the table first, then the range dialog
        // its button opens. The question is answered only for the overlapping range, because an
        // answer no box asks for would count as unused at the end.
        Script().AnswerDialog(Table({"1,2"}, {c.button}));
        if (c.overlaps) Script().AnswerBox(ui::IDYES);
        headless::DialogAnswer range;
        range.values.push_back({{kRangeEdit, ""}, c.range});
        range.presses.push_back({ui::IDOK, ""});
        Script().AnswerDialog(range);
        LayersTableCommand();
        for (int layer = 1; layer <= 6; ++layer) {
            EXPECT_EQ(Pads(layer), c.padsAfter[static_cast<std::size_t>(layer - 1)]) << layer;
        }
        engine::UndoLastStep();
        for (int layer = 1; layer <= 6; ++layer) EXPECT_EQ(Pads(layer), layer <= 3 ? layer : 0);
        EXPECT_FALSE(engine::CanUndo());
        EXPECT_EQ(Script().Unused(), 0);
    }
}

TEST_F(LayersTableTest, MovesNeedSelectedRowsAndAFreeLayer) {
    Fill(1, {1});
    RunTable(Table({}, {kTransferButton}));
    EXPECT_EQ(Record().LastBoxText(), "You need to select one or more layers first");

    // A single row replicated into a range fills it; past 99 it stops.
    Script().AnswerDialog(Table({"0"}, {kReplicateButton}));
    headless::DialogAnswer range;
    range.values.push_back({{kRangeEdit, ""}, "97-99"});
    range.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(range);
    LayersTableCommand();
    for (int layer : {97, 98, 99}) EXPECT_EQ(Pads(layer), 1) << layer;

    // Rows 0 and 98 are layers 1 and 99. Layer 99 is in the range but is selected itself, so it is
    // skipped and the next target would be 100. The move is refused and layer 1 keeps its pad.
    Script().AnswerDialog(Table({"0,98"}, {kTransferButton}));
    range.values.front().value = "99";
    Script().AnswerDialog(range);
    Script().AnswerBox(ui::IDYES);
    LayersTableCommand();
    EXPECT_EQ(Record().LastBoxText(), "Cannot transfer 1 to 100");
    EXPECT_EQ(Pads(1), 1);
}

TEST_F(LayersTableTest, CellPopupActsOnTheCellsLayer) {
    struct Case {
        const char* choice;
        bool visibleAfter;
        int padsAfter;  // Delete is pressed after the popup: it empties the selected rows
    };
    const Case cases[] = {
        {"Visible", false, 1},
        {"Select", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        Fill(5, {1});
        engine::SetLayerFlags(5, true, engine::kLayerVisible);
        Script().AnswerPopup(headless::PopupAnswer{0, c.choice});
        // Button 1353 works on the selected rows. The popup's Visible hides layer 5 without
        // selecting it, so the pad survives; Select marks row 4, and the press then empties the
        // layer.
        headless::DialogAnswer answer = Table({}, {1353});
        answer.rightClicks.push_back({{kGrid, ""}, 4, kPadsColumn});
        // The popup's row becomes current: OK makes its layer current.
        RunTable(answer);
        EXPECT_EQ(engine::IsLayerVisible(5), c.visibleAfter);
        EXPECT_EQ(Pads(5), c.padsAfter);
        EXPECT_EQ(engine::gCurrentLayer, 5);
        engine::ClearLayer(5);
    }
    // Edit is grayed on a count column; the heading of one opens no popup.
    Script().AnswerPopup(headless::PopupAnswer{33100, ""});
    headless::DialogAnswer answer = Table({});
    answer.rightClicks.push_back({{kGrid, ""}, 0, kTracesColumn});
    answer.rightClicks.push_back({{kGrid, ""}, -1, kTracesColumn});
    RunTable(answer);
    const std::vector<headless::Entry> popups = Record().Of(headless::Shown::Popup);
    ASSERT_FALSE(popups.empty());
    // The grayed item was scripted by its id and still gave 0, no command. The record runs on from
    // the cases above, so the three popups are one from each case and one from the traces cell;
    // the heading added none.
    EXPECT_EQ(popups.back().id, 0);
    EXPECT_EQ(popups.size(), 3u);
}

TEST_F(LayersTableTest, KeysToggleFlagsUnlessTheColumnTakesText) {
    CLayersTable table;
    ASSERT_TRUE(table.Create());
    ui::Grid& grid = table.Grid();
    struct Case {
        int column;
        ui::Key key;
        bool ctrl;
        bool used;
        std::uint8_t flagsToggled;
    };
    // On the count columns V, N and F toggle their flags, and on the scratch column Space toggles
    // that column's own. The name and board layer columns take letters as text, so the key is not
    // used there. On the type column A is used but changes no flag.
    const Case cases[] = {
        {kTracesColumn, ui::LetterKey('V'), false, true, engine::kLayerVisible},
        {kPadsColumn, ui::LetterKey('N'), false, true, engine::kLayerNegative},
        {kPolygonsColumn, ui::LetterKey('F'), false, true, engine::kLayerTableFlag},
        {kScratchColumn, ui::Key::Space, false, true, engine::kLayerScratch},
        {kNameColumn, ui::LetterKey('V'), false, false, 0},
        {kBoardLayerColumn, ui::LetterKey('S'), false, false, 0},
        {kTypeColumn, ui::LetterKey('A'), false, true, 0},
        {kTracesColumn, ui::Key::Delete, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        grid.NoteUserCurrentCell(2, c.column);
        const std::uint8_t before = engine::LayerRecordOf(3).flags;
        EXPECT_EQ(grid.NoteUserKey(c.key, false, c.ctrl), c.used);
        // The exclusive or leaves just the bits the key changed, so a second flag toggled along
        // with the right one would fail too.
        EXPECT_EQ(engine::LayerRecordOf(3).flags ^ before, c.flagsToggled);
        EXPECT_EQ(grid.Cell(2, kVisibleColumn), engine::IsLayerVisible(3) ? "1" : "0");
    }
    // Ctrl+A and Ctrl+I select every row and invert the selection.
    grid.SelectRows(5, 1, true);
    EXPECT_TRUE(grid.NoteUserKey(ui::LetterKey('I'), false, true));
    EXPECT_EQ(grid.SelectedRowCount(), 98);
    EXPECT_FALSE(grid.IsRowSelected(5));
    EXPECT_TRUE(grid.NoteUserKey(ui::LetterKey('A'), false, true));
    EXPECT_EQ(grid.SelectedRowCount(), 99);
    table.Destroy();
}

TEST_F(LayersTableTest, ADropNamesTheLayerUnderItAfterTheFirstFile) {
    headless::DialogAnswer answer = Table({});
    answer.drops.push_back({40, {"/data/a.gbr", "/data/b.gbr"}});
    RunTable(answer);
    EXPECT_EQ(Name(41), "/data/a.gbr");
    EXPECT_EQ(Name(42), "");
}

TEST_F(LayersTableTest, ADropOnAGridWithoutRowsOrOutsideTheDialogNamesNothing) {
    CLayersTable table;
    ASSERT_TRUE(table.Create());
    ui::Grid& grid = table.Grid();
    const ui::Rect rect = grid.GetRect();
    // The middle of the first row, just below the heading. The drop at x = -5 uses the same
    // height, so it misses only sideways; the last drop shows that this height does hit layer 1.
    const int y = rect.y + grid.HeadingHeight() + grid.RowHeight() / 2;
    table.NoteDropFiles({"/x/heading.gbr"}, ui::Point{rect.x + 2, rect.y + 1});
    table.NoteDropFiles({"/x/outside.gbr"}, ui::Point{-5, y});
    EXPECT_EQ(Name(1), "");
    table.NoteDropFiles({"/x/first.gbr"}, ui::Point{rect.x + 2, y});
    EXPECT_EQ(Name(1), "/x/first.gbr");
    table.Destroy();
}

TEST_F(LayersTableTest, NameLayersFromListStopsAtLayer99) {
    CFileNameList list;
    list.FromDroppedFiles({"/d/a.gbr", "/d/b.gbr", "/d/c.gbr"});
    CFileNameList one;
    std::vector<int> named;
    // A static pointer needs no capture, which keeps the lambda convertible to a plain function
    // pointer. It is set again on each run because named is a local.
    static std::vector<int>* sink = nullptr;
    sink = &named;
    // The result is the layer after the last one named. From 98, files a and b take 98 and 99,
    // then 100 comes back with c left over. The callback runs once for each layer named.
    EXPECT_EQ(NameLayersFromList(
                  list, [](int layer) { sink->push_back(layer); }, 98),
              100);
    EXPECT_EQ(named, (std::vector<int>{98, 99}));
    EXPECT_EQ(Name(98), "/d/a.gbr");
    EXPECT_EQ(Name(99), "/d/b.gbr");
    // Inside the current folder a path is named relative to it.
    const std::string inside = platform::CurrentDirectoryPath() + "sub/top.gbr";
    one.FromDroppedFiles({inside});
    EXPECT_EQ(NameLayersFromList(one, nullptr, 4), 5);
    EXPECT_EQ(Name(4), "sub/top.gbr");
}

TEST_F(LayersTableTest, RowRefreshesReachTheOpenTableOnly) {
    RefreshLayerRow(3);  // closed: nothing to refresh, nothing breaks
    CLayersTable table;
    ASSERT_TRUE(table.Create());
    // Creating the table sets this pointer, and closing it leaves null again. The first
    // RefreshLayerRow above ran before any table existed.
    ASSERT_EQ(gLayersTableGrid, &table.Grid());
    engine::SetLayerNameAndRefresh(3, "inner.gbr");
    EXPECT_EQ(table.Grid().Cell(2, kNameColumn), "inner.gbr");
    engine::ToggleLayerFlags(3, engine::kLayerVisible, false);
    EXPECT_EQ(table.Grid().Cell(2, kVisibleColumn), engine::IsLayerVisible(3) ? "1" : "0");
    EXPECT_EQ(LayersTableSelectionCount(), 0);
    table.Grid().SelectRows(3, 2, true);
    EXPECT_EQ(LayersTableSelectionCount(), 2);
    table.Destroy();
}

}  // namespace

namespace {

std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string_view line : platform::SplitAt(text, '\n')) lines.emplace_back(line);
    return lines;
}

TEST_F(LayersTableTest, PrintPrintsTheGridTitledLayersUnderTheJobsTitle) {
    ASSERT_TRUE(Start());
    Fill(2, {1, 2, 3});
    engine::SetLayerName(engine::LayerRecordOf(2), "/jobs/board/top.gbr");
    const std::string out = folder / "layers";
    // Answers the print command's request for an output file. The pages are written under that
    // name with -1.png and -2.png added.
    Script().AnswerFiles({out});
    RunTable(Table({}, {1345}));
    const std::vector<headless::Entry> pages = Record().Of(headless::Shown::Printed);
    // 99 rows do not fit one page of 10-point lines.
    ASSERT_EQ(pages.size(), 2u) << Record().Transcript();
    const std::vector<std::string> first = TextLines(pages[0].text);
    ASSERT_GT(first.size(), 5u);
    EXPECT_EQ(first[0], "Layers");
    EXPECT_EQ(first[1], gDocument->GetTitle());
    // The headings, then a line a layer from layer 1, layer 2 with its name.
    EXPECT_NE(first[2].find("Name"), std::string::npos) << first[2];
    // Searching backwards from position 0 tests how the line starts. The blanks after the 1 keep
    // row 10 from passing as row 1.
    EXPECT_EQ(first[3].rfind("1   ", 0), 0u) << first[3];
    EXPECT_NE(first[4].find("top.gbr"), std::string::npos) << first[4];
    // The next page starts with the headings again and ends with layer 99.
    const std::vector<std::string> second = TextLines(pages[1].text);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second[0], first[2]);
    EXPECT_EQ(second.back().rfind("99  ", 0), 0u) << second.back();
    // The first page spends three lines on its two titles and the headings, the second one line on
    // the headings. What remains must be one line for each of the 99 layers, none lost or repeated
    // at the page break.
    EXPECT_EQ(first.size() - 3 + second.size() - 1, 99u);
    platform::Surface page;
    EXPECT_TRUE(platform::ReadPng(out + "-1.png", page));
    EXPECT_TRUE(platform::ReadPng(out + "-2.png", page));
}

}  // namespace

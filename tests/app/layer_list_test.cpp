// The Layers bar's list, the layer combo and the multi-select list on the
// headless backend: row texts and swatches by visibility and contents, board
// layers toggled together, the layer popup's rewritten and grayed items,
// dropped files loaded into consecutive layers, and the list keys.
#include "app/ui/layer_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/startup.h"
#include "app/ui/main_frame.h"
#include "app/ui/window_shell.h"
#include "display/layer_painter.h"
#include "engine/core/view_state.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/dialog.h"
#include "platform/ui/frame_window.h"
#include "tests/formats/load_fixture.h"

namespace {

// Checks how the layer list, the layer combos and a multi-select list box show the engine's layer
// records, and how keys, popups and dropped files change those records. The fixture hangs a list
// box in a dialog under a frame on the headless backend, and the tests call the handlers directly.
// Popup answers are scripted before the call, and the chosen command is read from the backend's
// record afterwards. Layers count from 1 and list rows from 0, so row n shows layer n + 1, and
// calls differ in which of the two they take.
constexpr int kRowHeight = 16;
constexpr int kListWidth = 80;
constexpr int kSwatchX = 40;  // a pixel inside every row's swatch

const char* const kPad = "%FSLAX24Y24*%\n%MOIN*%\n%ADD10C,0.050*%\nD10*\nX1000Y1000D03*\nM02*\n";

class LayerListTest : public loadtest::LoadTest {
  protected:
    bool StartModules() override { return app::StartApp(); }
    void ResetModules() override { app::ResetAppModules(); }

    void SetUp() override {
        loadtest::LoadTest::SetUp();
        backend = &headless::Install();
        frame = std::make_unique<ui::FrameWindow>(1);
        app::gMainFrame = frame.get();
        bar = &frame->AddChild<ui::Dialog>(0);
        ui::FrameBar place;
        place.window = bar;
        place.name = "Layers";
        frame->AddBar(place);
        list = &bar->AddChild<ui::ListBox>(app::kLayerListId);
        list->SetItemHeight(kRowHeight);
        // Ten rows of 16 make the list 160 pixels high, so a point at y = 320 lies below it.
        list->MoveWindow(ui::Rect{0, 0, kListWidth, 10 * kRowHeight});
        layers = std::make_unique<app::CLayerListBox>(*list);
        layers->Refresh();
    }
    void TearDown() override {
        // layers was built on *list, which lives in the window tree under frame, so it has to go
        // before the frame does. gMainFrame is a plain pointer to that frame and is cleared once
        // the frame is gone.
        layers.reset();
        frame.reset();
        app::gMainFrame = nullptr;
        ui::RemoveBackend();
        loadtest::LoadTest::TearDown();
    }

    // Load is given no layer number and reads into the current layer, so the layer is made current
    // first and stays so. A failed ASSERT leaves only this helper; the calling test goes on.
    void LoadInto(int layer) {
        engine::SetCurrentLayer(layer);
        ASSERT_TRUE(Load(kPad, "pad" + std::to_string(layer) + ".gbr"));
    }

    // Draws a single row on a surface of its own, so its pixels start at 0, 0 whatever the layer.
    // DrawItem takes the row index, hence layer - 1.
    platform::Surface Row(int layer, bool selected = false) {
        platform::Surface row(kListWidth, kRowHeight);
        list->DrawItem(layer - 1, selected, row);
        return row;
    }

    int CountOf(const platform::Surface& s, platform::Colour c, int x0 = kSwatchX - 10) {
        int n = 0;
        for (int y = 1; y < s.Height() - 1; ++y)
            for (int x = x0; x < s.Width() - 1; ++x) n += s.Pixel(x, y) == c ? 1 : 0;
        return n;
    }

    headless::HeadlessBackend* backend = nullptr;
    std::unique_ptr<ui::FrameWindow> frame;
    ui::Dialog* bar = nullptr;
    ui::ListBox* list = nullptr;
    std::unique_ptr<app::CLayerListBox> layers;
};

TEST_F(LayerListTest, ShortNamesAndComboTexts) {
    struct Case {
        const char* name;
        const char* shortName;
    } cases[] = {{"", "<Unnamed>"},
                 {"C:\\boards\\top.gbr", "top.gbr"},
                 {"/home/x/inner.gbr", "inner.gbr"},
                 {"DRIVE:plain", "plain"},
                 {"plain.drl", "plain.drl"}};
    for (const Case& c : cases) {
        // The cases rename the same layer in turn, so layer 7 leaves the loop as plain.drl, the
        // name the combo text below expects.
        engine::SetLayerName(engine::LayerRecordOf(7), c.name);
        EXPECT_EQ(app::LayerShortName(7), c.shortName) << c.name;
    }
    EXPECT_EQ(app::LayerComboItemText(0), "Same");
    EXPECT_EQ(app::LayerComboItemText(7), " 7) plain.drl");
    EXPECT_EQ(app::LayerComboItemText(12), "12) <Unnamed>");
}

TEST_F(LayerListTest, RowsShowContentsAndVisibility) {
    LoadInto(3);
    LoadInto(4);
    engine::SetLayerFlags(4, false, engine::kLayerVisible);
    engine::SetLayerFlags(6, false, engine::kLayerVisible);
    layers->Refresh();
    EXPECT_EQ(list->TextAt(2), "03*");
    EXPECT_EQ(list->TextAt(4), "05 ");
    // The state adds 2 for visible and 1 for data: layer 3 gives 3, hidden layer 4 gives 1, empty
    // layer 5 gives 2, and layer 6, hidden and empty, gives 0.
    EXPECT_EQ(app::LayerRowState(3), 3);
    EXPECT_EQ(app::LayerRowState(4), 1);
    EXPECT_EQ(app::LayerRowState(5), 2);
    EXPECT_EQ(app::LayerRowState(6), 0);

    // Visible with data: a solid swatch.
    const platform::Colour c3 = display::LayerColor(3);
    const platform::Surface solid = Row(3);
    EXPECT_EQ(solid.Pixel(kSwatchX, kRowHeight / 2), c3);
    // Hidden with data: the colour cross-hatched on white.
    const platform::Colour c4 = display::LayerColor(4);
    const platform::Surface hatched = Row(4);
    // Two bounds describe the hatch: enough coloured pixels to rule out a blank swatch, and more
    // white than colour to rule out a solid one.
    EXPECT_GT(CountOf(hatched, c4), 20);
    EXPECT_GT(CountOf(hatched, 0xFFFFFF), CountOf(hatched, c4));
    // Visible and empty: only the swatch's outline, in the layer's colour.
    const platform::Surface outlined = Row(5);
    EXPECT_EQ(outlined.Pixel(kSwatchX, kRowHeight / 2), 0xFFFFFFu);
    EXPECT_EQ(outlined.Pixel(kSwatchX, 1), display::LayerColor(5));
    // Hidden and empty: white throughout.
    const platform::Surface blank = Row(6);
    EXPECT_EQ(CountOf(blank, 0xFFFFFF, 0), (kListWidth - 1) * (kRowHeight - 2));
    // The row's frame: white, black when selected with the focus, dark red without it.
    EXPECT_EQ(Row(5).Pixel(0, 0), 0xFFFFFFu);
    list->SetFocus();
    // The frame of a selected row depends on the focus at the time of drawing, so the row is drawn
    // again after each change. Red is the low byte: 0x0000C0 is red 192 without green or blue.
    EXPECT_EQ(Row(5, true).Pixel(0, 0), 0x000000u);
    frame->SetFocus();
    EXPECT_EQ(Row(5, true).Pixel(0, 0), 0x0000C0u);
}

TEST_F(LayerListTest, VisibilityKeysActOnTheWholeBoardLayer) {
    for (int layer : {2, 5, 7}) engine::LayerRecordOf(layer).boardLayer = 2;
    engine::LayerRecordOf(3).boardLayer = 3;
    // OnKey takes a row index: row 4 is layer 5. Its board layer 2 is shared with layers 2 and 7,
    // so all three are hidden, while layer 3 on board layer 3 stays visible.
    EXPECT_TRUE(layers->OnKey(ui::LetterKey('V'), 4));
    for (int layer : {2, 5, 7}) EXPECT_FALSE(engine::IsLayerVisible(layer)) << layer;
    EXPECT_TRUE(engine::IsLayerVisible(3));
    EXPECT_TRUE(layers->OnKey(ui::LetterKey('V'), 1));
    for (int layer : {2, 5, 7}) EXPECT_TRUE(engine::IsLayerVisible(layer)) << layer;
    EXPECT_TRUE(layers->OnKey(ui::LetterKey('N'), 6));
    for (int layer : {2, 5, 7}) EXPECT_TRUE(engine::IsLayerNegative(layer)) << layer;
    EXPECT_FALSE(layers->OnKey(ui::LetterKey('Q'), 6));
}

TEST_F(LayerListTest, ThePopupNamesTheLayerAndGraysSelectAndEditWhenHidden) {
    engine::LayerRecordOf(4).boardLayer = 6;
    engine::SetLayerName(engine::LayerRecordOf(4), "/x/bottom.gbr");
    // A right click below the rows opens nothing.
    layers->OnContextMenu(ui::Point{5, 20 * kRowHeight});
    EXPECT_TRUE(backend->GetRecord().Of(headless::Shown::Popup).empty());

    // Its items carry the layer's board layer and name; a right click first
    // makes the row's layer current.
    backend->GetScript().AnswerPopup(headless::PopupAnswer{0, "Board Layer #6..."});
    // The point is at y = 3 * 16 + 4 = 52, inside row 3, which is layer 4. The scripted answer
    // names its item by text, so a command id comes back only if the item was rewritten to that
    // text.
    layers->OnContextMenu(ui::Point{5, 3 * kRowHeight + 4});
    EXPECT_EQ(engine::gCurrentLayer, 4);
    ASSERT_EQ(backend->GetRecord().Of(headless::Shown::Popup).size(), 1u);
    EXPECT_EQ(backend->GetRecord().Of(headless::Shown::Popup)[0].id, 33184);
    backend->GetScript().AnswerPopup(headless::PopupAnswer{0, "4: bottom.gbr..."});
    layers->ShowLayerMenu(4, ui::Point{});
    EXPECT_EQ(backend->GetRecord().Of(headless::Shown::Popup).back().id, 32925);

    // Hidden, its Select items cannot be chosen.
    engine::SetLayerFlags(4, false, engine::kLayerVisible);
    backend->GetScript().AnswerPopup(headless::PopupAnswer{0, "New"});
    layers->ShowLayerMenu(4, ui::Point{});
    // An id of 0 means that no command was chosen, although the script named the item.
    EXPECT_EQ(backend->GetRecord().Of(headless::Shown::Popup).back().id, 0);
}

TEST_F(LayerListTest, DroppedFilesGoIntoConsecutiveLayers) {
    const std::string a = Write("a.gbr", kPad);
    const std::string b = Write("b.gbr", kPad);
    const std::string c = Write("c.gbr", kPad);
    EXPECT_TRUE(app::DropFilesOnLayerRow(10, {a, b, c}));
    for (int layer : {10, 11, 12}) EXPECT_TRUE(engine::LayerHasElements(layer)) << layer;
    EXPECT_FALSE(engine::LayerHasElements(13));
    EXPECT_EQ(engine::gCurrentLayer, 12);

    // A file of no known kind stops the run with error 97.
    const std::string odd = Write("notes.xyz", "nothing\n");
    const std::string d = Write("d.gbr", kPad);
    // The unknown file comes first, so d.gbr, which could be read, must not be reached: layers 20
    // and 21 both stay empty.
    EXPECT_FALSE(app::DropFilesOnLayerRow(20, {odd, d}));
    EXPECT_FALSE(engine::LayerHasElements(20));
    EXPECT_FALSE(engine::LayerHasElements(21));
    const std::vector<std::string> texts = shell->Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("Unknown file type"), std::string::npos) << texts.back();
    EXPECT_NE(texts.back().find("notes.xyz"), std::string::npos);
}

TEST_F(LayerListTest, DroppedFilesStopAtLayer99WithError10) {
    const std::vector<std::string> files = {Write("a.gbr", kPad), Write("b.gbr", kPad),
                                            Write("c.gbr", kPad)};
    // The first two files fit on 98 and 99, and the third would need layer 100. The call returns
    // false, yet what was loaded before the error stays.
    EXPECT_FALSE(app::DropFilesOnLayerRow(98, files));
    EXPECT_TRUE(engine::LayerHasElements(98));
    EXPECT_TRUE(engine::LayerHasElements(99));
    // Nothing wrapped round to the first layers.
    EXPECT_FALSE(engine::LayerHasElements(1));
    EXPECT_FALSE(engine::LayerHasElements(2));
    EXPECT_EQ(engine::gCurrentLayer, 99);
    ASSERT_FALSE(shell->Texts().empty());
    EXPECT_EQ(shell->Texts().back(), "Error 10: Layer higher than 99");
}

TEST_F(LayerListTest, ADroppedFileOfAKindNotReadIsError97AndLoadsNothing) {
    // Kinds the library names that no reader takes, and no kind at all.
    for (const char* kind : {"IPC-D-356", "F04", "JOB", "ZIP", "ENVIRONMENT", ""}) {
        SCOPED_TRACE(kind);
        // The hook supplies the file's kind. The file itself holds valid Gerber, so the refusal
        // comes from the kind and not from the contents. The lambda refers to kind, which outlives
        // the hook within each pass.
        engine::ScopedHook named(app::DroppedFileKindHook,
                                 [&](const std::string&) { return std::string(kind); });
        const std::string file = Write("board.dat", kPad);
        EXPECT_FALSE(app::DropFilesOnLayerRow(30, {file}));
        EXPECT_FALSE(engine::LayerHasElements(30));
        ASSERT_FALSE(shell->Texts().empty());
        EXPECT_EQ(shell->Texts().back(), "Error 97: " + file + ": Unknown file type");
    }
    // A kind is found by its beginning, in any case.
    engine::ScopedHook named(app::DroppedFileKindHook,
                             [](const std::string&) { return std::string("gerber"); });
    EXPECT_TRUE(app::DropFilesOnLayerRow(31, {Write("any.dat", kPad)}));
    EXPECT_TRUE(engine::LayerHasElements(31));
}

TEST_F(LayerListTest, ComboFillsWithOrWithoutSame) {
    ui::ComboBox& box = bar->AddChild<ui::ComboBox>(1248);
    app::CLayerComboBox combo(box);
    // With Same at index 0 there are 100 items, and the index equals the layer number.
    ASSERT_TRUE(combo.Fill(false, 0, 0));
    EXPECT_EQ(box.Count(), 100);
    EXPECT_EQ(box.TextAt(0), "Same");
    box.NoteUserSelect(0);
    combo.OnSelChange();
    EXPECT_EQ(combo.SelectedLayer(), 0);
    // Without Same there are 99 items and the index is one less than the layer: layer 5 sits at
    // index 4, and picking index 8 gives layer 9.
    ASSERT_TRUE(combo.Fill(true, 5, 1));
    EXPECT_EQ(box.Count(), 99);
    EXPECT_EQ(box.GetCurSel(), 4);
    box.NoteUserSelect(8);
    combo.OnSelChange();
    EXPECT_EQ(combo.SelectedLayer(), 9);
    EXPECT_EQ(engine::gCurrentLayer, 9);
}

TEST_F(LayerListTest, TheFramesCurrentLayerComboFollowsLayersAndChoosesTheCurrentLayer) {
    ui::ComboBox& box = bar->AddChild<ui::ComboBox>(1248);
    engine::SetCurrentLayer(3);
    // The combo is added first, so that this call finds and fills it. Current layer 3 is then
    // selected at index 2.
    app::AttachLayerList(*frame);
    ASSERT_EQ(box.Count(), 99);
    EXPECT_EQ(box.GetCurSel(), 2);
    // A renamed layer shows its new name in its item.
    engine::SetLayerNameAndRefresh(4, "/boards/inner2.gbr");
    EXPECT_EQ(box.TextAt(3), " 4) inner2.gbr");
    // Names a load gives are taken when the frame's layer bars refresh.
    engine::SetLayerName(engine::LayerRecordOf(6), "drill.drl");
    app::RefreshLayerComboTexts();
    EXPECT_EQ(box.TextAt(5), " 6) drill.drl");
    box.NoteUserSelect(3);
    app::OnCurrentLayerComboChange();
    EXPECT_EQ(engine::gCurrentLayer, 4);
}

TEST_F(LayerListTest, CtrlAAndCtrlISelectAllAndInvert) {
    ui::ListBox& chooser = bar->AddChild<ui::ListBox>(1500, ui::ListKind::Extended);
    for (const char* item : {"a", "b", "c", "d"}) chooser.AddString(item);
    chooser.SetSel(1, true);
    chooser.SetCaretIndex(2);
    EXPECT_EQ(app::MultiSelectVKeyToItem(chooser, ui::LetterKey('I'), false), -1);
    EXPECT_EQ(chooser.GetSelCount(), 1);
    EXPECT_EQ(app::MultiSelectVKeyToItem(chooser, ui::LetterKey('I'), true), -2);
    // Item 1 alone was selected of the four, so the inverse is 0, 2 and 3. The caret must not move
    // with the selection.
    EXPECT_EQ(chooser.GetSelItems(), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(chooser.GetCaretIndex(), 2);
    EXPECT_EQ(app::MultiSelectVKeyToItem(chooser, ui::LetterKey('A'), true), -2);
    EXPECT_EQ(chooser.GetSelCount(), 4);
    EXPECT_EQ(app::MultiSelectVKeyToItem(chooser, ui::LetterKey('B'), true), -1);
}

}  // namespace

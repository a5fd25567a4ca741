// The layer dialogs on the headless backend: what they open with, what OK
// stores, and the refusals (their texts, with typed text shown as it was
// typed) that keep them open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/layer_attribute_dialogs.h"
#include "app/dialogs/layer_choice_dialog.h"
#include "app/dialogs/layer_color_dialog.h"
#include "app/dialogs/layer_range_dialog.h"
#include "app/dialogs/layer_set_entry.h"
#include "engine/core/dialog_hooks.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "platform/ui/controls.h"
#include "tests/app/dialog_fixture.h"
#include "tests/support/recording_shell.h"

namespace {

using namespace app;

// Plays a user against modal dialogs: a test queues the answers first, then calls DoModal, which
// consumes them in order, and afterwards compares the returned button, the engine globals and the
// recorded boxes and captions. A dialog opened from inside another takes the next queued answer,
// so the outer dialog's answer must be queued first. The engine state is global and the record
// keeps growing, so loops over several cases put back the values they check and clear the record
// where boxes are counted. Small subclasses override OnInitDialog or OnCancel to look at controls
// that can only be seen while the dialog is open.
class LayerDialogsTest : public testsupport::DialogTest {
  protected:
    // The next dialog: these values by control id, then the buttons in order
    // (a refusal leaves the dialog open for the Cancel after OK).
    void Answer(std::vector<std::pair<int, std::string>> values, std::vector<int> presses) {
        // Only queues the answer; nothing is pressed until a dialog opens, so this has to come
        // before DoModal.
        headless::DialogAnswer answer;
        for (auto& [id, value] : values) answer.values.push_back({{id, ""}, value});
        for (int id : presses) answer.presses.push_back({id, ""});
        Script().AnswerDialog(std::move(answer));
    }
    // Takes the last dialog recorded since the record was cleared, so earlier dialogs in the same
    // test do not matter. With no dialog recorded it gives an empty string, which fails the
    // caption check instead of reading an empty vector.
    std::string OpenedCaption() {
        const std::vector<headless::Entry> opened = Record().Of(headless::Shown::Dialog);
        return opened.empty() ? std::string() : opened.back().caption;
    }
};

// A dialog whose control is focused with all its text selected when it is
// cancelled: the state a refusal leaves.
template <typename Base>
class Observed : public Base {
  public:
    using Base::Base;
    // Id of the control that had the focus at Cancel. It stays 0 when nothing was focused or when
    // OK closed the dialog and OnCancel never ran.
    int blamed = 0;
    // Says something only for an edit control; any other focused kind sets it to true without a
    // check.
    bool blamedSelected = false;

  protected:
    // The focus is read before the base class handles Cancel, because closing the dialog may take
    // the focus away from the control.
    void OnCancel() override {
        if (ui::Window* focused = ui::Window::Focused()) {
            blamed = focused->Id();
            if (focused->Kind() == ui::WindowKind::Edit) {
                const auto& edit = static_cast<const ui::Edit&>(*focused);
                // All selected means from 0 to the text's length: for "5-120" that is 0 to 5. An
                // empty edit passes too, with both ends at 0.
                blamedSelected = edit.SelStart() == 0 &&
                                 edit.SelEnd() == static_cast<int>(edit.GetText().size());
            } else {
                blamedSelected = true;
            }
        }
        Base::OnCancel();
    }
};

// One input and its outcome. A case with a box text also expects IDCANCEL, because its OK is
// refused and the Cancel that follows closes the dialog.
struct ChoiceCase {
    const char* typed;  // nullptr: nothing typed, the preset item (the current layer) kept
    int result;
    const char* box;  // "" for none
    // The one layer expected to be hidden afterwards. 0 matches no layer in the check, which
    // starts at 1, so it means that all stay visible.
    int visibleToggled;
};

// Uses the toggle command because its effect is easy to see: on a reset table every layer is
// visible, so an accepted choice hides exactly one. The number is read from the start of the text,
// after any blanks, and the rest is ignored, which is why a whole list item such as "12) (SIG)
// <Unnamed>" works as input. The percent signs must come back in the box unchanged, which shows
// the typed text is not treated as a format.
TEST_F(LayerDialogsTest, LayerChoiceTakesTheItemOrTheTypedNumberAndRefusesOthersLiterally) {
    const ChoiceCase cases[] = {
        {"7", ui::IDOK, "", 7},
        {"  42 and more", ui::IDOK, "", 42},
        {"12) (SIG) <Unnamed>", ui::IDOK, "", 12},
        {nullptr, ui::IDOK, "", 5},
        {"100", ui::IDCANCEL, "100 is not a legal layer", 0},
        {"0", ui::IDCANCEL, "0 is not a legal layer", 0},
        {"-3", ui::IDCANCEL, "-3 is not a legal layer", 0},
        {"abc", ui::IDCANCEL, "abc is not a legal layer", 0},
        {"99999999999999999999", ui::IDCANCEL, "99999999999999999999 is not a legal layer", 0},
        {"%s%n%d", ui::IDCANCEL, "%s%n%d is not a legal layer", 0},
    };
    for (const ChoiceCase& c : cases) {
        const char* label = c.typed != nullptr ? c.typed : "(item)";
        // Without the reset a layer hidden by one case would still be hidden in the next: layer 7
        // would fail the check made for "  42 and more".
        engine::ResetLayerTableState();
        Record().Clear();
        // Set after the reset and before the dialog is built, as the case with nothing typed
        // relies on 5 being the preset item.
        engine::gCurrentLayer = 5;
        Observed<CLayerChoiceDialog> dialog(kToggleVisibilityCommand, "Toggle Visibility Of");
        if (c.typed != nullptr) {
            Answer({{kLayerChoiceCombo, c.typed}}, {ui::IDOK, ui::IDCANCEL});
        } else {
            Answer({}, {ui::IDOK, ui::IDCANCEL});
        }
        // The result tells which press closed the dialog: IDOK means the OK was accepted, IDCANCEL
        // means it left the dialog open.
        EXPECT_EQ(dialog.DoModal(), c.result) << label;
        EXPECT_EQ(OpenedCaption(), "Toggle Visibility Of Layer");
        for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
            EXPECT_EQ(engine::IsLayerVisible(layer), layer != c.visibleToggled) << label;
        }
        if (*c.box != '\0') {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box}) << label;
            EXPECT_EQ(Record().Of(headless::Shown::Box).front().icon, ui::BoxIcon::Stop);
            EXPECT_EQ(dialog.blamed, kLayerChoiceCombo) << label;
        } else {
            EXPECT_TRUE(BoxTexts().empty()) << Record().Transcript();
        }
    }
}

TEST_F(LayerDialogsTest, LayerChoiceListsEveryLayerAndPresetsByCommand) {
    engine::LayerRecordOf(3).name = "/boards/demo/top.gbr";
    engine::SetLayerTypeByCode(engine::LayerRecordOf(3), "PAD");
    engine::LayerRecordOf(4).name = "C:\\jobs\\inner.gbr";
    // Transfer and Replicate name the destination and store the choice there;
    // the others start on the current layer and act on the layer chosen.
    struct Case {
        int command;
        const char* caption;
        int preset;
    };
    for (const Case& c : {Case{kTransferSelectionCommand, "Transfer Selection To", 9},
                          Case{kReplicateSelectionCommand, "Replicate Selection To", 9},
                          Case{kMakeLayerActiveCommand, "Make Active", 4}}) {
        // Both globals are set again on each pass, since the OK below overwrites one of them with
        // 3 and the next preset would then start from the wrong layer.
        engine::gCurrentLayer = 4;
        engine::gDestinationLayer = 9;
        std::vector<std::string> items;
        int selected = -1;
        // A local class cannot use the test's local variables directly, so the constructor passes
        // in references to items and selected.
        class Peek : public CLayerChoiceDialog {
          public:
            Peek(int command, const char* caption, std::vector<std::string>& items, int& selected)
                : CLayerChoiceDialog(command, caption), items_(items), selected_(selected) {}

          protected:
            bool OnInitDialog() override {
                // The base class fills the combo and sets the preset, so it has to run before the
                // items are read. The scripted "3" has not been applied yet at this point, so the
                // selection read is the preset and not the answer.
                const bool focus = CLayerChoiceDialog::OnInitDialog();
                const ui::ComboBox& combo = ComboItem(kLayerChoiceCombo);
                for (int i = 0; i < combo.Count(); ++i) items_.push_back(combo.TextAt(i));
                selected_ = combo.GetCurSel();
                return focus;
            }

          private:
            std::vector<std::string>& items_;
            int& selected_;
        } dialog(c.command, c.caption, items, selected);
        Answer({{kLayerChoiceCombo, "3"}}, {ui::IDOK});
        EXPECT_EQ(dialog.DoModal(), ui::IDOK);
        EXPECT_EQ(OpenedCaption(), std::string(c.caption) + " Layer");
        // An assertion rather than an expectation, because the lines below index up to items[98].
        ASSERT_EQ(items.size(), 99u);
        // Numbers are padded to two places, then come the type code and the name. The name loses
        // its directory with either kind of slash, and a layer without a name shows <Unnamed>.
        EXPECT_EQ(items[0], " 1) (SIG) <Unnamed>");
        EXPECT_EQ(items[2], " 3) (PAD) top.gbr");
        EXPECT_EQ(items[3], " 4) (SIG) inner.gbr");
        EXPECT_EQ(items[98], "99) (SIG) <Unnamed>");
        // Rows count from 0 and layers from 1: a preset of layer 9 is row 8.
        EXPECT_EQ(selected, c.preset - 1) << c.caption;
        // Exactly one of the two globals may change. Transfer and Replicate turn the destination
        // from 9 into 3 and leave the current layer at 4; Make Active turns the current layer from
        // 4 into 3 and leaves the destination at 9.
        const bool destination = c.command != kMakeLayerActiveCommand;
        EXPECT_EQ(engine::gDestinationLayer, destination ? 3 : 9) << c.caption;
        EXPECT_EQ(engine::gCurrentLayer, destination ? 4 : 3) << c.caption;
    }
}

// One typed range and the pair it should store. Refused cases carry 0 for first, the value the
// entry is reset to before the dialog runs.
struct RangeCase {
    const char* typed;
    int result;
    int first;
    int last;
    const char* refusedText;  // nullptr: accepted
};

TEST_F(LayerDialogsTest, LayerRangeParsesAllAndRangesAndRefusesWithTheRangeText) {
    // Decides what "All" covers, here 1 to 6. It does not limit typed numbers: "7" and "3-9" are
    // accepted although they go past 6.
    engine::gHighestLayerShown = 6;
    const RangeCase cases[] = {
        {"7", ui::IDOK, 7, 7, nullptr},
        {"3-9", ui::IDOK, 3, 9, nullptr},
        {"All", ui::IDOK, 1, 6, nullptr},
        // The edit takes five characters: the sixth one typed is refused.
        {"12-345", ui::IDOK, 12, 34, nullptr},
        {"0", ui::IDCANCEL, 0, 0, "0"},
        {"100", ui::IDCANCEL, 0, 0, "100"},
        {"5-120", ui::IDCANCEL, 0, 0, "5-120"},
        {"x", ui::IDCANCEL, 0, 0, "x"},
        {"%s%d", ui::IDCANCEL, 0, 0, "%s%d"},
    };
    for (const RangeCase& c : cases) {
        Record().Clear();
        // The entry is global, so without this a refused case would still see the previous case's
        // numbers, such as the 12 from "12-345", and the check for 0 would fail.
        engine::gLayerRangeEntry = {0, 0};
        Observed<CLayerRangeDialog> dialog("Transfer", "To", 12, 13);
        // The edit's limit of five characters applies to scripted typing as well: "12-345" arrives
        // as "12-34" and is read as 12 to 34. "5-120" just fits and is refused because 120 is
        // above 99.
        Answer({{kLayerTextEdit, c.typed}}, {ui::IDOK, ui::IDCANCEL});
        EXPECT_EQ(dialog.DoModal(), c.result) << c.typed;
        EXPECT_EQ(OpenedCaption(), "Transfer Layer 12 To");
        if (c.refusedText == nullptr) {
            EXPECT_TRUE(BoxTexts().empty()) << Record().Transcript();
            EXPECT_EQ(engine::gLayerRangeEntry.first, c.first) << c.typed;
            EXPECT_EQ(engine::gLayerRangeEntry.last, c.last) << c.typed;
        } else {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                                      std::string(c.refusedText) +
                                      " is not a valid layer range.\nEnter a range (l or l-m)\n"
                                      "Where l and m are numbers between 1 and 99"});
            EXPECT_EQ(dialog.blamed, kLayerTextEdit);
            // With the refused text selected, the next key typed replaces it.
            EXPECT_TRUE(dialog.blamedSelected) << c.typed;
            EXPECT_EQ(engine::gLayerRangeEntry.first, 0) << c.typed;
        }
    }
}

// Covers a side effect of the dialog: with a second word given, it sets the apply range to the
// source layer. The caption and the range come from the same choice of source, so each case checks
// both.
TEST_F(LayerDialogsTest, LayerRangeSetsTheApplyRangeForTheMoveAndCancelPutsItBack) {
    std::vector<int> selectedRows;
    // The lambda captures selectedRows by reference, so assigning a new list in the loop changes
    // what the dialog sees without setting the hook again.
    platform::ScopedHook<decltype(LayersTableSelectedRowsHook)> table(LayersTableSelectedRowsHook,
                                                                      [&] { return selectedRows; });

    struct Case {
        // A layer number, or 0 to go by the rows selected in the layers table. One selected row
        // gives that layer, so row 4 becomes layer 5. Several rows or none give the "Selected
        // Layers" caption.
        int source;
        std::vector<int> rows;
        const char* verb;
        const char* preposition;
        const char* caption;
        // The pair 0 and -1 goes with "Selected Layers"; its first is above its last, so it names
        // no single run of layers.
        int first;
        int last;
    };
    const Case cases[] = {
        {12, {}, "Transfer", "To", "Transfer Layer 12 To", 12, 12},
        {0, {4}, "Replicate", "To", "Replicate Layer 5 To", 5, 5},
        {0, {1, 4, 7}, "Swap", "With", "Swap Selected Layers With", 0, -1},
        {0, {}, "Swap", "With", "Swap Selected Layers With", 0, -1},
    };
    for (const Case& c : cases) {
        selectedRows = c.rows;
        EXPECT_EQ(LayersTableSelectionCount(), static_cast<int>(c.rows.size()));
        // OK keeps the range the dialog set ...
        engine::gApplyFirstLayer = 2;
        // 2 to 3 differs from every range the cases expect, so a range that was never set cannot
        // pass for a correct one.
        engine::gApplyLastLayer = 3;
        Record().Clear();
        CLayerRangeDialog ok(c.verb, c.preposition, c.source, 20);
        // Nothing is typed, so OK accepts the text the dialog opened with: the constructor's last
        // argument, 20.
        Answer({}, {ui::IDOK});
        EXPECT_EQ(ok.DoModal(), ui::IDOK);
        EXPECT_EQ(OpenedCaption(), c.caption);
        EXPECT_EQ(ok.text, "20");
        EXPECT_EQ(engine::gApplyFirstLayer, c.first) << c.caption;
        EXPECT_EQ(engine::gApplyLastLayer, c.last) << c.caption;
        // ... Cancel restores the one before.
        engine::gApplyFirstLayer = 2;
        engine::gApplyLastLayer = 3;
        CLayerRangeDialog cancel(c.verb, c.preposition, c.source, 20);
        Answer({}, {ui::IDCANCEL});
        EXPECT_EQ(cancel.DoModal(), ui::IDCANCEL);
        EXPECT_EQ(engine::gApplyFirstLayer, 2) << c.caption;
        EXPECT_EQ(engine::gApplyLastLayer, 3) << c.caption;
    }
    // Without a second word the caption is the first word and the range stays.
    engine::gApplyFirstLayer = 2;
    engine::gApplyLastLayer = 3;
    CLayerRangeDialog plain("Layers", nullptr, 12, 1);
    Answer({}, {ui::IDOK});
    EXPECT_EQ(plain.DoModal(), ui::IDOK);
    EXPECT_EQ(OpenedCaption(), "Layers");
    EXPECT_EQ(engine::gApplyFirstLayer, 2);
}

// Goes through the engine's AskLayerRange rather than building the dialog, so it also checks that
// the operation code selects the right words for the caption.
TEST_F(LayerDialogsTest, TheLayerMovesOpenTheRangeDialogThroughTheirHook) {
    engine::gCurrentLayer = 4;
    engine::gHighestLayerShown = 4;
    Answer({{kLayerTextEdit, "9"}}, {ui::IDOK});
    engine::NumberRange* range = engine::AskLayerRange(engine::kSwapLayer, 4, 8);
    // Cancel is reported as a null pointer, so the result must be tested before it is read. The
    // typed 9 is accepted although the highest layer shown is 4.
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->first, 9);
    EXPECT_EQ(range->last, 9);
    EXPECT_EQ(OpenedCaption(), "Swap Layer 4 With");
    Answer({}, {ui::IDCANCEL});
    EXPECT_EQ(engine::AskLayerRange(engine::kTransferLayer, 4, 8), nullptr);
    EXPECT_EQ(OpenedCaption(), "Transfer Layer 4 To");
}

// One typed text and the board layer expected afterwards. Refused cases expect 7, the number
// stored before the dialog opens.
struct BoardCase {
    const char* typed;
    int result;
    int stored;
    bool refused;
};

// Text without a leading number, such as "top" or an empty edit, reads as 0, and 0 is allowed
// here, unlike for layer numbers. The large values check that the range test sees the full number:
// 300 cut to eight bits would be 44, and 4294967338 cut to 32 bits would be 42, both of which
// would look valid.
TEST_F(LayerDialogsTest, BoardLayerNumberTakesTheLeadingNumberAndRefusesOutsideZeroTo99) {
    const BoardCase cases[] = {
        {"42", ui::IDOK, 42, false},     {"0", ui::IDOK, 0, false},
        {"99", ui::IDOK, 99, false},     {"", ui::IDOK, 0, false},
        {"top", ui::IDOK, 0, false},     {"12abc", ui::IDOK, 12, false},
        {"-1", ui::IDCANCEL, 7, true},   {"100", ui::IDCANCEL, 7, true},
        {"300", ui::IDCANCEL, 7, true},  {"4294967338", ui::IDCANCEL, 7, true},
        {"-1%s", ui::IDCANCEL, 7, true},
    };
    for (const BoardCase& c : cases) {
        Record().Clear();
        // Accepted cases overwrite the number, so it is put back to 7 each time; otherwise a
        // refusal could not be seen to have left it alone.
        engine::LayerRecordOf(6).boardLayer = 7;
        Observed<CBoardLayerNumber> dialog(6);
        Answer({{kBoardLayerCombo, c.typed}}, {ui::IDOK, ui::IDCANCEL});
        EXPECT_EQ(dialog.DoModal(), c.result) << c.typed;
        EXPECT_EQ(OpenedCaption(), "Board Layer Number");
        EXPECT_EQ(engine::LayerRecordOf(6).boardLayer, c.stored) << c.typed;
        if (c.refused) {
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{"'" + std::string(c.typed) +
                                                           "' is not a valid board layer number\n"
                                                           "Enter a value between 0 and 99"});
            EXPECT_EQ(dialog.blamed, kBoardLayerCombo);
        } else {
            EXPECT_TRUE(BoxTexts().empty()) << Record().Transcript();
        }
    }
}

TEST_F(LayerDialogsTest, BoardLayerNumberOpensOnTheLayersNumberAndMarksTheDocument) {
    // Created before the dialog runs so that it is there to record the document change.
    testsupport::RecordingShell shell;
    engine::LayerRecordOf(6).boardLayer = 7;
    CBoardLayerNumber dialog(6);
    Answer({}, {ui::IDOK});
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(engine::LayerRecordOf(6).boardLayer, 7);
    // OK marks the document as modified even though the number is still 7. The colour dialog
    // differs: an unchanged colour index marks nothing.
    EXPECT_TRUE(shell.DocumentModified());
}

TEST_F(LayerDialogsTest, SetLayerNameStoresTheTextOrTheBrowsedPath) {
    engine::LayerRecordOf(2).name = "old.gbr";
    CSetLayerName typed(2);
    // The name is loaded by the constructor, before the dialog is opened.
    EXPECT_EQ(typed.name, "old.gbr");
    Answer({{kLayerNameEdit, "new.gbr"}}, {ui::IDOK});
    EXPECT_EQ(typed.DoModal(), ui::IDOK);
    EXPECT_EQ(OpenedCaption(), "Set Layer Name");
    EXPECT_STREQ(engine::LayerNameOf(2), "new.gbr");
    EXPECT_NE(engine::LayerRecordOf(2).flags & engine::kLayerChanged, 0);

    // Browse: the chooser is titled for the layer; its path becomes the name.
    Record().Clear();
    CSetLayerName browsed(2);
    // Browse is pressed first and takes the scripted file while this dialog is still open; the OK
    // after it is what stores the path in the layer. The file answer must therefore also be queued
    // before DoModal.
    Answer({}, {kLayerNameBrowse, ui::IDOK});
    Script().AnswerFiles({"/boards/demo/inner2.gbr"});
    EXPECT_EQ(browsed.DoModal(), ui::IDOK);
    const std::vector<headless::Entry> choosers = Record().Of(headless::Shown::Chooser);
    ASSERT_EQ(choosers.size(), 1u);
    EXPECT_EQ(choosers[0].caption, "Layer 2 Name");
    EXPECT_STREQ(engine::LayerNameOf(2), "/boards/demo/inner2.gbr");

    // Cancel stores nothing.
    CSetLayerName cancelled(2);
    Answer({{kLayerNameEdit, "other.gbr"}}, {ui::IDCANCEL});
    EXPECT_EQ(cancelled.DoModal(), ui::IDCANCEL);
    // The name left by the browse step is still there, not the text typed before Cancel.
    EXPECT_STREQ(engine::LayerNameOf(2), "/boards/demo/inner2.gbr");
}

// A dialog whose user selects these rows of a list before the scripted presses.
template <typename Base>
class WithRowsSelected : public Base {
  public:
    // The list id and the rows come first; everything after them is forwarded to the base dialog's
    // own constructor.
    template <typename... Args>
    WithRowsSelected(int listId, std::vector<int> rows, Args&&... args)
        : Base(std::forward<Args>(args)...), listId_(listId), rows_(std::move(rows)) {}

  protected:
    bool OnInitDialog() override {
        const bool focus = Base::OnInitDialog();
        // ListItem belongs to a base class that depends on the template argument, so it is found
        // only through this->.
        ui::ListBox& list = this->ListItem(listId_);
        // Row -1 stands for all rows. The base class has already preselected the current members,
        // and without this clearing they would stay selected next to the requested rows.
        list.SetSel(-1, false);
        for (int row : rows_) list.SetSel(row, true);
        return focus;
    }

  private:
    int listId_;
    std::vector<int> rows_;
};

TEST_F(LayerDialogsTest, LayerSetAcceptsListsAndRefusesLayersOutsideOneTo99) {
    // The predicate picks the layers the entry starts with, and neighbours are written as a range:
    // 2 and 3 become "2-3".
    CLayerListEntry entry("Make Visible Only", [](int layer) { return layer == 2 || layer == 3; });
    EXPECT_EQ(entry.text, "2-3");
    Answer({{kLayerTextEdit, "2,7-9,10,15,80-85"}}, {ui::IDOK});
    EXPECT_EQ(entry.DoModal(), ui::IDOK);
    EXPECT_EQ(OpenedCaption(), "Make Visible Only");
    // The set is written back in its shortest form: 7-9 and 10 join into 7-10, and the entries are
    // separated by a comma and a space.
    EXPECT_EQ(entry.set.ToText().text, "2, 7-10, 15, 80-85");

    // One bad entry refuses the whole list: in "1,120" the 1 is legal, but 120 is not.
    const char* const refused[] = {"1,120", "%s,200", "0"};
    for (const char* typed : refused) {
        Record().Clear();
        Observed<CLayerListEntry> bad("Move", nullptr);
        Answer({{kLayerTextEdit, typed}}, {ui::IDOK, ui::IDCANCEL});
        EXPECT_EQ(bad.DoModal(), ui::IDCANCEL) << typed;
        EXPECT_EQ(BoxTexts(),
                  std::vector<std::string>{
                      std::string(typed) +
                      " is not a valid list of layers.\nEnter a comma separated list of layers "
                      "and layer ranges\nFor instance: 2,7-9,10,15,80-85\nLayer numbers must be "
                      "between 1 and 99"});
        EXPECT_EQ(bad.blamed, kLayerTextEdit);
        EXPECT_TRUE(bad.blamedSelected);
    }
}

TEST_F(LayerDialogsTest, TheLayerChooserShowsTheSetAndTheRowsChosenBecomeIt) {
    engine::LayerRecordOf(3).name = "top.gbr";
    engine::LayerSet set;
    set.Add(5);
    set.bits[12] |= 0x10;  // a bit past layer 99, which the chooser leaves alone
    // The chooser gets a pointer and changes the caller's set on OK. Rows 2 and 3 are layers 3 and
    // 4, and layer 5, a member before, must be gone.
    WithRowsSelected<CLayerChooser> chooser(kLayerChooserList, {2, 3}, &set);
    Answer({}, {ui::IDOK});
    EXPECT_EQ(chooser.DoModal(), ui::IDOK);
    EXPECT_EQ(OpenedCaption(), "Layers");
    EXPECT_EQ(set.ToText().text, "3-4");
    EXPECT_NE(set.bits[12] & 0x10, 0);

    // The rows: "%d) %s", the members preselected.
    engine::LayerSet shown;
    shown.Add(3);
    shown.Add(99);
    // Copies the rows and the selection while the list exists, into public members that can still
    // be read after DoModal returns.
    class Peek : public CLayerChooser {
      public:
        using CLayerChooser::CLayerChooser;
        std::vector<std::string> rows;
        std::vector<int> selected;

      protected:
        bool OnInitDialog() override {
            const bool focus = CLayerChooser::OnInitDialog();
            const ui::ListBox& list = ListItem(kLayerChooserList);
            for (int i = 0; i < list.Count(); ++i) rows.push_back(list.TextAt(i));
            selected = list.GetSelItems();
            return focus;
        }
    } peek(&shown);
    // Cancel is enough here, since everything of interest was collected when the dialog opened.
    Answer({}, {ui::IDCANCEL});
    EXPECT_EQ(peek.DoModal(), ui::IDCANCEL);
    ASSERT_EQ(peek.rows.size(), 99u);
    // Unlike in the layer choice combo, the number is not padded and an unnamed layer shows
    // nothing after the bracket.
    EXPECT_EQ(peek.rows[0], "1) ");
    EXPECT_EQ(peek.rows[2], "3) top.gbr");
    EXPECT_EQ(peek.selected, (std::vector<int>{2, 98}));
}

TEST_F(LayerDialogsTest, TheChooseButtonOpensTheChooserOnWhatTheTextNamesSoFar) {
    // "3,abc": the chooser opens with layer 3 chosen; its OK writes "3" back.
    CLayerListEntry entry("Move", nullptr);
    // Two answers are queued, the first for the entry dialog and the second for the chooser.
    // Pressing Choose runs the chooser to its end, so the entry's own OK already sees the text
    // written back.
    Answer({{kLayerTextEdit, "3,abc"}}, {kChooseLayersButton, ui::IDOK});
    Answer({}, {ui::IDOK});
    EXPECT_EQ(entry.DoModal(), ui::IDOK) << Record().Transcript();
    EXPECT_EQ(entry.text, "3");
    EXPECT_EQ(entry.set.ToText().text, "3");

    // A click on a row chooses that layer alone.
    CLayerListEntry clicked("Move", nullptr);
    Answer({{kLayerTextEdit, "6"}}, {kChooseLayersButton, ui::IDOK});
    // The row is named by its text, "8) " for an unnamed layer 8. The 6 that was preselected does
    // not survive the click.
    Answer({{kLayerChooserList, "8) "}}, {ui::IDOK});
    EXPECT_EQ(clicked.DoModal(), ui::IDOK) << Record().Transcript();
    EXPECT_EQ(clicked.text, "8");

    // A chooser left with no layer would read back as All: refused with
    // "No layers selected", the text kept (OK then refuses that very text).
    testsupport::RecordingShell shell;
    Record().Clear();
    CLayerListEntry none("Move", nullptr);
    // Three presses are needed: Choose brings up the chooser, whose empty result is refused; OK is
    // then refused because "abc" is still in the edit; Cancel closes the dialog.
    Answer({{kLayerTextEdit, "abc"}}, {kChooseLayersButton, ui::IDOK, ui::IDCANCEL});
    Answer({}, {ui::IDOK});
    EXPECT_EQ(none.DoModal(), ui::IDCANCEL) << Record().Transcript();
    // This refusal is reported through the shell's error box, while the one for the list text is
    // an ordinary box. That is why exactly one box text is expected below.
    EXPECT_NE(shell.LastErrorBox().find("No layers selected"), std::string::npos)
        << shell.Transcript();
    ASSERT_EQ(BoxTexts().size(), 1u) << Record().Transcript();
    // rfind with position 0 matches only at the start, so this checks how the message begins
    // without repeating all of it.
    EXPECT_EQ(BoxTexts()[0].rfind("abc is not a valid list of layers.", 0), 0u);
}

TEST_F(LayerDialogsTest, ColourDialogSelectsTheLayersColourAndStoresTheChoice) {
    testsupport::RecordingShell shell;
    engine::LayerRecordOf(3).colour = 4;
    // Cleared first, so that a redraw requested by the dialog would show up in the check at the
    // end.
    engine::gRedrawPending = 0;
    CLayerColorDialog dialog(3, nullptr, true);
    Answer({{kColorSwatchListId, "9"}}, {ui::IDOK});
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(OpenedCaption(), "Set Layer 3 Color");
    EXPECT_EQ(engine::LayerRecordOf(3).colour, 9);
    EXPECT_TRUE(shell.DocumentModified());
    // The palette was not edited: nothing to redraw for it.
    EXPECT_EQ(engine::gRedrawPending, 0);
}

// Having no swatch selected is not a refusal: OK still closes the dialog with IDOK.
TEST_F(LayerDialogsTest, ColourDialogWithNoSwatchChosenKeepsTheLayersColour) {
    // A colour index outside 1..15 selects no swatch; OK must not wrap it to 15.
    engine::LayerRecordOf(3).colour = 0;
    CLayerColorDialog dialog(3, nullptr, true);
    Answer({}, {ui::IDOK});
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(engine::LayerRecordOf(3).colour, 0);
}

TEST_F(LayerDialogsTest, RedefinedColoursReachThePaletteOnlyOnOk) {
    // palette follows the live options rather than holding a snapshot, and later checks read new
    // colours through it. The two old colours are therefore copied into Colour values here.
    const auto palette = engine::gOptions.gColorPalette();
    const platform::Colour before5 = palette[5];
    const platform::Colour background = palette[0];
    engine::LayerRecordOf(3).colour = 5;

    // Redefine Color, then Cancel: the working copy dies with the dialog.
    CLayerColorDialog cancelled(3, nullptr, true);
    // The colour chooser has its own scripted answer, separate from the dialog's button presses.
    // Redefine acts on the selected swatch, which is 5, the layer's colour.
    Script().AnswerColour(platform::Colour{0x123456});
    Answer({}, {kRedefineColorButton, ui::IDCANCEL});
    EXPECT_EQ(cancelled.DoModal(), ui::IDCANCEL);
    // Shows that the edit did reach the dialog's working copy; without this the unchanged palette
    // below would prove nothing about Cancel.
    EXPECT_EQ(cancelled.Swatches().colours[5], 0x123456u);
    EXPECT_EQ(static_cast<platform::Colour>(palette[5]), before5);

    // Only the background changed: the palette takes it and a redraw is
    // pending, but the layer's unchanged index notes no document change.
    testsupport::RecordingShell shell;
    engine::gRedrawPending = 0;
    CLayerColorDialog backgroundOnly(3, nullptr, true);
    Script().AnswerColour(platform::Colour{0x202020});
    // The background is palette entry 0, which has no swatch in the list, so changing it leaves
    // the selection alone.
    Answer({}, {kBackgroundButton, ui::IDOK});
    EXPECT_EQ(backgroundOnly.DoModal(), ui::IDOK);
    EXPECT_EQ(static_cast<platform::Colour>(palette[0]), 0x202020u);
    // Guards against a default background that already equals the scripted colour, in which case
    // the check above would pass without any change.
    EXPECT_NE(static_cast<platform::Colour>(palette[0]), background);
    EXPECT_EQ(engine::gRedrawPending, 1);
    EXPECT_FALSE(shell.DocumentModified());
    EXPECT_EQ(engine::LayerRecordOf(3).colour, 5);

    // A double click on a swatch redefines it, as the button does.
    class DoubleClick : public CLayerColorDialog {
      public:
        using CLayerColorDialog::CLayerColorDialog;

      protected:
        bool OnInitDialog() override {
            const bool focus = CLayerColorDialog::OnInitDialog();
            // Sent after the base class has filled the list. Rows start at colour 1, so row 6 is
            // colour 7. The double click also selects that swatch, so OK moves the layer from
            // colour 5 to 7.
            ListItem(kColorSwatchListId).NoteUserDoubleClick(6);
            return focus;
        }
    } clicked(3, nullptr, false);
    Script().AnswerColour(platform::Colour{0x00FF00});
    Answer({}, {ui::IDOK});
    EXPECT_EQ(clicked.DoModal(), ui::IDOK);
    EXPECT_EQ(static_cast<platform::Colour>(palette[7]), 0x00FF00u);
    EXPECT_EQ(engine::LayerRecordOf(3).colour, 7);
}

// The return value says whether the colour was replaced, so both Cancel and choosing the same
// colour give false.
TEST_F(LayerDialogsTest, EditPaletteColorReplacesOnlyADifferentColour) {
    ui::Window window(ui::WindowKind::Window, 1, nullptr);
    platform::Colour colour = 0x112233;
    // The same colour chosen again changes nothing.
    Script().AnswerColour(platform::Colour{0x112233});
    EXPECT_FALSE(EditPaletteColor(&colour, &window));
    // Only the low 24 bits of a choice are a colour.
    Script().AnswerColour(platform::Colour{0x7F445566});
    EXPECT_TRUE(EditPaletteColor(&colour, &window));
    EXPECT_EQ(colour, 0x445566u);
    // Cancel keeps it.
    Script().AnswerColour(std::nullopt);
    EXPECT_FALSE(EditPaletteColor(&colour, &window));
    EXPECT_EQ(colour, 0x445566u);
}

TEST_F(LayerDialogsTest, SwatchesAreInsetInTheirColourAndFramedWhenSelected) {
    CColorSwatchList swatches;
    for (std::size_t i = 0; i < swatches.colours.size(); ++i) {
        // Gives every entry its own grey, so a swatch drawn from a neighbouring entry is noticed:
        // entry 4 is 0x050505 and entry 5 is 0x060606.
        swatches.colours[i] = static_cast<platform::Colour>(0x010101 * (i + 1));
    }
    for (bool selected : {true, false}) {
        // The grey fill matches neither the black nor the white frame, so a pixel that was never
        // painted fails the checks.
        platform::Surface item(40, 18, 0x777777);
        // Row 4 shows entry 5, because entry 0 is the background and has no row.
        swatches.DrawItem(4, selected, item);
        const platform::Colour frame = selected ? 0x000000 : 0xFFFFFF;
        EXPECT_EQ(item.Pixel(0, 0), frame);
        EXPECT_EQ(item.Pixel(39, 17), frame);
        EXPECT_EQ(item.Pixel(20, 0), frame);
        // The gap between the frame and the swatch is the list's white.
        EXPECT_EQ(item.Pixel(1, 1), 0xFFFFFFu);
        // On a 40 by 18 item the frame is the outermost pixel, the gap is the next one, and the
        // swatch runs from (2, 2) to (37, 15). Both corners are checked, and (38, 16) is gap
        // again.
        EXPECT_EQ(item.Pixel(2, 2), swatches.colours[5]);
        EXPECT_EQ(item.Pixel(37, 15), swatches.colours[5]);
        EXPECT_EQ(item.Pixel(38, 16), 0xFFFFFFu);
    }
}

}  // namespace

// The D-code dialogs on the headless backend: the rows they show, the choice
// they hand back as text, the number and list entries with their refusals,
// and the blanking of the used D codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/blank_dcodes.h"
#include "app/dialogs/dcode_chooser.h"
#include "app/dialogs/dcode_entry.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/job/dcode_range.h"
#include "platform/ui/controls.h"
#include "tests/app/dialog_fixture.h"
#include "tests/support/job_builder.h"
#include "tests/support/recording_shell.h"

namespace {

using namespace app;
using testsupport::JobBuilder;

// The five codes are defined in ascending order, and the tests rely on the rows this gives: D10 to
// D13 are rows 0 to 3 and D20 is row 4. The gap after D13 is what separates ranges from single
// codes.
class DCodeDialogsTest : public testsupport::DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        // With unit index 0 a size of 10000 is shown as 0.01, which the expected rows depend on.
        UseUnits(0);
        // D10 .. D13 and D20, D10 and D11 in use.
        for (int dcode : {10, 11, 12, 13, 20}) JobBuilder::DefineRound(dcode, 10000);
        // A pad use and a trace use each make a code count as used; D12, D13 and D20 stay unused
        // and must not appear in the blanking lists.
        engine::FindDCode(10)->padUses = 3;
        engine::FindDCode(11)->traceUses = 1;
        ASSERT_EQ(engine::gDCodeCount, 5);
    }
    // Queues an answer that types nothing, for dialogs whose fields should stay as they were
    // opened.
    void Press(std::vector<int> presses) {
        headless::DialogAnswer answer;
        for (int id : presses) answer.presses.push_back({id, ""});
        Script().AnswerDialog(std::move(answer));
    }
    // One call answers one dialog. Where a dialog opens another, two calls are needed, the outer
    // dialog's first, since the answers are taken in the order the dialogs open.
    void Answer(std::vector<std::pair<int, std::string>> values, std::vector<int> presses) {
        headless::DialogAnswer answer;
        for (auto& [id, value] : values) answer.values.push_back({{id, ""}, value});
        for (int id : presses) answer.presses.push_back({id, ""});
        Script().AnswerDialog(std::move(answer));
    }
};

// A chooser whose user selects these rows before the scripted presses, and
// that notes the rows selected when it opened.
class ChooserAsUser : public CDCodeChooser {
  public:
    // With select false the rows are left alone, so OK hands back what the preset text selected;
    // with select true and no rows, everything is deselected.
    ChooserAsUser(int templateId, std::string* text, std::vector<int> rows, bool select = true)
        : CDCodeChooser(templateId, text), rows_(std::move(rows)), select_(select) {}
    std::vector<int> openedWith;
    int openedCurSel = -1;
    bool columns = false;

  protected:
    // The base call comes first because it fills the list and selects the preset rows. The
    // selection is noted before it is changed, or openedWith would report the test's own rows.
    bool OnInitDialog() override {
        const bool focus = CDCodeChooser::OnInitDialog();
        ui::ListBox& list = ListItem(kDCodeChooserList);
        openedWith = list.GetSelItems();
        openedCurSel = list.GetCurSel();
        columns = list.HasTabColumns();
        if (select_) {
            // Row -1 stands for all rows, so the preset selection is cleared before the wanted
            // rows are added.
            list.SetSel(-1, false);
            for (int row : rows_) list.SetSel(row, true);
        }
        return focus;
    }

  private:
    std::vector<int> rows_;
    bool select_;
};

TEST_F(DCodeDialogsTest, RowsShowTheUseMarkShapeSizesAndCountsInTheirOwnColumns) {
    // 0.2 mm in an inch job is 0.007874 inch: the X column holds all of it.
    const int slot = JobBuilder::DefineShape(30, engine::kRectangleShape, 7874, 25400);
    engine::ApertureSlot& rect = *engine::ApertureSlotOf(slot);
    rect.padUses = 2;
    rect.traceUses = 4;
    rect.arcUses = 1;
    // The fifth field adds traces and arcs, 4 + 1 = 5, the arcs alone follow in brackets, and the
    // 2 pad uses come last. The star marks the code as used.
    EXPECT_EQ(FormatDCodeRow(rect), "*D30\tR\t0.007874\t0.0254\t5\t(1)\t2");
    // An unused code has a space where the star would be, and its zero counts are left empty while
    // the tabs remain, so later fields keep their columns.
    EXPECT_EQ(FormatDCodeRow(*engine::FindDCode(12)), " D12\tC\t0.01\t0\t\t\t");
    // Blanking replaces the shape letter and empties both sizes, but the row still has its six
    // tabs.
    engine::FindDCode(12)->ToggleBlank();
    EXPECT_EQ(
        FormatDCodeRow(*engine::FindDCode(12)),
        " D12\t" + std::string(1, engine::ShapeLetterOf(engine::kBlankedShape)) + "\t\t\t\t\t");

    ui::ListBox list(1, nullptr);
    FillDCodeRows(list);
    ASSERT_EQ(list.Count(), engine::gDCodeCount);
    for (int row = 0; row < list.Count(); ++row) {
        const int dcode = engine::gDCodeDirectory[static_cast<std::size_t>(row)].dcode;
        // Skips the mark at index 0 and stops at the first tab: in "*D30\tR" the tab is at 4, so
        // three characters, "D30", are taken.
        EXPECT_EQ(list.TextAt(row).substr(1, list.TextAt(row).find('\t') - 1),
                  "D" + std::to_string(dcode));
    }
}

TEST_F(DCodeDialogsTest, TheSeveralCodeChooserJoinsConsecutiveCodesIntoRanges) {
    // D10, D11, D12 and D20 chosen in the list (D13 left out), as a script would.
    std::string text;
    CDCodeChooser chooser(kChooseDCodesTemplate, &text);
    headless::DialogAnswer answer;
    // Each value is the full text of a row, so it must match what the list shows. Several values
    // for this list add up to one selection.
    for (int dcode : {10, 11, 12, 20}) {
        answer.values.push_back(
            {{kDCodeChooserList, ""}, FormatDCodeRow(*engine::FindDCode(dcode))});
    }
    answer.presses.push_back({ui::IDOK, ""});
    Script().AnswerDialog(answer);
    EXPECT_EQ(chooser.DoModal(), ui::IDOK);
    // 10, 11 and 12 follow each other and join into "10-12"; 20 stands alone because D13 was not
    // chosen.
    EXPECT_EQ(text, "10-12, 20");
    const std::vector<headless::Entry> opened = Record().Of(headless::Shown::Dialog);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].caption, "Choose D Codes");

    struct Case {
        const char* preset;
        std::vector<int> selected;
    };
    // The reverse direction: the preset text is parsed back into rows, so "10-12, 20" selects rows
    // 0, 1, 2 and 4, skipping row 3 for D13, and an empty text selects nothing.
    const Case cases[] = {
        {"All", {0, 1, 2, 3, 4}},
        {"10-12, 20", {0, 1, 2, 4}},
        {"13", {3}},
        {"", {}},
    };
    for (const Case& c : cases) {
        std::string preset = c.preset;
        ChooserAsUser opened(kChooseDCodesTemplate, &preset, {}, false);
        Press({ui::IDOK});
        EXPECT_EQ(opened.DoModal(), ui::IDOK);
        EXPECT_EQ(opened.openedWith, c.selected) << c.preset;
        // The rows' fields are shown in columns.
        EXPECT_TRUE(opened.columns);
    }
    // Every row chosen reads as All.
    std::string all;
    // By ranges alone these five codes would read "10-13, 20"; a full selection takes the word All
    // instead.
    ChooserAsUser every(kChooseDCodesTemplate, &all, {0, 1, 2, 3, 4});
    Press({ui::IDOK});
    every.DoModal();
    EXPECT_EQ(all, "All");
}

TEST_F(DCodeDialogsTest, BrowseDCodeGivesTheRowChosenAndKeepsTheNumberOtherwise) {
    // Preset D12: its row is the current one; a click on D20 and OK chooses it.
    int dcode = 12;
    // The scripted row replaces the preset one, so the result is D20 alone and not D12.
    Answer({{kDCodeChooserList, FormatDCodeRow(*engine::FindDCode(20))}}, {ui::IDOK});
    EXPECT_TRUE(BrowseDCode(&dcode));
    EXPECT_EQ(dcode, 20);
    EXPECT_EQ(Record().Of(headless::Shown::Dialog).back().caption, "Browse D Code");

    // OK with no row chosen, and Cancel, leave the number as it was.
    dcode = 0;
    // No D code has the number 0, so no row is preset and OK has nothing to hand back. BrowseDCode
    // then returns false just as it does after Cancel, and callers can rely on their number being
    // untouched.
    Press({ui::IDOK});
    EXPECT_FALSE(BrowseDCode(&dcode));
    EXPECT_EQ(dcode, 0);
    dcode = 13;
    Press({ui::IDCANCEL});
    EXPECT_FALSE(BrowseDCode(&dcode));
    EXPECT_EQ(dcode, 13);

    // A double click ends the chooser as OK does.
    class DoubleClick : public CDCodeChooser {
      public:
        using CDCodeChooser::CDCodeChooser;

      protected:
        bool OnInitDialog() override {
            const bool focus = CDCodeChooser::OnInitDialog();
            EXPECT_EQ(ListItem(kDCodeChooserList).GetCurSel(), 0);
            // No answer is queued for this dialog: the double click itself has to end it. It lands
            // on row 3, D13, while the current row is 0 from the preset "10", so the result also
            // shows that the clicked row wins.
            ListItem(kDCodeChooserList).NoteUserDoubleClick(3);
            return focus;
        }
    };
    std::string text = "10";
    DoubleClick clicked(kBrowseDCodeTemplate, &text);
    EXPECT_EQ(clicked.DoModal(), ui::IDOK);
    EXPECT_EQ(text, "13");
}

TEST_F(DCodeDialogsTest, DCodeEntryChecksTheNumberAgainstTheLegalRange) {
    struct Case {
        const char* typed;
        bool lowCodes;  // D04 - D09 allowed
        int result;
        int after;
    };
    // A refused entry must leave the target at 50, a number none of the cases types. 9 appears
    // twice to show that the same text passes or fails by the option bit alone, and "abc" is
    // refused with a box like a number out of range.
    const Case cases[] = {
        {"25", false, ui::IDOK, 25},      {"9", false, ui::IDCANCEL, 50},
        {"9", true, ui::IDOK, 9},         {"10000", false, ui::IDCANCEL, 50},
        {"abc", false, ui::IDCANCEL, 50},
    };
    // Kept so the option can be put back after the loop; the last part of the test needs the bit
    // as it was at the start.
    const uint8_t flags = engine::gOptions.gGerberInterpretation();
    for (const Case& c : cases) {
        Record().Clear();
        // The bit is set or cleared for each case while the others keep their values. The cast is
        // needed because | and & on a uint8_t give an int.
        engine::gOptions.gGerberInterpretation() =
            static_cast<uint8_t>(c.lowCodes ? flags | 0x02 : flags & ~0x02);
        int target = 50;
        CDCodeEntry entry(&target, "Insert D Code", true);
        // Cancel follows OK so that a refused entry, which keeps the dialog open, still comes to
        // an end.
        Answer({{kDCodeNumberEdit, c.typed}}, {ui::IDOK, ui::IDCANCEL});
        EXPECT_EQ(entry.DoModal(), c.result) << c.typed;
        EXPECT_EQ(target, c.after) << c.typed;
        EXPECT_EQ(BoxTexts().size(), c.result == ui::IDOK ? 0u : 1u) << Record().Transcript();
    }
    engine::gOptions.gGerberInterpretation() = flags;
    Record().Clear();
    int target = 50;
    // Without a caption of its own the dialog is titled "D Code".
    CDCodeEntry entry(&target, nullptr, true);
    Answer({{kDCodeNumberEdit, "9"}}, {ui::IDOK, ui::IDCANCEL});
    entry.DoModal();
    EXPECT_EQ(Record().Of(headless::Shown::Dialog).front().caption, "D Code");
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "9 is not a valid D Code\nEnter a value between 10 and 9999"});
}

TEST_F(DCodeDialogsTest, DCodeEntryBrowsesAndEndsAsOkWithTheCodeChosen) {
    int target = 50;
    CDCodeEntry entry(&target, nullptr, true);
    // The outer script ends with the browse button and presses no OK. The dialog must therefore
    // close by itself once the chooser has given a code, and the typed 12 gives way to 20.
    Answer({{kDCodeNumberEdit, "12"}}, {kDCodeBrowseButton});
    Answer({{kDCodeChooserList, FormatDCodeRow(*engine::FindDCode(20))}}, {ui::IDOK});
    EXPECT_EQ(entry.DoModal(), ui::IDOK) << Record().Transcript();
    EXPECT_EQ(target, 20);

    // Without browsing the button is gone.
    class Peek : public CDCodeEntry {
      public:
        using CDCodeEntry::CDCodeEntry;
        // Starts as true, so a false at the end proves that OnInitDialog ran and did not find the
        // button.
        bool hasBrowse = true;

      protected:
        bool OnInitDialog() override {
            const bool focus = CDCodeEntry::OnInitDialog();
            hasBrowse = FindItem(kDCodeBrowseButton) != nullptr;
            return focus;
        }
    } plain(&target, nullptr, false);
    Press({ui::IDCANCEL});
    plain.DoModal();
    EXPECT_FALSE(plain.hasBrowse);
}

TEST_F(DCodeDialogsTest, DCodeListEntryParsesItsTextBackAndStaysOpenOnNone) {
    engine::CDCodeRangeList list;
    // The list must be set before the entry is made, since the constructor already turns it into
    // text; the next check reads "12" before the dialog has run.
    list.SetSingle(12);
    CDCodeListEntry entry("Select D Codes", &list);
    EXPECT_EQ(entry.text, "12");
    Answer({{kDCodeListEdit, "10-11, 20"}}, {ui::IDOK});
    EXPECT_EQ(entry.DoModal(), ui::IDOK);
    EXPECT_EQ(Record().Of(headless::Shown::Dialog).back().caption, "Select D Codes");
    EXPECT_EQ(list.ToText().text, "10-11, 20");

    // "abc" names no D code: the dialog stays open, the text selected, no box.
    class Observed : public CDCodeListEntry {
      public:
        using CDCodeListEntry::CDCodeListEntry;
        bool selected = false;

      protected:
        // As with the refused numbers, focus and selection are read before the base call closes
        // the dialog.
        void OnCancel() override {
            const ui::Edit& edit = EditItem(kDCodeListEdit);
            selected = edit.HasFocus() && edit.SelStart() == 0 &&
                       edit.SelEnd() == static_cast<int>(edit.GetText().size());
            CDCodeListEntry::OnCancel();
        }
    } bad("Select D Codes", &list);
    Record().Clear();
    // The Cancel is reached only because OK left the dialog open; the list must then keep the
    // codes of the previous entry.
    Answer({{kDCodeListEdit, "abc"}}, {ui::IDOK, ui::IDCANCEL});
    EXPECT_EQ(bad.DoModal(), ui::IDCANCEL);
    EXPECT_TRUE(bad.selected);
    EXPECT_TRUE(BoxTexts().empty()) << Record().Transcript();
    EXPECT_EQ(list.ToText().text, "10-11, 20");

    // "<" hands the text to the chooser and takes its choice.
    CDCodeListEntry chosen("Select D Codes", &list);
    // Nothing is typed, so the chooser gets the list's own text, "10-11, 20". Here the outer
    // script presses OK itself after the chooser closes, unlike the single number entry.
    Answer({}, {kDCodeListChooseButton, ui::IDOK});
    Answer({{kDCodeChooserList, FormatDCodeRow(*engine::FindDCode(13))}}, {ui::IDOK});
    EXPECT_EQ(chosen.DoModal(), ui::IDOK) << Record().Transcript();
    // Only 13 remains: the codes preset in the chooser do not stay selected beside the new choice.
    EXPECT_EQ(list.ToText().text, "13");
}

TEST_F(DCodeDialogsTest, BlankDCodesMovesUsedCodesBetweenTheListsAndCountsChanges) {
    // Declared ahead of the dialogs so that it is there to catch the info box each OK brings up.
    testsupport::RecordingShell shell;
    // D11 keeps its trace use while blanked, so it still counts as used and belongs in the
    // right-hand list.
    engine::FindDCode(11)->ToggleBlank();

    // The lists on opening: used D codes only, blanked ones on the right.
    class Peek : public CBlankDCodes {
      public:
        std::vector<std::string> visible;
        std::vector<std::string> blank;

      protected:
        // The lists are copied after the base call has filled them, each into the vector paired
        // with its id.
        bool OnInitDialog() override {
            const bool focus = CBlankDCodes::OnInitDialog();
            for (auto [id, out] :
                 {std::pair{kVisibleDCodesList, &visible}, std::pair{kBlankDCodesList, &blank}}) {
                const ui::ListBox& list = ListItem(id);
                for (int i = 0; i < list.Count(); ++i) out->push_back(list.TextAt(i));
            }
            return focus;
        }
    } peek;
    Press({ui::IDCANCEL});
    EXPECT_EQ(peek.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(peek.visible, std::vector<std::string>{"  10"});
    EXPECT_EQ(peek.blank, std::vector<std::string>{"  11"});

    // D10 there and back: nothing changes.
    engine::gRedrawPending = 0;
    class RoundTrip : public CBlankDCodes {
      protected:
        // The user's clicks are played as soon as the base has filled the lists; the scripted OK
        // comes after them. Row 0 on the left is D10, the only used code not blanked.
        bool OnInitDialog() override {
            const bool focus = CBlankDCodes::OnInitDialog();
            ListItem(kVisibleDCodesList).NoteUserSelect(0);
            NotePressed(kBlankButton);
            ui::ListBox& blank = ListItem(kBlankDCodesList);
            // After the move the right list holds D10 and D11, so the row is looked up by its
            // text, leading spaces included, rather than assumed.
            blank.NoteUserSelect(blank.FindExact(-1, "  10"));
            NotePressed(kUnblankButton);
            return focus;
        }
    } roundTrip;
    Press({ui::IDOK});
    EXPECT_EQ(roundTrip.DoModal(), ui::IDOK);
    // Two moves count as no change, because what matters is where a code ends up compared with its
    // state on opening.
    EXPECT_EQ(shell.LastInfoBox(), "0 D Codes changed");
    EXPECT_EQ(engine::gRedrawPending, 0);
    EXPECT_NE(engine::FindDCode(10)->shape.type, engine::kBlankedShape);

    // D10 blanked and D11 unblanked: two changes and a redraw.
    class Swap : public CBlankDCodes {
      protected:
        // The round trip changed nothing, so this dialog opens with D10 on the left and D11 on the
        // right again. D11 goes back by a double click, which moves a row without the button.
        bool OnInitDialog() override {
            const bool focus = CBlankDCodes::OnInitDialog();
            ListItem(kVisibleDCodesList).NoteUserSelect(0);
            NotePressed(kBlankButton);
            ListItem(kBlankDCodesList)
                .NoteUserDoubleClick(ListItem(kBlankDCodesList).FindExact(-1, "  11"));
            return focus;
        }
    } swapped;
    Press({ui::IDOK});
    EXPECT_EQ(swapped.DoModal(), ui::IDOK);
    EXPECT_EQ(shell.LastInfoBox(), "2 D Codes changed");
    EXPECT_EQ(engine::gRedrawPending, 1);
    EXPECT_EQ(engine::FindDCode(10)->shape.type, engine::kBlankedShape);
    // Unblanking brings the round shape back, so the type it had before blanking is not lost.
    EXPECT_EQ(engine::FindDCode(11)->shape.type, engine::kRoundShape);
}

TEST_F(DCodeDialogsTest, MovingWithNothingSelectedOnlyBeeps) {
    // Extended lists allow several rows to be selected at once, which the second move needs.
    ui::ListBox from(1, nullptr, ui::ListKind::Extended);
    ui::ListBox to(2, nullptr, ui::ListKind::Extended);
    // Sorting makes the moved rows fall in around "  11" instead of being added after it.
    to.SetSorted(true);
    for (const char* text : {"  10", "  12", "  30"}) from.AddString(text);
    to.AddString("  11");
    MoveSelectedListItems(from, to);
    EXPECT_EQ(from.Count(), 3);
    EXPECT_EQ(backend_->Beeps().size(), 1u);
    // Rows 0 and 2 are not adjacent. Taking out row 0 first would shift "  30" to row 1, so this
    // selection shows that the move copes with changing indexes and leaves "  12" behind.
    from.SetSel(0, true);
    from.SetSel(2, true);
    MoveSelectedListItems(from, to);
    ASSERT_EQ(to.Count(), 3);
    EXPECT_EQ(to.TextAt(0), "  10");
    EXPECT_EQ(to.TextAt(1), "  11");
    EXPECT_EQ(to.TextAt(2), "  30");
    ASSERT_EQ(from.Count(), 1);
    EXPECT_EQ(from.TextAt(0), "  12");
}

TEST_F(DCodeDialogsTest, SetDCodeBlankedSaysWhetherTheStateChanged) {
    // The first argument is the wanted state: 1 blanks, 0 unblanks and -1 flips. Asking for the
    // state the code already has returns false, which lets a caller count only real changes.
    EXPECT_TRUE(SetDCodeBlanked(1, 12));
    EXPECT_FALSE(SetDCodeBlanked(1, 12));
    EXPECT_EQ(engine::FindDCode(12)->shape.type, engine::kBlankedShape);
    EXPECT_TRUE(SetDCodeBlanked(0, 12));
    EXPECT_FALSE(SetDCodeBlanked(0, 12));
    EXPECT_EQ(engine::FindDCode(12)->shape.type, engine::kRoundShape);
    // Two flips both report a change, yet the code ends up round again.
    EXPECT_TRUE(SetDCodeBlanked(-1, 12));
    EXPECT_TRUE(SetDCodeBlanked(-1, 12));
    EXPECT_EQ(engine::FindDCode(12)->shape.type, engine::kRoundShape);
    // No D77 is defined, and an unknown code counts as unchanged.
    EXPECT_FALSE(SetDCodeBlanked(1, 77));
}

}  // namespace

// The headless backend's script and record: answers by id and by label, boxes,
// choosers, popup menus, the key queue, posted commands and timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "platform/ui/resource_model.h"
#include "platform/ui/resources.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/view_window.h"
#include "tests/ui/headless_fixture.h"

namespace {

using headless::ControlRef;
using headless::DialogAnswer;
using headless::ParseControlRef;

// Template 342: an X/Y pair and the radio choice of the method.
class MoveCursorDialog : public ui::Dialog {
  public:
    MoveCursorDialog() : ui::Dialog(342) {}
    // These starting values show through when a control's text is not taken: with edit 1011
    // disabled, x stays 1.
    double x = 1;
    double y = 2;
    int method = 0;
    std::vector<std::string> notes;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override {
        ui::DdxText(dx, 1011, x);
        ui::DdxText(dx, 1013, y);
        // Names the group by its first button and exchanges an index: 0 stands for 1020 and 1 for
        // 1021.
        ui::DdxRadio(dx, 1020, method);
    }
    void OnCommand(int id, ui::Notify code) override {
        // Focus changes also come through OnCommand; leaving them out keeps the notes to what
        // typing and clicking cause.
        if (code == ui::Notify::Clicked || code == ui::Notify::Change) {
            notes.push_back(std::to_string(id) + " " + ui::NotifyName(code));
        }
    }
};

class HeadlessScriptTest : public testsupport::HeadlessTest {};

TEST_F(HeadlessScriptTest, ControlsAreAddressedByIdOrByLabel) {
    MoveCursorDialog dialog;
    DialogAnswer answer;
    // The three values use a label, an id in digits and a radio button's own text. "X:" leads to
    // edit 1011, as the first note below shows.
    answer.values = {{ParseControlRef("X:"), "10.5"},
                     {ParseControlRef("1013"), "-3"},
                     {ParseControlRef("Incremental (relative to Cursor)"), "1"}};
    answer.presses = {ParseControlRef("ok")};
    Script().AnswerDialog(answer);
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_DOUBLE_EQ(dialog.x, 10.5);
    EXPECT_DOUBLE_EQ(dialog.y, -3);
    EXPECT_EQ(dialog.method, 1);
    // The handlers heard what a user's typing and clicking would have told them.
    EXPECT_EQ(dialog.notes,
              (std::vector<std::string>{"1011 change", "1013 change", "1021 clicked"}));
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{"dialog 342 \"Move Cursor To\""}));
}

TEST_F(HeadlessScriptTest, MovingTheFocusTellsTheDialogWhichControlLostAndWhichGotIt) {
    class Watch : public ui::Dialog {
      public:
        Watch() : ui::Dialog(449) {}
        std::vector<std::string> notes;

      protected:
        void OnCommand(int id, ui::Notify code) override {
            notes.push_back(std::to_string(id) + " " + ui::NotifyName(code));
        }
    } dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_TRUE(dialog.EditItem(1011).HasFocus());  // the first control that takes it
    // Opening has already moved the focus to 1011, so the notes start afresh before the move under
    // test.
    dialog.notes.clear();
    dialog.EditItem(1013).SetFocus();
    dialog.EditItem(1013).SetFocus();  // already there: nothing new
    // The control that loses the focus is told before the one that gets it.
    EXPECT_EQ(dialog.notes, (std::vector<std::string>{"1011 killfocus", "1013 setfocus"}));
    EXPECT_EQ(ui::Window::Focused(), &dialog.EditItem(1013));
    // Esc closes the dialog with Cancel.
    EXPECT_TRUE(dialog.NotePressed(ui::IDCANCEL));
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.Result(), ui::IDCANCEL);
    // Closing must also clear the focused window, which would otherwise still point at a control
    // of the closed dialog.
    EXPECT_EQ(ui::Window::Focused(), nullptr);
}

TEST_F(HeadlessScriptTest, TheRadioButtonsOfAGroupExcludeEachOther) {
    MoveCursorDialog dialog;
    // Set before Create, because the exchange that checks the matching button runs while the
    // dialog opens.
    dialog.method = 1;
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.ButtonItem(1020).GetCheck(), 0);
    EXPECT_EQ(dialog.ButtonItem(1021).GetCheck(), 1);
    // Checking one button as a user would clears the other; the test does not clear 1021 itself.
    dialog.ButtonItem(1020).NoteUserClick();
    EXPECT_EQ(dialog.ButtonItem(1020).GetCheck(), 1);
    EXPECT_EQ(dialog.ButtonItem(1021).GetCheck(), 0);
    // The group can be asked for through its second button as well, and both buttons come back.
    EXPECT_EQ(dialog.RadioGroup(1021).size(), 2u);
    dialog.Destroy();
}

TEST_F(HeadlessScriptTest, AnswersThatCannotBeAppliedAreRecorded) {
    MoveCursorDialog dialog;
    DialogAnswer answer;
    // A value that cannot be applied is recorded and skipped, and the next one still has its turn:
    // "X:" follows the unknown "Z:" and sets x to 4.
    answer.values = {{ParseControlRef("Z:"), "1"},
                     {ParseControlRef("X:"), "4"},
                     {ParseControlRef("Absolute (relative to Origin)"), "0"},
                     {ParseControlRef("Incremental (relative to Cursor)"), "maybe"}};
    // A press without a matching button does not end the answer either, so OK still closes the
    // dialog.
    answer.presses = {ParseControlRef("Apply"), ParseControlRef("ok")};
    Script().AnswerDialog(answer);
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_DOUBLE_EQ(dialog.x, 4);
    // The complaints stand in the order of the answer, first its values and then its presses.
    EXPECT_EQ(
        Record().Lines(),
        (std::vector<std::string>{
            "dialog 342 \"Move Cursor To\"",
            "script: dialog 342 control \"Z:\" does not exist",
            "script: dialog 342 control \"Absolute (relative to Origin)\": a radio button is "
            "cleared by checking another",
            "script: dialog 342 control \"Incremental (relative to Cursor)\" takes 1 or 0, not "
            "\"maybe\"",
            "script: dialog 342 has no button \"Apply\" to press",
        }));
}

TEST_F(HeadlessScriptTest, ADisabledControlTakesNoValueAndADisabledButtonNoPress) {
    class Locked : public MoveCursorDialog {
        bool OnInitDialog() override {
            ui::Dialog::OnInitDialog();
            // The controls exist by the time OnInitDialog runs, and the answer is applied after
            // it, so it meets them disabled.
            EditItem(1011).Enable(false);
            ButtonItem(ui::IDOK).Enable(false);
            return true;
        }
    } dialog;
    DialogAnswer answer;
    answer.values = {{ControlRef{1011, ""}, "9"}};
    answer.presses = {ControlRef{ui::IDOK, ""}};
    Script().AnswerDialog(answer);
    // The press of the disabled OK has no effect, which leaves the dialog open at the end of the
    // answer and gets it cancelled.
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_DOUBLE_EQ(dialog.x, 1);
    // A reference without a label is reported by its number. A disabled button is reported in the
    // same words as a missing one.
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{
                                    "dialog 342 \"Move Cursor To\"",
                                    "script: dialog 342 control 1011 is disabled or hidden",
                                    "script: dialog 342 has no button 1 to press",
                                    "dialog 342 cancelled: still open after the answer's presses",
                                }));
}

TEST_F(HeadlessScriptTest, ASimpleComboTakesTypedText) {
    class Choice : public ui::Dialog {
      public:
        Choice() : ui::Dialog(280) {}
        std::string text;
        bool OnInitDialog() override {
            // The record shows this title, so its line for the dialog is written after
            // OnInitDialog has run.
            SetText("Env File Version");
            for (const char* item : {"PW1", "PW2", "PW3"}) ComboItem(1030).AddString(item);
            // Starting from "PW1" makes sure that the "pw" found afterwards was typed and not left
            // over.
            ComboItem(1030).SetCurSel(0);
            return true;
        }
        void DoDataExchange(ui::DataExchange& dx) override { ui::DdxCBString(dx, 1030, text); }
    } dialog;
    // The inner braces hold the values first and the presses second. "pw" equals none of the
    // items, so it has to go in as typed text.
    Script().AnswerDialog(DialogAnswer{{{ControlRef{1030, ""}, "pw"}}, {ControlRef{ui::IDOK, ""}}});
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(dialog.text, "pw");
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{"dialog 280 \"Env File Version\""}));
}

TEST_F(HeadlessScriptTest, SeveralValuesOfAnExtendedListSelectAllTheirItems) {
    // Template 474: an extended list; the first value clicks, the next ones add.
    class Chooser : public ui::Dialog {
      public:
        Chooser() : ui::Dialog(474) {}
        std::vector<int> chosen;
        int caret = -1;
        int changes = 0;

      protected:
        bool OnInitDialog() override {
            for (const char* item : {"1) top", "2) inner", "3) bottom", "4) drill"}) {
                ListItem(1514).AddString(item);
            }
            // Selected beforehand so that the test can see the first value replace it: row 0 is
            // missing from the chosen rows.
            ListItem(1514).SetSel(0, true);
            return true;
        }
        void OnCommand(int id, ui::Notify code) override {
            // Three values give three changes. The SetSel call above adds none, so selecting from
            // code does not notify the dialog.
            if (id == 1514 && code == ui::Notify::SelChange) ++changes;
        }
        void OnOK() override {
            // The list is read before EndDialog, while the dialog is still open.
            chosen = ListItem(1514).GetSelItems();
            caret = ListItem(1514).GetCaretIndex();
            EndDialog(ui::IDOK);
        }
    } dialog;
    Script().AnswerDialog(DialogAnswer{{{ControlRef{1514, ""}, "2) inner"},
                                        {ControlRef{1514, ""}, "4) drill"},
                                        {ControlRef{1514, ""}, "3) bottom"}},
                                       {ControlRef{ui::IDOK, ""}}});
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    // The rows come back in ascending order although they were given as 1, 3, 2.
    EXPECT_EQ(dialog.chosen, (std::vector<int>{1, 2, 3}));
    // The caret stays on the row given last, "3) bottom", which is row 2, and not on the highest
    // row selected.
    EXPECT_EQ(dialog.caret, 2);
    EXPECT_EQ(dialog.changes, 3);

    // A single-selection list keeps only the last item given.
    ui::ListBox single(1, nullptr);
    for (const char* item : {"a", "b"}) single.AddString(item);
    single.NoteUserSelect(0);
    // The same call that adds to an extended list replaces the selection here, so row 0 is
    // dropped.
    single.NoteUserAddSelect(1);
    EXPECT_EQ(single.GetSelItems(), std::vector<int>{1});
}

TEST_F(HeadlessScriptTest, MessageBoxesTakeTheScriptedButtonOrTheirDefault) {
    // Answers are taken in the order queued, one for each box.
    Script().AnswerBox(ui::IDNO);
    Script().AnswerBox(ui::IDRETRY);  // not a button of the next box
    EXPECT_EQ(
        ui::MessageBox("Save?", "orbisect", ui::BoxIcon::Question, ui::BoxButtons::YesNoCancel),
        ui::IDNO);
    // This box uses up the retry answer even though it has no such button; the mismatch is
    // recorded and the default, OK, is returned.
    EXPECT_EQ(ui::MessageBox("Go on?", "", ui::BoxIcon::Warning, ui::BoxButtons::OkCancel),
              ui::IDOK);
    ui::MessageBoxRequest request;
    request.text = "Stop here?";
    request.buttons = ui::BoxButtons::YesNo;
    // Counted from 0, so 1 makes No the default of Yes and No. No answer is left for this box, and
    // the default decides.
    request.defaultButton = 1;
    EXPECT_EQ(Backend().ShowMessageBox(request), ui::IDNO);
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{
                                    "box question \"orbisect\" \"Save?\" -> no",
                                    "script: the box has no button retry",
                                    "box warning \"\" \"Go on?\" -> ok",
                                    "box none \"\" \"Stop here?\" -> no",
                                }));
}

TEST_F(HeadlessScriptTest, FileFolderAndColourChoosers) {
    Script().AnswerFiles({"a.gbr", "/data/b.gbr"});
    Script().AnswerFiles({"one.gbr", "two.gbr"});
    // An empty list of files stands for a cancelled chooser.
    Script().AnswerFiles({});
    Script().AnswerFolder("/boards");
    Script().AnswerColour(platform::Colour{0x0000FF});
    // No colour likewise means that the user cancelled.
    Script().AnswerColour(std::nullopt);

    ui::FileChooserRequest several;
    several.multiple = true;
    // A relative name is joined to the request's folder, so "a.gbr" becomes "/work/in/a.gbr",
    // while the absolute "/data/b.gbr" stays as it is.
    several.folder = "/work/in";
    several.title = "Browse Files";
    const ui::FileChooserResult chosen = Backend().ChooseFiles(several);
    EXPECT_TRUE(chosen.ok);
    EXPECT_EQ(chosen.paths, (std::vector<std::string>{"/work/in/a.gbr", "/data/b.gbr"}));

    ui::FileChooserRequest one;
    // This request does not ask for several files, so of the two in the answer the first is chosen
    // and the record notes it.
    one.save = true;
    const ui::FileChooserResult single = Backend().ChooseFiles(one);
    EXPECT_EQ(single.paths, (std::vector<std::string>{"one.gbr"}));
    EXPECT_FALSE(Backend().ChooseFiles(one).ok);
    // Running out of answers looks to the caller like the cancel before it, and the record has the
    // same line for both.
    EXPECT_FALSE(Backend().ChooseFiles(one).ok);  // no answer left

    const ui::FolderChooserResult folder = Backend().ChooseFolder({"Pick", "/", nullptr});
    EXPECT_TRUE(folder.ok);
    EXPECT_EQ(folder.folder, "/boards");
    ui::ColourChooserRequest colour;
    // A starting colour unlike the answer, so that the cancelled chooser below can be seen to hand
    // it back unchanged.
    colour.colour = 0x123456;
    const ui::ColourChooserResult red = Backend().ChooseColour(colour);
    EXPECT_TRUE(red.ok);
    // The digits run blue, green, red, which makes 0x0000FF red.
    EXPECT_EQ(red.colour, 0x0000FFu);
    const ui::ColourChooserResult kept = Backend().ChooseColour(colour);
    EXPECT_FALSE(kept.ok);
    EXPECT_EQ(kept.colour, 0x123456u);
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{
                                    "file-open \"Browse Files\" -> chosen",
                                    "file-save \"\" -> chosen",
                                    "script: the file chooser takes one file; the first is chosen",
                                    "file-save \"\" -> cancelled",
                                    "file-save \"\" -> cancelled",
                                    "folder \"Pick\" -> chosen",
                                    "colour \"\" -> chosen",
                                    "colour \"\" -> cancelled",
                                }));
}

TEST_F(HeadlessScriptTest, PopupMenusChooseByIdOrText) {
    ui::Menu menu;
    menu.AppendItem(32953, "Round (&C)");
    menu.AppendItem(32954, "&Square");
    // Gray items can be named in an answer but not chosen; the third answer tries it.
    menu.EnableItem(32954, false);
    menu.AppendSeparator();
    menu.AppendItem(32970, "D&imensions...");
    // With id 0 the item is found by its text, and the ampersand of "D&imensions..." is ignored.
    // With neither id nor text, the answer chooses nothing.
    Script().AnswerPopup({0, "Dimensions..."});
    Script().AnswerPopup({32953, ""});
    Script().AnswerPopup({32954, ""});  // gray
    Script().AnswerPopup({0, "Nothing"});
    Script().AnswerPopup({0, ""});  // chooses nothing
    // Returns the chosen item's id, with 0 for no choice. A gray item, an unknown text, a
    // deliberate refusal and a missing answer all give 0.
    EXPECT_EQ(Backend().TrackPopupMenu(menu, {}, nullptr), 32970);
    EXPECT_EQ(Backend().TrackPopupMenu(menu, {}, nullptr), 32953);
    EXPECT_EQ(Backend().TrackPopupMenu(menu, {}, nullptr), 0);
    EXPECT_EQ(Backend().TrackPopupMenu(menu, {}, nullptr), 0);
    EXPECT_EQ(Backend().TrackPopupMenu(menu, {}, nullptr), 0);
    EXPECT_EQ(Backend().TrackPopupMenu(menu, {}, nullptr), 0);  // no answer
    // Just the two answers that could not be followed leave a complaint. Choosing nothing and
    // having no answer both leave the plain "menu -> none".
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{
                                    "menu -> 32970",
                                    "menu -> 32953",
                                    "script: the popup menu's item 32954 is gray",
                                    "menu -> none",
                                    "script: the popup menu has no item \"Nothing\"",
                                    "menu -> none",
                                    "menu -> none",
                                    "menu -> none",
                                }));
}

class KeyView : public ui::ViewWindow {
  public:
    KeyView() : ui::ViewWindow(1, nullptr) {}
    void OnKey(const ui::KeyEvent& event) override { keys.push_back(event.key); }
    std::vector<ui::Key> keys;
};

TEST_F(HeadlessScriptTest, QueuedKeysArePeekedThenPumpedToTheFocusedView) {
    KeyView view;
    // Pumped keys go to the focused window, so the view needs the focus before the first one is
    // pumped.
    view.SetFocus();
    EXPECT_FALSE(Backend().PeekKeyDown().has_value());
    Script().QueueKey({ui::LetterKey('A'), true});
    Script().QueueKey({ui::Key::Escape, true});
    ASSERT_TRUE(Backend().PeekKeyDown().has_value());
    EXPECT_EQ(*Backend().PeekKeyDown(), ui::LetterKey('A'));  // peeking takes nothing
    // Delivers a single key: A goes to the view and Escape stays next in the queue.
    Backend().PumpOneEvent();
    EXPECT_EQ(*Backend().PeekKeyDown(), ui::Key::Escape);
    // The pre-dispatch hook sees a key first and may keep it from the view.
    int hooked = 0;
    ui::SetPreDispatchHook([&](const ui::KeyEvent& event) {
        ++hooked;
        // Returning true keeps the key from the view, which is why its list ends with A alone.
        return event.key == ui::Key::Escape;
    });
    Backend().PumpOneEvent();
    // The hook refers to the local counter, so it has to be removed before the test returns.
    ui::SetPreDispatchHook(nullptr);
    EXPECT_FALSE(Backend().PeekKeyDown().has_value());
    // The hook was installed after A had been delivered, so it saw Escape alone.
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(view.keys, (std::vector<ui::Key>{ui::LetterKey('A')}));

    // Sets a key as held down without queueing an event; Ctrl is unaffected.
    Script().SetKeyDown(ui::Key::Shift, true);
    EXPECT_TRUE(ui::IsShiftDown());
    EXPECT_FALSE(ui::IsCtrlDown());
}

class CommandWindow : public ui::Window {
  public:
    CommandWindow() : ui::Window(ui::WindowKind::Window, 5, nullptr) {}
    bool HandleCommand(int id) override {
        commands.push_back(id);
        // Command 1 posts command 2 from inside its own handler, which grows the queue while it is
        // being worked off.
        if (id == 1) ui::GetBackend().PostCommand(this, 2);  // posted while running
        return true;
    }
    void OnTimer(int id) override { timers.push_back(id); }
    std::vector<int> commands;
    std::vector<int> timers;
};

TEST_F(HeadlessScriptTest, PostedCommandsRunLaterInOrderAndTimersUntilKilled) {
    CommandWindow window;
    Backend().PostCommand(&window, 1);
    Backend().PostCommand(&window, 3);
    EXPECT_TRUE(window.commands.empty());
    Backend().RunPostedCommands();
    // The command posted during the run goes behind 3, which was already waiting, and is still
    // handled by the same call.
    EXPECT_EQ(window.commands, (std::vector<int>{1, 3, 2}));

    Backend().SetTimer(window, 7, 100);
    Backend().SetTimer(window, 8, 100);
    // Fires the timers that are set without waiting for their interval of 100.
    Backend().FireTimers();
    Backend().KillTimer(window, 7);
    Backend().FireTimers();
    // Drops the timer still set for this window. The backend holds on to windows by address or
    // reference, so a window has to be forgotten before it goes away.
    Backend().ForgetWindow(window);
    Backend().FireTimers();
    // The first round gives 7 and 8, the second gives 8 after timer 7 was killed, and the third
    // gives nothing.
    EXPECT_EQ(window.timers, (std::vector<int>{7, 8, 8}));
}

TEST_F(HeadlessScriptTest, StatusPaneTextsAreRecorded) {
    ui::StatusBar bar(0, nullptr);
    // The bar has no parent here, so the test attaches a peer from the backend itself.
    bar.AttachPeer(Backend().CreatePeer(bar));
    bar.SetPanes({{0, 0, ""}, {1, 200, ""}});
    EXPECT_TRUE(bar.SetPaneText(1, "Aborted..."));
    // An unknown pane is refused by the return value alone; the record gets no line for it.
    EXPECT_FALSE(bar.SetPaneText(2, "no such pane"));
    EXPECT_EQ(bar.PaneText(1), "Aborted...");
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{"status \"Aborted...\""}));
}

TEST_F(HeadlessScriptTest, ControlReferencesFromText) {
    EXPECT_EQ(ParseControlRef("ok").id, ui::IDOK);
    EXPECT_EQ(ParseControlRef("cancel").id, ui::IDCANCEL);
    EXPECT_EQ(ParseControlRef("IDYES").id, ui::IDYES);
    EXPECT_EQ(ParseControlRef("1011").id, 1011);
    // Text that is neither digits nor a known button name becomes a label, and id 0 marks that
    // there is no id.
    EXPECT_EQ(ParseControlRef("X:").id, 0);
    EXPECT_EQ(ParseControlRef("X:").label, "X:");
    // The sign keeps "-5" from being read as an id, although it is a number.
    EXPECT_EQ(ParseControlRef("-5").label, "-5");
}

// Extra controls of a file chooser on template 249: a number that goes with the choice.
class ExtraControls : public ui::Dialog {
  public:
    ExtraControls() : ui::Dialog(249) {}
    double value = 1;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override { ui::DdxText(dx, 1001, value); }
};

TEST_F(HeadlessScriptTest, AFileChoosersExtraControlsTakeTheirAnswerWithTheChoice) {
    ExtraControls extra;
    ui::FileChooserRequest request;
    request.extra = &extra;
    // The second argument answers the extra controls. Its list of presses is empty, because
    // accepting the choice takes their values over without a button of their own.
    Script().AnswerFiles({"/in/a.gbr"}, DialogAnswer{{{ControlRef{1001, ""}, "2.5"}}, {}});
    Script().AnswerFiles({"/in/b.gbr"}, DialogAnswer{{{ControlRef{1001, ""}, "wide"}}, {}});
    EXPECT_TRUE(Backend().ChooseFiles(request).ok);
    EXPECT_DOUBLE_EQ(extra.value, 2.5);
    // The chooser closes its extra controls when it is done, so the same object can serve the
    // second request.
    EXPECT_FALSE(extra.IsOpen());
    // Extra controls that refuse their text cancel the choice.
    EXPECT_FALSE(Backend().ChooseFiles(request).ok);
    // The refused text "wide" leaves the number from the first choice in place.
    EXPECT_DOUBLE_EQ(extra.value, 2.5);
    // The chooser's line stands before those of its extra controls, even though their refusal
    // decides whether it reads chosen or cancelled.
    EXPECT_EQ(Record().Lines(), (std::vector<std::string>{
                                    "file-open \"\" -> chosen",
                                    "dialog 249 \"\"",
                                    "file-open \"\" -> cancelled",
                                    "dialog 249 \"\"",
                                    "box stop \"\" \"Enter a number.\" -> ok",
                                }));
}

class Picture : public ui::ViewWindow {
  public:
    Picture() : ui::ViewWindow(3, nullptr) {}
    // Paints a single pixel, enough to tell that the surface returned is the one this handler drew
    // on.
    void OnPaint(platform::Surface& surface) override { surface.SetPixel(1, 0, 0x00FF00); }
    void OnDropFiles(const std::vector<std::string>& paths, ui::Point at) override {
        dropped = paths;
        where = at;
    }
    std::vector<std::string> dropped;
    ui::Point where;
};

TEST_F(HeadlessScriptTest, AViewPaintsIntoASurfaceOfItsSizeAndTakesDroppedFiles) {
    Picture view;
    // A width of 3 and a height of 2 differ, so swapped dimensions would show.
    view.MoveWindow({0, 0, 3, 2});
    const platform::Surface surface = headless::HeadlessBackend::PaintView(view);
    EXPECT_EQ(surface.Width(), 3);
    EXPECT_EQ(surface.Height(), 2);
    EXPECT_EQ(surface.Pixel(1, 0), 0x00FF00u);
    view.NoteDropFiles({"/a.gbr"}, {1, 1});
    EXPECT_TRUE(view.dropped.empty());  // it does not accept files yet
    view.SetAcceptsFiles(true);
    view.NoteDropFiles({"/a.gbr", "/b.drl"}, {1, 1});
    EXPECT_EQ(view.dropped, (std::vector<std::string>{"/a.gbr", "/b.drl"}));
    EXPECT_EQ(view.where, (ui::Point{1, 1}));
}

// A driver's steps in words, as the batch driver reads them.
TEST_F(HeadlessScriptTest, StepsInWordsQueueTheirAnswers) {
    // One step as the words of a command line, with the complaint it should cause.
    struct Step {
        std::vector<std::string> words;
        const char* error;  // empty when the step is good
    };
    // The first ten steps are good and stay queued for the second half of the test. The others
    // each break one form: a value without "=" or without a control, a word that is no box button,
    // a colour that is not a hexadecimal number or has seven digits.
    const Step steps[] = {
        {{"dialog", "X:=10.5", "1013=-3", "Incremental (relative to Cursor)=1", "--press", "ok"},
         ""},
        {{"answer", "no"}, ""},
        {{"menu", "32953"}, ""},
        {{"menu", "D&imensions..."}, ""},
        {{"menu", "none"}, ""},
        {{"file", "/a.gbr", "/b.gbr"}, ""},
        {{"file"}, ""},
        {{"folder", "/boards"}, ""},
        {{"colour", "0x0000ff"}, ""},
        {{"colour", "--cancel"}, ""},
        {{"dialog", "--press"}, "--press needs a button"},
        {{"dialog", "X:"}, "a dialog value is CONTROL=VALUE, not \"X:\""},
        {{"dialog", "=5"}, "a dialog value is CONTROL=VALUE, not \"=5\""},
        {{"answer", "maybe"}, "answer takes yes, no, cancel, ok, retry, abort or ignore"},
        {{"answer", "1001"}, "answer takes yes, no, cancel, ok, retry, abort or ignore"},
        {{"answer"}, "answer takes yes, no, cancel, ok, retry, abort or ignore"},
        {{"menu"}, "menu takes one command id, item text or none"},
        {{"folder"}, "folder takes one folder or --cancel"},
        {{"colour", "red"}, "colour takes 0xBBGGRR or --cancel"},
        {{"colour", "0x1234567"}, "colour takes 0xBBGGRR or --cancel"},
        {{"press", "ok"}, "unknown step \"press\""},
        {{}, "an empty step"},
    };
    for (const Step& step : steps) {
        std::string error;
        // The right side is true when the expected error is empty, so a good step must return true
        // and a bad one false.
        EXPECT_EQ(headless::QueueScriptStep(Script(), step.words, error), *step.error == '\0');
        EXPECT_EQ(error, step.error);
    }
    // Ten good steps leave ten answers, so the refused steps queued nothing.
    EXPECT_EQ(Script().Unused(), 10);

    // From here the queued answers are used up, which shows that the words were read with the
    // right meaning and not merely accepted.
    MoveCursorDialog dialog;
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_DOUBLE_EQ(dialog.x, 10.5);
    EXPECT_DOUBLE_EQ(dialog.y, -3);
    EXPECT_EQ(dialog.method, 1);
    EXPECT_EQ(ui::MessageBox("Sure?", "", ui::BoxIcon::Question, ui::BoxButtons::YesNo), ui::IDNO);
    ui::Menu menu;
    menu.AppendItem(32953, "Round (&C)");
    menu.AppendItem(32970, "D&imensions...");
    EXPECT_EQ(Backend().TrackPopupMenu(menu, {}, nullptr), 32953);
    EXPECT_EQ(Backend().TrackPopupMenu(menu, {}, nullptr), 32970);
    // The word "none" queues an answer that chooses nothing; it is not looked up as an item's
    // text.
    EXPECT_EQ(Backend().TrackPopupMenu(menu, {}, nullptr), 0);
    ui::FileChooserRequest files;
    // Without this the chooser would take just the first of the two files.
    files.multiple = true;
    EXPECT_EQ(Backend().ChooseFiles(files).paths, (std::vector<std::string>{"/a.gbr", "/b.gbr"}));
    // The step "file" without a path queued a cancel.
    EXPECT_FALSE(Backend().ChooseFiles(files).ok);
    EXPECT_EQ(Backend().ChooseFolder({}).folder, "/boards");
    EXPECT_EQ(Backend().ChooseColour({}).colour, 0x0000FFu);
    EXPECT_FALSE(Backend().ChooseColour({}).ok);
    // Each queued answer was used by one of the calls above.
    EXPECT_EQ(Script().Unused(), 0);
}

using HeadlessScriptDeathTest = HeadlessScriptTest;

// EXPECT_DEATH runs its statement in a child process and matches the message written there. The
// dialog in this process therefore survives both checks and is still open to be destroyed at the
// end.
TEST_F(HeadlessScriptDeathTest, AControlOfAnotherKindIsAProgrammingError) {
    MoveCursorDialog dialog;
    ASSERT_TRUE(dialog.Create());
    EXPECT_DEATH(dialog.EditItem(1020), "control 1020 of dialog 342 is a button, not a edit");
    EXPECT_DEATH(dialog.ComboItem(4242), "dialog 342 has no control 4242");
    dialog.Destroy();
}

}  // namespace

namespace {

// A dialog with a list, a grid and a menu bar of its own, from resources of the test.
constexpr const char* kRowsResources = R"(
menu 9790
  popup "&Rows"
    item 9791 "&Renumber"
    item 9792 "&Locked" gray
dialog 9700 "Rows" menu 9790
  list 9701 extended
  grid 9702
  row align end
    button IDOK "OK" default
    button IDCANCEL "Cancel"
)";

// Fills its list and grid on opening and notes each notification with its id, so the tests can
// look for a single one among them.
class RowsDialog : public ui::Dialog {
  public:
    RowsDialog() : ui::Dialog(9700) {}
    std::vector<std::string> notes;

  protected:
    bool OnInitDialog() override {
        // The texts are numbers that differ from their rows: "3" stands in row 1, while row 3
        // holds "top". That tells a match by text from a match by row.
        for (const char* item : {"2", "3", "4", "top"}) ListItem(9701).AddString(item);
        // Two rows and three columns, so the last valid cell is 1,2.
        GridItem(9702).SetSize(2, 3);
        return true;
    }
    void OnCommand(int id, ui::Notify code) override {
        notes.push_back(std::to_string(id) + " " + ui::NotifyName(code));
    }
};

class HeadlessRowsTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ui::ResourceModel model;
        ASSERT_TRUE(ui::ParseResources(kRowsResources, "rows.res", model));
        // The model is moved into place and is not used afterwards.
        ui::SetResources(std::move(model));
    }
    void TearDown() override {
        ui::ResetResources();
        HeadlessTest::TearDown();
    }
    // Queues the words of a driver's dialog step.
    void Step(std::vector<std::string> words) {
        // The vector is the function's own copy, so putting the step's name in front does not
        // touch the caller's words.
        words.insert(words.begin(), "dialog");
        std::string error;
        // A failed assertion leaves just this helper; the calling test goes on, with the failure
        // reported.
        ASSERT_TRUE(headless::QueueScriptStep(Script(), words, error)) << error;
    }
};

TEST_F(HeadlessRowsTest, ListsTakeRowsByNumberWhenNoItemHasTheText) {
    class Chosen : public RowsDialog {
      public:
        int selected = -1;

      protected:
        void OnCancel() override {
            // Read before the base handler runs, since that one closes the dialog.
            selected = ListItem(9701).GetCaretIndex();
            RowsDialog::OnCancel();
        }
    } dialog;
    // "3" is an item's text (row 1); "1,3" names rows 1 and 3.
    Step({"9701=3", "--press", "cancel"});
    dialog.DoModal();
    EXPECT_EQ(dialog.selected, 1);
    // The caret is set after the rows and moves on its own: row 0 gets it without joining the
    // selection of 1 and 3.
    Step({"9701=1,3", "9701.caret=0", "--press", "cancel"});
    std::vector<int> chosen;
    int caret = -1;
    class Keep : public RowsDialog {
      public:
        // These point at the test's local variables and have no initial value, so both must be set
        // before DoModal reaches OnCancel.
        std::vector<int>* chosen;
        int* caret;

      protected:
        void OnCancel() override {
            *chosen = ListItem(9701).GetSelItems();
            *caret = ListItem(9701).GetCaretIndex();
            RowsDialog::OnCancel();
        }
    } keep;
    keep.chosen = &chosen;
    keep.caret = &caret;
    keep.DoModal();
    EXPECT_EQ(chosen, (std::vector<int>{1, 3}));
    EXPECT_EQ(caret, 0);
    // Looks at the first dialog's notes: a row chosen by its text tells the dialog of the change
    // as a click would.
    EXPECT_NE(std::find(dialog.notes.begin(), dialog.notes.end(), "9701 selchange"),
              dialog.notes.end());

    // A row past the end is the script's complaint, and nothing is selected.
    Record().Clear();
    // The list has rows 0 to 3 and no item "7", so neither the text nor the row number fits.
    Step({"9701=7", "--press", "cancel"});
    RowsDialog third;
    third.DoModal();
    EXPECT_NE(Record().Transcript().find("has no item \"7\""), std::string::npos)
        << Record().Transcript();
}

TEST_F(HeadlessRowsTest, AGridCellIsEditedAndAListRowDoubleClicked) {
    class Cells : public RowsDialog {
      public:
        std::string cell;
        int row = -1, column = -1;

      protected:
        void OnOK() override {
            // Cell and edited position are read here, while the dialog is open, and checked after
            // DoModal has returned.
            cell = GridItem(9702).Cell(1, 2);
            row = GridItem(9702).EditedRow();
            column = GridItem(9702).EditedColumn();
            EndDialog(ui::IDOK);
        }
    } dialog;
    // In the first value the first "=" ends the control and the second ends the cell: grid 9702,
    // row 1, column 2, text 0.125. The word after --dblclk names the list and, with its first
    // number, row 3.
    Step({"9702=1,2=0.125", "--dblclk", "9701=3,40", "--press", "ok"});
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(dialog.cell, "0.125");
    // The grid still names the edited cell after the double click in the list, so a handler can
    // learn which one was changed.
    EXPECT_EQ(dialog.row, 1);
    EXPECT_EQ(dialog.column, 2);
    EXPECT_NE(std::find(dialog.notes.begin(), dialog.notes.end(), "9701 double-clicked"),
              dialog.notes.end());

    // A cell outside the grid is refused.
    Record().Clear();
    // Row 2 is one past the last of two rows. The complaint gives the form that a grid value
    // takes.
    Step({"9702=2,0=x", "--press", "cancel"});
    RowsDialog other;
    other.DoModal();
    EXPECT_NE(Record().Transcript().find("ROW,COLUMN=TEXT"), std::string::npos)
        << Record().Transcript();
}

TEST_F(HeadlessRowsTest, APressRunsACommandOfTheDialogsMenuByIdOrText) {
    RowsDialog dialog;
    // Presses reach the menu as well as the buttons. "Renumber" matches "&Renumber" and names the
    // same command as 9791; neither closes the dialog, so the presses after them still apply, down
    // to Cancel.
    Step({"--press", "Renumber", "--press", "9791", "--press", "Locked", "--press", "cancel"});
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(std::count(dialog.notes.begin(), dialog.notes.end(), "9791 clicked"), 2);
    // The grayed command is reported in the record and never reaches OnCommand.
    EXPECT_EQ(std::count(dialog.notes.begin(), dialog.notes.end(), "9792 clicked"), 0);
    EXPECT_NE(Record().Transcript().find("command 9792 is grayed"), std::string::npos)
        << Record().Transcript();
}

}  // namespace

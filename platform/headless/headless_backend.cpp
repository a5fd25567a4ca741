/*
 * Runs the user interface without a screen: what would be shown is added to a record, and what a
 * user would do is taken from a script of answers. Dialogs, sheets, boxes, choosers and popups
 * take their answers and return without waiting, passing values and presses to the controls as
 * user actions. Commands posted meanwhile wait in a queue, which is run after certain steps of an
 * answer or by the event loop. An answer that does not fit what is open is recorded as a script
 * error and the run goes on, but too many unanswered dialogs in a row end it with an exception.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/ui/command_ui.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/menu.h"
#include "platform/ui/programming_error.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/tool_bar.h"
#include "platform/ui/view_window.h"

namespace headless {

namespace {

// Headless peers only record what a user would see change: the status panes.
class HeadlessPeer : public ui::WindowPeer {
  public:
    explicit HeadlessPeer(Record& record) : record_(record) {}
    void Changed(ui::Window& window, ui::Change what) override {
        // The kind has to be tested before the cast below, which is good for a status bar only.
        if (window.Kind() != ui::WindowKind::StatusBar || what != ui::Change::Text) return;
        const auto& bar = static_cast<ui::StatusBar&>(window);
        Entry entry;
        entry.kind = Shown::Status;
        entry.id = bar.ChangedPane();
        entry.text = bar.PaneText(bar.ChangedPane());
        record_.Add(std::move(entry));
    }

  private:
    Record& record_;
};

std::string Describe(const ControlRef& ref) {
    return ref.id != 0 ? std::to_string(ref.id) : "\"" + ref.label + "\"";
}

// An id of 0 means that the control is named by its label. Describe makes the same choice, so an
// error names the control in the way it was looked up.
ui::Window* Find(const ui::Dialog& dialog, const ControlRef& ref) {
    return ref.id != 0 ? dialog.FindItem(ref.id) : dialog.FindItemByLabel(ref.label);
}

// "3" or "1,4,5": row numbers from 0, each below count; false otherwise.
bool ParseRows(const std::string& text, int count, std::vector<int>& rows) {
    rows.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        // The min turns npos into the text's length, so the last number runs to the end. For "1,4"
        // the pieces start at 0 and 2; then start becomes 4, past the length 3, and the loop
        // stops.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::int32_t row = 0;
        // On a false return rows may still hold the numbers read before the bad one, so a caller
        // must not use it then.
        if (!platform::ParseInt(std::string_view(text).substr(start, comma - start), row) ||
            row < 0 || row >= count)
            return false;
        rows.push_back(row);
        start = comma + 1;
    }
    return !rows.empty();
}

// The words must match exactly, case included. An unknown word gives false and leaves on as it
// was.
bool TruthText(const std::string& value, bool& on) {
    if (value == "1" || value == "on" || value == "checked" || value == "true") {
        on = true;
    } else if (value == "0" || value == "off" || value == "unchecked" || value == "false") {
        on = false;
    } else {
        return false;
    }
    return true;
}

// A popup item by id or by text (without its '&' marks, ignoring case), searched in submenus too.
int FindPopupChoice(const ui::Menu& menu, const PopupAnswer& answer, bool& gray) {
    // The search goes depth first in menu order and the first match wins. The result is its id,
    // with gray set to tell whether it can be chosen; 0 means that nothing matched.
    for (int i = 0; i < menu.Count(); ++i) {
        const ui::MenuItem& item = menu.At(i);
        if (item.separator) continue;
        if (const ui::Menu* submenu = menu.SubMenu(i)) {
            if (const int id = FindPopupChoice(*submenu, answer, gray)) {
                // A gray popup does not open: nothing in it can be chosen.
                gray = gray || item.gray;
                return id;
            }
            // An item that opens a submenu is not a choice itself, even when its own text or id
            // would match.
            continue;
        }
        const bool match = answer.id != 0 ? item.id == answer.id
                                          : ui::MenuTextWithoutMarks(item.text) ==
                                                ui::MenuTextWithoutMarks(answer.text);
        if (match) {
            gray = item.gray;
            return item.id;
        }
    }
    return 0;
}

}  // namespace

// Each window gets its own peer, but they all write to the one record, so the entries of different
// windows stay in the order in which they happened. The peer keeps a reference, so the record must
// outlive it.
std::unique_ptr<ui::WindowPeer> HeadlessBackend::CreatePeer(ui::Window&) {
    return std::make_unique<HeadlessPeer>(record_);
}

void HeadlessBackend::ScriptError(const std::string& text) {
    Entry entry;
    entry.kind = Shown::Script;
    entry.text = text;
    record_.Add(std::move(entry));
}

// Enters one scripted value as a user would: the control must exist, be enabled and be visible,
// and it gets the focus before the change. Its kind decides how the text is read. A value that
// does not fit is recorded as a script error and not entered. The extend flag matters to list
// boxes only, where it adds to the selection.
void HeadlessBackend::SetValue(ui::Dialog& dialog, const ControlValue& value, bool extend) {
    const std::string where =
        "dialog " + std::to_string(dialog.TemplateId()) + " control " + Describe(value.control);
    ui::Window* window = Find(dialog, value.control);
    if (window == nullptr) {
        ScriptError(where + " does not exist");
        return;
    }
    if (!window->IsEnabled() || !window->IsVisible()) {
        ScriptError(where + " is disabled or hidden");
        return;
    }
    switch (window->Kind()) {
        case ui::WindowKind::Edit: {
            auto& edit = static_cast<ui::Edit&>(*window);
            if (edit.IsReadOnly()) {
                ScriptError(where + " is read-only");
                return;
            }
            edit.SetFocus();
            edit.NoteUserText(value.value);
            return;
        }
        case ui::WindowKind::Button: {
            auto& button = static_cast<ui::Button&>(*window);
            bool on = false;
            // A push button has no state to set, so it is refused before the text is looked at; it
            // is pressed through the answer's presses instead.
            if (button.GetButtonKind() == ui::ButtonKind::Push || !TruthText(value.value, on)) {
                ScriptError(where + " takes 1 or 0, not \"" + value.value + "\"");
                return;
            }
            if (button.GetButtonKind() == ui::ButtonKind::Radio && !on) {
                ScriptError(where + ": a radio button is cleared by checking another");
                return;
            }
            button.SetFocus();
            // The value is a wanted state, while a click is a change, so the click is sent only
            // when the two differ. A box already checked and given "1" is left alone; any check
            // state other than 0 counts as on.
            if ((button.GetCheck() != 0) != on) button.NoteUserClick();
            return;
        }
        case ui::WindowKind::ComboBox: {
            auto& combo = static_cast<ui::ComboBox&>(*window);
            combo.SetFocus();
            // A DropList accepts only one of its items, so its value has to match one exactly. The
            // other kinds take the value as typed text, whether or not an item has it.
            if (combo.GetComboKind() != ui::ComboKind::DropList) {
                combo.NoteUserText(value.value);
                return;
            }
            const int index = combo.FindExact(-1, value.value);
            if (index < 0) {
                ScriptError(where + " has no item \"" + value.value + "\"");
                return;
            }
            combo.NoteUserSelect(index);
            return;
        }
        case ui::WindowKind::ListBox: {
            auto& list = static_cast<ui::ListBox&>(*window);
            std::vector<int> rows;
            // A caret value moves the caret and leaves the selection alone. It must be exactly one
            // row number; item texts are not tried.
            if (value.caret) {
                if (!ParseRows(value.value, list.Count(), rows) || rows.size() != 1) {
                    ScriptError(where + " has no row " + value.value + " for its caret");
                    return;
                }
                list.SetFocus();
                list.SetCaretIndex(rows.front());
                return;
            }
            // An item's text first; rows by number when no item has it.
            const int index = list.FindExact(-1, value.value);
            if (index >= 0) {
                rows = {index};
            } else if (!ParseRows(value.value, list.Count(), rows)) {
                ScriptError(where + " has no item \"" + value.value + "\"");
                return;
            }
            list.SetFocus();
            // The first row replaces the selection unless extend is set, and the others add to it.
            // With "1,4,5" and no extend, 1 is selected alone, then 4 and 5 join it.
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (extend || i > 0) {
                    list.NoteUserAddSelect(rows[i]);
                } else {
                    list.NoteUserSelect(rows[i]);
                }
            }
            return;
        }
        case ui::WindowKind::Grid: {
            auto& grid = static_cast<ui::Grid&>(*window);
            const std::size_t equals = value.value.find('=');
            std::vector<int> cell;
            // A grid value has three forms: "1,4" selects whole rows, "2,3=abc" puts text into a
            // cell, and "2,3" with the caret flag only makes that cell the current one.
            if (equals == std::string::npos && !value.caret) {
                if (!ParseRows(value.value, grid.Rows(), cell)) {
                    ScriptError(where + " has no rows " + value.value + " to select");
                    return;
                }
                grid.SetFocus();
                grid.NoteUserSelectRows(cell, false);
                return;
            }
            // ParseRows knows one limit for all its numbers, so the larger dimension is passed and
            // each number is then held against its own. In a grid of 10 rows and 3 columns, "2,5"
            // passes the limit of 10 but is refused because column 5 is not below 3. A caret value
            // has no '=', so substr takes all of it.
            if (!ParseRows(value.value.substr(0, equals), std::max(grid.Rows(), grid.Columns()),
                           cell) ||
                cell.size() != 2 || cell[0] >= grid.Rows() || cell[1] >= grid.Columns() ||
                (value.caret && equals != std::string::npos)) {
                ScriptError(where + " takes ROW,COLUMN=TEXT of one of its cells, not \"" +
                            value.value + "\"");
                return;
            }
            grid.SetFocus();
            grid.NoteUserCurrentCell(cell[0], cell[1]);
            if (!value.caret)
                grid.NoteUserCellText(cell[0], cell[1], value.value.substr(equals + 1));
            return;
        }
        case ui::WindowKind::ListView: {
            auto& view = static_cast<ui::ListView&>(*window);
            // The text of the first column is tried before row numbers: a row that reads "2" is
            // chosen ahead of the row numbered 2. Among equal texts the first row wins.
            for (int row = 0; row < view.RowCount(); ++row) {
                if (view.GetItemText(row, 0) == value.value) {
                    view.SetFocus();
                    view.NoteUserSelect(row);
                    return;
                }
            }
            std::vector<int> rows;
            if (ParseRows(value.value, view.RowCount(), rows) && !rows.empty()) {
                view.SetFocus();
                view.NoteUserSelect(rows.front());
                for (std::size_t i = 1; i < rows.size(); ++i) view.NoteUserAddSelect(rows[i]);
                return;
            }
            ScriptError(where + " has no row \"" + value.value + "\"");
            return;
        }
        default:
            ScriptError(where + " takes no value");
            return;
    }
}

// Plays one answer in a fixed order: values, double-clicks, right-clicks, drops, then presses. Any
// of these steps can make the program close the dialog, so each one first checks that it is still
// open and not ended; if it is not, the rest of the answer is dropped without an error.
void HeadlessBackend::ApplyAnswer(ui::Dialog& dialog, const DialogAnswer& answer) {
    // The first value of a list selects its item alone, the next ones add theirs.
    std::set<const ui::Window*> listsGiven;
    for (const ControlValue& value : answer.values) {
        if (!dialog.IsOpen() || dialog.HasEnded()) return;
        const ui::Window* window = Find(dialog, value.control);
        // The insert fails for a list already in the set, so its second value gets extend. The set
        // holds the window found, not the reference, so a list named once by id and once by label
        // counts as one.
        const bool extend = window != nullptr && window->Kind() == ui::WindowKind::ListBox &&
                            !listsGiven.insert(window).second;
        SetValue(dialog, value, extend);
    }
    for (const ControlClick& click : answer.doubleClicks) {
        if (!dialog.IsOpen() || dialog.HasEnded()) return;
        ui::Window* window = Find(dialog, click.control);
        if (window != nullptr && window->Kind() == ui::WindowKind::ListView &&
            click.row < static_cast<ui::ListView*>(window)->RowCount()) {
            window->SetFocus();
            static_cast<ui::ListView*>(window)->NoteUserDoubleClick(click.row);
            // A command that the double-click posted runs now, so that the next step of the answer
            // meets its effect, which may be a closed dialog.
            RunPostedCommands();
            continue;
        }
        if (window != nullptr && window->Kind() == ui::WindowKind::Grid) {
            auto& grid = static_cast<ui::Grid&>(*window);
            if (click.row >= grid.Rows() || click.column < 0 || click.column >= grid.Columns()) {
                ScriptError("dialog " + std::to_string(dialog.TemplateId()) + " has no cell " +
                            std::to_string(click.row) + "," + std::to_string(click.column) +
                            " in " + Describe(click.control) + " to double-click");
                continue;
            }
            grid.SetFocus();
            // The cell is made current first, as the first click of a user's double-click would
            // do.
            grid.NoteUserCurrentCell(click.row, click.column);
            grid.NoteUserDoubleClick(ui::GridArea::Cell, click.row, click.column);
            continue;
        }
        // The tests run from left to right, so the cast is reached only for a list box. A list
        // view whose row is out of range failed the test further up and is reported here too.
        if (window == nullptr || window->Kind() != ui::WindowKind::ListBox ||
            click.row >= static_cast<ui::ListBox*>(window)->Count()) {
            ScriptError("dialog " + std::to_string(dialog.TemplateId()) + " has no list row " +
                        std::to_string(click.row) + " in " + Describe(click.control) +
                        " to double-click");
            continue;
        }
        window->SetFocus();
        static_cast<ui::ListBox*>(window)->NoteUserDoubleClick(click.row, click.x);
        RunPostedCommands();
    }
    for (const ControlClick& click : answer.rightClicks) {
        if (!dialog.IsOpen() || dialog.HasEnded()) return;
        ui::Window* window = Find(dialog, click.control);
        auto* grid = window != nullptr && window->Kind() == ui::WindowKind::Grid
                         ? static_cast<ui::Grid*>(window)
                         : nullptr;
        // A negative row passes this test on purpose of the code below, where it stands for the
        // column heading.
        if (grid == nullptr || click.row >= grid->Rows() || click.column >= grid->Columns()) {
            ScriptError("dialog " + std::to_string(dialog.TemplateId()) + " has no grid cell " +
                        std::to_string(click.row) + "," + std::to_string(click.column) + " in " +
                        Describe(click.control) + " to right-click");
            continue;
        }
        grid->SetFocus();
        const ui::Rect rect = grid->GetRect();
        // The point is the middle of the row, counted from the first row in view. With a heading
        // 20 high, rows 16 high and row 3 on top, row 5 gives 20 + 2 * 16 + 8 = 60. The x stays 4
        // inside the left edge; the column is passed by number and not derived from the point.
        const int y = click.row < 0 ? grid->HeadingHeight() / 2
                                    : grid->HeadingHeight() +
                                          (click.row - grid->TopRow()) * grid->RowHeight() +
                                          grid->RowHeight() / 2;
        grid->NoteUserContextMenu(click.row < 0 ? ui::GridArea::ColumnHeading : ui::GridArea::Cell,
                                  click.row, click.column, ui::Point{rect.x + 4, rect.y + y});
    }
    for (const DialogDrop& drop : answer.drops) {
        if (!dialog.IsOpen() || dialog.HasEnded()) return;
        // The point over the row of the dialog's first grid, scrolled into view.
        ui::Point at{2, 2};
        ui::Grid* grid = nullptr;
        ui::ForEachWindow(dialog, [&](ui::Window& w) {
            if (grid == nullptr && w.Kind() == ui::WindowKind::Grid)
                grid = static_cast<ui::Grid*>(&w);
        });
        if (grid != nullptr && drop.row < grid->Rows()) {
            // The grid scrolls only when the row is out of view. With row 10 on top and 5 rows in
            // view, rows 10 to 14 stay put and row 15 becomes the top one. TopRow is read again
            // below, so the point fits the scrolled grid.
            if (drop.row < grid->TopRow() || drop.row >= grid->TopRow() + grid->RowsInView())
                grid->SetTopRow(drop.row);
            const ui::Rect rect = grid->GetRect();
            at = {rect.x + 4, rect.y + grid->HeadingHeight() +
                                  (drop.row - grid->TopRow()) * grid->RowHeight() +
                                  grid->RowHeight() / 2};
        }
        if (!dialog.AcceptsFiles()) {
            ScriptError("dialog " + std::to_string(dialog.TemplateId()) + " takes no files");
            continue;
        }
        dialog.NoteDropFiles(drop.paths, at);
    }
    for (const ControlRef& press : answer.presses) {
        if (!dialog.IsOpen() || dialog.HasEnded()) return;
        // A key goes to whichever control has the focus, not to one named in the press. The values
        // and clicks before it set the focus, so their order decides who gets the key.
        if (press.key != ui::Key::None) {
            ui::Window* focused = ui::Window::Focused();
            if (focused == nullptr || !focused->NoteUserKey(press.key, press.ctrl, press.shift)) {
                ScriptError("dialog " + std::to_string(dialog.TemplateId()) +
                            ": no control with the focus took the key");
            }
            // What the key posted runs before the next press.
            RunPostedCommands();
            continue;
        }
        ui::Window* window = Find(dialog, press);
        // A press by id keeps that id even when no control has it, which leaves the decision to
        // NotePressed. A press by label takes the id of the control found, or 0.
        int id = press.id != 0 ? press.id : (window != nullptr ? window->Id() : 0);
        // A command of the dialog's menu bar, by id or by its text.
        bool gray = false;
        // The dialog is told before the search, so that whatever it changes in its menu on
        // opening, such as gray items, is what the search reads.
        if (dialog.MenuBar() != nullptr) dialog.NoteMenuOpen();
        const int menuCommand =
            dialog.MenuBar() != nullptr
                ? FindPopupChoice(*dialog.MenuBar(), PopupAnswer{press.id, press.label}, gray)
                : 0;
        // A control goes before a menu command: the command runs only when the press leads to no
        // control that can be found by a nonzero id.
        if (menuCommand != 0 && (window == nullptr || id == 0 || dialog.FindItem(id) == nullptr)) {
            if (gray) {
                ScriptError("dialog " + std::to_string(dialog.TemplateId()) + " command " +
                            std::to_string(menuCommand) + " is grayed");
            } else {
                dialog.HandleCommand(menuCommand);
                RunPostedCommands();
            }
            continue;
        }
        if (id == 0 || !dialog.NotePressed(id)) {
            ScriptError("dialog " + std::to_string(dialog.TemplateId()) + " has no button " +
                        Describe(press) + " to press");
        }
    }
}

// Opens the dialog, plays its answer and returns the result in one call. A dialog that the answer
// leaves open, or that has no answer, is cancelled, so the caller gets a result in either case.
int HeadlessBackend::RunModal(ui::Dialog& dialog) {
    Entry opened;
    opened.kind = Shown::Dialog;
    opened.id = dialog.TemplateId();
    opened.caption = dialog.GetText();
    // The entry is added before the answer is played, because a press can open further dialogs,
    // whose entries have to follow this one.
    record_.Add(std::move(opened));

    std::optional<DialogAnswer> answer = script_.TakeDialog();
    std::string why = "no answer";
    if (answer) {
        // The count covers dialogs in a row, so an answer starts it again. It is cleared before
        // the answer is played, so that dialogs opened from within count from 0.
        unanswered_ = 0;
        ApplyAnswer(dialog, *answer);
        why = "still open after the answer's presses";
    } else if (++unanswered_ > kUnansweredLimit) {
        // The first kUnansweredLimit dialogs in a row are cancelled and the next one gets here.
        // This stops a program that opens a dialog again after every Cancel, which would otherwise
        // never end. The dialog is ended before the throw so that it is not left open.
        unanswered_ = 0;
        const std::string text = std::to_string(kUnansweredLimit) +
                                 " dialogs opened in a row without an answer; the run stops";
        ScriptError(text);
        dialog.EndDialog(ui::IDCANCEL);
        throw ScriptExhausted(text);
    }
    if (!dialog.HasEnded()) {
        Entry cancelled;
        cancelled.kind = Shown::Cancelled;
        cancelled.id = dialog.TemplateId();
        cancelled.text = why;
        record_.Add(std::move(cancelled));
        // Cancel is pressed first, as a user would, so that the dialog's own handling of it runs.
        dialog.NotePressed(ui::IDCANCEL);
        // A dialog whose Cancel does not close it is closed all the same.
        if (!dialog.HasEnded()) dialog.EndDialog(ui::IDCANCEL);
    }
    return dialog.Result();
}

// There is no inner loop to stop: RunModal looks at HasEnded itself once the answer has been
// played.
void HeadlessBackend::EndModal(ui::Dialog&, int) {}

void HeadlessBackend::ShowModeless(ui::Dialog& dialog) {
    // The list holds plain pointers and owns nothing. HideModeless or ForgetWindow takes the
    // dialog out, which has to happen before it is destroyed.
    modeless_.push_back(&dialog);
    // A frame's bar is part of the frame, not a dialog that opens.
    if (const auto* frame = dynamic_cast<const ui::FrameWindow*>(dialog.Parent());
        frame != nullptr && frame->BarOf(&dialog) != nullptr)
        return;
    Entry opened;
    opened.kind = Shown::Dialog;
    opened.id = dialog.TemplateId();
    opened.caption = dialog.GetText();
    record_.Add(std::move(opened));
}

void HeadlessBackend::HideModeless(ui::Dialog& dialog) {
    modeless_.erase(std::remove(modeless_.begin(), modeless_.end(), &dialog), modeless_.end());
}

// Plays one answer for the whole sheet, unlike RunWizard, which takes one for each page. The
// result is IDOK only when an OK press got the data of all pages; a sheet without pages, without
// an answer or with its presses used up counts as cancelled.
int HeadlessBackend::RunPropertySheet(ui::PropertySheet& sheet) {
    Entry opened;
    opened.kind = Shown::Sheet;
    opened.caption = sheet.GetText();
    record_.Add(std::move(opened));
    if (sheet.PageCount() == 0) return ui::IDCANCEL;
    if (sheet.IsWizard()) return RunWizard(sheet);
    std::optional<DialogAnswer> answer = script_.TakeDialog();
    if (!answer) return ui::IDCANCEL;
    ui::Dialog& page = sheet.Page(sheet.ActivePage());
    // A value goes to the active page when it has the control, else to the
    // first other page that has it, as if the user had turned to that page.
    for (const ControlValue& value : answer->values) {
        ui::Dialog* target = &page;
        // The search starts at the active page and then goes through the pages from 0 until one
        // has the control. If none has it, target ends on the last page, so the test below falls
        // back to the active page and the error names that one.
        for (int i = 0; i < sheet.PageCount() && Find(*target, value.control) == nullptr; ++i)
            target = &sheet.Page(i);
        SetValue(Find(*target, value.control) != nullptr ? *target : page, value);
    }
    for (const ControlRef& press : answer->presses) {
        if (press.id == ui::IDCANCEL) return ui::IDCANCEL;
        if (press.id != ui::IDOK) {
            if (!page.NotePressed(press.id)) {
                ScriptError("sheet page " + std::to_string(page.TemplateId()) + " has no button " +
                            Describe(press));
            }
            continue;
        }
        // OK (Finish) takes every page's data; a failure keeps the sheet open.
        bool taken = true;
        // The loop stops at the first page that refuses: if the second of three does, the third is
        // not asked, and the next press of the answer follows.
        for (int i = 0; i < sheet.PageCount() && taken; ++i) taken = sheet.Page(i).UpdateData(true);
        if (taken) return ui::IDOK;
    }
    return ui::IDCANCEL;
}

// A wizard takes one answer for each page it shows: the values go to the page
// in front, then the presses (Back, Next, Finish, the page's own buttons) run
// in order. A press that moves to another page ends that answer; the next
// answer is for the new page. Without an answer the wizard is cancelled.
int HeadlessBackend::RunWizard(ui::PropertySheet& sheet) {
    // No page has the number -1, so the first call of notePage sees a change. Later calls add an
    // entry only when another page has come to the front.
    int shown = -1;
    auto notePage = [&] {
        if (sheet.ActivePage() == shown) return;
        shown = sheet.ActivePage();
        // Plain dialogs as pages are not announced (a sheet of option pages).
        if (dynamic_cast<ui::PropertyPage*>(&sheet.Page(shown)) == nullptr) return;
        Entry entry;
        entry.kind = Shown::Page;
        entry.id = sheet.Page(shown).TemplateId();
        entry.caption = sheet.Page(shown).GetText();
        record_.Add(std::move(entry));
    };
    notePage();
    while (!sheet.HasEnded()) {
        std::optional<DialogAnswer> answer = script_.TakeDialog();
        if (!answer) return ui::IDCANCEL;
        ui::Dialog& page = sheet.Page(sheet.ActivePage());
        const int before = sheet.ActivePage();
        for (const ControlValue& value : answer->values) SetValue(page, value);
        for (const ControlRef& press : answer->presses) {
            if (press.id == ui::IDCANCEL) return ui::IDCANCEL;
            if (press.id == ui::ID_WIZNEXT) {
                sheet.WizardNext();
            } else if (press.id == ui::ID_WIZBACK) {
                sheet.WizardBack();
            } else if (press.id == ui::ID_WIZFINISH || press.id == ui::IDOK) {
                sheet.WizardFinish();
            } else if (!page.NotePressed(press.id)) {
                ScriptError("sheet page " + std::to_string(page.TemplateId()) + " has no button " +
                            Describe(press));
            }
            // The page reference and before were taken at the start of this answer. Leaving the
            // loop once the wizard has moved keeps the remaining presses from going to a page no
            // longer in front.
            if (sheet.HasEnded() || sheet.ActivePage() != before) break;
        }
        notePage();
    }
    return sheet.Result();
}

int HeadlessBackend::ShowMessageBox(const ui::MessageBoxRequest& request) {
    const std::vector<int> buttons = ui::BoxButtonIds(request.buttons);
    // The default button is an index, held within the list: of three buttons, -1 gives the first
    // and 5 gives the last. The list must not be empty, since size() - 1 would then wrap around.
    int answer = buttons[std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(0, request.defaultButton)), 0, buttons.size() - 1)];
    if (std::optional<int> scripted = script_.TakeBox()) {
        // A scripted button that the box does not have is reported, and the default one stays the
        // answer.
        if (std::find(buttons.begin(), buttons.end(), *scripted) != buttons.end()) {
            answer = *scripted;
        } else {
            ScriptError("the box has no button " + ButtonName(*scripted));
        }
    }
    Entry entry;
    entry.kind = Shown::Box;
    entry.caption = request.caption;
    entry.text = request.text;
    entry.icon = request.icon;
    entry.answer = answer;
    record_.Add(std::move(entry));
    return answer;
}

ui::FileChooserResult HeadlessBackend::ChooseFiles(const ui::FileChooserRequest& request) {
    ui::FileChooserResult result;
    result.filterIndex = request.filterIndex;
    Entry entry;
    entry.kind = Shown::Chooser;
    entry.text = request.save ? "file-save" : "file-open";
    entry.caption = request.title;
    // The entry is added now and replaced at this index once the outcome is known. What the extra
    // controls record in between thus follows the chooser's entry, which still ends up with the
    // final answer.
    const std::size_t at = record_.Entries().size();
    record_.Add(entry);
    ui::ExtraControlsScope extra(request);
    std::optional<FileAnswer> answer = script_.TakeFiles();
    if (answer) {
        if (answer->extra && extra.Extra() != nullptr) ApplyAnswer(*extra.Extra(), *answer->extra);
        for (const std::string& path : answer->paths) {
            // A name without a folder is taken to be in the chooser's folder.
            const bool absolute = !path.empty() && path[0] == '/';
            result.paths.push_back(absolute || request.folder.empty()
                                       ? path
                                       : platform::JoinPath(request.folder, path));
        }
        if (!request.multiple && result.paths.size() > 1) {
            ScriptError("the file chooser takes one file; the first is chosen");
            result.paths.resize(1);
        }
        result.ok = !result.paths.empty();
    }
    // The extra controls' data goes with the choice; a refusal cancels it.
    if (result.ok && !extra.Take()) result = ui::FileChooserResult{};
    // After a refusal result is a new, empty one, so the paths are gone and the entry records 0.
    entry.answer = result.ok ? 1 : 0;
    record_.Replace(at, entry);
    return result;
}

ui::FolderChooserResult HeadlessBackend::ChooseFolder(const ui::FolderChooserRequest& request) {
    ui::FolderChooserResult result;
    if (std::optional<std::string> folder = script_.TakeFolder()) {
        result.folder = *folder;
        // An empty folder in the script stands for a cancelled chooser, which the record shows in
        // the same way as a missing answer.
        result.ok = !folder->empty();
    }
    Entry entry;
    entry.kind = Shown::Chooser;
    entry.text = "folder";
    entry.caption = request.title;
    entry.answer = result.ok ? 1 : 0;
    record_.Add(std::move(entry));
    return result;
}

ui::ColourChooserResult HeadlessBackend::ChooseColour(const ui::ColourChooserRequest& request) {
    ui::ColourChooserResult result;
    result.colour = request.colour;
    result.custom = request.custom;
    // The outer optional is empty when the script has no answer, the inner one when the answer is
    // to cancel. Both leave ok unset and the requested colour in the result.
    if (std::optional<std::optional<platform::Colour>> colour = script_.TakeColour()) {
        if (*colour) {
            result.ok = true;
            result.colour = **colour;
        }
    }
    Entry entry;
    entry.kind = Shown::Chooser;
    entry.text = "colour";
    entry.answer = result.ok ? 1 : 0;
    record_.Add(std::move(entry));
    return result;
}

int HeadlessBackend::TrackPopupMenu(const ui::Menu& menu, ui::Point, ui::Window*) {
    int chosen = 0;
    if (std::optional<PopupAnswer> answer = script_.TakePopup()) {
        // An answer with neither id nor text closes the menu without a choice: 0 is returned and
        // no error is recorded.
        if (answer->id != 0 || !answer->text.empty()) {
            bool gray = false;
            chosen = FindPopupChoice(menu, *answer, gray);
            const std::string what =
                answer->id != 0 ? std::to_string(answer->id) : "\"" + answer->text + "\"";
            if (chosen == 0) {
                ScriptError("the popup menu has no item " + what);
            } else if (gray) {
                ScriptError("the popup menu's item " + what + " is gray");
                // A gray item was found but cannot be chosen, so the caller gets 0, as for a
                // closed menu. A valid choice is only returned here; its command is not run.
                chosen = 0;
            }
        }
    }
    Entry entry;
    entry.kind = Shown::Popup;
    entry.id = chosen;
    record_.Add(std::move(entry));
    return chosen;
}

void HeadlessBackend::SetTimer(ui::Window& window, int timerId, int milliseconds) {
    // The window and the id together name a timer, so setting it again changes its interval and
    // adds no second entry, which would make FireTimers call it twice.
    for (Timer& timer : timers_) {
        if (timer.window == &window && timer.id == timerId) {
            timer.milliseconds = milliseconds;
            return;
        }
    }
    timers_.push_back(Timer{&window, timerId, milliseconds});
}

void HeadlessBackend::KillTimer(ui::Window& window, int timerId) {
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.window == &window && t.id == timerId; }),
        timers_.end());
}

// Removes the window from the timers, the posted commands and the modeless list. These hold plain
// pointers, so this must run before the window is destroyed, or a later timer or command would
// reach a dead object.
void HeadlessBackend::ForgetWindow(ui::Window& window) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [&](const Timer& t) { return t.window == &window; }),
                  timers_.end());
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                                 [&](const auto& p) { return p.first == &window; }),
                  posted_.end());
    modeless_.erase(std::remove(modeless_.begin(), modeless_.end(), &window), modeless_.end());
}

void HeadlessBackend::FireTimers() {
    // The loop runs over a copy because OnTimer may set or kill timers, which changes timers_.
    // Each timer is looked up again before its call, so one killed by an earlier handler is
    // skipped, while a new one waits for the next FireTimers. Intervals play no part.
    const std::vector<Timer> running = timers_;
    for (const Timer& timer : running) {
        const bool still = std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
            return t.window == timer.window && t.id == timer.id;
        });
        if (still) timer.window->OnTimer(timer.id);
    }
}

void HeadlessBackend::PostCommand(ui::Window* target, int commandId) {
    posted_.emplace_back(target, commandId);
}

void HeadlessBackend::RunFirstPosted() {
    // The command is copied and taken out of the queue before it runs. Its handler may post more
    // or run the queue itself, and would otherwise meet the same command again.
    const auto [target, id] = posted_.front();
    posted_.erase(posted_.begin());
    if (target != nullptr) {
        target->HandleCommand(id);
    } else {
        ui::RunCommand(id);
    }
}

void HeadlessBackend::RunPostedCommands() {
    while (!posted_.empty() && !quit_) RunFirstPosted();
}

std::optional<ui::Key> HeadlessBackend::PeekKeyDown() {
    // Only the front of the queue counts: a key release there gives no result, even with a key
    // press behind it. The key stays queued for PumpOneEvent.
    if (!script_.HasQueuedKey() || !script_.NextKey().down) return std::nullopt;
    return script_.NextKey().key;
}

void HeadlessBackend::PumpOneEvent() {
    // Queued keys go before posted commands, and one call handles one event at most. A key that
    // the hook takes goes no further.
    if (script_.HasQueuedKey()) {
        const ui::KeyEvent event = script_.TakeKey();
        if (ui::RunPreDispatchHook(event)) return;
        ui::Window* focused = ui::Window::Focused();
        // A view gets both the press and the release of a key; other windows get the press only.
        if (focused != nullptr && focused->Kind() == ui::WindowKind::View) {
            static_cast<ui::ViewWindow*>(focused)->OnKey(event);
        } else if (focused != nullptr && event.down) {
            focused->NoteUserKey(event.key, event.ctrl, event.shift);
        }
        return;
    }
    if (!posted_.empty()) RunFirstPosted();
}

void HeadlessBackend::SetWaitCursor(bool on) { waitCursor_ = on; }

int HeadlessBackend::RunEventLoop() {
    // The loop ends once keys and commands have run out, where a loop with a real user would wait.
    // Clearing quit_ first lets it run again after an earlier Quit, which also holds back
    // RunPostedCommands until then.
    quit_ = false;
    while (!quit_ && (script_.HasQueuedKey() || !posted_.empty())) PumpOneEvent();
    return exitCode_;
}

void HeadlessBackend::Quit(int exitCode) {
    quit_ = true;
    exitCode_ = exitCode;
}

platform::Surface HeadlessBackend::PaintView(ui::ViewWindow& view) {
    platform::Surface surface(view.ClientWidth(), view.ClientHeight());
    view.OnPaint(surface);
    return surface;
}

HeadlessBackend& Install() {
    auto backend = std::make_unique<HeadlessBackend>();
    // The reference is taken before the pointer is moved away. It stays good because the object
    // itself does not move, for as long as the installed backend is kept.
    HeadlessBackend& ref = *backend;
    ui::InstallBackend(std::move(backend));
    return ref;
}

HeadlessBackend& Installed() {
    // The cast gives null when a backend of another class is installed, which is reported as a
    // programming error.
    auto* backend = dynamic_cast<HeadlessBackend*>(&ui::GetBackend());
    if (backend == nullptr) ui::ProgrammingError("the installed backend is not the headless one");
    return *backend;
}

Script& GetScript() { return Installed().GetScript(); }
Record& GetRecord() { return Installed().GetRecord(); }

}  // namespace headless

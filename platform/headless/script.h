// The answers of a headless run: what the next dialog, message box, file,
// folder or colour chooser and popup menu get, in one queue per kind, as a
// test or the batch driver gives them. The keys that are down and the key
// presses waiting in the queue are scripted here too.
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "platform/ui/backend.h"

namespace headless {

// A control of a dialog by its id or, with id 0, by its label ("X:", "&Absolute ...").
struct ControlRef {
    int id = 0;
    std::string label;
    // Among a dialog's presses: a key pressed on the focused control in
    // place of a button (Key::None for a button).
    ui::Key key = ui::Key::None;
    bool ctrl = false;
    bool shift = false;
};

// "1001" or "IDOK" style words are ids, "ok", "cancel", "yes", "no", "retry",
// "abort" and "ignore" the buttons of those ids, anything else a label.
ControlRef ParseControlRef(const std::string& text);

struct ControlValue {
    ControlRef control;
    // An edit's text, a combo or list box item's text (a drop-down list only
    // takes one of its items), "1"/"0" for a check box or radio button. An
    // extended list given several values in one answer has all their items
    // selected: the first as a click, the others as clicks with Ctrl held.
    // A list box or list view also takes rows by number from 0 ("2", or
    // "1,4,5" for an extended list) when no item has the text; a grid takes
    // "ROW,COL=TEXT", that cell made current and edited, or "ROW[,ROW...]",
    // those rows selected (clicks on their headings, the first alone).
    std::string value;
    // CTRL.caret=ROW: the caret of a list box moves to the row; a grid's
    // current cell moves to ROW,COL.
    bool caret = false;
};

// A click on a row of a list box or on a cell of a grid after the values
// are set (--dblclk CTRL=ROW[,X]: X, the point's offset in the row, is not
// used by a list box and is the column of a grid; --rclick CTRL=ROW,COL: a
// right click on a grid's cell, or with ROW -1 on a column's heading).
struct ControlClick {
    ControlRef control;
    int row = 0;
    int column = 0;  // a grid's column
    int x = -1;      // a list's point in the row (-1: none given)
};

// Files dropped on the dialog over a row of its grid (--drop ROW PATH...;
// ROW from 0, the paths up to the next option).
struct DialogDrop {
    int row = 0;
    std::vector<std::string> paths;
};

// The values are set as the user would set them, then the buttons are
// pressed in order until the dialog closes.
struct DialogAnswer {
    std::vector<ControlValue> values;
    std::vector<ControlRef> presses;
    // Applied after the values, before the presses, in this order.
    std::vector<ControlClick> doubleClicks;
    std::vector<ControlClick> rightClicks;
    std::vector<DialogDrop> drops;
};

// A popup menu's choice: a command id, or the text of an item; neither chooses nothing.
struct PopupAnswer {
    int id = 0;
    std::string text;
};

struct FileAnswer {
    std::vector<std::string> paths;
    std::optional<DialogAnswer> extra;
};

class Script {
  public:
    void AnswerDialog(DialogAnswer answer) { dialogs_.push_back(std::move(answer)); }
    // The button id the next message box is closed with.
    void AnswerBox(int buttonId) { boxes_.push_back(buttonId); }
    // The paths the next file chooser returns (none cancels it), and the
    // answer for the chooser's extra controls, applied before the choice.
    void AnswerFiles(std::vector<std::string> paths, std::optional<DialogAnswer> extra = {}) {
        files_.push_back(FileAnswer{std::move(paths), std::move(extra)});
    }
    // The next folder chooser's folder; empty cancels it.
    void AnswerFolder(std::string folder) { folders_.push_back(std::move(folder)); }
    // The next colour chooser's colour; none cancels it.
    void AnswerColour(std::optional<platform::Colour> colour) { colours_.push_back(colour); }
    void AnswerPopup(PopupAnswer answer) { popups_.push_back(std::move(answer)); }

    // Keys held now, and key presses waiting in the event queue.
    void SetKeyDown(ui::Key key, bool down);
    bool IsKeyDown(ui::Key key) const { return keysDown_.count(key) != 0; }
    void QueueKey(const ui::KeyEvent& event) { keys_.push_back(event); }
    bool HasQueuedKey() const { return !keys_.empty(); }
    const ui::KeyEvent& NextKey() const { return keys_.front(); }
    ui::KeyEvent TakeKey();

    std::optional<DialogAnswer> TakeDialog() { return Take(dialogs_); }
    std::optional<int> TakeBox() { return Take(boxes_); }
    std::optional<FileAnswer> TakeFiles() { return Take(files_); }
    std::optional<std::string> TakeFolder() { return Take(folders_); }
    std::optional<std::optional<platform::Colour>> TakeColour() { return Take(colours_); }
    std::optional<PopupAnswer> TakePopup() { return Take(popups_); }

    // Answers given and not used yet.
    int Unused() const;
    void Clear();

  private:
    template <typename T>
    static std::optional<T> Take(std::deque<T>& queue) {
        if (queue.empty()) return std::nullopt;
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }

    std::deque<DialogAnswer> dialogs_;
    std::deque<int> boxes_;
    std::deque<FileAnswer> files_;
    std::deque<std::string> folders_;
    std::deque<std::optional<platform::Colour>> colours_;
    std::deque<PopupAnswer> popups_;
    std::deque<ui::KeyEvent> keys_;
    std::set<ui::Key> keysDown_;
};

// One step of a driver's script, as its words:
//     dialog [CTRL=VALUE]... [--dblclk CTRL=ROW[,X|COL]]... [--rclick CTRL=ROW,COL]...
//            [--drop ROW PATH...]... [--press ID|ok|cancel|TEXT]...
//            [--key [Ctrl+][Shift+]NAME]...                   the next dialog; a press is
//                                                             a button or a command of its
//                                                             menu, a key goes to the control
//                                                             with the focus, in press order
//     answer yes|no|cancel|ok|retry|abort|ignore              the next message box
//     menu ID|TEXT|none                                       the next popup menu
//     file PATH...                                            the next file chooser (none: cancel)
//     folder DIR | folder --cancel                            the next folder chooser
//     colour 0xBBGGRR | colour --cancel                       the next colour chooser
// CTRL is a control id or label, split from its value at the first '='.
// Queues the answer and returns true, or false with a message in error.
bool QueueScriptStep(Script& script, const std::vector<std::string>& words, std::string& error);

}  // namespace headless

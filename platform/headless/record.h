// Everything a headless run showed, in order: dialogs opened, message boxes,
// status texts, choosers and popup menus with the answers they got, and the
// script's own complaints (a label no control has, a button that is not there).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/backend.h"

namespace headless {

enum class Shown {
    Dialog,     // a dialog opened: id, caption
    Cancelled,  // a dialog closed by the script for want of an answer (text says why)
    Box,        // a message box: caption, text, icon, the button that closed it
    Status,     // a status-bar pane's new text (id is the pane)
    Chooser,    // a file, folder or colour chooser (text: its kind, caption: its title)
    Popup,      // a popup menu: the id chosen, 0 for none
    Sheet,      // a property sheet opened: caption
    Page,       // a wizard's page came to the front: id (its template), caption
    Script,     // a script answer that could not be applied
    Printed,    // a printed page: id its number, caption its file, text its header
};

struct Entry {
    Shown kind = Shown::Dialog;
    int id = 0;
    std::string caption;
    std::string text;
    ui::BoxIcon icon = ui::BoxIcon::None;
    int answer = 0;  // the button of a box, the choice of a chooser (1 chosen, 0 cancelled)

    // One line: dialog 249 "Caption" | box stop "caption" "text" -> ok | status "text" ...
    std::string Line() const;
};

class Record {
  public:
    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    // Replaces entry index (one recorded before its outcome was known).
    void Replace(std::size_t index, Entry entry) {
        if (index < entries_.size()) entries_[index] = std::move(entry);
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<std::string> Lines() const;
    // The entries of one kind, in order.
    std::vector<Entry> Of(Shown kind) const;
    // The text of the last box; empty when none was shown.
    std::string LastBoxText() const;
    // Every line, joined by newlines (for failure messages).
    std::string Transcript() const;
    void Clear() { entries_.clear(); }

  private:
    std::vector<Entry> entries_;
};

// The name of a button id in a record line ("ok", "cancel", "yes" ... or the number).
std::string ButtonName(int id);

}  // namespace headless

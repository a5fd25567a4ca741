/*
 * Turns the recorded entries into text that tests can compare and failure messages can print.
 * Entry::Line holds the wording of every kind, and Lines and Transcript are built on it, so a
 * change there shows in both. The queries walk the entries in the order they were added and return
 * copies, which stay valid after the record grows or is cleared.
 */
#include "platform/headless/record.h"

#include "platform/ui/resource_model.h"

namespace headless {

using ui::QuoteText;

std::string ButtonName(int id) {
    switch (id) {
        case ui::IDOK:
            return "ok";
        case ui::IDCANCEL:
            return "cancel";
        case ui::IDABORT:
            return "abort";
        case ui::IDRETRY:
            return "retry";
        case ui::IDIGNORE:
            return "ignore";
        case ui::IDYES:
            return "yes";
        case ui::IDNO:
            return "no";
        case ui::IDCLOSE:
            return "close";
        default:
            // An id without a name stays recognisable by its number: 1001 gives "1001".
            return std::to_string(id);
    }
}

std::string Entry::Line() const {
    switch (kind) {
        case Shown::Dialog:
            return "dialog " + std::to_string(id) + " " + QuoteText(caption);
        case Shown::Cancelled:
            return "dialog " + std::to_string(id) + " cancelled: " + text;
        case Shown::Box:
            return std::string("box ") + ui::BoxIconName(icon) + " " + QuoteText(caption) + " " +
                   QuoteText(text) + " -> " + ButtonName(answer);
        case Shown::Status:
            return "status " + QuoteText(text);
        case Shown::Chooser:
            // The text is the chooser's kind and stands unquoted, so a print job given a path
            // reads: print "Print" -> chosen.
            return text + " " + QuoteText(caption) + " -> " +
                   (answer != 0 ? "chosen" : "cancelled");
        case Shown::Popup:
            return "menu -> " + (id != 0 ? std::to_string(id) : std::string("none"));
        case Shown::Sheet:
            return "sheet " + QuoteText(caption);
        case Shown::Page:
            return "page " + std::to_string(id) + " " + QuoteText(caption);
        case Shown::Script:
            return "script: " + text;
        case Shown::Printed:
            return "printed page " + std::to_string(id) + " " + QuoteText(caption) +
                   (text.empty() ? std::string() : " " + QuoteText(text)) +
                   (answer != 0 ? "" : " failed");
    }
    // Reached only by a value that is none of the kinds above.
    return text;
}

std::vector<std::string> Record::Lines() const {
    std::vector<std::string> lines;
    for (const Entry& entry : entries_) lines.push_back(entry.Line());
    return lines;
}

std::vector<Entry> Record::Of(Shown kind) const {
    std::vector<Entry> out;
    for (const Entry& entry : entries_) {
        if (entry.kind == kind) out.push_back(entry);
    }
    return out;
}

std::string Record::LastBoxText() const {
    // Searches from the back, so the first hit is the newest box. A box with empty text gives the
    // same result as no box.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->kind == Shown::Box) return it->text;
    }
    return std::string();
}

std::string Record::Transcript() const {
    std::string out;
    // The last line ends in a newline too.
    for (const Entry& entry : entries_) out += entry.Line() + "\n";
    return out;
}

}  // namespace headless

/*
 * Holds the queued answers of a headless run and translates worded steps into them.
 * QueueScriptStep takes one step already split into words, picks the kind by the first word and
 * hands the finished answer to the Script. Controls and buttons named in a step go through
 * ParseControlRef, so names, numbers and labels work alike in dialog and file steps. Answers are
 * queued per kind, so a box answer and a dialog answer do not wait for one another.
 */
#include "platform/headless/script.h"

#include <cctype>

#include "platform/core/numbers.h"
#include "platform/ui/key_names.h"
#include "platform/ui/property_sheet.h"

namespace headless {

// Tries the fixed names first, then a positive number, and takes what is left as a label. The
// names match by exact case: "ok" is a button, "Ok" a label. "1001" gives id 1001, while "0" and
// "-5" become labels, because id 0 marks a reference by text.
ControlRef ParseControlRef(const std::string& text) {
    struct Named {
        const char* name;
        int id;
    };
    static constexpr Named kNamed[] = {
        {"ok", ui::IDOK},         {"cancel", ui::IDCANCEL},   {"yes", ui::IDYES},
        {"no", ui::IDNO},         {"IDOK", ui::IDOK},         {"IDCANCEL", ui::IDCANCEL},
        {"IDYES", ui::IDYES},     {"IDNO", ui::IDNO},         {"IDRETRY", ui::IDRETRY},
        {"IDABORT", ui::IDABORT}, {"IDIGNORE", ui::IDIGNORE}, {"IDCLOSE", ui::IDCLOSE},
        {"retry", ui::IDRETRY},   {"abort", ui::IDABORT},     {"ignore", ui::IDIGNORE},
        {"back", ui::ID_WIZBACK}, {"next", ui::ID_WIZNEXT},   {"finish", ui::ID_WIZFINISH},
    };
    for (const Named& named : kNamed) {
        if (text == named.name) return ControlRef{named.id, ""};
    }
    std::int32_t id = 0;
    if (platform::ParseInt(text, id) && id > 0) return ControlRef{id, ""};
    return ControlRef{0, text};
}

void Script::SetKeyDown(ui::Key key, bool down) {
    if (down) {
        keysDown_.insert(key);
    } else {
        keysDown_.erase(key);
    }
}

// Needs a queued key, as front() on an empty queue is undefined. The event is copied out before
// its place in the queue goes.
ui::KeyEvent Script::TakeKey() {
    ui::KeyEvent event = keys_.front();
    keys_.pop_front();
    return event;
}

// Counts whole answers: a dialog answer with five values is one. Queued keys and held keys are
// left out of the sum.
int Script::Unused() const {
    return static_cast<int>(dialogs_.size() + boxes_.size() + files_.size() + folders_.size() +
                            colours_.size() + popups_.size());
}

// Also drops the queued and the held keys, which Unused does not count.
void Script::Clear() {
    dialogs_.clear();
    boxes_.clear();
    files_.clear();
    folders_.clear();
    colours_.clear();
    popups_.clear();
    keys_.clear();
    keysDown_.clear();
}

namespace {

// Takes 0x and one to six hex digits, hence the sizes 3 to 8. "0x1F" gives 1 * 16 + 15 = 31. The
// colour is written only on success.
bool ParseColour(const std::string& text, platform::Colour& colour) {
    if (text.size() < 3 || text.size() > 8 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    platform::Colour value = 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return false;
        value = value * 16 + static_cast<platform::Colour>(digit);
    }
    colour = value;
    return true;
}

}  // namespace

// Queues exactly one answer and returns true, or sets error and returns false. Each answer is
// built locally and handed to the script last, so a step that fails halfway leaves the queues as
// they were.
bool QueueScriptStep(Script& script, const std::vector<std::string>& words, std::string& error) {
    error.clear();
    if (words.empty()) {
        error = "an empty step";
        return false;
    }
    const std::string& step = words[0];
    const std::size_t count = words.size();
    if (step == "dialog") {
        DialogAnswer answer;
        for (std::size_t i = 1; i < count; ++i) {
            if (words[i] == "--dblclk") {
                // npos stands both for a missing word and for a word without '=', so the test
                // below stops before it reads past the end. In "1005=3,40" the row is 3 and the
                // second number 40. Without a comma the length comes out huge and substr cuts it
                // at the end of the word.
                const std::size_t eq = i + 1 < count ? words[i + 1].find('=') : std::string::npos;
                std::int32_t row = 0;
                if (eq == std::string::npos || eq == 0 ||
                    !platform::ParseInt(
                        words[i + 1].substr(eq + 1, words[i + 1].find(',', eq) - eq - 1), row) ||
                    row < 0) {
                    error = "--dblclk takes CONTROL=ROW[,X]";
                    return false;
                }
                ControlClick click{ParseControlRef(words[i + 1].substr(0, eq)), row};
                const std::size_t comma = words[i + 1].find(',', eq);
                std::int32_t x = 0;
                if (comma != std::string::npos &&
                    !platform::ParseInt(words[i + 1].substr(comma + 1), x)) {
                    error = "--dblclk takes CONTROL=ROW[,X]";
                    return false;
                }
                // A list takes the second number as the point's x in the row,
                // a grid as the column.
                if (comma != std::string::npos && x >= 0) click.x = x;
                // Without a second number the column is 0 and click.x keeps its default.
                click.column = x;
                answer.doubleClicks.push_back(std::move(click));
                ++i;
                continue;
            }
            if (words[i] == "--key") {
                ControlRef key;
                std::string name = i + 1 < count ? words[i + 1] : std::string();
                // Strips prefixes until a round finds none, so their order does not matter:
                // "Shift+Ctrl+F4" loses Shift+ in the first round and Ctrl+ in the second. The
                // size test leaves a bare "Ctrl+" whole.
                for (bool more = true; more;) {
                    more = false;
                    for (const char* prefix : {"Ctrl+", "Shift+"}) {
                        const std::string p(prefix);
                        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0) {
                            (p == "Ctrl+" ? key.ctrl : key.shift) = true;
                            name.erase(0, p.size());
                            more = true;
                        }
                    }
                }
                if (!ui::KeyFromName(name, key.key)) {
                    error = "--key takes [Ctrl+][Shift+]NAME of a key";
                    return false;
                }
                // Keys share the list of the buttons, so --key and --press keep the order in which
                // they were written.
                answer.presses.push_back(std::move(key));
                ++i;
                continue;
            }
            if (words[i] == "--rclick") {
                const std::size_t eq = i + 1 < count ? words[i + 1].find('=') : std::string::npos;
                // Both numbers are required here. "1005=-1,2" gives row -1 and column 2: rows
                // start at -1, whereas --dblclk starts at 0.
                const std::size_t comma = eq == std::string::npos ? eq : words[i + 1].find(',', eq);
                std::int32_t row = 0;
                std::int32_t column = 0;
                if (eq == std::string::npos || eq == 0 || comma == std::string::npos ||
                    !platform::ParseInt(words[i + 1].substr(eq + 1, comma - eq - 1), row) ||
                    !platform::ParseInt(words[i + 1].substr(comma + 1), column) || row < -1 ||
                    column < 0) {
                    error = "--rclick takes CONTROL=ROW,COL";
                    return false;
                }
                answer.rightClicks.push_back(
                    {ParseControlRef(words[i + 1].substr(0, eq)), row, column});
                ++i;
                continue;
            }
            if (words[i] == "--drop") {
                DialogDrop drop;
                if (i + 1 >= count || !platform::ParseInt(words[i + 1], drop.row) || drop.row < 0) {
                    error = "--drop takes ROW PATH...";
                    return false;
                }
                // Every word up to the next one that begins with "--" is a path, so a
                // CONTROL=VALUE has to come before --drop or after another option.
                for (i += 2; i < count && words[i].rfind("--", 0) != 0; ++i) {
                    drop.paths.push_back(words[i]);
                }
                if (drop.paths.empty()) {
                    error = "--drop takes ROW PATH...";
                    return false;
                }
                answer.drops.push_back(std::move(drop));
                // The inner loop stopped on the word after the last path. Stepping back lets the
                // outer loop's ++i land on that word instead of skipping it.
                --i;
                continue;
            }
            if (words[i] == "--press") {
                if (++i >= count) {
                    error = "--press needs a button";
                    return false;
                }
                answer.presses.push_back(ParseControlRef(words[i]));
                continue;
            }
            // The first '=' splits the word, so a value may hold more of them: "1001=a=b" sets
            // "a=b". "1001=" sets an empty value.
            const std::size_t equals = words[i].find('=');
            if (equals == std::string::npos || equals == 0) {
                error = "a dialog value is CONTROL=VALUE, not \"" + words[i] + "\"";
                return false;
            }
            std::string control = words[i].substr(0, equals);
            const std::string caretSuffix = ".caret";
            // "1001.caret=5" becomes control 1001 with value "5" and the caret flag set. A control
            // named just ".caret" is kept as a label.
            const bool caret = control.size() > caretSuffix.size() &&
                               control.compare(control.size() - caretSuffix.size(),
                                               caretSuffix.size(), caretSuffix) == 0;
            if (caret) control.resize(control.size() - caretSuffix.size());
            answer.values.push_back({ParseControlRef(control), words[i].substr(equals + 1), caret});
        }
        script.AnswerDialog(std::move(answer));
        return true;
    }
    if (step == "answer") {
        // The buttons a message box has: ok, cancel, abort, retry, ignore, yes, no.
        const ControlRef button = count == 2 ? ParseControlRef(words[1]) : ControlRef{};
        // Relies on the box buttons having consecutive ids from IDOK to IDNO. A label comes back
        // as id 0 and is refused, while a button's number passes like its name.
        if (button.id < ui::IDOK || button.id > ui::IDNO) {
            error = "answer takes yes, no, cancel, ok, retry, abort or ignore";
            return false;
        }
        script.AnswerBox(button.id);
        return true;
    }
    if (step == "menu") {
        if (count != 2) {
            error = "menu takes one command id, item text or none";
            return false;
        }
        std::int32_t id = 0;
        // Tested before the item text, so "none" always dismisses the menu. A number that is not
        // positive is taken as item text.
        if (words[1] == "none") {
            script.AnswerPopup({});
        } else if (platform::ParseInt(words[1], id) && id > 0) {
            script.AnswerPopup({id, ""});
        } else {
            script.AnswerPopup({0, words[1]});
        }
        return true;
    }
    if (step == "file") {
        // Paths, then the chooser's own controls below them: --set CONTROL=VALUE
        // and --press CONTROL, applied before the choice is taken.
        std::vector<std::string> paths;
        // With no paths the answer is still queued, and RunPrintJob treats it as a cancelled job.
        DialogAnswer extra;
        bool hasExtra = false;
        for (std::size_t i = 1; i < count; ++i) {
            if (words[i] != "--press" && words[i] != "--set") {
                paths.push_back(words[i]);
                continue;
            }
            if (i + 1 >= count) {
                error = words[i] + " needs a control";
                return false;
            }
            hasExtra = true;
            // Steps on to the operand, so from here the option itself is words[i - 1].
            const std::string& what = words[++i];
            if (words[i - 1] == "--press") {
                extra.presses.push_back(ParseControlRef(what));
                continue;
            }
            const std::size_t equals = what.find('=');
            if (equals == std::string::npos || equals == 0) {
                error = "--set takes CONTROL=VALUE, not \"" + what + "\"";
                return false;
            }
            extra.values.push_back(
                {ParseControlRef(what.substr(0, equals)), what.substr(equals + 1)});
        }
        // The extra answer is passed only when an option was given, so a plain choice of paths is
        // queued without one.
        if (hasExtra) {
            script.AnswerFiles(std::move(paths), std::move(extra));
        } else {
            script.AnswerFiles(std::move(paths));
        }
        return true;
    }
    if (step == "folder") {
        // A cancel is queued as an empty path, so an empty word is refused here rather than
        // passing for one.
        if (count != 2 || words[1].empty()) {
            error = "folder takes one folder or --cancel";
            return false;
        }
        script.AnswerFolder(words[1] == "--cancel" ? std::string() : words[1]);
        return true;
    }
    if (step == "colour") {
        platform::Colour colour = 0;
        if (count == 2 && words[1] == "--cancel") {
            // An empty optional keeps a cancel apart from 0x0, which is a valid colour.
            script.AnswerColour(std::nullopt);
        } else if (count == 2 && ParseColour(words[1], colour)) {
            script.AnswerColour(colour);
        } else {
            error = "colour takes 0xBBGGRR or --cancel";
            return false;
        }
        return true;
    }
    // Step names match by exact case, so "Dialog" ends up here.
    error = "unknown step \"" + step + "\"";
    return false;
}

}  // namespace headless

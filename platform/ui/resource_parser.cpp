/*
 * Reads resource files into a ResourceModel. LoadResources collects a folder's .res files and
 * hands the text of each to ParseResources, which runs a new Parser on it. The parser first cuts
 * the whole text into lines of tokens; Run then picks a method by the first word of each
 * unindented line, and indentation decides which lines belong to that resource. A resource is
 * built in a local template and moved into the model only if it had no error. Errors collect in
 * the model while parsing goes on. All files share one model, so an id defined in one cannot be
 * defined again in another.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/core/numbers.h"
#include "platform/ui/key_names.h"
#include "platform/ui/resources.h"

namespace ui {

namespace {

// The flag tells the text "row" from the keyword row. It also lets the empty text "" exist as a
// token, whereas an unquoted token has at least one character.
struct Token {
    std::string text;
    bool quoted = false;
};

struct NamedId {
    const char* name;
    int id;
};

// Names that ParseId takes in place of a number. The dash gives IDSTATIC, which the check for
// repeated control ids passes over, so several controls of a dialog may use it.
constexpr NamedId kNamedIds[] = {
    {"IDOK", IDOK},         {"IDCANCEL", IDCANCEL}, {"IDABORT", IDABORT}, {"IDRETRY", IDRETRY},
    {"IDIGNORE", IDIGNORE}, {"IDYES", IDYES},       {"IDNO", IDNO},       {"IDCLOSE", IDCLOSE},
    {"IDHELP", IDHELP},     {"-", IDSTATIC},
};

// One object serves one Run, since lines_ and ok_ are not reset. The text is held as a view and
// the model by reference, so both must outlive the parser.
class Parser {
  public:
    Parser(std::string_view text, const std::string& fileName, ResourceModel& model)
        : text_(text), file_(fileName), model_(model) {}

    bool Run();

  private:
    // The number counts from 1 and includes blank and comment lines, so that messages match what
    // an editor shows. The indent is the count of leading spaces.
    struct Line {
        int number = 0;
        int indent = 0;
        std::vector<Token> tokens;
    };

    // Splits the text into lines of tokens; false after an error.
    bool Tokenize();
    void Error(int line, const std::string& message);

    // The four methods that take an index expect that of a header line and return the index after
    // its body, also when they fail, so Run can go on with the next resource.
    std::size_t ParseDialog(std::size_t at);
    std::size_t ParseMenu(std::size_t at);
    std::size_t ParseAccelerators(std::size_t at);
    std::size_t ParseToolBar(std::size_t at);
    void ParseString(const Line& line);
    void ParseImage(const Line& line, bool cursor);
    // The lines below the header at at (indented deeper than it); returns the index after them.
    std::size_t BodyEnd(std::size_t at) const;

    // ParseId and ParseCount report their own errors and set the output only on success.
    bool ParseId(const Line& line, std::size_t index, int& id, const char* what);
    bool ParseCount(const Line& line, std::size_t index, int& value, const char* what);
    // ParseNode and ParseKey fill their output as they read, so after false it may be half set and
    // the caller has to drop it.
    bool ParseNode(const Line& line, LayoutNode& node);
    bool ParseKey(const Line& line, const std::string& keyText, AcceleratorTemplate& key);

    std::string_view text_;
    std::string file_;
    ResourceModel& model_;
    // Filled by Tokenize and left unchanged afterwards, which keeps the references that the other
    // methods take to its lines valid.
    std::vector<Line> lines_;
    bool ok_ = true;
};

// Records the error but stops nothing; the caller must leave the line or the resource itself. Once
// ok_ is false it stays so, and Run returns it.
void Parser::Error(int line, const std::string& message) {
    model_.errors.push_back(ResourceError{file_, line, message});
    ok_ = false;
}

// Goes on after a bad line, so one run can report errors of several lines. Lines with an error,
// blank lines and comments do not get into lines_.
bool Parser::Tokenize() {
    int number = 0;
    std::size_t pos = 0;
    // With a final line break, pos ends up equal to the size and one more empty line is read,
    // which yields no tokens. Without one, the test at the bottom of the loop ends it.
    while (pos <= text_.size()) {
        std::size_t end = text_.find('\n', pos);
        if (end == std::string_view::npos) end = text_.size();
        std::string_view raw = text_.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        // Drops the rest of a CRLF line end, which would otherwise become part of the line's last
        // word.
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        Line line;
        line.number = number;
        std::size_t i = 0;
        while (i < raw.size() && raw[i] == ' ') ++i;
        // Nesting is decided by comparing counts of spaces, and a tab has no fixed count. Between
        // tokens tabs are accepted.
        if (i < raw.size() && raw[i] == '\t') {
            Error(number, "indent with spaces, not tabs");
            continue;
        }
        line.indent = static_cast<int>(i);
        bool bad = false;
        while (i < raw.size() && !bad) {
            const char c = raw[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            // A comment must be the first thing on its line. Further on, # is an ordinary
            // character of a word.
            if (c == '#' && line.tokens.empty()) break;
            Token token;
            if (c == '"') {
                token.quoted = true;
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    const char d = raw[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    if (d != '\\') {
                        token.text += d;
                        continue;
                    }
                    // A backslash as the line's last character leaves the text unclosed, so the
                    // message about the closing quote follows.
                    if (i >= raw.size()) break;
                    const char e = raw[i++];
                    switch (e) {
                        case 'n':
                            token.text += '\n';
                            break;
                        case 't':
                            token.text += '\t';
                            break;
                        case '"':
                            token.text += '"';
                            break;
                        case '\\':
                            token.text += '\\';
                            break;
                        default:
                            Error(number, std::string("unknown escape \\") + e + " in a text");
                            bad = true;
                            break;
                    }
                    if (bad) break;
                }
                // Testing bad keeps an unknown escape from also being reported as a missing quote.
                if (!closed && !bad) {
                    Error(number, "text without its closing quote");
                    bad = true;
                }
            } else {
                // A quote ends a word as a space does, so icon"a" is read as a word and a text.
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '"') {
                    token.text += raw[i++];
                }
            }
            line.tokens.push_back(std::move(token));
        }
        if (!bad && !line.tokens.empty()) lines_.push_back(std::move(line));
        if (end == text_.size()) break;
    }
    return ok_;
}

// Tries the names first, then a number from 0 to 65535: 65535 passes, 65536 and -1 do not.
// Refusing a quoted token catches a forgotten id, as in button "Apply", where the text stands in
// the id's place.
bool Parser::ParseId(const Line& line, std::size_t index, int& id, const char* what) {
    if (index >= line.tokens.size() || line.tokens[index].quoted) {
        Error(line.number, std::string("missing the id of ") + what);
        return false;
    }
    const std::string& text = line.tokens[index].text;
    for (const NamedId& named : kNamedIds) {
        if (text == named.name) {
            id = named.id;
            return true;
        }
    }
    std::int32_t value = 0;
    if (!platform::ParseInt(text, value) || value < 0 || value > 0xFFFF) {
        Error(line.number, "bad id \"" + text + "\" of " + what);
        return false;
    }
    id = value;
    return true;
}

// Accepts whole numbers from 0 to 10000 and checks that the token exists, so callers may pass an
// index past the end of the line.
bool Parser::ParseCount(const Line& line, std::size_t index, int& value, const char* what) {
    std::int32_t number = 0;
    if (index >= line.tokens.size() || line.tokens[index].quoted ||
        !platform::ParseInt(line.tokens[index].text, number) || number < 0 || number > 10000) {
        Error(line.number, std::string("missing or bad number after ") + what);
        return false;
    }
    value = number;
    return true;
}

// Blank and comment lines cannot end a body, as they are not in lines_. The result is at least at
// + 1, even for a header without a body, and the loop in Run needs that to move forward.
std::size_t Parser::BodyEnd(std::size_t at) const {
    const int indent = lines_[at].indent;
    std::size_t end = at + 1;
    while (end < lines_.size() && lines_[end].indent > indent) ++end;
    return end;
}

struct NodeWord {
    const char* word;
    NodeKind kind;
};

// The words a dialog line can start with. Keep them in step with NodeKindName, which error
// messages and the id list use for the same kinds.
constexpr NodeWord kNodeWords[] = {
    {"row", NodeKind::Row},           {"column", NodeKind::Column},   {"table", NodeKind::Table},
    {"space", NodeKind::Space},       {"static", NodeKind::Static},   {"edit", NodeKind::Edit},
    {"button", NodeKind::Button},     {"check", NodeKind::Check},     {"radio", NodeKind::Radio},
    {"group", NodeKind::Group},       {"combo", NodeKind::Combo},     {"list", NodeKind::List},
    {"listview", NodeKind::ListView}, {"picture", NodeKind::Picture}, {"grid", NodeKind::Grid},
};

// These kinds need a quoted text right after the id. For the others a quoted token there ends in
// the error about unexpected text.
bool TakesText(NodeKind kind) {
    switch (kind) {
        case NodeKind::Static:
        case NodeKind::Button:
        case NodeKind::Check:
        case NodeKind::Radio:
        case NodeKind::Group:
            return true;
        default:
            return false;
    }
}

// Reads a line from left to right: the kind, then what that kind requires (a column count, or an
// id and perhaps a text), then options in free order. It uses t[0] without a test because Tokenize
// keeps no line without tokens.
bool Parser::ParseNode(const Line& line, LayoutNode& node) {
    const std::vector<Token>& t = line.tokens;
    node.line = line.number;
    bool known = false;
    for (const NodeWord& word : kNodeWords) {
        if (!t[0].quoted && t[0].text == word.word) {
            node.kind = word.kind;
            known = true;
        }
    }
    if (!known) {
        Error(line.number, "unknown dialog line \"" + t[0].text + "\"");
        return false;
    }
    std::size_t i = 1;
    if (node.kind == NodeKind::Table) {
        if (!ParseCount(line, i, node.columns, "table")) return false;
        if (node.columns < 1) {
            Error(line.number, "a table needs at least one column");
            return false;
        }
        ++i;
    } else if (node.kind == NodeKind::Space) {
        // The number is optional, so a word here is left to the option loop. One number sets both
        // extents: space 8 is 8 wide and 8 high. The cast is needed because isdigit is undefined
        // for negative char values.
        if (i < t.size() && !t[i].quoted &&
            std::isdigit(static_cast<unsigned char>(t[i].text[0]))) {
            if (!ParseCount(line, i, node.width, "space")) return false;
            node.height = node.width;
            ++i;
        }
    } else if (IsControlNode(node.kind)) {
        if (!ParseId(line, i, node.id, NodeKindName(node.kind))) return false;
        ++i;
        if (TakesText(node.kind)) {
            if (i >= t.size() || !t[i].quoted) {
                Error(line.number, std::string("missing the text of ") + NodeKindName(node.kind));
                return false;
            }
            node.text = t[i].text;
            ++i;
        }
    }
    // An option that does not suit the node's kind matches none of the tests and ends in the last
    // branch, so readonly on a button is reported as unknown. Options with a value also step over
    // the token they use. When a setting is repeated, the last one counts.
    for (; i < t.size(); ++i) {
        const Token& token = t[i];
        const std::string& w = token.text;
        if (token.quoted) {
            Error(line.number, "unexpected text \"" + w + "\"");
            return false;
        }
        if (w == "width" || w == "height") {
            int value = 0;
            // ParseCount also covers the case that width or height is the last word of the line.
            if (!ParseCount(line, i + 1, value, w.c_str())) return false;
            (w == "width" ? node.width : node.height) = value;
            ++i;
        } else if (w == "align") {
            if (i + 1 >= t.size()) {
                Error(line.number, "missing start, center or end after align");
                return false;
            }
            const std::string& a = t[++i].text;
            if (a == "start") {
                node.align = Align::Start;
            } else if (a == "center") {
                node.align = Align::Center;
            } else if (a == "end") {
                node.align = Align::End;
            } else {
                Error(line.number, "align takes start, center or end, not \"" + a + "\"");
                return false;
            }
        } else if (w == "stretch") {
            node.stretch = true;
        } else if (w == "default" && node.kind == NodeKind::Button) {
            node.isDefault = true;
        } else if (w == "disabled") {
            node.disabled = true;
        } else if (w == "hidden") {
            node.hidden = true;
        } else if (w == "readonly" && node.kind == NodeKind::Edit) {
            node.readOnly = true;
        } else if (w == "multiline" && node.kind == NodeKind::Edit) {
            node.multiline = true;
        } else if (w == "file" && node.kind == NodeKind::Edit) {
            node.fileName = true;
        } else if (w == "folder" && node.kind == NodeKind::Edit) {
            node.folderName = true;
        } else if (w == "browse" && node.kind == NodeKind::Button) {
            node.browse = true;
        } else if (w == "group" && node.kind == NodeKind::Radio) {
            node.groupStart = true;
        } else if (w == "sorted" && (node.kind == NodeKind::Combo || node.kind == NodeKind::List)) {
            node.sorted = true;
        } else if (w == "columns" && node.kind == NodeKind::List) {
            node.tabColumns = true;
        } else if (w == "ownerdraw" &&
                   (node.kind == NodeKind::List || node.kind == NodeKind::Combo)) {
            node.ownerDrawn = true;
        } else if (node.kind == NodeKind::Combo &&
                   (w == "simple" || w == "dropdown" || w == "droplist")) {
            node.combo = w == "simple"     ? ComboStyle::Simple
                         : w == "dropdown" ? ComboStyle::DropDown
                                           : ComboStyle::DropList;
        } else if (node.kind == NodeKind::List && (w == "single" || w == "extended")) {
            node.list = w == "single" ? ListStyle::Single : ListStyle::Extended;
        } else if (w == "icon" && (node.kind == NodeKind::Picture ||
                                   node.kind == NodeKind::Button || node.kind == NodeKind::Check)) {
            if (i + 1 >= t.size()) {
                Error(line.number, "missing the icon's name");
                return false;
            }
            node.image = t[++i].text;
        } else {
            Error(line.number, "unknown option \"" + w + "\" of " + NodeKindName(node.kind));
            return false;
        }
    }
    return true;
}

// Among the controls only the group box is included, so a line indented below an edit is an error.
bool HoldsChildren(NodeKind kind) {
    return kind == NodeKind::Row || kind == NodeKind::Column || kind == NodeKind::Table ||
           kind == NodeKind::Group;
}

// Gives each control its label: its own text, or the text of a label
// (static) just before it in the template.
void AssignLabels(LayoutNode& node, const LayoutNode*& previous) {
    // previous is shared by the whole walk and is not reset at a container's border, so a static
    // that ends one column can label an edit that starts the next. Rows, columns, tables and
    // spaces leave it as it is.
    if (IsControlNode(node.kind)) {
        if (!node.text.empty()) {
            node.label = node.text;
        } else if (previous != nullptr && previous->kind == NodeKind::Static) {
            node.label = previous->text;
        }
        previous = &node;
    }
    for (LayoutNode& child : node.children) AssignLabels(child, previous);
}

// lines keeps the first line of each id, and twice gets each later use with its own line. An id
// used three times therefore gives two entries, and two messages in ParseDialog.
void CollectIds(const LayoutNode& node, std::map<int, int>& lines,
                std::vector<std::pair<int, int>>& twice) {
    if (IsControlNode(node.kind) && node.id != IDSTATIC) {
        auto [it, added] = lines.emplace(node.id, node.line);
        if (!added) twice.emplace_back(node.id, node.line);
    }
    for (const LayoutNode& child : node.children) CollectIds(child, lines, twice);
}

// Works in stages: the header, the tree of nodes, the labels, the check for repeated ids, and last
// the move into the model. A failure in one stage returns before the next, so the model gets a
// whole dialog or none.
std::size_t Parser::ParseDialog(std::size_t at) {
    const Line& header = lines_[at];
    const std::size_t end = BodyEnd(at);
    DialogTemplate dialog;
    dialog.file = file_;
    dialog.line = header.number;
    dialog.root.kind = NodeKind::Column;
    dialog.root.line = header.number;
    if (!ParseId(header, 1, dialog.id, "dialog")) return end;
    std::size_t i = 2;
    if (i >= header.tokens.size() || !header.tokens[i].quoted) {
        Error(header.number, "missing the caption of dialog " + std::to_string(dialog.id));
        return end;
    }
    dialog.caption = header.tokens[i++].text;
    for (; i < header.tokens.size(); ++i) {
        const std::string& w = header.tokens[i].text;
        if (w == "resizable") {
            dialog.resizable = true;
        } else if (w == "child") {
            dialog.child = true;
        } else if (w == "popup") {
            dialog.popup = true;
        } else if (w == "menu") {
            // If menu is the last word, ParseId reports the missing id, so no test of the length
            // is needed here.
            if (!ParseId(header, i + 1, dialog.menuId, "the dialog's menu")) return end;
            ++i;
        } else {
            Error(header.number, "unknown option \"" + w + "\" of dialog");
            return end;
        }
    }
    // A stack of the open containers with the indent of their lines.
    struct Open {
        int indent;
        LayoutNode* node;
    };
    // The root takes the header's indent. Lines of the body are indented deeper, so the root stays
    // at the bottom of the stack and there is always a parent.
    std::vector<Open> stack{{header.indent, &dialog.root}};
    bool ok = true;
    for (std::size_t k = at + 1; k < end; ++k) {
        const Line& line = lines_[k];
        while (stack.size() > 1 && stack.back().indent >= line.indent) stack.pop_back();
        // After the pops the top is the nearest accepted line above with a smaller indent. With a
        // row at 4, an edit at 8 and a button at 8, the button removes the edit and lands in the
        // row.
        LayoutNode* parent = stack.back().node;
        // Nodes that hold nothing are put on the stack too, so a line indented below one finds it
        // as its parent and is reported here.
        if (!HoldsChildren(parent->kind)) {
            Error(line.number, std::string("a ") + NodeKindName(parent->kind) +
                                   " holds no lines; indent this line as deep as the one before");
            ok = false;
            continue;
        }
        LayoutNode node;
        if (!ParseNode(line, node)) {
            // The rejected line is not put on the stack, so deeper lines after it are matched with
            // an outer node. That can place them wrongly, but with ok false the tree is dropped
            // anyway.
            ok = false;
            continue;
        }
        parent->children.push_back(std::move(node));
        // Adding a child may move its siblings in memory. No pointer to them is left on the stack
        // at that point, because the parent is on top; only the parent and the nodes around it
        // remain.
        stack.push_back({line.indent, &parent->children.back()});
    }
    if (!ok) return end;
    // Needs the finished tree: AssignLabels remembers the address of the last control, which a
    // later push_back could make invalid.
    const LayoutNode* previous = nullptr;
    AssignLabels(dialog.root, previous);
    std::map<int, int> idLines;
    std::vector<std::pair<int, int>> twice;
    CollectIds(dialog.root, idLines, twice);
    for (const auto& [id, line] : twice) {
        Error(line, "control id " + std::to_string(id) + " is used twice in dialog " +
                        std::to_string(dialog.id));
    }
    if (!twice.empty()) return end;
    // Finds dialogs from files read earlier as well, hence the file name in the message. The first
    // definition stays, and a dialog rejected for an error does not count as one.
    if (const DialogTemplate* first = model_.FindDialog(dialog.id)) {
        Error(header.number, "dialog " + std::to_string(dialog.id) +
                                 " is defined twice (first at " + first->file + ":" +
                                 std::to_string(first->line) + ")");
        return end;
    }
    const int id = dialog.id;
    model_.dialogs.emplace(id, std::move(dialog));
    return end;
}

// Builds the tree of popups with a stack of indents, as ParseDialog does for nodes. Item ids may
// repeat within a menu, unlike the control ids of a dialog.
std::size_t Parser::ParseMenu(std::size_t at) {
    const Line& header = lines_[at];
    const std::size_t end = BodyEnd(at);
    MenuTemplate menu;
    if (!ParseId(header, 1, menu.id, "menu")) return end;
    if (header.tokens.size() > 2) {
        Error(header.number, "unexpected \"" + header.tokens[2].text + "\" after the menu's id");
        return end;
    }
    struct Open {
        int indent;
        MenuItemTemplate* popup;  // null for the menu itself
    };
    std::vector<Open> stack{{header.indent, nullptr}};
    bool ok = true;
    for (std::size_t k = at + 1; k < end; ++k) {
        const Line& line = lines_[k];
        while (stack.size() > 1 && stack.back().indent >= line.indent) stack.pop_back();
        MenuItemTemplate* parent = stack.back().popup;
        // Items and separators go on the stack as well, so that a line indented below one is
        // caught here.
        if (parent != nullptr && parent->type != MenuItemTemplate::Type::Popup) {
            Error(line.number,
                  "only a popup holds items; indent this line as deep as the one before");
            ok = false;
            continue;
        }
        // A null parent means the line belongs to the menu's top level.
        std::vector<MenuItemTemplate>& items = parent ? parent->items : menu.items;
        const std::vector<Token>& t = line.tokens;
        MenuItemTemplate item;
        std::size_t i = 1;
        if (t[0].text == "separator" && !t[0].quoted) {
            item.type = MenuItemTemplate::Type::Separator;
        } else if (t[0].text == "popup" && !t[0].quoted) {
            item.type = MenuItemTemplate::Type::Popup;
            if (i >= t.size() || !t[i].quoted) {
                Error(line.number, "missing the text of popup");
                ok = false;
                continue;
            }
            item.text = t[i++].text;
        } else if (t[0].text == "item" && !t[0].quoted) {
            if (!ParseId(line, i, item.id, "item")) {
                ok = false;
                continue;
            }
            ++i;
            if (i >= t.size() || !t[i].quoted) {
                Error(line.number, "missing the text of item " + std::to_string(item.id));
                ok = false;
                continue;
            }
            item.text = t[i++].text;
        } else {
            Error(line.number, "unknown menu line \"" + t[0].text + "\"");
            ok = false;
            continue;
        }
        // The flag is needed because break leaves just the option loop; the test after it then
        // skips the whole line.
        bool lineOk = true;
        for (; i < t.size(); ++i) {
            const std::string& w = t[i].text;
            if (!t[i].quoted && w == "gray") {
                item.gray = true;
            } else if (!t[i].quoted && w == "checked") {
                item.checked = true;
            } else if (!t[i].quoted && w == "radio") {
                item.radio = true;
            } else {
                Error(line.number, "unknown option \"" + w + "\" of a menu item");
                lineOk = false;
                break;
            }
        }
        if (!lineOk) {
            ok = false;
            continue;
        }
        items.push_back(std::move(item));
        // The address holds while deeper lines are added. A later line at the same level removes
        // this entry before it appends to the same list.
        stack.push_back({line.indent, &items.back()});
    }
    if (!ok) return end;
    if (model_.FindMenu(menu.id) != nullptr) {
        Error(header.number, "menu " + std::to_string(menu.id) + " is defined twice");
        return end;
    }
    const int id = menu.id;
    model_.menus.emplace(id, std::move(menu));
    return end;
}

// Takes modifiers off the front until one name is left. Ctrl+Shift+A sets ctrl, then shift, and
// looks up A.
bool Parser::ParseKey(const Line& line, const std::string& keyText, AcceleratorTemplate& key) {
    std::string rest = keyText;
    for (;;) {
        const std::size_t plus = rest.find('+');
        // A plus at the very end belongs to the key: Ctrl++ sets ctrl and leaves + as the name to
        // look up.
        if (plus == std::string::npos || plus + 1 >= rest.size()) break;
        const std::string modifier = rest.substr(0, plus);
        if (modifier == "Ctrl") {
            key.ctrl = true;
        } else if (modifier == "Shift") {
            key.shift = true;
        } else if (modifier == "Alt") {
            key.alt = true;
        } else {
            Error(line.number, "unknown key modifier \"" + modifier + "\"");
            return false;
        }
        rest = rest.substr(plus + 1);
    }
    if (KeyFromName(rest, key.key)) return true;
    Error(line.number, "unknown key \"" + rest + "\"");
    return false;
}

// Checks every line even after a bad one, so a single run shows the errors of the whole table, but
// stores the table only if all its lines were accepted.
std::size_t Parser::ParseAccelerators(std::size_t at) {
    const Line& header = lines_[at];
    const std::size_t end = BodyEnd(at);
    AcceleratorTable table;
    if (!ParseId(header, 1, table.id, "accelerators")) return end;
    bool ok = true;
    for (std::size_t k = at + 1; k < end; ++k) {
        const Line& line = lines_[k];
        const std::vector<Token>& t = line.tokens;
        if (t[0].text != "key" || t.size() != 3) {
            Error(line.number, "an accelerator line is: key KEY COMMAND");
            ok = false;
            continue;
        }
        AcceleratorTemplate key;
        // The command is read only if the key was valid, so one line gives one message.
        if (!ParseKey(line, t[1].text, key) ||
            !ParseId(line, 2, key.command, "the key's command")) {
            ok = false;
            continue;
        }
        table.keys.push_back(key);
    }
    if (!ok) return end;
    if (model_.FindAccelerators(table.id) != nullptr) {
        Error(header.number, "accelerators " + std::to_string(table.id) + " are defined twice");
        return end;
    }
    const int id = table.id;
    model_.accelerators.emplace(id, std::move(table));
    return end;
}

std::size_t Parser::ParseToolBar(std::size_t at) {
    const Line& header = lines_[at];
    const std::size_t end = BodyEnd(at);
    ToolBarTemplate bar;
    if (!ParseId(header, 1, bar.id, "toolbar")) return end;
    bool ok = true;
    for (std::size_t k = at + 1; k < end; ++k) {
        const Line& line = lines_[k];
        const std::vector<Token>& t = line.tokens;
        ToolButtonTemplate button;
        // A fresh button has command 0, which is what marks a separator in the model.
        if (t[0].text == "separator" && t.size() == 1) {
            bar.buttons.push_back(button);
            continue;
        }
        // ParseId runs only if the word is button, and it reports its own error. The inner test
        // therefore adds the general message just for the other words.
        if (t[0].text != "button" || !ParseId(line, 1, button.command, "the button's command")) {
            if (t[0].text != "button")
                Error(line.number, "a toolbar line is: button COMMAND icon NAME, or separator");
            ok = false;
            continue;
        }
        bool lineOk = true;
        for (std::size_t i = 2; i < t.size(); ++i) {
            // Without a name after it, icon falls through to the last branch and is reported as an
            // unknown option.
            if (t[i].text == "icon" && i + 1 < t.size()) {
                button.icon = t[++i].text;
            } else if (t[i].text == "check") {
                button.check = true;
            } else {
                Error(line.number, "unknown option \"" + t[i].text + "\" of a toolbar button");
                lineOk = false;
                break;
            }
        }
        if (!lineOk) {
            ok = false;
            continue;
        }
        bar.buttons.push_back(button);
    }
    if (!ok) return end;
    if (model_.FindToolBar(bar.id) != nullptr) {
        Error(header.number, "toolbar " + std::to_string(bar.id) + " is defined twice");
        return end;
    }
    const int id = bar.id;
    model_.toolBars.emplace(id, std::move(bar));
    return end;
}

// Needs exactly three tokens, with the text in quotes. The text may be empty, as "" is still a
// token.
void Parser::ParseString(const Line& line) {
    int id = 0;
    if (!ParseId(line, 1, id, "string")) return;
    if (line.tokens.size() != 3 || !line.tokens[2].quoted) {
        Error(line.number, "a string line is: string ID \"TEXT\"");
        return;
    }
    // The first definition stays in the table; a later one is reported and dropped.
    if (model_.FindString(id) != nullptr) {
        Error(line.number, "string " + std::to_string(id) + " is defined twice");
        return;
    }
    model_.strings.emplace(id, line.tokens[2].text);
}

// Handles both kinds of image, which share one line form and differ in the optional part: a cursor
// may add a hot spot, an icon a size. The name is a bare word and the file a quoted text.
void Parser::ParseImage(const Line& line, bool cursor) {
    const std::vector<Token>& t = line.tokens;
    const char* kind = cursor ? "cursor" : "icon";
    if (t.size() < 3 || t[1].quoted || !t[2].quoted) {
        Error(line.number, std::string("an ") + kind + " line is: " + kind + " NAME \"FILE\"" +
                               (cursor ? " [hotspot X Y]" : ""));
        return;
    }
    ImageResource image;
    image.name = t[1].text;
    image.file = t[2].text;
    // The optional part counts only when complete, at six tokens. For example, cursor hand
    // "hand.svg" hotspot 4 2 sets hotX to 4 and hotY to 2.
    if (cursor && t.size() == 6 && t[3].text == "hotspot") {
        if (!ParseCount(line, 4, image.hotX, "hotspot") ||
            !ParseCount(line, 5, image.hotY, "hotspot"))
            return;
    } else if (!cursor && t.size() == 6 && t[3].text == "size") {
        if (!ParseCount(line, 4, image.width, "size") || !ParseCount(line, 5, image.height, "size"))
            return;
    } else if (t.size() != 3) {
        // Fewer than three tokens were refused above, so a size other than 3 means that t[3]
        // exists.
        Error(line.number, "unexpected \"" + t[3].text + "\" after the " + kind + "'s file");
        return;
    }
    // Icons and cursors have separate tables, so an icon and a cursor may share a name.
    auto& table = cursor ? model_.cursors : model_.icons;
    if (table.count(image.name) != 0) {
        Error(line.number, std::string(kind) + " " + image.name + " is defined twice");
        return;
    }
    table.emplace(image.name, std::move(image));
}

bool Parser::Run() {
    // The result is not needed, because ok_ keeps it. The lines that could be read are parsed all
    // the same, to report their errors in the same run.
    Tokenize();
    std::size_t at = 0;
    while (at < lines_.size()) {
        const Line& line = lines_[at];
        const std::string& word = line.tokens[0].text;
        // Skips the deeper lines below as well, so they do not each cause a message of their own.
        if (line.indent != 0) {
            Error(line.number, "a resource starts at the start of its line");
            at = BodyEnd(at);
        } else if (word == "dialog") {
            at = ParseDialog(at);
        } else if (word == "menu") {
            at = ParseMenu(at);
        } else if (word == "accelerators") {
            at = ParseAccelerators(at);
        } else if (word == "toolbar") {
            at = ParseToolBar(at);
        } else if (word == "string" || word == "icon" || word == "cursor") {
            if (word == "string") {
                ParseString(line);
            } else {
                ParseImage(line, word == "cursor");
            }
            // These resources are a single line. If lines are indented below, the first is named
            // in one error and all of them are skipped.
            const std::size_t end = BodyEnd(at);
            if (end != at + 1) Error(lines_[at + 1].number, "a " + word + " holds no lines");
            at = end;
        } else {
            Error(line.number, "unknown resource \"" + word + "\"");
            at = BodyEnd(at);
        }
    }
    return ok_;
}

}  // namespace

// The result speaks for this text alone: errors that earlier files left in the model do not make
// it false. Even after false, the model may have gained the resources that had no error.
bool ParseResources(std::string_view text, const std::string& fileName, ResourceModel& model) {
    Parser parser(text, fileName, model);
    return parser.Run();
}

ResourceModel LoadResources(const std::string& folder) {
    namespace fs = std::filesystem;
    ResourceModel model;
    model.folder = folder;
    std::error_code ec;
    std::vector<fs::path> files;
    fs::recursive_directory_iterator it(folder, ec), endIt;
    if (ec) {
        model.errors.push_back(ResourceError{folder, 0, "cannot read the resources folder"});
        return model;
    }
    for (; it != endIt; it.increment(ec)) {
        if (ec) break;
        // The extension is compared exactly, so a file ending in .RES is not taken.
        if (it->is_regular_file(ec) && it->path().extension() == ".res")
            files.push_back(it->path());
    }
    // Directory iteration has no fixed order. Sorting makes it repeatable which of two equal ids
    // counts as the first and which is reported.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // Binary mode leaves line ends as they are in the file; Tokenize removes the \r itself.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string name = fs::relative(file, folder, ec).string();
        // A file that could not be opened has its fail bit set without the end-of-file bit. It is
        // reported and the remaining files are still read.
        if (!in.good() && !in.eof()) {
            model.errors.push_back(ResourceError{name, 0, "cannot read the file"});
            continue;
        }
        // Messages use the path relative to the folder, or the full path if the relative one could
        // not be worked out.
        ParseResources(text.str(), ec ? file.string() : name, model);
    }
    return model;
}

}  // namespace ui

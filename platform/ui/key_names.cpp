/*
 * Turns the written name of a key into its Key code. KeyFromName tries three forms in turn: a
 * single capital letter or digit, an F with a number, and last the table of named keys. Matching
 * is case-sensitive throughout, and key is written only on success.
 */
#include "platform/ui/key_names.h"

#include <cctype>

namespace ui {

namespace {

struct NamedKey {
    const char* name;
    Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"Back", Key::Back},         {"Backspace", Key::Back}, {"Tab", Key::Tab},
    {"Enter", Key::Return},      {"Esc", Key::Escape},     {"Space", Key::Space},
    {"PgUp", Key::PageUp},       {"PgDn", Key::PageDown},  {"End", Key::End},
    {"Home", Key::Home},         {"Left", Key::Left},      {"Up", Key::Up},
    {"Right", Key::Right},       {"Down", Key::Down},      {"Ins", Key::Insert},
    {"Del", Key::Delete},        {"Plus", Key::Add},       {"Minus", Key::OemMinus},
    {"NumMinus", Key::Subtract}, {"Equals", Key::OemPlus}, {"Break", Key::Cancel},
    {"Shift", Key::Shift},       {"Ctrl", Key::Control},
};

}  // namespace

bool KeyFromName(std::string_view name, Key& key) {
    if (name.size() == 1 && (std::isupper(static_cast<unsigned char>(name[0])) ||
                             std::isdigit(static_cast<unsigned char>(name[0])))) {
        // A letter's or digit's Key value is its character code, so "A" becomes 65.
        key = static_cast<Key>(name[0]);
        return true;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            n = n * 10 + (c - '0');
        }
        if (n < 1 || n > 12) return false;
        // "F5" gives n = 5 and so the code four after Key::F1, which needs the function keys to be
        // numbered consecutively.
        key = static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
        return true;
    }
    for (const NamedKey& named : kNamedKeys) {
        if (name == named.name) {
            key = named.key;
            return true;
        }
    }
    return false;
}

}  // namespace ui

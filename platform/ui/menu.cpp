/*
 * Keeps a menu as a tree of items in which a popup item owns its submenu, and builds such trees
 * from resource templates. Calls that take a command id find the item through MenuHolding, which
 * searches submenus too, while calls that take an index stay in the one menu. Edits end in
 * Changed, which tells the peer of the menu the call was made on, if it has one. Pointers and
 * references to items last only until items are next added or removed.
 */
#include "platform/ui/menu.h"

#include <cctype>

#include "platform/ui/programming_error.h"
#include "platform/ui/resource_model.h"
#include "platform/ui/resources.h"

namespace ui {

Menu::~Menu() = default;

// "&Save && Exit\tCtrl+S" becomes "Save & Exit". A single '&' at the end is dropped.
std::string MenuTextWithoutMarks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t') break;
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

const MenuItem& Menu::At(int index) const {
    // ProgrammingError does not return, so the access below is reached only with a valid index.
    if (index < 0 || index >= Count()) {
        ProgrammingError("menu item " + std::to_string(index) + " of " + std::to_string(Count()));
    }
    return items_[static_cast<std::size_t>(index)];
}

Menu* Menu::SubMenu(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<std::size_t>(index)].submenu.get();
}

void Menu::AppendItem(int id, std::string_view text) { InsertItem(Count(), id, text); }

void Menu::AppendSeparator() {
    MenuItem item;
    item.separator = true;
    items_.push_back(std::move(item));
    Changed();
}

Menu& Menu::AppendPopup(std::string_view text, std::unique_ptr<Menu> submenu) {
    return InsertPopup(Count(), text, std::move(submenu));
}

Menu& Menu::InsertPopup(int index, std::string_view text, std::unique_ptr<Menu> submenu) {
    // An index out of range appends instead of failing.
    if (index < 0 || index > Count()) index = Count();
    MenuItem item;
    item.text = text;
    // A null submenu is replaced by an empty one, so the item is still a popup and there is
    // something to return a reference to.
    item.submenu = submenu ? std::move(submenu) : std::make_unique<Menu>();
    // Taken before the item is moved into the list; the move passes on ownership but leaves the
    // submenu at its address, so the reference stays valid.
    Menu& added = *item.submenu;
    items_.insert(items_.begin() + index, std::move(item));
    Changed();
    return added;
}

void Menu::InsertItem(int index, int id, std::string_view text) {
    if (index < 0 || index > Count()) index = Count();
    MenuItem item;
    item.id = id;
    item.text = text;
    items_.insert(items_.begin() + index, std::move(item));
    Changed();
}

bool Menu::DeleteAt(int index) {
    if (index < 0 || index >= Count()) return false;
    items_.erase(items_.begin() + index);
    Changed();
    return true;
}

// A bad index or an item without a submenu gives null and leaves the menu as it was.
std::unique_ptr<Menu> Menu::DetachPopup(int index) {
    if (SubMenu(index) == nullptr) return nullptr;
    // Moved out before the erase, which would otherwise destroy the submenu along with its item.
    std::unique_ptr<Menu> submenu = std::move(items_[static_cast<std::size_t>(index)].submenu);
    items_.erase(items_.begin() + index);
    Changed();
    return submenu;
}

// Items are copied field by field because the owning submenu pointer cannot be copied; submenus
// are cloned in turn. The copy starts without a peer, so filling it notifies nobody.
std::unique_ptr<Menu> Menu::Clone() const {
    auto copy = std::make_unique<Menu>();
    for (const MenuItem& item : items_) {
        MenuItem c;
        c.id = item.id;
        c.text = item.text;
        c.separator = item.separator;
        c.gray = item.gray;
        c.checked = item.checked;
        c.radio = item.radio;
        if (item.submenu) c.submenu = item.submenu->Clone();
        copy->items_.push_back(std::move(c));
    }
    return copy;
}

int Menu::IndexOf(int id) const {
    for (int i = 0; i < Count(); ++i) {
        const MenuItem& item = items_[static_cast<std::size_t>(i)];
        // Separators and popups have id 0 and are passed over, so a search for 0 does not stop at
        // them.
        if (!item.separator && !item.submenu && item.id == id) return i;
    }
    return -1;
}

// Looks in this menu first, then goes depth-first through the submenus in item order; that decides
// which item is found when an id occurs twice.
Menu* Menu::MenuHolding(int id) {
    if (IndexOf(id) >= 0) return this;
    for (MenuItem& item : items_) {
        if (item.submenu) {
            if (Menu* found = item.submenu->MenuHolding(id)) return found;
        }
    }
    return nullptr;
}

namespace {

// The text without its '&' marks, the key text kept.
std::string WithoutMnemonics(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Steps over the mark and takes the character after it as it is, so "&&" yields one '&'; a
        // mark at the very end yields nothing.
        if (text[i] == '&' && ++i >= text.size()) break;
        out += text[i];
    }
    return out;
}

}  // namespace

// "fi" finds "&File". Popups are searched as well as commands, and an empty start matches any item
// but a separator.
int Menu::FindItemByText(std::string_view start, bool fromEnd) const {
    int found = -1;
    const std::string wanted = WithoutMnemonics(start);
    for (int i = 0; i < Count(); ++i) {
        const std::string text = WithoutMnemonics(items_[static_cast<std::size_t>(i)].text);
        if (items_[static_cast<std::size_t>(i)].separator || wanted.size() > text.size()) continue;
        bool same = true;
        for (std::size_t k = 0; k < wanted.size() && same; ++k) {
            same = std::tolower(static_cast<unsigned char>(text[k])) ==
                   std::tolower(static_cast<unsigned char>(wanted[k]));
        }
        if (!same) continue;
        found = i;
        // When searching for the last match the loop runs on, and later matches overwrite found.
        if (!fromEnd) break;
    }
    return found;
}

// IndexOf cannot give -1 here, as MenuHolding returns only a menu in which it found the id. The
// pointer leads into the item list, so use it before the list changes.
MenuItem* Menu::ItemWithId(int id) {
    Menu* menu = MenuHolding(id);
    return menu ? &menu->items_[static_cast<std::size_t>(menu->IndexOf(id))] : nullptr;
}

bool Menu::SetText(int index, std::string_view text) {
    if (index < 0 || index >= Count()) return false;
    items_[static_cast<std::size_t>(index)].text = text;
    Changed();
    return true;
}

bool Menu::SetTextOf(int id, std::string_view text) {
    MenuItem* item = ItemWithId(id);
    if (item == nullptr) return false;
    // Setting the same text again succeeds without notifying the peer.
    if (item->text != text) {
        item->text = text;
        Changed();
    }
    return true;
}

bool Menu::EnableItem(int id, bool enable) {
    MenuItem* item = ItemWithId(id);
    if (item == nullptr) return false;
    // gray is the opposite of enabled, so equal values mean that the state has to change.
    if (item->gray == enable) {
        item->gray = !enable;
        Changed();
    }
    return true;
}

bool Menu::CheckItem(int id, bool check) {
    MenuItem* item = ItemWithId(id);
    if (item == nullptr) return false;
    // A radio mark counts as a difference even on a checked item, since this call turns it into a
    // plain check.
    if (item->checked != check || item->radio) {
        item->checked = check;
        item->radio = false;
        Changed();
    }
    return true;
}

bool Menu::CheckRadioItem(int first, int last, int id) {
    Menu* menu = MenuHolding(id);
    if (menu == nullptr) return false;
    for (MenuItem& item : menu->items_) {
        // Only the menu that holds id is touched, and both ends of the range belong to it: with
        // 10, 12 and 11, item 11 gets the mark and 10 and 12 lose theirs.
        if (item.separator || item.submenu || item.id < first || item.id > last) continue;
        item.checked = item.id == id;
        item.radio = item.checked;
    }
    Changed();
    return true;
}

// Works by position and so reaches popups, which the id lookup passes over.
bool Menu::SetGrayAt(int index, bool gray) {
    if (index < 0 || index >= Count()) return false;
    items_[static_cast<std::size_t>(index)].gray = gray;
    Changed();
    return true;
}

void Menu::Changed() {
    if (peer_ != nullptr) peer_->MenuChanged(*this);
}

namespace {

void AddItems(Menu& menu, const std::vector<MenuItemTemplate>& items) {
    for (const MenuItemTemplate& item : items) {
        switch (item.type) {
            case MenuItemTemplate::Type::Separator:
                menu.AppendSeparator();
                break;
            case MenuItemTemplate::Type::Popup: {
                auto submenu = std::make_unique<Menu>();
                // The submenu is filled before it is attached, with one recursion per popup level.
                AddItems(*submenu, item.items);
                menu.AppendPopup(item.text, std::move(submenu));
                // The popup was just appended, so it is the last item.
                if (item.gray) menu.SetGrayAt(menu.Count() - 1, true);
                break;
            }
            case MenuItemTemplate::Type::Item:
                menu.AppendItem(item.id, item.text);
                if (item.gray) menu.EnableItem(item.id, false);
                if (item.radio) {
                    // A range of one id sets the mark without clearing it from neighbouring items.
                    // When both are set, radio wins over checked.
                    menu.CheckRadioItem(item.id, item.id, item.id);
                } else if (item.checked) {
                    menu.CheckItem(item.id, true);
                }
                break;
        }
    }
}

}  // namespace

std::unique_ptr<Menu> BuildMenu(const MenuTemplate& menuTemplate) {
    auto menu = std::make_unique<Menu>();
    AddItems(*menu, menuTemplate.items);
    return menu;
}

// Gives null when the resources have no menu with this id.
std::unique_ptr<Menu> LoadMenu(int menuId) {
    const MenuTemplate* menuTemplate = Resources().FindMenu(menuId);
    return menuTemplate ? BuildMenu(*menuTemplate) : nullptr;
}

}  // namespace ui

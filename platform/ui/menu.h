// Menus: menu bars, their popups and popup menus, built from the menu
// resources or by the program. Items are addressed by position or by
// command id; a popup is an item with a submenu.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct MenuTemplate;
struct MenuItemTemplate;
class Menu;

class MenuPeer {
  public:
    virtual ~MenuPeer() = default;
    // Something of the menu (its items, their texts or states) changed.
    virtual void MenuChanged(Menu& menu) = 0;
};

struct MenuItem {
    int id = 0;        // 0 for separators and popups
    std::string text;  // '&' before the mnemonic, '\t' before the key text
    bool separator = false;
    bool gray = false;
    bool checked = false;
    bool radio = false;  // the check is a radio mark
    std::unique_ptr<Menu> submenu;
};

class Menu {
  public:
    Menu() = default;
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // The item at index; a bad index is a programming error.
    const MenuItem& At(int index) const;
    // The submenu at index; null for an item that is not a popup or a bad index.
    Menu* SubMenu(int index) const;

    void AppendItem(int id, std::string_view text);
    void AppendSeparator();
    // Returns the submenu, now owned by this menu.
    Menu& AppendPopup(std::string_view text, std::unique_ptr<Menu> submenu);
    // Inserts before index (Count() appends).
    void InsertItem(int index, int id, std::string_view text);
    Menu& InsertPopup(int index, std::string_view text, std::unique_ptr<Menu> submenu);
    // Deletes the item at index, a popup with its submenu; false for a bad index.
    bool DeleteAt(int index);
    // Takes the submenu at index out of the menu (the item goes too).
    std::unique_ptr<Menu> DetachPopup(int index);
    // A copy of the menu and its submenus.
    std::unique_ptr<Menu> Clone() const;

    // Index of the item with the command id in this menu (not its submenus), -1 when none.
    int IndexOf(int id) const;
    // The menu that holds the command id, searching the submenus; null when none.
    Menu* MenuHolding(int id);
    // Index of the first (or, with fromEnd, the last) item whose text begins
    // with start, ignoring case and the '&' marks of both; -1 when none.
    int FindItemByText(std::string_view start, bool fromEnd = false) const;

    // The states of the items, by index or by command id (the id is searched
    // in the submenus too); the id forms return false when no item has it.
    bool SetText(int index, std::string_view text);
    bool SetTextOf(int id, std::string_view text);
    bool EnableItem(int id, bool enable);
    bool CheckItem(int id, bool check);
    // Puts the radio mark on id and takes it off every other item of first..last.
    bool CheckRadioItem(int first, int last, int id);
    bool SetGrayAt(int index, bool gray);

    void SetPeer(MenuPeer* peer) { peer_ = peer; }
    MenuPeer* Peer() const { return peer_; }

  private:
    MenuItem* ItemWithId(int id);
    void Changed();

    std::vector<MenuItem> items_;
    MenuPeer* peer_ = nullptr;
};

// The menu of the resource with id, null when there is none. For a menu bar
// resource this is the bar; its popups are the submenus.
std::unique_ptr<Menu> LoadMenu(int menuId);
std::unique_ptr<Menu> BuildMenu(const MenuTemplate& menuTemplate);

// The text without '&' marks ("&&" stays one '&') and without the key text after '\t'.
std::string MenuTextWithoutMarks(std::string_view text);

}  // namespace ui

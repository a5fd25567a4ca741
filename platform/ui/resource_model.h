// The program's resources as one model: dialog templates with their layout
// trees, menus, accelerator tables, toolbars, the string table, icons and
// cursors. resource_parser.h reads it from the resources/ folder; both
// backends build their windows from it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ui/standard_ids.h"

namespace ui {

// The kinds of a dialog template's layout nodes: the containers that arrange
// their children (row, column, table of n columns), an empty space, and the controls.
enum class NodeKind {
    Row,
    Column,
    Table,
    Space,
    Static,
    Edit,
    Button,
    Check,
    Radio,
    Group,  // a group box; its children are laid out in a column inside it
    Combo,
    List,
    ListView,
    Picture,
    Grid,
};

const char* NodeKindName(NodeKind kind);
bool IsControlNode(NodeKind kind);

enum class Align { Start, Center, End };
enum class ComboStyle { Simple, DropDown, DropList };
enum class ListStyle { Single, Extended };

struct LayoutNode {
    NodeKind kind = NodeKind::Column;
    int id = IDSTATIC;
    std::string text;
    // The text a script addresses the control by (its own text, or the label before it).
    std::string label;
    int width = 0;               // dialog units; 0 for the natural size
    int height = 0;              // dialog units; 0 for the natural size
    int columns = 0;             // of a table
    Align align = Align::Start;  // of a container's children across its own extent
    bool stretch = false;        // takes the free room of its container's direction
    bool isDefault = false;      // the default push button
    bool disabled = false;
    bool hidden = false;
    bool readOnly = false;
    bool multiline = false;
    bool fileName = false;  // an edit that names a file to open (a file control where there is one)
    bool folderName = false;  // an edit that names a folder (a folder tree where there is one)
    bool browse = false;  // a button that browses for that file (not needed beside a file control)
    bool groupStart = false;  // starts a group of radio buttons
    bool sorted = false;
    bool ownerDrawn = false;
    bool tabColumns = false;  // a list: items are tab-separated fields shown as columns
    ComboStyle combo = ComboStyle::DropDown;
    ListStyle list = ListStyle::Single;
    std::string image;  // the icon of a picture or a button
    int line = 0;       // of the resource file
    std::vector<LayoutNode> children;
};

struct DialogTemplate {
    int id = 0;
    std::string caption;
    bool resizable = false;
    int menuId = 0;      // a menu bar of the dialog; 0 for none
    bool child = false;  // placed inside another dialog (a file chooser's extra controls)
    bool popup = false;  // a window without caption or border (a splash picture)
    LayoutNode root;     // a column
    std::string file;
    int line = 0;
};

struct MenuItemTemplate {
    enum class Type { Item, Separator, Popup } type = Type::Item;
    int id = 0;
    std::string text;  // '&' before the mnemonic, '\t' before the key text
    bool gray = false;
    bool checked = false;
    bool radio = false;
    std::vector<MenuItemTemplate> items;  // of a popup
};

struct MenuTemplate {
    int id = 0;
    std::vector<MenuItemTemplate> items;
};

struct AcceleratorTemplate {
    Key key = Key::None;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    int command = 0;
};

struct AcceleratorTable {
    int id = 0;
    std::vector<AcceleratorTemplate> keys;
};

struct ToolButtonTemplate {
    int command = 0;  // 0 for a separator
    std::string icon;
    bool check = false;
};

struct ToolBarTemplate {
    int id = 0;
    std::vector<ToolButtonTemplate> buttons;
};

// An icon or a cursor: an SVG file of the resources folder.
struct ImageResource {
    std::string name;
    std::string file;  // relative to the resources folder
    int hotX = 0;      // a cursor's hot spot
    int hotY = 0;
    int width = 0;  // a picture's size in pixels; 0: the size its use gives it
    int height = 0;
};

struct ResourceError {
    std::string file;
    int line = 0;
    std::string message;
    // "file:line: message"
    std::string Text() const;
};

// One id of the resources, for the list of ids that scripts address controls by.
struct ResourceId {
    int id = 0;
    std::string kind;   // "dialog", "edit", "button", "menu", "item", "string" ...
    std::string owner;  // "dialog 249", "menu 282", "" for top-level resources
    std::string label;
};

struct ResourceModel {
    std::map<int, DialogTemplate> dialogs;
    std::map<int, MenuTemplate> menus;
    std::map<int, AcceleratorTable> accelerators;
    std::map<int, ToolBarTemplate> toolBars;
    std::map<int, std::string> strings;
    std::map<std::string, ImageResource> icons;
    std::map<std::string, ImageResource> cursors;
    std::string folder;  // where the files were read from
    std::vector<ResourceError> errors;

    const DialogTemplate* FindDialog(int id) const;
    const MenuTemplate* FindMenu(int id) const;
    const AcceleratorTable* FindAccelerators(int id) const;
    const ToolBarTemplate* FindToolBar(int id) const;
    // Null when the table has no such string.
    const std::string* FindString(int id) const;

    // Every id: dialogs and their controls, menus and their items,
    // accelerator tables, toolbars, strings; in that order, each by number.
    std::vector<ResourceId> Ids() const;
};

// A text in double quotes with the escapes of the resource format (\n, \t, \", \\).
std::string QuoteText(const std::string& text);

// One line per id: "ID KIND OWNER "LABEL"" (OWNER "-" for none), for scripts.
std::string FormatResourceIds(const ResourceModel& model);

}  // namespace ui

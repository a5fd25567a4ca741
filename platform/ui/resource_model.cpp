/*
 * Finds resources by number in a ResourceModel and turns the model into a printable list of ids.
 * Ids goes through the maps one after another and lets two recursive helpers descend into dialog
 * trees and menus, with one output vector passed along by reference. FormatResourceIds prints that
 * vector and uses QuoteText for the labels. The model is not changed by this, and lookups return
 * pointers into its maps instead of copies.
 */
#include "platform/ui/resource_model.h"

#include <sstream>

namespace ui {

// The words match those of the resource format's dialog lines, so messages and id lists name a
// node as its file does. The return after the switch covers a value outside the enum.
const char* NodeKindName(NodeKind kind) {
    switch (kind) {
        case NodeKind::Row:
            return "row";
        case NodeKind::Column:
            return "column";
        case NodeKind::Table:
            return "table";
        case NodeKind::Space:
            return "space";
        case NodeKind::Static:
            return "static";
        case NodeKind::Edit:
            return "edit";
        case NodeKind::Button:
            return "button";
        case NodeKind::Check:
            return "check";
        case NodeKind::Radio:
            return "radio";
        case NodeKind::Group:
            return "group";
        case NodeKind::Combo:
            return "combo";
        case NodeKind::List:
            return "list";
        case NodeKind::ListView:
            return "listview";
        case NodeKind::Picture:
            return "picture";
        case NodeKind::Grid:
            return "grid";
    }
    return "node";
}

// A group box counts as a control although it holds children, because it has an id and a text of
// its own.
bool IsControlNode(NodeKind kind) {
    return kind != NodeKind::Row && kind != NodeKind::Column && kind != NodeKind::Table &&
           kind != NodeKind::Space;
}

std::string ResourceError::Text() const {
    return file + ":" + std::to_string(line) + ": " + message;
}

namespace {

// The result points at the map's own element, so it is valid as long as that element stays in the
// map; null means the id is absent.
template <typename Map>
const typename Map::mapped_type* Find(const Map& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

void ControlIds(const LayoutNode& node, const std::string& owner, std::vector<ResourceId>& out) {
    // Controls with IDSTATIC cannot be told apart by id and are left out. Containers add no entry
    // either, but the recursion still reaches their children.
    if (IsControlNode(node.kind) && node.id != IDSTATIC) {
        out.push_back(ResourceId{node.id, NodeKindName(node.kind), owner, node.label});
    }
    for (const LayoutNode& child : node.children) ControlIds(child, owner, out);
}

void MenuIds(const std::vector<MenuItemTemplate>& items, const std::string& owner,
             std::vector<ResourceId>& out) {
    for (const MenuItemTemplate& item : items) {
        if (item.type == MenuItemTemplate::Type::Item) {
            out.push_back(ResourceId{item.id, "item", owner, item.text});
        }
        // Stands outside the test above: a popup adds no entry itself, yet its items are listed
        // under the same menu at whatever depth.
        MenuIds(item.items, owner, out);
    }
}

}  // namespace

// Goes through the text once, so a backslash added for an escape is not escaped again. A line
// break becomes the two characters \n, which keeps a label on one line.
std::string QuoteText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += c;
                break;
        }
    }
    return out + "\"";
}

const DialogTemplate* ResourceModel::FindDialog(int id) const { return Find(dialogs, id); }
const MenuTemplate* ResourceModel::FindMenu(int id) const { return Find(menus, id); }
const AcceleratorTable* ResourceModel::FindAccelerators(int id) const {
    return Find(accelerators, id);
}
const ToolBarTemplate* ResourceModel::FindToolBar(int id) const { return Find(toolBars, id); }
const std::string* ResourceModel::FindString(int id) const { return Find(strings, id); }

// The numbers ascend within a kind because std::map iterates in key order; controls and items keep
// their template's order. Icons and cursors are keyed by name, so they have no number to list.
std::vector<ResourceId> ResourceModel::Ids() const {
    std::vector<ResourceId> out;
    for (const auto& [id, dialog] : dialogs) {
        out.push_back(ResourceId{id, "dialog", "", dialog.caption});
        ControlIds(dialog.root, "dialog " + std::to_string(id), out);
    }
    for (const auto& [id, menu] : menus) {
        out.push_back(ResourceId{id, "menu", "", ""});
        MenuIds(menu.items, "menu " + std::to_string(id), out);
    }
    for (const auto& [id, table] : accelerators) {
        out.push_back(ResourceId{id, "accelerators", "", ""});
    }
    for (const auto& [id, bar] : toolBars) {
        out.push_back(ResourceId{id, "toolbar", "", ""});
        for (const ToolButtonTemplate& button : bar.buttons) {
            if (button.command != 0) {
                out.push_back(ResourceId{button.command, "button", "toolbar " + std::to_string(id),
                                         button.icon});
            }
        }
    }
    for (const auto& [id, text] : strings) out.push_back(ResourceId{id, "string", "", text});
    return out;
}

std::string FormatResourceIds(const ResourceModel& model) {
    std::ostringstream out;
    for (const ResourceId& id : model.Ids()) {
        // Edit 1001 labelled Name: in dialog 249 gives 1001 edit dialog 249 "Name:", so an owner,
        // where there is one, takes two words.
        out << id.id << ' ' << id.kind << ' ' << (id.owner.empty() ? "-" : id.owner) << ' '
            << QuoteText(id.label) << '\n';
    }
    return out.str();
}

}  // namespace ui

// The resource format: what good files give, where bad files fail.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "platform/ui/resources.h"
#include "tests/platform/temp_folder.h"

namespace {

// Feeds resource text to the parser and checks the model it fills, the errors it lists and the id
// list made from it. Parse handles text held in the test, under the file name test.res, and
// returns the model even when it has errors, so each test looks at the errors itself. Other tests
// read whole folders through LoadResources, first a temporary one and then the shipped resources.
// MnemonicOf and ExpectOwnKeys serve the last test, which walks the main menu for key letters used
// twice in one popup.
ui::ResourceModel Parse(const std::string& text) {
    ui::ResourceModel model;
    ui::ParseResources(text, "test.res", model);
    return model;
}

// The letter after the first single '&' of a menu text, lower case; 0 when none.
char MnemonicOf(const std::string& text) {
    // Stopping one character early keeps text[i + 1] inside the text; an empty text or a lone '&'
    // at the end thus gives 0.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            // Steps over the second '&' of a pair, or it would be taken for a mark. In "Fish &&
            // &Chips" the pair at 5 and 6 is passed and the mark at 8 gives 'c'.
            ++i;
            continue;
        }
        // tolower is undefined for negative values, which a plain char may hold for bytes above
        // 127; hence the cast to unsigned char first.
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// Items of one popup that share a key letter: the toolkit then only moves
// between them, so the keyboard cannot open any of them with that letter.
void ExpectOwnKeys(const std::vector<ui::MenuItemTemplate>& items, const std::string& where) {
    // Each call has its own map, so the same letter may serve again in another popup.
    std::map<char, std::string> taken;
    for (const ui::MenuItemTemplate& item : items) {
        if (item.type == ui::MenuItemTemplate::Type::Separator) continue;
        const char key = MnemonicOf(item.text);
        if (key != 0) {
            // emplace leaves an existing entry alone and returns it, so on a clash the message can
            // name the first holder of the letter beside the second.
            const auto [it, fresh] = taken.emplace(key, item.text);
            EXPECT_TRUE(fresh) << where << ": \"" << item.text << "\" and \"" << it->second
                               << "\" share the key '" << key << "'";
        }
        // The popup's own letter has already been counted among its neighbours; its items are then
        // checked as a level of their own, with the path extended for the message.
        if (item.type == ui::MenuItemTemplate::Type::Popup)
            ExpectOwnKeys(item.items, where + " > " + item.text);
    }
}

TEST(ResourceParserTest, ADialogTemplateWithItsLayoutTree) {
    const ui::ResourceModel model = Parse(
        "# a comment\n"
        "dialog 449 \"Point\" resizable\n"
        "  table 2\n"
        "    static 1010 \"X:\"\n"
        "    edit 1011 width 80\n"
        "  group - \"Method\"\r\n"
        "    radio 1020 \"&One\" group\n"
        "    radio 1021 \"T&wo \\\"2\\\"\"\n"
        "  row align end\n"
        "    button IDOK \"OK\" default\n"
        "    button IDCANCEL \"Cancel\"\n");
    // The text after << is evaluated just when the check fails, so errors[0] is not touched while
    // the list is empty.
    ASSERT_TRUE(model.errors.empty()) << model.errors[0].Text();
    const ui::DialogTemplate* dialog = model.FindDialog(449);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, "Point");
    EXPECT_TRUE(dialog->resizable);
    EXPECT_EQ(dialog->line, 2);
    // Indentation makes the tree: table, group and row stand at the same depth under the dialog,
    // and the deeper lines belong to them.
    ASSERT_EQ(dialog->root.children.size(), 3u);
    const ui::LayoutNode& table = dialog->root.children[0];
    EXPECT_EQ(table.kind, ui::NodeKind::Table);
    EXPECT_EQ(table.columns, 2);
    ASSERT_EQ(table.children.size(), 2u);
    EXPECT_EQ(table.children[1].kind, ui::NodeKind::Edit);
    EXPECT_EQ(table.children[1].id, 1011);
    EXPECT_EQ(table.children[1].width, 80);
    // An edit is addressed by the label before it.
    EXPECT_EQ(table.children[1].label, "X:");
    const ui::LayoutNode& group = dialog->root.children[1];
    // The group's line ends with a carriage return before its newline, and it must read like the
    // others.
    EXPECT_EQ(group.kind, ui::NodeKind::Group);
    // A "-" in place of the id gives IDSTATIC.
    EXPECT_EQ(group.id, ui::IDSTATIC);
    ASSERT_EQ(group.children.size(), 2u);
    EXPECT_TRUE(group.children[0].groupStart);
    // The escaped quotes are resolved by the parser, while the '&' stays in the text for the
    // control.
    EXPECT_EQ(group.children[1].text, "T&wo \"2\"");
    const ui::LayoutNode& buttons = dialog->root.children[2];
    EXPECT_EQ(buttons.align, ui::Align::End);
    // A button may give its id by name; IDOK and IDCANCEL become their numbers.
    EXPECT_EQ(buttons.children[0].id, ui::IDOK);
    EXPECT_TRUE(buttons.children[0].isDefault);
    EXPECT_EQ(buttons.children[1].id, ui::IDCANCEL);
}

TEST(ResourceParserTest, MenusKeysToolbarsStringsAndImages) {
    const ui::ResourceModel model = Parse(
        "menu 282\n"
        "  popup \"&Shape\"\n"
        "    item 32953 \"Round (&C)\\tC\" checked\n"
        "    separator\n"
        "    popup \"More\"\n"
        "      item 32954 \"&Square\" gray radio\n"
        "accelerators 128\n"
        "  key Ctrl+Shift+O 57601\n"
        "  key F5 32800\n"
        "  key Del 33005\n"
        "toolbar 128\n"
        "  button 57601 icon open\n"
        "  separator\n"
        "  button 32800 icon grid check\n"
        "string 61700 \"Enter a number.\\nTip\"\n"
        "icon open \"icons/open.svg\"\n"
        "cursor cross \"cursors/cross.svg\" hotspot 8 9\n");
    ASSERT_TRUE(model.errors.empty()) << model.errors[0].Text();
    const ui::MenuTemplate* menu = model.FindMenu(282);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 1u);
    const ui::MenuItemTemplate& shape = menu->items[0];
    EXPECT_EQ(shape.type, ui::MenuItemTemplate::Type::Popup);
    ASSERT_EQ(shape.items.size(), 3u);
    // The file holds a backslash and a t here, and the parser turns them into a real tab.
    EXPECT_EQ(shape.items[0].text, "Round (&C)\tC");
    EXPECT_TRUE(shape.items[0].checked);
    EXPECT_EQ(shape.items[1].type, ui::MenuItemTemplate::Type::Separator);
    // The separator takes a place of its own, so the inner popup is at index 2.
    ASSERT_EQ(shape.items[2].items.size(), 1u);
    EXPECT_TRUE(shape.items[2].items[0].gray);
    EXPECT_TRUE(shape.items[2].items[0].radio);

    const ui::AcceleratorTable* keys = model.FindAccelerators(128);
    ASSERT_NE(keys, nullptr);
    ASSERT_EQ(keys->keys.size(), 3u);
    EXPECT_EQ(keys->keys[0].key, ui::LetterKey('O'));
    EXPECT_TRUE(keys->keys[0].ctrl && keys->keys[0].shift && !keys->keys[0].alt);
    EXPECT_EQ(keys->keys[0].command, 57601);
    // F5 is reached as F1 plus 4, which relies on the function keys having consecutive values in
    // ui::Key.
    EXPECT_EQ(keys->keys[1].key, static_cast<ui::Key>(static_cast<int>(ui::Key::F1) + 4));
    EXPECT_EQ(keys->keys[2].key, ui::Key::Delete);

    const ui::ToolBarTemplate* bar = model.FindToolBar(128);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->buttons.size(), 3u);
    // A toolbar separator is kept among the buttons with command 0, so the grid button comes
    // third.
    EXPECT_EQ(bar->buttons[1].command, 0);
    EXPECT_TRUE(bar->buttons[2].check);
    EXPECT_EQ(bar->buttons[2].icon, "grid");

    // FindString returns a pointer, so it is checked before the next line reads through it.
    ASSERT_NE(model.FindString(61700), nullptr);
    EXPECT_EQ(*model.FindString(61700), "Enter a number.\nTip");
    EXPECT_EQ(model.icons.at("open").file, "icons/open.svg");
    EXPECT_EQ(model.cursors.at("cross").hotX, 8);
    EXPECT_EQ(model.cursors.at("cross").hotY, 9);
}

// One faulty text, with the line, counted from 1, on which its first error must be reported.
struct BadCase {
    const char* text;
    int line;
    const char* message;  // a part of the error's message
};

TEST(ResourceParserTest, BadFilesReportTheirLine) {
    const BadCase cases[] = {
        {"dialogue 1 \"\"\n", 1, "unknown resource \"dialogue\""},
        {"dialog 1\n", 1, "missing the caption of dialog 1"},
        {"dialog x \"\"\n", 1, "bad id \"x\" of dialog"},
        {"dialog 70000 \"\"\n", 1, "bad id \"70000\""},
        {"dialog 1 \"open\n", 1, "text without its closing quote"},
        {"dialog 1 \"a\\qb\"\n", 1, "unknown escape \\q"},
        {"dialog 1 \"\"\n  edit 5\n  edit 5\n", 3, "control id 5 is used twice in dialog 1"},
        {"dialog 1 \"\"\n  edit 5\n    edit 6\n", 3, "a edit holds no lines"},
        {"dialog 1 \"\"\n  table 0\n", 2, "a table needs at least one column"},
        {"dialog 1 \"\"\n  table\n", 2, "missing or bad number after table"},
        {"dialog 1 \"\"\n  button 1\n", 2, "missing the text of button"},
        {"dialog 1 \"\"\n  edit 1 colour red\n", 2, "unknown option \"colour\" of edit"},
        {"dialog 1 \"\"\n  edit 1 columns\n", 2, "unknown option \"columns\" of edit"},
        {"dialog 1 \"\"\n  edit 1 browse\n", 2, "unknown option \"browse\" of edit"},
        {"dialog 1 \"\"\n  button 1 \"a\" file\n", 2, "unknown option \"file\" of button"},
        {"dialog 1 \"\"\n  edit 1 width\n", 2, "missing or bad number after width"},
        {"dialog 1 \"\"\n  row align top\n", 2, "align takes start, center or end"},
        {"dialog 1 \"\"\n  slider 3\n", 2, "unknown dialog line \"slider\""},
        {"dialog 1 \"\"\n\tedit 3\n", 2, "indent with spaces, not tabs"},
        {"dialog 1 \"\"\ndialog 1 \"\"\n", 2, "dialog 1 is defined twice (first at test.res:1)"},
        {"  edit 3\n", 1, "a resource starts at the start of its line"},
        {"menu 2\n  item 5\n", 2, "missing the text of item 5"},
        {"menu 2\n  item 5 \"a\"\n    item 6 \"b\"\n", 3, "only a popup holds items"},
        {"menu 2\n  entry 5 \"a\"\n", 2, "unknown menu line \"entry\""},
        {"menu 2\n  item 5 \"a\" bold\n", 2, "unknown option \"bold\" of a menu item"},
        {"accelerators 1\n  key Hyper+A 5\n", 2, "unknown key modifier \"Hyper\""},
        {"accelerators 1\n  key F13 5\n", 2, "unknown key \"F13\""},
        {"accelerators 1\n  key A\n", 2, "an accelerator line is: key KEY COMMAND"},
        {"toolbar 1\n  knob 5\n", 2, "a toolbar line is"},
        {"string 5\n", 1, "a string line is: string ID \"TEXT\""},
        {"string 5 \"a\"\nstring 5 \"b\"\n", 2, "string 5 is defined twice"},
        {"icon open\n", 1, "an icon line is"},
        {"string 5 \"a\"\n  more\n", 2, "a string holds no lines"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        const ui::ResourceModel model = Parse(c.text);
        // The checks below read errors[0], so an empty list has to end the test here. Further
        // errors in the same text are not looked at.
        ASSERT_FALSE(model.errors.empty());
        EXPECT_EQ(model.errors[0].file, "test.res");
        EXPECT_EQ(model.errors[0].line, c.line);
        // A search inside the message lets a case give just the telling part of it.
        EXPECT_NE(model.errors[0].message.find(c.message), std::string::npos)
            << model.errors[0].message;
    }
}

TEST(ResourceParserTest, AFolderIsReadFileByFileWithTheFileNamesInTheErrors) {
    testsupport::TempFolder folder;
    folder.Write("a.res", "string 1 \"one\"\n");
    folder.Write("sub/b.res", "string 2 \"two\"\nstring 1 \"again\"\n");
    // Read as a resource, this text would add an error of its own; the count of 1 below shows that
    // the .txt file is passed over.
    folder.Write("notes.txt", "not a resource\n");
    const ui::ResourceModel model = ui::LoadResources(folder.Path());
    ASSERT_EQ(model.errors.size(), 1u);
    // The name is relative to the folder, and the clash falls on sub/b.res because a.res was read
    // before it.
    EXPECT_EQ(model.errors[0].Text(), "sub/b.res:2: string 1 is defined twice");
    // An error does not cost the file its good lines: string 2 stands just before the faulty one
    // and is kept.
    EXPECT_EQ(*model.FindString(2), "two");
}

TEST(ResourceParserTest, TheListOfIdsNamesKindOwnerAndLabel) {
    const ui::ResourceModel model = Parse(
        "dialog 449 \"\"\n"
        "  static 1010 \"X:\"\n"
        "  edit 1011\n"
        "  button IDOK \"OK\"\n"
        "menu 282\n"
        "  popup \"&Shape\"\n"
        "    item 32953 \"Round (&C)\"\n"
        "string 61700 \"Enter a number.\"\n");
    ASSERT_TRUE(model.errors.empty());
    // A line gives the id, the kind, the owner or "-" for none, and the text. The edit has no text
    // and shows the label before it, IDOK appears as 1, and the popup, having no id, gets no line
    // while its item is listed under menu 282.
    EXPECT_EQ(ui::FormatResourceIds(model),
              "449 dialog - \"\"\n"
              "1010 static dialog 449 \"X:\"\n"
              "1011 edit dialog 449 \"X:\"\n"
              "1 button dialog 449 \"OK\"\n"
              "282 menu - \"\"\n"
              "32953 item menu 282 \"Round (&C)\"\n"
              "61700 string - \"Enter a number.\"\n");
}

TEST(ResourceParserTest, TheShippedResourcesReadWithoutErrors) {
    const ui::ResourceModel model =
        ui::LoadResources(std::string(ORBISECT_SOURCE_DIR) + "/resources");
    // Reports every error in one run instead of stopping at the first.
    for (const ui::ResourceError& error : model.errors) ADD_FAILURE() << error.Text();
    // The data folder of the build holds the same copy.
    ui::ResetResources();
    // The two sets are compared through their id lists, that is by id, kind, owner and label.
    EXPECT_EQ(ui::FormatResourceIds(ui::Resources()), ui::FormatResourceIds(model));
    for (int id : {249, 449, 342, 280}) EXPECT_NE(model.FindDialog(id), nullptr) << id;
}

TEST(ResourceParserTest, EveryPopupOfTheMainMenuGivesEachItemItsOwnKey) {
    const ui::ResourceModel model =
        ui::LoadResources(std::string(ORBISECT_SOURCE_DIR) + "/resources");
    const ui::MenuTemplate* bar = model.FindMenu(128);
    // A missing menu must end the test here, as the next line reads through the pointer.
    ASSERT_NE(bar, nullptr);
    // The titles on the bar are checked against each other first, then the items of each popup in
    // turn.
    ExpectOwnKeys(bar->items, "menu bar");
    // A doubled '&' is a plain '&', not a key.
    EXPECT_EQ(MnemonicOf("Fish && &Chips"), 'c');
    // A text without a mark gives 0, the value ExpectOwnKeys passes over, so several such items do
    // not clash.
    EXPECT_EQ(MnemonicOf("No key"), 0);
}

}  // namespace

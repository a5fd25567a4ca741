// Ids every dialog and message box shares, the notifications a control sends
// to its dialog, and the key codes of keyboard events.
#pragma once

namespace ui {

// Button ids of dialogs and message boxes; a dialog's DoModal returns one of
// them (or the id of another button that ended it).
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
// The id of controls that nothing addresses (labels, group boxes).
inline constexpr int IDSTATIC = -1;

// What a control reports to its dialog's OnCommand.
enum class Notify {
    Clicked,        // a button was pressed (also menu commands and accelerators)
    DoubleClicked,  // a list box item or a button was double-clicked
    Change,         // the text of an edit or of a combo box's edit part changed
    SelChange,      // the selection of a list or combo box changed
    SelEndOk,       // a combo box's list closed on a choice
    SelEndCancel,   // a combo box's list closed without a choice
    DropDown,       // a combo box's list opens
    CloseUp,        // a combo box's list closed
    SetFocus,       // the control received the focus
    KillFocus,      // the control lost the focus
    ColumnClick,    // a list view's column heading was clicked
    ItemChanged,    // a list view row's state changed
    CellChanged,    // a grid cell was edited
    ContextMenu,    // a grid was right-clicked
};

const char* NotifyName(Notify code);

// Key codes of keyboard events and of the key state.
enum class Key : int {
    None = 0,
    LButton = 0x01,  // mouse buttons, as the event loop's pre-dispatch hook sees their presses
    RButton = 0x02,
    Cancel = 0x03,  // Ctrl+Break
    MButton = 0x04,
    Back = 0x08,
    Tab = 0x09,
    Return = 0x0D,
    Shift = 0x10,
    Control = 0x11,
    Alt = 0x12,
    Escape = 0x1B,
    Space = 0x20,
    PageUp = 0x21,
    PageDown = 0x22,
    End = 0x23,
    Home = 0x24,
    Left = 0x25,
    Up = 0x26,
    Right = 0x27,
    Down = 0x28,
    Insert = 0x2D,
    Delete = 0x2E,
    // '0'..'9' and 'A'..'Z' are their ASCII codes.
    F1 = 0x70,
    F12 = 0x7B,
    Add = 0x6B,       // keypad +
    Subtract = 0x6D,  // keypad -
    OemPlus = 0xBB,   // the '=' and '+' key of the main keyboard
    OemMinus = 0xBD,  // the '-' key of the main keyboard
};

constexpr Key LetterKey(char upper) { return static_cast<Key>(upper); }

}  // namespace ui

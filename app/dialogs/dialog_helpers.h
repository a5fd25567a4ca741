// Small services on the controls of a dialog: disabling or destroying a
// list of them, and filling and searching combo boxes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ComboBox;
class Window;
}  // namespace ui

namespace app {

// The window's text (a template text with "%s" placeholders) with each "%s"
// replaced by the next value, in order; "%%" stands for '%'. Placeholders
// without a value are left out. Values are never read as formats.
void FormatWindowText(ui::Window& window, std::initializer_list<std::string> values);
// The same for the dialog's control with id.
void FormatDlgItemText(ui::Window& dialog, int id, std::initializer_list<std::string> values);

// Disables each listed control of the dialog (ids the dialog lacks are skipped).
void DisableDlgItems(ui::Window& dialog, std::initializer_list<int> ids);
// Destroys each listed control of the dialog.
void DestroyDlgItems(ui::Window& dialog, std::initializer_list<int> ids);

// When the combo box holds no item, adds the texts of the null-terminated
// list in order; then selects item selection (-1 clears the selection).
void FillComboFromList(ui::ComboBox& combo, const char* const* items, int selection);

// The item the combo box's text names: the selected item when the text is
// its text; else the first item, searched from the second one on and
// wrapping round, whose text equals the text, then whose text begins with it
// (case ignored both times); -1 when none.
int FindComboTextIndex(const ui::ComboBox& combo);

// The integer a typed text begins with, after blanks and one sign; nothing
// when it begins with no digit. A number beyond 64 bits saturates.
std::optional<std::int64_t> LeadingInteger(std::string_view text);

}  // namespace app

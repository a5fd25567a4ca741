/*
 * Helpers that dialogs call on their windows and on typed text; they hold no state of their own.
 * Those that take control ids look each one up and skip an id that the dialog lacks, so one id
 * list can serve templates that differ in their controls.
 */
#include "app/dialogs/dialog_helpers.h"

#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace app {

// One pass over the text builds the result separately. "%s of %s, 100%%" with "3" and "7" becomes
// "3 of 7, 100%". Values are appended without being scanned, so a "%s" inside a value stays as it
// is. The window then holds the finished text, so a second call finds no placeholders left to
// fill.
void FormatWindowText(ui::Window& window, std::initializer_list<std::string> values) {
    const std::string& format = window.GetText();
    std::string text;
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == '%') {
                text += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == 's') {
                if (next != values.end()) text += *next++;
                ++i;
                continue;
            }
        }
        // A '%' at the very end, or before a character other than '%' and 's', is copied
        // unchanged.
        text += format[i];
    }
    window.SetText(text);
}

void FormatDlgItemText(ui::Window& dialog, int id, std::initializer_list<std::string> values) {
    if (ui::Window* item = dialog.FindChild(id)) FormatWindowText(*item, values);
}

void DisableDlgItems(ui::Window& dialog, std::initializer_list<int> ids) {
    for (int id : ids) {
        if (ui::Window* item = dialog.FindChild(id)) item->Enable(false);
    }
}

void DestroyDlgItems(ui::Window& dialog, std::initializer_list<int> ids) {
    for (int id : ids) {
        if (ui::Window* item = dialog.FindChild(id)) item->Parent()->DestroyChild(*item);
    }
}

void FillComboFromList(ui::ComboBox& combo, const char* const* items, int selection) {
    // Items already present are kept without comparing them to the list, so repeated calls only
    // move the selection.
    if (combo.Count() == 0) {
        for (const char* const* item = items; *item != nullptr; ++item) combo.AddString(*item);
    }
    combo.SetCurSel(selection);
}

int FindComboTextIndex(const ui::ComboBox& combo) {
    const std::string& text = combo.GetText();
    // An item chosen from the list is kept even when a later item begins with
    // its text ("2" before "20"); so is an exact name typed in the edit field.
    const int selected = combo.GetCurSel();
    if (selected >= 0 && combo.TextAt(selected) == text) return selected;
    // An exact match anywhere wins over a prefix match, so typing "2" does not land on "20" while
    // an item "2" exists.
    const int exact = combo.FindExact(0, text);
    if (exact >= 0) return exact;
    return combo.FindPrefix(0, text);
}

std::optional<std::int64_t> LeadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // A digit must follow the sign directly: "- 5" gives nothing, while " -7x" gives -7, since
    // reading stops at the first other character.
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    constexpr std::int64_t kLimit = INT64_MAX / 10;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value > kLimit ? INT64_MAX : value * 10 + (text[i] - '0');
        if (value < 0) value = INT64_MAX;
    }
    return negative ? -value : value;
}

}  // namespace app

/*
 * Moves values between a dialog's controls and the program's variables, in the direction IsSaving
 * gives, and checks them on the way back. Each Ddx function records its control's id as the one to
 * blame before it touches the control. The Ddv checks take no id and blame whichever control was
 * prepared last, so each belongs right after the Ddx call for its value. Failures end in
 * DataExchange::Fail, which shows the message and throws, so no later step of the exchange runs.
 */
#include "platform/ui/data_exchange.h"

#include "platform/core/numbers.h"
#include "platform/ui/backend.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"

namespace ui {

namespace {

// A text of the string table; a missing one shows its id rather than nothing.
std::string ProgramText(int id) {
    std::string text = LoadString(id);
    return text.empty() ? "string " + std::to_string(id) : text;
}

// Strips spaces and tabs only; a text of nothing else becomes empty. The result is a view into the
// caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// %1 and %2 of a string-table text replaced by the two values.
std::string WithValues(std::string text, const std::string& first, const std::string& second) {
    // The search resumes behind each inserted value, so a '%' inside a value is never expanded.
    // "%1 to %2" with 1 and 10 becomes "1 to 10"; a '%' before any other character stays, and one
    // at the very end stops the loop.
    for (std::size_t at = text.find('%'); at != std::string::npos && at + 1 < text.size();
         at = text.find('%', at)) {
        const char n = text[at + 1];
        if (n == '1' || n == '2') {
            const std::string& value = n == '1' ? first : second;
            text.replace(at, 2, value);
            at += value.size();
        } else {
            at += 2;
        }
    }
    return text;
}

Window& Prepared(DataExchange& dx, int id) {
    dx.PrepareControl(id);
    return dx.GetDialog().Item(id);
}

}  // namespace

void DataExchange::Fail(const std::string& message) {
    MessageBoxRequest box;
    box.text = message;
    box.icon = BoxIcon::Stop;
    box.buttons = BoxButtons::Ok;
    box.owner = &dialog_;
    GetBackend().ShowMessageBox(box);
    throw DataExchangeFailure(lastControl_);
}

void FailExchange(DataExchange& dx, int controlId, const std::string& message) {
    dx.PrepareControl(controlId);
    dx.Fail(message);
}

void DdxText(DataExchange& dx, int id, std::string& value) {
    Window& control = Prepared(dx, id);
    if (dx.IsSaving()) {
        value = control.GetText();
    } else {
        control.SetText(value);
    }
}

void DdxText(DataExchange& dx, int id, int& value) {
    Window& control = Prepared(dx, id);
    if (!dx.IsSaving()) {
        control.SetText(std::to_string(value));
        return;
    }
    // Parsed into a local: Fail does not return, so a refused text leaves value as it was.
    std::int32_t parsed = 0;
    if (!platform::ParseInt(Trimmed(control.GetText()), parsed))
        dx.Fail(ProgramText(kNotAnIntegerText));
    value = parsed;
}

void DdxText(DataExchange& dx, int id, double& value) {
    Window& control = Prepared(dx, id);
    if (!dx.IsSaving()) {
        control.SetText(platform::FormatGeneral(value, 15));
        return;
    }
    double parsed = 0;
    if (!platform::ParseDouble(Trimmed(control.GetText()), parsed))
        dx.Fail(ProgramText(kNotANumberText));
    value = parsed;
}

void DdxCheck(DataExchange& dx, int id, int& value) {
    dx.PrepareControl(id);
    Button& button = dx.GetDialog().ButtonItem(id);
    if (dx.IsSaving()) {
        value = button.GetCheck();
    } else {
        button.SetCheck(value);
    }
}

void DdxCheck(DataExchange& dx, int id, bool& value) {
    int check = value ? 1 : 0;
    DdxCheck(dx, id, check);
    value = check != 0;
}

void DdxRadio(DataExchange& dx, int firstId, int& value) {
    dx.PrepareControl(firstId);
    const std::vector<Button*> group = dx.GetDialog().RadioGroup(firstId);
    if (dx.IsSaving()) {
        // The result is a position in the group, not a control id: the third button checked gives
        // 2. With none checked the -1 stays.
        value = -1;
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (group[i]->GetCheck() != 0) value = static_cast<int>(i);
        }
        return;
    }
    // An index outside the group, such as -1, unchecks every button.
    for (std::size_t i = 0; i < group.size(); ++i) group[i]->SetCheck(static_cast<int>(i) == value);
}

void DdxCBIndex(DataExchange& dx, int id, int& index) {
    dx.PrepareControl(id);
    ComboBox& combo = dx.GetDialog().ComboItem(id);
    if (dx.IsSaving()) {
        index = combo.GetCurSel();
    } else {
        combo.SetCurSel(index);
    }
}

void DdxLBIndex(DataExchange& dx, int id, int& index) {
    dx.PrepareControl(id);
    ListBox& list = dx.GetDialog().ListItem(id);
    if (dx.IsSaving()) {
        // An extended list gives its caret item if that is selected, else -1, so other selected
        // items are not carried.
        index = list.GetCurSel();
    } else {
        list.SetCurSel(index);
    }
}

void DdxCBString(DataExchange& dx, int id, std::string& value) {
    dx.PrepareControl(id);
    ComboBox& combo = dx.GetDialog().ComboItem(id);
    if (dx.IsSaving()) {
        value = combo.GetText();
        return;
    }
    // The first match wins, even over a later exact one: "10" selects "100" if that comes first. A
    // drop list without a match keeps its selection.
    const int found = combo.FindPrefix(-1, value);
    if (found >= 0) {
        combo.SetCurSel(found);
    } else if (combo.GetComboKind() != ComboKind::DropList) {
        // Clearing the selection also clears the edit part, so it has to come before SetText.
        combo.SetCurSel(-1);
        combo.SetText(value);
    }
}

void DdvMinMaxInt(DataExchange& dx, int value, int min, int max) {
    if (!dx.IsSaving() || (value >= min && value <= max)) return;
    dx.Fail(WithValues(ProgramText(kIntegerRangeText), std::to_string(min), std::to_string(max)));
}

void DdvMinMaxDouble(DataExchange& dx, double value, double min, double max) {
    // Both limits are allowed. A NaN fails both comparisons and is therefore refused when saving.
    if (!dx.IsSaving() || (value >= min && value <= max)) return;
    dx.Fail(WithValues(ProgramText(kNumberRangeText), platform::FormatGeneral(min, 15),
                       platform::FormatGeneral(max, 15)));
}

}  // namespace ui

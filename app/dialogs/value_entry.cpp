/*
 * Runs the shared course of the one-number dialogs. The base class shows the number, and its OnOK
 * calls UpdateData, which reaches the derived DoDataExchange for conversion and checks, and then
 * Store, which writes the caller's variable. Each derived class keeps a pointer to that variable,
 * so it must outlive the dialog.
 */
#include "app/dialogs/value_entry.h"

#include "engine/core/numeric.h"
#include "engine/core/units.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

constexpr const char* kValueFormat = "%.10g is not a valid value";

}  // namespace

// Only the caption pointer is kept, so its text must stay valid until OnInitDialog has used it.
CValueEntry::CValueEntry(const char* caption, double shown)
    : ui::Dialog(kValueEntryTemplate, nullptr), value(shown), caption(caption) {}

bool CValueEntry::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    SetText(caption != nullptr ? caption : "");
    ui::Edit& edit = EditItem(kValueEdit);
    edit.SetFocus();
    edit.SelectAll();
    // False reports that the focus is already set, as in Win32 dialogs; true would ask for the
    // default focus.
    return false;
}

void CValueEntry::DoDataExchange(ui::DataExchange& dx) { ui::DdxText(dx, kValueEdit, value); }

void CValueEntry::OnOK() {
    if (!UpdateData(true)) return;
    Store();
    EndDialog(ui::IDOK);
}

CIntegerEntry::CIntegerEntry(const char* caption, int* target, int min, int max)
    : CValueEntry(caption, *target), target_(target), min_(min), max_(max) {}

void CIntegerEntry::DoDataExchange(ui::DataExchange& dx) {
    CValueEntry::DoDataExchange(dx);
    if (!dx.IsSaving()) return;
    // Beyond 32 bits the rounding saturates, which the range refuses.
    integer_ = engine::RoundToInt32(value);
    ui::DdvMinMaxInt(dx, integer_, min_, max_);
}

CRealEntry::CRealEntry(const char* caption, double* target, UserValueTest validator,
                       const char* rangeText)
    : CValueEntry(caption, *target),
      target_(target),
      validator_(validator),
      rangeText_(rangeText) {}

void CRealEntry::DoDataExchange(ui::DataExchange& dx) {
    CValueEntry::DoDataExchange(dx);
    // A null validator accepts any number.
    const bool ok = validator_ == nullptr || validator_(value);
    DdvCheckValue(dx, kValueEdit, value, ok, kValueFormat, rangeText_);
}

CDistanceEntry::CDistanceEntry(const char* caption, int* target, InternalValueTest validator)
    : CValueEntry(caption, engine::InternalToUser(*target)),
      target_(target),
      validator_(validator) {}

// Delegates with the coordinate check, then fills messageFormat, which the other constructor
// leaves empty for its caller.
CDistanceEntry::CDistanceEntry(const char* caption, int* target)
    : CDistanceEntry(caption, target, IsCoordinateValue) {
    FormatCoordinateLimit(messageFormat);
}

void CDistanceEntry::DoDataExchange(ui::DataExchange& dx) {
    CValueEntry::DoDataExchange(dx);
    if (!dx.IsSaving()) return;
    const std::optional<std::int32_t> internal = UserValueToInternal(value);
    // The has_value test comes first, so the validator never receives an empty result.
    const bool ok = internal.has_value() && validator_(*internal);
    DdvCheckValue(dx, kValueEdit, value, ok, messageFormat.c_str(), nullptr);
    // This dereference relies on DdvCheckValue not returning when ok is false.
    internal_ = *internal;
}

CDimensionEntry::CDimensionEntry(const char* caption, int* target)
    : CValueEntry(caption, engine::InternalToUser(*target)), target_(target) {}

void CDimensionEntry::DoDataExchange(ui::DataExchange& dx) {
    CValueEntry::DoDataExchange(dx);
    DdvDimension(dx, kValueEdit, value);
}

// Converts again without a test, relying on DdvDimension having passed this same value.
void CDimensionEntry::Store() { *target_ = *UserValueToInternal(value); }

bool AskDimension(const char* caption, int* target) {
    CDistanceEntry ask(caption, target, IsDimensionValue);
    // Must come before DoModal, as a refusal uses this text.
    FormatDimensionLimit(ask.messageFormat);
    return ask.DoModal() == ui::IDOK;
}

}  // namespace app

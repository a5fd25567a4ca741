/*
 * Asks for two numbers, either as a captioned pair or as a cursor movement with a choice of
 * method. OnOK exchanges the fields and then calls Store; CPointEntry extends both steps to check
 * the pair, convert it and write the caller's point.
 */
#include "app/dialogs/xy_entry.h"

#include "engine/core/units.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

int gMoveCursorMethod = 0;

// A null caption selects the Move Cursor template; later code tests the template for the radio
// buttons.
CXYEntry::CXYEntry(const char* caption, double x, double y, void (*onInit)(CXYEntry*), bool focusX)
    : ui::Dialog(caption != nullptr ? kXYEntryTemplate : kMoveCursorTemplate, nullptr),
      x(x),
      y(y),
      caption_(caption),
      onInit_(onInit),
      focusX_(focusX) {}

void CXYEntry::SetLabels(const char* xLabel, const char* yLabel) {
    StaticItem(kXLabel).SetText(xLabel);
    StaticItem(kYLabel).SetText(yLabel);
}

bool CXYEntry::OnInitDialog() {
    method_ = gMoveCursorMethod;
    ui::Dialog::OnInitDialog();
    if (caption_ != nullptr) SetText(caption_);
    // Runs after the base call and the caption, so the callback can override what they set.
    if (onInit_ != nullptr) onInit_(this);
    ui::Edit& edit = EditItem(focusX_ ? kXEdit : kYEdit);
    edit.SetFocus();
    edit.SelectAll();
    return false;
}

void CXYEntry::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kXEdit, x);
    ui::DdxText(dx, kYEdit, y);
    // The radio buttons belong to the Move Cursor template, so the plain pair must skip them.
    if (TemplateId() == kMoveCursorTemplate) ui::DdxRadio(dx, kAbsoluteRadio, method_);
}

void CXYEntry::OnOK() {
    if (!UpdateData(true)) return;
    Store();
    EndDialog(ui::IDOK);
}

void CXYEntry::Store() {
    // A negative index, no button chosen, keeps the remembered method.
    if (TemplateId() == kMoveCursorTemplate && method_ >= 0) gMoveCursorMethod = method_;
}

CPointEntry::CPointEntry(const char* caption, engine::Point* target, InternalValueTest validator,
                         void (*onInit)(CXYEntry*), LimitTextFunction limitText)
    : CXYEntry(caption, engine::InternalToUser(target->x), engine::InternalToUser(target->y),
               onInit, true),
      text_(limitText),
      target_(target),
      validator_(validator != nullptr ? validator : IsCoordinateValue) {}

void CPointEntry::DoDataExchange(ui::DataExchange& dx) {
    CXYEntry::DoDataExchange(dx);
    // The result waits in point_ until Store copies it to the target.
    DdvPoint(dx, kXEdit, kYEdit, &point_, x, y, validator_, text_);
}

}  // namespace app

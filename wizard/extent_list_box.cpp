/*
 * Passes row changes on to the attached list and keeps extent_ in step: adding can only raise it,
 * deleting measures the remaining rows again, and clearing sets it to zero.
 */
#include "wizard/extent_list_box.h"

#include <algorithm>

namespace wizard {

// One character is counted beyond the text, so "ABC" at 7 pixels gives 28; the 64-bit product is
// capped to fit an int.
int CExtentListBox::TextWidth(std::string_view text) const {
    if (charWidth_ <= 0) return 0;
    const long long width = static_cast<long long>(text.size() + 1) * charWidth_;
    return static_cast<int>(std::min<long long>(width, INT32_MAX));
}

int CExtentListBox::WidestText() const {
    if (charWidth_ <= 0 || list_ == nullptr) return 0;
    int widest = 0;
    for (int i = 0; i < list_->Count(); ++i)
        if (!list_->TextAt(i).empty()) widest = std::max(widest, TextWidth(list_->TextAt(i)));
    return widest;
}

int CExtentListBox::AddString(std::string_view text) {
    extent_ = std::max(extent_, TextWidth(text));
    return list_ != nullptr ? list_->AddString(text) : -1;
}

int CExtentListBox::InsertString(int index, std::string_view text) {
    const int at = list_ != nullptr ? list_->InsertString(index, text) : -1;
    if (at >= 0) extent_ = std::max(extent_, TextWidth(text));
    return at;
}

// The deleted row may have been the widest, hence the full rescan. Answers the rows left, or -1
// when nothing was deleted.
int CExtentListBox::DeleteString(int index) {
    if (list_ == nullptr || !list_->DeleteString(index)) return -1;
    extent_ = WidestText();
    return list_->Count();
}

void CExtentListBox::ResetContent() {
    extent_ = 0;
    if (list_ != nullptr) list_->ResetContent();
}

}  // namespace wizard

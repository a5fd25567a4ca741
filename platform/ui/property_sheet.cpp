#include "platform/ui/property_sheet.h"

#include "platform/ui/backend.h"
#include "platform/ui/programming_error.h"

namespace ui {

PropertySheet::PropertySheet(std::string caption, Window* parent)
    : Window(WindowKind::Dialog, 0, parent) {
    SetText(caption);
}

Dialog& PropertySheet::Page(int index) const {
    if (index < 0 || index >= PageCount()) {
        ProgrammingError("property sheet page " + std::to_string(index) + " of " +
                         std::to_string(PageCount()));
    }
    return *pages_[static_cast<std::size_t>(index)];
}

bool PropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= PageCount()) return false;
    active_ = index;
    NotifyPeer(Change::Selection);
    return true;
}

int PropertySheet::DoModal() {
    // Every page is built and initialised before the sheet runs.
    for (Dialog* page : pages_) {
        if (!page->Open(true)) return -1;
    }
    const int result = GetBackend().RunPropertySheet(*this);
    for (Dialog* page : pages_) page->Close();
    return result;
}

}  // namespace ui

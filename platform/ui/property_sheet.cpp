/*
 * Runs a set of dialogs as the pages of one sheet, tabbed or as a wizard. DoModal opens the pages,
 * hands control to the backend and closes them afterwards; meanwhile page changes pass through
 * MoveTo, which asks the old page, and Enter, which asks the new one. Pages that are plain dialogs
 * have no such hooks and are handled through UpdateData instead.
 */
#include "platform/ui/property_sheet.h"

#include "platform/ui/backend.h"
#include "platform/ui/programming_error.h"

namespace ui {

namespace {

// Null for a plain dialog, which is how callers tell the two sorts of page apart.
PropertyPage* AsPage(Dialog& dialog) { return dynamic_cast<PropertyPage*>(&dialog); }

}  // namespace

PropertySheet::PropertySheet(std::string caption, Window* parent)
    : Window(WindowKind::Dialog, 0, parent) {
    SetText(caption);
}

// Only the pointer is stored, so the page must stay alive while the sheet uses it.
void PropertySheet::AddPage(Dialog& page) {
    if (PropertyPage* own = AsPage(page)) own->sheet_ = this;
    pages_.push_back(&page);
}

Dialog& PropertySheet::Page(int index) const {
    if (index < 0 || index >= PageCount()) {
        ProgrammingError("property sheet page " + std::to_string(index) + " of " +
                         std::to_string(PageCount()));
    }
    return *pages_[static_cast<std::size_t>(index)];
}

int PropertySheet::PageIndexOfTemplate(int templateId) const {
    for (int i = 0; i < PageCount(); ++i)
        if (pages_[static_cast<std::size_t>(i)]->TemplateId() == templateId) return i;
    return -1;
}

void PropertySheet::SetWizardButtons(int buttons) {
    wizardButtons_ = buttons;
    NotifyPeer(Change::Content);
}

bool PropertySheet::Enter(int index) {
    const int before = active_;
    // Set before the page is asked, so that OnSetActive already sees itself as the active page; a
    // refusal puts the old index back.
    active_ = index;
    if (PropertyPage* page = AsPage(Page(index)); page != nullptr && !page->OnSetActive()) {
        active_ = before;
        return false;
    }
    NotifyPeer(Change::Selection);
    return true;
}

bool PropertySheet::MoveTo(int index, bool leaveFirst) {
    // Also catches the wizard's targets: Next on the last page, Back on the first, and a template
    // id that no page has (-1).
    if (index < 0 || index >= PageCount()) return false;
    if (leaveFirst) {
        if (PropertyPage* page = AsPage(Page(active_))) {
            if (!page->OnKillActive()) return false;
        } else if (wizard_ && !Page(active_).UpdateData(true)) {
            // A plain page of a tabbed sheet keeps its text until OK.
            return false;
        }
    }
    return Enter(index);
}

bool PropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= PageCount()) return false;
    // Before the sheet runs this only chooses the starting page, and no page is asked.
    if (!running_) {
        active_ = index;
        NotifyPeer(Change::Selection);
        return true;
    }
    // Choosing the page already shown enters it again without asking it to leave.
    return MoveTo(index, index != active_);
}

bool PropertySheet::WizardNext() {
    int target = active_ + 1;
    if (PropertyPage* page = AsPage(Page(active_))) {
        const int answer = page->OnWizardNext();
        if (answer == PropertyPage::kStay) return false;
        if (answer != PropertyPage::kNeighbour) target = PageIndexOfTemplate(answer);
    }
    return MoveTo(target, true);
}

bool PropertySheet::WizardBack() {
    int target = active_ - 1;
    if (PropertyPage* page = AsPage(Page(active_))) {
        const int answer = page->OnWizardBack();
        if (answer == PropertyPage::kStay) return false;
        if (answer != PropertyPage::kNeighbour) target = PageIndexOfTemplate(answer);
    }
    return MoveTo(target, true);
}

bool PropertySheet::WizardFinish() {
    // The kind of the active page decides: a PropertyPage answers for the whole sheet.
    if (PropertyPage* page = AsPage(Page(active_))) {
        if (!page->OnWizardFinish()) return false;
    } else {
        // Plain pages: Finish takes every page's data, as OK does.
        for (Dialog* each : pages_)
            if (!each->UpdateData(true)) return false;
    }
    EndSheet(IDOK);
    return true;
}

// Only records the outcome; closing the pages is left to DoModal.
void PropertySheet::EndSheet(int result) {
    ended_ = true;
    result_ = result;
}

int PropertySheet::DoModal() {
    // Every page is built and initialised before the sheet runs.
    for (Dialog* page : pages_) {
        if (!page->Open(true)) return -1;
    }
    // Reset on each run, with cancel as the result until something else ends the sheet.
    ended_ = false;
    result_ = IDCANCEL;
    running_ = true;
    // The first page is entered as the sheet opens, before the sheet's own start-up.
    if (wizard_ && PageCount() > 0) Enter(active_);
    // Entering the first page may already have ended the sheet; then neither the start-up nor the
    // backend runs.
    if (!ended_) OnInitSheet();
    // A sheet without pages does not reach the backend and returns IDCANCEL unless OnInitSheet
    // ended it with another result.
    const int result = ended_ || PageCount() == 0 ? result_ : GetBackend().RunPropertySheet(*this);
    running_ = false;
    for (Dialog* page : pages_) page->Close();
    return result;
}

}  // namespace ui

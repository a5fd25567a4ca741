// A property sheet: pages that are dialogs, one shown at a time, with OK and
// Cancel; in wizard mode with Back, Next and Finish instead.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace ui {

enum WizardButtons : int { kWizardBack = 1, kWizardNext = 2, kWizardFinish = 4 };

class PropertySheet : public Window {
  public:
    PropertySheet(std::string caption, Window* parent);

    // The sheet does not own its pages.
    void AddPage(Dialog& page) { pages_.push_back(&page); }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    Dialog& Page(int index) const;
    int ActivePage() const { return active_; }
    // False for a bad index.
    bool SetActivePage(int index);

    void SetWizardMode(bool wizard) { wizard_ = wizard; }
    bool IsWizard() const { return wizard_; }
    void SetWizardButtons(int buttons) { wizardButtons_ = buttons; }
    int GetWizardButtons() const { return wizardButtons_; }

    // Runs the sheet: IDOK (Finish in wizard mode) or IDCANCEL.
    int DoModal();

  private:
    std::vector<Dialog*> pages_;
    int active_ = 0;
    bool wizard_ = false;
    int wizardButtons_ = kWizardNext;
};

}  // namespace ui

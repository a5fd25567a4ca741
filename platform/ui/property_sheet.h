// A property sheet: pages that are dialogs, one shown at a time, with OK and
// Cancel; in wizard mode with Back, Next and Finish instead.
//
// Pages derived from PropertyPage take part in the page changes: a change
// asks the page it leaves (OnKillActive) and tells the page it enters
// (OnSetActive); in wizard mode Next and Back ask the page for its target
// (another page's template id, or the neighbour) and Finish asks the page
// whether the sheet may end. Both backends move through the pages with the
// sheet's own operations (WizardNext, WizardBack, WizardFinish).
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace ui {

enum WizardButtons : int { kWizardBack = 1, kWizardNext = 2, kWizardFinish = 4 };

// The ids of the wizard's buttons, for scripts and peers.
inline constexpr int ID_WIZBACK = 12323;
inline constexpr int ID_WIZNEXT = 12324;
inline constexpr int ID_WIZFINISH = 12325;

class PropertySheet;

class PropertyPage : public Dialog {
  public:
    // Answers of OnWizardNext and OnWizardBack besides a template id.
    static constexpr int kNeighbour = 0;
    static constexpr int kStay = -1;

    explicit PropertyPage(int templateId) : Dialog(templateId) {}

    // The sheet the page was added to; null before.
    PropertySheet* Sheet() const { return sheet_; }

    // The page becomes the shown one; false keeps the sheet where it was.
    virtual bool OnSetActive() { return true; }
    // The page is left; false keeps it. The default takes its data.
    virtual bool OnKillActive() { return UpdateData(true); }
    // Next and Back: kNeighbour, kStay, or the template id of the page to go to.
    virtual int OnWizardNext() { return kNeighbour; }
    virtual int OnWizardBack() { return kNeighbour; }
    // Finish; false keeps the sheet open on the page.
    virtual bool OnWizardFinish() { return true; }

  private:
    friend class PropertySheet;
    PropertySheet* sheet_ = nullptr;
};

class PropertySheet : public Window {
  public:
    PropertySheet(std::string caption, Window* parent);

    // The sheet does not own its pages.
    void AddPage(Dialog& page);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    Dialog& Page(int index) const;
    int ActivePage() const { return active_; }
    // The index of the page made from templateId; -1 when none is.
    int PageIndexOfTemplate(int templateId) const;
    // Shows the page; while the sheet runs, the page left and the page
    // entered are told (a refusal of either keeps the page shown). False
    // for a bad index or a refusal.
    bool SetActivePage(int index);

    void SetWizardMode(bool wizard) { wizard_ = wizard; }
    bool IsWizard() const { return wizard_; }
    void SetWizardButtons(int buttons);
    int GetWizardButtons() const { return wizardButtons_; }

    // What the wizard's buttons do; each answers whether the sheet moved (or ended).
    bool WizardNext();
    bool WizardBack();
    bool WizardFinish();
    // Ends a running sheet with result (IDOK or IDCANCEL), as a page may.
    void EndSheet(int result);
    bool HasEnded() const { return ended_; }
    int Result() const { return result_; }
    bool IsRunning() const { return running_; }

    // Runs the sheet: IDOK (Finish in wizard mode) or IDCANCEL.
    int DoModal();

  protected:
    // After the pages were built, before the sheet is shown.
    virtual void OnInitSheet() {}

  private:
    bool MoveTo(int index, bool leaveFirst);
    bool Enter(int index);

    std::vector<Dialog*> pages_;
    int active_ = 0;
    bool wizard_ = false;
    int wizardButtons_ = kWizardNext;
    bool running_ = false;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace ui

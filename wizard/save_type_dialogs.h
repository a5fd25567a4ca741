// Saving the wizard's settings as a named type, and the routine by which
// the type guess recognises lists of that type.
#pragma once

#include <string>

#include "platform/ui/dialog.h"
#include "wizard/wizard_template.h"

namespace wizard {

class CTmplSheet;

class CDlgSaveApertureListType : public ui::Dialog {
  public:
    explicit CDlgSaveApertureListType(CTmplSheet& sheet);
    std::string typeName;
    WizardTemplate templateToSave;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    CTmplSheet& sheet_;
};

class CDlgGuessRoutine : public ui::Dialog {
  public:
    explicit CDlgGuessRoutine(WizardTemplate& t);
    int guessMode = 0;
    int guessCount = 4;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    void EnableForMode();
    void SelectFile();
    void AddSelection();

    WizardTemplate& template_;
};

}  // namespace wizard

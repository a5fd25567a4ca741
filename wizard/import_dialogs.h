// "Import Aperture Files": the report, its type (taught types first, then
// the built-in ones), the guess and the wizard; and its Options.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace wizard {

class CDlgImportApertureFiles : public ui::Dialog {
  public:
    CDlgImportApertureFiles();

    std::string path;
    std::string typeName;  // in: the type to select; out: the row's text
    bool autoLoad = false;
    bool useWizard = false;
    int wizardTypeCount = 0;
    int selectedRow = -1;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    void FillWizardTypes();
    void GuessType();
    void Options();
    void TakeChoice();
};

class CDlgImportOptions : public ui::Dialog {
  public:
    CDlgImportOptions(std::string wizardDirectory, bool autoLoad);
    std::string wizardDirectory;
    int autoLoad = 0;
    std::string selectedType;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    void FillTypes();
};

}  // namespace wizard

// The small dialogs of the wizard's steps: adding and removing separator
// characters, the thermal fields with their defaults, and the modeless list
// of the errors that "Check for Errors" found.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "wizard/aperture_rows.h"

namespace wizard {

class CDlgAddSeparator : public ui::Dialog {
  public:
    CDlgAddSeparator();
    std::string caption;
    std::string value;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

class CDlgRemoveSeparators : public ui::Dialog {
  public:
    CDlgRemoveSeparators();
    std::string caption;
    const std::vector<std::string>* items = nullptr;
    std::vector<std::string> chosen;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

// The five thermal field numbers and the four defaults; the cut width in the
// list's units.
class CDlgThermalFields : public ui::Dialog {
  public:
    CDlgThermalFields();
    FieldNumbers fields;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
};

class CPage6;

class CDlgErrorsFound : public ui::Dialog {
  public:
    explicit CDlgErrorsFound(CPage6& owner);
    void SetErrors(const std::vector<std::pair<std::string, int>>& errors);

  protected:
    void OnCommand(int id, ui::Notify code) override;

  private:
    CPage6& owner_;
    std::vector<int> rows_;
};

}  // namespace wizard

// The dialogs that edit one row of the wizard's D code list. Each holds its
// values as text in the list's units; OK checks them (CheckValues, which
// "Check for Errors" also runs) and stays open with the message on a refusal.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace wizard {

class CDlgCustomShape : public ui::Dialog {
  public:
    CDlgCustomShape();
    bool CheckValues(std::string& message) const;
    std::string value;
    int mode = 0;  // 0 file name, 1 text string
    std::string listFolder;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    void ShowMode();
};

class CDlgDCode : public ui::Dialog {
  public:
    CDlgDCode();
    bool CheckValues() const;
    std::string value;  // without its letter, or "?"
    // After OK: "D%d" or "D?".
    std::string rowText;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

class CDlgCircleDimensions : public ui::Dialog {
  public:
    CDlgCircleDimensions();
    bool CheckValues(std::string& message) const;
    std::string caption, size, second, sizeLabel = "Size:", secondLabel = "Hole:";

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

class CDlgDrillTool : public ui::Dialog {
  public:
    CDlgDrillTool();
    bool CheckValues(std::string& message) const;
    std::string toolType = "0", diameter;
    int toolCode = 1;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

class CDlgPolygonId : public ui::Dialog {
  public:
    CDlgPolygonId();
    std::string id;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
};

class CDlgRoundedRectangle : public ui::Dialog {
  public:
    CDlgRoundedRectangle();
    bool CheckValues(std::string& message) const;
    std::string sizeX, sizeY, cornerRadius;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

class CDlgTarget : public ui::Dialog {
  public:
    CDlgTarget();
    bool CheckValues(std::string& message) const;
    std::string targetId, dimension;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

class CDlgThermal : public ui::Dialog {
  public:
    CDlgThermal();
    bool CheckValues(std::string& message) const;
    std::string firstCutAngle, cutWidth, innerDiameter, cuts, outerDiameter;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

}  // namespace wizard

// The questions a conversion asks while it reads a report, and the windows
// that show the progress of long work; each is a dialog of the library's.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

namespace wizard {

// "D04 - D09": 0 Allow, 1 Skip.
class CDlgDCodes4Thru9 : public ui::Dialog {
  public:
    CDlgDCodes4Thru9();
    int choice = 0;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
};

// "Aperture Wheel Size": 0 for 255 positions, 1 for 24.
class CDlgApertureWheelSize : public ui::Dialog {
  public:
    CDlgApertureWheelSize();
    int wheelIndex = 0;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
};

// The units of the list at listPath, its text shown below the choice.
class CDlgApertureListUnits : public ui::Dialog {
  public:
    CDlgApertureListUnits();
    std::string listPath;
    int unitsIndex = 0;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

class CDlgSelectApertureList : public ui::Dialog {
  public:
    CDlgSelectApertureList();
    std::string listPath;
    std::vector<std::string> names;
    int selectedIndex = 0;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

// The aperture list of a data file among the candidates; the chosen one's
// text is shown.
class CDlgSpecifyApertureList : public ui::Dialog {
  public:
    CDlgSpecifyApertureList();
    std::string gerberPath;
    std::vector<std::string> candidates;
    std::string chosenPath;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    void ShowSelected();
};

// A modeless window with a line of text and Cancel, which sets the
// library's cancel flag: "Modifying Gerber File(s)..." and "Exploring ...".
class CDlgProgressWindow : public ui::Dialog {
  public:
    CDlgProgressWindow(int templateId, int textId);
    void SetLine(const std::string& text);

  protected:
    void OnCancel() override;

  private:
    int textId_;
};

// A file's text as a window of our own (read-only), at most limit bytes.
class CDlgViewFile : public ui::Dialog {
  public:
    explicit CDlgViewFile(std::string path);

  protected:
    bool OnInitDialog() override;

  private:
    std::string path_;
};

// The first lines of a file, each ended by CR LF, for a content box.
std::string FileContentText(const std::string& path, int maxLines);

// Shows a file of an import folder: in the user's editor ($VISUAL, then
// $EDITOR, started with an argument vector), else in CDlgViewFile. Never
// through the desktop's open action, which could run a program.
void ViewImportFile(const std::string& path);

}  // namespace wizard

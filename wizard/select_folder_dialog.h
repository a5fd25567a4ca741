// The choice of a folder to import, with an Options button for the folder
// analysis' settings: a tree of folders (where the backend has one) and the
// folder's path, which may be typed. Select accepts only an existing folder.
#pragma once

#include <string>

#include "convert/import_directory_settings.h"
#include "platform/ui/dialog.h"

namespace wizard {

class CSelectFolderDialog : public ui::Dialog {
  public:
    // showFiles: list files beside the folders (kept for callers; the tree
    // shows folders only).
    CSelectFolderDialog(bool showFiles, std::string initialFolder, ui::Window* parent = nullptr);

    void SetTitle(std::string title) { title_ = std::move(title); }
    // Empty until a folder was accepted; then it ends with a '/'.
    const std::string& GetFolderPath() const { return chosenFolder_; }

    // The check of Select on the typed text (a relative one is taken in
    // current): the folder with one '/' at its end, or the refusal's text.
    static bool CheckFolder(std::string text, const std::string& current, std::string* folder,
                            std::string* refusal);

    bool showFiles = false;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    std::string initialFolder_;
    std::string chosenFolder_;
    std::string title_ = "Select folder";
};

// "Import Directory Information": the analysis' board limits and units,
// read from the settings store as it opens and stored on OK.
class CDlgImportDirectoryInfoWindow : public ui::Dialog {
  public:
    explicit CDlgImportDirectoryInfoWindow(convert::CDlgImportDirectoryInfo& settings,
                                           ui::Window* parent = nullptr);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

  private:
    convert::CDlgImportDirectoryInfo& settings_;
    int gerberUnits_ = 0;
    int drillUnits_ = 0;
    int sameUnits_ = 0;
};

}  // namespace wizard

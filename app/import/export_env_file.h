// File > Export > Apertures: the save chooser of environment files with its
// Options button (the file version), and the version question itself.
#pragma once

#include "app/dialogs/file_dialogs.h"

namespace app {

// The child template below the import and export choosers, and its button.
inline constexpr int kFileOptionsTemplate = 141;
inline constexpr int kFileOptionsButton = 1123;

// "Env File Version" over "2", "3", "4" on the environment-file version
// index; true on OK, which keeps the choice.
bool AskEnvFileVersion();
// The same on a given index, as the environment writer asks it.
bool AskEnvFileVersionIndex(int& versionIndex);

class CExportEnvFile : public CTemplateFileDialog {
  public:
    explicit CExportEnvFile(int commandId);
    int CommandId() const { return commandId_; }

  protected:
    // The accept button reads "&Export" whatever name is chosen.
    void OnFileNameChange();
    void OnChildCommand(int id, ui::Notify code) override;

  private:
    int commandId_;
};

// File > Export > Apertures...: the chooser, then the environment file
// written at the chosen version.
void OnExportApertures();

}  // namespace app

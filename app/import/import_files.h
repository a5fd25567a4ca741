// File > Import > Gerber, Drill, HPGL and Job: one file chooser whose
// Options button opens the options of that kind of input; the chosen files
// are read into consecutive layers, or the job is merged. Also the option
// sheets of the Gerber, drill and HPGL readers.
#pragma once

#include <cstdint>
#include <memory>

#include "app/commands/command_ids.h"
#include "app/dialogs/file_dialogs.h"
#include "app/ui/layer_list.h"

namespace app {

class CFileNameList;

inline constexpr int kImportJobOptionsTemplate = 462;

// The last origin choice of Import Job Options in this run: 0 absolute, 1 at a point.
extern std::uint8_t gJobImportOriginChoice;

class CImportFiles : public CTemplateFileDialog {
  public:
    explicit CImportFiles(int commandId);
    int CommandId() const { return commandId_; }
    // Runs the chooser; on OK reads the chosen files or merges the job.
    bool RunImport();

  protected:
    void OnChildCommand(int id, ui::Notify code) override;

  private:
    void OnOptions();
    int commandId_;
};

// Where a merged job goes: its first layer and the offset of its origin.
class CImportJobOptions : public ui::Dialog {
  public:
    CImportJobOptions();

    int layer = 1;
    int originChoice = 0;  // 0 "Absolute (0,0)", 1 "At:"
    double x = 0.0, y = 0.0;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    std::unique_ptr<CLayerComboBox> layers_;
};

// The Import Job Options dialog and, on OK, the destination layer, the
// origin choice and the translation it sets. False when cancelled.
bool AskJobImportOptions();

// One file: read through ImportOneFile. Several: named into the layers from
// the current one on and read with the reader the import chose; the files
// beyond layer 99 are not read (error 10).
bool ImportChosenFiles(const CFileNameList* list);
// The job merged from firstLayer on, offset by the translation.
bool ImportJob(const char* path, int firstLayer);

// The reader option sheets; on OK each page stores its options.
bool RunGerberOptionsSheet();
bool RunDrillOptionsSheet();
bool RunHpglOptionsSheet();

void ResetImportFilesState();

}  // namespace app

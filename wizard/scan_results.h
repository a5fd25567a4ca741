// The review of a directory's classified files: aperture lists paired with
// their data files and put first, the files kept out of the import and the
// other files set apart; the moves between the lists work on records.
#pragma once

#include <string>
#include <vector>

#include "convert/file_info.h"
#include "platform/ui/dialog.h"
#include "wizard/color_label.h"
#include "wizard/resizable_dialog.h"

namespace wizard {

bool IsApertureListKind(int kind);
bool IsDataFileKind(int kind);

struct ScanLists {
    std::vector<convert::FileRecord> doNotImport;
    std::vector<convert::FileRecord> otherFiles;
};

// Pairs each aperture list with the first data file whose name begins with
// the list's name without its extension (ASCII case ignored), pairs first
// with the last pair found at the front, lone lists before them; then moves
// binary files to doNotImport and archives, DXF and job files (and the
// unclassified names) to otherFiles.
void BuildFileLists(convert::CFileInfo& info, ScanLists& lists);

// The moves of the review, each on the records of the rows given (rows are
// looked up once, before anything moves).
void MoveRecordsUp(std::vector<convert::FileRecord>& records, const std::vector<int>& rows);
void MoveRecordsDown(std::vector<convert::FileRecord>& records, const std::vector<int>& rows);
// The rows' records leave from and go to the front of to, in their order.
void MoveRecordsTo(std::vector<convert::FileRecord>& from, const std::vector<int>& rows,
                   std::vector<convert::FileRecord>& to);

class CDlgScanResults : public CResizableDialog {
  public:
    explicit CDlgScanResults(convert::CFileInfo& info);
    ScanLists lists;

  protected:
    bool OnInitDialog() override;
    void OnCommand(int id, ui::Notify code) override;
    void OnSize(int cx, int cy) override;
    void OnDestroy() override;

  private:
    void SizeColumns();
    void Refill();
    std::vector<int> SelectedImportRows() const;
    void EnableButtons();
    void EditFormat();

    convert::CFileInfo& info_;
    CColorLabel note_;
};

// The number format of data files.
class CDlgDataFormat : public ui::Dialog {
  public:
    CDlgDataFormat(std::string names, convert::FileRecord* record);
    int leftDigits = 0, rightDigits = 0, arcs = 0, zeros = 0, units = 0, coordinates = 0;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

  private:
    std::string names_;
    convert::FileRecord* record_;
};

}  // namespace wizard

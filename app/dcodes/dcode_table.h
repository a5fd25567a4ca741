// The D Code Table: the editor of the aperture table, a resizable dialog
// with a menu bar of its own and one list of every D code (row n is
// directory entry n). Its commands work on the selected rows; on OK the D
// code under the caret becomes the current D code.
#pragma once

#include <cstdint>

#include "app/commands/command_table.h"
#include "app/dialogs/dialog_resizer.h"
#include "platform/ui/dialog.h"

namespace ui {
class ListBox;
}

namespace app {

inline constexpr int kDCodeTableTemplate = 170;
inline constexpr int kDCodeTableList = 1303;
// The list's heading, drawn over its columns.
inline constexpr char kDCodeTableHeadingText[] = "DCode\tShape\tX dim\tY dim\tTraces\t(Arcs)\tPads";

// Ids of the table's own commands (menu 282 and its keys).
inline constexpr CommandId kDCodeInsertCommand = 32943;
inline constexpr CommandId kDCodeInvertSelectionCommand = 32945;
inline constexpr CommandId kDCodeTranscodeCommand = 32946;
inline constexpr CommandId kDCodeSwellCommand = 32947;
inline constexpr CommandId kDCodeRotate90Command = 32948;
inline constexpr CommandId kDCodeUniqueShapesCommand = 32950;
inline constexpr CommandId kDCodeSelectAllCommand = 32969;
inline constexpr CommandId kDCodeSelectUsedCommand = 32971;
inline constexpr CommandId kDCodeGrowCommand = 32972;
inline constexpr CommandId kDCodeScaleDimCommand = 32973;
inline constexpr CommandId kDCodeScaleAreaCommand = 32974;
inline constexpr CommandId kDCodeSameShapeCommand = 32983;
inline constexpr CommandId kDCodeImportCommand = 32984;
inline constexpr CommandId kDCodeExportCommand = 32985;
inline constexpr CommandId kDCodePrimitivesCommand = 32986;
inline constexpr CommandId kDCodeSmallestCommand = 32992;
inline constexpr CommandId kDCodeSmallerCommand = 32993;
inline constexpr CommandId kDCodeLargerCommand = 32994;
inline constexpr CommandId kDCodeLargestCommand = 32995;
inline constexpr CommandId kDCodeDeleteCommand = 33005;
inline constexpr CommandId kDCodeDeleteUnusedCommand = 33058;
inline constexpr CommandId kDCodeRoundCommand = 33108;
inline constexpr CommandId kDCodeRoundedEndsCommand = 33169;
inline constexpr CommandId kDCodeSubfiguresCommand = 33229;
// Shown by the view's Setup menu: the table and the drill tools.
inline constexpr CommandId kDCodeTableCommand = 32782;
inline constexpr CommandId kToolCodesCommand = 32783;

class CDCodeTable : public ui::Dialog {
  public:
    explicit CDCodeTable(ui::Window* parent);

    // fn on each selected row, last first, with formats::gEditedAperture its
    // slot, stopping at the first false; the result is fn's last answer
    // (true when nothing is selected). processed counts the rows handled.
    bool ForEachSelectedRow(bool (*fn)(int row, void* arg), void* arg);

    ui::ListBox& List() const;
    // A command of the table's menu, by the table's route.
    void RunTableCommand(CommandId id);
    // The shape popup of menu 282 (with "Dimensions..." when asked), its
    // choice run on the selected rows.
    void ShowShapePopup(bool withDimensions);

    int processed = 0;
    // 1: the Shape menu of the bar; 0 while the shape popup is open.
    int shapeSubmenuIndex = 1;

  protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnCommand(int id, ui::Notify code) override;
    void OnSize(int cx, int cy) override;
    void OnInitMenu() override;

  private:
    bool OnListKey(ui::Key key, bool ctrl, bool shift);
    void SaveAndClose(int result);

    DialogResizer resizer_;
};

// The list of the open table; null while none is open.
extern ui::ListBox* gDCodeTableList;
extern CDCodeTable* gDCodeTable;
// Saved as the table closes: the caret row and the place of the window
// (zero size until the first close).
extern int gDCodeTableCaret;
extern ui::Rect gDCodeTablePlacement;

// Runs the table; on OK the caret row's entry becomes the current D code.
void RunDCodeTable(ui::Window* parent);
// clearSelection false with at most one row selected: only the caret row is
// rebuilt. Otherwise every row, the selection kept unless cleared.
void RefreshDCodeTable(bool clearSelection);
void RefreshDCodeTableIfOpen();

// The D code proposed for Insert with the caret on the row.
int ProposeNewDCode(int caretRow);
// Delete Unused: the unused D codes go (never the last one); returns how many.
int DeleteUnusedDCodes();

// The commands of the open table (its menu bar, its keys and its popup).
const CommandTarget& DCodeTableCommands();
const CommandRoute& DCodeTableRoute();

void ResetDCodeTableState();

}  // namespace app

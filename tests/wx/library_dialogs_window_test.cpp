// The library's directory import dialogs on the real windows: the folder
// choice with its tree of folders, and the scan results, whose anchored
// lists and buttons follow the window as the user makes it larger.
#include <gtest/gtest.h>

#include <string>

#include "convert/file_info.h"
#include "platform/ui/resources.h"
#include "tests/platform/temp_folder.h"
#include "tests/wx/x_driver.h"
#include "wizard/scan_results.h"
#include "wizard/select_folder_dialog.h"

namespace {

// The scan results, noting where the Import list and OK are after each resize.
class WatchedScanResults : public wizard::CDlgScanResults {
  public:
    using wizard::CDlgScanResults::CDlgScanResults;
    ui::Rect openedList, openedOk, list, ok;
    int openedWidth = 0, openedHeight = 0, width = 0, height = 0;

  protected:
    bool OnInitDialog() override {
        const bool result = wizard::CDlgScanResults::OnInitDialog();
        openedList = list = ListViewItem(1018).GetRect();
        openedOk = ok = Item(ui::IDOK).GetRect();
        openedWidth = width = GetRect().width;
        openedHeight = height = GetRect().height;
        return result;
    }
    void OnSize(int cx, int cy) override {
        wizard::CDlgScanResults::OnSize(cx, cy);
        list = ListViewItem(1018).GetRect();
        ok = Item(ui::IDOK).GetRect();
        width = cx;
        height = cy;
    }
};

TEST(LibraryDialogsWindowTest, ScanResultsFollowTheWindowAsItGrows) {
    ui::ResetResources();
    convert::CFileInfo info;
    convert::FileRecord top, huge;
    top.name = "/boards/top.gbr";
    top.kind = 3;
    top.sizeText = "4.0 x 3.0";
    huge.name = "/boards/huge.gbr";
    huge.kind = 3;
    huge.sizeText = "95.0 x 80.0";
    huge.sizePlausible = 0;
    info.records = {top, huge};
    WatchedScanResults dialog(info);
    // The pointer rests on the note, where no tip opens over the lists.
    wxtest::XDriver driver({"wait:Import Directory Scan Results", "click:20,40", "sleep:0.5",
                            "shot:" + wxtest::ScreenshotPath("scan_results"), "size:1010,700",
                            "sleep:1", "shot:" + wxtest::ScreenshotPath("scan_results_grown"),
                            "move:0,0", "key:Escape"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(dialog.DoModal(), ui::IDCANCEL);
    EXPECT_EQ(driver.Wait(), 0);
    const int dx = dialog.width - dialog.openedWidth;
    const int dy = dialog.height - dialog.openedHeight;
    ASSERT_GT(dx, 40);
    ASSERT_GT(dy, 50);
    // The list stretched across only; OK went with the corner.
    EXPECT_EQ(dialog.list, (ui::Rect{dialog.openedList.x, dialog.openedList.y,
                                     dialog.openedList.width + dx, dialog.openedList.height}));
    EXPECT_EQ(dialog.ok, (ui::Rect{dialog.openedOk.x + dx, dialog.openedOk.y + dy,
                                   dialog.openedOk.width, dialog.openedOk.height}));
    // It is as far from the corner as it was, inside the window.
    EXPECT_EQ(dialog.width - dialog.ok.Right(), dialog.openedWidth - dialog.openedOk.Right());
    EXPECT_LE(dialog.ok.Bottom(), dialog.height);
}

TEST(LibraryDialogsWindowTest, TheFolderChoiceSelectsTheFolderShownWithEnter) {
    ui::ResetResources();
    testsupport::TempFolder folder;
    folder.Write("board/top.gbr", "G04 top*\nM02*\n");
    wizard::CSelectFolderDialog dialog(false, folder / "board");
    dialog.SetTitle("Select Folder to Import");
    wxtest::XDriver driver({"wait:Select Folder to Import", "sleep:1",
                            "shot:" + wxtest::ScreenshotPath("select_folder"), "key:Return"});
    ASSERT_TRUE(driver.Started());
    EXPECT_EQ(dialog.DoModal(), ui::IDOK);
    EXPECT_EQ(driver.Wait(), 0);
    EXPECT_EQ(dialog.GetFolderPath(), folder / "board" + "/");
}

}  // namespace

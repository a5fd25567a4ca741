// The import and export option pages: what each control shows for the
// options in force, and which bits of which byte of the options record each
// control writes when its sheet ends with OK (and that Cancel writes none).
#include "app/import/option_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/import/import_files.h"
#include "engine/core/program_options.h"
#include "platform/headless/headless_backend.h"
#include "platform/ui/controls.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resources.h"
#include "tests/app/dialog_fixture.h"

namespace {

using namespace app;
using engine::gOptions;

using PageMaker = std::function<std::unique_ptr<ui::Dialog>()>;

// Gives a factory, not a page, so rows for different page classes fit in one vector. The page is
// built only when the row is run, and so takes the options in force at that moment.
template <typename Page>
PageMaker Make() {
    return [] { return std::make_unique<Page>(); };
}

// What a control shows: "1"/"0" for a check box or radio button, the
// selected item's text for a combo box, the text of an edit.
std::string Shown(const ui::Dialog& page, int id) {
    // The cast below is chosen by Kind(), so a new kind of control that needs its own reading gets
    // a case here; otherwise its window text is returned.
    const ui::Window& window = page.Item(id);
    switch (window.Kind()) {
        case ui::WindowKind::Button:
            return std::to_string(static_cast<const ui::Button&>(window).GetCheck());
        case ui::WindowKind::ComboBox: {
            const auto& combo = static_cast<const ui::ComboBox&>(window);
            // A negative selection means that nothing is selected. It gives "none", so TextAt is
            // not asked for an index below zero.
            return combo.GetCurSel() < 0 ? "none" : combo.TextAt(combo.GetCurSel());
        }
        default:
            return window.GetText();
    }
}

// A test queues the sheet's input with AnswerSheet, runs the sheet, and then reads the result out
// of the global options record with Byte. The queueing has to come first, because the sheet runs
// to its end inside the call that opens it.
class OptionPagesTest : public testsupport::DialogTest {
  protected:
    // Returns a copy of the byte, so a value kept from before a sheet does not change when the
    // sheet writes the record.
    std::uint8_t Byte(std::size_t offset) const { return gOptions.Bytes()[offset]; }

    // The next sheet gets these control values (any page), then OK or Cancel.
    void AnswerSheet(const std::vector<std::pair<int, std::string>>& values, int button) {
        // The values are a list and not a map: their order is kept and one control may occur
        // twice, which the knockout dimension row below uses to switch a box on and off again.
        headless::DialogAnswer answer;
        for (const auto& [id, text] : values) answer.values.push_back({{id, ""}, text});
        answer.presses.push_back({button, ""});
        Script().AnswerDialog(std::move(answer));
    }
};

// A row lists the controls that should be set, not their unset partners. In the Gerber format
// page, for example, 1803 is expected to show "1", while nothing is said about 1802.
TEST_F(OptionPagesTest, WithTheInitialOptionsEachPageShowsItsDefaults) {
    struct Row {
        const char* page;
        PageMaker make;
        std::vector<std::pair<int, std::string>> shown;
    };
    const std::vector<Row> rows = {
        // Digits 2 and 3, Leading, Absolute, English, ASCII, 360 Degree.
        {"Gerber Data Format",
         Make<CImportGerberFormat>(),
         {{1800, "2"},
          {1801, "3"},
          {1803, "1"},
          {1805, "1"},
          {1806, "1"},
          {1808, "1"},
          {1812, "1"}}},
        // Non-modal, Illegal, Treat as Zero-Length, Make pads, "* or $", Counterclockwise.
        {"File Interpretation",
         Make<ImportGerberInterpret>(),
         {{1821, "1"}, {1822, "1"}, {1824, "1"}, {1826, "1"}, {1828, "1"}, {1830, "1"}}},
        {"Auto Features",
         Make<CImportGerberOptions>(),
         {{1840, "0"}, {1841, "1"}, {1842, "0"}, {1843, "0"}, {1844, "1"}}},
        // Excellon, Omit trailing zeros, 2 and 4, Absolute, English, ASCII.
        {"Drill Data Format",
         Make<CDrillFormat>(),
         {{1850, "1"},
          {1853, "1"},
          {1857, "2"},
          {1858, "4"},
          {1860, "1"},
          {1861, "1"},
          {1863, "1"}}},
        {"Drill export", Make<CExportDrillOptions>(), {{1880, "1"}, {1881, "0"}, {1882, "0"}}},
        {"Gerber Extended",
         Make<CExtendedOptions>(),
         {{1883, "0"}, {1884, "0"}, {1886, "0.2"}, {1887, "1"}, {1888, "0"}}},
        {"MDA",
         Make<CMdaOptions>(),
         {{1891, "1"}, {1892, "1"}, {1893, "0"}, {1894, "0"}, {1895, "0"}, {1896, "1"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.page);
        // Each page is made inside the loop and destroyed at its end, so no two pages exist at the
        // same time. The trace names the page, since control numbers alone say little in a
        // failure.
        std::unique_ptr<ui::Dialog> page = row.make();
        ASSERT_TRUE(page->Create());
        for (const auto& [id, expected] : row.shown)
            EXPECT_EQ(Shown(*page, id), expected) << "control " << id;
        page->Destroy();
    }
}

// The autoload box 1840 starts off, so its three dependent boxes start disabled, and 1841 does so
// although it is checked. Box 1844 does not depend on autoload and stays enabled.
TEST_F(OptionPagesTest, TheBoxesThatNeedAutoloadFollowItsCheckBox) {
    CImportGerberOptions page;
    ASSERT_TRUE(page.Create());
    for (int id : {1841, 1842, 1843}) EXPECT_FALSE(page.Item(id).IsEnabled()) << id;
    EXPECT_TRUE(page.Item(1844).IsEnabled());
    // A user click is simulated instead of setting the check directly, because the enabling
    // follows from the page's handling of the click. The second click shows that the dependence
    // works in both directions.
    page.ButtonItem(1840).NoteUserClick();
    for (int id : {1841, 1842, 1843}) EXPECT_TRUE(page.Item(id).IsEnabled()) << id;
    page.ButtonItem(1840).NoteUserClick();
    for (int id : {1841, 1842, 1843}) EXPECT_FALSE(page.Item(id).IsEnabled()) << id;
    page.Destroy();
    // The Ap info box has a tool tip of its own.
    EXPECT_EQ(ui::CommandTip(1843), "Aps as comments in Gerber file (non-standard)");

    // The knockout dimension is enabled with its box, and a second click
    // puts it back as it opened.
    CExtendedOptions extended;
    // Controls 1885 and 1886 both belong to box 1884, which is off in the initial options, so the
    // dimension opens disabled.
    ASSERT_TRUE(extended.Create());
    EXPECT_FALSE(extended.Item(1886).IsEnabled());
    extended.ButtonItem(1884).NoteUserClick();
    EXPECT_TRUE(extended.Item(1886).IsEnabled());
    EXPECT_TRUE(extended.Item(1885).IsEnabled());
    extended.ButtonItem(1884).NoteUserClick();
    EXPECT_FALSE(extended.Item(1886).IsEnabled());
    extended.Destroy();
}

// Each row runs a sheet from the initial options with the control values
// given and OK, then reads the byte at the offset through the mask.
TEST_F(OptionPagesTest, EachControlWritesItsBitsAtItsOffset) {
    // The expected value stands at the mask's own bit position and is not shifted down. For "all
    // digits present" the mask 0x0C covers two bits and the result is 0x04, not 1.
    struct Row {
        const char* what;
        std::function<bool()> sheet;
        std::vector<std::pair<int, std::string>> values;
        std::size_t offset;
        std::uint8_t mask;
        std::uint8_t expected;
    };
    const std::function<bool()> gerber = RunGerberOptionsSheet;
    const std::function<bool()> drill = RunDrillOptionsSheet;
    const std::function<bool()> hpgl = RunHpglOptionsSheet;
    // The two export pages are reached through their menu commands. The lambda turns the outcome
    // into a bool, so these rows run like the sheets that are called directly.
    const std::function<bool()> drillExport = [] {
        return DispatchCommand(kExportDrillCommand) == CommandOutcome::kRan;
    };
    const std::function<bool()> mdaExport = [] {
        return DispatchCommand(kExportMdaCommand) == CommandOutcome::kRan;
    };
    // Numbers wider than a byte are checked by their low byte at the field's first offset: 4321 is
    // 0x10E1, so byte 124 must be 0xE1, and 9899 is 0x26AB, so byte 192 must be 0xAB. The drill
    // digits row sets both digit counts but looks only at the first one, at 119.
    const std::vector<Row> rows = {
        {"Gerber integer digits", gerber, {{1800, "5"}}, 395, 0xFF, 5},
        {"Gerber decimal digits", gerber, {{1801, "6"}}, 396, 0xFF, 6},
        {"Gerber trailing zeros", gerber, {{1802, "1"}}, 394, 0x01, 0x00},
        {"Gerber incremental", gerber, {{1804, "1"}}, 394, 0x02, 0x00},
        {"Gerber metric", gerber, {{1807, "1"}}, 394, 0x04, 0x04},
        {"Gerber EIA", gerber, {{1810, "1"}}, 397, 0xFF, 2},
        {"Gerber quadrant arcs", gerber, {{1811, "1"}}, 394, 0x08, 0x00},
        {"D03 modal", gerber, {{1820, "1"}}, 104, 0x01, 0x01},
        {"D04-D09 allowed", gerber, {{1823, "1"}}, 104, 0x02, 0x02},
        {"isolated D01 ignored", gerber, {{1825, "1"}}, 104, 0x04, 0x00},
        {"zero-length draws ignored", gerber, {{1827, "1"}}, 104, 0x08, 0x00},
        {"CR or LF ends blocks", gerber, {{1829, "1"}}, 104, 0x10, 0x10},
        {"macros clockwise", gerber, {{1831, "1"}}, 115, 0x01, 0x01},
        {"autoload", gerber, {{1840, "1"}}, 398, 0xFF, 1},
        {"different units", gerber, {{1840, "1"}, {1841, "0"}}, 368, 0x01, 0x00},
        {"Gerber units from the list", gerber, {{1840, "1"}, {1842, "1"}}, 368, 0x02, 0x02},
        {"aps inside Gerber", gerber, {{1840, "1"}, {1843, "1"}}, 368, 0x04, 0x04},
        {"no autotranscode", gerber, {{1844, "0"}}, 128, 0x08, 0x00},
        {"Wessel", drill, {{1851, "1"}}, 116, 0xFF, 1},
        {"Sieb + Meyer", drill, {{1852, "1"}}, 116, 0xFF, 2},
        {"all digits present: export bit", drill, {{1855, "1"}}, 117, 0x0C, 0x04},
        {"decimal point", drill, {{1856, "1"}}, 117, 0x0C, 0x08},
        {"omit leading zeros: zero bit", drill, {{1854, "1"}}, 118, 0x01, 0x01},
        {"drill digits", drill, {{1857, "3"}, {1858, "5"}}, 119, 0xFF, 3},
        {"drill incremental", drill, {{1859, "1"}}, 118, 0x02, 0x00},
        {"drill metric", drill, {{1862, "1"}}, 118, 0x04, 0x04},
        {"EBCDIC from the drill page", drill, {{1864, "1"}}, 397, 0xFF, 1},
        {"first new drill D code", drill, {{1866, "4321"}}, 124, 0xFF, 4321 & 0xFF},
        {"HPGL first D code", hpgl, {{1870, "9899"}}, 192, 0xFF, 9899 & 0xFF},
        {"HPGL zero-length pads", hpgl, {{1871, "1"}}, 196, 0x04, 0x04},
        {"HPGL ignore IP", hpgl, {{1873, "1"}}, 196, 0x01, 0x01},
        {"HPGL not isotropic", hpgl, {{1874, "0"}}, 196, 0x02, 0x00},
        {"HPGL no text D code", hpgl, {{1875, "0"}}, 196, 0x08, 0x00},
        {"HPGL polygon fills", hpgl, {{1876, "1"}}, 196, 0x20, 0x20},
        {"drill export header off", drillExport, {{1880, "0"}}, 117, 0x01, 0x00},
        {"drill export both X and Y", drillExport, {{1881, "1"}}, 117, 0x02, 0x02},
        {"drill export step and repeat", drillExport, {{1882, "1"}}, 117, 0x10, 0x10},
        {"MDA mils", mdaExport, {{1890, "1"}}, 113, 0x01, 0x01},
        {"MDA no CR/LF", mdaExport, {{1892, "0"}}, 113, 0x02, 0x00},
        {"MDA merge paint", mdaExport, {{1893, "1"}}, 113, 0x04, 0x04},
        {"MDA film size", mdaExport, {{1894, "1"}}, 113, 0x08, 0x08},
        {"MDA cursor offset", mdaExport, {{1895, "1"}}, 113, 0x20, 0x20},
        {"MDA no comments", mdaExport, {{1896, "0"}}, 113, 0x40, 0x00},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Without the reset a row would start from what the rows before it stored, and its result
        // would depend on the order of the table.
        gOptions.Reset();
        const std::uint8_t before = Byte(row.offset);
        // Guards the table itself. If the initial bits already had the expected value, the row
        // would pass even when the control wrote nothing. For "Gerber metric" byte 394 starts as
        // 0x0B, so bit 0x04 is clear, and after OK the byte must be 0x0F.
        EXPECT_NE(before & row.mask, row.expected) << "the row changes nothing";
        AnswerSheet(row.values, ui::IDOK);
        ASSERT_TRUE(row.sheet()) << Record().Transcript();
        EXPECT_EQ(Byte(row.offset) & row.mask, row.expected);
        // The other bits of the byte stay.
        EXPECT_EQ(Byte(row.offset) & ~row.mask & 0xFF, before & ~row.mask & 0xFF);
    }
}

// The cancelled values lie on several pages of the Gerber sheet and on the drill sheet, and the
// whole record is compared, so a stray write at an offset not named here is found too.
TEST_F(OptionPagesTest, CancellingASheetWritesNothing) {
    const auto before = gOptions.Bytes();
    // The bytes are copied into a vector before the sheets run, so the comparison does not rest on
    // a view that could follow the live record.
    const std::vector<std::uint8_t> image(before.begin(), before.end());
    AnswerSheet({{1807, "1"}, {1823, "1"}, {1840, "1"}}, ui::IDCANCEL);
    EXPECT_FALSE(RunGerberOptionsSheet());
    AnswerSheet({{1852, "1"}, {1866, "20"}}, ui::IDCANCEL);
    EXPECT_FALSE(RunDrillOptionsSheet());
    const auto after = gOptions.Bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(after.begin(), after.end()), image);
}

// The options are deliberately not reset between the sheets, because each step checks what the
// choice before it left behind. The choice lives in two places: bits 0x0C of byte 117 and bit 0x01
// of byte 118.
TEST_F(OptionPagesTest, TheDrillZerosChoiceMovesBetweenTheExportBitsAndTheFormatFlag) {
    // All digits present keeps the format's zero bit (set here by Omit
    // leading zeros first); Omit leading zeros then clears the export bit
    // again and sets the zero bit.
    AnswerSheet({{1854, "1"}}, ui::IDOK);
    ASSERT_TRUE(RunDrillOptionsSheet());
    EXPECT_EQ(Byte(118) & 0x01, 0x01);
    AnswerSheet({{1855, "1"}}, ui::IDOK);
    ASSERT_TRUE(RunDrillOptionsSheet());
    EXPECT_EQ(Byte(117) & 0x0C, 0x04);
    EXPECT_EQ(Byte(118) & 0x01, 0x01);
    // A newly made page works out its choice from the record. The zero bit in byte 118 is still
    // set and would alone mean choice 1, so the 0x04 in byte 117 must take precedence to give 2.
    EXPECT_EQ(CDrillFormat().zeros, 2);
    AnswerSheet({{1853, "1"}}, ui::IDOK);
    ASSERT_TRUE(RunDrillOptionsSheet());
    EXPECT_EQ(Byte(117) & 0x0C, 0x00);
    EXPECT_EQ(Byte(118) & 0x01, 0x00);
    // All digits present is chosen again, now with the zero bit clear. Together with the first
    // time this shows that the choice keeps the bit as it finds it, whether 1 or 0.
    AnswerSheet({{1855, "1"}}, ui::IDOK);
    ASSERT_TRUE(RunDrillOptionsSheet());
    EXPECT_EQ(Byte(118) & 0x01, 0x00);
    AnswerSheet({{1854, "1"}}, ui::IDOK);
    ASSERT_TRUE(RunDrillOptionsSheet());
    EXPECT_EQ(Byte(117) & 0x0C, 0x00);
    EXPECT_EQ(Byte(118) & 0x01, 0x01);
    // With the export bits clear the zero bit decides again, so the reopened page shows choice 1.
    CDrillFormat reopened;
    EXPECT_EQ(reopened.zeros, 1);
}

// Both sheets use byte 397 for the character code, so a choice made in one must appear in the
// other. The Gerber page is made only after the drill sheet has stored its value, since a page
// made earlier would hold the old one.
TEST_F(OptionPagesTest, EbcdicChosenOnTheDrillPageShowsOnTheGerberPage) {
    AnswerSheet({{1864, "1"}}, ui::IDOK);
    ASSERT_TRUE(RunDrillOptionsSheet());
    EXPECT_EQ(Byte(397), 1);
    CImportGerberFormat gerber;
    ASSERT_TRUE(gerber.Create());
    EXPECT_EQ(Shown(gerber, 1809), "1");
    EXPECT_EQ(Shown(gerber, 1808), "0");
    gerber.Destroy();
}

// The Gerber Extended page in a sheet of its own, stored on OK.
bool RunExtendedSheet() {
    // Declared before the sheet, so it is destroyed after it: the sheet is given the page by
    // reference and must not outlive it.
    CExtendedOptions page;
    ui::PropertySheet sheet("Gerber Extended Options", nullptr);
    sheet.AddPage(page);
    // Every ending other than OK returns before StoreOptions, and this is what leaves the record
    // untouched on Cancel or after a refused value.
    if (sheet.DoModal() != ui::IDOK) return false;
    page.StoreOptions();
    return true;
}

// The answers press OK once and nothing after it. When the range check refuses that OK, the sheet
// ends without having been accepted and the function returns false.
TEST_F(OptionPagesTest, OutOfRangeValuesKeepTheSheetOpenAndWriteNothing) {
    struct Row {
        std::function<bool()> sheet;
        std::vector<std::pair<int, std::string>> values;
        std::string message;
    };
    // The knockout dimension is checked also while its box is off.
    const std::vector<Row> rows = {
        {RunDrillOptionsSheet, {{1866, "9"}}, "Enter a whole number between 10 and 9999."},
        {RunHpglOptionsSheet, {{1870, "9900"}}, "Enter a whole number between 10 and 9899."},
        {RunExtendedSheet,
         {{1884, "1"}, {1886, "1001"}, {1884, "0"}},
         "1001 is not a valid dimension.\nEnter a value between 0 and 1000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        gOptions.Reset();
        AnswerSheet(row.values, ui::IDOK);
        EXPECT_FALSE(row.sheet());
        // Stops the test here if no message came, because back() on an empty vector is undefined.
        // The rows expect different messages, so one left by an earlier row cannot satisfy a later
        // one.
        ASSERT_FALSE(BoxTexts().empty());
        EXPECT_EQ(BoxTexts().back(), row.message);
        const auto& initial = engine::ProgramOptions::InitialImage();
        // Each row checks the first byte of all three fields, not just that of its own.
        for (std::size_t offset : {124u, 192u, 108u}) EXPECT_EQ(Byte(offset), initial[offset]);
    }
}

TEST_F(OptionPagesTest, TheKnockoutDimensionIsStoredInInternalUnits) {
    // The box comes before the dimension, since the edit is disabled until the box is on.
    AnswerSheet({{1884, "1"}, {1886, "0.35"}}, ui::IDOK);
    ASSERT_TRUE(RunExtendedSheet());
    // One unit as typed is 1000000 internal units here, so 0.35 becomes 350000. The flag in byte
    // 114 is stored along with it.
    EXPECT_EQ(gOptions.gExtendedOptionValue(), 350000);
    EXPECT_EQ(Byte(114) & 0x04, 0x04);
}

}  // namespace

/*
 * Moves import and export options between the options record and the controls of the option pages.
 * Each page has a table whose rows tie a control to an int member and a place in the record, and
 * three templates walk it. The constructor loads the members from gOptions, DoDataExchange passes
 * them to and from the controls, and StoreOptions writes them back; until then the record is
 * unchanged. Some pages share bytes of the record, so flags are changed by mask. The drill zeros
 * and the knockout dimension do not fit a row and are handled by their pages.
 */
#include "app/import/option_pages.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "app/dialogs/data_checks.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

using engine::gOptions;

// Control ids of the pages (resources/dialogs/import_export.res).
enum : int {
    // A radio group has a single id here, the one given to DdxRadio, however many buttons it has.
    kGerberIntegerDigits = 1800,
    kGerberDecimalDigits = 1801,
    kGerberZeros = 1802,
    kGerberPosition = 1804,
    kGerberUnits = 1806,
    kGerberCharCode = 1808,
    kGerberArcs = 1811,
    kInterpretD03 = 1820,
    kInterpretD4to9 = 1822,
    kInterpretIsolatedD01 = 1824,
    kInterpretZeroLength = 1826,
    kInterpretBlockEnd = 1828,
    kInterpretRotation = 1830,
    kAutoload = 1840,
    kSameUnits = 1841,
    kGerberUnitsFromList = 1842,
    kApsInGerber = 1843,
    kAutotranscode = 1844,
    kDrillDialect = 1850,
    kDrillZeros = 1853,
    kDrillIntegerDigits = 1857,
    kDrillDecimalDigits = 1858,
    kDrillPosition = 1859,
    kDrillUnits = 1861,
    kDrillCharCode = 1863,
    kDrillFirstDCode = 1866,
    kHpglFirstDCode = 1870,
    kHpglZeroLength = 1871,
    kHpglIgnoreIp = 1873,
    kHpglIsotropic = 1874,
    kHpglAutoTextDCode = 1875,
    kHpglIgnoreFills = 1876,
    kDrillToolHeader = 1880,
    kDrillBothXY = 1881,
    kDrillStepRepeat = 1882,
    kExtendedThermal = 1883,
    kExtendedKnockout = 1884,
    // The label and the edit of the knockout dimension have no table row; CExtendedOptions enables
    // and disables the two together.
    kKnockoutLabel = 1885,
    kKnockoutDimension = 1886,
    kExtendedComments = 1887,
    kExtendedStepRepeat = 1888,
    kMdaUnits = 1890,
    kMdaCrlf = 1892,
    kMdaMergePaint = 1893,
    kMdaFrameAsFilm = 1894,
    kMdaCursorOffset = 1895,
    kMdaComments = 1896,
};

// Bits of the number-format flags.
constexpr std::uint8_t kLeadingZerosBit = 0x01;
// Zero handling that the drill export bits hold instead of the format flags.
constexpr std::uint8_t kAllDigitsBit = 0x04;
constexpr std::uint8_t kDecimalPointBit = 0x08;

namespace offset = engine::option_offset;

int Bit(std::uint8_t value, std::uint8_t mask) { return (value & mask) != 0 ? 1 : 0; }

// The other bits are kept, and the mask may hold several: WithBit(0x17, 0x0C, false) gives 0x13.
// The cast is needed because the operators work in int.
std::uint8_t WithBit(std::uint8_t value, std::uint8_t mask, bool on) {
    return static_cast<std::uint8_t>(on ? value | mask : value & ~mask);
}

// The rows are the digits 0 to 6 in order, so the row index is the digit count itself and can be
// stored without conversion. Clearing first keeps rows already in the box from shifting that
// match.
void FillDigitCombo(ui::Dialog& page, int id) {
    ui::ComboBox& combo = page.ComboItem(id);
    combo.ResetContent();
    for (int d = 0; d <= 6; ++d) combo.AddString(std::to_string(d));
}

// How a page's control shows its member.
enum class Shows : std::uint8_t {
    kRadio,       // the index of the checked button of a group
    kCheck,       // a check box
    kComboIndex,  // the selected row of a combo box
    kNumber,      // an integer typed in an edit, refused outside low .. high
};

// Where the member is kept in the options record.
enum class Holds : std::uint8_t {
    kBit,         // the mask's bits, set by the value 1
    kBitAsFirst,  // the mask's bits, set by the value 0 (the first of two buttons)
    kBool,        // a byte that is 1 for a value other than 0, else 0
    kByte,        // the value as a byte; a stored value above high (when not 0) shows as 0
    kInt32,       // the value as a little-endian 32-bit integer
};

// One control of a page: its id, the page's member it exchanges, and the
// member's place in the options record.
template <class Page>
struct OptionControl {
    int control;
    Shows shows;
    // A pointer to an int member, so even check boxes and radio choices have to be int in the page
    // classes.
    int Page::*member;
    Holds holds;
    std::size_t offset;
    // Used by the two bit kinds only; rows of the other kinds leave it 0 and, where they need
    // limits, write it out to reach low and high.
    std::uint8_t mask = 0;
    int low = 0;
    // Has two uses: the upper limit of a typed number, and for kByte the largest stored value that
    // is accepted on loading. With 0 a kByte row accepts any byte.
    int high = 0;
};

// The three uses of a page's table: the members from the record when the
// page is made, the members with the controls, and the record from the
// members when the sheet ends with OK.
template <class Page, std::size_t N>
void LoadControls(Page& page, const OptionControl<Page> (&table)[N]) {
    for (const OptionControl<Page>& row : table) {
        int& value = page.*row.member;
        switch (row.holds) {
            case Holds::kBit:
                value = Bit(gOptions.At<std::uint8_t>(row.offset), row.mask);
                break;
            case Holds::kBitAsFirst:
                // The first button stands for the set bit: a set bit gives 1 - 1 = 0, a clear one
                // gives 1. StoreControls reverses this by setting the bit when the value is 0.
                value = 1 - Bit(gOptions.At<std::uint8_t>(row.offset), row.mask);
                break;
            case Holds::kBool:
                value = gOptions.At<std::uint8_t>(row.offset) != 0 ? 1 : 0;
                break;
            case Holds::kByte:
                value = gOptions.At<std::uint8_t>(row.offset);
                // A digit count of 9 in the record, with high 6, becomes 0 instead of a row the
                // combo box lacks. Ending the sheet with OK then stores that 0.
                if (row.high != 0 && value > row.high) value = 0;
                break;
            case Holds::kInt32:
                // Not checked against low and high here; the limits apply when ExchangeControls
                // handles the edit.
                value = gOptions.At<std::int32_t>(row.offset);
                break;
        }
    }
}

// The members are passed by reference, so the same walk serves both directions and dx decides
// which one it is. Only the shows column matters here; how the value is stored plays no part.
template <class Page, std::size_t N>
void ExchangeControls(ui::DataExchange& dx, Page& page, const OptionControl<Page> (&table)[N]) {
    for (const OptionControl<Page>& row : table) {
        int& value = page.*row.member;
        switch (row.shows) {
            case Shows::kRadio:
                ui::DdxRadio(dx, row.control, value);
                break;
            case Shows::kCheck:
                ui::DdxCheck(dx, row.control, value);
                break;
            case Shows::kComboIndex:
                ui::DdxCBIndex(dx, row.control, value);
                break;
            case Shows::kNumber:
                ui::DdxText(dx, row.control, value);
                // The check is given no control id, so it stays directly behind the DdxText of the
                // edit it belongs to.
                ui::DdvMinMaxInt(dx, value, row.low, row.high);
                break;
        }
    }
}

// Writes row by row and reads a flag byte afresh for each bit, so rows that share a byte add up,
// and bits that no row names keep their stored state.
template <class Page, std::size_t N>
void StoreControls(const Page& page, const OptionControl<Page> (&table)[N]) {
    for (const OptionControl<Page>& row : table) {
        const int value = page.*row.member;
        switch (row.holds) {
            case Holds::kBit:
            case Holds::kBitAsFirst: {
                const auto field = gOptions.At<std::uint8_t>(row.offset);
                // Only the exact value sets the bit: 1 for kBit, 0 for kBitAsFirst. Any other
                // number clears it in both cases.
                field = WithBit(field, row.mask, value == (row.holds == Holds::kBit ? 1 : 0));
                break;
            }
            case Holds::kBool:
                gOptions.At<std::uint8_t>(row.offset) = value != 0 ? 1 : 0;
                break;
            case Holds::kByte:
                gOptions.At<std::uint8_t>(row.offset) = static_cast<std::uint8_t>(value);
                break;
            case Holds::kInt32:
                gOptions.At<std::int32_t>(row.offset) = value;
                break;
        }
    }
}

}  // namespace

// ---- Gerber Data Format ---------------------------------------------------------------------

namespace {
using GerberFormat = CImportGerberFormat;
// Three bytes in a row: the flags, then the integer digits at +1 and the decimal digits at +2.
constexpr std::size_t kGerberFlags = offset::gGerberInputFormat;
// With kBit the second button of a group stands for the set bit. Flags of 0x05 load as
// leadingZeros 1, absolute 0, metric 1 and fullCircle 0. The character code lies outside the
// format bytes, in a field that the drill format page also reads and writes.
constexpr OptionControl<GerberFormat> kGerberFormatControls[] = {
    {kGerberIntegerDigits, Shows::kComboIndex, &GerberFormat::integerDigits, Holds::kByte,
     kGerberFlags + 1, 0, 0, 6},
    {kGerberDecimalDigits, Shows::kComboIndex, &GerberFormat::decimalDigits, Holds::kByte,
     kGerberFlags + 2, 0, 0, 6},
    {kGerberZeros, Shows::kRadio, &GerberFormat::leadingZeros, Holds::kBit, kGerberFlags, 0x01},
    {kGerberPosition, Shows::kRadio, &GerberFormat::absolute, Holds::kBit, kGerberFlags, 0x02},
    {kGerberUnits, Shows::kRadio, &GerberFormat::metric, Holds::kBit, kGerberFlags, 0x04},
    {kGerberCharCode, Shows::kRadio, &GerberFormat::charCode, Holds::kByte,
     offset::gGerberInputCharCode},
    {kGerberArcs, Shows::kRadio, &GerberFormat::fullCircle, Holds::kBit, kGerberFlags, 0x08},
};
}  // namespace

// Loading here and not when the window opens means that a page which is never shown still holds
// the stored values, so its StoreOptions can run without overwriting them with defaults.
CImportGerberFormat::CImportGerberFormat() : ui::Dialog(kGerberFormatPage, nullptr) {
    LoadControls(*this, kGerberFormatControls);
}

// The combo boxes are filled before the base class initialises the dialog, so that a row is there
// to select when a digit count is shown by its index.
bool CImportGerberFormat::OnInitDialog() {
    FillDigitCombo(*this, kGerberIntegerDigits);
    FillDigitCombo(*this, kGerberDecimalDigits);
    return ui::Dialog::OnInitDialog();
}

void CImportGerberFormat::DoDataExchange(ui::DataExchange& dx) {
    ExchangeControls(dx, *this, kGerberFormatControls);
}

void CImportGerberFormat::StoreOptions() const { StoreControls(*this, kGerberFormatControls); }

// ---- File Interpretation --------------------------------------------------------------------

namespace {
using Interpret = ImportGerberInterpret;
constexpr std::size_t kInterpretFlags = offset::gGerberInterpretation;
// Both bit kinds occur, so check the button order before changing a row. Flags of 0x09 load as d03
// 0 and zeroLength 0 (bits set, first button), isolatedD01 1 (bit clear, second button), d4to9 0
// and blockEnd 0. The rotation is in a second byte, so its mask 0x01 does not clash with that of
// D03.
constexpr OptionControl<Interpret> kInterpretControls[] = {
    // D03 modal, D04-D09 allowed, isolated D01 at zero, zero-length draws as pads, CR/LF ends
    // blocks.
    {kInterpretD03, Shows::kRadio, &Interpret::d03, Holds::kBitAsFirst, kInterpretFlags, 0x01},
    {kInterpretD4to9, Shows::kRadio, &Interpret::d4to9, Holds::kBit, kInterpretFlags, 0x02},
    {kInterpretIsolatedD01, Shows::kRadio, &Interpret::isolatedD01, Holds::kBitAsFirst,
     kInterpretFlags, 0x04},
    {kInterpretZeroLength, Shows::kRadio, &Interpret::zeroLength, Holds::kBitAsFirst,
     kInterpretFlags, 0x08},
    {kInterpretBlockEnd, Shows::kRadio, &Interpret::blockEnd, Holds::kBit, kInterpretFlags, 0x10},
    // Macro rotations clockwise.
    {kInterpretRotation, Shows::kRadio, &Interpret::rotation, Holds::kBit,
     offset::gGerberInterpretation2, 0x01},
};
}  // namespace

ImportGerberInterpret::ImportGerberInterpret() : ui::Dialog(kGerberInterpretPage, nullptr) {
    LoadControls(*this, kInterpretControls);
}

void ImportGerberInterpret::DoDataExchange(ui::DataExchange& dx) {
    ExchangeControls(dx, *this, kInterpretControls);
}

void ImportGerberInterpret::StoreOptions() const { StoreControls(*this, kInterpretControls); }

// ---- Auto Features --------------------------------------------------------------------------

namespace {
using AutoFeatures = CImportGerberOptions;
// Autoload takes a whole byte, while the three boxes that depend on it share the bits of another.
// Autotranscode is one bit of the tool options, whose other bits stay as they are.
constexpr OptionControl<AutoFeatures> kAutoFeatureControls[] = {
    {kAutoload, Shows::kCheck, &AutoFeatures::autoload, Holds::kBool,
     offset::gAutoloadApertureFiles},
    {kSameUnits, Shows::kCheck, &AutoFeatures::sameUnits, Holds::kBit, offset::gImportAutoFeatures,
     0x01},
    {kGerberUnitsFromList, Shows::kCheck, &AutoFeatures::gerberUnits, Holds::kBit,
     offset::gImportAutoFeatures, 0x02},
    {kApsInGerber, Shows::kCheck, &AutoFeatures::apsInGerber, Holds::kBit,
     offset::gImportAutoFeatures, 0x04},
    {kAutotranscode, Shows::kCheck, &AutoFeatures::autotranscode, Holds::kBit, offset::gToolOptions,
     0x08},
};
}  // namespace

CImportGerberOptions::CImportGerberOptions() : ui::Dialog(kGerberOptionsPage, nullptr) {
    LoadControls(*this, kAutoFeatureControls);
}

bool CImportGerberOptions::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    // Uses the member loaded by the constructor, so the dependent boxes match the stored choice as
    // soon as the page appears.
    EnableAutoloadBoxes(autoload != 0);
    return focusLeft;
}

// Only the controls change. The members of disabled boxes are still exchanged and stored, so
// switching autoload off and on again keeps their settings.
void CImportGerberOptions::EnableAutoloadBoxes(bool on) {
    for (int id : {kSameUnits, kGerberUnitsFromList, kApsInGerber}) Item(id).Enable(on);
}

void CImportGerberOptions::OnCommand(int id, ui::Notify code) {
    if (id == kAutoload && code == ui::Notify::Clicked) {
        // The state is read from the button because the autoload member follows only at the next
        // data exchange.
        EnableAutoloadBoxes(ButtonItem(kAutoload).GetCheck() != 0);
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

void CImportGerberOptions::DoDataExchange(ui::DataExchange& dx) {
    ExchangeControls(dx, *this, kAutoFeatureControls);
}

void CImportGerberOptions::StoreOptions() const { StoreControls(*this, kAutoFeatureControls); }

// ---- Drill Data Format ----------------------------------------------------------------------

namespace {
// Laid out like the Gerber format: flags, integer digits, decimal digits. Flag 0x01, the zero
// handling, has no row because the zeros choice also depends on the drill export bits.
constexpr std::size_t kDrillFlags = offset::DrillFormat;
// The zeros choice is not one field: it is kept apart (see the page's functions).
constexpr OptionControl<CDrillFormat> kDrillFormatControls[] = {
    {kDrillDialect, Shows::kRadio, &CDrillFormat::dialect, Holds::kByte, offset::gDrillDialect, 0,
     0, 2},
    {kDrillIntegerDigits, Shows::kComboIndex, &CDrillFormat::integerDigits, Holds::kByte,
     kDrillFlags + 1, 0, 0, 6},
    {kDrillDecimalDigits, Shows::kComboIndex, &CDrillFormat::decimalDigits, Holds::kByte,
     kDrillFlags + 2, 0, 0, 6},
    {kDrillPosition, Shows::kRadio, &CDrillFormat::absolute, Holds::kBit, kDrillFlags, 0x02},
    {kDrillUnits, Shows::kRadio, &CDrillFormat::metric, Holds::kBit, kDrillFlags, 0x04},
    {kDrillCharCode, Shows::kRadio, &CDrillFormat::charCode, Holds::kByte,
     offset::gGerberInputCharCode},
};
}  // namespace

CDrillFormat::CDrillFormat() : ui::Dialog(kDrillFormatPage, nullptr) {
    LoadControls(*this, kDrillFormatControls);
    // The export bits are looked at first, and the zero flag counts only when both are clear. If
    // both are set, all digits wins: 0x0C gives choice 2, and storing that choice leaves only 0x04
    // of the two.
    const std::uint8_t exportBits = gOptions.gDrillExportOptions();
    if ((exportBits & kAllDigitsBit) != 0) {
        zeros = 2;
    } else if ((exportBits & kDecimalPointBit) != 0) {
        zeros = 3;
    } else {
        zeros = Bit(gOptions.DrillFormat().Flags(), kLeadingZerosBit);
    }
}

bool CDrillFormat::OnInitDialog() {
    FillDigitCombo(*this, kDrillIntegerDigits);
    FillDigitCombo(*this, kDrillDecimalDigits);
    return ui::Dialog::OnInitDialog();
}

void CDrillFormat::DoDataExchange(ui::DataExchange& dx) {
    ExchangeControls(dx, *this, kDrillFormatControls);
    // Exchanged on its own, since zeros has no row in the table; without this call the choice made
    // on the page would never reach StoreOptions.
    ui::DdxRadio(dx, kDrillZeros, zeros);
}

// Zeros choices 2 and 3 are export bits; 0 and 1 are the format's zero flag.
void CDrillFormat::StoreOptions() const {
    StoreControls(*this, kDrillFormatControls);
    std::uint8_t exportBits = gOptions.gDrillExportOptions();
    // Both bits are cleared first, so at most one is set afterwards. With choice 3 a byte of 0x17
    // becomes 0x13 and then 0x1B, which keeps the bits of the drill export page.
    exportBits = WithBit(exportBits, kAllDigitsBit | kDecimalPointBit, false);
    if (zeros == 2) {
        exportBits |= kAllDigitsBit;
    } else if (zeros == 3) {
        exportBits |= kDecimalPointBit;
    } else {
        // Reached for choices 0 and 1 only. Choices 2 and 3 leave the zero flag as it was stored.
        const auto flags = gOptions.DrillFormat().Flags();
        flags = WithBit(flags, kLeadingZerosBit, zeros == 1);
    }
    gOptions.gDrillExportOptions() = exportBits;
}

// ---- Drill Options --------------------------------------------------------------------------

namespace {
// The last three numbers are mask, low and high: no mask, and a typed D code from 10 to 9999. D
// codes below 10 are not apertures in Gerber data.
constexpr OptionControl<CImportDrillOptions> kDrillImportControls[] = {
    {kDrillFirstDCode, Shows::kNumber, &CImportDrillOptions::firstDCode, Holds::kInt32,
     offset::gFirstNewDCode, 0, 10, 9999},
};
}  // namespace

CImportDrillOptions::CImportDrillOptions() : ui::Dialog(kDrillImportPage, nullptr) {
    LoadControls(*this, kDrillImportControls);
}

void CImportDrillOptions::DoDataExchange(ui::DataExchange& dx) {
    ExchangeControls(dx, *this, kDrillImportControls);
}

void CImportDrillOptions::StoreOptions() const { StoreControls(*this, kDrillImportControls); }

// ---- HPGL Options ---------------------------------------------------------------------------

namespace {
using Hpgl = CImportHpglOptions;
// The D code limit is lower here than for drill files, 9899 instead of 9999. Options of 0x05 load
// as zeroLength 0 and ignoreIp 1 with the other boxes clear; zeroLength is the one row where a set
// bit means the first button. Bit 0x10 has no row and is kept.
constexpr OptionControl<Hpgl> kHpglControls[] = {
    {kHpglFirstDCode, Shows::kNumber, &Hpgl::firstDCode, Holds::kInt32, offset::gHpglFirstDCode, 0,
     10, 9899},
    // Zero-length draws as pads, IP ignored, isotropic, a D code per text, fills ignored.
    {kHpglZeroLength, Shows::kRadio, &Hpgl::zeroLength, Holds::kBitAsFirst, offset::gHpglOptions,
     0x04},
    {kHpglIgnoreIp, Shows::kCheck, &Hpgl::ignoreIp, Holds::kBit, offset::gHpglOptions, 0x01},
    {kHpglIsotropic, Shows::kCheck, &Hpgl::isotropic, Holds::kBit, offset::gHpglOptions, 0x02},
    {kHpglAutoTextDCode, Shows::kCheck, &Hpgl::autoTextDCode, Holds::kBit, offset::gHpglOptions,
     0x08},
    {kHpglIgnoreFills, Shows::kCheck, &Hpgl::ignoreFills, Holds::kBit, offset::gHpglOptions, 0x20},
};
}  // namespace

CImportHpglOptions::CImportHpglOptions() : ui::Dialog(kHpglImportPage, nullptr) {
    LoadControls(*this, kHpglControls);
}

void CImportHpglOptions::DoDataExchange(ui::DataExchange& dx) {
    ExchangeControls(dx, *this, kHpglControls);
}

void CImportHpglOptions::StoreOptions() const { StoreControls(*this, kHpglControls); }

// ---- Drill export ---------------------------------------------------------------------------

namespace {
using DrillExport = CExportDrillOptions;
// These bits share their byte with the zeros choice of the drill format page, which owns 0x04 and
// 0x08. Each page changes its own bits only, so a new row here must not use those two masks.
constexpr OptionControl<DrillExport> kDrillExportControls[] = {
    {kDrillToolHeader, Shows::kCheck, &DrillExport::toolHeader, Holds::kBit,
     offset::gDrillExportOptions, 0x01},
    {kDrillBothXY, Shows::kCheck, &DrillExport::bothXY, Holds::kBit, offset::gDrillExportOptions,
     0x02},
    {kDrillStepRepeat, Shows::kCheck, &DrillExport::stepRepeat, Holds::kBit,
     offset::gDrillExportOptions, 0x10},
};
}  // namespace

CExportDrillOptions::CExportDrillOptions() : ui::Dialog(kDrillExportPage, nullptr) {
    LoadControls(*this, kDrillExportControls);
}

void CExportDrillOptions::DoDataExchange(ui::DataExchange& dx) {
    ExchangeControls(dx, *this, kDrillExportControls);
}

void CExportDrillOptions::StoreOptions() const { StoreControls(*this, kDrillExportControls); }

// ---- Gerber Extended export -----------------------------------------------------------------

namespace {
using Extended = CExtendedOptions;
// The rows cover the bits 0x3C of the export options; the other four bits pass through
// StoreOptions unchanged.
constexpr OptionControl<Extended> kExtendedControls[] = {
    {kExtendedThermal, Shows::kCheck, &Extended::thermal, Holds::kBit, offset::gGerberExportOptions,
     0x08},
    {kExtendedKnockout, Shows::kCheck, &Extended::knockout, Holds::kBit,
     offset::gGerberExportOptions, 0x04},
    {kExtendedComments, Shows::kCheck, &Extended::comments, Holds::kBit,
     offset::gGerberExportOptions, 0x10},
    {kExtendedStepRepeat, Shows::kCheck, &Extended::stepRepeat, Holds::kBit,
     offset::gGerberExportOptions, 0x20},
};
}  // namespace

CExtendedOptions::CExtendedOptions() : ui::Dialog(kExtendedExportPage, nullptr) {
    LoadControls(*this, kExtendedControls);
    // The dimension is a length that is never negative.
    const auto stored = static_cast<std::uint32_t>(gOptions.gExtendedOptionValue());
    // Shown in user units: if a user unit had 1000 internal units, a stored 2500 would show as
    // 2.5. StoreOptions multiplies by the same factor, so the unit must not change while the page
    // is open.
    knockoutDimension = static_cast<double>(stored) / engine::gUnitsPerUserUnit;
}

bool CExtendedOptions::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    // Sets the starting state from the loaded member. The click handler only flips what it finds,
    // so it relies on this to agree with the check box.
    Item(kKnockoutDimension).Enable(knockout != 0);
    Item(kKnockoutLabel).Enable(knockout != 0);
    return focusLeft;
}

void CExtendedOptions::OnCommand(int id, ui::Notify code) {
    if (id == kExtendedKnockout && code == ui::Notify::Clicked) {
        // A click flips the check box, and this flips the two items with it. They stay in step
        // because OnInitDialog made them equal at the start.
        for (int item : {kKnockoutDimension, kKnockoutLabel})
            Item(item).Enable(!Item(item).IsEnabled());
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

void CExtendedOptions::DoDataExchange(ui::DataExchange& dx) {
    ExchangeControls(dx, *this, kExtendedControls);
    ui::DdxText(dx, kKnockoutDimension, knockoutDimension);
    DdvDimension(dx, kKnockoutDimension, knockoutDimension);
}

// The product is rounded to a whole internal unit, since a plain cast would cut 2499.9999 down to
// 2499. The upper limit of 1e9 fits a signed 32-bit integer, so the cast cannot overflow.
void CExtendedOptions::StoreOptions() const {
    StoreControls(*this, kExtendedControls);
    // DdvDimension kept the value within 0 .. 1e9 internal units.
    gOptions.gExtendedOptionValue() =
        static_cast<std::int32_t>(std::nearbyint(knockoutDimension * engine::gUnitsPerUserUnit));
}

// ---- MDA export -----------------------------------------------------------------------------

namespace {
// The units are the one row stored as kBitAsFirst: bit 0x01 set selects the first button, mils.
// Together the rows cover 0x6F, so 0x10 and 0x80 are kept as they were.
constexpr OptionControl<CMdaOptions> kMdaControls[] = {
    // Apertures in mils, CR/LF, merged paint, frame as film size, cursor offset, comments.
    {kMdaUnits, Shows::kRadio, &CMdaOptions::apertureUnits, Holds::kBitAsFirst, offset::gMdaOptions,
     0x01},
    {kMdaCrlf, Shows::kCheck, &CMdaOptions::crlf, Holds::kBit, offset::gMdaOptions, 0x02},
    {kMdaMergePaint, Shows::kCheck, &CMdaOptions::mergePaint, Holds::kBit, offset::gMdaOptions,
     0x04},
    {kMdaFrameAsFilm, Shows::kCheck, &CMdaOptions::frameAsFilm, Holds::kBit, offset::gMdaOptions,
     0x08},
    {kMdaCursorOffset, Shows::kCheck, &CMdaOptions::cursorOffset, Holds::kBit, offset::gMdaOptions,
     0x20},
    {kMdaComments, Shows::kCheck, &CMdaOptions::comments, Holds::kBit, offset::gMdaOptions, 0x40},
};
}  // namespace

CMdaOptions::CMdaOptions() : ui::Dialog(kMdaExportPage, nullptr) {
    LoadControls(*this, kMdaControls);
}

void CMdaOptions::DoDataExchange(ui::DataExchange& dx) {
    ExchangeControls(dx, *this, kMdaControls);
}

void CMdaOptions::StoreOptions() const { StoreControls(*this, kMdaControls); }

}  // namespace app

#include "app/import/option_pages.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "app/dialogs/data_checks.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "formats/gerber/number_format.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace app {

namespace {

using engine::gOptions;

// Control ids of the pages (resources/dialogs/import_export.res).
enum : int {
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
constexpr std::uint8_t kAbsoluteBit = 0x02;
constexpr std::uint8_t kMetricBit = 0x04;
constexpr std::uint8_t kFullCircleBit = 0x08;
// Zero handling that the drill export bits hold instead of the format flags.
constexpr std::uint8_t kAllDigitsBit = 0x04;
constexpr std::uint8_t kDecimalPointBit = 0x08;

int Bit(std::uint8_t value, std::uint8_t mask) { return (value & mask) != 0 ? 1 : 0; }
// Index 0 of a pair of buttons means the bit is set.
int BitAsFirst(std::uint8_t value, std::uint8_t mask) { return 1 - Bit(value, mask); }

std::uint8_t WithBit(std::uint8_t value, std::uint8_t mask, bool on) {
    return static_cast<std::uint8_t>(on ? value | mask : value & ~mask);
}

template <typename Ref>
void PutBit(Ref&& field, std::uint8_t mask, bool on) {
    field = WithBit(field, mask, on);
}

// A digit count the combo boxes can show.
int DigitIndex(int digits) { return digits >= 0 && digits <= 6 ? digits : 0; }

void FillDigitCombo(ui::Dialog& page, int id) {
    ui::ComboBox& combo = page.ComboItem(id);
    combo.ResetContent();
    for (int d = 0; d <= 6; ++d) combo.AddString(std::to_string(d));
}

std::uint8_t ByteOf(int value) { return static_cast<std::uint8_t>(value); }

}  // namespace

// ---- Gerber Data Format ---------------------------------------------------------------------

CImportGerberFormat::CImportGerberFormat() : ui::Dialog(kGerberFormatPage, nullptr) {
    const auto format = gOptions.gGerberInputFormat();
    integerDigits = DigitIndex(format.IntegerDigits());
    decimalDigits = DigitIndex(format.DecimalDigits());
    leadingZeros = Bit(format.Flags(), kLeadingZerosBit);
    absolute = Bit(format.Flags(), kAbsoluteBit);
    metric = Bit(format.Flags(), kMetricBit);
    charCode = gOptions.gGerberInputCharCode();
    fullCircle = Bit(format.Flags(), kFullCircleBit);
}

bool CImportGerberFormat::OnInitDialog() {
    FillDigitCombo(*this, kGerberIntegerDigits);
    FillDigitCombo(*this, kGerberDecimalDigits);
    return ui::Dialog::OnInitDialog();
}

void CImportGerberFormat::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxCBIndex(dx, kGerberIntegerDigits, integerDigits);
    ui::DdxCBIndex(dx, kGerberDecimalDigits, decimalDigits);
    ui::DdxRadio(dx, kGerberZeros, leadingZeros);
    ui::DdxRadio(dx, kGerberPosition, absolute);
    ui::DdxRadio(dx, kGerberUnits, metric);
    ui::DdxRadio(dx, kGerberCharCode, charCode);
    ui::DdxRadio(dx, kGerberArcs, fullCircle);
}

void CImportGerberFormat::StoreOptions() const {
    auto format = gOptions.gGerberInputFormat();
    format.IntegerDigits() = ByteOf(integerDigits);
    format.DecimalDigits() = ByteOf(decimalDigits);
    formats::SetGerberFormatFlags(leadingZeros == 1, kLeadingZerosBit);
    formats::SetGerberFormatFlags(absolute == 1, kAbsoluteBit);
    formats::SetGerberFormatFlags(metric == 1, kMetricBit);
    formats::SetGerberFormatFlags(fullCircle == 1, kFullCircleBit);
    gOptions.gGerberInputCharCode() = ByteOf(charCode);
}

// ---- File Interpretation --------------------------------------------------------------------

namespace {
constexpr std::uint8_t kModalD03Bit = 0x01;
constexpr std::uint8_t kAllowD4to9Bit = 0x02;
constexpr std::uint8_t kIsolatedD01ZeroBit = 0x04;
constexpr std::uint8_t kZeroLengthPadsBit = 0x08;
constexpr std::uint8_t kLineEndBlockBit = 0x10;
constexpr std::uint8_t kClockwiseMacroBit = 0x01;
}  // namespace

ImportGerberInterpret::ImportGerberInterpret() : ui::Dialog(kGerberInterpretPage, nullptr) {
    const std::uint8_t flags = gOptions.gGerberInterpretation();
    d03 = BitAsFirst(flags, kModalD03Bit);
    d4to9 = Bit(flags, kAllowD4to9Bit);
    isolatedD01 = BitAsFirst(flags, kIsolatedD01ZeroBit);
    zeroLength = BitAsFirst(flags, kZeroLengthPadsBit);
    blockEnd = Bit(flags, kLineEndBlockBit);
    rotation = Bit(gOptions.gGerberInterpretation2(), kClockwiseMacroBit);
}

void ImportGerberInterpret::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxRadio(dx, kInterpretD03, d03);
    ui::DdxRadio(dx, kInterpretD4to9, d4to9);
    ui::DdxRadio(dx, kInterpretIsolatedD01, isolatedD01);
    ui::DdxRadio(dx, kInterpretZeroLength, zeroLength);
    ui::DdxRadio(dx, kInterpretBlockEnd, blockEnd);
    ui::DdxRadio(dx, kInterpretRotation, rotation);
}

void ImportGerberInterpret::StoreOptions() const {
    std::uint8_t flags = gOptions.gGerberInterpretation();
    flags = WithBit(flags, kModalD03Bit, d03 == 0);
    flags = WithBit(flags, kAllowD4to9Bit, d4to9 == 1);
    flags = WithBit(flags, kIsolatedD01ZeroBit, isolatedD01 == 0);
    flags = WithBit(flags, kZeroLengthPadsBit, zeroLength == 0);
    flags = WithBit(flags, kLineEndBlockBit, blockEnd == 1);
    gOptions.gGerberInterpretation() = flags;
    PutBit(gOptions.gGerberInterpretation2(), kClockwiseMacroBit, rotation == 1);
}

// ---- Auto Features --------------------------------------------------------------------------

namespace {
constexpr std::uint8_t kSameUnitsBit = 0x01;
constexpr std::uint8_t kGerberUnitsBit = 0x02;
constexpr std::uint8_t kApsInGerberBit = 0x04;
constexpr std::uint8_t kAutotranscodeBit = 0x08;  // of the tool options
}  // namespace

CImportGerberOptions::CImportGerberOptions() : ui::Dialog(kGerberOptionsPage, nullptr) {
    autoload = gOptions.gAutoloadApertureFiles() != 0 ? 1 : 0;
    const std::uint8_t features = gOptions.gImportAutoFeatures();
    sameUnits = Bit(features, kSameUnitsBit);
    gerberUnits = Bit(features, kGerberUnitsBit);
    apsInGerber = Bit(features, kApsInGerberBit);
    autotranscode = Bit(gOptions.gToolOptions(), kAutotranscodeBit);
}

bool CImportGerberOptions::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    EnableAutoloadBoxes(autoload != 0);
    return focusLeft;
}

void CImportGerberOptions::EnableAutoloadBoxes(bool on) {
    for (int id : {kSameUnits, kGerberUnitsFromList, kApsInGerber}) Item(id).Enable(on);
}

void CImportGerberOptions::OnCommand(int id, ui::Notify code) {
    if (id == kAutoload && code == ui::Notify::Clicked) {
        EnableAutoloadBoxes(ButtonItem(kAutoload).GetCheck() != 0);
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

void CImportGerberOptions::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxCheck(dx, kAutoload, autoload);
    ui::DdxCheck(dx, kSameUnits, sameUnits);
    ui::DdxCheck(dx, kGerberUnitsFromList, gerberUnits);
    ui::DdxCheck(dx, kApsInGerber, apsInGerber);
    ui::DdxCheck(dx, kAutotranscode, autotranscode);
}

void CImportGerberOptions::StoreOptions() const {
    gOptions.gAutoloadApertureFiles() = ByteOf(autoload != 0 ? 1 : 0);
    std::uint8_t features = gOptions.gImportAutoFeatures();
    features = WithBit(features, kSameUnitsBit, sameUnits != 0);
    features = WithBit(features, kGerberUnitsBit, gerberUnits != 0);
    features = WithBit(features, kApsInGerberBit, apsInGerber != 0);
    gOptions.gImportAutoFeatures() = features;
    PutBit(gOptions.gToolOptions(), kAutotranscodeBit, autotranscode != 0);
}

// ---- Drill Data Format ----------------------------------------------------------------------

CDrillFormat::CDrillFormat() : ui::Dialog(kDrillFormatPage, nullptr) {
    dialect = gOptions.gDrillDialect() <= 2 ? gOptions.gDrillDialect() : 0;
    const std::uint8_t exportBits = gOptions.gDrillExportOptions();
    const auto format = gOptions.DrillFormat();
    if ((exportBits & kAllDigitsBit) != 0) {
        zeros = 2;
    } else if ((exportBits & kDecimalPointBit) != 0) {
        zeros = 3;
    } else {
        zeros = Bit(format.Flags(), kLeadingZerosBit);
    }
    integerDigits = DigitIndex(format.IntegerDigits());
    decimalDigits = DigitIndex(format.DecimalDigits());
    absolute = Bit(format.Flags(), kAbsoluteBit);
    metric = Bit(format.Flags(), kMetricBit);
    charCode = gOptions.gGerberInputCharCode();
}

bool CDrillFormat::OnInitDialog() {
    FillDigitCombo(*this, kDrillIntegerDigits);
    FillDigitCombo(*this, kDrillDecimalDigits);
    return ui::Dialog::OnInitDialog();
}

void CDrillFormat::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxRadio(dx, kDrillDialect, dialect);
    ui::DdxRadio(dx, kDrillZeros, zeros);
    ui::DdxCBIndex(dx, kDrillIntegerDigits, integerDigits);
    ui::DdxCBIndex(dx, kDrillDecimalDigits, decimalDigits);
    ui::DdxRadio(dx, kDrillPosition, absolute);
    ui::DdxRadio(dx, kDrillUnits, metric);
    ui::DdxRadio(dx, kDrillCharCode, charCode);
}

void CDrillFormat::StoreOptions() const {
    gOptions.gDrillDialect() = ByteOf(dialect);
    auto format = gOptions.DrillFormat();
    format.IntegerDigits() = ByteOf(integerDigits);
    format.DecimalDigits() = ByteOf(decimalDigits);
    std::uint8_t exportBits = gOptions.gDrillExportOptions();
    exportBits = WithBit(exportBits, kAllDigitsBit | kDecimalPointBit, false);
    if (zeros == 2) {
        exportBits |= kAllDigitsBit;
    } else if (zeros == 3) {
        exportBits |= kDecimalPointBit;
    } else {
        PutBit(format.Flags(), kLeadingZerosBit, zeros == 1);
    }
    gOptions.gDrillExportOptions() = exportBits;
    PutBit(format.Flags(), kAbsoluteBit, absolute == 1);
    PutBit(format.Flags(), kMetricBit, metric == 1);
    gOptions.gGerberInputCharCode() = ByteOf(charCode);
}

// ---- Drill Options --------------------------------------------------------------------------

CImportDrillOptions::CImportDrillOptions() : ui::Dialog(kDrillImportPage, nullptr) {
    firstDCode = gOptions.gFirstNewDCode();
}

void CImportDrillOptions::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kDrillFirstDCode, firstDCode);
    ui::DdvMinMaxInt(dx, firstDCode, 10, 9999);
}

void CImportDrillOptions::StoreOptions() const { gOptions.gFirstNewDCode() = firstDCode; }

// ---- HPGL Options ---------------------------------------------------------------------------

namespace {
constexpr std::uint8_t kHpglIgnoreIpBit = 0x01;
constexpr std::uint8_t kHpglIsotropicBit = 0x02;
constexpr std::uint8_t kHpglPadsBit = 0x04;
constexpr std::uint8_t kHpglAutoTextBit = 0x08;
constexpr std::uint8_t kHpglIgnoreFillsBit = 0x20;
}  // namespace

CImportHpglOptions::CImportHpglOptions() : ui::Dialog(kHpglImportPage, nullptr) {
    firstDCode = gOptions.gHpglFirstDCode();
    const std::uint8_t bits = gOptions.gHpglOptions();
    zeroLength = BitAsFirst(bits, kHpglPadsBit);
    ignoreIp = Bit(bits, kHpglIgnoreIpBit);
    isotropic = Bit(bits, kHpglIsotropicBit);
    autoTextDCode = Bit(bits, kHpglAutoTextBit);
    ignoreFills = Bit(bits, kHpglIgnoreFillsBit);
}

void CImportHpglOptions::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxText(dx, kHpglFirstDCode, firstDCode);
    ui::DdvMinMaxInt(dx, firstDCode, 10, 9899);
    ui::DdxRadio(dx, kHpglZeroLength, zeroLength);
    ui::DdxCheck(dx, kHpglIgnoreIp, ignoreIp);
    ui::DdxCheck(dx, kHpglIsotropic, isotropic);
    ui::DdxCheck(dx, kHpglAutoTextDCode, autoTextDCode);
    ui::DdxCheck(dx, kHpglIgnoreFills, ignoreFills);
}

void CImportHpglOptions::StoreOptions() const {
    gOptions.gHpglFirstDCode() = firstDCode;
    std::uint8_t bits = gOptions.gHpglOptions();
    bits = WithBit(bits, kHpglPadsBit, zeroLength == 0);
    bits = WithBit(bits, kHpglIgnoreIpBit, ignoreIp != 0);
    bits = WithBit(bits, kHpglIsotropicBit, isotropic != 0);
    bits = WithBit(bits, kHpglAutoTextBit, autoTextDCode != 0);
    bits = WithBit(bits, kHpglIgnoreFillsBit, ignoreFills != 0);
    gOptions.gHpglOptions() = bits;
}

// ---- Drill export ---------------------------------------------------------------------------

namespace {
constexpr std::uint8_t kToolHeaderBit = 0x01;
constexpr std::uint8_t kBothXYBit = 0x02;
constexpr std::uint8_t kDrillStepRepeatBit = 0x10;
}  // namespace

CExportDrillOptions::CExportDrillOptions() : ui::Dialog(kDrillExportPage, nullptr) {
    const std::uint8_t bits = gOptions.gDrillExportOptions();
    toolHeader = Bit(bits, kToolHeaderBit);
    bothXY = Bit(bits, kBothXYBit);
    stepRepeat = Bit(bits, kDrillStepRepeatBit);
}

void CExportDrillOptions::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxCheck(dx, kDrillToolHeader, toolHeader);
    ui::DdxCheck(dx, kDrillBothXY, bothXY);
    ui::DdxCheck(dx, kDrillStepRepeat, stepRepeat);
}

void CExportDrillOptions::StoreOptions() const {
    std::uint8_t bits = gOptions.gDrillExportOptions();
    bits = WithBit(bits, kToolHeaderBit, toolHeader != 0);
    bits = WithBit(bits, kBothXYBit, bothXY != 0);
    bits = WithBit(bits, kDrillStepRepeatBit, stepRepeat != 0);
    gOptions.gDrillExportOptions() = bits;
}

// ---- Gerber Extended export -----------------------------------------------------------------

namespace {
constexpr std::uint8_t kKnockoutBit = 0x04;
constexpr std::uint8_t kThermalBit = 0x08;
constexpr std::uint8_t kCommentsBit = 0x10;
constexpr std::uint8_t kExtendedStepRepeatBit = 0x20;
}  // namespace

CExtendedOptions::CExtendedOptions() : ui::Dialog(kExtendedExportPage, nullptr) {
    const std::uint8_t bits = gOptions.gGerberExportOptions();
    thermal = Bit(bits, kThermalBit);
    knockout = Bit(bits, kKnockoutBit);
    comments = Bit(bits, kCommentsBit);
    stepRepeat = Bit(bits, kExtendedStepRepeatBit);
    // The dimension is a length that is never negative.
    const auto stored = static_cast<std::uint32_t>(gOptions.gExtendedOptionValue());
    knockoutDimension = static_cast<double>(stored) / engine::gUnitsPerUserUnit;
}

bool CExtendedOptions::OnInitDialog() {
    const bool focusLeft = ui::Dialog::OnInitDialog();
    Item(kKnockoutDimension).Enable(knockout != 0);
    Item(kKnockoutLabel).Enable(knockout != 0);
    return focusLeft;
}

void CExtendedOptions::OnCommand(int id, ui::Notify code) {
    if (id == kExtendedKnockout && code == ui::Notify::Clicked) {
        for (int item : {kKnockoutDimension, kKnockoutLabel})
            Item(item).Enable(!Item(item).IsEnabled());
        return;
    }
    ui::Dialog::OnCommand(id, code);
}

void CExtendedOptions::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxCheck(dx, kExtendedThermal, thermal);
    ui::DdxCheck(dx, kExtendedKnockout, knockout);
    ui::DdxText(dx, kKnockoutDimension, knockoutDimension);
    DdvDimension(dx, kKnockoutDimension, knockoutDimension);
    ui::DdxCheck(dx, kExtendedComments, comments);
    ui::DdxCheck(dx, kExtendedStepRepeat, stepRepeat);
}

void CExtendedOptions::StoreOptions() const {
    std::uint8_t bits = gOptions.gGerberExportOptions();
    bits = WithBit(bits, kThermalBit, thermal != 0);
    bits = WithBit(bits, kKnockoutBit, knockout != 0);
    bits = WithBit(bits, kCommentsBit, comments != 0);
    bits = WithBit(bits, kExtendedStepRepeatBit, stepRepeat != 0);
    gOptions.gGerberExportOptions() = bits;
    // DdvDimension kept the value within 0 .. 1e9 internal units.
    gOptions.gExtendedOptionValue() =
        static_cast<std::int32_t>(std::nearbyint(knockoutDimension * engine::gUnitsPerUserUnit));
}

// ---- MDA export -----------------------------------------------------------------------------

namespace {
constexpr std::uint8_t kMilsBit = 0x01;
constexpr std::uint8_t kCrlfBit = 0x02;
constexpr std::uint8_t kMergePaintBit = 0x04;
constexpr std::uint8_t kFrameAsFilmBit = 0x08;
constexpr std::uint8_t kCursorOffsetBit = 0x20;
constexpr std::uint8_t kMdaCommentsBit = 0x40;
}  // namespace

CMdaOptions::CMdaOptions() : ui::Dialog(kMdaExportPage, nullptr) {
    const std::uint8_t bits = gOptions.gMdaOptions();
    apertureUnits = BitAsFirst(bits, kMilsBit);
    crlf = Bit(bits, kCrlfBit);
    mergePaint = Bit(bits, kMergePaintBit);
    frameAsFilm = Bit(bits, kFrameAsFilmBit);
    cursorOffset = Bit(bits, kCursorOffsetBit);
    comments = Bit(bits, kMdaCommentsBit);
}

void CMdaOptions::DoDataExchange(ui::DataExchange& dx) {
    ui::DdxRadio(dx, kMdaUnits, apertureUnits);
    ui::DdxCheck(dx, kMdaCrlf, crlf);
    ui::DdxCheck(dx, kMdaMergePaint, mergePaint);
    ui::DdxCheck(dx, kMdaFrameAsFilm, frameAsFilm);
    ui::DdxCheck(dx, kMdaCursorOffset, cursorOffset);
    ui::DdxCheck(dx, kMdaComments, comments);
}

void CMdaOptions::StoreOptions() const {
    std::uint8_t bits = gOptions.gMdaOptions();
    bits = WithBit(bits, kMilsBit, apertureUnits == 0);
    bits = WithBit(bits, kCrlfBit, crlf != 0);
    bits = WithBit(bits, kMergePaintBit, mergePaint != 0);
    bits = WithBit(bits, kFrameAsFilmBit, frameAsFilm != 0);
    bits = WithBit(bits, kCursorOffsetBit, cursorOffset != 0);
    bits = WithBit(bits, kMdaCommentsBit, comments != 0);
    gOptions.gMdaOptions() = bits;
}

}  // namespace app

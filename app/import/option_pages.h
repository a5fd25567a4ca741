// The option pages of the import and export formats. Each page copies its
// options into one int member per control when it is made, exchanges them
// with its controls, and writes them back only through StoreOptions, which
// the sheet's owner calls when the sheet ends with OK.
#pragma once

#include "platform/ui/dialog.h"

namespace app {

// Templates of the pages.
inline constexpr int kGerberFormatPage = 154;
inline constexpr int kGerberInterpretPage = 107;
inline constexpr int kGerberOptionsPage = 315;
inline constexpr int kDrillFormatPage = 165;
inline constexpr int kDrillImportPage = 147;
inline constexpr int kHpglImportPage = 143;
inline constexpr int kDrillExportPage = 169;
inline constexpr int kExtendedExportPage = 162;
inline constexpr int kMdaExportPage = 163;

// Gerber input: digits, zeros, coordinates, units, character code, arcs.
class CImportGerberFormat : public ui::Dialog {
  public:
    CImportGerberFormat();
    void StoreOptions() const;

    int integerDigits = 0, decimalDigits = 0;
    int leadingZeros = 0, absolute = 0, metric = 0, charCode = 0, fullCircle = 0;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
};

// How Gerber blocks are read; each member is its group's button index.
class ImportGerberInterpret : public ui::Dialog {
  public:
    ImportGerberInterpret();
    void StoreOptions() const;

    int d03 = 0, d4to9 = 0, isolatedD01 = 0, zeroLength = 0, blockEnd = 0, rotation = 0;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
};

// The automatic aperture-file features of a Gerber import.
class CImportGerberOptions : public ui::Dialog {
  public:
    CImportGerberOptions();
    void StoreOptions() const;

    int autoload = 0, sameUnits = 0, gerberUnits = 0, apsInGerber = 0, autotranscode = 0;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnCommand(int id, ui::Notify code) override;

  private:
    // The three boxes that only mean something with Autoload on.
    void EnableAutoloadBoxes(bool on);
};

// Drill input and output number format, dialect and character code.
class CDrillFormat : public ui::Dialog {
  public:
    CDrillFormat();
    void StoreOptions() const;

    int dialect = 0, zeros = 0, integerDigits = 0, decimalDigits = 0;
    int absolute = 0, metric = 0, charCode = 0;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
};

// The first D code given to new drill tools.
class CImportDrillOptions : public ui::Dialog {
  public:
    CImportDrillOptions();
    void StoreOptions() const;

    int firstDCode = 0;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
};

// HPGL input: first new D code and the reading options.
class CImportHpglOptions : public ui::Dialog {
  public:
    CImportHpglOptions();
    void StoreOptions() const;

    int firstDCode = 0, zeroLength = 0, ignoreIp = 0, isotropic = 0, autoTextDCode = 0;
    int ignoreFills = 0;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
};

// Drill output: header and trailer, both coordinates, step and repeat.
class CExportDrillOptions : public ui::Dialog {
  public:
    CExportDrillOptions();
    void StoreOptions() const;

    int toolHeader = 0, bothXY = 0, stepRepeat = 0;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
};

// RS-274-X output; the knockout dimension is held in user units.
class CExtendedOptions : public ui::Dialog {
  public:
    CExtendedOptions();
    void StoreOptions() const;

    int thermal = 0, knockout = 0, comments = 0, stepRepeat = 0;
    double knockoutDimension = 0.0;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnCommand(int id, ui::Notify code) override;
};

// MDA Autoplot output.
class CMdaOptions : public ui::Dialog {
  public:
    CMdaOptions();
    void StoreOptions() const;

    int apertureUnits = 0, crlf = 0, mergePaint = 0, frameAsFilm = 0, cursorOffset = 0;
    int comments = 0;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
};

}  // namespace app

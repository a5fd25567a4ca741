// The settings of a folder's analysis: the plausible board sizes and the
// units assumed for Gerber and drill files. They are kept in the settings
// store per calling application and exchanged with option strings. The edit
// dialog over these values comes with the library's dialogs.
#pragma once

#include <cstdint>
#include <string>

namespace convert {

class CDlgImportDirectoryInfo {
  public:
    // The settings key of an application: "Software\Quorvin\<app>\Import Directory".
    std::string SettingsKey() const;

    // With save the settings go to the store, without it they are read back;
    // a value that is missing, not binary or of another length leaves its
    // setting as it is; limits and choices out of range are then the defaults.
    void PersistSettings(bool save);
    // With save the settings are written into options; without it each key
    // present in options sets its setting, and the settings are then stored.
    void ExchangeOptions(std::string& options, bool save);
    // Board limits within 0..200 with min <= max on each axis, the units and
    // the same-units choice 0 or 1; anything else is put back to its default.
    void KeepSettingsPlausible();

    std::string appName;
    double maxX = 30.0;
    double maxY = 30.0;
    double minX = 3.0;
    double minY = 3.0;
    std::int32_t gerberUnits = 0;  // 0 English, 1 Metric
    std::int32_t sameUnits = 0;
    std::int32_t drillUnits = 0;  // 0 English, 1 Metric
};

}  // namespace convert

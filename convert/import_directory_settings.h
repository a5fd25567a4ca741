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
    // a value that is missing or not binary leaves its setting as it is.
    void PersistSettings(bool save);
    // With save the settings are written into options; without it each key
    // present in options sets its setting, and the settings are then stored.
    void ExchangeOptions(std::string& options, bool save);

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

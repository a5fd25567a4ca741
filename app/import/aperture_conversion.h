// The program's side of aperture-list conversion: a request filled from the
// program's options, one call of the conversion library (automatic for a
// named Gerber file, or interactive through the library's own dialogs), then
// the environment file the library wrote read and deleted.
#pragma once

#include <cstdint>

namespace app {

// The units index handed to each conversion and replaced by the one it
// returns, so that units found once carry over to the next conversion.
extern double gConversionUnitsIndex;

// One conversion; options (or null) go to the library as its option string,
// gerberFile (or null) makes it the automatic one. True when the library
// succeeded and what it wrote was read (or nothing needed reading).
bool RunApertureConversion(const char* options, const char* gerberFile, std::uint8_t applyUnits,
                           std::uint8_t unitsUnknown, std::uint8_t sameUnits);
// The conversion the load driver runs before a Gerber file when aperture
// files are loaded automatically; only the import's first file (fileIndex
// 0) starts with unknown units.
bool AutoConvertApertureFile(const char* gerberFile, int fileIndex);
// File > Import > Apertures...: the library's import dialog.
bool ImportAperturesInteractively(const char* options);
// A dropped aperture file: an environment file is read whole; any other is
// converted without the library's dialog. A negative sameUnits takes the
// Auto Features choice and applies no units.
bool ImportWithConversion(const char* path, int sameUnits, std::uint8_t unitsUnknown);

// The conversion hooks of the load driver and the dropped-file kinds pointed
// at these functions and the library.
void InstallConversionHooks();
void ResetApertureConversionState();

}  // namespace app

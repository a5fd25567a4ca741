/*
 * Moves the board limits and units choices of one object between its fields, binary values in the
 * current user's settings store and named items of an option string. Reading from either source
 * changes just the fields it finds a usable value for and then checks the whole set, so a partial
 * source still ends in a consistent state. Reading options also writes the checked result to the
 * store. appName is part of the store key, so it must be set before any of this.
 */
#include "convert/import_directory_settings.h"

#include <bit>
#include <cstring>
#include <vector>

#include "convert/option_strings.h"
#include "platform/core/settings.h"

namespace convert {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Values are stored as their little-endian bytes: 8 for a double, 4 for an int.
Bytes DoubleBytes(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    Bytes bytes(8);
    // Shifting, not copying memory, fixes the byte order on every machine: the lowest byte comes
    // first, so the int 1 is stored by the same scheme as 01 00 00 00.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

Bytes IntBytes(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    Bytes bytes(4);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return bytes;
}

void ReadDouble(const std::string& key, const char* name, double& value) {
    const auto bytes = platform::GetSettingBinary(platform::SettingsRoot::CurrentUser, key, name);
    // The length has to be tested before the loop, which indexes eight bytes unconditionally.
    if (!bytes || bytes->size() != 8) return;
    std::uint64_t bits = 0;
    // Each byte is widened to 64 bits before the shift, since shifts go up to 56 and a plain int
    // is too narrow for that.
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>((*bytes)[i]) << (8 * i);
    value = std::bit_cast<double>(bits);
}

void ReadInt(const std::string& key, const char* name, std::int32_t& value) {
    const auto bytes = platform::GetSettingBinary(platform::SettingsRoot::CurrentUser, key, name);
    if (!bytes || bytes->size() != 4) return;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>((*bytes)[i]) << (8 * i);
    value = static_cast<std::int32_t>(bits);
}

void WriteValue(const std::string& key, const char* name, const Bytes& bytes) {
    platform::SetSettingBinary(platform::SettingsRoot::CurrentUser, key, name, bytes);
}

// Any value but 1 is written as English.
const char* UnitsWord(std::int32_t metric) { return metric == 1 ? "Metric" : "English"; }

void ReadUnitsOption(const std::string& options, const char* key, std::int32_t& units) {
    std::string value;
    // The comparison is exact, so "metric" in lower case gives 0; a missing key leaves the units
    // as they were.
    if (GetOption(options, key, value)) units = value == "Metric" ? 1 : 0;
}

// Board limits hold 0 <= min <= max <= 200 on each axis; an axis that does
// not (a stored NaN, a swapped pair) gets its defaults back.
void KeepLimitsPlausible(double& minimum, double& maximum, double minDefault, double maxDefault) {
    constexpr double kLargest = 200.0;
    // Both limits are reset together, because mending one could leave the pair swapped: with 40
    // and 250, putting only the maximum back to 30 would give 40 above 30. Comparisons with NaN
    // are false, which sends it to the defaults as well.
    if (0.0 <= minimum && minimum <= maximum && maximum <= kLargest) return;
    minimum = minDefault;
    maximum = maxDefault;
}

void KeepChoice(std::int32_t& value) {
    if (value != 0 && value != 1) value = 0;
}

}  // namespace

void CDlgImportDirectoryInfo::KeepSettingsPlausible() {
    // A fresh object supplies the defaults, so the initial values in the class are their single
    // source.
    const CDlgImportDirectoryInfo defaults;
    KeepLimitsPlausible(minX, maxX, defaults.minX, defaults.maxX);
    KeepLimitsPlausible(minY, maxY, defaults.minY, defaults.maxY);
    KeepChoice(gerberUnits);
    KeepChoice(drillUnits);
    KeepChoice(sameUnits);
}

std::string CDlgImportDirectoryInfo::SettingsKey() const {
    return "Software\\Quorvin\\" + appName + "\\Import Directory";
}

void CDlgImportDirectoryInfo::PersistSettings(bool save) {
    const std::string key = SettingsKey();
    if (save) {
        WriteValue(key, "Max board size X", DoubleBytes(maxX));
        WriteValue(key, "Max board size Y", DoubleBytes(maxY));
        WriteValue(key, "Min board size X", DoubleBytes(minX));
        WriteValue(key, "Min board size Y", DoubleBytes(minY));
        WriteValue(key, "Gerber units", IntBytes(gerberUnits));
        WriteValue(key, "Drill units", IntBytes(drillUnits));
        WriteValue(key, "Same units", IntBytes(sameUnits));
        return;
    }
    // Without a stored key the fields keep their current values, and the check at the end is not
    // run either.
    if (!platform::SettingsKeyExists(platform::SettingsRoot::CurrentUser, key)) return;
    ReadDouble(key, "Max board size X", maxX);
    ReadDouble(key, "Max board size Y", maxY);
    ReadDouble(key, "Min board size X", minX);
    ReadDouble(key, "Min board size Y", minY);
    ReadInt(key, "Gerber units", gerberUnits);
    ReadInt(key, "Drill units", drillUnits);
    ReadInt(key, "Same units", sameUnits);
    KeepSettingsPlausible();
}

void CDlgImportDirectoryInfo::ExchangeOptions(std::string& options, bool save) {
    if (save) {
        SetOptionDouble(options, "MinSizeX", minX);
        SetOptionDouble(options, "MinSizeY", minY);
        SetOptionDouble(options, "MaxSizeX", maxX);
        SetOptionDouble(options, "MaxSizeY", maxY);
        SetOption(options, "GerberUnits", UnitsWord(gerberUnits));
        SetOption(options, "DrillUnits", UnitsWord(drillUnits));
        SetOptionIntBool(options, "AptFilesUseSameUnits", sameUnits);
        return;
    }
    GetOptionDouble(options, "MinSizeX", minX);
    GetOptionDouble(options, "MinSizeY", minY);
    GetOptionDouble(options, "MaxSizeX", maxX);
    GetOptionDouble(options, "MaxSizeY", maxY);
    ReadUnitsOption(options, "GerberUnits", gerberUnits);
    ReadUnitsOption(options, "DrillUnits", drillUnits);
    int same = sameUnits;
    if (GetOptionIntBool(options, "AptFilesUseSameUnits", same)) sameUnits = same != 0;
    // The check comes before the save so that implausible option values do not reach the store.
    KeepSettingsPlausible();
    PersistSettings(true);
}

}  // namespace convert

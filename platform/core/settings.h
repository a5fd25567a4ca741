// The settings store: typed values (string, 32-bit integer, bytes) under key
// paths such as "Software\Quorvin\Orbisect\Settings", kept in text files.
//
//   per user:     $XDG_CONFIG_HOME/Quorvin/ (default ~/.config/Quorvin/)
//                   current-user.settings, local-machine.settings
//   system-wide:  <first of $XDG_CONFIG_DIRS, default /etc/xdg>/Quorvin/local-machine.settings
//
// Local-machine keys are read from the system-wide file first, then from the
// per-user file, whose values win; writes always go to the per-user file.
// Key paths and value names compare without regard to ASCII case and keep the
// case they were first written with; '\' separates the keys of a path.
//
// The file format: '#' comment lines; "[key path]" opens a key; below it one
// line per value, "name=T:data" with T 's' (text), 'i' (decimal integer) or
// 'b' (bytes as hexadecimal digits). In key paths, names and texts, '%',
// control characters and DEL are written as %HH, and so are ']' in key paths
// and '=', '[' and '#' in names. A line that does not parse is skipped. A file
// is written whole, to a temporary file that then replaces it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class SettingsRoot : std::uint8_t { CurrentUser, LocalMachine };

// The per-user folder of the program's settings ($XDG_CONFIG_HOME/Quorvin or
// ~/.config/Quorvin); the options file lives there too. Not created here.
std::string UserSettingsFolder();

// Each read gives nothing when the value is missing or of another type.
std::optional<std::string> GetSettingString(SettingsRoot root, std::string_view key,
                                            std::string_view name);
std::optional<std::int32_t> GetSettingInt(SettingsRoot root, std::string_view key,
                                          std::string_view name);
std::optional<std::vector<std::uint8_t>> GetSettingBinary(SettingsRoot root, std::string_view key,
                                                          std::string_view name);
bool SettingExists(SettingsRoot root, std::string_view key, std::string_view name);
bool SettingsKeyExists(SettingsRoot root, std::string_view key);

// Writes create the key and the per-user folder when needed; false when the
// file cannot be written.
bool SetSettingString(SettingsRoot root, std::string_view key, std::string_view name,
                      std::string_view value);
bool SetSettingInt(SettingsRoot root, std::string_view key, std::string_view name,
                   std::int32_t value);
bool SetSettingBinary(SettingsRoot root, std::string_view key, std::string_view name,
                      const std::vector<std::uint8_t>& value);
// Creates an empty key (an existing one is kept).
bool CreateSettingsKey(SettingsRoot root, std::string_view key);
// Removes a value, or a key with its values and subkeys, from the per-user
// file; false when there was nothing to remove there.
bool DeleteSetting(SettingsRoot root, std::string_view key, std::string_view name);
bool DeleteSettingsKey(SettingsRoot root, std::string_view key);

}  // namespace platform

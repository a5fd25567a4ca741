// Most-recently-used lists kept in the settings store: the five files of the
// File menu and the main frame's recent macros. The newest entry is first;
// adding an entry already listed (compared without regard to case) moves it
// to the front.
#pragma once

#include <string>
#include <vector>

namespace app {

class RecentList {
  public:
    // section: the key below the program's settings key; entryFormat: the
    // value names, "%d" numbered from 1 ("File%d").
    RecentList(const char* section, const char* entryFormat, int size);

    void Add(const std::string& entry);
    void Remove(int index);
    void Clear() { entries_.clear(); }
    const std::vector<std::string>& Entries() const { return entries_; }
    int Size() const { return size_; }

    // Reads the list from the settings store (missing values end it) and
    // writes it back, removing the values of entries no longer listed.
    void Load();
    void Save() const;

  private:
    std::string ValueName(int index) const;

    const char* section_;
    const char* entryFormat_;
    int size_;
    std::vector<std::string> entries_;
};

// The key of the program's own settings in the store.
inline constexpr const char* kProgramSettingsKey = "Software\\Quorvin\\Orbisect";

// The File menu's five recent files.
RecentList& RecentFiles();

}  // namespace app

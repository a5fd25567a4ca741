/*
 * Keeps short lists of recent entries, newest first, and stores each as numbered values under its
 * own settings key. Changes by Add and Remove stay in memory until Save writes them, and Load
 * replaces the memory list with the stored one.
 */
#include "app/recent_files.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/settings.h"

namespace app {

namespace {

std::string KeyOf(const char* section) { return std::string(kProgramSettingsKey) + "\\" + section; }

}  // namespace

// The two pointers are kept, not copied, so the strings must outlive the list, as literals do.
RecentList::RecentList(const char* section, const char* entryFormat, int size)
    : section_(section), entryFormat_(entryFormat), size_(size) {}

// The entry must not refer to a string inside this list, because the erase moves those before the
// insert. The newest spelling replaces one differing only in case.
void RecentList::Add(const std::string& entry) {
    if (entry.empty()) return;
    auto same = [&](const std::string& listed) {
        return ::strcasecmp(listed.c_str(), entry.c_str()) == 0;
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), same), entries_.end());
    entries_.insert(entries_.begin(), entry);
    // A sixth entry in a list of five pushes out the oldest.
    if (static_cast<int>(entries_.size()) > size_) entries_.resize(size_);
}

void RecentList::Remove(int index) {
    if (index >= 0 && index < static_cast<int>(entries_.size()))
        entries_.erase(entries_.begin() + index);
}

// The format must take exactly one int; index 0 with "File%d" gives "File1".
std::string RecentList::ValueName(int index) const {
    char name[64];
    std::snprintf(name, sizeof name, entryFormat_, index + 1);
    return name;
}

void RecentList::Load() {
    entries_.clear();
    const std::string key = KeyOf(section_);
    for (int i = 0; i < size_; ++i) {
        auto value =
            platform::GetSettingString(platform::SettingsRoot::CurrentUser, key, ValueName(i));
        if (!value || value->empty()) break;
        entries_.push_back(*value);
    }
}

void RecentList::Save() const {
    const std::string key = KeyOf(section_);
    for (int i = 0; i < size_; ++i) {
        if (i < static_cast<int>(entries_.size())) {
            platform::SetSettingString(platform::SettingsRoot::CurrentUser, key, ValueName(i),
                                       entries_[i]);
        } else {
            // Left in place, old values would return at the next Load.
            platform::DeleteSetting(platform::SettingsRoot::CurrentUser, key, ValueName(i));
        }
    }
}

RecentList& RecentFiles() {
    static RecentList files("Recent File List", "File%d", 5);
    return files;
}

}  // namespace app

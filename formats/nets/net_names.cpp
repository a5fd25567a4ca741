/*
 * Keeps a two-way table between net names and net ids, and stores, loads and merges it as a
 * job-file record. Entries sit in a vector, and two hash maps hold positions into it, one by name
 * and one by id, so any change of position must rebuild both. A load replaces the table. A merge
 * instead interns the incoming names and fills a map from file ids to table ids, which
 * RemapNetAttribute applies until the import is ended.
 */
#include "formats/nets/net_names.h"

#include <algorithm>
#include <cmath>

#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/job/element_database.h"
#include "engine/job/element_register.h"
#include "formats/gerber/keywords.h"
#include "formats/job/job_file_io.h"
#include "formats/reader_abort.h"

namespace formats {

CNetNameMap gNetNames;
uint8_t gNetNamesChanged = 0;
std::array<uint8_t, 64> gNetBlock{};
// Filled by a merge, from an id in the imported file to the id the same name has in gNetNames;
// consulted only while gNetIdRemapActive is set.
std::unordered_map<NetId, NetId> gNetIdRemap;
uint8_t gNetIdRemapActive = 0;

namespace {

// Position i belongs to id -1 - i, so "several" is -2. Being constexpr, the array is ready when
// the constructor of the global gNetNames reads it.
constexpr const char* kReservedNames[kReservedNetNames] = {"?", "several", "N/C"};

bool IsCarriedId(NetId id) { return id >= kLowestNetId && id < 0; }

// The stored form needs more than the limit (the bytes left in its record):
// a record that ends with the file is truncated, one inside it invalid.
[[noreturn]] void PassedLimit(uint64_t limit) {
    AbortOperation(limit >= JobBytesLeft() ? kJobTruncatedError : kJobInvalidError);
}

}  // namespace

// ---- The table -----------------------------------------------------------------------

CNetNameMap::CNetNameMap() {
    index_.reserve(4000);
    AddReserved();
}

// Adds just the reserved names that are absent. If a loaded name already holds a reserved id, the
// reserved name takes the next free id instead.
void CNetNameMap::AddReserved() {
    for (int i = 0; i < kReservedNetNames; ++i) {
        const NetId id = -1 - i;
        if (index_.count(kReservedNames[i]) != 0) continue;
        Insert(kReservedNames[i], byId_.count(id) == 0 ? id : NextId());
    }
}

// Takes the lower of ~count and lowest_ - 1. With three names down to -3 both give -4; after a
// removal ~count rises again, but lowest_ keeps the removed id from being handed out. 0 means the
// range is used up.
NetId CNetNameMap::NextId() {
    const int64_t byCount = ~static_cast<int64_t>(index_.size());
    const int64_t next = std::min<int64_t>(byCount, static_cast<int64_t>(lowest_) - 1);
    return next < kLowestNetId ? 0 : static_cast<NetId>(next);
}

// The name must not be in the table yet. If the id is already taken, lookups by id now lead to
// this newer name.
void CNetNameMap::Insert(std::string_view name, NetId id) {
    entries_.push_back(Entry{std::string(name), id, true});
    index_[std::string(name)] = entries_.size() - 1;
    byId_[id] = entries_.size() - 1;
    // Ids outside the carried range must not move lowest_, or NextId would continue from them.
    if (IsCarriedId(id)) lowest_ = std::min(lowest_, id);
}

NetId CNetNameMap::Intern(std::string_view name) {
    NetId id = 0;
    if (Lookup(name, &id)) return id;
    id = NextId();
    if (id == 0) return kUnknownNetId;
    Insert(name, id);
    return id;
}

bool CNetNameMap::Lookup(std::string_view name, NetId* id) const {
    const auto it = index_.find(std::string(name));
    if (it == index_.end()) return false;
    if (id != nullptr) *id = entries_[it->second].id;
    return true;
}

bool CNetNameMap::NameOfId(std::string& out, NetId id) const {
    const auto it = byId_.find(id);
    if (it == byId_.end()) return false;
    out = entries_[it->second].name;
    return true;
}

void CNetNameMap::Assign(std::string_view name, NetId id) {
    Remove(name);
    Insert(name, id);
}

bool CNetNameMap::Remove(std::string_view name) {
    const auto it = index_.find(std::string(name));
    if (it == index_.end()) return false;
    Entry& entry = entries_[it->second];
    const auto byId = byId_.find(entry.id);
    // Another name may have been assigned the same id since; its id mapping must survive this
    // removal.
    if (byId != byId_.end() && byId->second == it->second) byId_.erase(byId);
    entry.live = false;
    index_.erase(it);
    // Removed entries stay in the vector so that stored positions hold. With 128 entries, the 65th
    // removal compacts.
    if (++dead_ > 64 && dead_ > entries_.size() / 2) Compact();
    return true;
}

// Moves the live entries together and rebuilds both maps. lowest_ stays, so ids of removed names
// are not reissued.
void CNetNameMap::Compact() {
    std::vector<Entry> live;
    live.reserve(index_.size());
    for (Entry& e : entries_) {
        if (e.live) live.push_back(std::move(e));
    }
    entries_ = std::move(live);
    index_.clear();
    byId_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        index_[entries_[i].name] = i;
        byId_.emplace(entries_[i].id, i);
    }
    dead_ = 0;
}

void CNetNameMap::Empty() {
    entries_.clear();
    index_.clear();
    byId_.clear();
    lowest_ = 0;
    dead_ = 0;
}

void CNetNameMap::Clear() {
    Empty();
    AddReserved();
}

// Returns the record's size, written or not: 4 bytes for the count, then 8 plus the name's length
// for each, so "GND" adds 11.
uint32_t CNetNameMap::Write(bool countOnly) const {
    uint64_t size = 4;
    ForEach([&](std::string_view name, NetId) { size += 8 + name.size(); });
    if (!countOnly) {
        WriteJobU32(static_cast<uint32_t>(Count()));
        ForEach([](std::string_view name, NetId id) {
            WriteJobU32(static_cast<uint32_t>(name.size()));
            WriteJobBytes(name.data(), name.size());
            WriteJobI32(id);
        });
    }
    return static_cast<uint32_t>(size);
}

// limit is the record's size in bytes and shrinks as fields are consumed. The old contents are
// gone even if reading aborts.
void CNetNameMap::Read(uint64_t limit) {
    Empty();
    if (limit < 4) PassedLimit(limit);
    const uint32_t count = ReadJobU32();
    limit -= 4;
    // Each name takes at least its length word and its id.
    if (count > limit / 8) PassedLimit(limit);
    // Checked before reserving, so a corrupt count cannot request a huge allocation.
    RequireJobBytes(uint64_t{count} * 8);
    const std::size_t buckets = static_cast<std::size_t>(std::lround(count * 1.2));
    index_.reserve(buckets);
    byId_.reserve(buckets);
    std::string name;
    for (uint32_t i = 0; i < count; ++i) {
        if (limit < 8) PassedLimit(limit);
        const uint32_t length = ReadJobU32();
        // The length word is already read but not yet taken off limit, hence limit - 4 for the
        // comparison with the bytes left.
        if (length > limit - 8) PassedLimit(limit - 4);
        RequireJobBytes(uint64_t{length} + 4);
        name.resize(length);
        ReadJobBytes(name.data(), length);
        const NetId id = ReadJobI32();
        limit -= 8 + uint64_t{length};
        // The first of several equal names wins. A new name whose id is taken gets a fresh id.
        if (index_.count(name) != 0) continue;
        Insert(name, byId_.count(id) == 0 ? id : NextId());
    }
    AddReserved();
}

// ---- Operations --------------------------------------------------------------------------

bool FindNet(const char* name, NetId* id) {
    if (gNetNames.Lookup(name != nullptr ? name : "", id)) return true;
    engine::ShowStatus("\x07Net '%s' does not exist", name != nullptr ? name : "");
    return false;
}

// Ids without a name, and those from 0 up, come out as decimal numbers.
std::string& FormatNetName(std::string& out, NetId id) {
    if (id < 0 && gNetNames.NameOfId(out, id)) return out;
    out = std::to_string(id);
    return out;
}

bool IsNoConnectName(const char* text) { return text != nullptr && IsPrefixNoCase("N/C", text); }

void ClearNetNames() {
    if (gNetNames.Count() > static_cast<std::size_t>(kReservedNetNames)) gNetNames.Clear();
    gNetBlock.fill(0);
    engine::NotifyNetNamesCleared();
}

void NetNamesIO(int op, uint32_t tag, uint64_t limit) {
    switch (op) {
        case kSaveNetNames:
            if (gNetNames.Count() > static_cast<std::size_t>(kReservedNetNames)) {
                // The tag needs the size up front, so a counting pass precedes the writing one. A
                // table of only reserved names leaves no record.
                WriteJobTag(static_cast<uint8_t>(tag), gNetNames.Write(true));
                gNetNames.Write(false);
            }
            break;
        case kLoadNetNames:
            gNetNames.Read(limit);
            gNetNamesChanged = 1;
            break;
        case kMergeNetNames: {
            // With nothing but reserved names present, a plain load keeps the file's ids and no
            // remapping is needed.
            if (gNetNames.Count() <= static_cast<std::size_t>(kReservedNetNames)) {
                NetNamesIO(kLoadNetNames, tag, limit);
                break;
            }
            CNetNameMap imported;
            imported.Read(limit);
            gNetIdRemap.clear();
            gNetIdRemap.reserve(static_cast<std::size_t>(std::lround(imported.Count() * 1.2)));
            imported.ForEach([](std::string_view name, NetId id) {
                // If the file has "GND" as -4 and the table has it as -9, this records -4 to -9;
                // unknown names are added under new ids.
                gNetIdRemap.emplace(id, gNetNames.Intern(name));
            });
            gNetIdRemapActive = 1;
            gNetNamesChanged = 1;
            break;
        }
        case kEndNetImport:
            gNetIdRemap.clear();
            gNetIdRemapActive = 0;
            break;
        default:
            break;
    }
}

// Writes the attribute unchanged unless a merge is active and its net id has a mapping.
int32_t* RemapNetAttribute(int32_t* out, int32_t attribute) {
    *out = attribute;
    const NetId id = NetIdOfAttribute(attribute);
    if (!IsNamedNetId(id) || gNetIdRemapActive == 0) return out;
    const auto it = gNetIdRemap.find(id);
    if (it != gNetIdRemap.end())
        *out = MakeNetAttribute(it->second, static_cast<uint32_t>(attribute));
    return out;
}

// The result points to one static key that the next call overwrites, so use or copy it before
// then.
const NetSegment* NetSegmentOfCurrentElement(uint8_t side) {
    static NetSegment key;
    const engine::ElementRegister& e = engine::gCurrentElement;
    key = NetSegment{};
    if (e.kind == engine::kPadKind) {
        // A pad uses only the first point, giving a box of zero size.
        key.box = engine::Segment{e.segment.x1, e.segment.y1, e.segment.x1, e.segment.y1};
    } else {
        key.box = e.segment;
        engine::CanonicalizeSegment(key.box);
    }
    key.netId = kNetSearchKeyId;
    key.side = side;
    key.layer = side;
    return &key;
}

void InstallNetNameHooks() {
    engine::ClearNetNamesHook.Set([] { ClearNetNames(); });
}

// Unlike ClearNetNames, this sends no notification and also drops the remapping and the changed
// mark.
void ResetNetNamesState() {
    gNetNames.Clear();
    gNetNamesChanged = 0;
    gNetBlock.fill(0);
    gNetIdRemap.clear();
    gNetIdRemapActive = 0;
}

}  // namespace formats

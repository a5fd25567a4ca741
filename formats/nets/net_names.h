// Net names: the job's name-to-id table, net ids packed into element
// attribute words, how the table is saved in job files, and how tables merge
// when a job is imported into another.
//
// AttributeWord = (net id << 6) | 6 flag bits. Named nets get negative ids;
// the reserved -1 ("?", unknown), -2 ("several") and -3 ("N/C") are always in
// the table. Ids -1..-3 and ids >= 0 mean the element is on no named net.
//
// Net ids are 32-bit everywhere (the table, the netlist reader's records).
// Every id the table hands out lies below every id it holds, so ids never
// collide, also after a table was read from a file or merged. Ids stay within
// the range that the attribute word can carry (kLowestNetId and up).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/geometry/segment.h"

namespace formats {

using NetId = int32_t;

inline constexpr NetId kUnknownNetId = -1;    // "?"
inline constexpr NetId kSeveralNetsId = -2;   // "several"
inline constexpr NetId kNoConnectNetId = -3;  // "N/C"
inline constexpr int kReservedNetNames = 3;
// The net id of a search key of the netlist reader.
inline constexpr NetId kNetSearchKeyId = 32767;
// The lowest id an attribute word can carry ((id << 6) must fit 32 bits).
inline constexpr NetId kLowestNetId = -(1 << 25);

inline constexpr int kNetIdShift = 6;
inline constexpr int32_t kNetFlagMask = 0x3F;

// attribute >> 6.
inline NetId NetIdOfAttribute(int32_t attribute) { return attribute >> kNetIdShift; }
// (id << 6) | (flags & 0x3F).
inline int32_t MakeNetAttribute(NetId id, uint32_t flags) {
    return static_cast<int32_t>((static_cast<uint32_t>(id) << kNetIdShift) |
                                (flags & kNetFlagMask));
}
// The id names a net of the table: below -3.
inline bool IsNamedNetId(NetId id) { return id < kNoConnectNetId; }

class CNetNameMap {
  public:
    // Holds the three reserved names.
    CNetNameMap();

    // The name's id; a name not yet in the table gets a new id (at first the
    // bitwise NOT of the count: -4, -5, ...). When the ids are used up the
    // name is not added and -1 is returned.
    NetId Intern(std::string_view name);
    // The name whose id is id; false when none.
    bool NameOfId(std::string& out, NetId id) const;
    // The name's id when present.
    bool Lookup(std::string_view name, NetId* id) const;
    // Stores name -> id (replacing the name's old id); for the netlist
    // reader's long names, which take over an alias's id.
    void Assign(std::string_view name, NetId id);
    // Removes the name; false when it was absent.
    bool Remove(std::string_view name);

    // Names held, the reserved ones included.
    std::size_t Count() const { return index_.size(); }
    // Empty, then the three reserved names.
    void Clear();
    // Empty, without the reserved names (before a table is read).
    void Empty();

    // The stored form into the open job file: uint32 count, then per name its
    // uint32 length, its bytes and its uint32 id. countOnly: nothing is
    // written; the result is the number of bytes the stored form takes.
    uint32_t Write(bool countOnly) const;
    // Replaces the table with the stored form read from the open job file,
    // which may take at most limit bytes. A file that ends early leaves with
    // error 100; a count or name length that passes the limit with error 95.
    // A name read twice keeps its first id; a name whose id an earlier name
    // holds gets a new id (elements of that id keep the earlier name). A
    // reserved name the file lacks is added again.
    void Read(uint64_t limit);

    // fn(name, id) for every name in the table's order.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        for (const Entry& e : entries_) {
            if (e.live) fn(std::string_view(e.name), e.id);
        }
    }

  private:
    struct Entry {
        std::string name;
        NetId id = 0;
        bool live = true;
    };
    void Insert(std::string_view name, NetId id);
    void Compact();
    void AddReserved();
    // The next id to hand out, or 0 when they are used up.
    NetId NextId();

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;  // name -> entry
    std::unordered_map<NetId, std::size_t> byId_;         // id -> entry
    NetId lowest_ = 0;                                    // the lowest id held or handed out
    std::size_t dead_ = 0;
};

// ---- Module state ------------------------------------------------------------------

extern CNetNameMap gNetNames;
// Set when the table changes; cleared when a dialog's net list was refilled.
extern uint8_t gNetNamesChanged;
// Record 16 of the job file, kept with the job; zeroed when the table is cleared.
extern std::array<uint8_t, 64> gNetBlock;
// During Import > Job: an imported job's net id -> the id of the same name
// here. Empty (and unused) otherwise.
extern std::unordered_map<NetId, NetId> gNetIdRemap;
extern uint8_t gNetIdRemapActive;

// ---- Operations ---------------------------------------------------------------------

// The name's id; an absent name shows "Net '%s' does not exist" in the status
// pane with a warning beep and returns false.
bool FindNet(const char* name, NetId* id);
// The table's name for a negative id; an id without one is written as a number.
std::string& FormatNetName(std::string& out, NetId id);
// The text begins with "N/C", ignoring case.
bool IsNoConnectName(const char* text);
// When the table holds more than the reserved names it is emptied and they are
// added again; gNetBlock zeroed; NotifyNetNamesCleared.
void ClearNetNames();

enum NetNamesOp : int {
    kSaveNetNames = 0,
    kLoadNetNames = 1,
    kMergeNetNames = 2,
    kEndNetImport = 3
};
// The job file's entry point. Save: with more than the reserved names, the
// tag with the record's length and the stored form. Load: the table read
// (within limit bytes). Merge: a job holding only the reserved names loads;
// otherwise the imported names are interned here and gNetIdRemap maps their
// ids. End of import: the remap is dropped.
void NetNamesIO(int op, uint32_t tag, uint64_t limit = 0);
// An attribute whose net id is -1, -2, -3 or not negative, or that the remap
// does not hold, is kept; otherwise the net id is replaced, the flags kept.
int32_t* RemapNetAttribute(int32_t* out, int32_t attribute);

// The key of the netlist reader's search made from the database's current
// element: the box (a pad's point, a trace's ends in canonical order), net id
// 32767, and the side as both access side and layer. One shared record that
// the next call overwrites.
struct NetSegment {
    engine::Segment box;
    NetId netId = kNetSearchKeyId;
    uint8_t side = 0;
    uint8_t layer = 0;
};
const NetSegment* NetSegmentOfCurrentElement(uint8_t side);

// Sets the element database's hook that clears the table with the job.
void InstallNetNameHooks();
void ResetNetNamesState();

}  // namespace formats

// The layer table: up to 99 layers, numbered 1 to 99, each with the name of
// the file it came from, its colour index into the palette, its flag bits, its
// board layer number and its layer type. Entry 0 holds the job's source name.
// The elements of a layer are in the element database.
//
// Layer numbers and colour indexes that arrive from files or from the user are
// checked where they enter (IsLayerIndex, IsDataLayerNumber, IsLayerColourIndex);
// the accessors refuse an index outside 0..99 with std::out_of_range rather
// than touch memory outside the table.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace engine {

inline constexpr int kLayerTableSize = 100;
inline constexpr int kLayerColourCount = 15;  // palette entries 1..15; 0 is the background

// Layer flag bits.
enum LayerFlag : uint8_t {
    kLayerVisible = 0x01,
    kLayerNegative = 0x02,
    kLayerScratch = 0x08,
    kLayerTableFlag = 0x10,  // a column of the Layers Table; nothing else reads it
    kLayerChanged = 0x20,    // changed in the Layers Table dialog
    kLayerMarked = 0x40,     // marked for a layer operation
};

// Layer types (indexes into LayerTypeCodes) that other code tests.
enum LayerTypeIndex : uint8_t {
    kSignalLayerType = 0,    // "SIG", the default
    kPadLayerType = 1,       // "PAD"
    kDrillLayerType = 2,     // "DRI"
    kViaLayerType = 3,       // "VIA"
    kViaDrillLayerType = 4,  // "VID"
};
inline constexpr int kLayerTypeCount = 36;

struct LayerRecord {
    std::string name;    // the file the layer was loaded from, or empty
    uint8_t colour = 0;  // 1..15 into gColorPalette
    uint8_t flags = 0;
    uint8_t boardLayer = 0;
    uint8_t type = 0;  // index into LayerTypeCodes

    // The name with the current folder removed when it begins with it.
    const char* RelativeName() const;
};

// Index n is layer n for 1..99; index 0 only carries the job's source name.
extern std::array<LayerRecord, kLayerTableSize> gLayerTable;

// The 36 codes in index order, followed by a null entry.
extern const char* const LayerTypeCodes[kLayerTypeCount + 1];
// Layer n gets entry n & 7.
extern const uint8_t DefaultLayerColors[8];

// 0..99 (the table's entries).
inline bool IsLayerIndex(int64_t layer) { return layer >= 0 && layer < kLayerTableSize; }
// 1..15.
inline bool IsLayerColourIndex(int64_t index) { return index >= 1 && index <= kLayerColourCount; }
// 0..35.
inline bool IsLayerTypeIndex(int64_t type) { return type >= 0 && type < kLayerTypeCount; }

LayerRecord& LayerRecordOf(int32_t layer);
uint8_t BoardLayerOf(int32_t layer);
// The type's code; "SIG" for a type outside the table.
const char* LayerTypeCodeOf(int32_t layer);
const char* LayerNameOf(int32_t layer);
bool IsLayerVisible(int32_t layer);
bool IsLayerNegative(int32_t layer);
bool IsLayerScratch(int32_t layer);
// Sets (on) or clears the mask bits.
void SetLayerFlags(int32_t layer, bool on, uint8_t mask);
// Some visible layer 1..99 has this board layer number.
bool IsBoardLayerVisible(uint8_t boardLayer);
// Type DRI or VID.
bool IsDrillLayerType(const LayerRecord& record);
// Type 1..4 (PAD, DRI, VIA, VID).
bool IsPadOrDrillLayerType(int32_t layer);
// The code (compared without regard to case) sets the type to its index:
// true; a code not in the list: false, no change.
bool SetLayerTypeByCode(LayerRecord& record, const char* code);
// The extension is "dri" (any case).
bool HasDrillExtension(const char* fileName);
// Unless the type is already DRI or VID, sets it to DRI; returns the type.
uint8_t MarkLayerAsDrill(LayerRecord& record);
uint8_t MarkLayerAsDrill(int32_t layer);
// Null: no change, false. Otherwise the name is assigned and, with the
// extension "dri", the record is marked as drill; true.
bool SetLayerName(LayerRecord& record, const char* name);
// A colour index from outside: 1..15 is stored (true), anything else refused.
bool SetLayerColour(int32_t layer, int64_t index);
// The type from outside: 0..35 is stored (true), anything else refused.
bool SetLayerType(int32_t layer, int64_t type);

// Clears the layer back to an unnamed SIG layer, visible with no other flag,
// whose board layer is its own number; its colour is kept.
void ResetLayer(int32_t layer);
// ResetLayer on every layer, 99 first; entry 0 and the colours stay.
void ResetAllLayers();
// ResetLayer(0), then every layer's colour = DefaultLayerColors[n & 7].
void ResetLayerColors();

// The state of a new job: every record emptied, then the colours and the
// layers reset (what the document does when it is created and cleared).
void ResetLayerTableState();

}  // namespace engine

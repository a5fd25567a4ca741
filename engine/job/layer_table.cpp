/*
 * Holds the global layer table and the rules for reading, changing and resetting its records. Most
 * accessors by number go through LayerRecordOf, whose range check throws, while SetLayerColour and
 * SetLayerType refuse bad input by returning false. A file name can also set the type, because
 * SetLayerName passes a drill extension on to MarkLayerAsDrill. A new job empties the records
 * first and then fills in colours and layer defaults.
 */
#include "engine/job/layer_table.h"

#include <stdexcept>

#include "platform/core/paths.h"
#include "platform/core/text_scanner.h"

namespace engine {

std::array<LayerRecord, kLayerTableSize> gLayerTable;

const char* const LayerTypeCodes[kLayerTypeCount + 1] = {
    "SIG", "PAD", "DRI", "VIA", "VID", "CPU", "CPL", "SKU", "SKL", "MSU", "MSL",   "SPU", "SPL",
    "GD1", "GD2", "GD3", "GD4", "GD5", "GS1", "GS2", "GS3", "GS4", "GS5", "PW1",   "PW2", "PW3",
    "PW4", "PW5", "PS1", "PS2", "PS3", "PS4", "PS5", "OTH", "BOL", "NFL", nullptr,
};

// Repeats every eight layers: layer 8 takes entry 0 (14), layer 9 entry 1 (10).
const uint8_t DefaultLayerColors[8] = {14, 10, 12, 9, 2, 4, 1, 8};

const char* LayerRecord::RelativeName() const {
    return platform::PathRelativeToCurrentDir(name.c_str());
}

LayerRecord& LayerRecordOf(int32_t layer) {
    if (!IsLayerIndex(layer)) throw std::out_of_range("layer number");
    return gLayerTable[static_cast<size_t>(layer)];
}

uint8_t BoardLayerOf(int32_t layer) { return LayerRecordOf(layer).boardLayer; }

const char* LayerTypeCodeOf(int32_t layer) {
    const uint8_t type = LayerRecordOf(layer).type;
    // The type byte can be written directly in the record, so it is checked before it indexes the
    // array.
    return IsLayerTypeIndex(type) ? LayerTypeCodes[type] : LayerTypeCodes[0];
}

// The pointer belongs to the record's string and is good only until that name changes.
const char* LayerNameOf(int32_t layer) { return LayerRecordOf(layer).name.c_str(); }

bool IsLayerVisible(int32_t layer) { return (LayerRecordOf(layer).flags & kLayerVisible) != 0; }
bool IsLayerNegative(int32_t layer) { return (LayerRecordOf(layer).flags & kLayerNegative) != 0; }
bool IsLayerScratch(int32_t layer) { return (LayerRecordOf(layer).flags & kLayerScratch) != 0; }

void SetLayerFlags(int32_t layer, bool on, uint8_t mask) {
    uint8_t& flags = LayerRecordOf(layer).flags;
    flags = on ? static_cast<uint8_t>(flags | mask) : static_cast<uint8_t>(flags & ~mask);
}

bool IsBoardLayerVisible(uint8_t boardLayer) {
    // Starts at 1 because entry 0 is not a layer, though ResetLayer(0) sets its visible bit too.
    for (int layer = 1; layer < kLayerTableSize; ++layer) {
        const LayerRecord& r = gLayerTable[layer];
        if ((r.flags & kLayerVisible) && r.boardLayer == boardLayer) return true;
    }
    return false;
}

bool IsDrillLayerType(const LayerRecord& record) {
    return record.type == kDrillLayerType || record.type == kViaDrillLayerType;
}

bool IsPadOrDrillLayerType(int32_t layer) {
    const uint8_t type = LayerRecordOf(layer).type;
    // Relies on PAD, DRI, VIA and VID having consecutive values.
    return type >= kPadLayerType && type <= kViaDrillLayerType;
}

bool SetLayerTypeByCode(LayerRecord& record, const char* code) {
    if (code == nullptr) return false;
    // The position of the match becomes the type, so the order of LayerTypeCodes must agree with
    // LayerTypeIndex; the null entry ends the search.
    for (int i = 0; LayerTypeCodes[i] != nullptr; ++i) {
        if (platform::EqualsNoCase(code, LayerTypeCodes[i])) {
            record.type = static_cast<uint8_t>(i);
            return true;
        }
    }
    return false;
}

bool HasDrillExtension(const char* fileName) {
    return fileName != nullptr && platform::HasExtension(fileName, "dri");
}

uint8_t MarkLayerAsDrill(LayerRecord& record) {
    if (!IsDrillLayerType(record)) record.type = kDrillLayerType;
    return record.type;
}

uint8_t MarkLayerAsDrill(int32_t layer) { return MarkLayerAsDrill(LayerRecordOf(layer)); }

bool SetLayerName(LayerRecord& record, const char* name) {
    if (name == nullptr) return false;
    record.name = name;
    // Works one way only: a later name without this extension leaves the drill type in place.
    if (HasDrillExtension(name)) MarkLayerAsDrill(record);
    return true;
}

bool SetLayerColour(int32_t layer, int64_t index) {
    // Tested at 64 bits, before narrowing; otherwise 257 would be stored as colour 1.
    if (!IsLayerIndex(layer) || !IsLayerColourIndex(index)) return false;
    gLayerTable[static_cast<size_t>(layer)].colour = static_cast<uint8_t>(index);
    return true;
}

bool SetLayerType(int32_t layer, int64_t type) {
    if (!IsLayerIndex(layer) || !IsLayerTypeIndex(type)) return false;
    gLayerTable[static_cast<size_t>(layer)].type = static_cast<uint8_t>(type);
    return true;
}

void ResetLayer(int32_t layer) {
    LayerRecord& r = LayerRecordOf(layer);
    r.name.clear();
    r.flags = kLayerVisible;
    r.boardLayer = static_cast<uint8_t>(layer);
    r.type = kSignalLayerType;
}

void ResetAllLayers() {
    for (int layer = kLayerTableSize - 1; layer >= 1; --layer) ResetLayer(layer);
}

void ResetLayerColors() {
    // Entry 0 is reset here because ResetAllLayers stops at layer 1.
    ResetLayer(0);
    for (int layer = 1; layer < kLayerTableSize; ++layer) {
        gLayerTable[layer].colour = DefaultLayerColors[layer & 7];
    }
}

void ResetLayerTableState() {
    // Must come first, since it sets every colour to 0; ResetAllLayers can follow ResetLayerColors
    // because ResetLayer leaves colours alone.
    for (LayerRecord& r : gLayerTable) r = LayerRecord();
    ResetLayerColors();
    ResetAllLayers();
}

}  // namespace engine

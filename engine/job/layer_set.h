// Which layers a command acts on: the current layer or All mode (all visible
// layers), the apply walker's range, layer tests and iterators, marked layers,
// a driver applying an operation per selected layer with a target layer, the
// LayerSet type and its text ("All", "2, 7-9"), and bit-flag helpers for
// dialog check boxes kept in option bytes.
//
// Layer numbers from users, files or list indexes are validated here: a number
// outside 1..99 fails every test and leaves setters without effect.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/job/dcode_range.h"

namespace engine {

inline constexpr int32_t kLayerSetLastLayer = 99;

// ---- Module state ----------------------------------------------------------------

extern int32_t gCurrentLayer;     // 1..99 (initial 1): target of single-layer operations
extern uint8_t gAllLayersMode;    // 1: layer operations work on all visible layers
extern int32_t gApplyFirstLayer;  // the layer range of the apply walker
extern int32_t gApplyLastLayer;
extern int32_t gTargetLayer;         // output layer of ForEachSelectedLayer's operation
extern int32_t gLayerShift;          // offset from source layer numbers to destination layers
extern std::string gApplyRangeText;  // a typed apply range (its first 20 characters are read)
extern int32_t gReferenceLayer;      // picked by ChoosePadOrDrillLayer / ChoosePadOrMaskLayer

void ResetLayerSetState();
// Installs UpdateApplyRange as the work guard's UpdateApplyRangeHook (start-up).
void InstallLayerSetHooks();

// ---- Layer tests (false for a number outside 1..99) ------------------------------

bool IsValidLayerNumber(int64_t layer);  // 1 <= n < 100
bool LayerHasElements(int32_t layer);    // bank 0 or bank 1 list not empty
bool LayerHasName(int32_t layer);
bool LayerIsVisibleWithElements(int32_t layer);
bool LayerIsVisibleNamedWithElements(int32_t layer);
bool IsCurrentVisibleLayer(int32_t layer);
// All mode: visible; otherwise IsCurrentVisibleLayer.
bool LayerIsSelected(int32_t layer);
using LayerTest = bool (*)(int32_t layer);
// LayerIsVisible for all layers, IsCurrentVisibleLayer otherwise.
LayerTest LayerSelectionTest(bool allLayers);
bool LayerIsMarked(int32_t layer);
// The layer's board layer number equals gBoardLayerCursor.
bool HasBoardLayerCursor(int32_t layer);

// ---- Current layer and All mode ---------------------------------------------------

// gCurrentLayer = layer, then the main frame's layer list shows it. A number
// outside 1..99 changes nothing.
void SetCurrentLayer(int32_t layer);
void SetApplyRangeToCurrentLayer();
void SetCurrentLayerAndRange(int32_t layer);
// SetLayerName of the current layer's record (null gives an empty name).
void SetCurrentLayerName(const char* name);
// 0 when the text begins with 'A' or 'a', else its integer value (a leading
// number as atoi reads it; none gives 0).
int32_t ParseLayerNumber(const char* text);
// gAllLayersMode = (layer == 0). 0 refreshes the layer list, true; a number
// outside 1..99 beeps, false, the current layer unchanged; otherwise
// SetCurrentLayer, true.
bool ChooseLayer(int32_t layer);
bool ChooseLayerByText(const char* text);
// "All" in All mode, else the current layer as "%d".
std::string FormatCurrentLayerChoice();
// "All" for 0, else "%d".
std::string FormatLayerChoice(int32_t layer);
const char* AllText();
// min(gHighestLayerShown + 1, 99).
int32_t NextLayerAfterData();

// ---- Apply range ---------------------------------------------------------------------

// The apply range becomes layers 1..gHighestLayerShown (at least 1) with
// hidden layers trimmed from both ends, never crossing over.
void SetApplyRangeToVisibleLayers();
// All mode: SetApplyRangeToVisibleLayers; otherwise SetApplyRangeToCurrentLayer.
void UpdateApplyRange();
// NumberRange::ParseLayerRange of gApplyRangeText into the apply range; false
// (range unchanged) when the text is not a valid layer range.
bool ParseApplyRangeText();
// The first 9 characters parse as a valid layer range.
bool IsValidLayerRangeText(const char* text);

// ---- Iteration -----------------------------------------------------------------------

struct LayerIterator {
    int32_t last = 0;     // the highest layer to visit
    int32_t current = 0;  // 0 before the first step

    // last = gHighestLayerShown, current 0.
    void Start();
    // Not All mode: only gCurrentLayer; All mode: 1 .. gHighestLayer[bank].
    void StartSelected(int bank);
    bool Next();  // ++current <= last
    bool NextMarked();
    bool NextVisible();
    bool NextWithElements();
    bool NextVisibleWithElements();
    // Looks ahead without advancing: the next layer that is selected (when
    // selected is true) or visible with elements (when false), else 0.
    int32_t PeekSelected(bool selected) const;

  private:
    bool NextPassing(LayerTest test);
};

// Lowest visible, non-empty layer with a type in lo..hi, or 0.
int32_t FindLayerOfType(uint8_t lo, uint8_t hi);
bool FindLayerOfTypeInto(int32_t* out, uint8_t lo, uint8_t hi);
// gReferenceLayer = FindLayerOfType(1, 2); returns it.
int32_t ChoosePadOrDrillLayer();
// Points gReferenceLayer at a pad layer (types 1..2) or failing that a mask
// layer (types 9..10, MSU and MSL); it keeps gCurrentLayer and the result is
// false when neither exists.
bool ChoosePadOrMaskLayer();
// Every layer 1..gHighestLayerShown that holds elements is visible.
bool AllLayersWithDataVisible();
// Traces and arcs of the layer (0 outside 1..99).
uint32_t LayerTraceCount(int32_t layer);

// ---- Marked layers (flag bit 6) --------------------------------------------------------

void MarkLayer(int32_t layer);
void ClearLayerMarks();
int CountMarkedLayers();
void MarkVisibleLayersWithElements();
// fn for each marked layer 1..99 in ascending order; false at the first false.
bool ForEachMarkedLayer(bool (*fn)(int32_t layer));

// ---- Selected-layer driver ----------------------------------------------------------------

// Calls op for each layer up to gHighestLayerShown accepted by test, making it
// the current layer and the apply range. Output goes to gTargetLayer: target,
// which moves up one after every layer op changed, or the layer itself for
// target 0. A target past 99 aborts the work (error 10) before op is called.
// The current layer is put back in every case. True if any op returned true.
bool ForEachSelectedLayer(bool (*op)(), int32_t target, LayerTest test);
// ForEachSelectedLayer; nothing changed: the staging banks are discarded,
// false; otherwise PaintAndMergeNewData(target == 0), true.
bool ForEachSelectedLayerAndMerge(bool (*op)(), int32_t target, LayerTest test);
// gTargetLayer += n; above 99 the work is aborted with error 10.
void AdvanceTargetLayer(int32_t n);

// ---- LayerSet -------------------------------------------------------------------------------

// Layers 1..99 as bits of a 13-byte little-endian string, bit n for layer n
// (bits 0 and 100..103 unused). All fills every byte with 0xFF.
struct LayerSet {
    std::array<uint8_t, 13> bits{};

    bool Contains(int32_t layer) const;
    // Layers outside 1..99 are ignored.
    void Add(int32_t layer);
    void Remove(int32_t layer);
    void Clear() { bits.fill(0); }
    void SetAll() { bits.fill(0xFF); }
    bool IsEmpty() const;       // no layer 1..99
    bool HasAllLayers() const;  // every layer 1..99

    // bit n = pred(n) for n = 1..99.
    template <typename Pred>
    static LayerSet Build(Pred&& pred) {
        LayerSet s;
        for (int32_t n = 1; n <= kLayerSetLastLayer; ++n)
            if (pred(n)) s.Add(n);
        return s;
    }
    // Adds the layer when it is visible with elements (0 is ignored).
    void AddIfHoldsData(int32_t layer);
    // Adds first..last (the range is a valid layer range).
    bool AddRangeItem(const NumberRange& range);
    // The smallest member greater than after, up to 99; 0 when none.
    int32_t NextLayer(int32_t after) const;
    // An All text gives every bit; otherwise the set is cleared and each
    // ','-separated item (trimmed, empty ones skipped) is parsed with
    // NumberRange::ParseLayerRange and added; false at the first bad item
    // (the items before it stay added).
    bool Parse(const char* text);
    bool Parse(const std::string& text) { return Parse(text.c_str()); }
    // "All" for a full set of 1..99, else the members as ascending ranges
    // (NumberRange::ToString) separated by ", ". An empty set gives "", which
    // is only fit for display since "" parses back as All.
    OptionList ToText() const;
    // The text to store in a file or hand back from a dialog. An empty set is
    // refused with error 93 "No layers selected" (false), because its empty
    // text would read back as every layer.
    bool ToStoredText(OptionList& out) const;
    // out = the byte-wise union of this set and other.
    void Union(LayerSet& out, const LayerSet& other) const;

    friend bool operator==(const LayerSet&, const LayerSet&) = default;
};
static_assert(sizeof(LayerSet) == 13);

// ---- Flag bits of option bytes -----------------------------------------------------------------

// Sets (on) or clears the mask bits; true when setting found none of the mask
// bits set, or clearing found some set.
bool ChangeFlagBits(uint8_t* flags, uint8_t mask, bool on);
// ChangeFlagBits for each (mask, on) pair until a zero mask; true when any changed.
bool ChangeFlagBitPairs(uint8_t* flags, std::initializer_list<std::pair<uint8_t, bool>> pairs);
bool ChangeFlagBits16(uint16_t* flags, uint16_t mask, bool on);
// mask 1 << bit (bit 0..7; any other bit changes nothing).
bool ChangeFlagBit(uint8_t* flags, int bit, bool on);

}  // namespace engine

/*
 * Keeps the choice of layers that commands work on and turns it into tests, ranges, walks and
 * sets. The current layer and the All mode flag are the shared state: ChooseLayer writes both,
 * while the selection test, UpdateApplyRange and LayerIterator::StartSelected read them. An
 * iterator yields nothing until one of its start methods has set its bounds. The selected-layer
 * driver hands its argument-less operation the source through the current layer and apply range,
 * and the output through gTargetLayer. LayerSet holds its own bits and consults the layer data
 * only for All items inside a list and for AddIfHoldsData.
 */
#include "engine/job/layer_set.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_table.h"
#include "engine/job/staging_banks.h"

namespace engine {

int32_t gCurrentLayer = 1;
uint8_t gAllLayersMode = 0;
int32_t gApplyFirstLayer = 1;
int32_t gApplyLastLayer = 1;
int32_t gTargetLayer = 0;
int32_t gLayerShift = 0;
std::string gApplyRangeText;
int32_t gReferenceLayer = 0;

namespace {
constexpr std::size_t kApplyRangeTextLength = 20;
constexpr std::size_t kLayerRangeTextLength = 9;
}  // namespace

// These values repeat the initialisers above, so a new variable or a changed default has to be
// entered in both places.
void ResetLayerSetState() {
    gCurrentLayer = 1;
    gAllLayersMode = 0;
    gApplyFirstLayer = 1;
    gApplyLastLayer = 1;
    gTargetLayer = 0;
    gLayerShift = 0;
    gApplyRangeText.clear();
    gReferenceLayer = 0;
}

void InstallLayerSetHooks() { UpdateApplyRangeHook.Set(UpdateApplyRange); }

// ---- Layer tests ---------------------------------------------------------------------

bool IsValidLayerNumber(int64_t layer) { return layer >= 1 && layer < 100; }

bool LayerHasElements(int32_t layer) {
    return IsValidLayerNumber(layer) &&
           (gBanks[0][layer] != nullptr || gBanks[1][layer] != nullptr);
}

bool LayerHasName(int32_t layer) {
    return IsValidLayerNumber(layer) && !gLayerTable[layer].name.empty();
}

namespace {

// The range check runs first, so IsLayerVisible is not called with a number outside 1..99.
bool IsVisibleLayer(int32_t layer) { return IsValidLayerNumber(layer) && IsLayerVisible(layer); }

}  // namespace

bool LayerIsVisibleWithElements(int32_t layer) {
    return IsVisibleLayer(layer) && LayerHasElements(layer);
}

bool LayerIsVisibleNamedWithElements(int32_t layer) {
    return LayerIsVisibleWithElements(layer) && LayerHasName(layer);
}

bool IsCurrentVisibleLayer(int32_t layer) {
    return layer == gCurrentLayer && IsVisibleLayer(layer);
}

bool LayerIsSelected(int32_t layer) { return LayerSelectionTest(gAllLayersMode != 0)(layer); }

// The mode is fixed when the pointer is fetched: a later change of gAllLayersMode does not alter a
// test already handed out. IsCurrentVisibleLayer, however, reads gCurrentLayer afresh at each
// call.
LayerTest LayerSelectionTest(bool allLayers) {
    return allLayers ? IsVisibleLayer : IsCurrentVisibleLayer;
}

bool LayerIsMarked(int32_t layer) {
    return IsValidLayerNumber(layer) && (gLayerTable[layer].flags & kLayerMarked) != 0;
}

bool HasBoardLayerCursor(int32_t layer) {
    return IsValidLayerNumber(layer) && int32_t(BoardLayerOf(layer)) == gBoardLayerCursor;
}

// ---- Current layer and All mode -----------------------------------------------------------

void SetCurrentLayer(int32_t layer) {
    if (!IsValidLayerNumber(layer)) return;
    gCurrentLayer = layer;
    SelectCurrentLayerInBars(0);
}

void SetApplyRangeToCurrentLayer() { gApplyFirstLayer = gApplyLastLayer = gCurrentLayer; }

// A number outside 1..99 leaves the current layer as it was, and the range is then set to that old
// layer.
void SetCurrentLayerAndRange(int32_t layer) {
    SetCurrentLayer(layer);
    SetApplyRangeToCurrentLayer();
}

void SetCurrentLayerName(const char* name) {
    if (IsValidLayerNumber(gCurrentLayer))
        SetLayerName(gLayerTable[gCurrentLayer], name ? name : "");
}

int32_t ParseLayerNumber(const char* text) {
    if (!text) return 0;
    if (text[0] == 'A' || text[0] == 'a') return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    // std::from_chars accepts a minus sign but no plus sign or leading blanks, so both are skipped
    // by hand. " +12x" gives 12.
    if (*p == '+') ++p;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(p, p + std::strlen(p), value);
    // Text without a number gives 0, which ChooseLayer takes as All mode, unlike the -1 below,
    // which it refuses.
    if (ptr == p) return 0;
    // A number beyond int32 is no layer either.
    if (ec == std::errc::result_out_of_range) return -1;
    return value;
}

bool ChooseLayer(int32_t layer) {
    // The mode is written before the number is checked: 150 is refused with a beep, yet All mode
    // is off afterwards. Choosing All leaves gCurrentLayer alone, so the former layer is still
    // known when the mode ends.
    gAllLayersMode = layer == 0 ? 1 : 0;
    if (layer == 0) {
        Shell().RefreshLayerList();
        return true;
    }
    if (!IsValidLayerNumber(layer)) {
        BeepWarning();
        return false;
    }
    SetCurrentLayer(layer);
    return true;
}

bool ChooseLayerByText(const char* text) { return ChooseLayer(ParseLayerNumber(text)); }

const char* AllText() { return "All"; }

std::string FormatLayerChoice(int32_t layer) {
    return layer == 0 ? AllText() : IntToCString(layer);
}

std::string FormatCurrentLayerChoice() {
    return gAllLayersMode ? AllText() : IntToCString(gCurrentLayer);
}

int32_t NextLayerAfterData() { return std::min(gHighestLayerShown + 1, kLayerSetLastLayer); }

// ---- Apply range ---------------------------------------------------------------------------

void SetApplyRangeToVisibleLayers() {
    // The lower bound of 1 keeps the range valid when no layer is shown. With gHighestLayerShown 6
    // and layers 1, 2 and 6 hidden, the loops below give 3..5. With all six hidden, first climbs
    // to last and the range is 6..6, so callers can still meet a hidden layer in it.
    int32_t last = std::clamp(gHighestLayerShown, 1, kLayerSetLastLayer);
    int32_t first = 1;
    while (!IsVisibleLayer(first) && first < last) ++first;
    while (!IsVisibleLayer(last) && first < last) --last;
    gApplyFirstLayer = first;
    gApplyLastLayer = last;
}

void UpdateApplyRange() {
    if (gAllLayersMode)
        SetApplyRangeToVisibleLayers();
    else
        SetApplyRangeToCurrentLayer();
}

bool ParseApplyRangeText() {
    NumberRange r{gApplyFirstLayer, gApplyLastLayer};
    if (!r.ParseLayerRange(gApplyRangeText.substr(0, kApplyRangeTextLength).c_str())) return false;
    gApplyFirstLayer = r.first;
    gApplyLastLayer = r.last;
    return true;
}

bool IsValidLayerRangeText(const char* text) {
    if (!text) return false;
    // strnlen stops at the ninth character, so no terminator is needed within a text of that
    // length, and anything after it has no influence on the result.
    std::string head(text, strnlen(text, kLayerRangeTextLength));
    NumberRange r;
    return r.ParseLayerRange(head.c_str());
}

bool NumberRange::ParseLayerRange(const char* text) {
    if (IsAllText(text)) {
        first = 1;
        // With gHighestLayerShown 0 this gives 1..0, an empty range that still counts as a
        // successful parse. Callers have to cope with first above last.
        last = std::clamp(gHighestLayerShown, 0, kLayerSetLastLayer);
        return true;
    }
    // Parsing goes into a local range, so this object is unchanged when the text is malformed or
    // an end lies outside 1..99.
    NumberRange r;
    if (!r.Parse(text) || !r.BothEndsPass([](int32_t n) { return IsValidLayerNumber(n); }))
        return false;
    *this = r;
    return true;
}

// ---- Iteration -------------------------------------------------------------------------------

void LayerIterator::Start() {
    last = std::clamp(gHighestLayerShown, 0, kLayerSetLastLayer);
    current = 0;
}

void LayerIterator::StartSelected(int bank) {
    if (!gAllLayersMode) {
        // Next increments before it compares, so starting one below makes the current layer the
        // first and only step.
        current = gCurrentLayer - 1;
        last = gCurrentLayer;
        return;
    }
    current = 0;
    // A bank number that fails IsBankNumber gives last 0, and the walk ends at the first Next.
    last = IsBankNumber(bank) ? std::clamp(gHighestLayer[bank], 0, kLayerSetLastLayer) : 0;
}

// The counter moves even on the failing call. After false, current lies past last and is not a
// layer to use.
bool LayerIterator::Next() { return ++current <= last; }

bool LayerIterator::NextPassing(LayerTest test) {
    while (Next())
        if (test(current)) return true;
    return false;
}

bool LayerIterator::NextMarked() { return NextPassing(LayerIsMarked); }
bool LayerIterator::NextVisible() { return NextPassing(IsVisibleLayer); }
bool LayerIterator::NextWithElements() { return NextPassing(LayerHasElements); }
bool LayerIterator::NextVisibleWithElements() { return NextPassing(LayerIsVisibleWithElements); }

int32_t LayerIterator::PeekSelected(bool selected) const {
    LayerTest test = selected ? LayerIsSelected : LayerIsVisibleWithElements;
    // Starting above max(current, 0) lets this be called before the first step as well as during a
    // walk.
    for (int32_t n = std::max(current, 0) + 1; n <= last; ++n)
        if (test(n)) return n;
    return 0;
}

int32_t FindLayerOfType(uint8_t lo, uint8_t hi) {
    LayerIterator it;
    it.Start();
    while (it.NextVisibleWithElements()) {
        uint8_t type = gLayerTable[it.current].type;
        if (type >= lo && type <= hi) return it.current;
    }
    return 0;
}

bool FindLayerOfTypeInto(int32_t* out, uint8_t lo, uint8_t hi) {
    int32_t layer = FindLayerOfType(lo, hi);
    if (layer == 0) return false;
    // A null out is allowed and turns the call into a plain test for existence. On failure *out
    // keeps its value, which ChoosePadOrMaskLayer relies on for its fallback.
    if (out) *out = layer;
    return true;
}

int32_t ChoosePadOrDrillLayer() { return gReferenceLayer = FindLayerOfType(1, 2); }

bool ChoosePadOrMaskLayer() {
    // The fallback is stored first, as the searches write only when they succeed. The second
    // search runs only if the first finds nothing, so types 1..2 win over 9..10 whatever their
    // layer numbers.
    gReferenceLayer = gCurrentLayer;
    return FindLayerOfTypeInto(&gReferenceLayer, 1, 2) ||
           FindLayerOfTypeInto(&gReferenceLayer, 9, 10);
}

bool AllLayersWithDataVisible() {
    LayerIterator it;
    it.Start();
    // Empty layers are skipped, so a hidden empty layer does not matter, and with no data at all
    // the answer is true.
    while (it.NextWithElements())
        if (!IsVisibleLayer(it.current)) return false;
    return true;
}

uint32_t LayerTraceCount(int32_t layer) {
    if (!IsValidLayerNumber(layer)) return 0;
    return gElementCounts[layer][kTraceKind] + gElementCounts[layer][kArcKind];
}

// ---- Marked layers
// --------------------------------------------------------------------------------

void MarkLayer(int32_t layer) {
    if (IsValidLayerNumber(layer)) gLayerTable[layer].flags |= kLayerMarked;
}

void ClearLayerMarks() {
    for (int32_t n = kLayerSetLastLayer; n >= 1; --n)
        gLayerTable[n].flags &= uint8_t(~kLayerMarked);
}

int CountMarkedLayers() {
    int count = 0;
    for (int32_t n = 1; n <= kLayerSetLastLayer; ++n) count += LayerIsMarked(n);
    return count;
}

void MarkVisibleLayersWithElements() {
    // Marks set earlier are kept. For exactly the visible layers with elements, ClearLayerMarks
    // has to run first.
    for (int32_t n = 1; n <= kLayerSetLastLayer; ++n)
        if (LayerIsVisibleWithElements(n)) MarkLayer(n);
}

bool ForEachMarkedLayer(bool (*fn)(int32_t layer)) {
    for (int32_t n = 1; n <= kLayerSetLastLayer; ++n)
        if (LayerIsMarked(n) && !fn(n)) return false;
    return true;
}

// ---- Selected-layer driver
// ------------------------------------------------------------------------

void AdvanceTargetLayer(int32_t n) {
    // The sum is stored before the check, so gTargetLayer already holds the excessive number when
    // the abort is raised.
    gTargetLayer += n;
    if (gTargetLayer > kLayerSetLastLayer) AbortWork(10);
}

bool ForEachSelectedLayer(bool (*op)(), int32_t target, LayerTest test) {
    const int32_t remembered = gCurrentLayer;
    gTargetLayer = target;
    gLayerShift = gDestinationLayer;
    bool changed = false;
    bool first = true;
    try {
        // The upper bound is read once, so layers that op fills above it during the run are not
        // visited as sources.
        int32_t highest = std::clamp(gHighestLayerShown, 0, kLayerSetLastLayer);
        for (int32_t layer = 1; layer <= highest; ++layer) {
            if (!test(layer)) continue;
            CheckUserAbort();
            if (first) {
                // The shift becomes the destination minus the first accepted layer. With
                // destination 10 and first layer 3 it is 7, which maps layer 5 to 12.
                gLayerShift -= layer;
                first = false;
            }
            SetCurrentLayerAndRange(layer);
            if (target == 0) {
                gTargetLayer = layer;
            } else if (gTargetLayer > kLayerSetLastLayer) {
                // The next target is checked before anything is written to it,
                // so that a last write to layer 99 still succeeds.
                AbortWork(10);
            } else if (gTargetLayer < 1) {
                AbortWork(9);
            }
            // The target advances only after a change, so the output layers have no gaps. With
            // target 20 and layers 1, 2 and 3, where op changes only 1 and 3, the output goes to
            // 20 and 21.
            if (op()) {
                changed = true;
                if (target != 0) ++gTargetLayer;
            }
        }
    } catch (...) {
        // op and the checks can leave by exception, so the current layer is restored here as well
        // as on the normal path. The apply range is not restored on either path and stays at the
        // last layer visited.
        SetCurrentLayer(remembered);
        throw;
    }
    SetCurrentLayer(remembered);
    return changed;
}

bool ForEachSelectedLayerAndMerge(bool (*op)(), int32_t target, LayerTest test) {
    // An exception passes straight through, and then neither the discard nor the merge below takes
    // place.
    if (!ForEachSelectedLayer(op, target, test)) {
        DiscardStagingBanks();
        return false;
    }
    PaintAndMergeNewData(target == 0);
    return true;
}

// ---- LayerSet
// ---------------------------------------------------------------------------------------

bool LayerSet::Contains(int32_t layer) const {
    // The upper bits of the number pick the byte and the low three pick the bit: layer 9 is bit 1
    // of byte 1, and layer 99 is bit 3 of byte 12. The set {2, 7, 8, 9} is stored as 0x84, 0x03.
    return IsValidLayerNumber(layer) && (bits[layer >> 3] >> (layer & 7) & 1) != 0;
}

void LayerSet::Add(int32_t layer) {
    if (IsValidLayerNumber(layer)) bits[layer >> 3] |= uint8_t(1u << (layer & 7));
}

void LayerSet::Remove(int32_t layer) {
    if (IsValidLayerNumber(layer)) bits[layer >> 3] &= uint8_t(~(1u << (layer & 7)));
}

bool LayerSet::IsEmpty() const { return NextLayer(0) == 0; }

// Only bits 1..99 count. SetAll also fills the unused bits, while adding every layer singly leaves
// byte 0 at 0xFE and byte 12 at 0x0F. Both sets are full here, yet operator== finds them
// different.
bool LayerSet::HasAllLayers() const {
    for (int32_t n = 1; n <= kLayerSetLastLayer; ++n)
        if (!Contains(n)) return false;
    return true;
}

void LayerSet::AddIfHoldsData(int32_t layer) {
    if (layer != 0 && LayerIsVisibleWithElements(layer)) Add(layer);
}

bool LayerSet::AddRangeItem(const NumberRange& range) {
    // Both ends are checked before the first Add, so a refused range adds nothing.
    if (!range.BothEndsPass([](int32_t n) { return IsValidLayerNumber(n); })) return false;
    for (int32_t n = range.first; n <= range.last; ++n) Add(n);
    return true;
}

int32_t LayerSet::NextLayer(int32_t after) const {
    for (int32_t n = std::max(after, 0) + 1; n <= kLayerSetLastLayer; ++n)
        if (Contains(n)) return n;
    return 0;
}

bool LayerSet::Parse(const char* text) {
    if (IsAllText(text)) {
        SetAll();
        return true;
    }
    Clear();
    std::string rest = text;
    bool ok = true;
    ForEachToken(rest, [&](std::string& item, int) {
        NumberRange r;
        // An All item inside a list gives the layers that hold data (1 ..
        // gHighestLayerShown), which may be none.
        if (!r.ParseLayerRange(item.c_str())) return ok = false;
        if (r.first <= r.last) AddRangeItem(r);
        return true;
    });
    return ok;
}

OptionList LayerSet::ToText() const {
    OptionList list;
    if (HasAllLayers()) {
        list.Append(AllText());
        return list;
    }
    for (int32_t n = NextLayer(0); n != 0;) {
        // Each run grows while the next number is a member, and the search resumes after its end.
        // {2, 7, 8, 9} gives the runs 2..2 and 7..9.
        NumberRange run{n, n};
        while (run.last < kLayerSetLastLayer && Contains(run.last + 1)) ++run.last;
        list.Append(run.ToString());
        n = NextLayer(run.last);
    }
    return list;
}

bool LayerSet::ToStoredText(OptionList& out) const {
    // On refusal out is left as it was.
    if (IsEmpty()) return ReportError(93);
    out = ToText();
    return true;
}

void LayerSet::Union(LayerSet& out, const LayerSet& other) const {
    // Each byte is read before the same byte is written, so out may be this set or other.
    for (std::size_t i = 0; i < bits.size(); ++i) out.bits[i] = uint8_t(bits[i] | other.bits[i]);
}

// ---- Flag bits
// -----------------------------------------------------------------------------------------

bool ChangeFlagBits(uint8_t* flags, uint8_t mask, bool on) {
    // The result is taken from the old bits, before they change. With flags 0x01, setting mask
    // 0x03 stores 0x03 but returns false, because one of the mask bits was already set.
    bool changed = on ? (*flags & mask) == 0 : (*flags & mask) != 0;
    if (on)
        *flags |= mask;
    else
        *flags &= uint8_t(~mask);
    return changed;
}

bool ChangeFlagBitPairs(uint8_t* flags, std::initializer_list<std::pair<uint8_t, bool>> pairs) {
    bool changed = false;
    for (const auto& [mask, on] : pairs) {
        if (mask == 0) break;
        // The call stands on the right of |=, so each pair is applied even after an earlier one
        // reported a change.
        changed |= ChangeFlagBits(flags, mask, on);
    }
    return changed;
}

bool ChangeFlagBits16(uint16_t* flags, uint16_t mask, bool on) {
    bool changed = on ? (*flags & mask) == 0 : (*flags & mask) != 0;
    if (on)
        *flags |= mask;
    else
        *flags &= uint16_t(~mask);
    return changed;
}

bool ChangeFlagBit(uint8_t* flags, int bit, bool on) {
    // The check comes before the shift: bit 8 would be cut to a zero mask by the uint8_t cast, and
    // a negative shift count is undefined in C++.
    if (bit < 0 || bit > 7) return false;
    return ChangeFlagBits(flags, uint8_t(1u << bit), on);
}

}  // namespace engine

// The rows of the Layers Table: what each cell shows, the colours, the
// checks of typed cells and the series rename of the name column.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "app/dialogs/layer_range_dialog.h"
#include "app/layers_table/layers_table.h"
#include "display/layer_painter.h"
#include "engine/core/messages.h"
#include "engine/job/element_block.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "platform/core/numbers.h"
#include "platform/ui/controls.h"

namespace app {

// Null while there is no table; the functions here test it before use, so they may be called at
// any time.
ui::Grid* gLayersTableGrid = nullptr;
int gLayerNameChars = 0;
std::string gLayerTypeList;
int gEditedTableRow = 0;
std::optional<ui::Rect> gLayersTablePlacement;

namespace {

constexpr int kLayers = engine::kHighestLayerNumber;

bool IsTableLayer(int layer) { return layer >= 1 && layer <= kLayers; }

// Blank text gives an empty string. The casts matter because isspace is undefined for negative
// char values.
std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

// The position of a name's extension dot: the last '.' after the last
// folder separator; npos when it has none.
std::size_t ExtensionDot(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.find_last_of("/\\");
    // A dot inside a folder name does not count: in "jobs.v2/top" the dot at 4 lies before the
    // slash at 7, so there is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return std::string::npos;
    }
    return dot;
}

// Without an extension the length passed to substr is npos, which takes the whole name.
std::string WithoutExtension(const std::string& name) { return name.substr(0, ExtensionDot(name)); }

// The extension without its dot; empty when there is none.
std::string ExtensionOf(const std::string& name) {
    const std::size_t dot = ExtensionDot(name);
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

// The name's stem with the extension, or with none when it is empty.
std::string WithExtension(const std::string& name, const std::string& extension) {
    // "top.gbr" with "07" gives "top.07"; with an empty extension it gives "top", without a
    // trailing dot.
    const std::string stem = WithoutExtension(name);
    return extension.empty() ? stem : stem + "." + extension;
}

}  // namespace

std::vector<std::string> BuildLayerRowData(int layer) {
    std::vector<std::string> cells(kLayersTableColumns);
    // An invalid layer still yields a full row of empty cells, so callers can index every column.
    if (!IsTableLayer(layer)) return cells;
    const engine::LayerRecord& record = engine::LayerRecordOf(layer);
    cells[kBoardLayerColumn] = std::to_string(record.boardLayer);
    const std::string& name = record.name;
    // At least one character is shown even while gLayerNameChars is still 0.
    const std::size_t shown = static_cast<std::size_t>(std::max(gLayerNameChars, 1));
    // Long names keep their tail, where file name and extension are: with 8 characters
    // "panel/top.gbr" shows as "/top.gbr". An unnamed layer shows a single space.
    cells[kNameColumn] = name.empty()          ? std::string(" ")
                         : name.size() > shown ? name.substr(name.size() - shown)
                                               : name;
    cells[kTypeColumn] = engine::LayerTypeCodeOf(layer);
    cells[kTracesColumn] = std::to_string(engine::LayerTraceCount(layer));
    cells[kPadsColumn] = std::to_string(engine::gElementCounts[layer][engine::kPadKind]);
    cells[kPolygonsColumn] = std::to_string(engine::gElementCounts[layer][engine::kPolygonKind]);
    cells[kColourColumn] = std::to_string(record.colour);
    const auto flag = [&](std::uint8_t mask) { return (record.flags & mask) != 0 ? "1" : "0"; };
    cells[kVisibleColumn] = flag(engine::kLayerVisible);
    cells[kNegativeColumn] = flag(engine::kLayerNegative);
    cells[kScratchColumn] = flag(engine::kLayerScratch);
    cells[kTableFlagColumn] = flag(engine::kLayerTableFlag);
    return cells;
}

void SetRowColours(ui::Grid& grid, int row) {
    const int layer = row + 1;
    if (!IsTableLayer(layer)) return;
    // The background tells loaded layers from empty ones, so it has to be set again whenever a
    // layer's contents move.
    grid.SetRowBackground(row,
                          engine::LayerHasElements(layer) ? kLoadedRowColour : kEmptyRowColour);
    const platform::Colour colour = display::LayerColor(layer);
    grid.SetCellColours(row, kColourColumn, ui::GridCellColours{colour, colour, colour, colour});
}

void ShowCurrentRowColour() {
    // The test is needed although CurrentTableLayer copes without a grid, because the colour is
    // set on the grid itself.
    if (gLayersTableGrid == nullptr) return;
    gLayersTableGrid->SetCurrentCellColour(display::LayerColor(CurrentTableLayer()));
}

// The columns whose cells take typed text; counts and flags answer false.
bool IsEditableColumn(int column) {
    return column == kBoardLayerColumn || column == kNameColumn || column == kTypeColumn ||
           column == kColourColumn;
}

void RefreshLayerRow(int layer) {
    // Out-of-range layers are ignored, so callers need not check the number first.
    if (gLayersTableGrid == nullptr || !IsTableLayer(layer)) return;
    gLayersTableGrid->SetRowCells(layer - 1, BuildLayerRowData(layer));
    SetRowColours(*gLayersTableGrid, layer - 1);
}

void RefreshLayersTable() {
    for (int layer = 1; layer <= kLayers; ++layer) RefreshLayerRow(layer);
}

int CurrentTableLayer() {
    if (gLayersTableGrid == nullptr) return 1;
    // The clamp turns a row of -1 into layer 1, so the result can always index the layer records.
    return std::clamp(gLayersTableGrid->CurrentRow() + 1, 1, kLayers);
}

// Accepts 0 to kLayers with blanks around the number. 0 is valid and sorts last in
// BoardLayerSortKey. The range is tested on the 64-bit value, before narrowing could alter a large
// one.
std::optional<int> ParseBoardLayerCell(const std::string& text) {
    std::int64_t value = 0;
    if (!platform::ParseInt(Trimmed(text), value) || value < 0 || value > kLayers) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::string BoardLayerCellError(const std::string& text) {
    return engine::FormatText(
        "'%s' is not a valid board layer number\nEnter a value between 0 and %d", text.c_str(),
        kLayers);
}

// Returns the index of the code in LayerTypeCodes, ignoring the case of the typed text. Only the
// typed side is raised to upper case, so the codes in the table must be upper case to match.
std::optional<int> ParseTypeCell(const std::string& text) {
    const std::string code = Trimmed(text);
    for (int type = 0; type < engine::kLayerTypeCount; ++type) {
        const std::string known = engine::LayerTypeCodes[type];
        // Equal lengths are required first: std::equal reads as many characters from the known
        // code as the typed one has.
        if (code.size() != known.size()) continue;
        if (std::equal(code.begin(), code.end(), known.begin(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == b;
            }))
            return type;
    }
    return std::nullopt;
}

// Handles a name typed with the extension ".*" by renaming this layer and those after it up to the
// highest shown. False means nothing was renamed: another extension, an invalid layer, or no layer
// after this one.
bool ApplyNameToFollowingLayers(int layer, const std::string& newName, const std::string& oldName) {
    const std::size_t dot = ExtensionDot(newName);
    if (dot == std::string::npos || newName.compare(dot, std::string::npos, ".*") != 0) {
        return false;
    }
    const int last = std::clamp(engine::gHighestLayerShown, 1, kLayers);
    if (!IsTableLayer(layer) || layer >= last) return false;
    const std::string base = WithoutExtension(oldName);
    // Without an old name every name continues the series; only the named
    // layers after this one are renamed then.
    const auto follows = [&](int l) {
        // A prefix test, so the base "top" accepts "top.gbr" and also "topmask.gbr"; an empty base
        // accepts every name.
        const std::string& name = engine::LayerRecordOf(l).name;
        return name.compare(0, base.size(), base) == 0;
    };
    bool series = true;
    for (int l = layer + 1; l <= last; ++l) {
        // Unnamed layers do not break the series; a single named layer with another stem does.
        if (!engine::LayerRecordOf(l).name.empty() && !follows(l)) series = false;
    }
    if (!series) {
        // Without a series the layer numbers become the extensions, and unnamed layers get names
        // too: "new.*" typed on layer 3 gives "new.03", "new.04" and so on.
        for (int l = layer; l <= last; ++l) {
            char number[8];
            std::snprintf(number, sizeof number, "%02d", l);
            engine::SetLayerNameAndRefresh(l, WithExtension(newName, number).c_str());
        }
        return true;
    }
    // In a series each layer keeps its own extension: with "old.top" and "old.bot", typing "new.*"
    // on the first gives "new.top" and "new.bot". Unnamed layers stay unnamed.
    for (int l = last; l > layer; --l) {
        // A copy, because the call below changes the name in the record.
        const std::string own = engine::LayerRecordOf(l).name;
        if (own.empty()) continue;
        engine::SetLayerNameAndRefresh(l, WithExtension(newName, ExtensionOf(own)).c_str());
    }
    // The edited layer takes its extension from oldName, not from its record, so the result does
    // not depend on what the record holds by now.
    engine::SetLayerNameAndRefresh(layer, WithExtension(newName, ExtensionOf(oldName)).c_str());
    return true;
}

// Board layer 0 becomes 100, so layers without a board number sort after those numbered 1 to 99.
int BoardLayerSortKey(int layer) {
    const int board = engine::BoardLayerOf(layer);
    return board == 0 ? 100 : board;
}

void InstallLayersTableHooks() {
    // The lambda reads the grid pointer when it is called, so the hook can be installed before a
    // table exists and gives an empty list until then.
    LayersTableSelectedRowsHook.Set([] {
        return gLayersTableGrid != nullptr ? gLayersTableGrid->SelectedRows() : std::vector<int>();
    });
}

void ResetLayersTableState() {
    // Only the pointer is dropped; the grid is not destroyed here.
    gLayersTableGrid = nullptr;
    gLayerNameChars = 0;
    gLayerTypeList.clear();
    gEditedTableRow = 0;
    gLayersTablePlacement.reset();
}

}  // namespace app

/*
 * Keeps the drill tools' diameters and types and, for each tool, an intrusive chain of the shapes
 * drawn with it. A shape's size Y selects its chain and its size X mirrors the tool's diameter, so
 * SetTool pushes a new size down the chain. Linking unlinks first, settles the diameter, then
 * chains; a shape without a tool needs ChooseToolForShape before that. Hole counts are summed from
 * the chain on demand.
 */
#include "engine/apertures/tool_table.h"

#include <algorithm>

#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"

namespace engine {

const char ToolTypeLetters[5] = "PNTX";
const char* const ToolTypeNames[4] = {"Plated", "Non-plated", "Tooling", "Via"};

uint32_t ToolSizes[kToolCount + 1];
uint8_t ToolTypes[kToolCount + 1];
ApertureShape* ToolApertureChains[kToolCount + 1];

bool IsValidToolNumber(int tool) { return tool >= 1 && tool <= kToolCount; }

void ApplyToolSize(int tool) {
    if (!IsValidToolNumber(tool)) return;
    for (ApertureShape* s = ToolApertureChains[tool]; s != nullptr; s = s->nextInTool) {
        s->sizeX = static_cast<int32_t>(ToolSizes[tool]);
    }
}

bool SetTool(int tool, uint32_t size, uint32_t typeCode) {
    if (!IsValidToolNumber(tool)) return false;
    // The range is checked only for a size that differs from the stored one; a refused size
    // returns before the type is touched, so a failed call changes nothing.
    if (ToolSizes[tool] != size) {
        if (!IsSizeInRange(size)) return false;
        ToolSizes[tool] = size;
        ApplyToolSize(tool);
    }
    if (typeCode > kToolUnset) {
        if (ToolTypes[tool] == kToolUnset) ToolTypes[tool] = kToolPlated;
    } else {
        ToolTypes[tool] = static_cast<uint8_t>(typeCode);
    }
    return true;
}

namespace {

// Takes the shape out of one tool's chain; false when the chain does not hold it.
bool RemoveFromChain(int tool, ApertureShape* shape) {
    // link addresses the pointer that leads to the shape, first the chain head and then each
    // nextInTool, so removing the head needs no special case.
    for (ApertureShape** link = &ToolApertureChains[tool]; *link != nullptr;
         link = &(*link)->nextInTool) {
        if (*link == shape) {
            *link = shape->nextInTool;
            shape->nextInTool = nullptr;
            shape->linkedToTool = false;
            return true;
        }
    }
    return false;
}

}  // namespace

bool UnlinkApertureFromTool(ApertureShape* ncTool) {
    if (!ncTool->linkedToTool) return true;
    if (IsValidToolNumber(ncTool->sizeY) && RemoveFromChain(ncTool->sizeY, ncTool)) return true;
    // Its tool number changed while it was linked: look in every chain.
    for (int tool = 1; tool <= kToolCount; ++tool) {
        if (RemoveFromChain(tool, ncTool)) return true;
    }
    return false;
}

bool LinkApertureToTool(ApertureShape* ncTool, int typeCode) {
    const int tool = ncTool->sizeY;
    if (!IsValidToolNumber(tool)) return false;
    // A shape has only one nextInTool, so chaining it while still linked would cut its old chain.
    // If SetTool then refuses the size, the shape stays unlinked.
    if (!UnlinkApertureFromTool(ncTool)) return false;
    if (ncTool->sizeX != 0) {
        // A nonzero diameter wins over the table: linking a shape of 80000 to a tool at 100000
        // turns the shapes already chained there to 80000.
        if (!SetTool(tool, static_cast<uint32_t>(ncTool->sizeX), static_cast<uint32_t>(typeCode)))
            return false;
    } else {
        ncTool->sizeX = static_cast<int32_t>(ToolSizes[tool]);
    }
    ncTool->nextInTool = ToolApertureChains[tool];
    ToolApertureChains[tool] = ncTool;
    ncTool->linkedToTool = true;
    ncTool->extra = kKeepToolType;
    return true;
}

bool ChooseToolForShape(ApertureShape* ncTool) {
    for (int tool = 1; tool <= kToolCount; ++tool) {
        // The sign test keeps a negative size from matching after the cast. Right after
        // ResetToolTable a diameter of 100000 picks tool 1, the first of many equals.
        if (ncTool->sizeX >= 0 && ToolSizes[tool] == static_cast<uint32_t>(ncTool->sizeX)) {
            ncTool->sizeY = tool;
            return true;
        }
    }
    for (int tool = 1; tool <= kToolCount; ++tool) {
        if (ToolApertureChains[tool] == nullptr) {
            ncTool->sizeY = tool;
            return true;
        }
    }
    return false;
}

uint32_t ToolHoleCount(int tool) {
    if (!IsValidToolNumber(tool)) return 0;
    // Summed in 64 bits and capped, so a huge total cannot wrap to 0 and make a used tool look
    // unused to FirstUnusedTool.
    uint64_t holes = 0;
    for (const ApertureShape* s = ToolApertureChains[tool]; s != nullptr; s = s->nextInTool) {
        holes += ApertureUseCount(SlotIndexOfShape(s));
    }
    return static_cast<uint32_t>(std::min<uint64_t>(holes, UINT32_MAX));
}

int FirstUnusedTool(int from) {
    for (int tool = std::max(from, 1); tool <= kToolCount; ++tool) {
        // A tool whose chained shapes have no uses also counts as unused here, whereas
        // ChooseToolForShape looks for an empty chain.
        if (ToolHoleCount(tool) == 0) return tool;
    }
    return 0;
}

bool IsToolTypeCompatible(int tool, int typeCode) {
    if (tool == 0 || typeCode >= kToolUnset) return true;
    if (!IsValidToolNumber(tool)) return false;
    return ToolTypes[tool] == typeCode;
}

bool LinkShapeToDrillTool(ApertureShape* shape, int typeCode) {
    if (!ChooseToolForShape(shape) || !LinkApertureToTool(shape, typeCode)) {
        ReleaseShapeData(shape);
        BeepWarning();
        return false;
    }
    return true;
}

void ResetToolTable() {
    for (int tool = 1; tool <= kToolCount; ++tool) {
        ToolSizes[tool] = kDefaultToolSize;
        ToolTypes[tool] = kToolUnset;
        ToolApertureChains[tool] = nullptr;
    }
}

void ResetToolTableState() {
    std::fill(std::begin(ToolSizes), std::end(ToolSizes), 0u);
    std::fill(std::begin(ToolTypes), std::end(ToolTypes), uint8_t{0});
    std::fill(std::begin(ToolApertureChains), std::end(ToolApertureChains), nullptr);
}

}  // namespace engine

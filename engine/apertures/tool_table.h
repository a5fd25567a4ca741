// The drill tool table: 255 tools, each with a diameter, a type and the chain
// of NC-tool apertures (type 15) mapped to it. An NC-tool shape names its tool
// in size Y; while it is linked it sits in that tool's chain, which runs
// through the shapes' nextInTool links.
#pragma once

#include <cstdint>

#include "engine/apertures/aperture_shape.h"

namespace engine {

inline constexpr int kToolCount = 255;
inline constexpr uint32_t kDefaultToolSize = 100000;

enum ToolTypeCode : uint8_t {
    kToolPlated = 0,
    kToolNonPlated = 1,
    kToolTooling = 2,
    kToolVia = 3,
    kToolUnset = 4,
};

// "PNTX": the letters of the tool types in reports.
extern const char ToolTypeLetters[5];
// "Plated", "Non-plated", "Tooling", "Via": the names in the tool dialog.
extern const char* const ToolTypeNames[4];

// Indexed by tool number; index 0 is unused.
extern uint32_t ToolSizes[kToolCount + 1];
extern uint8_t ToolTypes[kToolCount + 1];
extern ApertureShape* ToolApertureChains[kToolCount + 1];

// 1..255.
bool IsValidToolNumber(int tool);

// A new diameter (0..1,000,000,000, else false) is stored and copied into every
// chained shape. A type code above 4 keeps the tool's type, except that an
// unset tool becomes plated; codes 0..4 are stored. False for a tool outside
// 1..255.
bool SetTool(int tool, uint32_t size, uint32_t typeCode);
// The shape's diameter sets its tool's size (SetTool with typeCode), or takes
// the tool's size when it is 0; then the shape goes to the front of its tool's
// chain. False when its tool number is not 1..255.
bool LinkApertureToTool(ApertureShape* ncTool, int typeCode);
// Takes a linked shape out of its tool's chain. True when it was not linked or
// has been taken out; false when it is marked linked but no chain holds it.
bool UnlinkApertureFromTool(ApertureShape* ncTool);
// Size Y becomes the first tool whose size equals the shape's diameter; else
// tool 1 when it has no shape, else the first tool from 2 with no shape. False,
// size Y unchanged, when every tool has shapes.
bool ChooseToolForShape(ApertureShape* ncTool);
// The use counts of the slots chained to the tool.
uint32_t ToolHoleCount(int tool);
// The first tool from `from` to 255 with no holes; 0 when none.
int FirstUnusedTool(int from);
// Whether a shape of typeCode may use the tool: always for tool 0 or codes
// from 4 up, otherwise only when the tool's type matches.
bool IsToolTypeCompatible(int tool, int typeCode);
// Copies the tool's size into size X of every chained shape.
void ApplyToolSize(int tool);

// Gives an NC-tool shape a drill tool and chains it there under typeCode. If
// every tool is taken, beeps, leaves the shape undefined and returns false.
bool LinkShapeToDrillTool(ApertureShape* shape, int typeCode);

// Tools 1..255: size 100000, type unset, no chained shapes (tool 0 untouched).
void ResetToolTable();
// Every entry, tool 0 included, back to zero (the state before the first reset).
void ResetToolTableState();

}  // namespace engine

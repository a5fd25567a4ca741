// Distance measuring and the coordinate read-outs' origin: the relative
// origin, relative and polar display with their captions, and Setup >
// Absolute Origin, which moves all data so that the cursor becomes (0, 0).
#pragma once

#include <cstdint>

#include "engine/geometry/point.h"

namespace app {

// The origin of the relative and polar read-outs ((0, 0) while relative
// display is off).
extern engine::Point gRelativeOrigin;
extern std::uint8_t gRelativeOn;
// The relative origin kept while relative display is off.
extern engine::Point gKeptRelativeOrigin;
// Relative display was last switched on.
extern bool gRelativeRequested;

// gOptionBits bits.
inline constexpr std::uint8_t kMeasureFromEdgeBit = 0x01;
inline constexpr std::uint8_t kAutosetRelativeOriginBit = 0x40;

// Hides the band when it draws anything, moves the origin, refreshes the
// edge model, shows the band again.
void SetRelativeOrigin(std::int32_t x, std::int32_t y);
// On: with Autoset the kept origin becomes the cursor, and the origin the
// kept one. Off: the origin is kept and becomes (0, 0). The captions follow.
void SetRelativeCoordinates(bool on);
// From Point: the kept origin becomes the cursor. From Edge: the nearest
// element becomes active ("\aNothing found" when there is none). Then
// relative display and the polar bit follow on.
void SetMeasuring(bool on);

// The captions of the two read-out labels by the display mode: "X:"/"Y:",
// "dx:"/"dy:", "R:"/"A:" or "dr:"/"da:".
const char* CoordinateCaption(int which);
// The Screen bar's captions set from CoordinateCaption.
void UpdateCoordinateCaptions();

// Moves all data by offset: every layer, the cursor, mark, frame, visible
// window and view centre. Not undoing: the document is modified and an undo
// step records the shift back. A shift that would carry any of it past the
// coordinate limit is refused with a message and changes nothing.
void ShiftAllData(const engine::Point& offset, bool undoing);

void ResetMeasuringState();

}  // namespace app

// The load driver's element callbacks: the sinks of the Gerber reader that
// bind each element to its aperture (defining the D code on demand), skip or
// keep elements of blanked apertures, capture polygon outlines drawn with
// polygon-outline apertures, and insert the elements into the current layer.
#pragma once

#include <cstdint>

namespace formats {

inline constexpr int32_t kNoLoaderAperture = 0x7FFFFFFF;

// Per kind (pad, trace, arc), the D code whose aperture the working element
// was last set up with.
extern int32_t gLoaderApertures[3];

void ForgetLoaderApertures();

// Gives the Gerber reader the loader's trace, arc, pad and polygon callbacks
// and its outline-capture check.
void InstallLoaderSinks();

// Outline capture: traces and arcs of a polygon-outline aperture go to the
// staging bank until another aperture is selected; then they become polygons.
bool IsOutlineCaptureActive();
// Ends a capture that is still open (the end of an entry); with an error
// pending the captured elements are dropped.
void EndOutlineCapture();

void ResetLoaderCallbacksState();

}  // namespace formats

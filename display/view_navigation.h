// Going about the view: the screenful pan over the visible data, the
// reference zoom, the frame's corners and the points of the active element.
#pragma once

namespace display {

// Steps the view screen by screen over the visible data, from its lower-left
// corner (first) or on from the current screen (next), until a screen shows
// something; past the top it starts over once, with a beep.
void PanScreenful(bool next);
// gReferenceZoom = gZoom, and the status says so.
void SetReferenceZoom();
// To the reference zoom, or back to the previous zoom when there already.
void JumpReferenceZoom();
// The cursor to the frame corner nearest it, or when it stands on a corner,
// to the corner before that one (four corners with gOptionBits bit 5).
void GoFrameCorner();
// otherEnd: the cursor to the active element's other end; else to the active
// arc's centre ("Must be arc" for other kinds).
void GoOtherPoint(bool otherEnd);
// The cursor to the nearest shown element; a beep when none is found.
bool GoClosest();
// Some layer 1..gHighestLayerShown is visible and negative.
bool AnyVisibleNegativeLayer();

}  // namespace display

// Names that drill files usually carry, for callers that choose the reader
// from the file name (the batch driver's automatic kind).
#pragma once

namespace formats {

// The extension (any case) is one of dri, drl, drd, xln, exc, ncd, txt.
bool HasUsualDrillExtension(const char* path);

}  // namespace formats

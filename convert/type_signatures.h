// The signature lines of aperture reports: a text at the start of a line, or
// inside it, that only one reporting program writes, mapped to its source type.
#pragma once

namespace convert {

// The source type of the first signature row that the current line
// (gLineBuffer, with its line feed) matches; -1 when none does. Rows are
// tried in table order.
int SignatureTypeOfCurrentLine();

}  // namespace convert

// Cadstar and Racal Redac aperture reports (source types 6 and 46): a table
// of D codes with a memory of every code defined, "SAME AS" references and
// bullet shapes written as aperture-macro files.
#pragma once

namespace convert {

// Reads the list from the current line to the end of the file.
void ParseCadstar();

}  // namespace convert

// Small services the library's dialogs share.
#pragma once

#include <string>
#include <vector>

namespace wizard {

// The open-file chooser (no filter); true with the chosen path.
bool ChooseOpenFile(std::string& path, const std::string& title);

// The pieces of a line read from a report: a bare carriage return also ends
// a line, and CR, LF and Ctrl-Z are dropped from each piece.
std::vector<std::string> LinePieces(const std::string& line);

}  // namespace wizard

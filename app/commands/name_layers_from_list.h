// Names consecutive layers after a list of chosen or dropped files.
#pragma once

namespace app {

class CFileNameList;

// The i-th path names layer firstLayer + i (relative to the current folder
// when it lies inside it); paths that would go above layer 99 are left out.
// perLayer, when given, runs for each layer named. Returns the layer after
// the last one named (firstLayer when none was).
int NameLayersFromList(const CFileNameList& list, void (*perLayer)(int layer), int firstLayer);

}  // namespace app

// Names consecutive layers after the paths of a list of files.
#pragma once

namespace app {

class CFileNameList;

// The i-th path names layer firstLayer + i (relative to the current folder),
// then perLayer(layer) runs when given; no layer above 99 is named. Returns
// the layer after the last one named.
int NameLayersFromList(const CFileNameList* list, void (*perLayer)(int layer), int firstLayer);

}  // namespace app

/*
 * Appends paths from either source to one list; neither method clears it, so repeated calls
 * accumulate.
 */
#include "app/dialogs/file_name_list.h"

#include "app/dialogs/file_dialogs.h"
#include "platform/core/paths.h"

namespace app {

void CFileNameList::FromFileDialog(const CFileDialog& dialog) {
    const std::vector<std::string>& chosen = dialog.ChosenPaths();
    paths_.insert(paths_.end(), chosen.begin(), chosen.end());
}

// Completes names on arrival, so a later folder change can't alter them.
void CFileNameList::FromDroppedFiles(const std::vector<std::string>& drop) {
    for (const std::string& name : drop) paths_.push_back(platform::AbsolutePath(name));
}

}  // namespace app

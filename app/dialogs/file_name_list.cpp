#include "app/dialogs/file_name_list.h"

#include "platform/core/paths.h"

namespace app {

void CFileNameList::FromDroppedFiles(const std::vector<std::string>& drop) {
    for (const std::string& name : drop) paths_.push_back(platform::AbsolutePath(name));
}

}  // namespace app

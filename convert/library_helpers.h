// Small services of the library's main module for its dialogs: the system's
// text for the last error, the folder the library was loaded from, and the
// folder choice that insists on a folder of the file system.
#pragma once

#include <string>

namespace convert {

// Shows the system's text for the last error (errno), "Unknown Erorr" when
// there is none.
void ShowSystemError();
// The folder of the library's own file; false (with a message) when it
// cannot be had.
bool GetLibraryFolder(std::string& folder);
// The folder choice with the title, starting at path; true with the chosen
// folder in path. A choice that is not an existing folder is refused with a
// message.
bool BrowseForFolder(std::string& path, const std::string& title);

}  // namespace convert

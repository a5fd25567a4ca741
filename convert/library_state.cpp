/*
 * Holds the library's shared state and puts it back to empty.
 */
#include "convert/library_state.h"

namespace convert {

CKestreliteApp gKestreliteApp;
std::string gReturnedOptions;

void ResetLibraryState() {
    gKestreliteApp = CKestreliteApp();
    gReturnedOptions.clear();
}

}  // namespace convert

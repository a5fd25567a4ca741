// The library's application object: the option strings of the current call,
// and the strings its exports return.
#pragma once

#include <string>

#include "convert/kestrelite.h"

namespace convert {

struct CKestreliteApp {
    // The option string of the call; every option reader of the library reads it.
    std::string optionsIn;
    // The string the call returns; a copy of optionsIn at the start of a call,
    // which every option writer of the library changes.
    std::string optionsOut;
    // The caller's status bar, as the directory request gives it: prompts of
    // the scan results dialog's controls go there (none when null).
    KestreliteStatusText statusText = nullptr;
    void* statusContext = nullptr;
};

extern CKestreliteApp gKestreliteApp;
// The option string the last conversion call returned, kept for the caller.
extern std::string gReturnedOptions;

void ResetLibraryState();

}  // namespace convert

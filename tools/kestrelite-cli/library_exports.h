// The conversion library as the driver sees it: loaded with dlopen and used
// through its exports alone.
#pragma once

#include <string>

#include "convert/kestrelite.h"
#include "platform/core/shared_library.h"

namespace kcli {

struct LibraryExports {
    KestreliteFunction kestrelite = nullptr;
    KestreliteFunction autoKestrelite = nullptr;
    FileTypeFunction fileType = nullptr;
    ExploreDirectoryFunction exploreDirectory = nullptr;
    GetImportDirectoryInformationFunction getImportDirectoryInformation = nullptr;
    UnzipFileFunction unzipFile = nullptr;
    DeleteDirectoryFunction deleteDirectory = nullptr;
    FindExcellonDrillApertureListFunction findExcellonDrillApertureList = nullptr;
};

// Loads the library at path (the build's libkestrelite beside the driver
// when empty) and looks up all eight exports; false with error set when the
// library or one of them is missing.
bool LoadLibraryExports(platform::SharedLibrary& library, const std::string& path,
                        LibraryExports& exports, std::string& error);

}  // namespace kcli

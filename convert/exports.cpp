// The eight exports of libkestrelite. Each runs its work inside a guard: no
// C++ exception leaves the library; running out of memory shows the
// library's message, anything else gives the export's failure value.
#include <new>

#include "convert/conversion_request.h"
#include "convert/convert_modules.h"
#include "convert/directory_exports.h"
#include "convert/kestrelite.h"
#include "convert/library_messages.h"

namespace {

// Runs the work and passes its value on; after an exception the caller gets the failure value
// instead. The work is finished before this returns, so the exports' lambdas can capture their
// parameters by reference.
template <typename R, typename F>
R Guarded(R failure, F&& work) {
    try {
        // Each export's lambda has its own type and so its own copy of this static: the hooks are
        // installed on the first call of each export, not once for the library. If the
        // installation throws, the static stays unset and the next call tries again.
        static const bool installed = (convert::InstallConvertHooks(), true);
        (void)installed;
        return work();
    } catch (const std::bad_alloc&) {
        // Showing the message can itself throw while memory is short, and that must not leave the
        // library either.
        try {
            convert::MessageBoxF("%s", "Memmory error.");
        } catch (...) {
        }
    } catch (...) {
    }
    return failure;
}

}  // namespace

extern "C" {

unsigned char Kestrelite(ConvertRequest* request) {
    if (request == nullptr) return 0;
    return Guarded<unsigned char>(0, [&] { return convert::RunKestrelite(request); });
}

unsigned char AutoKestrelite(ConvertRequest* request) {
    if (request == nullptr) return 0;
    return Guarded<unsigned char>(0, [&] { return convert::RunAutoKestrelite(request); });
}

const char* FileType(const char* path) {
    return Guarded<const char*>("", [&] { return convert::FileTypeOf(path); });
}

const char* ExploreDirectory(const char* folder) {
    return Guarded<const char*>("", [&] { return convert::ExploreFolder(folder); });
}

const char* GetImportDirectoryInformation(ImportDirectoryRequest* request) {
    // Failure is a null pointer here, unlike the empty string of the other two text exports.
    return Guarded<const char*>(nullptr,
                                [&] { return convert::ImportDirectoryInformation(request); });
}

unsigned char UnzipFile(const char* archivePath, char* folder) {
    return Guarded<unsigned char>(0, [&] { return convert::UnzipArchive(archivePath, folder); });
}

int32_t DeleteDirectory(const char* folder) {
    return Guarded<int32_t>(0, [&] { return convert::DeleteUnzippedFolder(folder); });
}

unsigned char FindExcellonDrillApertureList(const char* drillPath, const char** listPath) {
    return Guarded<unsigned char>(0,
                                  [&] { return convert::FindDrillToolList(drillPath, listPath); });
}

}  // extern "C"

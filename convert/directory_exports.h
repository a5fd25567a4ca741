// The library's work behind its directory, archive and file-kind exports.
// Each returns what its export returns; exceptions other than running out of
// memory are left to the export's guard.
#pragma once

#include <string>

#include "convert/kestrelite.h"

namespace convert {

class CFileInfo;

extern std::string gFileListText;
extern std::string gSavedDirectory;
extern CFileInfo gImportFileInfo;
// The tool list FindExcellonDrillApertureList found, kept for its caller.
extern std::string gDrillListPath;

const char* FileTypeOf(const char* path);
const char* ExploreFolder(const char* folder);
const char* ImportDirectoryInformation(ImportDirectoryRequest* request);
unsigned char UnzipArchive(const char* archivePath, char* folder);
int32_t DeleteUnzippedFolder(const char* folder);
unsigned char FindDrillToolList(const char* drillPath, const char** listPath);

// Classifies every file (not folder) of the folder into info, showing each
// path in the exploring window; false when the user cancelled there.
bool ClassifyFolderFiles(const std::string& folder, CFileInfo& info);

void ResetDirectoryExports();

}  // namespace convert

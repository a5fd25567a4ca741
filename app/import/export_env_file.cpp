/*
 * Asks where to save an environment file and in which version, then hands both to the environment
 * writer. The version is kept as an index in the formats module, where the Options button changes
 * it while the chooser is still open.
 */
#include "app/import/export_env_file.h"

#include <string>

#include "app/commands/command_ids.h"
#include "app/dialogs/choice_list.h"
#include "app/dialogs/file_filter.h"
#include "app/ui/main_frame.h"
#include "engine/core/shell_services.h"
#include "formats/environment/env_file.h"

namespace app {

namespace {

// The position in this list is the stored index, and the version is that index plus 2. The null
// ends the list.
constexpr const char* const kEnvFileVersions[] = {"2", "3", "4", nullptr};

std::string EnvFileName() { return engine::DocumentNameWithExtension("env"); }

}  // namespace

bool AskEnvFileVersionIndex(int& versionIndex) {
    CChoiceList choose("Env File Version", kEnvFileVersions, &versionIndex, gMainFrame);
    return choose.DoModal() == ui::IDOK;
}

// Works on an int copy, so a cancelled question leaves the stored index alone. An index outside 0
// to 2 is not stored, though the answer is still true.
bool AskEnvFileVersion() {
    int index = formats::gEnvFileVersionIndex;
    if (!AskEnvFileVersionIndex(index)) return false;
    if (index >= 0 && index <= 2) formats::gEnvFileVersionIndex = static_cast<std::uint8_t>(index);
    return true;
}

CExportEnvFile::CExportEnvFile(int commandId)
    : CTemplateFileDialog(kFileOptionsTemplate, false, "env", EnvFileName().c_str(),
                          BuildFileFilter(false, {{"Quorvin Env", "*.env"}}).c_str(),
                          kFileOverwritePrompt),
      commandId_(commandId) {
    if (commandId == kExportAperturesCommand) SetTitle("Export Quorvin .env File");
    // Sets the label once at the start, before any name has been chosen.
    OnFileNameChange();
}

void CExportEnvFile::OnFileNameChange() { request_.acceptLabel = "&Export"; }

void CExportEnvFile::OnChildCommand(int id, ui::Notify code) {
    if (id == kFileOptionsButton && code == ui::Notify::Clicked) AskEnvFileVersion();
}

void OnExportApertures() {
    CExportEnvFile chooser(kExportAperturesCommand);
    if (chooser.DoModal() != ui::IDOK) return;
    // The index is read after the chooser closes, so a version picked through Options counts:
    // index 0 writes version 2, index 2 writes version 4.
    formats::ExportEnvironmentFile(chooser.PathName().c_str(), formats::gEnvFileVersionIndex + 2);
}

}  // namespace app

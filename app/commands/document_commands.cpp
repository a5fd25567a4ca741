// The commands the document handles.
#include <string>

#include "app/commands/command_groups.h"
#include "app/commands/command_table.h"
#include "app/document.h"
#include "app/recent_files.h"
#include "engine/paths/sort_by_proximity.h"
#include "platform/core/paths.h"

namespace app {

namespace {

// Both sort commands come here and only the id tells them apart: 114 passes true, 112 passes
// false.
void SortByProximity(CommandId id) { engine::SortLayersByProximity(id == kSortUsingMaxXYCommand); }

void FileCommand(CommandId id) {
    // Without a document none of the cases runs, not even those that don't use gDocument here.
    if (gDocument == nullptr) return;
    switch (id) {
        case kFileSaveCommand:
            gDocument->DoFileSave();
            break;
        case kFileSaveAsCommand:
            gDocument->DoSaveAs();
            break;
        case kRevertToSavedCommand:
            RevertToSaved();
            break;
        case kSaveMilestoneCommand:
            SaveMilestone();
            break;
        case kRevertToMilestoneCommand:
            RevertToMilestone();
            break;
        case kSaveByLayerCommand:
            SaveJobByLayer();
            break;
        default:
            break;
    }
}

void UpdateRevertToSaved(CommandId, CommandState& state) {
    // An empty path name means the document has no file to go back to.
    state.enabled = gDocument != nullptr && !gDocument->GetPathName().empty();
}

void UpdateRevertToMilestone(CommandId, CommandState& state) {
    state.enabled = !gMilestoneFile.empty();
}

// A recent file is opened as File > Open opens it; one that fails to open
// leaves the list.
void OpenRecentFile(CommandId id) {
    // The ids count up from kFirstRecentFileCommand, so 57618 gives index 2, the third entry. The
    // row's range keeps the index from being negative; the upper end is checked against the list
    // below.
    const int index = id - kFirstRecentFileCommand;
    const auto& entries = RecentFiles().Entries();
    if (gDocument == nullptr || index >= static_cast<int>(entries.size())) return;
    // A copy, not a reference: should opening the file change the list, a reference into it could
    // name another entry or none.
    const std::string path = entries[static_cast<std::size_t>(index)];
    // The entry is removed only when opening failed and the file is no longer there; a file that
    // exists but didn't open keeps its place.
    if (!gDocument->OpenDocumentFile(path) && !platform::FileExists(path))
        RecentFiles().Remove(index);
}

// "&1 name" for each listed file; the entries of no file are hidden by the
// frame and disabled here.
void UpdateRecentFile(CommandId id, CommandState& state) {
    const int index = id - kFirstRecentFileCommand;
    const auto& entries = RecentFiles().Entries();
    // With three files listed, ids 57616 to 57618 are enabled, and 57619 and 57620 are disabled
    // and keep the text they have.
    state.enabled = index < static_cast<int>(entries.size());
    if (state.enabled) {
        // The ampersand makes the digit the item's access key. Digits start at 1 while indexes
        // start at 0, and only the file name is shown, without its folder.
        state.text = "&" + std::to_string(index + 1) + " " +
                     std::string(platform::FileNameOf(entries[static_cast<std::size_t>(index)]));
    }
}

// The rows of the commands above.
CommandRows DocumentFileCommandRows() {
    // A row answers each id between its two ends. Save and Save As are neighbours, 57603 and
    // 57604, and share a row; the sort commands are 112 and 114, so a shared row would claim 113
    // as well.
    return {
        {kSortUsingDistanceCommand, kSortUsingDistanceCommand, SortByProximity, nullptr},
        {kSortUsingMaxXYCommand, kSortUsingMaxXYCommand, SortByProximity, nullptr},
        {kFileSaveCommand, kFileSaveAsCommand, FileCommand, nullptr},
        {kRevertToSavedCommand, kRevertToSavedCommand, FileCommand, UpdateRevertToSaved},
        {kSaveMilestoneCommand, kSaveMilestoneCommand, FileCommand, nullptr},
        {kRevertToMilestoneCommand, kRevertToMilestoneCommand, FileCommand,
         UpdateRevertToMilestone},
        {kSaveByLayerCommand, kSaveByLayerCommand, FileCommand, nullptr},
        {kFirstRecentFileCommand, kLastRecentFileCommand, OpenRecentFile, UpdateRecentFile},
    };
}

}  // namespace

const CommandTarget& DocumentCommands() {
    // Built on the first call and kept for the life of the program, since MainCommandRoute stores
    // its address. The order of the groups matters only if two of them hold the same id: the
    // earlier row then wins.
    static const CommandTarget target =
        MakeCommandTarget("document", {
                                          DocumentFileCommandRows(),
                                          SnapToGridCommandRows(),
                                          ArcConversionCommandRows(),
                                          ImportExportCommandRows(),
                                          DocumentSelectionCommandRows(),
                                          DocumentStepRepeatCommandRows(),
                                          DocumentJobCommandRows(),
                                          GeometryDocumentRows(),
                                          CurrentLayerCommandRows(),
                                          LayersTableCommandRows(),
                                      });
    return target;
}

}  // namespace app

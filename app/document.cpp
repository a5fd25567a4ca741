/*
 * Manages the one current job document: its path, title and modified flag, while the job data
 * itself sits in the engine. Opening or starting a document first passes SaveModified, which may
 * save or stop the operation; the On... methods below it act without asking. Saving goes through
 * DoFileSave, which turns to DoSaveAs while there is no path. Milestones are temporary job files
 * beside the document, and free functions reach the document through gDocument.
 */
#include "app/document.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/dialogs/file_dialogs.h"
#include "app/recent_files.h"
#include "app/ui/main_frame.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/environment/env_file.h"
#include "formats/job/job_file.h"
#include "formats/load_driver.h"
#include "platform/core/paths.h"
#include "platform/ui/backend.h"

namespace app {

CQ4815Doc* gDocument = nullptr;
std::string gMilestoneFile;

namespace {

// The job files the save chooser offers.
constexpr const char* kJobFileFilter = "Job files (*.bin)|*.bin|All Files (*.*)|*.*|";

// Refreshes the layer list and the Layers Table.
void RefreshLayerBars() { engine::Shell().RefreshLayerList(); }

bool IsEnvironmentFile(const std::string& path) {
    return formats::IsEnvironmentFileName(path.c_str());
}

}  // namespace

CQ4815Doc::CQ4815Doc() {
    gDocument = this;
    engine::ResetLayerColors();
    formats::SetJobSourceName("*.gbr");
}

CQ4815Doc::~CQ4815Doc() {
    DeleteMilestoneFile();
    // A document built later may have taken over gDocument, and then it must keep it.
    if (gDocument == this) gDocument = nullptr;
}

void CQ4815Doc::DeleteContents() { engine::ClearAllData(true); }

bool CQ4815Doc::OnNewDocument() {
    DeleteContents();
    SetUntitled();
    SetModifiedFlag(false);
    RefreshLayerBars();
    engine::InvalidateView();
    return true;
}

// Replaces the current data without asking about unsaved changes, so callers settle that first.
// The old contents go before the new file is read; a failed load therefore ends in an empty,
// untitled document, not in the previous one.
bool CQ4815Doc::OnOpenDocument(const std::string& path) {
    engine::WaitCursorScope wait;
    // The milestone belongs to the job being closed and must not be restored into the next one.
    DeleteMilestoneFile();
    DeleteContents();
    SetModifiedFlag(false);
    bool ok;
    if (IsEnvironmentFile(path)) {
        ok = LoadConvertedEnvFile(path.c_str());
        // Named after the job source as a job file, so that Save writes a
        // job and never the environment file.
        if (ok) {
            std::string job;
            platform::MakePathWithExtension(job, engine::LayerNameOf(0), "bin");
            // The false keeps this name out of the recent files, since nothing has been saved
            // under it here.
            SetPathName(platform::AbsolutePath(job), false);
        }
    } else {
        engine::ShowProgressStatus("Loading job '%s'", path.c_str());
        ok = formats::LoadOrSaveJob(path.c_str(), true, 0, nullptr);
        formats::ReportLoadedOrSaved(ok, "Job", false, path.c_str());
        RefreshLayerBars();
    }
    if (!ok) {
        // Nothing of the failed file stays: neither its data read so far nor
        // its name, which a later Save would overwrite unasked.
        DeleteContents();
        SetUntitled();
        SetModifiedFlag(false);
        RefreshLayerBars();
    }
    engine::InvalidateView();
    return ok;
}

bool CQ4815Doc::OnSaveDocument(const std::string& path) {
    const bool ok =
        formats::LoadOrSaveJob(path.c_str(), false, engine::gOptions.gSaveOptions(), nullptr);
    formats::ReportLoadedOrSaved(ok, "Job", true, path.c_str());
    // Name and flag change only after a successful save; after a failure the document keeps its
    // old path and still counts as modified.
    if (ok) {
        SetPathName(path);
        SetModifiedFlag(false);
    }
    return ok;
}

// Returns false both when the user cancels and when the load fails. The path is set after the
// load, because only then is the file known to be readable.
bool CQ4815Doc::OpenDocumentFile(const std::string& path) {
    if (!SaveModified()) return false;
    const std::string full = platform::AbsolutePath(path);
    if (!OnOpenDocument(full)) return false;
    // An environment file has named the document after its job already.
    if (!IsEnvironmentFile(full)) SetPathName(full);
    return true;
}

bool CQ4815Doc::NewDocument() {
    if (!SaveModified()) return false;
    return OnNewDocument();
}

// True means that the caller may discard the data: nothing was changed, the save succeeded, or the
// user answered No. Cancel and a failed or abandoned save give false.
bool CQ4815Doc::SaveModified() {
    if (!modified_) return true;
    const std::string text = "Save changes to " + title_ + "?";
    switch (ui::MessageBox(text, "", ui::BoxIcon::Warning, ui::BoxButtons::YesNoCancel)) {
        case ui::IDYES:
            return DoFileSave();
        case ui::IDNO:
            return true;
        default:
            return false;
    }
}

bool CQ4815Doc::DoFileSave() {
    if (path_.empty()) return DoSaveAs();
    return OnSaveDocument(path_);
}

bool CQ4815Doc::DoSaveAs() {
    // The chooser proposes the present path, or the title of a document without one, with the
    // extension bin.
    std::string name = path_.empty() ? title_ : path_;
    platform::ReplaceExtension(name, "bin");
    CFileDialog chooser(false, "bin", name.c_str(), kJobFileFilter, kFileOverwritePrompt);
    if (chooser.DoModal() != ui::IDOK) return false;
    return OnSaveDocument(chooser.PathName());
}

// Keeps path and title in step: the title is the file name part of the path.
void CQ4815Doc::SetPathName(const std::string& path, bool addToRecent) {
    path_ = path;
    SetTitle(std::string(platform::FileNameOf(path)));
    if (addToRecent) RecentFiles().Add(path);
}

void CQ4815Doc::SetTitle(const std::string& title) {
    title_ = title;
    // Only the current document may change the frame's title.
    if (gDocument == this) UpdateFrameTitle(title_);
}

void CQ4815Doc::SetModifiedFlag(bool modified) { modified_ = modified; }

void CQ4815Doc::SetUntitled() {
    path_.clear();
    SetTitle(kNewDocumentTitle);
}

// ---- Change notification -------------------------------------------------------------

void MarkDocumentModified() {
    if (gDocument != nullptr) gDocument->SetModifiedFlag(true);
}

// Hands its argument back, so a command can mark the document and return its result in one
// expression.
bool MarkModifiedIf(bool changed) {
    if (changed) MarkDocumentModified();
    return changed;
}

void NoteChangeIfRedrawPending() { engine::NoteDocumentChange(engine::gRedrawPending != 0, true); }

// ---- Names and layers ----------------------------------------------------------------

std::string DocumentPathOrTitle() {
    if (gDocument == nullptr) return std::string();
    return gDocument->GetPathName().empty() ? gDocument->GetTitle() : gDocument->GetPathName();
}

// Starts at layer 1 for smaller numbers. With layers 3 and 4 in use and 5 empty, a request for 3
// gives 5. When no empty layer is found the last layer is returned although it holds elements, so
// the result alone does not prove that the layer is empty.
int FirstEmptyLayerFrom(int layer) {
    if (layer > engine::kLayerSetLastLayer) return engine::kLayerSetLastLayer;
    for (int n = layer < 1 ? 1 : layer; n <= engine::kLayerSetLastLayer; ++n) {
        if (!engine::LayerHasElements(n)) return n;
    }
    return engine::kLayerSetLastLayer;
}

// ---- Environment files and single-file imports -----------------------------------------

bool ImportOneFile(const char* path, int mode) {
    // Must come first: LoadFilesIntoLayers receives no path of its own.
    formats::SetJobSourceName(path);
    return formats::LoadFilesIntoLayers(mode, 0);
}

bool LoadConvertedEnvFile(const char* path) { return ImportOneFile(path, 1); }

// ---- Milestones -----------------------------------------------------------------------

std::string MilestoneTempName(const char* prefix) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (!error) {
        // mkstemp makes the file, so the name is this run's alone.
        std::string pattern = (folder / (std::string(prefix) + "XXXXXX")).string();
        // mkstemp writes the final name over the six X characters, so it needs a writable buffer.
        // The file exists from here on, and the caller has to remove it.
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            return pattern;
        }
    }
    // Without a usable temporary folder or file, the result is a relative name and no file is
    // created.
    return std::string(prefix) + ".tmp";
}

// Writes the new milestone to a file of its own and drops the old one afterwards, so a failed save
// leaves the earlier milestone available.
bool SaveMilestone() {
    const std::string file = MilestoneTempName("orbisect-milestone-");
    if (!formats::LoadOrSaveJob(file.c_str(), false, engine::gOptions.gSaveOptions(), nullptr)) {
        // Removes what the failed save left, at least the empty file made by mkstemp.
        platform::RemoveFile(file);
        return false;
    }
    DeleteMilestoneFile();
    gMilestoneFile = file;
    return true;
}

namespace {

// The save filter receives nothing but a layer number, so the wanted layer reaches it through this
// variable. SaveJobByLayer sets it before each save and puts it back to 0, which is not among the
// layers it saves.
int gLayerToSave = 0;
bool IsLayerToSave(int32_t layer) { return layer == gLayerToSave; }

}  // namespace

// Writes one job file for each layer that holds elements, without changing the document's own path
// or modified flag. All names are worked out before the first write, so that existing files can be
// counted.
bool SaveJobByLayer() {
    std::vector<int> layers;
    for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
        if (engine::LayerHasElements(layer)) layers.push_back(layer);
    }
    if (layers.empty()) {
        engine::ShowMessage(true, "No layer holds elements");
        return false;
    }
    std::string folder;
    if (!PickFolder(&folder, "Save By Layer", nullptr)) return false;
    std::string stem = gDocument != nullptr ? gDocument->GetTitle() : std::string("job");
    platform::ReplaceExtension(stem, nullptr);
    if (stem.empty()) stem = "job";

    std::vector<std::string> paths;
    int existing = 0;
    for (int layer : layers) {
        char suffix[16];
        // Layer 3 of "board" becomes board_L03.bin; numbers of three digits are printed in full.
        std::snprintf(suffix, sizeof suffix, "_L%02d.bin", layer);
        paths.push_back(platform::JoinPath(folder, stem + suffix));
        if (platform::FileExists(paths.back())) ++existing;
    }
    // One question covers all files and comes before any write, so No leaves the folder as it was.
    if (existing != 0) {
        const std::string question =
            "Replace " + std::to_string(existing) + " existing file(s) in " + folder;
        if (!engine::AskYesNoQuestion(question.c_str())) return false;
    }
    engine::WaitCursorScope wait;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        gLayerToSave = layers[i];
        const bool ok = formats::LoadOrSaveJob(paths[i].c_str(), false,
                                               engine::gOptions.gSaveOptions(), IsLayerToSave);
        gLayerToSave = 0;
        // Stops at the first failure; files of earlier layers stay in the folder.
        if (!ok) return false;
    }
    engine::ShowStatus("%zu layer file(s) saved in '%s'", layers.size(), folder.c_str());
    return true;
}

// The milestone file is kept, so the same state can be restored more than once.
bool RevertToMilestone() {
    if (gMilestoneFile.empty()) return false;
    engine::WaitCursorScope wait;
    if (gDocument != nullptr) gDocument->DeleteContents();
    const bool ok = formats::LoadOrSaveJob(gMilestoneFile.c_str(), true, 0, nullptr);
    if (ok) engine::ShowStatus("Milestone restored");
    RefreshLayerBars();
    engine::InvalidateView();
    return ok;
}

void DeleteMilestoneFile() {
    if (gMilestoneFile.empty()) return;
    platform::RemoveFile(gMilestoneFile);
    // The empty name marks that there is no milestone, which makes a second call harmless.
    gMilestoneFile.clear();
}

bool RevertToSaved() {
    if (gDocument == nullptr || gDocument->GetPathName().empty()) return false;
    if (gDocument->IsModified() && !engine::AskYesNoQuestion("Discard all changes")) return false;
    // A copy is needed: OnOpenDocument takes a reference and clears path_ when the load fails.
    // Calling it directly also avoids a second question about the changes just given up.
    const std::string path = gDocument->GetPathName();
    return gDocument->OnOpenDocument(path);
}

void OpenDroppedDocuments(const std::vector<std::string>& paths) {
    if (gDocument == nullptr) return;
    for (const std::string& path : paths) {
        // Each file replaces the one before, so the last one stays open. A cancelled question or a
        // failed load ends the run.
        if (!gDocument->OpenDocumentFile(path)) return;
    }
}

void ResetDocumentState() { DeleteMilestoneFile(); }

}  // namespace app

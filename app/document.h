// The program's one document. It holds no job data of its own (the job is
// the engine's module state): it gives the job a path, a title and a modified
// flag, and runs the new, open and save protocol. Beside it sit the milestone
// file and the name and layer helpers of the document.
#pragma once

#include <string>
#include <vector>

namespace app {

// The title of a document that has no path yet.
inline constexpr const char* kNewDocumentTitle = "New_job";

class CQ4815Doc {
  public:
    // Sets gDocument, resets the layer colours and the job source name.
    CQ4815Doc();
    // Deletes the milestone file and clears gDocument.
    ~CQ4815Doc();
    CQ4815Doc(const CQ4815Doc&) = delete;
    CQ4815Doc& operator=(const CQ4815Doc&) = delete;

    // Clears the whole job (every bank, aperture, net name and undo step; the
    // layer table reset).
    void DeleteContents();
    // File > New: the job cleared, no path, the title "New_job", unmodified.
    bool OnNewDocument();
    // Reads a job file, or imports an environment file (the document is then
    // named after the job source with the extension "bin"). A failed open
    // leaves the job cleared and the document untitled, so that a later Save
    // cannot overwrite the file that failed.
    bool OnOpenDocument(const std::string& path);
    // Writes the job to path; on success the path is kept and the modified
    // flag cleared. A failure keeps the old path.
    bool OnSaveDocument(const std::string& path);

    // The opening as the menus do it: the save prompt for a modified job,
    // then OnOpenDocument; on success the path is set and goes to the
    // recent-file list. False when cancelled or failed.
    bool OpenDocumentFile(const std::string& path);
    // File > New as the menus do it: the save prompt, then OnNewDocument.
    bool NewDocument();
    // Asks whether to save a modified job: Yes saves (File > Save), No goes on,
    // Cancel stops. True when the caller may go on.
    bool SaveModified();
    // File > Save: to the path, or through Save As when there is none.
    bool DoFileSave();
    // File > Save As: a save chooser for the job file, then OnSaveDocument.
    bool DoSaveAs();

    const std::string& GetPathName() const { return path_; }
    // The path and the title (the path's file name); with addToRecent also the
    // recent-file list.
    void SetPathName(const std::string& path, bool addToRecent = true);
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& title);
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true);

  private:
    // No path, the title "New_job".
    void SetUntitled();

    std::string path_;
    std::string title_ = kNewDocumentTitle;
    bool modified_ = false;
};

// The document; null before it is made and after it is gone.
extern CQ4815Doc* gDocument;
// The path of the current milestone file; empty when there is none.
extern std::string gMilestoneFile;

// ---- Change notification -------------------------------------------------------------

// Sets the document's modified flag.
void MarkDocumentModified();
// MarkDocumentModified when changed; returns changed.
bool MarkModifiedIf(bool changed);
// NoteDocumentChange(redraw pending, true): an operation counts as a change
// when it left a redraw pending.
void NoteChangeIfRedrawPending();

// ---- Names and layers ----------------------------------------------------------------

// The document's path, or its title when it has none ("" without a document).
std::string DocumentPathOrTitle();
// The first layer from layer upward that holds no elements; 99 when layer is
// above 99 or none up to 99 is empty.
int FirstEmptyLayerFrom(int layer);

// ---- Environment files and single-file imports -----------------------------------------

// The layer entry 0 names path, then the import of that one file (mode as
// the load driver takes it: -1 a dropped file, 0 and 1 ordinary imports).
bool ImportOneFile(const char* path, int mode);
// An environment file read as a single-file import, so the files it names
// are loaded into their layers.
bool LoadConvertedEnvFile(const char* path);

// ---- Milestones -----------------------------------------------------------------------

// A new file with a unique name made from prefix in the system's temporary
// folder (created empty, so no other run can take the name); prefix + ".tmp"
// when none can be made.
std::string MilestoneTempName(const char* prefix);
// File > Milestone > Save Milestone: the whole job to a new milestone file;
// the previous one is deleted. False when the job could not be written.
bool SaveMilestone();
// File > Milestone > Revert To Milestone: the job read back from it.
bool RevertToMilestone();
// Deletes the milestone file, if any, and empties its path.
void DeleteMilestoneFile();

// File > Save By Layer: each layer that holds elements written, with its
// number, name and the job's apertures, as a job file of its own in a chosen
// folder, named after the job and the layer ("board_L03.bin"). False when
// cancelled, when no layer holds elements or when a file could not be written.
bool SaveJobByLayer();

// File > Revert To Saved: asks "Discard all changes?" for a modified job,
// then reopens the document's own path.
bool RevertToSaved();

// Files dropped on the main frame: each opened as a document, in drop order,
// as File > Open opens it; the first that fails or is cancelled ends the drop.
void OpenDroppedDocuments(const std::vector<std::string>& paths);

// The document module back to its initial state (no document object is
// made or destroyed).
void ResetDocumentState();

}  // namespace app

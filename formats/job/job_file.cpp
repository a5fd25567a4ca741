/*
 * Loads and saves whole jobs through one open job file. LoadOrSaveJob opens it and, for a save,
 * writes the settings records; TransferJobElements then runs the chosen read or write under the
 * abort guard and closes the file. A load must take the records before the elements, since
 * gJobReadMode and gSavedJobView are consulted only afterwards. Scale, point transform and drawing
 * state are held by scope objects outside the guard, so they are put back after success and
 * failure alike.
 */
#include "formats/job/job_file.h"

#include <algorithm>

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/geometry/transform.h"
#include "engine/job/element_database.h"
#include "formats/job/job_file_hooks.h"
#include "formats/job/job_file_io.h"
#include "formats/job/job_import.h"
#include "formats/reader_abort.h"
#include "formats/reader_hooks.h"
#include "platform/core/paths.h"

namespace formats {

uint8_t gJobReadMode = 0;
std::unordered_map<uint32_t, uint32_t> gJobStepRepeatIds;
std::array<int32_t, 2> gJobSpareValues{};
uint32_t gHighestImportLayer = 0;
engine::Segment gDefaultWorkspace{0, 0, 26000000, 20000000};

namespace {

// The view as the job saved it, or the whole job when it saved none.
void RestoreJobView() {
    EnsureBaseScaleHook();
    // The cursor is placed only once the saved zoom has been accepted; a refused zoom falls
    // through to showing everything, just as when no view was read.
    if (gSavedJobView.read &&
        SetZoomAndCentreHook(gSavedJobView.zoom, gSavedJobView.centre.x, gSavedJobView.centre.y)) {
        engine::GoToCoordinatesHook(gSavedJobView.cursor);
        return;
    }
    ZoomToShowAllHook();
}

// The attribute flag is picked up after ReadJobRecords returns, and the view comes last so that
// showing everything covers the elements just read. reader.import stays false even for a merging
// read, so layers are not shifted here.
void ReadWholeJob(uint8_t mode) {
    ReadJobRecords(mode);
    JobElementReader reader;
    reader.attributes = (gJobReadMode & kJobAttributeWords) != 0;
    ReadJobElementSection(reader);
    RestoreJobView();
}

}  // namespace

JobScaleKeeper::JobScaleKeeper()
    : scale_(engine::gUnitScale), transform_(engine::gPointTransform) {}
JobScaleKeeper::~JobScaleKeeper() {
    engine::gUnitScale = scale_;
    engine::SetPointTransform(transform_);
}

JobDrawingLock::JobDrawingLock() { engine::SuspendDrawing(true); }
JobDrawingLock::~JobDrawingLock() { engine::SuspendDrawing(false); }

void ResetJobFileState() {
    ResetJobFileIoState();
    gJobReadMode = 0;
    gJobStepRepeatIds.clear();
    gJobSpareValues = {0, 0};
    gHighestImportLayer = 0;
    gDefaultWorkspace = engine::Segment{0, 0, 26000000, 20000000};
    gSavedJobView = SavedJobView{};
}

// The tests run from the highest version down, so the most demanding content decides: flags 0x03
// give 4 without polygons, but a single polygon gives 5.
int JobFileVersionFor(uint8_t flags) {
    if (engine::gPolygonCount != 0) return 5;
    if ((flags & kJobSaveStepRepeatBlocks) != 0) return 4;
    if ((flags & kJobSaveNetInfo) != 0) return 3;
    return 2;
}

void SetMarkedPosition(const engine::Point* p) {
    if (p != nullptr) {
        engine::gMarkedPos = *p;
        engine::gPositionMarked = 1;
    } else {
        engine::gPositionMarked = 0;
    }
}

void RaiseHighestImportLayer(int layer) {
    // Zero and negative layers are dropped before the cast, which would turn -1 into 4294967295
    // and pin the maximum there.
    if (layer > 0)
        gHighestImportLayer = std::max(gHighestImportLayer, static_cast<uint32_t>(layer));
}

bool TransferJobElements(uint8_t operation, uint8_t flags, engine::LayerTest filter,
                         const char* path) {
    if (gJobFile == nullptr) return false;
    // Declared outside the guard so that it outlives an abort inside the lambda.
    JobScaleKeeper keep;
    const int code = engine::GuardAbort([&] {
        switch (operation) {
            case 0:
                ReadWholeJob(0);
                break;
            case 4:
                ReadWholeJob(kJobMergingRead);
                break;
            case 1:
                WriteJobElementSection(flags, filter);
                break;
            case 2:
            case 3:
                WriteJobElementsInWindow(operation == 3, filter);
                break;
            default:
                AbortOperationQuietly();
        }
    });
    // Taken before the file is closed or abandoned; only a write hands its target path to
    // CloseJobFile, a read passes null.
    const bool writing = gJobFileWriting != 0;
    if (code != 0) {
        AbandonJobFile();
        ReportReaderAbort(code);
        return false;
    }
    return CloseJobFile(writing ? path : nullptr);
}

bool LoadOrSaveJob(const char* path, bool load, uint8_t flags, engine::LayerTest filter) {
    JobDrawingLock suspended;
    JobScaleKeeper keep;
    if (load) {
        if (!BeginJobFile(true, path, kHighestJobVersion)) return false;
        return TransferJobElements(0, 0, nullptr, path);
    }
    if (!BeginJobFile(false, path, JobFileVersionFor(flags))) return false;
    // Clears an earlier abort request, which would otherwise end this save at the first
    // PollUserAbort in the block list.
    engine::ClearUserAbort();
    const int code = engine::GuardAbort([&] { WriteJobSettings(flags); });
    if (code != 0) {
        AbandonJobFile();
        ReportReaderAbort(code);
        return false;
    }
    // Both scope objects are still held here, and the settings must already be in the file,
    // because the element section runs to its end.
    return TransferJobElements(1, flags, filter, path);
}

// ---- Layer names ------------------------------------------------------------------------

std::string JobLayerNameToWrite(const std::string& name, const char* jobPath) {
    if (name.empty() || jobPath == nullptr) return name;
    // Names in another system's form (a drive, '\') are kept as they stand.
    if (platform::DriveLength(name) != 0 || name.find('\\') != std::string::npos) return name;
    const std::string full = platform::AbsolutePath(name);
    const std::string folder = platform::FolderOf(platform::AbsolutePath(jobPath));
    // The closing slash keeps sibling folders apart: for a job in /jobs/a the prefix is
    // "/jobs/a/", so /jobs/a/top.gbr becomes "top.gbr" while /jobs/ab/top.gbr stays whole. The
    // root folder already ends in a slash and gets no second one.
    const std::string prefix = folder == "/" ? folder : folder + "/";
    if (full.size() > prefix.size() && full.compare(0, prefix.size(), prefix) == 0) {
        return full.substr(prefix.size());
    }
    return full;
}

std::string JobLayerNameFromFile(const std::string& name, const char* jobPath) {
    if (name.empty() || jobPath == nullptr || platform::IsAbsoluteName(name)) return name;
    return platform::ResolveNameFromFile(name, platform::AbsolutePath(jobPath));
}

}  // namespace formats

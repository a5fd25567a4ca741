// Job files (*.bin) hold a complete job in binary form; here are also the
// commands that open one as the document and save the job to one.
//
// The header line (job_file_io.h) is followed by tagged records (tag byte,
// from version 2 a uint32 body length, the body) and then the elements: tag
// 100, or tag 101 plus uint32 0x7FFFFFFF if each element carries an attribute
// word, and element blocks up to end of file. Each block starts with 12 bytes:
// uint32 count, int16 D code, uint8 kind as filed (0 pad, 1 trace, 2 arc,
// 3 step-and-repeat, 4 polygon), uint8 layer, uint8 selected flag and 3 spare
// bytes. Unless saved in high resolution, coordinates and lengths are in
// hundredths of internal units.
//
// A load goes straight into the live banks: a load that fails part way keeps
// what was read before the failure.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/apertures/aperture_table.h"
#include "engine/core/units.h"
#include "engine/geometry/point.h"
#include "engine/geometry/segment.h"
#include "engine/geometry/transform.h"
#include "engine/job/layer_set.h"

namespace engine {
struct ElementBlock;
}

namespace formats {

// JobSaveFlags: the bits of the options' gSaveOptions byte.
enum JobSaveFlag : uint8_t {
    kJobSaveNetInfo = 0x01,           // "Include Net Info": net names and attribute words
    kJobSaveStepRepeatBlocks = 0x02,  // "Step And Repeat Blocks": kept as nested blocks
    kJobSaveHighResolution = 0x08,    // "High Resolution": internal units, record 22
};

// gJobReadMode bits.
enum JobReadMode : uint8_t {
    kJobMergingRead = 0x01,     // elements go to the selected bank
    kJobImportRead = 0x02,      // Import > Job
    kJobAttributeWords = 0x04,  // the element section carries attribute words
};

// Record tags (JobRecordTag).
enum JobRecordTag : uint8_t {
    kJobLayerTableTag = 0,
    kJobDCodesTag = 1,
    kJobToolTypesTag = 2,
    kJobSettingsTag = 3,
    kJobMarkTag = 4,
    kJobLayersTag = 5,
    kJobSpareValuesTag = 6,
    kJobToolbarTag = 7,
    kJobOldSixBytesTag = 8,
    kJobViewTag = 10,
    kJobInterpretTag = 12,
    kJobSettingsBTag = 14,
    kJobDimensionsTag = 15,
    kJobNetBlockTag = 16,
    kJobLongNameTag = 17,
    kJobResolutionTag = 18,
    kJobWorkspaceTag = 19,
    kJobNetNamesTag = 20,
    kJobImportLayerTag = 21,
    kJobHighResolutionTag = 22,
    kJobElementsTag = 100,
    kJobElementsWithAttributesTag = 101,
};

inline constexpr int kJobBlockHeaderSize = 12;
inline constexpr int kJobLayerEntrySize = 35;
inline constexpr int kJobLayerNameField = 31;  // at most 30 characters and a NUL
inline constexpr int kJobSettingsRecordSize = 123;
// Step-and-repeat levels may nest this deep in a file.
inline constexpr int kMaxJobStepRepeatDepth = 16;

// ---- Module state ------------------------------------------------------------------

extern uint8_t gJobReadMode;
// File step-and-repeat id -> the id it was given, for the element section being read.
extern std::unordered_map<uint32_t, uint32_t> gJobStepRepeatIds;
// Two values kept with the job and written back (the first is a length).
extern std::array<int32_t, 2> gJobSpareValues;
// Raised by imports; kept with the job.
extern uint32_t gHighestImportLayer;
// The workspace a new job starts with (0, 0, 26,000,000, 20,000,000); record
// 19 is written only when the job's workspace differs from it.
extern engine::Segment gDefaultWorkspace;

void ResetJobFileState();

// ---- Operations ----------------------------------------------------------------------

// With load, fills the job (cleared by the caller) from the file, ignoring
// flags and filter. Otherwise saves with flags, writing elements only of the
// layers filter accepts (null = every layer); a failed save keeps the old
// file. Drawing is held off meanwhile. False after an error has been shown.
bool LoadOrSaveJob(const char* path, bool load, uint8_t flags, engine::LayerTest filter);

// With a point: gMarkedPos = the point and the mark is set; null: the mark is
// cleared (the point kept).
void SetMarkedPosition(const engine::Point* p);

// The version a save with these flags writes: 5 with polygons, else 4 with
// step-and-repeat blocks, else 3 with net information, else 2.
int JobFileVersionFor(uint8_t flags);

// gHighestImportLayer raised to layer.
void RaiseHighestImportLayer(int layer);

// Runs one read or write on the open job file inside the load guard and then
// closes it; a failed write leaves the target file as it was. operation: 0
// reads records and elements, 4 does so merging into the job, 1 writes the
// element section, 2 the visible elements, 3 those picked by the window. On
// failure the error is shown and the result is false.
bool TransferJobElements(uint8_t operation, uint8_t flags, engine::LayerTest filter,
                         const char* path);

// ---- Records (job_records.cpp) --------------------------------------------------------

// Record 10 as read, restored once the element section has been read.
struct SavedJobView {
    bool read = false;
    engine::Point centre;
    double zoom = 1.0;
    engine::Point cursor;
};
extern SavedJobView gSavedJobView;

// The file being read is in hundredths (no record 22 with bit 0).
bool IsJobReadScaling();
// The file being written is in hundredths.
bool IsJobWriteScaling();

// The records before the element section (mode bit 0: merging read). Leaves
// through the load guard on an error; true when the element section was reached.
bool ReadJobRecords(uint8_t mode);
// The records of a save, in the writer's order, through the chosen writers.
bool WriteJobSettings(uint8_t flags);
// Record 1: D codes; scale by gUnitScale when asked; callback for D codes
// already defined with another shape (null: the file's shape replaces it).
void ReadJobDCodes(bool scale, const engine::DefinitionConflictCallback* callback);
void WriteJobDCodes(bool scale);
// Record 0 in the import form (entry 0 skipped; entry n to layer n + shift
// when that is a layer without elements) or the load form.
void ReadJobLayerTable(bool import, uint64_t length);

// The scale of a file that is not high resolution: 100:1 and the point transform.
void SetJobReadScale();
// The writers of a save: raw in high resolution, else 1:100 with the point transform.
void SetJobCoordinateWriters(bool highResolution);

// ---- Element section (job_file_blocks.cpp) -----------------------------------------------

struct JobElementReader {
    bool attributes = false;  // a word follows every element
    bool import = false;  // Import > Job: shifted layers, linked apertures, translation, net remap
};

// Empties the id map, clears aperture flag 0x20, reads the blocks to the end
// of the file, then gDestinationLayer = NextLayerAfterData.
void ReadJobElementSection(const JobElementReader& reader);
// Tag 100, or 101 and 0x7FFFFFFF with net information; then for each layer
// 1..99 that the filter accepts, bank 0 then bank 1, its block list.
void WriteJobElementSection(uint8_t flags, engine::LayerTest filter);

// Writes the block's elements that pass the test (null: all) with a header
// giving their count; nothing when none passes. Returns the count.
uint32_t WriteJobBlockElements(engine::ElementBlock* block, bool (*test)(), bool attributes);

// ---- Scoped state ------------------------------------------------------------------------

// Keeps gUnitScale and the point transform and puts them back at the end of the scope.
class JobScaleKeeper {
  public:
    JobScaleKeeper();
    ~JobScaleKeeper();
    JobScaleKeeper(const JobScaleKeeper&) = delete;
    JobScaleKeeper& operator=(const JobScaleKeeper&) = delete;

  private:
    engine::ScaleRatio scale_;
    engine::PointTransform transform_;
};

// The drawing lock held for the length of the scope.
class JobDrawingLock {
  public:
    JobDrawingLock();
    ~JobDrawingLock();
    JobDrawingLock(const JobDrawingLock&) = delete;
    JobDrawingLock& operator=(const JobDrawingLock&) = delete;
};

// ---- Layer names -----------------------------------------------------------------------

// The name a layer is written under: relative to the job file's folder when
// it lies below it, else as the layer holds it.
std::string JobLayerNameToWrite(const std::string& name, const char* jobPath);
// A name read from a job file: a relative name is resolved against the job
// file's folder.
std::string JobLayerNameFromFile(const std::string& name, const char* jobPath);

}  // namespace formats

/*
 * Merges a job file into the current job and writes element sections on their own. ImportJobFile
 * opens the file, reads the leading records to learn its units and resolution, then passes the
 * element section to ReadJobElementSection. Scale and layer offset travel in engine globals
 * (gUnitScale, the point transform, gLayerShift), so they must be in place before the data that
 * depends on them is read. Errors leave the reading through GuardAbort, after which the closing
 * steps run for success and failure alike.
 */
#include "formats/job/job_import.h"

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/transcoding.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "engine/core/units.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_walker.h"
#include "engine/job/element_database.h"
#include "engine/job/staging_banks.h"
#include "formats/job/job_file.h"
#include "formats/job/job_file_io.h"
#include "formats/load_driver.h"
#include "formats/nets/net_names.h"
#include "formats/reader_abort.h"
#include "formats/reader_hooks.h"

namespace formats {

namespace {

constexpr uint8_t kNoDataError = 32;
constexpr uint8_t kNothingInFrameError = 21;

// The scale from the file's units into the job's: the unit conversion of the
// two systems, times 100 for a file in hundredths.
void SetImportScale(bool fileMetric, uint32_t importFlags) {
    engine::SetUnitConversion(false, fileMetric);
    if ((importFlags & 1) == 0) {
        // Bit 0 clear means hundredths: a conversion of 1/1 becomes 100/1, and 123 in the file
        // becomes 12300. Factor and numerator describe the same ratio and must change together.
        engine::gUnitScale.factor *= 100.0;
        engine::gUnitScale.numerator *= 100;
    }
    const bool identity = engine::gUnitScale.numerator == engine::gUnitScale.denominator;
    engine::SetPointTransform(identity ? nullptr : engine::ScalePointByUnitScale);
}

bool IsScaledImport() { return engine::gUnitScale.numerator != engine::gUnitScale.denominator; }

// The length of the next record's body; files without length words can only
// hold the records that carry their size in the table.
uint64_t ImportRecordLength() {
    // Length words exist from version 2 on; an older file that holds such a record ends the import
    // with error 95.
    if (gJobFileVersion >= 2) return ReadJobU32();
    AbortOperation(kJobInvalidError);
}

void SkipRecord(uint64_t length) {
    if (SkipJobBytes(length) != 0) AbortOperation(kJobNotJobFileError);
}

// The records of the imported file up to its element section.
void ReadImportRecords() {
    gJobReadMode = kJobImportRead;
    uint32_t importFlags = 0;
    // Until the file says otherwise it is taken to use the job's units and hundredths. The
    // settings and high-resolution records each set the scale anew from both values, so either may
    // come first, but D codes are read with whatever scale is in force at their tag.
    bool fileMetric = engine::gMetricUnits != 0;
    SetImportScale(fileMetric, importFlags);
    const engine::DefinitionConflictCallback resolve = [](engine::ApertureSlot*& slot,
                                                          engine::ApertureShape* incoming) {
        return engine::ResolveDCodeConflict(&slot, incoming);
    };
    for (;;) {
        const int tag = ReadJobTag();
        if (tag < 0) AbortOperation(kJobNotJobFileError);
        switch (tag) {
            case kJobDCodesTag:
                ReadJobDCodes(IsScaledImport(), &resolve);
                break;
            case kJobLayerTableTag:
                ReadJobLayerTable(true, ImportRecordLength());
                break;
            case kJobSettingsTag: {
                const uint64_t length = ImportRecordLength();
                if (length < 1) AbortOperation(kJobInvalidError);
                // Only the unit index is taken from the settings, 2 and above being metric. The
                // other length - 1 bytes are skipped, so the job keeps its own options.
                fileMetric = ReadJobU8() >= 2;
                SetImportScale(fileMetric, importFlags);
                SkipRecord(length - 1);
                break;
            }
            case kJobNetNamesTag: {
                const uint64_t length = ImportRecordLength();
                RequireJobBytes(length);
                NetNamesIO(kMergeNetNames, kJobNetNamesTag, length);
                break;
            }
            case kJobHighResolutionTag: {
                const uint64_t length = ImportRecordLength();
                if (length < 4) AbortOperation(kJobInvalidError);
                importFlags = ReadJobU32();
                SkipRecord(length - 4);
                SetImportScale(fileMetric, importFlags);
                break;
            }
            case kJobElementsTag:
                return;
            case kJobElementsWithAttributesTag:
                gJobReadMode |= kJobAttributeWords;
                // The word after this tag is read only to step over it; the caller continues at
                // the element data.
                ReadJobU32();
                return;
            default:
                SkipRecord(ImportRecordLength());
                break;
        }
    }
}

}  // namespace

bool ImportJobFile(const char* path, int firstLayer) {
    if (!BeginJobFile(true, path, kHighestJobVersion)) return false;
    engine::ShowProgressStatus("Importing job '%s'", path);
    RaiseHighestImportLayer(firstLayer);
    const int32_t shift = engine::gLayerShift;
    // With firstLayer 5 the shift is 4: layer 1 of the file lands on 5 and layer 3 on 7.
    engine::gLayerShift = firstLayer - 1;
    CurrentInputFileName(path);
    engine::ClearApertureFlags(engine::kSlotDeleteMark | engine::kSlotRenumberPending);
    engine::ClearUserAbort();
    int code = 0;
    {
        JobDrawingLock lock;
        JobScaleKeeper keep;
        code = engine::GuardAbort([&] {
            ReadImportRecords();
            // Set up after the records, because only the tag that ended them tells whether
            // elements carry attribute words.
            JobElementReader reader;
            reader.import = true;
            reader.attributes = (gJobReadMode & kJobAttributeWords) != 0;
            ReadJobElementSection(reader);
            ZoomToShowAllHook();
        });
        // Placed after GuardAbort so that the net import is ended after an error too.
        NetNamesIO(kEndNetImport, 0);
    }
    AbandonJobFile();
    engine::gLayerShift = shift;
    if (code != 0) ReportReaderAbort(code);
    // Elements merged before an error remain in the job, so the change is noted and the
    // transcoding completed even when code is not 0.
    engine::NoteDataChange();
    const int lines = engine::CompleteTranscoding();
    if (code != 0 || lines != 0) return false;
    engine::ShowStatus("Imported '%s'", path);
    return true;
}

bool WriteJobElementsFile(uint8_t operation, const char* path, int version,
                          engine::LayerTest filter) {
    // Both objects are declared before the file is opened, so they last through
    // TransferJobElements and are released on either return.
    JobDrawingLock lock;
    JobScaleKeeper keep;
    const bool read = operation == 0 || operation == 4;
    if (!BeginJobFile(read, path, version)) return false;
    return TransferJobElements(operation, 0, filter, path);
}

void WriteJobElementsInWindow(bool useWindow, engine::LayerTest filter) {
    SetJobCoordinateWriters(false);
    WriteJobByte(kJobElementsTag);
    uint32_t written = 0;
    const int8_t bank = engine::gInsertionBank;
    for (int b = engine::kUnselectedBank; b <= engine::kSelectedBank; ++b) {
        // Bit 0x04 of the mask shows the unselected bank and 0x08 the selected one; a mask of 0x08
        // writes selected elements only.
        const uint8_t bit = b == engine::kUnselectedBank ? 0x04 : 0x08;
        if ((engine::gVisibilityMask & bit) == 0) continue;
        // gInsertionBank follows the bank being walked. It is put back before the count is tested,
        // since AbortOperation does not return.
        engine::gInsertionBank = static_cast<int8_t>(b);
        for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
            if (filter != nullptr && !filter(layer)) continue;
            for (engine::ElementBlock* block = engine::gBanks[b][layer]; block != nullptr;
                 block = block->next) {
                if (block->IsStepRepeat() || block->kind == engine::kPolygonKind ||
                    engine::IsApertureBlanked(block->aperture)) {
                    continue;
                }
                const engine::WindowTest test = engine::ChooseWindowTest(useWindow, block);
                if (test == nullptr) continue;
                written += WriteJobBlockElements(block, test, false);
            }
        }
    }
    engine::gInsertionBank = bank;
    if (written == 0) AbortOperation(useWindow ? kNothingInFrameError : kNoDataError);
}

}  // namespace formats

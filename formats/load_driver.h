// Loads files into successive layers of the job: chooses each file's layer
// and reader (Gerber, NC drill or HPGL), runs that reader inside the load
// guard, and provides the element callbacks the Gerber reader delivers to
// (loader_callbacks.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry/point.h"

namespace formats {

enum ReaderKind : uint8_t {
    kGerberReader = 0,  // RS-274-D/X; a ';' in a block switches the file to HPGL
    kDrillReader = 1,
    kHpglReader = 2,
};

// One file to load.
struct LoadEntry {
    std::string path;
    int8_t targetLayer = 0;  // 0: no fixed layer
    uint8_t flags = 0;       // layer flag bits
    uint8_t boardLayer = 0;
    uint8_t type = 0;  // layer type index (2 = DRI)

    // path = the layer's name; flags, board layer and type from its record;
    // target = the layer.
    static LoadEntry FromLayer(int layer);
    // No target layer, flags and board layer 0; type DRI when gReaderKind is
    // drill, or Gerber with a drill extension, else 0.
    static LoadEntry FromFileName(const std::string& path);
};

// ---- Module state ------------------------------------------------------------------

extern std::vector<LoadEntry> gImportFiles;  // the entries of one run
extern uint8_t gReaderKind;                  // ReaderKind chosen by the import
extern LoadEntry* gLoadingEntry;             // the entry being loaded, null outside a load
// Next file to read and where in it to continue (0 = its beginning). Include
// files and NEXT keys redirect these; finishing the entry clears them.
extern std::string gPendingInputFile;
extern int64_t gPendingInputOffset;
// The name shown in reader and transcoding messages.
extern std::string gInputFileName;
// The offset the Gerber reader adds to every coordinate.
extern engine::Point gLoadOrigin;

// Per-run answers and state.
// The answer to "Layer %d already contains data": -1 not asked, 1 merge.
extern int8_t gLayerDataAnswer;
enum BlankedAnswer : uint8_t { kBlankedNotAsked = 0, kBlankedSkip = 1, kBlankedKeep = 2 };
extern uint8_t gBlankedAnswer;
// -1 while on the run's first file (which keeps the current layer), 1 after an
// end-of-program code (the next element moves on a layer), otherwise 0.
extern int8_t gLayerAdvanceState;
// Brackets a series of loads (LoadBatchState). In kBatchRunning the one-time
// warnings and the blanked-aperture answer carry over between files.
enum LoadBatchState : uint8_t { kNoBatch = 0, kBatchStarting = 1, kBatchRunning = 2 };
extern uint8_t gLoadBatchState;

// name given: gInputFileName = name. Returns the name (null when empty).
const char* CurrentInputFileName(const char* name);

// ---- Runs --------------------------------------------------------------------------

// Runs an import. count marked layers have their files reread, or with 0 just
// the file named by layer entry 0. mode -1 is a dropped file (origin kept,
// environment files not handled), 0 and 1 ordinary imports. True when all
// files were read.
bool LoadFilesIntoLayers(int mode, int count);
// Loads entry index of gImportFiles; true when its reading completed.
bool LoadOneFile(int index);
// Layers 99 down to 1: marks every visible layer with a file name, unmarks
// the others; returns how many are marked.
int MarkLayersToReload();
// The extension is "env" (any case).
bool IsEnvironmentFileName(const char* path);

// ---- Layers during a load ---------------------------------------------------------------

// Makes the layer current and prepares it: an empty layer is named after the
// pending file; a layer with data is merged after "Layer %d already contains
// data" (asked once per run; No ends the read quietly).
void PrepareLoadLayer(int layer);
// Moves to the next layer when the current one holds elements (error 10 at
// layer 99), makes it visible and prepares it.
void AdvanceLoadLayer();
// Advances when an end-of-program code is pending.
void AdvanceLoadLayerIfPending();
// Image and layer polarity parameters switch layers through this. Nothing
// happens if no end-of-program code is pending and the layer flag already
// matches on; else the load moves to the next layer as at M02 and sets or
// clears the flag there. takeOverBelow (layer polarity) first copies colour,
// flags, board layer and type from the layer underneath, for layers above 1.
void ChangeLoadLayerPolarity(uint8_t layerFlag, bool on, bool takeOverBelow);
// The end-of-program callback given to the Gerber reader.
void LoaderEndOfProgram(bool endOfProgram);

// ---- Set-up ----------------------------------------------------------------------------

// Sets the hooks through which the aperture table, the work guard and the
// step-and-repeat code reach this library (ForgetLoaderApertures, the
// aperture description, the flag clearing), and the readers' hooks of this
// library (the NC drill reader). Called at start-up.
void InstallLoadDriverHooks();

void ResetLoadDriverState();

}  // namespace formats

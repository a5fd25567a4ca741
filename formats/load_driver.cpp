/*
 * Loads input files into layers. LoadFilesIntoLayers builds a list of entries from the marked
 * layers or from the single name held in layer 0, and LoadOneFile reads them in turn under an
 * abort guard with the drill, HPGL or Gerber reader. One entry can span several physical files,
 * passed on through gPendingInputFile. The globals here are shared with the reader callbacks;
 * among them gLayerAdvanceState decides whether the next data stays on the current layer or moves
 * on to another.
 */
#include "formats/load_driver.h"

#include <algorithm>
#include <new>

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/dialog_hooks.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "engine/job/rectangle_fill.h"
#include "engine/job/step_repeat.h"
#include "formats/channel/coded_channel.h"
#include "formats/drill/drill_frame.h"
#include "formats/environment/env_file.h"
#include "formats/gerber/block_reader.h"
#include "formats/gerber/parameters.h"
#include "formats/hpgl/hpgl_reader.h"
#include "formats/loader_callbacks.h"
#include "formats/reader_abort.h"
#include "formats/reader_hooks.h"
#include "platform/core/paths.h"
#include "platform/core/text_scanner.h"

namespace formats {

// Filled at the start of a run and freed at its end. gLoadingEntry points into it, so it must not
// grow or be cleared while an entry is being read.
std::vector<LoadEntry> gImportFiles;
uint8_t gReaderKind = kGerberReader;
LoadEntry* gLoadingEntry = nullptr;
// The next file to open. ReadEntryFiles looks at it again after each file, and an empty name ends
// the entry.
std::string gPendingInputFile;
// Non-zero means that a Gerber file is resumed at this position instead of being read from its
// start.
int64_t gPendingInputOffset = 0;
std::string gInputFileName;
engine::Point gLoadOrigin;
// -1 until the user has agreed to add to a layer with data; the agreement then holds for the rest
// of the run.
int8_t gLayerDataAnswer = -1;
uint8_t gBlankedAnswer = kBlankedNotAsked;
// -1 before the first layer of a run is prepared, 0 once a layer is prepared, 1 after an end of
// program, when further data calls for an advance.
int8_t gLayerAdvanceState = -1;
uint8_t gLoadBatchState = kNoBatch;

namespace {

using engine::gCurrentLayer;
using engine::gLayerTable;

constexpr int8_t kLayerMerged = 1;

void BuildImportFiles(int count, const std::string& path) {
    gImportFiles.clear();
    if (count > 0) {
        gImportFiles.reserve(static_cast<std::size_t>(count));
        for (int layer = 1; layer <= engine::kHighestLayerNumber; ++layer) {
            if (!(gLayerTable[layer].flags & engine::kLayerMarked)) continue;
            LoadEntry entry = LoadEntry::FromLayer(layer);
            // Neighbouring marked layers with the same file share one entry, as one read of the
            // file can fill several layers. Only the last entry is compared: layers 1 to 4 with
            // files a, a, b, a give three entries, for layers 1, 3 and 4.
            if (!gImportFiles.empty() &&
                platform::EqualsNoCase(gImportFiles.back().path, entry.path))
                continue;
            gImportFiles.push_back(std::move(entry));
        }
        // ReadEntryFiles compares each target with the current layer, so the run has to start from
        // the lowest one.
        engine::SetCurrentLayer(1);
    } else {
        gImportFiles.push_back(LoadEntry::FromFileName(platform::MakeAbsolutePath(path.c_str())));
    }
}

// The physical files of one entry: the entry's file, then the include files
// and NEXT files the reader names, until none is pending.
bool ReadEntryFiles(int index, LoadEntry& entry) {
    // A target above the current layer is used directly. Otherwise earlier files have already
    // reached or passed it: if they filled layers up to 3, an entry for layer 2 goes to layer 4.
    if (entry.targetLayer > gCurrentLayer) {
        PrepareLoadLayer(entry.targetLayer);
    } else if (gLayerAdvanceState < 0) {
        PrepareLoadLayer(gCurrentLayer);
    } else {
        AdvanceLoadLayer();
    }
    // A local copy, so that a drill entry switches the reader for itself alone and gReaderKind
    // stays as chosen.
    uint8_t kind = gReaderKind;
    if (entry.type == engine::kDrillLayerType || entry.type == engine::kViaDrillLayerType)
        kind = kDrillReader;
    if (kind == kDrillReader) entry.type = engine::MarkLayerAsDrill(gCurrentLayer);

    const uint8_t code = engine::gOptions.gGerberInputCharCode();
    const bool lineEnds = (GerberInterpretFlags() & kLineEndEndsBlock) != 0;
    for (;;) {
        if (engine::PollUserAbort()) return false;
        // Aperture files are looked for only when a Gerber file starts, not when it is resumed at
        // an offset.
        if (kind == kGerberReader && engine::gOptions.gAutoloadApertureFiles() != 0 &&
            gPendingInputOffset == 0) {
            if (!engine::AutoConvertApertureFileHook(gPendingInputFile.c_str(), index))
                return false;
        }
        // Copied, because the reader may store the next file's name in gPendingInputFile while
        // this one is in use.
        const std::string file = gPendingInputFile;
        if (!OpenCodedChannel(file.c_str(), "rb", code, lineEnds)) {
            engine::ReportCantRead(file.c_str());
            FinishRead(-1);
            return false;
        }
        CurrentInputFileName(file.c_str());
        switch (kind) {
            case kDrillReader:
                ReadDrillFileHook(file.c_str());
                break;
            case kHpglReader:
                ReadHpglFileHook(true);
                break;
            default:
                // A resumed file only seeks and keeps the sinks that are already installed.
                if (gPendingInputOffset != 0) {
                    SeekCodedChannel(gPendingInputOffset);
                } else {
                    InstallLoaderSinks();
                }
                ReadGerberFile(nullptr, LoaderEndOfProgram);
                break;
        }
        FinishRead(engine::gLastError);
        if (gPendingInputFile.empty()) {
            EndOutlineCapture();
            return true;
        }
    }
}

}  // namespace

// ---- Entries ---------------------------------------------------------------------------

LoadEntry LoadEntry::FromLayer(int layer) {
    const engine::LayerRecord& record = gLayerTable[layer];
    LoadEntry entry;
    entry.path = record.name;
    entry.targetLayer = static_cast<int8_t>(layer);
    entry.flags = record.flags;
    entry.boardLayer = record.boardLayer;
    entry.type = record.type;
    return entry;
}

LoadEntry LoadEntry::FromFileName(const std::string& path) {
    LoadEntry entry;
    entry.path = path;
    // The extension counts only under the Gerber reader; with the HPGL reader a drill extension
    // still gives a signal layer.
    const bool drill = gReaderKind == kDrillReader ||
                       (gReaderKind == kGerberReader && engine::HasDrillExtension(path.c_str()));
    entry.type = drill ? engine::kDrillLayerType : engine::kSignalLayerType;
    return entry;
}

const char* CurrentInputFileName(const char* name) {
    // Null only queries. The returned pointer leads into gInputFileName and is valid only until
    // another name is stored.
    if (name != nullptr) gInputFileName = name;
    return gInputFileName.empty() ? nullptr : gInputFileName.c_str();
}

// ---- Runs --------------------------------------------------------------------------------

bool LoadFilesIntoLayers(int mode, int count) {
    // The wait cursor and the suspended drawing are undone at the single exit below, so a new
    // early return would leave both on.
    engine::Shell().SetWaitCursor(true);
    engine::SuspendDrawing(true);
    const std::string path = gLayerTable[0].name;
    bool ok = true;
    bool nothingToLoad = false;
    int loaded = 0;
    // A negative mode skips the environment check and keeps the load origin of the previous run.
    if (mode >= 0) {
        if (count == 0 && IsEnvironmentFileName(path.c_str())) {
            const std::string envPath = platform::MakeAbsolutePath(path.c_str());
            // The old data is gone from here on, even if reading the environment file then fails.
            // An environment without a visible, named layer loads nothing but still counts as
            // success.
            engine::ClearAllData(true);
            if (!ReadEnvironmentFileHook(envPath.c_str())) {
                ok = false;
                nothingToLoad = true;
            } else {
                count = MarkLayersToReload();
                if (count == 0) {
                    nothingToLoad = true;
                } else {
                    platform::SetCurrentFolder(platform::FolderOf(envPath));
                }
            }
        }
        if (!nothingToLoad) gLoadOrigin = engine::Point{};
    }
    if (!nothingToLoad) {
        engine::ClearUserAbort();
        gLayerDataAnswer = -1;
        ResetReaderHookWarnings();
        // The first run of a batch turns kBatchStarting into kBatchRunning and resets the
        // warnings. Later runs skip this block, so answers given once hold for the whole batch;
        // without a batch each run resets them.
        if (gLoadBatchState != kBatchRunning) {
            if (gLoadBatchState == kBatchStarting) gLoadBatchState = kBatchRunning;
            TestAndSetGerberWarning(0);
            gBlankedAnswer = kBlankedNotAsked;
        }
        engine::gInsertionBank = engine::kUnselectedBank;
        engine::gFoundBank = engine::kUnselectedBank;
        gLayerAdvanceState = -1;
        try {
            BuildImportFiles(count, path);
        } catch (const std::bad_alloc&) {
            engine::ReportError(engine::kOutOfMemoryError);
            gImportFiles.clear();
            ok = false;
        }
        // The first failure ends the run, but what was loaded before it stays, and the closing
        // steps below still run.
        for (int i = 0; ok && i < static_cast<int>(gImportFiles.size()); ++i) {
            if (!LoadOneFile(i)) {
                ok = false;
                break;
            }
            ++loaded;
        }
        gImportFiles.clear();
        gImportFiles.shrink_to_fit();
        engine::PaintQueuedRectangles();
        ZoomToShowAllHook();
        // With layer 3 the highest shown, 3 becomes current and 4 the destination, capped at the
        // highest layer number.
        engine::SetCurrentLayer(std::max<int32_t>(1, engine::gHighestLayerShown));
        engine::gRedrawPending = 1;
        engine::gDestinationLayer =
            std::min<int32_t>(gCurrentLayer + 1, engine::kHighestLayerNumber);
    }
    engine::SuspendDrawing(false);
    engine::ClearStatus();
    engine::NoteDocumentChange(loaded > 0, true);
    engine::Shell().SetWaitCursor(false);
    return ok;
}

bool LoadOneFile(int index) {
    if (index < 0 || index >= static_cast<int>(gImportFiles.size())) return false;
    LoadEntry& entry = gImportFiles[static_cast<std::size_t>(index)];
    gLoadingEntry = &entry;
    engine::gLastError = 0;
    gPendingInputFile = entry.path;
    gPendingInputOffset = 0;
    engine::ClearApertureFlags(engine::kSlotDeleteMark | engine::kSlotMarked |
                               engine::kSlotRenumberPending | engine::kSlotPolarity);
    bool complete = false;
    // An abort leaves ReadEntryFiles midway, past its own calls that close the file and the
    // outline capture, so the branch below makes them instead.
    const int code = engine::GuardAbort([&] { complete = ReadEntryFiles(index, entry); });
    if (code != 0) {
        ReportReaderAbort(code);
        EndOutlineCapture();
        FinishRead(code);
        complete = false;
    }
    gLoadingEntry = nullptr;
    return complete;
}

int MarkLayersToReload() {
    int marked = 0;
    for (int layer = engine::kHighestLayerNumber; layer >= 1; --layer) {
        engine::LayerRecord& record = gLayerTable[layer];
        const bool mark = (record.flags & engine::kLayerVisible) && !record.name.empty();
        // Called for unmarked layers too, which clears marks left from earlier; the returned count
        // then matches the marks BuildImportFiles goes by.
        engine::SetLayerFlags(layer, mark, engine::kLayerMarked);
        if (mark) ++marked;
    }
    return marked;
}

bool IsEnvironmentFileName(const char* path) {
    return path != nullptr && platform::HasExtension(path, "env");
}

// ---- Layers during a load ------------------------------------------------------------------

void PrepareLoadLayer(int layer) {
    engine::SetCurrentLayer(layer);
    ForgetLoaderApertures();
    gLayerAdvanceState = 0;
    engine::LayerRecord& record = gLayerTable[gCurrentLayer];
    // An empty layer simply takes the file's name. One with data needs the user's consent, asked
    // once per run, and a refusal ends the read.
    if (!engine::LayerHasElements(gCurrentLayer)) {
        engine::SetLayerName(record, gPendingInputFile.c_str());
        return;
    }
    if (gLayerDataAnswer != kLayerMerged) {
        const std::string question =
            engine::FormatText("Layer %d already contains data", gCurrentLayer);
        if (!engine::AskContinue(question)) AbortOperationQuietly();
        gLayerDataAnswer = kLayerMerged;
    }
    // The layer keeps its own name with a changed extension: top.gbr becomes top.gbm.
    platform::SetExtensionLastChar(record.name, 'm');
}

void AdvanceLoadLayer() {
    int layer = gCurrentLayer;
    // An empty current layer is used as it is. Otherwise the load moves up by exactly one, and if
    // that layer holds data too, PrepareLoadLayer asks about it.
    if (engine::LayerHasElements(layer)) {
        if (layer >= engine::kHighestLayerNumber) AbortOperation(10);
        ++layer;
    }
    // Noted before the layer is prepared: only an empty layer takes the entry's board layer and
    // type, while one with data keeps its own.
    const bool wasEmpty = !engine::LayerHasElements(layer);
    engine::SetLayerVisible(layer, true, true);
    PrepareLoadLayer(layer);
    if (wasEmpty && gLoadingEntry != nullptr) {
        engine::LayerRecord& record = gLayerTable[layer];
        // An entry without a target layer has no board layer of its own to give, so it takes over
        // the one already set for this layer.
        if (gLoadingEntry->targetLayer == 0) gLoadingEntry->boardLayer = record.boardLayer;
        record.boardLayer = gLoadingEntry->boardLayer;
        record.type = gLoadingEntry->type;
    }
}

void AdvanceLoadLayerIfPending() {
    // An end of program only sets the state to 1. The move waits until an advance is asked for, so
    // a program end alone uses up no layer.
    if (gLayerAdvanceState == 1) AdvanceLoadLayer();
}

void ChangeLoadLayerPolarity(uint8_t layerFlag, bool on, bool takeOverBelow) {
    const bool isOn = (gLayerTable[gCurrentLayer].flags & layerFlag) != 0;
    // Nothing to do when the flag already has the wanted value and no advance is pending.
    // Otherwise AdvanceLoadLayer runs, which stays on the layer while it is empty, so a change
    // before the first element costs no layer.
    if (gLayerAdvanceState != 1 && isOn == on) return;
    AdvanceLoadLayer();
    const int layer = gCurrentLayer;
    if (takeOverBelow && layer > 1) {
        const engine::LayerRecord& below = gLayerTable[layer - 1];
        engine::LayerRecord& record = gLayerTable[layer];
        record.colour = below.colour;
        record.flags = below.flags;
        record.boardLayer = below.boardLayer;
        record.type = below.type;
    }
    // Must follow the takeover, which overwrites all flags with those of the layer below.
    engine::SetLayerFlags(layer, on, layerFlag);
}

void LoaderEndOfProgram(bool endOfProgram) {
    engine::SetLayerVisible(gCurrentLayer, true, true);
    // Without an end of program the layer is only made visible; its apertures are kept and later
    // data continues on it.
    if (endOfProgram) {
        gLayerAdvanceState = 1;
        ForgetLoaderApertures();
    }
}

// ---- Set-up --------------------------------------------------------------------------------

void InstallLoadDriverHooks() {
    engine::InstallApertureServiceHooks();
    // Lets engine code drop the loader's apertures through a hook, without depending on this
    // module.
    engine::ForgetLoaderAperturesHook.Set([] { ForgetLoaderApertures(); });
    InstallDrillHooks();
    InstallHpglHooks();
    InstallEnvironmentHooks();
}

void ResetLoadDriverState() {
    // Restores the values the globals are defined with above, so a new global needs its start
    // value in both places. Not to be called during a load, since the entry being read lives in
    // gImportFiles.
    gImportFiles.clear();
    gReaderKind = kGerberReader;
    gLoadingEntry = nullptr;
    gPendingInputFile.clear();
    gPendingInputOffset = 0;
    gInputFileName.clear();
    gLoadOrigin = engine::Point{};
    gLayerDataAnswer = -1;
    gBlankedAnswer = kBlankedNotAsked;
    gLayerAdvanceState = -1;
    gLoadBatchState = kNoBatch;
    ResetLoaderCallbacksState();
}

}  // namespace formats

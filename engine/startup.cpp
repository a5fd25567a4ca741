/*
 * Brings the engine to a usable state in two separate steps. StartEngine sets process-wide number
 * handling and then connects modules through hooks; ResetEngineModules runs the reset of one
 * module after another and finishes by building the aperture table of an empty job. The reset
 * neither installs nor removes hooks, so it does not replace StartEngine, and StartEngine in turn
 * clears no job data.
 */
#include "engine/startup.h"

#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/primitive_builder.h"
#include "engine/apertures/shape_primitives.h"
#include "engine/apertures/thermal.h"
#include "engine/apertures/tool_table.h"
#include "engine/apertures/transcoding.h"
#include "engine/core/abort.h"
#include "engine/core/files.h"
#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/timers.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/fill/f_traces.h"
#include "engine/fill/fill_engine.h"
#include "engine/fill/fill_state.h"
#include "engine/fill/outline_points.h"
#include "engine/fill/polygon_search.h"
#include "engine/fill/traces_to_polygons.h"
#include "engine/geometry/polygon_node.h"
#include "engine/geometry/transform.h"
#include "engine/job/apply_walker.h"
#include "engine/job/dcode_range.h"
#include "engine/job/element_database.h"
#include "engine/job/element_enumerator.h"
#include "engine/job/layer_operations.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_stepping.h"
#include "engine/job/layer_table.h"
#include "engine/job/rectangle_fill.h"
#include "engine/job/staging_banks.h"
#include "engine/job/step_repeat.h"
#include "engine/job/undo.h"
#include "engine/paths/chain_search.h"
#include "engine/paths/quadtree.h"
#include "engine/paths/segment_index.h"
#include "engine/paths/trace_records.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"

namespace engine {

bool StartEngine() {
    // The rounding mode comes first because it is the one step that can fail: on false the locale
    // is untouched and no hook has been installed.
    if (!InitFloatingPointRounding()) return false;
    // The C library reads and writes numbers by the numeric locale; under one with a decimal
    // comma, strtod would stop at the point in 1.5 and give 1.
    platform::PinNumericLocale();
    InstallLayerSetHooks();
    InstallLayerSteppingHooks();
    InstallApplyWalkerHooks();
    InstallStagingBankHooks();
    InstallApertureServiceHooks();
    return true;
}

// A module that keeps state of its own needs its reset in this list, or values of the previous job
// survive into the next. The closing ResetApertureTable has to stay behind
// ResetApertureTableState, which clears the table that D10 is then defined in.
void ResetEngineModules() {
    ResetProgramOptionsState();
    ResetUnitsState();
    ResetMessagesState();
    ResetWorkState();
    ResetShellServicesState();
    ResetFilesState();
    platform::ResetCurrentFolderState();
    ResetTimersState();
    ResetViewState();
    ResetGeometryState();
    ResetPolygonNodeState();
    ResetUndoState();
    ResetApplyWalkerState();
    ResetEnumeratorState();
    ResetElementDatabaseState();
    ResetStagingState();
    ResetStepRepeatState();
    ResetLayerTableState();
    ResetLayerSetState();
    ResetLayerOperationsState();
    ResetDCodeRangeState();
    ResetRectangleFillState();
    // Pending transcodings point into the aperture table: dropped before it is cleared.
    ResetTranscodingState();
    ResetApertureTableState();
    ResetToolTableState();
    ResetApertureServiceState();
    ResetThermalState();
    ResetShapePrimitivesState();
    ResetPrimitiveBuilderState();
    ResetFillEngineState();
    ResetFillState();
    ResetPolygonSearchState();
    ResetOutlinePointsState();
    ResetTracesToPolygonsState();
    ResetFTracesState();
    ResetQuadtreeState();
    ResetSegmentIndexState();
    ResetTraceRecordsState();
    ResetChainSearchState();
    // The aperture table of an empty job: D10 defined and current.
    ResetApertureTable();
}

}  // namespace engine

/*
 * Brings the engine up first and then installs the hooks through which it and the load driver
 * reach the formats; when the engine fails to start, none of them is installed. A separate reset
 * goes through the modules' own reset functions, the engine's after all the others.
 */
#include "formats/startup.h"

#include "engine/job/dcode_range.h"
#include "engine/startup.h"
#include "formats/channel/coded_channel.h"
#include "formats/drill/drill_frame.h"
#include "formats/environment/env_file.h"
#include "formats/fonts/text_render.h"
#include "formats/gerber/aperture_files.h"
#include "formats/gerber/block_reader.h"
#include "formats/gerber/keywords.h"
#include "formats/gerber/number_format.h"
#include "formats/gerber/parameters.h"
#include "formats/hpgl/hpgl_reader.h"
#include "formats/ipc/netlist_reader.h"
#include "formats/job/job_file.h"
#include "formats/job/job_file_hooks.h"
#include "formats/load_driver.h"
#include "formats/nets/net_names.h"
#include "formats/outline_polygons.h"
#include "formats/reader_abort.h"
#include "formats/reader_hooks.h"
#include "formats/report_file.h"

namespace formats {

bool StartFormats() {
    if (!engine::StartEngine()) return false;
    InstallLoadDriverHooks();
    InstallReportFileHooks();
    InstallOutlinePolygonHook();
    InstallJobFileHooks();
    // The engine gets the keyword search through a hook, so it needn't depend on the Gerber
    // reader's code.
    engine::FindKeywordByPrefixHook.Set([](const char* text, const char* const* table) {
        return FindKeywordByPrefix(text, table);
    });
    return true;
}

void ResetFormatsModules() {
    ResetCodedChannelState();
    ResetNumberFormatState();
    ResetGerberReaderState();
    ResetParametersState();
    ResetApertureFilesState();
    ResetDrillReaderState();
    gDrillFormatGiven = false;  // outlives a read, so the read's reset keeps it
    ResetHpglReaderState();
    ResetNetlistReaderState();
    ResetEnvironmentFileState();
    ResetTextState();
    ResetJobFileState();
    ResetNetNamesState();
    // Also closes a report file that is still open.
    ResetReportFileState();
    ResetReaderAbortState();
    ResetReaderHookWarnings();
    ResetLoadDriverState();
    engine::ResetEngineModules();
}

}  // namespace formats

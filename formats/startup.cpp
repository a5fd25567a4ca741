#include "formats/startup.h"

#include "engine/job/dcode_range.h"
#include "engine/startup.h"
#include "formats/gerber/keywords.h"
#include "formats/job/job_file_hooks.h"
#include "formats/load_driver.h"
#include "formats/outline_polygons.h"
#include "formats/report_file.h"

namespace formats {

bool StartFormats() {
    if (!engine::StartEngine()) return false;
    InstallLoadDriverHooks();
    InstallReportFileHooks();
    InstallOutlinePolygonHook();
    InstallJobFileHooks();
    engine::FindKeywordByPrefixHook.Set([](const char* text, const char* const* table) {
        return FindKeywordByPrefix(text, table);
    });
    return true;
}

}  // namespace formats

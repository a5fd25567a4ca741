#include "convert/convert_modules.h"

#include "convert/conversion_request.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/directory_exports.h"
#include "convert/library_state.h"
#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/report_header.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"

namespace convert {

void ResetConvertModules() {
    // The files first: closing them needs nothing else.
    ResetTextInputState();
    ResetConversionRunState();
    ResetLibraryState();
    ResetConversionState();
    ResetUnitsKeywordsState();
    ResetParserErrorState();
    ResetParserMachineryState();
    ResetReportHeaderState();
    ResetConversionRequest();
    ResetDirectoryExports();
}

}  // namespace convert

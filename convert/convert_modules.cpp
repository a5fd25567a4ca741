#include "convert/convert_modules.h"

#include "convert/conversion_state.h"
#include "convert/library_state.h"
#include "convert/units_keywords.h"

namespace convert {

void ResetConvertModules() {
    ResetLibraryState();
    ResetConversionState();
    ResetUnitsKeywordsState();
}

}  // namespace convert

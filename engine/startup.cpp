#include "engine/startup.h"

#include "engine/apertures/aperture_service.h"
#include "engine/core/numeric.h"
#include "engine/job/apply_walker.h"
#include "engine/job/layer_set.h"
#include "engine/job/staging_banks.h"
#include "platform/core/numbers.h"

namespace engine {

bool StartEngine() {
    if (!InitFloatingPointRounding()) return false;
    platform::PinNumericLocale();
    InstallLayerSetHooks();
    InstallApplyWalkerHooks();
    InstallStagingBankHooks();
    InstallApertureServiceHooks();
    return true;
}

}  // namespace engine

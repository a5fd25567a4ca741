/*
 * Passes the shape on to the aperture table, which defines it for the target D code, and returns
 * its answer.
 */
#include "formats/gerber/definition_target.h"

#include "engine/apertures/aperture_table.h"

namespace formats {

bool DefineTargetWithTranscode(const engine::ApertureShape& shape, bool autoTranscode) {
    (void)autoTranscode;
    return engine::DefineTargetDCodeShape(shape, nullptr);
}

int CompleteReadTranscoding() { return 0; }

}  // namespace formats

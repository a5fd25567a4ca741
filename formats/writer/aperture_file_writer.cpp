/*
 * Writes one shape as a macro named after its D code, such as D12, to an output that takes the
 * place of the file at path just when Commit succeeds.
 */
#include "formats/writer/aperture_file_writer.h"

#include "engine/core/messages.h"
#include "engine/core/units.h"
#include "formats/channel/coded_channel.h"
#include "formats/writer/rs274_writer.h"

namespace formats {

bool WriteApertureFile(const std::string& path, int dcode, const engine::ApertureShape& shape) {
    CodedFileOutput output;
    if (!output.Open(path)) return engine::ReportCantWrite(path.c_str());
    // The reader takes the unit from the fourth character of the first line.
    PutCodedString(engine::gMetricUnits ? "%MOMM*%" : "%MOIN*%");
    PutCodedNewline();
    if (!WriteCustomApertureMacro(dcode, "D" + std::to_string(dcode), shape)) {
        // A shape that can't be encoded has shown its own message, so no second one follows.
        output.Abandon();
        return false;
    }
    if (!output.Close()) {
        output.Abandon();
        return engine::ReportError(5);
    }
    if (!output.Commit()) return engine::ReportError(5);
    return true;
}

}  // namespace formats

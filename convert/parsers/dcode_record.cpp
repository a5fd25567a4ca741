/*
 * Checks each new definition of a D code against the stored one: Record keeps the first and
 * refuses repeats, CopyFrom overwrites, and both report changed values.
 */
#include "convert/parsers/dcode_record.h"

#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"

namespace convert {

namespace {

void ReportRedefined() {
    ReportParserError(kErrorDCodeRedefined, {gDCode, gLineNumber, gLineBuffer, gInputPath});
}

}  // namespace

bool DCodeRecord::Record(int index) {
    if (defined) {
        if (Differs(gSizeX, gSizeY, index)) ReportRedefined();
        return false;
    }
    sizeX = gSizeX;
    sizeY = gSizeY;
    shapeIndex = index;
    defined = true;
    return true;
}

// Also loads gSizeX and gSizeY from the source, replacing the current line's sizes.
void DCodeRecord::CopyFrom(const DCodeRecord& source) {
    if (defined && Differs(source.sizeX, source.sizeY, source.shapeIndex)) ReportRedefined();
    sizeX = gSizeX = source.sizeX;
    sizeY = gSizeY = source.sizeY;
    shapeIndex = source.shapeIndex;
    defined = true;
}

}  // namespace convert

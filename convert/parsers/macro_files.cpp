#include "convert/parsers/macro_files.h"

#include <cstdio>

#include "convert/conversion_state.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"

namespace convert {

double MacroFileScale() { return gUnitsScale * (IsMetricOutput() ? 10.0 : 1.0); }

bool WriteMacroFile(const std::string& name, const std::string& primitives) {
    if (IsDryRun()) return false;
    std::string path;
    std::FILE* file = nullptr;
    if (!OpenMacroFile(path, file)) return false;
    WriteText(file,
              std::string("%AM") + (IsMetricOutput() ? 'M' : 'I') + name + "*\n" + primitives);
    std::fclose(file);
    WriteMacroCustom(path);
    return true;
}

bool WriteRectangleWithHoleMacro(double offsetX, double offsetY) {
    const double toFile = MacroFileScale();
    // The macro keeps its long-established name, spelling and all.
    return WriteMacroFile("RecangleWithHole",
                          "21,1," + FormatG(gSizeX * toFile) + ',' + FormatG(gSizeY * toFile) +
                              ",0,0,0*\n1,0," + FormatG(gThirdSize * toFile) + ',' +
                              FormatG(offsetX * toFile) + ',' + FormatG(offsetY * toFile) + "*%\n");
}

}  // namespace convert

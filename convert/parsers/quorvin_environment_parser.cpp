// An environment file given as an aperture list is copied as it stands: its
// version line and every line after it.
#include "convert/conversion_state.h"
#include "convert/library_messages.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/report_lines.h"
#include "convert/parsers/whole_report_parsers.h"
#include "convert/text_input.h"

namespace convert {

namespace {

// "[<" and an environment version from 1 to 4.
bool IsEnvironmentVersionLine(const std::string& line) {
    return line.size() >= 3 && line[0] == '[' && line[1] == '<' && line[2] >= '1' && line[2] <= '4';
}

}  // namespace

void ParseQuorvinEnvironment() {
    if (!IsEnvironmentVersionLine(gLineBuffer)) {
        SkipRestOfInput();
        if (!IsDryRun()) MessageBoxF("%s is NOT a Quorvin Environment file.", gInputPath.c_str());
        return;
    }
    do {
        ++gRecognizedCount;
        if (!IsDryRun() && gOutputFile != nullptr) WriteText(gOutputFile, gLineBuffer);
    } while (NextReportLine());
}

}  // namespace convert

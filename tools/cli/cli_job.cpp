/*
 * Loads and saves job files for the batch driver through one function, LoadOrSaveJob, whose second
 * argument is true for a load and false for a save.
 */
#include "tools/cli/cli_job.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "engine/core/program_options.h"
#include "engine/job/element_database.h"
#include "formats/job/job_file.h"

namespace cli {

namespace {

// A save-flags byte: decimal, or hexadecimal after "0x".
bool ParseFlags(const std::string& text, long& out) {
    // from_chars takes no "0x" itself, so parsing starts after it: "0x1F" gives 31, and "0x1G" is
    // refused because the parse stops before the end.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        long value = 0;
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data() + 2, end, value, 16);
        if (ec != std::errc() || ptr != end || value < 0 || value > 255) return false;
        out = value;
        return true;
    }
    return ParseInteger(text, 0, 255, out);
}

}  // namespace

bool RunJobLoad(const StepArgs& args, StepContext&) {
    // Clearing comes before the read, so a failed load does not bring the earlier data back.
    engine::ClearAllData(true);
    return formats::LoadOrSaveJob(args.operands.front().c_str(), true, 0, nullptr);
}

bool RunJobSave(const StepArgs& args, StepContext&) {
    // The flags given by the option apply to this save alone; they are not written back to
    // gOptions.
    long flags = engine::gOptions.gSaveOptions();
    if (const std::string* text = args.Option("--flags")) {
        if (!ParseFlags(*text, flags)) {
            std::fprintf(stderr,
                         "job-save: --flags takes a byte (0..255 or 0x00..0xFF), not '%s'\n",
                         text->c_str());
            return false;
        }
    }
    return formats::LoadOrSaveJob(args.operands.front().c_str(), false, static_cast<uint8_t>(flags),
                                  nullptr);
}

}  // namespace cli

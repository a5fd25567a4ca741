/*
 * Drives the program's own print command from a command-line step. The option words are checked
 * into local copies first, and the global print options are assigned only once they have all
 * passed. The output path is then queued as the answer to the file chooser, the command is run,
 * and the headless record is searched for the pages it produced. That record decides whether the
 * step succeeded.
 */
#include "tools/cli/cli_print.h"

#include <cmath>
#include <cstdio>

#include "app/commands/command_ids.h"
#include "app/commands/command_table.h"
#include "app/ui/main_frame.h"
#include "display/print_job.h"
#include "engine/core/program_options.h"
#include "platform/core/numbers.h"
#include "platform/headless/headless_backend.h"
#include "tools/cli/cli_view_steps.h"

namespace cli {

namespace {

// The error text of --dpi spells these limits out, so a change here needs one there too.
constexpr long kMinDpi = 10;
constexpr long kMaxDpi = 2400;
// The headless printer's paper: 8.5 x 11 inches, all of it printable.
constexpr double kPaperWidthInches = 8.5;
constexpr double kPaperHeightInches = 11.0;

// fmt must hold exactly one %s, which takes what; fixed messages therefore pass "%s" and give
// their text as what. The result is false so that callers can return it directly.
bool Fail(const char* fmt, const std::string& what) {
    std::fprintf(stderr, "print: ");
    std::fprintf(stderr, fmt, what.c_str());
    std::fprintf(stderr, "\n");
    return false;
}

void SetBit(std::uint8_t& options, std::uint8_t bit, bool on) {
    options = static_cast<std::uint8_t>(on ? options | bit : options & ~bit);
}

}  // namespace

bool RunPrint(const StepArgs& args, StepContext&) {
    std::uint8_t options = engine::gOptions.gPrintOptions();
    std::uint8_t range = engine::gOptions.gPrintRange();
    double factor = engine::gOptions.gPrintScale();
    if (const std::string* text = args.Option("--range")) {
        if (*text == "screen") {
            range = display::kPrintCurrentScreen;
        } else if (*text == "all") {
            range = display::kPrintAllBoardLayers;
        } else if (*text == "current") {
            range = display::kPrintCurrentBoardLayer;
        } else {
            return Fail("--range takes screen, all or current, not '%s'", *text);
        }
    }
    if (const std::string* text = args.Option("--colours")) {
        long mode = 0;
        if (!ParseInteger(*text, 0, 3, mode)) return Fail("--colours takes 0..3, not '%s'", *text);
        // The old mode is cleared before the new one is put in, or the two would mix: 1 or-ed with
        // 2 would give 3. The other option bits stay as they were.
        options = static_cast<std::uint8_t>((options & ~display::kPrintColourModeBits) | mode);
    }
    const std::string* factorText = args.Option("--factor");
    const bool fit = args.Option("--fit") != nullptr;
    if (fit && factorText != nullptr) return Fail("%s", "--fit and --factor exclude each other");
    if (fit) SetBit(options, display::kPrintFitToPage, true);
    if (factorText != nullptr) {
        // The comparisons are negated so that a NaN, for which both are false, is refused as well.
        if (!platform::ParseDouble(*factorText, factor) || !(factor >= 0.0001) ||
            !(factor <= 10000.0))
            return Fail("--factor takes a number from 0.0001 to 10000, not '%s'", *factorText);
        // An explicit factor also turns off a fit-to-page bit inherited from the stored options.
        SetBit(options, display::kPrintFitToPage, false);
    }
    if (const std::string* text = args.Option("--header")) {
        if (*text != "on" && *text != "off")
            return Fail("--header takes on or off, not '%s'", *text);
        SetBit(options, display::kPrintPageHeader, *text == "on");
    }
    headless::HeadlessBackend& backend = headless::Installed();
    headless::HeadlessBackend::Printer& printer = backend.GetPrinter();
    const headless::HeadlessBackend::Printer saved = printer;
    if (const std::string* text = args.Option("--dpi")) {
        long dpi = 0;
        if (!ParseInteger(*text, kMinDpi, kMaxDpi, dpi))
            return Fail("--dpi takes 10..2400, not '%s'", *text);
        // The page size in dots follows the density so that the paper keeps its size in inches:
        // 300 dpi gives 2550 x 3300 dots. At 75 dpi the width of 637.5 is rounded to 638.
        printer.facts.dpiX = printer.facts.dpiY = static_cast<std::int32_t>(dpi);
        printer.facts.width = static_cast<std::int32_t>(std::lround(kPaperWidthInches * dpi));
        printer.facts.height = static_cast<std::int32_t>(std::lround(kPaperHeightInches * dpi));
    }
    printer.pdf = args.Option("--pdf") != nullptr;
    engine::gOptions.gPrintOptions() = options;
    engine::gOptions.gPrintRange() = range;
    engine::gOptions.gPrintScale() = factor;

    // The printer dialog of the job is answered with the output.
    backend.GetScript().AnswerFiles({args.operands.front()});
    // Entries already in the record belong to earlier steps; counting starts after them so that
    // their pages cannot pass for this step's.
    const std::size_t first = backend.GetRecord().Entries().size();
    if (app::gMainFrame != nullptr) {
        app::gMainFrame->HandleCommand(app::kFilePrintCommand);
    } else {
        app::DispatchCommand(app::kFilePrintCommand);
    }
    SettleProgram();
    printer.pdf = saved.pdf;
    int pages = 0;
    const auto& entries = backend.GetRecord().Entries();
    for (std::size_t i = first; i < entries.size(); ++i) {
        if (entries[i].kind != headless::Shown::Printed) continue;
        // A zero answer on a printed entry counts as a failed write, and one such page fails the
        // whole step even when others came out.
        if (entries[i].answer == 0) return Fail("cannot write '%s'", entries[i].caption);
        ++pages;
    }
    if (pages == 0) return Fail("%s", "nothing was printed");
    return true;
}

}  // namespace cli

/*
 * Loads files into the job's layers, sets the report file, prints the job and the step times, and
 * holds the table through which the command line finds each step's function. A load applies its
 * options first, then settles the current layer and the reader, and last hands the named layers to
 * formats::LoadFilesIntoLayers. The steps pass state on through the engine and formats globals, so
 * what one step sets there is still in force for later steps until something sets it again.
 */
#include "tools/cli/cli_steps.h"

#include <charconv>
#include <cstdio>

#include "engine/core/program_options.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/drill/drill_file_names.h"
#include "formats/drill/drill_frame.h"
#include "formats/load_driver.h"
#include "formats/report_file.h"
#include "platform/core/paths.h"
#include "tools/cli/cli_drill_options.h"
#include "tools/cli/cli_exchange.h"
#include "tools/cli/cli_file_kind.h"
#include "tools/cli/cli_job.h"
#include "tools/cli/cli_layers.h"
#include "tools/cli/cli_print.h"
#include "tools/cli/cli_program.h"
#include "tools/cli/cli_render.h"
#include "tools/cli/cli_shell_steps.h"
#include "tools/cli/cli_view_steps.h"
#include "tools/cli/job_dump.h"

namespace cli {

namespace {

// The reader of a file for the load step's --kind: gerber (the default),
// drill, hpgl, or auto (cli_file_kind.h: by content where the conversion
// library tells it, else drill for the usual drill extensions, HPGL for .plt,
// .hpgl and .hpg, else Gerber, whose reader turns to HPGL at a ';'); -1 for a
// kind not known. With auto the dialect the content shows becomes the drill
// dialect, unless an option of the step sets it.
int ReaderKindOf(const std::string& kind, const std::string& path, bool dialectGiven = true) {
    if (kind == "gerber") return formats::kGerberReader;
    if (kind == "drill") return formats::kDrillReader;
    if (kind == "hpgl") return formats::kHpglReader;
    if (kind == "auto") {
        // RunLoad calls with an empty path just to check the kind word, before a file is chosen.
        // Auto then answers with the Gerber reader and leaves the dialect option alone.
        if (path.empty()) return formats::kGerberReader;
        const ReaderChoice choice = ChooseReader(path);
        // Indexed by choice.reader, so the order of the names has to follow the numbers of the
        // reader constants.
        static const char* const kReaderNames[] = {"gerber", "drill", "hpgl"};
        std::fprintf(stderr, "load: %s: %s reader (%s)\n", path.c_str(),
                     kReaderNames[choice.reader],
                     choice.kindName.empty() ? "by extension" : choice.kindName.c_str());
        // A negative drillDialect means the choice brings no dialect, and the option keeps its
        // value. The dialect is written to the program's options, not to the file's layer, so it
        // outlasts this call.
        if (!dialectGiven && choice.drillDialect >= 0)
            engine::gOptions.gDrillDialect() = static_cast<uint8_t>(choice.drillDialect);
        return choice.reader;
    }
    // RunLoad tests for this value before it narrows a kind to uint8_t, where -1 would turn into
    // 255.
    return -1;
}

// Scans every option pair itself because StepArgs::Option would return just the last --option.
// rfind with position 0 matches at the start of the text only, so "gDrillDialect=1" counts and
// "XgDrillDialect=1" does not.
bool GivesDrillDialect(const StepArgs& args) {
    for (const auto& [name, option] : args.options) {
        if (name == "--option" && option.rfind("gDrillDialect=", 0) == 0) return true;
    }
    return false;
}

// --option KEY=VALUE: the settings the readers take. A DrillFormat given
// here is the format chosen for this step's drill files.
bool ApplyLoadOptions(const StepArgs& args) {
    // Cleared at the start of each load, so a format given to an earlier load step does not count
    // as given for this one.
    formats::gDrillFormatGiven = false;
    for (const auto& [name, option] : args.options) {
        if (name != "--option") continue;
        const std::size_t eq = option.find('=');
        // Without a '=' eq is npos and compare takes the whole text, so a bare "DrillFormat" also
        // raises the flag; the test below then fails the step.
        if (option.compare(0, eq, "DrillFormat") == 0) formats::gDrillFormatGiven = true;
        std::string error;
        // The npos test has to come first: npos + 1 wraps to 0, and the second substr would return
        // the whole text as the value. The split is at the first '=', so a value may itself
        // contain one. Options applied before a failing one stay applied.
        if (eq == std::string::npos ||
            !ApplyDrillOption(option.substr(0, eq), option.substr(eq + 1), &error)) {
            std::fprintf(stderr, "load: unknown option '%s'\n", option.c_str());
            return false;
        }
        // ApplyDrillOption can return true and still fill in the error text, which fails the step
        // with that text instead of the unknown-option message.
        if (!error.empty()) {
            std::fprintf(stderr, "load: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

// load FILE... [--layer N] [--kind K] [--option KEY=VALUE]...: the files into
// consecutive layers from the current layer (or layer N), as the import
// command reads them: one file through layer entry 0, several through named
// and marked layers (drill files in layers marked as drill layers).
bool RunLoad(const StepArgs& args, StepContext&) {
    if (!ApplyLoadOptions(args)) return false;
    const std::string* kindOption = args.Option("--kind");
    const std::string kind = kindOption != nullptr ? *kindOption : "gerber";
    // The kind ipc has no reader number, since RunLoadNetlists handles those files; it is let
    // through here and branches off once the layer is set.
    if (kind != "ipc" && ReaderKindOf(kind, "") < 0) {
        std::fprintf(stderr, "load: --kind takes gerber, drill, hpgl, ipc or auto, not '%s'\n",
                     kind.c_str());
        return false;
    }
    if (const std::string* layer = args.Option("--layer")) {
        long n = 0;
        // The layer is parsed as a long and narrowed only after the range check, so a number too
        // large for int32_t is refused and not cut short.
        if (!ParseInteger(*layer, 1, engine::kLayerSetLastLayer, n)) {
            std::fprintf(stderr, "load: --layer takes a layer number 1..99, not '%s'\n",
                         layer->c_str());
            return false;
        }
        engine::SetCurrentLayer(static_cast<int32_t>(n));
    }
    if (kind == "ipc") return RunLoadNetlists(args);
    // Auto is not a reader in itself, so the global starts as Gerber. The single-file branch below
    // replaces it with the choice made for that file.
    formats::gReaderKind =
        static_cast<uint8_t>(kind == "auto" ? formats::kGerberReader : ReaderKindOf(kind, ""));
    const bool dialectGiven = GivesDrillDialect(args);
    if (args.operands.size() == 1) {
        // A single file travels by the name in entry 0, and the count 0 passed to the loader goes
        // with it. No layer is marked or renamed here.
        engine::gLayerTable[0].name = args.operands.front();
        formats::gReaderKind =
            static_cast<uint8_t>(ReaderKindOf(kind, args.operands.front(), dialectGiven));
        return formats::LoadFilesIntoLayers(1, 0);
    }
    // Marks left from earlier work would otherwise stand beside those of this step's files.
    engine::ClearLayerMarks();
    int count = 0;
    for (const std::string& path : args.operands) {
        // With current layer 5, three files go to layers 5, 6 and 7. A file that would pass the
        // last layer is reported and ends the loop, but the files already placed are still loaded.
        const int layer = engine::gCurrentLayer + count;
        if (layer > engine::kLayerSetLastLayer) {
            std::fprintf(stderr, "load: no layer left for '%s'\n", path.c_str());
            break;
        }
        engine::SetLayerName(engine::gLayerTable[layer], path.c_str());
        // The call is needed for more than its result: with auto it also prints the choice and may
        // set the drill dialect.
        if (ReaderKindOf(kind, path, dialectGiven) == formats::kDrillReader)
            engine::MarkLayerAsDrill(layer);
        engine::MarkLayer(layer);
        ++count;
    }
    return formats::LoadFilesIntoLayers(1, count);
}

// report FILE: the report file that later steps append to.
bool RunReport(const StepArgs& args, StepContext&) {
    // Made absolute at once, so that the name still means the same file if the working directory
    // changes before a later step appends to it.
    formats::gReportFileName = platform::MakeAbsolutePath(args.operands.front().c_str());
    return true;
}

bool RunDump(const StepArgs&, StepContext& context) {
    // The running shell supplies message lines that are already complete, while CliShell holds
    // plain texts that DumpJob still has to quote and prefix.
    if (ProgramShellRunning()) {
        DumpJobLines(stdout, ShellMessageLines());
    } else {
        DumpJob(stdout, context.shell.Messages());
    }
    // stdout is usually buffered when it goes to a file or pipe and stderr is not, so the flush
    // keeps the dump ahead of what later steps report.
    std::fflush(stdout);
    return true;
}

// time: the wall times of the steps run since the previous time step.
bool RunTime(const StepArgs&, StepContext& context) {
    // Written to stderr so that the times do not mix with a dump on stdout. The main loop adds an
    // entry after a step returns and leaves time steps out, so this step does not list itself.
    for (const StepTime& t : context.times)
        std::fprintf(stderr, "time %s %.6f s\n", t.step.c_str(), t.seconds);
    context.times.clear();
    return true;
}

}  // namespace

const std::string* StepArgs::Option(const std::string& name) const {
    // The loop runs to the end instead of stopping at the first match, so "--layer 3 --layer 5"
    // gives 5. The pointer refers into options and is valid only while that vector is unchanged. A
    // flag is stored with an empty value, so a non-null result is what shows that it was given.
    const std::string* value = nullptr;
    for (const auto& [key, v] : options) {
        if (key == name) value = &v;
    }
    return value;
}

// Built on the first call and kept until exit, so pointers to its rows stay valid. A row gives the
// word, the least and greatest operand count, the options with a value, the function, the usage
// text, then the flags and whether the shell is needed; the last two may be left out. A word that
// takes no value belongs in the flags: listed with the options, it would swallow the next word of
// the command line.
const std::vector<StepEntry>& StepTable() {
    static const std::vector<StepEntry> table = {
        {"load",
         1,
         -1,
         {"--layer", "--kind", "--option"},
         RunLoad,
         "load FILE... [--layer N] [--kind gerber|drill|hpgl|ipc|auto] [--option KEY=VALUE]..."},
        {"report", 1, 1, {}, RunReport, "report FILE"},
        {"dump", 0, 0, {}, RunDump, "dump"},
        {"time", 0, 0, {}, RunTime, "time"},
        {"render",
         1,
         1,
         {"--size", "--window", "--background", "--pixels-per-mm"},
         RunRender,
         "render OUT.png --size WxH [--window X1,Y1,X2,Y2 | --fit] [--background 0xBBGGRR] "
         "[--pixels-per-mm F|X,Y]",
         {"--fit"}},
        {"job-load", 1, 1, {}, RunJobLoad, "job-load FILE"},
        {"job-save", 1, 1, {"--flags"}, RunJobSave, "job-save FILE [--flags N]"},
        {"env-load", 1, 1, {}, RunEnvLoad, "env-load FILE"},
        {"env-save", 1, 1, {"--version"}, RunEnvSave, "env-save FILE [--version 2|3|4]"},
        {"write-gerber",
         1,
         1,
         {"--layer", "--origin"},
         RunWriteGerber,
         "write-gerber FILE [--layer N] [--extended] [--origin X,Y]",
         {"--extended"}},
        {"layer-move",
         3,
         3,
         {},
         RunLayerMove,
         "layer-move transfer|replicate|swap SOURCE DESTINATION"},
        {"undo", 0, 0, {}, RunUndo, "undo"},
        {"open", 1, 1, {}, RunOpen, "open FILE", {}, true},
        {"command", 1, 1, {}, RunCommand, "command ID", {}, true},
        {"dialog",
         0,
         -1,
         {"--press", "--dblclk", "--key"},
         RunScriptAnswer,
         "dialog [CTRLID=VALUE|CTRLID.caret=ROW|GRID=ROW,COL=VALUE]... "
         "[--dblclk CTRLID=ROW[,X]]... [--press ID|ok|cancel|TEXT]... "
         "[--key [Ctrl+][Shift+]NAME]...",
         {},
         true},
        {"answer",
         1,
         1,
         {},
         RunScriptAnswer,
         "answer yes|no|cancel|ok|retry|abort|ignore",
         {},
         true},
        {"menu", 1, 1, {}, RunScriptAnswer, "menu ID|TEXT|none", {}, true},
        {"file",
         0,
         -1,
         {"--press", "--set"},
         RunScriptAnswer,
         "file PATH... [--set CTRLID=VALUE]... [--press ID|TEXT]... (no path: cancel)",
         {},
         true},
        {"folder", 0, 1, {}, RunScriptAnswer, "folder DIR | folder --cancel", {"--cancel"}, true},
        {"colour",
         0,
         1,
         {},
         RunScriptAnswer,
         "colour 0xBBGGRR | colour --cancel",
         {"--cancel"},
         true},
        {"status", 0, 0, {}, RunStatus, "status", {}, true},
        {"options", 1, 1, {}, RunOptions, "options FILE", {}, true},
        {"state", 0, 0, {}, RunState, "state", {}, true},
        {"timers", 0, 0, {}, RunTimers, "timers", {}, true},
        {"key",
         1,
         1,
         {},
         RunKey,
         "key NAME [--shift] [--ctrl] [--alt] [--up]",
         {"--shift", "--ctrl", "--alt", "--up"},
         true},
        {"mouse",
         2,
         2,
         {},
         RunMouse,
         "mouse down|up|move|dblclk X,Y [--right] [--shift] [--ctrl]",
         {"--right", "--shift", "--ctrl"},
         true},
        {"drop", 2, -1, {}, RunDrop, "drop ROW PATH...", {}, true},
        {"screenshot", 1, 1, {}, RunScreenshot, "screenshot OUT.png", {}, true},
        {"print",
         1,
         1,
         {"--range", "--colours", "--factor", "--header", "--dpi"},
         RunPrint,
         "print OUT [--range screen|all|current] [--colours 0|1|2|3] [--fit | --factor F] "
         "[--header on|off] [--dpi N] [--pdf]",
         {"--fit", "--pdf"},
         true},
    };
    return table;
}

const StepEntry* FindStep(const std::string& word) {
    for (const StepEntry& entry : StepTable()) {
        if (word == entry.name) return &entry;
    }
    return nullptr;
}

// from_chars accepts no leading blank or '+', and a number too big for long comes back as an
// error. "12x" stops at the x, so ptr differs from end and the text is refused. On failure out
// keeps its old value.
bool ParseInteger(const std::string& text, long lo, long hi, long& out) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || value < lo || value > hi) return false;
    out = value;
    return true;
}

}  // namespace cli

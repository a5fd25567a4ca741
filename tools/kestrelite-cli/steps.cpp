/*
 * Runs the driver's steps: each turns its operands and options into a call of one library export,
 * prints the outcome as plain lines on stdout and returns whether the step succeeded. The command
 * line is matched against the table through FindStep, and the run function of the entry found is
 * then called with the loaded exports. The conversion steps share NewRequest for their input and
 * PrintConversion for their results. Two values outlive a step: the folder of the last successful
 * unzip, and the script that SetScript must install before a wizard step can press its own button.
 */
#include "tools/kestrelite-cli/steps.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/headless/script.h"
#include "platform/ui/property_sheet.h"

namespace kcli {

namespace {

// The folder the last unzip step made; "delete-dir -" names it.
std::string gLastUnzipped;
// Not owned. Null until SetScript is called, as on the wx backend, where RunWizard then queues no
// answer.
headless::Script* gScript = nullptr;

// A file that cannot be opened reads as empty text; no error is raised.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file's text between begin and end lines.
void PrintFileBlock(const char* what, const std::string& path) {
    std::printf("begin %s %s\n", what, Quoted(path).c_str());
    std::string text = ReadWholeFile(path);
    std::fwrite(text.data(), 1, text.size(), stdout);
    // Text without a final newline gets one here, so that the end line starts on a line of its
    // own.
    if (!text.empty() && text.back() != '\n') std::printf("\n");
    std::printf("end %s\n", what);
}

// The items of a list the library returned ("name=KIND, ..."), one a line.
void PrintFileList(const char* list) {
    const std::string text = list;
    std::size_t start = 0;
    while (start < text.size()) {
        // For "a=X, b=Y" the separator is found at 3, "a=X" is printed and the search goes on at
        // 5. The last item has no separator and runs to the end of the text, which puts start past
        // the size and ends the loop.
        std::size_t end = text.find(", ", start);
        if (end == std::string::npos) end = text.size();
        std::printf("file %s\n", Quoted(text.substr(start, end - start)).c_str());
        start = end + 2;
    }
}

// Appends more after the options already there. A null or empty more changes nothing, and the
// separator is written only between two non-empty parts.
std::string JoinOptions(std::string options, const std::string* more) {
    if (more != nullptr && !more->empty()) {
        if (!options.empty()) options += ", ";
        options += *more;
    }
    return options;
}

// The results of a conversion call: what it returned and the files it wrote.
bool PrintConversion(unsigned char result, const ConvertRequest& request,
                     const std::string& errorFile, const std::string* out) {
    std::printf("result %u\n", result);
    std::printf("options-out %s\n",
                Quoted(request.optionsOut != nullptr ? request.optionsOut : "").c_str());
    std::printf("units-index %g\n", request.unitsIndex);
    std::printf("allow-d4-to-9 %u\n", request.allowD4to9);
    std::printf("auto-load %u\n", request.autoLoad);
    // The path may be null when the call produced no environment file; block, copy and removal are
    // then all skipped.
    const std::string env = request.environmentPath != nullptr ? request.environmentPath : "";
    bool ok = true;
    if (!env.empty()) {
        PrintFileBlock("environment", env);
        if (out != nullptr) {
            // The copy has to be made before the removal below, since it reads the library's file
            // again.
            std::ofstream copy(*out, std::ios::binary);
            copy << ReadWholeFile(env);
            ok = static_cast<bool>(copy);
        }
        // The caller owns the file the library wrote for it.
        std::remove(env.c_str());
    }
    // Callers that have no error file to show pass an empty name, which skips this block.
    if (!errorFile.empty() && platform::FileExists(errorFile))
        PrintFileBlock("error-file", errorFile);
    // A nonzero result is not enough: a copy for --out that failed also fails the step.
    return ok && result != 0;
}

// Swaps the extension for .ERR: with the dot at index 7, "/a/list.rep" becomes "/a/list.ERR". A
// name without an extension just gets .ERR appended.
std::string ErrorFileOf(const std::string& list) {
    const std::size_t dot = platform::ExtensionDot(list);
    return (dot == std::string::npos ? list : list.substr(0, dot)) + ".ERR";
}

// The empty braces initialise the members not set here, so PrintConversion can test the output
// pointers even if the call leaves them alone.
ConvertRequest NewRequest() {
    ConvertRequest request{};
    request.applyUnits = 1;
    request.formatFlags = 0x0B;
    request.integerDigits = 2;
    request.decimalDigits = 4;
    return request;
}

bool RunConvert(const LibraryExports& exports, const StepArgs& args) {
    const std::string report = platform::AbsolutePath(args.operands.front());
    // The step's own keys come first and the text of --options last, as in "FileN=/w/a.rep,
    // FileT=T, KEY=VALUE".
    std::string options = "FileN=" + report;
    if (const std::string* type = args.Option("--type")) options += ", FileT=" + *type;
    options = JoinOptions(options, args.Option("--options"));
    ConvertRequest request = NewRequest();
    // The request only borrows this pointer, so options must stay alive and unchanged until the
    // call has returned.
    request.optionsIn = options.c_str();
    const unsigned char result = exports.kestrelite(&request);
    return PrintConversion(result, request, ErrorFileOf(report), args.Option("--out"));
}

bool RunAuto(const LibraryExports& exports, const StepArgs& args) {
    const std::string gerber = platform::AbsolutePath(args.operands.front());
    const std::string options = JoinOptions("", args.Option("--options"));
    ConvertRequest request = NewRequest();
    // Here the input travels in its own field, not as a FileN key, so the options text may be
    // empty.
    request.gerberPath = gerber.c_str();
    request.optionsIn = options.c_str();
    const unsigned char result = exports.autoKestrelite(&request);
    return PrintConversion(result, request, "", args.Option("--out"));
}

// An unrecognised file prints a pair of quotes and does not fail the step. The paths go to the
// library as typed, without being made absolute.
bool RunFileType(const LibraryExports& exports, const StepArgs& args) {
    for (const std::string& path : args.operands) {
        const char* kind = exports.fileType(path.c_str());
        std::printf("%s\n", kind != nullptr && *kind != '\0' ? kind : "\"\"");
    }
    return true;
}

bool RunExplore(const LibraryExports& exports, const StepArgs& args) {
    const std::string folder = platform::AbsolutePath(args.operands.front());
    const char* list = exports.exploreDirectory(folder.c_str());
    // Only a null list is a failure; an empty one prints nothing and succeeds, unlike in
    // RunDirectory.
    if (list == nullptr) return false;
    PrintFileList(list);
    return true;
}

bool RunDirectory(const LibraryExports& exports, const StepArgs& args) {
    const std::string folder = platform::AbsolutePath(args.operands.front());
    const std::string options = JoinOptions("Dir=" + folder, args.Option("--options"));
    ImportDirectoryRequest request{};
    // Bounded by the size of the field and always terminated. The field is printed again after the
    // call, so a folder changed by the library shows up there.
    std::snprintf(request.folder, sizeof request.folder, "%s", folder.c_str());
    request.applicationName = "kestrelite-cli";
    request.optionsIn = options.c_str();
    const char* list = exports.getImportDirectoryInformation(&request);
    if (list == nullptr) {
        std::printf("result null\n");
        return false;
    }
    PrintFileList(list);
    std::printf("folder %s\n", Quoted(request.folder).c_str());
    std::printf("same-units %u\n", request.sameUnits);
    std::printf("options-out %s\n",
                Quoted(request.optionsOut != nullptr ? request.optionsOut : "").c_str());
    // An empty list counts as failure, although the lines above are still printed.
    return *list != '\0';
}

bool RunUnzip(const LibraryExports& exports, const StepArgs& args) {
    const std::string archive = platform::AbsolutePath(args.operands.front());
    char folder[KESTRELITE_PATH_SIZE] = {};
    const unsigned char result = exports.unzipFile(archive.c_str(), folder);
    std::printf("result %u\n", result);
    if (result != 0) {
        // Set on success only, so a failed unzip leaves the folder of the earlier one for
        // "delete-dir -".
        gLastUnzipped = folder;
        std::printf("folder %s\n", Quoted(folder).c_str());
    }
    return result != 0;
}

// Any name other than "-" is passed on as typed. The remembered folder is not cleared after the
// deletion.
bool RunDeleteDir(const LibraryExports& exports, const StepArgs& args) {
    const std::string& named = args.operands.front();
    const std::string folder = named == "-" ? gLastUnzipped : named;
    const int32_t result = exports.deleteDirectory(folder.c_str());
    // Any nonzero result prints as 1, so the output does not depend on which value the library
    // returns.
    std::printf("result %d\n", result != 0 ? 1 : 0);
    return result != 0;
}

bool RunDrillList(const LibraryExports& exports, const StepArgs& args) {
    const std::string drill = platform::AbsolutePath(args.operands.front());
    const char* list = nullptr;
    const unsigned char result = exports.findExcellonDrillApertureList(drill.c_str(), &list);
    std::printf("result %u\n", result);
    // The list pointer is filled in by the call; it starts as null so that a success without a
    // list prints no list line.
    if (result != 0 && list != nullptr) std::printf("list %s\n", Quoted(list).c_str());
    return result != 0;
}

// The library's wizard folder for one step: a settings store of the step's
// own names the folder, so the user's settings stay as they are.
class ScopedWizardFolder {
  public:
    // The environment variable belongs to the whole process, so the library loaded into it sees
    // the change too. It must be set before the setting is written, or the write would go to the
    // user's own store.
    explicit ScopedWizardFolder(const std::string& folder) {
        if (const char* home = std::getenv("XDG_CONFIG_HOME")) saved_ = home;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kestrelite-cli-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable string. On failure
        // config_ stays empty and ok_ false, and the destructor has nothing to undo.
        if (::mkdtemp(pattern.data()) == nullptr) return;
        config_ = pattern;
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        ok_ = platform::SetSettingString(platform::SettingsRoot::LocalMachine, "Software\\Quorvin",
                                         "Aperture Wizard Directory", folder);
    }
    // Restores the variable whenever the constructor got as far as changing it, even if writing
    // the setting failed, then deletes the temporary store without reporting errors.
    ~ScopedWizardFolder() {
        if (config_.empty()) return;
        if (saved_) {
            ::setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        std::error_code ignored;
        std::filesystem::remove_all(config_, ignored);
    }
    bool Ok() const { return ok_; }

  private:
    // Empty when the variable was not set at all, which differs from set to an empty value: the
    // destructor unsets it in the first case.
    std::optional<std::string> saved_;
    std::string config_;
    bool ok_ = false;
};

// The wizard replays a stored template on the report and stops on its last
// step; a scripted Finish there writes the environment file.
bool RunWizard(const LibraryExports& exports, const StepArgs& args) {
    const std::string report = platform::AbsolutePath(args.operands.front());
    const std::string* stored = args.Option("--template");
    // The null test must come first, because the other two dereference the pointer.
    if (stored == nullptr || !platform::HasExtension(stored->c_str(), "wzd") ||
        !platform::FileExists(*stored)) {
        std::fprintf(stderr,
                     "kestrelite-cli: wizard needs --template NAME.wzd, a file that exists\n");
        return false;
    }
    const std::string path = platform::AbsolutePath(*stored);
    std::string title(platform::FileNameOf(path));
    // Drops the four characters of ".wzd", which the extension check above has established:
    // "Panel.wzd" has 9 characters and leaves "Panel".
    title.resize(title.size() - 4);
    // Has to live until the conversion call below returns; each return from here on restores the
    // environment through its destructor.
    ScopedWizardFolder folder(platform::FolderOf(path));
    if (!folder.Ok()) return false;
    if (gScript != nullptr) {
        // Queued before the call, because the dialog opens while the call runs. Answers given with
        // --dialog were queued before the first step and so are used ahead of this one.
        headless::DialogAnswer finish;
        finish.presses.push_back({ui::ID_WIZFINISH, ""});
        gScript->AnswerDialog(std::move(finish));
    }
    const std::string options =
        JoinOptions("FileN=" + report + ", FileT=" + title, args.Option("--options"));
    ConvertRequest request = NewRequest();
    request.optionsIn = options.c_str();
    const unsigned char result = exports.kestrelite(&request);
    return PrintConversion(result, request, "", args.Option("--out"));
}

}  // namespace

// Keeps the pointer only; the script must outlive the steps that use it.
void SetScript(headless::Script* script) { gScript = script; }

// The last value wins: "--type A --type B" gives B. Returns null when the option is absent;
// otherwise the pointer leads into options and holds only while that list is unchanged.
const std::string* StepArgs::Option(const std::string& name) const {
    const std::string* value = nullptr;
    for (const auto& [key, v] : options) {
        if (key == name) value = &v;
    }
    return value;
}

// Keeps each printed value on one line: a tab becomes \x09, and quotes and backslashes gain a
// backslash. Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Without the cast, bytes from 0x80 up could be negative and pass the control character
        // test.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const std::vector<StepEntry>& StepTable() {
    // Built once and kept for the whole run, since the parsed command line holds pointers to its
    // entries. The two numbers are the least and greatest operand counts, -1 meaning no upper
    // limit; an option not listed for its step is rejected by the parser.
    static const std::vector<StepEntry> table = {
        {"convert",
         1,
         1,
         {"--options", "--type", "--out"},
         RunConvert,
         "convert REPORT [--options \"KEY=VALUE, ...\"] [--type NAME] [--out FILE.env]"},
        {"auto",
         1,
         1,
         {"--options", "--out"},
         RunAuto,
         "auto GERBER [--options \"KEY=VALUE, ...\"] [--out FILE.env]"},
        {"filetype", 1, -1, {}, RunFileType, "filetype PATH..."},
        {"explore", 1, 1, {}, RunExplore, "explore DIR"},
        {"directory",
         1,
         1,
         {"--options"},
         RunDirectory,
         "directory DIR [--options \"KEY=VALUE, ...\"]"},
        {"unzip", 1, 1, {}, RunUnzip, "unzip ZIP"},
        {"delete-dir",
         1,
         1,
         {},
         RunDeleteDir,
         "delete-dir DIR|- (-: the folder of the last unzip)"},
        {"drill-list", 1, 1, {}, RunDrillList, "drill-list FILE"},
        {"wizard",
         1,
         1,
         {"--template", "--options", "--out"},
         RunWizard,
         "wizard REPORT --template NAME.wzd [--options \"KEY=VALUE, ...\"] [--out FILE.env]"},
    };
    return table;
}

// The match is exact, and null means the word is no step. The parser asks here first, so an
// operand spelled like a step name starts a new step.
const StepEntry* FindStep(const std::string& word) {
    for (const StepEntry& entry : StepTable()) {
        if (word == entry.name) return &entry;
    }
    return nullptr;
}

}  // namespace kcli

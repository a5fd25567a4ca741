#include "convert/conversion_run.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <new>

#include "convert/conversion_state.h"
#include "convert/library_messages.h"
#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/report_header.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "platform/core/text_scanner.h"

namespace convert {

std::vector<EnvLayerEntry> gEnvLayers;

namespace {

// Fewer bytes than this in the output mean that nothing was converted.
constexpr long kLeastConvertedBytes = 80;

// The section header of the current list has been written, so a trailer
// closes the section.
bool gSectionOpen = false;

// The files this run created or truncated, and the environment file the
// library made for the caller; only these are ever removed.
bool gOutputMade = false;
bool gErrorFileMade = false;
std::string gMadeEnvironmentPath;

bool WritesSectionHeader(int type) {
    return type != kTypeQuorvinEnvironment && type != kTypePar && type != kTypeApSource13 &&
           type != kTypeApSource47;
}

bool WritesNoEnvironment(int type) { return type == kTypePar || type == kTypeApSource13; }

// A layer name stays one field of its trailer line.
std::string SafeLayerName(const std::string& name) {
    std::string safe = name.substr(0, EnvLayerEntry::kNameLimit);
    for (char& c : safe) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u <= ' ' || u == 0x7F) c = '_';
    }
    return safe.empty() ? "_" : safe;
}

void RemoveFile(const std::string& path) {
    if (!path.empty()) std::remove(path.c_str());
}

// The environment output of a run that produced none.
void RemoveRunOutput() {
    if (gOutputMade || (!gMadeEnvironmentPath.empty() && gOutputPath == gMadeEnvironmentPath))
        RemoveFile(gOutputPath);
    gOutputMade = false;
}

// The run's files closed and the ones it made removed: nothing of a run
// that produced nothing stays on disk.
void DiscardRunFiles() {
    CloseAllFiles();
    RemoveRunOutput();
    if (gErrorFileMade) RemoveFile(gErrorPath);
    gErrorFileMade = false;
}

// Opens an output of the run, noting that the run made it.
bool OpenRunFile(std::FILE*& file, const std::string& path, bool& made) {
    file = OpenLibraryFile(path, "wb");
    made = file != nullptr;
    return made;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Reports an error where no exit is being caught: an exit the report takes
// (the question after many errors) is the end of the run anyway.
void ReportOutsideExits(unsigned number, const std::vector<ParserErrorValue>& values) {
    try {
        ReportParserError(number, values);
    } catch (const RunErrorExit&) {
    } catch (const RunCancelExit&) {
    }
}

}  // namespace

std::string MakeTemporaryEnvironmentFile(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error) return std::string();
    std::string pattern = (absolute / kTemporaryEnvironmentStem).string();
    pattern += "XXXXXX";
    pattern += kTemporaryEnvironmentExtension;
    const int suffixLength =
        static_cast<int>(std::char_traits<char>::length(kTemporaryEnvironmentExtension));
    const int fd = ::mkstemps(pattern.data(), suffixLength);
    if (fd < 0) return std::string();
    ::close(fd);
    gMadeEnvironmentPath = pattern;
    return pattern;
}

void FreeEnvLayers() { gEnvLayers.clear(); }

void WriteEnvSectionHeader() {
    if (IsDryRun() || gOutputFile == nullptr) return;
    WriteText(gOutputFile, "[<" + std::to_string(kEnvironmentVersion) + '\n' +
                               gCurrentSettings.name + '\n' +
                               std::to_string(gCurrentSettings.integerDigits) + ' ' +
                               std::to_string(gCurrentSettings.decimalDigits) + ' ' +
                               std::to_string(gCurrentSettings.formatFlags) + '\n');
    gSectionOpen = true;
}

void WriteEnvTrailer() {
    if (IsDryRun() || gOutputFile == nullptr) return;
    std::string text = "0\n";
    for (const EnvLayerEntry& layer : gEnvLayers) {
        text += std::to_string(layer.number) + ' ' + std::to_string(layer.colour) + ' ' +
                std::to_string(layer.flags) + ' ' + SafeLayerName(layer.name) + " 0 " +
                std::to_string(layer.number) + '\n';
    }
    text += "0\n18688 20736 20224\n1.0 1.0 0.0005\n0 0\n]\n";
    WriteText(gOutputFile, text);
    gSectionOpen = false;
}

void AbortConversion() {
    gRunFlags |= kRunAborted;
    throw RunErrorExit{};
}

void ConvertLines(int type, bool quiet) {
    StartParserList();
    const bool dry = IsDryRun();
    if (!dry && WritesSectionHeader(type)) WriteEnvSectionHeader();
    if (!gSameUnits || gUnitsMode == kUnitsFromReport) gMapQuestionAsked = false;

    const ApertureParser parser =
        type >= 0 && type < kApertureSourceCount ? ApertureParserTable[type] : &ParserNotAvailable;
    const bool readsTheRest = type == kTypeCBDS || type == kTypePar || type == kTypeApSource25;
    while (ReadLine(gInputFile, gInputPath, TapeCode::Ascii) == 0) {
        if (gLineBuffer == "\n") continue;
        parser();
        if (readsTheRest) break;
    }

    if (!IsDryRun() && type != kTypeQuorvinEnvironment && type != kTypePar) {
        if (type != kTypeApSource13) WriteEnvTrailer();
        if (!quiet)
            MessageBoxF(
                "Shapes: %d recognized, %d unrecognized.\n\nPlease review the D Code table to "
                "verify\nall apertures were converted accurately.",
                gRecognizedCount, gUnrecognizedCount);
    }
    FreeEnvLayers();
}

bool FinishConversion() {
    const int type = gApertureListType;
    bool result = true;
    if (!WritesNoEnvironment(type)) {
        if (gOutputFile != nullptr) {
            const bool written = std::fflush(gOutputFile) == 0 && std::ferror(gOutputFile) == 0;
            const long bytes = std::ftell(gOutputFile);
            if (!written) {
                ReportOutsideExits(kErrorDiskFull, {});
                result = false;
            } else if ((gRunFlags & kRunAborted) != 0) {
                result = false;
            } else if (gInputFile != nullptr && bytes < kLeastConvertedBytes &&
                       type != kTypeQuorvinEnvironment) {
                result = false;
            } else if (type == kTypeQuorvinEnvironment && gRecognizedCount == 0) {
                // An environment file is copied line by line: none copied is
                // no environment.
                result = false;
            }
            CloseFile(gOutputFile);
        } else {
            result = false;
        }
    }
    bool errorsWritten = false;
    if (gErrorFile != nullptr) {
        std::fflush(gErrorFile);
        errorsWritten = std::ftell(gErrorFile) > 0;
    }
    CloseFile(gErrorFile);
    if (errorsWritten)
        MessageBoxF(
            "Error messages were output to %s.\nFor invalid errors contact Quorvin Technical "
            "Support.",
            gErrorPath.c_str());
    else if (gErrorFileMade)
        RemoveFile(gErrorPath);
    gErrorFileMade = false;
    CloseAllFiles();
    if (WritesNoEnvironment(type)) return false;
    // The output has a name of its own each run: one that holds no
    // environment goes, so that the caller finds only what it may load.
    if (!result) RemoveRunOutput();
    gOutputMade = false;
    return result;
}

bool RunConversion(const std::string& path, bool keepUnits) {
    gRunFlags = 0;
    if (!keepUnits) {
        gUnitsMode = kUnitsModeReset;
        gSameUnits = false;
    }
    gSectionOpen = false;
    gOutputMade = false;
    gErrorFileMade = false;
    const int type = gApertureListType;
    enum class Ending { Judge, Failed, Abandoned } ending = Ending::Judge;
    try {
        try {
            gLineNumber = 0;
            gCurrentSettings = gDefaultSettings;
            gCurrentSettings.name = "in.pho";
            gListFolder = FolderOf(path);
            gInputFile = OpenLibraryFile(path, "rb");
            if (gInputFile == nullptr) {
                ReportParserError(kErrorOpeningFile, {path});
                ending = Ending::Failed;
            } else if (platform::EqualsNoCase(gOutputPath, path)) {
                ReportParserError(kErrorInputIsOutput);
            } else if (!WritesNoEnvironment(type) &&
                       !OpenRunFile(gOutputFile, gOutputPath, gOutputMade)) {
                ReportParserError(kErrorOpeningFile, {gOutputPath});
                ending = Ending::Failed;
            } else if (!OpenRunFile(gErrorFile, gErrorPath, gErrorFileMade)) {
                ReportParserError(kErrorOpeningFile, {gErrorPath});
                ending = Ending::Failed;
            } else if (!ReadReportHeader(type, false, gUnitsMode, gSameUnits)) {
                ending = Ending::Abandoned;
            } else {
                RewindInput(gInputFile);
                ConvertLines(type, keepUnits);
            }
        } catch (const std::bad_alloc&) {
            ReportParserError(kErrorMemoryAtLine, {gLineNumber, gInputPath});
        }
    } catch (const RunErrorExit&) {
        FreeEnvLayers();
    } catch (const RunCancelExit&) {
        // The user declined to go on: the section written so far is closed
        // and judged like any other.
        if (gSectionOpen && (gRunFlags & kRunAborted) == 0) WriteEnvTrailer();
        FreeEnvLayers();
    }
    switch (ending) {
        case Ending::Failed:
        case Ending::Abandoned:
            DiscardRunFiles();
            return false;
        case Ending::Judge:
            break;
    }
    return FinishConversion();
}

bool GuardedDryTest(const std::function<bool()>& test) {
    const std::uint32_t saved = gRunFlags;
    SetDryRun(true);
    bool result = false;
    try {
        result = test();
    } catch (const RunErrorExit&) {
        result = false;
    } catch (const RunCancelExit&) {
        result = false;
    } catch (const std::bad_alloc&) {
        result = false;
    }
    gRunFlags = saved;
    FreeEnvLayers();
    return result;
}

void ResetConversionRunState() {
    FreeEnvLayers();
    gSectionOpen = false;
    gOutputMade = false;
    gErrorFileMade = false;
    gMadeEnvironmentPath.clear();
}

}  // namespace convert

/*
 * Every route here ends in RunApertureConversion, whether the conversion was set off by the load
 * driver, by the apertures dialog or by a dropped file. It copies the Gerber options into a
 * request, makes one library call, stores the two answers that come back (the D4 to D9 permission
 * and the units index) and then reads the environment file the library names. The units index and
 * the flag for a message already shown live on between calls. The load driver and the dropped-file
 * code get here only through hooks, so InstallConversionHooks has to run before either is used.
 */
#include "app/import/aperture_conversion.h"

#include <string>

#include "app/document.h"
#include "app/import/file_kinds.h"
#include "app/import/kestrelite_library.h"
#include "app/ui/layer_list.h"
#include "app/ui/main_frame.h"
#include "engine/core/dialog_hooks.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "formats/environment/env_file.h"
#include "formats/gerber/number_format.h"
#include "formats/load_driver.h"
#include "platform/core/paths.h"
#include "platform/ui/frame_window.h"

namespace app {

// Replaced only after a successful call, so a failed conversion leaves the earlier index in force.
double gConversionUnitsIndex = 0.0;

namespace {

constexpr std::uint8_t kAllowD4to9Bit = 0x02;  // Gerber interpretation
constexpr std::uint8_t kSameUnitsBit = 0x01;   // Auto Features
constexpr std::uint8_t kGerberUnitsFromListBit = 0x02;
constexpr std::uint8_t kAperturesInGerberBit = 0x04;
constexpr std::uint8_t kMetricFormatBit = 0x04;  // number format flags

// Set while an import's automatic conversions found the library missing,
// so that the reason is shown once per import.
bool gAutoMissingShown = false;

// The frame is disabled while the library's own dialogs run.
class FrameDisabled {
  public:
    // There may be no main frame, in which case neither end does anything. The frame's earlier
    // state is not remembered: the destructor always enables it, so an inner guard would end the
    // effect of an outer one.
    FrameDisabled() {
        if (gMainFrame != nullptr) gMainFrame->Enable(false);
    }
    ~FrameDisabled() {
        if (gMainFrame != nullptr) gMainFrame->Enable(true);
    }
    FrameDisabled(const FrameDisabled&) = delete;
    FrameDisabled& operator=(const FrameDisabled&) = delete;
};

// The environment file a call returned, removed however the call ends.
class ReturnedFile {
  public:
    // A null or relative path leaves path_ empty. Exists() is then false and the destructor
    // removes nothing.
    explicit ReturnedFile(const char* path) {
        // Only a full path is the library's own file.
        if (path != nullptr && path[0] == '/') path_ = path;
    }
    ~ReturnedFile() {
        if (!path_.empty()) platform::RemoveFile(path_);
    }
    // A copy would own the same file, and the first of the two to go would delete it under the
    // other.
    ReturnedFile(const ReturnedFile&) = delete;
    ReturnedFile& operator=(const ReturnedFile&) = delete;
    const std::string& Path() const { return path_; }
    bool Exists() const { return !path_.empty() && platform::FileExists(path_); }

  private:
    std::string path_;
};

// The library's message modes: 1 for batch, 2 for detailed, 0 for any other mode of the engine.
std::uint32_t RequestMessageMode() {
    switch (engine::gMessagesMode) {
        case engine::kBatchMessages:
            return 1;
        case engine::kDetailedMessages:
            return 2;
        default:
            return 0;
    }
}

// A value the library's option strings carry whole: they end a value at ','
// and split keys at '='.
bool IsOptionSafe(const std::string& value) {
    return value.find_first_of(",=") == std::string::npos;
}

}  // namespace

// Returns false when the library is missing, when its call fails or when the file it wrote cannot
// be read. A successful call that leaves no file counts as success for the automatic conversion
// and as failure for the interactive one. Options are written back only after a successful call.
bool RunApertureConversion(const char* options, const char* gerberFile, std::uint8_t applyUnits,
                           std::uint8_t unitsUnknown, std::uint8_t sameUnits) {
    const KestreliteExports* library = KestreliteOrReport();
    if (library == nullptr) return false;
    auto& o = engine::gOptions;
    const auto format = o.gGerberInputFormat();
    ConvertRequest request{};
    request.applyUnits = applyUnits;
    request.messageMode = RequestMessageMode();
    request.formatFlags = format.Flags();
    request.integerDigits = format.IntegerDigits();
    request.decimalDigits = format.DecimalDigits();
    request.allowD4to9 = (o.gGerberInterpretation() & kAllowD4to9Bit) != 0 ? 1 : 0;
    request.autoLoad = 0;
    request.gerberPath = nullptr;
    request.aperturesInGerber = (o.gImportAutoFeatures() & kAperturesInGerberBit) != 0 ? 1 : 0;
    request.sameUnits = sameUnits;
    request.unitsUnknown = unitsUnknown;
    request.unitsIndex = gConversionUnitsIndex;
    request.optionsIn = options;
    request.optionsOut = nullptr;
    request.environmentPath = nullptr;
    // Kept as a plain value from before the call, because reading the environment file may change
    // the format and the old setting is put back at the end.
    const bool metric = (format.Flags() & kMetricFormatBit) != 0;

    std::string gerberPath;
    unsigned char called = 0;
    if (gerberFile != nullptr) {
        // The request holds only a pointer into this string, so the string is declared outside the
        // branch and outlives the call.
        gerberPath = platform::MakeAbsolutePath(gerberFile);
        request.gerberPath = gerberPath.c_str();
        called = library->autoKestrelite(&request);
    } else {
        // The guard ends with this branch, so the frame is enabled again before the environment
        // file is read.
        FrameDisabled disabled;
        called = library->kestrelite(&request);
        if (called == 0) engine::ShowStatus("Import failed");
    }
    // At most one of these two guards gets the path. Both last until the function returns, so the
    // file is still there while it is read below and is gone on every way out.
    const ReturnedFile written(called != 0 ? request.environmentPath : nullptr);
    // A failed call may still name a file it left: it goes too.
    const ReturnedFile leftOver(called == 0 ? request.environmentPath : nullptr);
    if (called == 0) return false;

    // The library may have changed this permission, so the answer goes back into the options with
    // the other bits kept: 0x06 with a returned 0 becomes 0x04.
    if (request.allowD4to9 != 0) {
        o.gGerberInterpretation() |= kAllowD4to9Bit;
    } else {
        o.gGerberInterpretation() &= static_cast<std::uint8_t>(~kAllowD4to9Bit);
    }
    gConversionUnitsIndex = request.unitsIndex;

    // The automatic conversion may find nothing to convert, and the Gerber file can still be read,
    // hence true. Without a Gerber file the environment file was the whole purpose, hence false.
    if (!written.Exists()) return gerberFile != nullptr;
    bool ok;
    // With autoLoad set by the library, the files named in the environment file are loaded too;
    // otherwise only the environment file itself is read.
    if (request.autoLoad != 0) {
        ok = LoadConvertedEnvFile(written.Path().c_str());
    } else {
        ok = formats::ReadEnvironmentFile(written.Path().c_str(), gerberFile == nullptr);
    }
    // Unless the options let the aperture list decide the Gerber units, the metric flag returns to
    // its value from before the call. This concerns the automatic conversion alone; an interactive
    // import keeps what the file set.
    if (ok && gerberFile != nullptr && (o.gImportAutoFeatures() & kGerberUnitsFromListBit) == 0)
        formats::SetGerberFormatFlags(metric, kMetricFormatBit);
    return ok;
}

bool AutoConvertApertureFile(const char* gerberFile, int fileIndex) {
    // File 0 marks the start of a new import, so the message may appear again. With the library
    // missing and three files, it shows at the first, stays silent for the other two, and all
    // three calls return true.
    if (fileIndex == 0) gAutoMissingShown = false;
    LoadKestreliteLibrary();
    if (KestreliteLibrary() == nullptr) {
        // Without the library the Gerber file is read as it is.
        if (!gAutoMissingShown) KestreliteOrReport();
        gAutoMissingShown = true;
        return true;
    }
    const std::uint8_t same = engine::gOptions.gImportAutoFeatures() & kSameUnitsBit;
    // Units are unknown only for file 0. Later files send 0 and rely on gConversionUnitsIndex as
    // the file before them left it.
    return RunApertureConversion(nullptr, gerberFile, 0, fileIndex == 0 ? 1 : 0, same);
}

bool ImportAperturesInteractively(const char* options) {
    const std::uint8_t same = engine::gOptions.gImportAutoFeatures() & kSameUnitsBit;
    return RunApertureConversion(options, nullptr, 0, 1, same);
}

bool ImportWithConversion(const char* path, int sameUnits, std::uint8_t unitsUnknown) {
    // An environment file is already in the form a conversion would produce, so it needs no
    // library.
    if (formats::IsEnvironmentFileName(path)) return formats::ReadEnvironmentFile(path, true);
    const std::string full = platform::MakeAbsolutePath(path);
    // For "/jobs/a,b.apt" the FileN value would stop at "/jobs/a", and the rest would be taken as
    // another option.
    if (!IsOptionSafe(full)) {
        // The name would end early or add keys of its own to the options.
        engine::ShowMessagePrintf(
            true, "%s: a file whose name holds ',' or '=' cannot be converted", full.c_str());
        return false;
    }
    const std::string options = "FileN=" + full + ", AutoLoad=False";
    // A sameUnits of 0 or more is reduced to 0 or 1 and applies units. With -1 the value comes
    // from Auto Features, whose bit is 0x01 and so already yields 0 or 1, and no units are
    // applied.
    const std::uint8_t same =
        sameUnits >= 0
            ? static_cast<std::uint8_t>(sameUnits != 0 ? 1 : 0)
            : static_cast<std::uint8_t>(engine::gOptions.gImportAutoFeatures() & kSameUnitsBit);
    // No Gerber file is passed, so a call that leaves no environment file counts as a failed
    // import.
    return RunApertureConversion(options.c_str(), nullptr, sameUnits >= 0 ? 1 : 0, unitsUnknown,
                                 same);
}

void InstallConversionHooks() {
    engine::AutoConvertApertureFileHook.Set(AutoConvertApertureFile);
    DroppedFileKindHook.Set([](const std::string& path) -> std::string {
        LoadKestreliteLibrary();
        if (const KestreliteExports* library = KestreliteLibrary()) {
            // A null answer becomes an empty string, since a std::string cannot be built from
            // null. The guess by extension serves only when there is no library; it does not
            // replace an empty answer.
            const char* kind = library->fileType(path.c_str());
            return kind != nullptr ? kind : "";
        }
        return FileKindByExtension(path);
    });
}

void ResetApertureConversionState() {
    gConversionUnitsIndex = 0.0;
    gAutoMissingShown = false;
}

}  // namespace app

/*
 * Turns a caller's request into one conversion run: it settles which aperture list to read and as
 * what type, converts it into a new environment file and hands the results back. Both entries load
 * the request into the library's globals with dry run on, identify the list, set the units, and
 * then launch with dry run off. Afterwards an output that came to nothing is deleted before the
 * request is filled in. Because settings, units and results all live in globals, one call must
 * finish before the next begins, and returned strings last only until then.
 */
#include "convert/conversion_request.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <new>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/export_hooks.h"
#include "convert/file_kinds.h"
#include "convert/library_messages.h"
#include "convert/library_state.h"
#include "convert/option_strings.h"
#include "convert/source_types.h"
#include "convert/text_input.h"
#include "convert/units_keywords.h"
#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/core/text_scanner.h"

namespace convert {

// The request's environmentPath points into this string, so any change to it can invalidate what
// the caller holds.
std::string gReturnedEnvironmentPath;

namespace {

constexpr const char* kWizardKey = "Software\\Quorvin";
constexpr const char* kOldWizardKey = "Software\\Quorvin Technology, Inc.";
constexpr const char* kWizardValue = "Aperture Wizard Directory";

std::string WithoutExtension(const std::string& path) {
    const std::size_t dot = platform::ExtensionDot(path);
    return dot == std::string::npos ? path : path.substr(0, dot);
}

bool NonEmptyFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// The files of the folder whose names begin with base followed by a '.', or
// are base itself, in name order.
std::vector<std::string> SameBaseFiles(const std::string& folder, const std::string& base) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // rfind from position 0 is a prefix test. For base "board" it lets "board" and "board.apt"
        // through but not "board2.apt"; the comparison respects case.
        if (name != base && name.rfind(base + ".", 0) != 0) continue;
        struct stat st {};
        if (::stat(platform::JoinPath(folder, name).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        names.push_back(name);
    }
    ::closedir(dir);
    // readdir promises no order; sorting makes the candidates come out the same on each call.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::string GetWizardDirectory() {
    using platform::SettingsRoot;
    if (!platform::SettingsKeyExists(SettingsRoot::LocalMachine, kWizardKey)) return "";
    if (auto folder =
            platform::GetSettingString(SettingsRoot::LocalMachine, kWizardKey, kWizardValue))
        return *folder;
    // A folder found under the older key is copied to the current one, so the next call finds it
    // at the first lookup. The older key is consulted only when the current key exists but lacks
    // the value.
    if (auto folder =
            platform::GetSettingString(SettingsRoot::LocalMachine, kOldWizardKey, kWizardValue)) {
        platform::SetSettingString(SettingsRoot::LocalMachine, kWizardKey, kWizardValue, *folder);
        return *folder;
    }
    return "";
}

void ListWizardTemplates(std::vector<std::string>& titles, const std::string& folder) {
    const std::string dir = folder.empty() ? GetWizardDirectory() : folder;
    if (dir.empty()) return;
    DIR* handle = ::opendir(dir.c_str());
    if (handle == nullptr) return;
    std::vector<std::string> found;
    while (const dirent* entry = ::readdir(handle)) {
        const std::string name = entry->d_name;
        if (!platform::HasExtension(name.c_str(), "wzd")) continue;
        struct stat st {};
        if (::stat(platform::JoinPath(dir, name).c_str(), &st) != 0 || S_ISDIR(st.st_mode))
            continue;
        found.push_back(WithoutExtension(name));
    }
    ::closedir(handle);
    std::sort(found.begin(), found.end());
    // Appended as a sorted block: titles already in the vector keep their place, and a folder that
    // cannot be opened adds nothing.
    titles.insert(titles.end(), found.begin(), found.end());
}

void ReadConvertRequest(const ConvertRequest& request) {
    gLineNumber = 0;
    gLineBuffer.clear();
    // Stays on while the list is being identified, so that parser tests write no environment text;
    // LaunchConversion turns it off.
    SetDryRun(true);
    gKestreliteApp.optionsIn = request.optionsIn != nullptr ? request.optionsIn : "";
    // Starts as a copy, so options that this call does not overwrite go back to the caller
    // unchanged.
    gKestreliteApp.optionsOut = gKestreliteApp.optionsIn;
    gDCodes4Thru9Decided = false;
    gAllowDCodes4Thru9 = request.allowD4to9 != 0;
    // The option is consulted only when the request itself does not allow these codes. Once read,
    // it counts as the decision whether it says yes or no.
    if (!gAllowDCodes4Thru9 && !gKestreliteApp.optionsIn.empty() &&
        GetOptionBool(gKestreliteApp.optionsIn, "AllowDCodes4Thru9", gAllowDCodes4Thru9))
        gDCodes4Thru9Decided = true;
    gDefaultSettings.integerDigits = static_cast<int>(request.integerDigits);
    gDefaultSettings.decimalDigits = static_cast<int>(request.decimalDigits);
    gDefaultSettings.formatFlags = request.formatFlags;
}

void ApplyRequestUnits(bool fromTemplate, int type, const ConvertRequest& request) {
    // A template run leaves the units globals and the list type as they were.
    if (fromTemplate) return;
    gApertureListType = type;
    // Three cases follow. Without sameUnits the report supplies the units and gSameUnits is off;
    // with unitsUnknown the report still supplies them but gSameUnits is on; otherwise the
    // caller's index decides.
    if (request.sameUnits == 0) {
        gUnitsScale = 1.0;
        gUnitsMode = kUnitsFromReport;
        gSameUnits = false;
        return;
    }
    gSameUnits = true;
    if (request.unitsUnknown == 1) {
        gUnitsScale = 1.0;
        gUnitsMode = kUnitsFromReport;
        return;
    }
    // An index outside the table leaves the scale as it is (and counts as inches).
    const double index = request.unitsIndex;
    // The range is checked before the cast because converting an out-of-range double to int is
    // undefined. A fraction is cut off, so 0.7 gives 0, while -0.5 and NaN fail the test and give
    // -1.
    gUnitsIndex = index >= 0.0 && index < kUnitsCount ? static_cast<int>(index) : -1;
    ApplyUnitsIndex();
    // The flag is both set and cleared here, so the chosen units override whatever formatFlags the
    // request brought. RunConversion copies these defaults for the section header, so this must
    // happen before the launch.
    if (gUnitsIndex >= kFirstMetricUnits) {
        gDefaultSettings.formatFlags |= kMetricOutput;
    } else {
        gDefaultSettings.formatFlags &= static_cast<std::uint8_t>(~kMetricOutput);
    }
    gUnitsMode = kUnitsFromCaller;
}

bool LaunchConversion(const std::string& path, bool applyUnits, bool fromTemplate, bool wizard,
                      const std::string& typeName) {
    // Needed before the run: the environment writers return without writing while dry run is on.
    SetDryRun(false);
    gInputPath = path;
    // The file is created at once, empty and under a unique name, in the folder of the list.
    const std::string output =
        MakeTemporaryEnvironmentFile(platform::FolderOf(platform::AbsolutePath(path)));
    if (output.empty() || output == platform::CanonicalPath(path)) return false;
    gOutputPath = output;
    // Recorded before the conversion runs, so that SettleEnvironmentFile can remove the file if
    // the run fails.
    gReturnedEnvironmentPath = output;
    std::string base = WithoutExtension(path);
    if (base.empty()) base = path;
    if (fromTemplate || wizard) return RunApertureWizard(fromTemplate, typeName);
    // The error file lies beside the list: "board.rep" gives "board.ERR".
    gErrorPath = base + ".ERR";
    // applyUnits does two things in RunConversion: true keeps the units set by ApplyRequestUnits
    // and also suppresses the closing message with the shape counts.
    return RunConversion(gInputPath, applyUnits);
}

void ReturnConvertResults(ConvertRequest& request) {
    CloseAllFiles();
    request.allowD4to9 = gAllowDCodes4Thru9 ? 1 : 0;
    // Only units taken from the report are news to the caller; otherwise the request keeps its own
    // index.
    if (gUnitsMode == kUnitsFromReport) request.unitsIndex = gUnitsIndex;
    gReturnedOptions = gKestreliteApp.optionsOut;
    // Both pointers refer to global strings, so this must come after SettleEnvironmentFile, which
    // may clear the path.
    request.optionsOut = gReturnedOptions.c_str();
    request.environmentPath = gReturnedEnvironmentPath.c_str();
}

bool RunApertureWizard(bool fromTemplate, const std::string& typeName) {
    try {
        // The wizard does not pass through RunConversion, which does this copy for the parsers.
        gCurrentSettings = gDefaultSettings;
        const bool finished = RunApertureWizardHook(fromTemplate, typeName);
        // A dry run counts as finished whatever the hook answers; in a real run the hook's answer
        // decides.
        return IsDryRun() || finished;
    } catch (const std::bad_alloc&) {
        MessageBoxF("%s", "Out of memory");
        return false;
    }
}

namespace {

// Keeps the environment file of a call only when the call produced one.
unsigned char SettleEnvironmentFile(unsigned char result) {
    // An empty file is dropped even after a success, and the result is not changed, so a caller
    // can get 1 together with an empty path.
    if (!gReturnedEnvironmentPath.empty() &&
        (result == 0 || !NonEmptyFile(gReturnedEnvironmentPath))) {
        ::unlink(gReturnedEnvironmentPath.c_str());
        gReturnedEnvironmentPath.clear();
    }
    return result;
}

// The built-in type whose name begins with the text, without regard to case.
bool FindSourceType(const std::string& text, int& type) {
    const int index = FindApertureSourceType(text.c_str());
    if (index < 0) return false;
    type = index;
    return true;
}

// The built-in guess, with the run's exits caught (a fatal error inside a
// dry parser test is no match).
bool GuardedGuessBuiltInType(int& type, const std::string& path) {
    // The guess works on a copy, so one that fails or throws halfway leaves the caller's type
    // alone.
    int found = type;
    if (!GuardedDryTest([&] { return GuessBuiltInTypeHook(found, path); })) return false;
    type = found;
    return true;
}

}  // namespace

unsigned char RunKestrelite(ConvertRequest* request) {
    gReturnedEnvironmentPath.clear();
    // Set at the start so that the early returns below leave a readable empty string in the
    // request.
    request->environmentPath = gReturnedEnvironmentPath.c_str();
    std::string fileName, typeName;
    bool fromTemplate = false, wizard = false, typeKnown = false;
    ReadConvertRequest(*request);
    const std::string& options = gKestreliteApp.optionsIn;
    if (!options.empty()) {
        GetOption(options, "FileN", fileName);
        std::string typeText;
        if (GetOption(options, "FileT", typeText)) {
            int type = 0;
            // Built-in names are tried first and match on their beginning, so a template whose
            // title begins a built-in name is not reached. If neither kind matches, no guess is
            // made and the dialog opens.
            if (FindSourceType(typeText, type)) {
                gApertureListType = type;
                typeKnown = true;
                typeName = ApertureSourceNames[type];
            } else {
                std::vector<std::string> titles;
                ListWizardTemplates(titles, "");
                for (const std::string& title : titles) {
                    if (platform::EqualsNoCase(title, typeText)) {
                        typeName = typeText;
                        fromTemplate = true;
                        break;
                    }
                }
            }
        } else if (!fileName.empty()) {
            // Guessing goes the other way round: templates come before the built-in types.
            if (GuessTypeByTemplatesHook(typeName, fileName)) {
                fromTemplate = true;
            } else {
                int type = 0;
                if (GuardedGuessBuiltInType(type, fileName)) {
                    gApertureListType = type;
                    typeKnown = true;
                    typeName = ApertureSourceNames[type];
                }
            }
        }
        bool autoLoad = request->autoLoad != 0;
        if (GetOptionBool(options, "AutoLoad", autoLoad)) request->autoLoad = autoLoad ? 1 : 0;
    }
    // The dialog is skipped only when the options led to both a file and a type. Whatever part was
    // found is passed in as its starting choice.
    if (options.empty() || fileName.empty() || !(typeKnown || fromTemplate)) {
        ImportApertureFilesChoice choice;
        choice.fileName = fileName;
        choice.typeName = typeName;
        choice.autoLoad = request->autoLoad != 0;
        for (;;) {
            ImportApertureFilesDialogHook(choice);
            if (choice.result == ImportApertureFilesChoice::Result::Cancel) return 0;
            gApertureListType = choice.selectedRow < 0 ? kNoApertureListType : choice.selectedRow;
            fileName = choice.chosenPath;
            // OK without a selected row asks for a guess. Choosing the wizard needs no type and
            // goes straight on.
            if (choice.result == ImportApertureFilesChoice::Result::Ok && choice.selectedRow < 0) {
                std::string templateName;
                int type = 0;
                if (GuessTypeByTemplatesHook(templateName, fileName)) {
                    gApertureListType = 0;
                    // Row 0 only has to fall among the template rows; rowText carries the title
                    // that is actually used.
                    choice.selectedRow = 0;
                    choice.rowText = templateName;
                } else if (GuardedGuessBuiltInType(type, fileName)) {
                    // Rows list the templates first, then the built-in types. With 3 templates,
                    // type 5 is row 8, and the subtraction further down turns 8 back into 5.
                    choice.selectedRow = type + choice.templateRows;
                    choice.rowText = ApertureSourceNames[type];
                } else {
                    MessageBoxF("%s",
                                "Unable to guess Aperture Type.  Please select Aperture Type.");
                    // Back to the dialog, with choice still holding what the user entered.
                    continue;
                }
            }
            break;
        }
        // Checked before either text enters the options string, where ',' and '=' would be taken
        // for separators.
        if (!IsOptionSafeValue(fileName) || !IsOptionSafeValue(choice.rowText)) {
            MessageBoxF("%s: a file whose name holds ',' or '=' cannot be converted",
                        fileName.c_str());
            return 0;
        }
        SetOption(gKestreliteApp.optionsOut, "FileName", fileName);
        SetOption(gKestreliteApp.optionsOut, "FileType", choice.rowText);
        SetOptionBool(gKestreliteApp.optionsOut, "AutoLoadGerberFiles", choice.autoLoad);
        request->autoLoad = choice.autoLoad ? 1 : 0;
        wizard = choice.result == ImportApertureFilesChoice::Result::UseWizard;
        fromTemplate = false;
        if (!wizard) {
            if (choice.selectedRow >= 0 && choice.selectedRow < choice.templateRows) {
                fromTemplate = true;
            } else {
                gApertureListType = choice.selectedRow - choice.templateRows;
            }
            typeName = choice.rowText;
        }
    }
    if (request->applyUnits == 1) {
        ApplyRequestUnits(fromTemplate, gApertureListType, *request);
    } else {
        // Only the scale needs resetting here; RunConversion resets the units mode and gSameUnits
        // itself when told not to keep units.
        gUnitsScale = 1.0;
    }
    const unsigned char result =
        LaunchConversion(fileName, request->applyUnits == 1, fromTemplate, wizard, typeName) ? 1
                                                                                             : 0;
    SettleEnvironmentFile(result);
    ReturnConvertResults(*request);
    return result;
}

unsigned char RunAutoKestrelite(ConvertRequest* request) {
    gReturnedEnvironmentPath.clear();
    request->environmentPath = gReturnedEnvironmentPath.c_str();
    std::string listPath, templateName;
    bool fromTemplate = false;
    int type = kNoApertureListType;
    ReadConvertRequest(*request);
    const std::string gerber = request->gerberPath != nullptr ? request->gerberPath : "";
    const std::string folder = platform::FolderOf(gerber);
    const std::string gerberName(platform::FileNameOf(gerber));
    const std::string base = WithoutExtension(gerberName);
    if (request->aperturesInGerber == 0) {
        // An extended Gerber file needs no separate list: the call succeeds with an empty
        // environment path.
        if (IsExtendedGerberFile(gerber)) {
            ReturnConvertResults(*request);
            return 1;
        }
        std::vector<std::string> candidates;
        for (const std::string& name : SameBaseFiles(folder, base)) {
            if (platform::EqualsNoCase(name, gerberName)) continue;
            const std::string path = platform::JoinPath(folder, name);
            // Fresh locals for each candidate, so a failed test cannot disturb the values kept
            // from an earlier match.
            int found = type;
            bool foundTemplate = false;
            std::string foundName;
            if (IsApertureListFile(path, found, foundTemplate, foundName)) {
                candidates.push_back(name);
                // Each match overwrites the one before. These values are used as they stand only
                // when there is a single candidate.
                listPath = path;
                type = found;
                fromTemplate = foundTemplate;
                templateName = foundName;
            }
        }
        if (candidates.empty()) {
            gInputPath.clear();
            std::string chosen;
            if (!OpenFileDialogHook("Please select aperture list that " + gerber + " uses.",
                                    chosen))
                return 0;
            listPath = chosen;
            if (!IsApertureListFile(listPath, type, fromTemplate, templateName)) {
                MessageBoxF("Unable to determine format of %s.", listPath.c_str());
                return 0;
            }
        } else if (candidates.size() > 1) {
            std::string chosen;
            if (!SpecifyApertureListDialogHook(gerber, candidates, chosen)) return 0;
            const std::size_t dot = platform::ExtensionDot(chosen);
            listPath = platform::JoinPath(folder, base) +
                       (dot == std::string::npos ? std::string() : chosen.substr(dot));
            // Identified again, because type and template still describe the last candidate found,
            // not the chosen one.
            if (!IsApertureListFile(listPath, type, fromTemplate, templateName)) {
                MessageBoxF("Unable to determine format of %s.", listPath.c_str());
                return 0;
            }
        }
    } else {
        listPath = gerber;
        // Here the Gerber file is itself the list. The extended format is considered only when no
        // list type is detected.
        if (!DetectApertureListHook(listPath, type, fromTemplate, templateName)) {
            if (IsExtendedGerberFile(gerber)) {
                ReturnConvertResults(*request);
                return 1;
            }
            MessageBoxF("Unable to determine format of %s.", gerber.c_str());
            return 0;
        }
    }
    // A run of either type writes no environment file, so there would be nothing to return to the
    // caller.
    if (!fromTemplate && (type == kTypePar || type == kTypeApSource13)) {
        MessageBoxF(
            "%s requires modification of the gerber files which is not allowed during "
            "Autoload.  Use Import Apertures instead.",
            gInputPath.c_str());
        return 0;
    }
    ApplyRequestUnits(fromTemplate, type, *request);
    // Units are always kept here, whatever the request's applyUnits says, so the shape count
    // message does not appear.
    const unsigned char result =
        LaunchConversion(listPath, true, fromTemplate, false, templateName) ? 1 : 0;
    SettleEnvironmentFile(result);
    ReturnConvertResults(*request);
    return result;
}

// An earlier request may still point into this string, so reset only once the caller is done with
// it.
void ResetConversionRequest() { gReturnedEnvironmentPath.clear(); }

}  // namespace convert

/*
 * Puts the library's modules back to their starting state in one call, and connects the hooks
 * through which the engine reaches code it does not call directly. Other parts hand in installers,
 * which are kept in a list and run after the two type-guess hooks are set here.
 */
#include "convert/convert_modules.h"

#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/conversion_request.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/directory_exports.h"
#include "convert/file_kinds.h"
#include "convert/library_state.h"
#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "convert/parsers/one_line_parsers.h"
#include "convert/report_header.h"
#include "convert/text_input.h"
#include "convert/type_guess.h"
#include "convert/units_keywords.h"

namespace convert {

namespace {

// A local static is built on first use, so an installer can be added from another file's static
// initialiser, whatever order the files are initialised in.
std::vector<void (*)()>& HookInstallers() {
    static std::vector<void (*)()> installers;
    return installers;
}

}  // namespace

bool AddHookInstaller(void (*install)()) {
    HookInstallers().push_back(install);
    return true;
}

void ResetConvertModules() {
    // The files first: closing them needs nothing else.
    ResetTextInputState();
    ResetConversionRunState();
    ResetLibraryState();
    ResetConversionState();
    ResetUnitsKeywordsState();
    ResetParserErrorState();
    ResetParserMachineryState();
    ResetIgiState();
    ResetThedaState();
    ResetReportHeaderState();
    ResetConversionRequest();
    ResetDirectoryExports();
}

void InstallConvertHooks() {
    // A hook that is set already (a test's own answer) is left alone.
    if (!GuessBuiltInTypeHook.IsSet())
        GuessBuiltInTypeHook.Set(
            [](int& type, const std::string& path) { return GuessBuiltInType(type, path); });
    if (!DetectApertureListHook.IsSet())
        DetectApertureListHook.Set(
            [](const std::string& path, int& type, bool& fromTemplate, std::string& templateName) {
                return DetectApertureList(path, type, fromTemplate, templateName);
            });
    // These run on every call, so an installer has to test its hook itself if an earlier setting
    // is to stay.
    for (void (*install)() : HookInstallers()) install();
}

}  // namespace convert

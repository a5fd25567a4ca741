// The stored templates' part of the type guess, and the hooks the wizard sets.
#include <string>
#include <vector>

#include "convert/conversion_hooks.h"
#include "convert/conversion_request.h"
#include "convert/conversion_state.h"
#include "convert/convert_modules.h"
#include "convert/parser_machinery.h"
#include "convert/text_input.h"
#include "platform/core/text_file.h"
#include "wizard/template_sheet.h"
#include "wizard/wizard_template.h"

namespace wizard {

namespace {

// Whether one line of the list holds the strings in order, each found at or
// after the place where the one before it was found.
bool LineHoldsInOrder(const std::string& line, const std::vector<std::string>& strings) {
    std::size_t from = 0;
    for (const std::string& s : strings) {
        const std::size_t at = line.find(s, from);
        if (at == std::string::npos) return false;
        from = at;
    }
    return true;
}

bool ListHoldsGuessStrings(const std::string& listPath, const std::vector<std::string>& strings) {
    // Without strings the test would pass any list, so it passes none.
    if (strings.empty()) return false;
    platform::TextFile list;
    if (!list.Open(listPath, "r")) return false;
    std::string line;
    while (list.ReadLine(line))
        if (LineHoldsInOrder(line, strings)) return true;
    return false;
}

// A hidden replay of the template on the list recognises enough apertures.
bool ReplayRecognises(const std::string& title, int wanted) {
    // A replay that loads nothing must not see the count of an earlier one.
    convert::gRecognizedCount = 0;
    if (!convert::RunApertureWizard(true, title)) return false;
    return wanted > 0 && convert::gRecognizedCount >= wanted;
}

}  // namespace

bool GuessTypeByTemplates(std::string* typeOut, const std::string& listPath) {
    convert::SetDryRun(true);
    convert::gInputPath = listPath;
    const std::string folder = convert::GetWizardDirectory();
    if (folder.empty()) return false;
    std::vector<std::string> titles;
    convert::ListWizardTemplates(titles, folder);
    for (const std::string& title : titles) {
        *typeOut = title;
        WizardTemplate t;
        t.name = title;
        t.path = WizardTemplatePath(folder, title);
        if (!t.Read(false)) continue;
        if (t.guessMode == 1 && ListHoldsGuessStrings(listPath, t.guessStrings)) return true;
        if (t.guessMode == 2 && ReplayRecognises(title, t.guessCount)) return true;
    }
    return false;
}

void InstallWizardHooks() {
    // A hook that is set already (a test's own answer) is left alone.
    if (!convert::GuessTypeByTemplatesHook.IsSet())
        convert::GuessTypeByTemplatesHook.Set([](std::string& typeName, const std::string& path) {
            return GuessTypeByTemplates(&typeName, path);
        });
    if (!convert::RunApertureWizardHook.IsSet()) convert::RunApertureWizardHook.Set(RunWizardSheet);
    InstallDialogHooks();
}

namespace {
const bool kInstallerAdded = convert::AddHookInstaller(InstallWizardHooks);
}  // namespace

}  // namespace wizard

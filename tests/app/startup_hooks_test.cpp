// Start-up sets every hook of the program, except the ones whose callee a
// later part of the program brings; those are listed here, each with the part
// that will set it, and the list is kept exact both ways.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "engine/core/hook_registry.h"

namespace {

struct LaterHook {
    const char* name;
    const char* subject;  // the part of the program that will set it
};

constexpr const char* kWindowModel = "window model: platform/ui, backends, resources, UI helpers";
constexpr const char* kSharedDialogs = "shared dialogs and layer operations";
constexpr const char* kProgram = "the program: application, frame, document, view, layer list";
constexpr const char* kInteraction = "interaction: view commands, picking, mouse tools";
constexpr const char* kEditing = "editing commands";

// The hooks that start-up leaves at their defaults, and who sets them.
const std::vector<LaterHook> kSetLater = {};

// The names of the hooks defined in the libraries' sources: a static library
// links only the objects something uses, so the registry alone could miss a
// hook of an unused unit.
std::set<std::string> HooksDefinedInSources() {
    namespace fs = std::filesystem;
    // Hook<signature> Variable("Name", ... ; a declaration ends at its name.
    const std::regex definition(R"re(Hook<[^;{}]*?>\s+\w+\(\s*"(\w+)")re");
    std::set<std::string> names;
    for (const char* library : {"engine", "formats", "display", "app"}) {
        const fs::path root = fs::path(ORBISECT_SOURCE_DIR) / library;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), definition), end; it != end;
                 ++it)
                names.insert((*it)[1]);
        }
    }
    return names;
}

const LaterHook* FindLater(const std::string& name) {
    for (const LaterHook& later : kSetLater)
        if (name == later.name) return &later;
    return nullptr;
}

TEST(StartUpHooks, EveryHookIsSetExceptThoseOfLaterParts) {
    ASSERT_TRUE(app::StartApp());
    ASSERT_FALSE(engine::RegisteredHooks().empty());
    for (const engine::RegisteredHook* hook : engine::RegisteredHooks()) {
        const LaterHook* later = FindLater(hook->Name());
        if (later == nullptr) {
            EXPECT_TRUE(hook->IsSet()) << hook->Name() << " is left at its default by start-up";
        } else {
            EXPECT_FALSE(hook->IsSet())
                << hook->Name() << " is set now: take it off the list of what " << later->subject
                << " sets";
        }
    }
    for (const LaterHook& later : kSetLater)
        EXPECT_NE(engine::FindRegisteredHook(later.name), nullptr) << "no hook " << later.name;
}

TEST(StartUpHooks, EveryHookOfTheSourcesIsInTheRegistry) {
    const std::set<std::string> defined = HooksDefinedInSources();
    for (const engine::RegisteredHook* hook : engine::RegisteredHooks())
        EXPECT_EQ(defined.count(hook->Name()), 1u) << hook->Name() << " not found in the sources";
    for (const std::string& name : defined)
        EXPECT_NE(engine::FindRegisteredHook(name), nullptr)
            << name << " is not linked in or not registered";
}

}  // namespace

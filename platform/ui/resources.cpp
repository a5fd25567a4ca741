/*
 * Holds the program's single resource model and answers string and command-text lookups from it.
 * The lookups go through Resources(), so the first one loads the model unless SetResources
 * installed one beforehand. Replacing or resetting the model destroys the old one, which ends the
 * life of references obtained from Resources().
 */
#include "platform/ui/resources.h"

#include <cstdio>
#include <memory>

#include "platform/core/data_folder.h"
#include "platform/core/paths.h"

namespace ui {

namespace {

std::unique_ptr<ResourceModel> gResources;

}  // namespace

const ResourceModel& Resources() {
    if (!gResources) {
        const std::string folder = platform::JoinPath(platform::ProgramDataFolder(), "resources");
        gResources = std::make_unique<ResourceModel>(LoadResources(folder));
        for (const ResourceError& error : gResources->errors) {
            std::fprintf(stderr, "resources: %s\n", error.Text().c_str());
        }
    }
    return *gResources;
}

void SetResources(ResourceModel model) {
    gResources = std::make_unique<ResourceModel>(std::move(model));
}

void ResetResources() { gResources.reset(); }

std::string LoadString(int id) {
    const std::string* text = Resources().FindString(id);
    return text ? *text : std::string();
}

std::string CommandPrompt(int commandId) {
    const std::string text = LoadString(commandId);
    // With no newline, find returns npos and substr keeps the whole text; "Open a file\nOpen"
    // yields "Open a file".
    return text.substr(0, text.find('\n'));
}

std::string CommandTip(int commandId) {
    const std::string text = LoadString(commandId);
    const std::size_t newline = text.find('\n');
    return newline == std::string::npos ? std::string() : text.substr(newline + 1);
}

}  // namespace ui

// What the file-reader fuzz harnesses share: a headless shell that answers
// every question with yes and aborts on an error box its reader cannot give, the
// start-up of the readers with per-process scratch file names, and writing
// one input to its file into a cleared job.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/dialog_hooks.h"
#include "engine/core/shell_services.h"
#include "engine/job/element_database.h"
#include "formats/startup.h"

namespace fuzzing {

class FuzzShell : public engine::HeadlessShellServices {
  public:
    // `what` names the file kind in the abort message; `expected` accepts the
    // Stop boxes its reader may show; `envVersionAnswer` is the answer to the
    // environment-file version question.
    FuzzShell(const char* what, bool (*expected)(const std::string&), bool envVersionAnswer)
        : what_(what),
          expected_(expected),
          envVersionAnswer_(envVersionAnswer),
          askEnvVersion_(engine::AskEnvFileVersionHook,
                         [this](int&) { return envVersionAnswer_; }) {}

    void ShowMessageBox(engine::MessageBoxKind kind, const std::string& text) override {
        if (kind != engine::MessageBoxKind::Stop || expected_(text)) return;
        std::fprintf(stderr, "unexpected message from %s: %s\n", what_, text.c_str());
        std::abort();
    }

  private:
    const char* what_;
    bool (*expected_)(const std::string&);
    bool envVersionAnswer_;
    engine::ScopedHook<decltype(engine::AskEnvFileVersionHook)> askEnvVersion_;
};

// Installs `shell`, starts the readers and names the scratch files
// /tmp/orbisect-NAME-fuzz-PID.EXT (the input) and ...-saved.EXT (the output).
inline bool StartHarness(FuzzShell& shell, const char* name, const char* ext, std::string& input,
                         std::string& output) {
    engine::SetShell(&shell);
    if (!formats::StartFormats()) return false;
    const std::string stem =
        std::string("/tmp/orbisect-") + name + "-fuzz-" + std::to_string(::getpid());
    input = stem + ext;
    output = stem + "-saved" + ext;
    return true;
}

// Writes one input to `path` and clears the job; false when the file cannot be written.
inline bool PrepareInput(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    engine::ClearAllData(true);
    return true;
}

}  // namespace fuzzing

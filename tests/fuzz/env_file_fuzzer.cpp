// libFuzzer harness of the environment-file reader: each input is read as an
// environment file (a full read: format, apertures, layers, trailer) into a
// cleared job, then exported again in version 4. A crash, a hang or an
// overrun is a fault (AddressSanitizer reports it), and so is an error box
// that is not one an environment file's reading can give.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/shell_services.h"
#include "engine/job/element_database.h"
#include "formats/environment/env_file.h"
#include "formats/startup.h"

namespace {

// The numbered errors of an environment file: a D code that cannot be defined
// (7, 18), an invalid shape (39, 69), thermal or custom parameters (70, 71),
// the custom-aperture file it names (24, 25, 41, 44, 50, 77), memory (43).
const std::set<int> kEnvFileErrors = {7, 18, 24, 25, 39, 41, 43, 44, 50, 69, 70, 71, 77};

bool IsEnvFileMessage(const std::string& text) {
    int number = 0;
    if (std::sscanf(text.c_str(), "Error %d:", &number) == 1) return kEnvFileErrors.count(number) != 0;
    return text.find("is not a Quorvin environment file") != std::string::npos ||
           text.rfind("Can't read file", 0) == 0;
}

class FuzzShell : public engine::ShellServices {
public:
    void SetStatusPaneText(const char*) override {}
    void ShowToolPrompt(int) override {}
    void ShowMessageBox(engine::MessageBoxKind kind, const std::string& text) override {
        if (kind != engine::MessageBoxKind::Stop || IsEnvFileMessage(text)) return;
        std::fprintf(stderr, "unexpected message from an environment file: %s\n", text.c_str());
        std::abort();
    }
    bool AskYesNo(const std::string&) override { return true; }
    bool AskOkCancel(const std::string&) override { return true; }
    void MessageBeep(engine::BeepKind) override {}
    bool PumpAbortKeys() override { return false; }
    bool IsShiftKeyDown() override { return false; }
    bool IsCtrlKeyDown() override { return false; }
    void SetWaitCursor(bool) override {}
    void InvalidateView() override {}
    void MarkDocumentModified() override {}
    void RefreshLayerList() override {}
    void SelectCurrentLayerInBars(int) override {}
    void EnableMainWindow(bool) override {}
    std::string DocumentPath() override { return {}; }
    void SendFrameCommand(int) override {}
    void PostFrameCommand(int) override {}
    bool AutoConvertApertureFile(const char*, int) override { return false; }
    bool AskUndoMemoryLimit(bool) override { return false; }
    bool AskEnvFileVersion(int&) override { return true; }
};

std::string gInput;
std::string gOutput;

bool Start() {
    static FuzzShell shell;
    engine::SetShell(&shell);
    if (!formats::StartFormats()) return false;
    const std::string stem = "/tmp/orbisect-env-fuzz-" + std::to_string(::getpid());
    gInput = stem + ".env";
    gOutput = stem + "-saved.env";
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = Start();
    if (!started) return 0;
    std::FILE* file = std::fopen(gInput.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    engine::ClearAllData(true);
    if (formats::ReadEnvironmentFile(gInput.c_str(), true)) formats::ExportEnvironmentFile(gOutput.c_str(), 4);
    return 0;
}

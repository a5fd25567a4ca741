// libFuzzer harness of the job-file reader: each input is opened as a job
// file into a cleared job, then the job is saved again. A crash, a hang or an
// overrun is a fault (AddressSanitizer reports it), and so is an error box
// whose number is not one a job file's reading can give.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/shell_services.h"
#include "engine/job/element_database.h"
#include "formats/job/job_file.h"
#include "formats/startup.h"

namespace {

// The numbered errors a job file can give: its own (61, 88, 95, 96, 100), those
// of a block's D code that cannot be defined (7, 18), and memory (43).
const std::set<int> kJobFileErrors = {7, 18, 43, 61, 88, 95, 96, 100};

// Answers every question with yes (go on reading) and checks each error box.
class FuzzShell : public engine::ShellServices {
public:
    void SetStatusPaneText(const char*) override {}
    void ShowToolPrompt(int) override {}
    void ShowMessageBox(engine::MessageBoxKind kind, const std::string& text) override {
        if (kind != engine::MessageBoxKind::Stop) return;
        int number = 0;
        if (std::sscanf(text.c_str(), "Error %d:", &number) != 1 || kJobFileErrors.count(number) == 0) {
            std::fprintf(stderr, "unexpected message from a job file: %s\n", text.c_str());
            std::abort();
        }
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
    bool AskEnvFileVersion(int&) override { return false; }
};

std::string gInput;
std::string gOutput;

bool Start() {
    static FuzzShell shell;
    engine::SetShell(&shell);
    if (!formats::StartFormats()) return false;
    const std::string stem = "/tmp/orbisect-job-fuzz-" + std::to_string(::getpid());
    gInput = stem + ".bin";
    gOutput = stem + "-saved.bin";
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
    if (formats::LoadOrSaveJob(gInput.c_str(), true, 0, nullptr)) {
        formats::LoadOrSaveJob(gOutput.c_str(), false, 0x0B, nullptr);
    }
    return 0;
}

// What the file-reader fuzz harnesses share: a headless shell that answers
// every question with yes (but declines to write a file beyond the writer's
// bound of elements) and aborts on an error box its reader cannot give, the
// start-up of the readers with per-process scratch file names, writing one
// input to its file into a cleared job, reading it with one of the load
// driver's readers, and painting and writing back what was read.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/display_hooks.h"
#include "display/drawing_area.h"
#include "display/mask_buffer.h"
#include "display/view_picture.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/core/dialog_hooks.h"
#include "engine/core/program_options.h"
#include "engine/core/shell_services.h"
#include "engine/core/view_state.h"
#include "engine/job/element_database.h"
#include "engine/job/layer_set.h"
#include "engine/job/layer_table.h"
#include "formats/drill/drill_frame.h"
#include "formats/load_driver.h"
#include "formats/writer/rs274_writer.h"
#include "platform/core/drawing_context.h"
#include "platform/core/surface.h"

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
    bool AskYesNo(const std::string& text) override {
        const std::string tooMany = formats::kManyElementsQuestion;
        return text.compare(0, tooMany.find('%'), tooMany, 0, tooMany.find('%')) != 0;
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
    if (!display::StartDisplay()) return false;
    const std::string stem =
        std::string("/tmp/orbisect-") + name + "-fuzz-" + std::to_string(::getpid());
    input = stem + ext;
    output = stem + "-saved" + ext;
    return true;
}

// The scratch files of one input, removed when it has been run.
class ScratchFiles {
  public:
    ScratchFiles(const std::string& input, const std::string& output)
        : input_(input), output_(output) {}
    ~ScratchFiles() {
        std::remove(input_.c_str());
        std::remove(output_.c_str());
    }
    ScratchFiles(const ScratchFiles&) = delete;
    ScratchFiles& operator=(const ScratchFiles&) = delete;

  private:
    const std::string& input_;
    const std::string& output_;
};

// Writes one input to `path` and clears the job; false when the file cannot be written.
inline bool PrepareInput(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    engine::ClearAllData(true);
    return true;
}

// A box that is an error only when it says the program failed itself (a
// number outside the error table): the file readers may give any of their
// numbered errors and notices, whose texts may quote the file.
inline bool IsReaderMessage(const std::string& text) {
    int number = 0;
    int end = 0;
    if (std::sscanf(text.c_str(), "Error %d: %n", &number, &end) != 1 || end == 0) return true;
    return text.compare(static_cast<std::size_t>(end), 14, "Internal error") != 0;
}

// Reads the input file as one file into the cleared job with the load
// driver's reader `kind` (formats::ReaderKind).
inline void LoadInput(const std::string& path, uint8_t kind) {
    engine::gLayerTable[0].name = path;
    formats::gReaderKind = kind;
    formats::LoadFilesIntoLayers(1, 0);
}

// The job painted whole into a small picture, then written as an RS-274-X
// file inside the largest frame: the painter and the writer see every element
// a reader could make.
inline void PaintAndWrite(const std::string& output) {
    constexpr int32_t kSide = 96;
    if (display::gLayerMask.data == nullptr && !display::AllocateScreenMasks()) return;
    display::ResizeDrawingArea(kSide, kSide, 0);
    display::UpdateBaseScale();
    display::UpdateVisibleWindow();
    display::ZoomToShowAll();
    platform::Surface picture(kSide, kSide, engine::gOptions.gColorPalette()[0]);
    platform::DrawingContext dc(picture);
    display::PaintViewPicture(dc);
    constexpr int32_t kFrame = 1000000000;
    engine::gAllLayersMode = 1;
    engine::gFrame = engine::Segment{-kFrame, -kFrame, kFrame, kFrame};
    formats::WriteGerberFile(false, output, true);
}

// One input of a reader harness: written to its scratch file in a cleared
// job, read by load(path), then painted and written back.
inline int RunReaderInput(const char* name, const char* ext, const char* what,
                          void (*load)(const std::string& path), const uint8_t* data, size_t size) {
    static std::string input;
    static std::string output;
    static FuzzShell shell(what, IsReaderMessage, true);
    static const bool started = StartHarness(shell, name, ext, input, output);
    if (!started) return 0;
    const ScratchFiles scratch(input, output);
    if (!PrepareInput(input, data, size)) return 0;
    load(input);
    PaintAndWrite(output);
    return 0;
}

// The drill reader in one dialect (formats::DrillDialect).
inline void LoadDrillInput(const std::string& path, uint8_t dialect) {
    engine::gOptions.gDrillDialect() = dialect;
    LoadInput(path, formats::kDrillReader);
}

}  // namespace fuzzing

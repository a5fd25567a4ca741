// Rewriting the user's Gerber files in place, for the report types whose
// apertures travel inside the Gerber files (an RS-274X header put in front):
// the "Modifying Gerber File(s)..." window, the progress over all files, and
// one file's copy through a temporary file in its own folder that replaces
// the original only when it is complete.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace convert {

struct ConversionSettings;

// The progress window of a rewrite exists.
extern bool gModifyingWindowOpen;

// The window for the time of a rewrite, closed on every way out. Opening it
// clears any earlier cancel.
class ModifyingWindow {
  public:
    ModifyingWindow();
    ~ModifyingWindow();
    ModifyingWindow(const ModifyingWindow&) = delete;
    ModifyingWindow& operator=(const ModifyingWindow&) = delete;

    // "Reading <path>..." in the window.
    void ShowReading(const std::string& path);
};

// The progress step over files: a hundredth of their total size, at least 1.
int ProgressStepOf(const std::vector<std::string>& paths);

// The format and units statements put at the top of a rewritten file, as
// "*%FSLAX24Y24*%" and "%MOIN*%" lines.
std::string GerberFormatHeader(const ConversionSettings& settings);

// A plain file of the file system that can be rewritten (no folder, device
// or pipe, and no link to one).
bool IsRewritableFile(const std::string& path);

// One Gerber file being rewritten. Opening reports parser error 2 and leaves
// through the run's error exit when either file cannot be opened; a cancel
// seen while reading does the same after the copy is thrown away. Until
// Replace succeeds the original is untouched, and the temporary file is
// removed when the object goes.
class GerberRewrite {
  public:
    GerberRewrite(const std::string& gerberPath, int progressStep, int& progressCounter);
    ~GerberRewrite();
    GerberRewrite(const GerberRewrite&) = delete;
    GerberRewrite& operator=(const GerberRewrite&) = delete;

    // The next byte of the original (bytes given back come first); -1 only
    // at the end of the file. Each byte read from the file steps the progress.
    int Next();
    void GiveBack(int c);
    void Write(std::string_view text);
    void Write(char c);
    // The rest of the original, as it is.
    void CopyRest();
    // Closes both files and puts the copy in the original's place (with the
    // original's permissions); a failed write or rename is parser error 9 or
    // 2 and the run's error exit, with the original kept.
    void Replace();

  private:
    void Discard();

    std::string gerberPath_;
    std::string temporaryPath_;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    std::vector<int> givenBack_;
    int step_;
    int& counter_;
};

}  // namespace convert

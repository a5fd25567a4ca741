/*
 * Copies a Gerber file byte by byte into a temporary file beside it and renames that copy over the
 * original as the last step. A caller constructs GerberRewrite, writes its new text, draws bytes
 * with Next or CopyRest and ends with Replace; both streams are closed then, so no reading or
 * writing may follow. Once temporaryPath_ is set, every failure path calls Discard before
 * AbortConversion.
 */
#include "convert/gerber_rewrite.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "convert/conversion_hooks.h"
#include "convert/conversion_run.h"
#include "convert/conversion_state.h"
#include "convert/parser_errors.h"
#include "convert/parser_machinery.h"
#include "platform/core/paths.h"

namespace convert {

bool gModifyingWindowOpen = false;

ModifyingWindow::ModifyingWindow() {
    gCancelRequested = false;
    OpenModifyingWindowHook("");
    gModifyingWindowOpen = true;
}

ModifyingWindow::~ModifyingWindow() {
    if (gModifyingWindowOpen) CloseModifyingWindowHook();
    gModifyingWindowOpen = false;
}

void ModifyingWindow::ShowReading(const std::string& path) {
    SetModifyingWindowTextHook("Reading " + path + "...");
}

int ProgressStepOf(const std::vector<std::string>& paths) {
    long long total = 0;
    for (const std::string& path : paths) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) total += st.st_size;
    }
    // A total of 250,000 bytes gives a step of 2,500; below 100 bytes the division gives 0, which
    // is raised to 1. Files that stat cannot find add nothing.
    const long long step = total / 100;
    return step < 1 ? 1 : step > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(step);
}

std::string GerberFormatHeader(const ConversionSettings& settings) {
    const std::uint8_t flags = settings.formatFlags;
    const std::string digits =
        std::to_string(settings.integerDigits) + std::to_string(settings.decimalDigits);
    std::string header = "*%FS";
    header += (flags & kLeadingZerosOmitted) != 0 ? 'L' : 'T';
    header += (flags & kAbsoluteCoordinates) != 0 ? 'A' : 'I';
    // One digit pair serves both axes: digits 3 and 3 with only the metric flag set give
    // "*%FSTIX33Y33*%" and "%MOMM*%".
    header += "X" + digits + "Y" + digits + "*%\n%MO";
    header += (flags & kMetricOutput) != 0 ? "MM" : "IN";
    header += "*%\n";
    return header;
}

bool IsRewritableFile(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself, so a symbolic link is refused; a rename over it would
    // replace the link and leave its target unchanged.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

GerberRewrite::GerberRewrite(const std::string& gerberPath, int progressStep, int& progressCounter)
    : gerberPath_(gerberPath), step_(progressStep), counter_(progressCounter) {
    // A name of its own beside the original, so that the rename stays on
    // one file system and no file of the user's is overwritten.
    std::string pattern =
        platform::JoinPath(platform::FolderOf(gerberPath),
                           "." + std::string(platform::FileNameOf(gerberPath)) + ".XXXXXX");
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0 || (out_ = ::fdopen(fd, "wb")) == nullptr) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(pattern.c_str());
        }
        ReportParserError(kErrorOpeningFile, {pattern});
        AbortConversion();
    }
    temporaryPath_ = pattern;
    if (IsRewritableFile(gerberPath)) in_ = std::fopen(gerberPath.c_str(), "rb");
    if (in_ == nullptr) {
        // Leaving a constructor early does not run this object's destructor, so the temporary file
        // must be removed here.
        Discard();
        ReportParserError(kErrorOpeningFile, {gerberPath});
        AbortConversion();
    }
}

GerberRewrite::~GerberRewrite() { Discard(); }

void GerberRewrite::Discard() {
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
    // Clearing the handles and the path makes a second call harmless, such as the destructor's
    // after a cancel.
    in_ = out_ = nullptr;
    if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
}

int GerberRewrite::Next() {
    if (!givenBack_.empty()) {
        // The last byte given back comes out first, so several bytes must be given back in reverse
        // order.
        const int c = givenBack_.back();
        givenBack_.pop_back();
        return c;
    }
    const int c = std::fgetc(in_);
    if (c == EOF) return -1;
    PumpProgress(counter_, step_);
    if (IsCancelRequested()) {
        Discard();
        AbortConversion();
    }
    return c;
}

void GerberRewrite::GiveBack(int c) {
    if (c >= 0) givenBack_.push_back(c);
}

void GerberRewrite::Write(std::string_view text) { std::fwrite(text.data(), 1, text.size(), out_); }

void GerberRewrite::Write(char c) { std::fputc(c, out_); }

void GerberRewrite::CopyRest() {
    for (int c = Next(); c >= 0; c = Next()) Write(static_cast<char>(c));
}

void GerberRewrite::Replace() {
    struct stat st {};
    // fgetc returns EOF for a read error too; only this flag tells it from the end of the file,
    // and it must be read before fclose.
    const bool readFailed = std::ferror(in_) != 0;
    // mkstemp lets only the owner read and write the new file, so the original's permission bits
    // are copied over.
    if (::stat(gerberPath_.c_str(), &st) == 0)
        ::fchmod(::fileno(out_), st.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO));
    // Write ignores its results; the stream's error flag keeps a failure until here. The fsync
    // comes before the rename, so that the original is not replaced by data still unwritten.
    const bool written =
        std::fflush(out_) == 0 && std::ferror(out_) == 0 && ::fsync(::fileno(out_)) == 0;
    std::fclose(in_);
    in_ = nullptr;
    const bool closed = std::fclose(out_) == 0;
    out_ = nullptr;
    if (readFailed) {
        Discard();
        ReportParserError(kErrorReadingLine, {0u, gerberPath_});
        AbortConversion();
    }
    if (!written || !closed) {
        Discard();
        ReportParserError(kErrorDiskFull);
        AbortConversion();
    }
    if (std::rename(temporaryPath_.c_str(), gerberPath_.c_str()) != 0) {
        Discard();
        ReportParserError(kErrorOpeningFile, {gerberPath_});
        AbortConversion();
    }
    temporaryPath_.clear();
}

}  // namespace convert

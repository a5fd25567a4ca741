/*
 * Opens, closes and reports the environment text file and hands its numbers, words and lines to
 * the readers. A read loads the text into gReadText at once, and the text readers then move the
 * scanner gRead through it. A write goes to a stream owned by gReplacement, which takes the old
 * file's place on commit. The number readers leave by a jump on bad input, so gTextReadJump must
 * be armed before they are called.
 */
#include "formats/environment/env_file.h"

#include <memory>

#include "engine/apertures/aperture_table.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/job/layer_table.h"
#include "formats/gerber/aperture_files.h"
#include "formats/reader_hooks.h"
#include "platform/core/numbers.h"
#include "platform/core/paths.h"
#include "platform/core/text_file.h"
#include "platform/core/text_scanner.h"

namespace formats {

std::FILE* gTextFile = nullptr;
std::string gEnvFileName;
uint8_t gEnvWriting = 0;
int32_t gEnvFileVersion = 0;
uint8_t gEnvFileVersionIndex = 0;

namespace {

// An environment file is a few kilobytes; a larger read stops here as if the
// file ended.
constexpr std::size_t kMaxEnvironmentText = std::size_t{64} << 20;

// The text of the file being read and the read position in it.
std::string gReadText;
platform::TextScanner gRead;
// Where the last number or word read ended (before the white space after it).
std::size_t gLastTokenEnd = 0;
// The new version of the file being written.
std::unique_ptr<platform::ReplaceFile> gReplacement;

constexpr std::size_t kNameLineSize = 1024;

void ClearText() {
    gReadText.clear();
    gReadText.shrink_to_fit();
    // The scanner goes together with the text it was built on, so no read position outlives the
    // buffer.
    gRead = platform::TextScanner();
}

bool LoadText(std::FILE* file) {
    ClearText();
    gLastTokenEnd = 0;
    char block[65536];
    for (;;) {
        const std::size_t n = std::fread(block, 1, sizeof block, file);
        if (n == 0) break;
        // The loop ends as soon as the cap is reached, so this subtraction cannot wrap. With 10
        // bytes of room and a full block, 10 bytes are appended and reading stops.
        const std::size_t room = kMaxEnvironmentText - gReadText.size();
        gReadText.append(block, n < room ? n : room);
        if (n >= room) break;
    }
    gRead = platform::TextScanner(gReadText);
    // fread gives 0 both at the end and on an error; ferror tells them apart. Text cut at the cap
    // counts as loaded.
    return !std::ferror(file);
}

}  // namespace

void ResetEnvironmentFileState() {
    // Runs before the fields are cleared so that a half-written replacement is dropped, not
    // committed.
    AbandonEnvironmentFile();
    gEnvFileName.clear();
    gEnvWriting = 0;
    gEnvFileVersion = 0;
    gEnvFileVersionIndex = 0;
}

// ---- Files ---------------------------------------------------------------------------------

bool OpenEnvironmentFile(const char* path, bool write, const char* defaultExtension) {
    if (gTextFile != nullptr) return true;
    // With a null path the name left in gEnvFileName by an earlier call is used again.
    if (path != nullptr) {
        gEnvFileName = path;
        if (defaultExtension != nullptr && std::string(defaultExtension) == "env") {
            if (!platform::HasExtension(gEnvFileName.c_str(), "env"))
                platform::ReplaceExtension(gEnvFileName, "env");
        } else if (defaultExtension != nullptr) {
            platform::AddDefaultExtension(gEnvFileName, defaultExtension);
        }
    }
    const std::string file = platform::MakeAbsolutePath(gEnvFileName.c_str());
    gEnvWriting = write ? 1 : 0;
    if (write) {
        auto replacement = std::make_unique<platform::ReplaceFile>();
        if (!replacement->Open(file, "wt")) return engine::ReportCantWrite(gEnvFileName.c_str());
        // The stream still belongs to the ReplaceFile. That is why closing and abandoning test
        // gReplacement first and call fclose just for files opened for reading.
        gTextFile = replacement->Stream();
        gReplacement = std::move(replacement);
        return true;
    }
    gTextFile = platform::OpenFile(file, "rt");
    if (gTextFile == nullptr) return engine::ReportCantRead(gEnvFileName.c_str());
    if (!LoadText(gTextFile)) {
        std::fclose(gTextFile);
        gTextFile = nullptr;
        return engine::ReportCantRead(gEnvFileName.c_str());
    }
    return true;
}

bool CloseEnvironmentFile() {
    if (gTextFile == nullptr) return true;
    bool ok = true;
    if (gReplacement) {
        ok = gReplacement->Commit();
        gReplacement.reset();
    } else {
        ok = std::fclose(gTextFile) == 0;
    }
    gTextFile = nullptr;
    ClearText();
    if (!ok) engine::ReportCantWrite(gEnvFileName.c_str());
    return ok;
}

void AbandonEnvironmentFile() {
    if (gReplacement) {
        gReplacement->Abandon();
        gReplacement.reset();
    } else if (gTextFile != nullptr) {
        std::fclose(gTextFile);
    }
    gTextFile = nullptr;
    ClearText();
}

bool FinishEnvironmentFile(bool ok) {
    // Closing comes first, so it happens even when ok is false, and a failed close keeps the
    // success message from being shown.
    const bool closed = CloseEnvironmentFile();
    return ReportLoadedOrSaved(ok && closed, "Environment", gEnvWriting != 0, gEnvFileName.c_str());
}

bool ReportLoadedOrSaved(bool ok, const char* what, bool saved, const char* path) {
    if (ok)
        engine::ShowStatus("%s %s '%s'", what, saved ? "saved to" : "loaded from",
                           path ? path : "");
    return ok;
}

void SetJobSourceName(const char* name) {
    engine::SetLayerName(engine::gLayerTable[0], name ? name : "");
}

// ---- Text readers ----------------------------------------------------------------------------

void AbortTextRead() { engine::AbortTo<engine::gTextReadJump>(1); }

int32_t ReadTextInt() {
    gRead.SkipBlanks();
    int32_t value = 0;
    if (!gRead.ReadInt(value)) AbortTextRead();
    // Noted before the white space is skipped, because that white space may hold the line end that
    // SkipTextLineAfterLastToken has to find.
    gLastTokenEnd = gRead.Position();
    gRead.SkipBlanks();
    return value;
}

int32_t ReadTextIntInRange(int32_t lo, int32_t hi) {
    const int32_t v = ReadTextInt();
    // Out of range gives lo, not the nearer bound: for 0..6, a 9 reads as 0.
    return (v < lo || v > hi) ? lo : v;
}

double ReadTextDouble() {
    gRead.SkipBlanks();
    double value = 0.0;
    if (!gRead.ReadDouble(value)) AbortTextRead();
    gLastTokenEnd = gRead.Position();
    gRead.SkipBlanks();
    return value;
}

bool ReadTextLine(std::string& out, std::size_t size) {
    out.clear();
    if (gRead.AtEnd()) return false;
    while (!gRead.AtEnd() && out.size() + 1 < size) {
        // Bytes above 127 end the line as control characters do.
        const signed char c = static_cast<signed char>(gRead.Take());
        // A tab is 9 and so ends the line as well; a CR is 13 and passes, to be dropped below when
        // it comes last.
        if (c <= 10) break;
        out.push_back(static_cast<char>(c));
    }
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return true;
}

bool ReadTextWord(std::string& out, std::size_t size) {
    gRead.SkipBlanks();
    out = gRead.ReadWhile([](int c) { return !platform::IsBlank(c); }, size);
    gLastTokenEnd = gRead.Position();
    return !out.empty();
}

std::string ReadTextName(std::size_t maxChars) {
    std::string line;
    ReadTextLine(line, kNameLineSize);
    const std::size_t pos = gRead.Position();
    // ReadTextLine may have stopped at its size limit or at another control byte. Looking at the
    // last byte taken shows whether the line end is already behind; skipping regardless would lose
    // the next line.
    if (pos > 0 && gReadText[pos - 1] != '\n') SkipTextLine();
    return std::string(platform::TextScanner(line).ReadWord().substr(0, maxChars));
}

void SkipTextLineAfterLastToken() {
    // Goes back over white space that may have crossed a line end. In "5 7", line end, "8", the
    // scanner stands at the 8 after reading 7; from the saved position just the first line is
    // dropped.
    if (gLastTokenEnd <= gReadText.size()) gRead.MoveTo(gLastTokenEnd);
    SkipTextLine();
}

bool AtTextEnd() {
    gRead.SkipBlanks();
    return gRead.AtEnd();
}

void SkipTextLine() {
    while (!gRead.AtEnd() && gRead.Take() != '\n') {
    }
}

// ---- Edited aperture ---------------------------------------------------------------------------

int32_t EditedApertureExtra() {
    return gEditedAperture != nullptr ? gEditedAperture->shape.extra : 0;
}

engine::CustomAperture EditedApertureCustom() {
    return gEditedAperture != nullptr ? engine::CustomOf(gEditedAperture->shape)
                                      : engine::CustomAperture();
}

// ---- Start-up -----------------------------------------------------------------------------------

void InstallEnvironmentHooks() {
    ReadEnvironmentFileHook.Set([](const char* path) { return ReadEnvironmentFile(path, true); });
}

}  // namespace formats

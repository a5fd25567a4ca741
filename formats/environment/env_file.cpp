#include "formats/environment/env_file.h"

#include <cctype>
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

// The text of the file being read and the read position.
std::string gReadText;
std::size_t gReadPos = 0;
// Where the last number or word read ended (before the white space after it).
std::size_t gLastTokenEnd = 0;
// The new version of the file being written.
std::unique_ptr<platform::ReplaceFile> gReplacement;

constexpr std::size_t kNameLineSize = 1024;

bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int PeekChar() {
    return gReadPos < gReadText.size() ? static_cast<unsigned char>(gReadText[gReadPos]) : -1;
}

void SkipSpace() {
    while (gReadPos < gReadText.size() && IsSpace(static_cast<unsigned char>(gReadText[gReadPos])))
        ++gReadPos;
}

bool LoadText(std::FILE* file) {
    gReadText.clear();
    gReadPos = 0;
    gLastTokenEnd = 0;
    char block[65536];
    for (;;) {
        const std::size_t n = std::fread(block, 1, sizeof block, file);
        if (n == 0) break;
        const std::size_t room = kMaxEnvironmentText - gReadText.size();
        gReadText.append(block, n < room ? n : room);
        if (n >= room) break;
    }
    return !std::ferror(file);
}

}  // namespace

void ResetEnvironmentFileState() {
    AbandonEnvironmentFile();
    gEnvFileName.clear();
    gEnvWriting = 0;
    gEnvFileVersion = 0;
    gEnvFileVersionIndex = 0;
}

// ---- Files ---------------------------------------------------------------------------------

bool OpenEnvironmentFile(const char* path, bool write, const char* defaultExtension) {
    if (gTextFile != nullptr) return true;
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
    gReadText.clear();
    gReadText.shrink_to_fit();
    gReadPos = 0;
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
    gReadText.clear();
    gReadPos = 0;
}

bool FinishEnvironmentFile(bool ok) {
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
    SkipSpace();
    std::size_t end = gReadPos;
    if (end < gReadText.size() && (gReadText[end] == '+' || gReadText[end] == '-')) ++end;
    const std::size_t digits = end;
    while (end < gReadText.size() && std::isdigit(static_cast<unsigned char>(gReadText[end])))
        ++end;
    int32_t value = 0;
    if (end == digits ||
        !platform::ParseInt(std::string_view(gReadText).substr(gReadPos, end - gReadPos), value)) {
        AbortTextRead();
    }
    gReadPos = end;
    gLastTokenEnd = end;
    SkipSpace();
    return value;
}

int32_t ReadTextIntInRange(int32_t lo, int32_t hi) {
    const int32_t v = ReadTextInt();
    return (v < lo || v > hi) ? lo : v;
}

double ReadTextDouble() {
    SkipSpace();
    double value = 0.0;
    const std::size_t used =
        platform::ParseDoublePrefix(std::string_view(gReadText).substr(gReadPos), value);
    if (used == 0) AbortTextRead();
    gReadPos += used;
    gLastTokenEnd = gReadPos;
    SkipSpace();
    return value;
}

bool ReadTextLine(std::string& out, std::size_t size) {
    out.clear();
    if (gReadPos >= gReadText.size()) return false;
    while (gReadPos < gReadText.size() && out.size() + 1 < size) {
        const signed char c = static_cast<signed char>(gReadText[gReadPos++]);
        if (c <= 10) break;
        out.push_back(static_cast<char>(c));
    }
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return true;
}

bool ReadTextWord(std::string& out, std::size_t size) {
    out.clear();
    SkipSpace();
    while (gReadPos < gReadText.size() && out.size() < size && !IsSpace(PeekChar())) {
        out.push_back(gReadText[gReadPos++]);
    }
    gLastTokenEnd = gReadPos;
    return !out.empty();
}

std::string ReadTextName(std::size_t maxChars) {
    std::string line;
    ReadTextLine(line, kNameLineSize);
    if (gReadPos > 0 && gReadPos <= gReadText.size() && gReadText[gReadPos - 1] != '\n')
        SkipTextLine();
    std::size_t start = 0;
    while (start < line.size() && IsSpace(static_cast<unsigned char>(line[start]))) ++start;
    std::size_t end = start;
    while (end < line.size() && end - start < maxChars &&
           !IsSpace(static_cast<unsigned char>(line[end])))
        ++end;
    return line.substr(start, end - start);
}

void SkipTextLineAfterLastToken() {
    if (gLastTokenEnd <= gReadText.size()) gReadPos = gLastTokenEnd;
    SkipTextLine();
}

bool AtTextEnd() {
    SkipSpace();
    return gReadPos >= gReadText.size();
}

void SkipTextLine() {
    while (gReadPos < gReadText.size() && gReadText[gReadPos++] != '\n') {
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

/*
 * Keeps the program's settings on disk as a binary image of the options record.
 * TransferOptionsFile maps a mode to reading, writing or deleting the one file in the user's
 * settings folder, working on the global options. Reading builds and checks a copy before it
 * replaces the caller's record, and writing goes through a replacement file that must be
 * committed. Deleting sets a lock that turns later transfers into no-ops until the state is reset.
 */
#include "app/options_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/core/paths.h"
#include "platform/core/settings.h"
#include "platform/core/text_file.h"

namespace app {

bool gOptionsFileLocked = false;

namespace {

// unique_ptr does not call its deleter for a null pointer, so a failed open needs no test here.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

constexpr const char* kOptionsFileName = "orbisect.cfg";

}  // namespace

std::string OptionsFilePath() {
    return platform::JoinPath(platform::UserSettingsFolder(), kOptionsFileName);
}

bool ReadOptionsFile(const std::string& path, engine::ProgramOptions& options) {
    using namespace engine;
    File file(platform::OpenFile(path, "rb"));
    if (!file) return false;

    std::uint8_t header[kProgramOptionsHeaderSize];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return false;
    if (LoadLittleEndian<std::uint32_t>(header + option_offset::Magic1) != kProgramOptionsMagic1 ||
        LoadLittleEndian<std::uint32_t>(header + option_offset::Magic2) != kProgramOptionsMagic2 ||
        LoadLittleEndian<std::uint32_t>(header + option_offset::Version) !=
            kProgramOptionsVersion) {
        return false;
    }

    // The size field says how far the body reaches; a larger one is read only
    // as far as this record goes, and a file shorter than its size field gives
    // what it holds. The rest keeps the values in memory.
    std::uint32_t size = LoadLittleEndian<std::uint32_t>(header + option_offset::Size);
    if (size > kProgramOptionsSize) size = static_cast<std::uint32_t>(kProgramOptionsSize);
    // Starting from a copy keeps the header in memory and every byte the file does not supply, and
    // leaves options untouched until the end.
    ProgramOptions read = options;
    // A size no larger than the header means there is no body; without this test the unsigned
    // subtraction below could wrap.
    if (size > kProgramOptionsHeaderSize) {
        auto body = read.Body().first(size - kProgramOptionsHeaderSize);
        const std::size_t got = std::fread(body.data(), 1, body.size(), file.get());
        const auto& current = options.Body();
        for (std::size_t i = got; i < body.size(); ++i) body[i] = current[i];
    }
    // Checked on the copy, so out-of-range values from the file never reach options.
    CheckProgramOptionRanges(read);
    options = read;
    return true;
}

bool WriteOptionsFile(const std::string& path, const engine::ProgramOptions& options) {
    // The path is this system's own, so only '/' separates its folders.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (!folder.empty() && !platform::CreateFolders(folder.string())) return false;
    platform::ReplaceFile file;
    if (!file.Open(path, "wb")) return false;
    const auto bytes = options.Bytes();
    file.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return file.Commit();
}

void TransferOptionsFile(int mode) {
    // Tested before the mode, so the write at exit cannot recreate a file that was deleted earlier
    // in the run.
    if (gOptionsFileLocked) return;
    switch (mode) {
        case kOptionsFileRead:
            ReadOptionsFile(OptionsFilePath(), engine::gOptions);
            break;
        case kOptionsFileWrite:
            WriteOptionsFile(OptionsFilePath(), engine::gOptions);
            break;
        case kOptionsFileDelete:
            platform::RemoveFile(OptionsFilePath());
            gOptionsFileLocked = true;
            break;
        default:
            break;
    }
}

void ResetOptionsFileState() { gOptionsFileLocked = false; }

}  // namespace app

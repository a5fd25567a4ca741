// Shared libraries the program loads while it runs (the conversion library,
// the print module), found in the program's library folder: the folder of
// this platform library's own file, which is <exe folder>/../lib in the build
// tree and in an installed tree alike.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The canonical path of the loaded file (the executable or a shared library)
// whose code or data holds address; empty when it is not known.
std::string FileHoldingAddress(const void* address);

// The folder of the file holding the platform core, or <exe folder>/../lib
// when the core is built into the executable; empty when not known. Never a
// folder named by the environment or the current folder.
std::string ProgramLibraryFolder();
// <ProgramLibraryFolder()>/<fileName>; empty when the folder is not known.
std::string ProgramLibraryPath(std::string_view fileName);

// The full path of a library of that file name ("libkestrelite.so") when the
// process has it loaded now; empty otherwise. Nothing is loaded.
std::string LoadedLibraryPath(const std::string& fileName);

class SharedLibrary {
  public:
    SharedLibrary() = default;
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Loads the library at path (resolving all its symbols now); false with
    // Error() set when it cannot be loaded.
    bool Open(const std::string& path);
    bool IsOpen() const { return handle_ != nullptr; }
    // The address of an exported symbol, null when there is none.
    void* Symbol(const char* name) const;
    const std::string& Error() const { return error_; }
    void Close();

  private:
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace platform

// The program and the batch driver started from a window test, and what the
// tests read back from the display's pictures: the view's rectangle and the
// spots of one colour in it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/surface.h"

namespace wxtest {

// The program runs with its settings in a folder of the test's own (and
// GDK_SCALE=1); it is killed when the object goes while it still runs.
class ProgramRun {
  public:
    ProgramRun(const std::vector<std::string>& args, const std::filesystem::path& config,
               const std::vector<std::string>& extraEnv = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool Started() const { return pid_ > 0; }
    // The exit status once the program ended within the time; -1 when it
    // did not end (it is then killed), 128 + the signal when one ended it.
    int WaitForExit(int seconds);

  private:
    pid_t pid_ = -1;
};

// Runs the batch driver with the words, its standard output into the file
// (none: thrown away); its exit status.
int RunDriver(const std::vector<std::string>& args, const std::string& output = "/dev/null");

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

// Waits, up to the seconds, until the condition holds; whether it did.
bool WaitFor(const std::function<bool()>& condition, double seconds);

// A picture of the whole display taken once two in a row are the same (the
// program has finished drawing), within the seconds; false when it kept changing.
bool SteadyScreen(const std::string& path, platform::Surface& picture, double seconds = 15);

// The view in a picture of the frame: the columns and rows that hold many
// pixels of the view's background colour (no bar or control of the frame has
// long stretches of pure black; the view's margins around a fitted job do).
struct ViewRect {
    int x = 0, y = 0, width = 0, height = 0;
};
ViewRect FindView(const platform::Surface& frame, platform::Colour background);

// Where the part (a picture of one window) lies in the whole picture: the
// offset at which every pixel agrees; false when there is none.
bool LocateIn(const platform::Surface& whole, const platform::Surface& part, int& dx, int& dy);

// The pixels that differ between two pictures of one size (all of them for
// pictures of different sizes).
int CountChanged(const platform::Surface& a, const platform::Surface& b);

// The connected spots of pixels that pass the test inside the rectangle,
// each as its centre (rounded) and size, ordered by x then y; spots smaller
// than least pixels are left out.
struct Spot {
    int x = 0, y = 0, pixels = 0;
};
std::vector<Spot> FindSpots(const platform::Surface& picture, const ViewRect& within,
                            const std::function<bool(platform::Colour)>& test, int least);

}  // namespace wxtest

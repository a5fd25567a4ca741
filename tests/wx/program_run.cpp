/*
 * Starts the program and the batch driver as child processes, and turns pictures of the display
 * into rectangles, spots and counts that a test can compare. A ProgramRun holds just the child's
 * process id, which is cleared once the exit status has been collected, so the destructor kills
 * only a child still on record. SteadyScreen repeats a picture through WaitFor until it settles;
 * FindView then finds the view's rectangle in such a picture, and FindSpots searches inside a
 * rectangle of that kind.
 */
#include "tests/wx/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/wx/x_driver.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace wxtest {

namespace fs = std::filesystem;

ProgramRun::ProgramRun(const std::vector<std::string>& args, const fs::path& config,
                       const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env{"XDG_CONFIG_HOME=" + config.string(), "GDK_SCALE=1"};
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Inherited entries for the two names set above are skipped, so the child gets one value
        // for each. Finding the prefix at position 0 is a starts-with test.
        if (entry.rfind("XDG_CONFIG_HOME=", 0) != 0 && entry.rfind("GDK_SCALE=", 0) != 0)
            env.push_back(entry);
    }
    std::vector<std::string> words{ORBISECT_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    // These arrays point into the strings of words and env, so neither vector may change from here
    // until the spawn returns. Each array ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv, envp;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // posix_spawn returns an error number and may leave the id unspecified on failure; -1 makes
    // Started() false and the destructor idle.
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
}

// The wait after the kill collects the child, so that no zombie process stays behind.
ProgramRun::~ProgramRun() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

int ProgramRun::WaitForExit(int seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        // With WNOHANG the call returns 0 while the child still runs. Once it is collected the id
        // is forgotten, since the system may give the same number to another process.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // An exit with 3 gives 3; an end by SIGKILL, signal 9, gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The id is kept, which leaves the kill to the destructor. A time of zero ends here without
    // asking for the status.
    return -1;
}

// Waits for the driver without a time limit. A failed start and an end by a signal both give -1,
// unlike WaitForExit.
int RunDriver(const std::vector<std::string>& args, const std::string& output) {
    std::vector<std::string> words{ORBISECT_CLI};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opens the file as descriptor 1 in the child only; this process keeps its own output, and the
    // child's error output is inherited.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that can't be opened gives an empty vector, which SteadyScreen relies on to reject a
// missing picture.
std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The condition is tested before the clock, so it runs at least once even with no time given, and
// a slow condition can overrun the limit.
bool WaitFor(const std::function<bool()>& condition, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

bool SteadyScreen(const std::string& path, platform::Surface& picture, double seconds) {
    std::vector<std::uint8_t> previous;
    const bool steady = WaitFor(
        [&] {
            if (Drive({"screen:" + path}) != 0) return false;
            std::vector<std::uint8_t> now = ReadBytes(path);
            // The first picture has nothing to match, so at least two are taken. The files' bytes
            // are compared, and the last file written is the one decoded below.
            const bool same = !now.empty() && now == previous;
            previous = std::move(now);
            return same;
        },
        seconds);
    return steady && platform::ReadPng(path, picture);
}

ViewRect FindView(const platform::Surface& frame, platform::Colour background) {
    constexpr int kLeast = 150;
    std::vector<int> columns(static_cast<std::size_t>(frame.Width()));
    std::vector<int> rows(static_cast<std::size_t>(frame.Height()));
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            if (frame.Pixel(x, y) != background) continue;
            ++columns[static_cast<std::size_t>(x)];
            ++rows[static_cast<std::size_t>(y)];
        }
    }
    auto span = [](const std::vector<int>& counts, int& first, int& last) {
        first = -1;
        last = -1;
        for (int i = 0; i < static_cast<int>(counts.size()); ++i) {
            if (counts[static_cast<std::size_t>(i)] < kLeast) continue;
            if (first < 0) first = i;
            last = i;
        }
    };
    int x0, x1, y0, y1;
    span(columns, x0, x1);
    span(rows, y0, y1);
    if (x0 < 0 || y0 < 0) return ViewRect{};
    return ViewRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// Tries offsets row by row and takes the first full match. A part larger than the whole never
// enters the loops, and dx and dy are written only on success.
bool LocateIn(const platform::Surface& whole, const platform::Surface& part, int& dx, int& dy) {
    for (int oy = 0; oy + part.Height() <= whole.Height(); ++oy) {
        for (int ox = 0; ox + part.Width() <= whole.Width(); ++ox) {
            bool same = true;
            for (int y = 0; y < part.Height() && same; ++y) {
                for (int x = 0; x < part.Width() && same; ++x)
                    same = whole.Pixel(ox + x, oy + y) == part.Pixel(x, y);
            }
            if (same) {
                dx = ox;
                dy = oy;
                return true;
            }
        }
    }
    return false;
}

int CountChanged(const platform::Surface& a, const platform::Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return std::max(a.Width() * a.Height(), b.Width() * b.Height());
    int changed = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) changed += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    }
    return changed;
}

std::vector<Spot> FindSpots(const platform::Surface& picture, const ViewRect& within,
                            const std::function<bool(platform::Colour)>& test, int least) {
    const int w = within.width;
    const int h = within.height;
    // Indexed by position within the rectangle, y * w + x, not within the picture.
    std::vector<std::uint8_t> seen(static_cast<std::size_t>(std::max(0, w * h)));
    // The bounds are checked before the pixel is read; callers below also ask this first, before
    // they index seen.
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               test(picture.Pixel(within.x + x, within.y + y));
    };
    std::vector<Spot> spots;
    std::vector<std::pair<int, int>> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (seen[static_cast<std::size_t>(y * w + x)] != 0 || !inside(x, y)) continue;
            // Pixels up to two apart join, so that a one-pixel line across a
            // spot (the cursor's cross) does not cut it in two.
            std::int64_t sumX = 0, sumY = 0;
            int count = 0;
            stack.assign(1, {x, y});
            // Pixels are marked when pushed, not when popped, so each is counted once however many
            // neighbours reach it.
            seen[static_cast<std::size_t>(y * w + x)] = 1;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                sumX += px;
                sumY += py;
                ++count;
                // A 5 x 5 neighbourhood: matching pixels at x = 10 and 12 join directly, those at
                // 10 and 13 need another between.
                for (int dy = -2; dy <= 2; ++dy) {
                    for (int dx = -2; dx <= 2; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        if (!inside(nx, ny) || seen[static_cast<std::size_t>(ny * w + nx)] != 0)
                            continue;
                        seen[static_cast<std::size_t>(ny * w + nx)] = 1;
                        stack.emplace_back(nx, ny);
                    }
                }
            }
            if (count < least) continue;
            // Adding half the count rounds the mean: pixels at x = 3 and 4 sum to 7, and (7 + 1) /
            // 2 gives 4. The rectangle's corner turns the result back into picture coordinates.
            spots.push_back(Spot{within.x + static_cast<int>((sumX + count / 2) / count),
                                 within.y + static_cast<int>((sumY + count / 2) / count), count});
        }
    }
    std::sort(spots.begin(), spots.end(),
              [](const Spot& a, const Spot& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return spots;
}

}  // namespace wxtest

/*
 * Turns pictures into ink masks of one byte per pixel, slides the reference mask over the
 * painter's mask and counts where they disagree. CompareAligned derives nine starting offsets from
 * the two ink boxes and hands each to CompareNear, which tries the shifts in a square around it
 * through CompareAt and lets CountBeyondEdge classify the differences of the winner only. The
 * resulting Comparison carries its offset, so WriteDifferencePicture can draw the same alignment.
 * RunTool and HasTool run external programs and look for them on PATH.
 */
#include "tests/display/picture_compare.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

extern char** environ;

namespace painttest {

std::int64_t InkMask::Count() const {
    // The sum equals the number of ink pixels only as long as a mask stores exactly 0 or 1.
    std::int64_t n = 0;
    for (std::uint8_t v : ink) n += v;
    return n;
}

engine::Segment InkMask::Box() const {
    engine::Segment box = engine::EmptyBox();
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            if (ink[static_cast<std::size_t>(y) * width + x] != 0) box.Include(x, y);
        }
    }
    return box;
}

namespace {

InkMask EmptyMaskOf(const platform::Surface& picture) {
    InkMask m;
    m.width = picture.Width();
    m.height = picture.Height();
    m.ink.assign(static_cast<std::size_t>(m.width) * m.height, 0);
    return m;
}

std::uint8_t Brightest(platform::Colour c) {
    // The largest channel keeps a pure red line as lit as a white one: 0x0000FF gives 255, where
    // an average would give 85.
    return std::max({platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)});
}

}  // namespace

InkMask InkOfPainter(const platform::Surface& picture, platform::Colour background) {
    InkMask m = EmptyMaskOf(picture);
    for (std::size_t i = 0; i < m.ink.size(); ++i)
        m.ink[i] = picture.Pixels()[i] != background ? 1 : 0;
    return m;
}

InkMask InkOfReference(const platform::Surface& picture) {
    InkMask m = EmptyMaskOf(picture);
    std::map<int, std::int64_t> histogram;
    for (platform::Colour c : picture.Pixels()) {
        const int v = Brightest(c);
        // Near-black values stay out of the histogram; otherwise a black background would usually
        // be the most common value and pull the threshold down to 1.
        if (v > 8) ++histogram[v];
    }
    // Without any lit pixel the mode stays 255 and the threshold is 127, so a black picture gives
    // an empty mask.
    int mode = 255;
    std::int64_t best = -1;
    for (const auto& [value, count] : histogram) {
        // The map runs from dark to bright and the test is strict, so of two equally common values
        // the darker one wins and gives the lower threshold.
        if (count > best) {
            best = count;
            mode = value;
        }
    }
    const int threshold = std::max(mode / 2, 1);
    for (std::size_t i = 0; i < m.ink.size(); ++i)
        m.ink[i] = Brightest(picture.Pixels()[i]) >= threshold ? 1 : 0;
    return m;
}

namespace {

// Ink of the mask in the 3 x 3 block around (x, y).
bool NearInk(const InkMask& m, std::int32_t x, std::int32_t y) {
    for (std::int32_t j = -1; j <= 1; ++j) {
        for (std::int32_t i = -1; i <= 1; ++i) {
            if (m.At(x + i, y + j)) return true;
        }
    }
    return false;
}

}  // namespace

Comparison CompareAt(const InkMask& painter, const InkMask& reference, std::int32_t dx,
                     std::int32_t dy) {
    Comparison c;
    c.dx = dx;
    c.dy = dy;
    // The frame covers both pictures in painter coordinates. With a painter 100 wide, a reference
    // 90 wide and dx = -5 it runs from -5 to 99, so ink hanging over either side counts as a
    // difference.
    const std::int32_t x1 = std::min(0, dx);
    const std::int32_t y1 = std::min(0, dy);
    const std::int32_t x2 = std::max(painter.width, reference.width + dx);
    const std::int32_t y2 = std::max(painter.height, reference.height + dy);
    for (std::int32_t y = y1; y < y2; ++y) {
        for (std::int32_t x = x1; x < x2; ++x) {
            const bool a = painter.At(x, y);
            const bool b = reference.At(x - dx, y - dy);
            c.unionInk += (a || b) ? 1 : 0;
            c.differing += a != b ? 1 : 0;
        }
    }
    c.pixels = static_cast<std::int64_t>(x2 - x1) * (y2 - y1);
    return c;
}

void CountBeyondEdge(const InkMask& painter, const InkMask& reference, Comparison& at) {
    const auto near = NearInk;
    at.beyondEdge = 0;
    // These bounds must match those of CompareAt, or beyondEdge would cover other pixels than
    // differing does.
    const std::int32_t x1 = std::min(0, at.dx);
    const std::int32_t y1 = std::min(0, at.dy);
    const std::int32_t x2 = std::max(painter.width, reference.width + at.dx);
    const std::int32_t y2 = std::max(painter.height, reference.height + at.dy);
    for (std::int32_t y = y1; y < y2; ++y) {
        for (std::int32_t x = x1; x < x2; ++x) {
            const bool a = painter.At(x, y);
            const bool b = reference.At(x - at.dx, y - at.dy);
            if (a == b) continue;
            // Only one mask has ink here, so the other is searched in its own coordinates: painter
            // ink at x = 10 with dx = 3 looks at reference columns 6 to 8.
            const bool edge = a ? near(reference, x - at.dx, y - at.dy) : near(painter, x, y);
            at.beyondEdge += edge ? 0 : 1;
        }
    }
}

Comparison CompareAligned(const InkMask& painter, const InkMask& reference, std::int32_t search) {
    const engine::Segment a = painter.Box();
    const engine::Segment b = reference.Box();
    if (a.IsEmpty() || b.IsEmpty()) return CompareNear(painter, reference, 0, 0, search);
    // The boxes lined up by their low edges, their centres or their high
    // edges: a stray line in one picture moves one edge of its box only.
    const std::int32_t xs[3] = {
        a.x1 - b.x1, static_cast<std::int32_t>((std::int64_t{a.x1} + a.x2 - b.x1 - b.x2) / 2),
        a.x2 - b.x2};
    // Rows 10..20 against 3..12 give 7 from the low edges, 7 from the centres (15 / 2 truncated)
    // and 8 from the high edges. The sums are 64-bit so that adding edges cannot overflow.
    const std::int32_t ys[3] = {
        a.y1 - b.y1, static_cast<std::int32_t>((std::int64_t{a.y1} + a.y2 - b.y1 - b.y2) / 2),
        a.y2 - b.y2};
    Comparison best;
    bool first = true;
    for (std::int32_t x : xs) {
        for (std::int32_t y : ys) {
            const Comparison c = CompareNear(painter, reference, x, y, search);
            // The default best has no differences and could never be beaten, hence the flag for
            // the first candidate.
            if (first || c.differing < best.differing) best = c;
            first = false;
        }
    }
    return best;
}

Comparison CompareNear(const InkMask& painter, const InkMask& reference, std::int32_t baseX,
                       std::int32_t baseY, std::int32_t search) {
    // The base offset is measured first and replaced only by a strictly better one, so ties keep
    // it.
    Comparison best = CompareAt(painter, reference, baseX, baseY);
    for (std::int32_t dy = -search; dy <= search; ++dy) {
        for (std::int32_t dx = -search; dx <= search; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const Comparison c = CompareAt(painter, reference, baseX + dx, baseY + dy);
            if (c.differing < best.differing) best = c;
        }
    }
    CountBeyondEdge(painter, reference, best);
    return best;
}

bool WriteDifferencePicture(const std::string& path, const InkMask& painter,
                            const InkMask& reference, const Comparison& at) {
    // The picture has the painter's size; reference ink shifted outside it is counted by CompareAt
    // but not drawn here.
    platform::Surface out(painter.width, painter.height, 0);
    for (std::int32_t y = 0; y < painter.height; ++y) {
        for (std::int32_t x = 0; x < painter.width; ++x) {
            const bool a = painter.At(x, y);
            const bool b = reference.At(x - at.dx, y - at.dy);
            platform::Colour c = a && b ? 0xFFFFFF : a ? 0x0000FF : b ? 0xFF0000 : 0;
            if (a != b && !NearInk(a ? reference : painter, a ? x - at.dx : x, a ? y - at.dy : y)) {
                c = a ? 0x00FFFF : 0xFFFF00;  // beyond the edge: yellow (painter only) or cyan
            }
            out.SetPixel(x, y, c);
        }
    }
    return out.WritePng(path);
}

bool RunTool(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The spawned program finds the end of its arguments by this null pointer. The other pointers
    // borrow from argv, which outlives the call.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // The exit status has a meaning only after a normal exit, so a program ended by a signal
    // counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool HasTool(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::stringstream folders(path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((folder + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace painttest

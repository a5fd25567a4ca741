// Every drill file of the public boards loads with the holes the file holds,
// where the file puts them: a simple scan of each file's coordinate lines
// gives the expected holes, and gerbv's picture of a few files over the same
// window shows a hole wherever the reader put one and nowhere else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/surface.h"
#include "tests/formats/drill/drill_fixture.h"

// POSIX leaves this declaration to the program. RunProgram passes it on so that the child gets
// this process's environment.
extern char** environ;

namespace {

using namespace drilltest;
namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(ORBISECT_SHARED_DIR) / "corpus" / "public-boards";

// The extension is compared in lower case, so that "core.TXT" is found as well as "mixtape.txt".
bool IsDrillFileName(const fs::path& path) {
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* drill : {".drl", ".drd", ".txt", ".xln", ".exc", ".ncd", ".dri"}) {
        if (ext == drill) return true;
    }
    return false;
}

std::vector<std::string> CorpusDrillFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error_code overload an absent corpus gives no iterations and so an empty list,
    // which the suite's instantiation replaces with "<absent>".
    for (const auto& item : fs::recursive_directory_iterator(kCorpus, ec)) {
        if (item.is_regular_file() && IsDrillFileName(item.path())) {
            files.push_back(fs::relative(item.path(), kCorpus).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The file declares no zero suppression: the user sets the drill format to
// leading zeros omitted (2.4 inch, absolute).
bool NeedsLeadingZerosOmitted(const std::string& file) {
    return file == "boards/8bit-mixtape/mixtape.txt";
}
// Files that only rout.
bool IsRoutOnly(const std::string& file) {
    return file == "gerbers/drill/arc-route.drl" || file == "gerbers/drill/linear-route.drl";
}

// ---- The independent scan -------------------------------------------------------------------

// A routed arc by its ends, in the file's direction.
struct ScannedArc {
    Point from, to;
    bool counterClockwise = false;
};

// Each list is in the order of the file. The tests compare slots and arcs in that order, and holes
// after sorting.
struct ScannedHoles {
    std::vector<Point> holes;
    std::vector<Segment> slots;
    std::vector<ScannedArc> arcs;
};

struct ScanUnits {
    bool metric = false;
    bool leadingOmitted = false;
};

// A coordinate of the file in micro-inches (the units of an inch job).
int32_t Decode(const std::string& digits, const ScanUnits& units) {
    // Both formats are six digits wide: 3.3 in millimetres and 2.4 in inches.
    const int decimals = units.metric ? 3 : 4;
    const int width = units.metric ? 6 : 6;
    double value = 0;
    if (digits.find('.') != std::string::npos) {
        // A number with a decimal point states its own scale, so zero suppression does not apply
        // to it.
        value = std::strtod(digits.c_str(), nullptr);
    } else {
        std::string d = digits;
        bool negative = false;
        if (!d.empty() && (d[0] == '-' || d[0] == '+')) {
            negative = d[0] == '-';
            // The sign goes before the padding, or it would take up one of the six places.
            d.erase(0, 1);
        }
        // With trailing zeros omitted the digits are filled up on the right: "7003" becomes
        // "700300", which is 70.03 inches at four decimals. With leading zeros omitted it stays
        // 7003 and means 0.7003.
        if (!units.leadingOmitted) d.resize(static_cast<std::size_t>(width), '0');
        value = std::strtod(d.c_str(), nullptr) / std::pow(10.0, decimals);
        if (negative) value = -value;
    }
    const double inches = units.metric ? value / 25.4 : value;
    return static_cast<int32_t>(std::lround(inches * 1e6));
}

// Reads the text line by line, carrying the position, the motion mode and the tool's state from
// one line to the next. Lines that start with neither X nor Y once a routing code is removed add
// nothing to the result. The leadingOmitted argument holds until a unit line names LZ or TZ.
ScannedHoles ScanDrillFile(const std::string& text, bool leadingOmitted) {
    ScannedHoles out;
    ScanUnits units;
    units.leadingOmitted = leadingOmitted;
    Point modal;
    // -1 stands for drilling, and 0 to 3 are the routing modes G00 to G03. G05 goes back to
    // drilling.
    int motion = -1;  // drilling
    // Down from the start, so that cuts count in a file that does not use M15 to M17.
    bool toolDown = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        for (char& c : line) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The comparisons with whole lines such as "M72" and "G05" would fail on a CR left over
        // from a CRLF ending.
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        if (line.rfind("METRIC", 0) == 0 || line.rfind("INCH", 0) == 0 || line == "M71" ||
            line == "M72") {
            units.metric = line.rfind("METRIC", 0) == 0 || line == "M71";
            // M71, M72 and a unit line without TZ or LZ change the units but leave the zero
            // suppression as it was.
            if (line.find(",TZ") != std::string::npos) units.leadingOmitted = true;
            if (line.find(",LZ") != std::string::npos) units.leadingOmitted = false;
            continue;
        }
        if (line == "G05") motion = -1;
        if (line == "M15" || line == "M16" || line == "M17") toolDown = line == "M15";
        // Routing: G00 moves, G01 cuts a slot, G02/G03 an arc (A or I/J after the end).
        if (line.size() > 3 && line[0] == 'G' && line[1] == '0' && line[2] >= '0' &&
            line[2] <= '3') {
            // The mode is kept for later lines, and removing the code leaves plain coordinates:
            // "G01X1Y2" sets motion 1 and goes on as "X1Y2".
            motion = line[2] - '0';
            line.erase(0, 3);
        }
        if (line.empty() || (line[0] != 'X' && line[0] != 'Y')) continue;
        // X..Y.. and, for a slot, G85X..Y..
        std::vector<Point> points;
        std::size_t i = 0;
        // Starting from the last position supplies an axis that the line leaves out: "Y5" after
        // X1Y1 is X1Y5.
        Point p = modal;
        while (i < line.size()) {
            const char axis = line[i];
            // A G inside the line closes the slot's first point, and its three characters are
            // skipped. "X0Y0G85X100Y0" gives the points X0Y0 and X100Y0. As p is not reset, an
            // axis missing after G85 keeps its value from the start of the slot.
            if (axis == 'G') {
                points.push_back(p);
                i += 3;
                continue;
            }
            // The radius or centre offsets follow the end point, and the test compares arcs by
            // their ends alone.
            if (axis == 'A' || axis == 'I' || axis == 'J') break;
            // j starts past the axis letter, so i moves on even when no digits follow it.
            std::size_t j = i + 1;
            while (j < line.size() && (std::isdigit(static_cast<unsigned char>(line[j])) ||
                                       line[j] == '.' || line[j] == '-' || line[j] == '+')) {
                ++j;
            }
            const int32_t v = Decode(line.substr(i + 1, j - i - 1), units);
            (axis == 'X' ? p.x : p.y) = v;
            i = j;
        }
        points.push_back(p);
        // A cut starts where the previous coordinate line ended, so that position is saved before
        // it is overwritten.
        const Point from = modal;
        modal = p;
        if (motion >= 0) {
            // Moves and cuts with the tool up leave no mark, but they have already updated the
            // position from which the next cut starts.
            if (motion == 0 || !toolDown) continue;
            if (motion == 1) {
                out.slots.push_back(Segment{from.x, from.y, p.x, p.y});
            } else {
                out.arcs.push_back(ScannedArc{from, p, motion == 3});
            }
        } else if (points.size() == 2) {
            // Two points arise only from a G inside the line, which makes it a drilled slot and
            // not a hole.
            out.slots.push_back(Segment{points[0].x, points[0].y, points[1].x, points[1].y});
        } else {
            out.holes.push_back(p);
        }
    }
    return out;
}

// Orders by x, then y, so that holes from the scan and the reader can be paired by index whatever
// order the reader stores them in.
std::vector<Point> SortedPoints(std::vector<Point> v) {
    std::sort(v.begin(), v.end(),
              [](const Point& a, const Point& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return v;
}

// ---- The loads --------------------------------------------------------------------------------

class DrillCorpusTest : public DrillTest, public ::testing::WithParamInterface<std::string> {
  protected:
    // The fixture is set up first, then the placeholder parameter is turned into a skip; a skip in
    // SetUp keeps the test body from running.
    void SetUp() override {
        DrillTest::SetUp();
        if (GetParam() == "<absent>") GTEST_SKIP() << "the public boards are not at " << kCorpus;
    }
    void LoadCorpusFile() {
        const std::string& file = GetParam();
        if (NeedsLeadingZerosOmitted(file))
            UseDrillFormat(kLeadingZerosOmitted | kAbsoluteFormat, 2, 4);
        // Has to be set before LoadPath, so that the file goes to the drill reader.
        gReaderKind = kDrillReader;
        ASSERT_TRUE(LoadPath((kCorpus / file).string())) << shell->Transcript();
    }
};

TEST_P(DrillCorpusTest, LoadsTheHolesWhereTheFilePutsThem) {
    const std::string& file = GetParam();
    LoadCorpusFile();
    const ScannedHoles scanned = ScanDrillFile(
        testsupport::TempFolder::Read((kCorpus / file).string()), NeedsLeadingZerosOmitted(file));
    const LayerContents layer = Contents(1);
    // Comparing the total with the three scanned kinds also catches elements of any other kind on
    // the layer.
    EXPECT_EQ(layer.Count(), scanned.holes.size() + scanned.slots.size() + scanned.arcs.size());
    const std::vector<Point> expected = SortedPoints(scanned.holes);
    const std::vector<Point> actual = SortedPoints(layer.pads);
    // Fatal, because the loop below indexes both lists by the same i.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // One micro-inch of slack covers different rounding of metric values, which seldom convert
        // exactly: 1 mm is 39370.08 micro-inches.
        EXPECT_NEAR(actual[i].x, expected[i].x, 1) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1) << i;
    }
    ASSERT_EQ(layer.traces.size(), scanned.slots.size());
    for (std::size_t i = 0; i < layer.traces.size(); ++i) {
        EXPECT_EQ(layer.traces[i], scanned.slots[i]);
    }
    ASSERT_EQ(layer.arcs.size(), scanned.arcs.size());
    for (std::size_t i = 0; i < layer.arcs.size(); ++i) {
        // Arcs run clockwise from start to end.
        const ArcRecord& arc = layer.arcs[i];
        // A counterclockwise arc from A to B is the same curve as a clockwise one from B to A, so
        // its ends are expected swapped. The record holds its ends as offsets from the centre,
        // hence the additions below.
        const ScannedArc& a = scanned.arcs[i];
        EXPECT_EQ(arc.centre + arc.start, a.counterClockwise ? a.to : a.from) << i;
        EXPECT_EQ(arc.centre + arc.end, a.counterClockwise ? a.from : a.to) << i;
    }
    // The files that only rout read as slots of their tool.
    if (IsRoutOnly(file)) {
        EXPECT_TRUE(layer.pads.empty());
        EXPECT_GT(layer.traces.size() + layer.arcs.size(), 0u);
    }
    EXPECT_GT(layer.Count(), 0u);
    EXPECT_TRUE(Messages().empty()) << shell->Transcript();
}

INSTANTIATE_TEST_SUITE_P(PublicBoards, DrillCorpusTest, ::testing::ValuesIn([] {
                             std::vector<std::string> files = CorpusDrillFiles();
                             // The placeholder gives the suite one case when the corpus is absent,
                             // which SetUp then reports as skipped.
                             if (files.empty()) files.push_back("<absent>");
                             return files;
                         }()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Without the user's setting the file that declares no zero suppression is
// read with trailing zeros omitted (the setting's initial value).
TEST_F(DrillTest, TheUndeclaredFileDependsOnTheDrillFormatSetting) {
    const fs::path file = kCorpus / "boards/8bit-mixtape/mixtape.txt";
    if (!fs::exists(file)) GTEST_SKIP() << "the public boards are not at " << kCorpus;
    gReaderKind = kDrillReader;
    ASSERT_TRUE(LoadPath(file.string()));
    // X7003Y2682 padded to six digits: 70.03 and 26.82 inches.
    EXPECT_EQ(Contents(1).pads.front(), (Point{70030000, 26820000}));
}

// ---- gerbv's picture
// ---------------------------------------------------------------------------------

// Runs the program with the arguments (no shell); false when it cannot be run
// or does not succeed.
bool RunProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // posix_spawnp takes pointers to non-const char but does not change the strings. They belong
    // to args, which outlives the call.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Looks the program up on PATH. The call returns an error number instead of setting errno;
    // where a failed start shows only as the child's exit status 127, the last line returns false
    // for it.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // The exit status has a meaning only after a normal exit, so a child ended by a signal counts
    // as a failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class DrillGerbvTest : public DrillTest, public ::testing::WithParamInterface<const char*> {};

// Has gerbv draw the file over a window around the reader's pads, then checks both ways: each pad
// must have a lit pixel at its centre, and each lit pixel must lie within some pad. The first
// finds holes misplaced or made up by the reader, the second holes that it missed or made too
// small.
TEST_P(DrillGerbvTest, GerbvShowsAHoleWhereverTheReaderPutOneAndNowhereElse) {
    const fs::path file = kCorpus / GetParam();
    if (!fs::exists(file)) GTEST_SKIP() << "the public boards are not at " << kCorpus;
    gReaderKind = kDrillReader;
    ASSERT_TRUE(LoadPath(file.string()));
    const LayerContents layer = Contents(1);
    // Without a pad the limits below would keep their starting values of 1e9 and -1e9 and give a
    // senseless window.
    ASSERT_FALSE(layer.pads.empty());

    constexpr double kDpi = 400;
    constexpr double kMargin = 0.1;  // inch
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (const Point& p : layer.pads) {
        minX = std::min(minX, p.x / 1e6);
        minY = std::min(minY, p.y / 1e6);
        maxX = std::max(maxX, p.x / 1e6);
        maxY = std::max(maxY, p.y / 1e6);
    }
    // The window is rounded outwards to tenths of an inch because gerbv receives it with one
    // decimal; the mapping below must use the same numbers. A minX of 1.23 gives 1.13 with the
    // margin and so an origin of 1.1.
    const double originX = std::floor((minX - kMargin) * 10) / 10;
    const double originY = std::floor((minY - kMargin) * 10) / 10;
    const double width = std::ceil((maxX - originX + kMargin) * 10) / 10;
    const double height = std::ceil((maxY - originY + kMargin) * 10) / 10;
    char origin[64], window[64], dpi[32];
    std::snprintf(origin, sizeof origin, "--origin=%.1fx%.1f", originX, originY);
    std::snprintf(window, sizeof window, "--window_inch=%.1fx%.1f", width, height);
    std::snprintf(dpi, sizeof dpi, "--dpi=%.0f", kDpi);
    const std::string png = folder / "gerbv.png";
    // The border is set to 0 so that the picture covers exactly the window. A machine without
    // gerbv skips the test instead of failing it.
    if (!RunProgram(
            {"gerbv", "-x", "png", "-B", "0", origin, window, dpi, "-o", png, file.string()})) {
        GTEST_SKIP() << "gerbv cannot be run";
    }
    platform::Surface picture;
    ASSERT_TRUE(platform::ReadPng(png, picture));
    const auto column = [&](int32_t x) { return (x / 1e6 - originX) * kDpi; };
    // Picture rows count downwards from the top edge while y grows upwards, so the distance is
    // measured from originY + height.
    const auto row = [&](int32_t y) { return (originY + height - y / 1e6) * kDpi; };
    // Points outside the picture count as unlit, so the neighbour search below needs no bounds of
    // its own.
    const auto lit = [&](int px, int py) {
        return px >= 0 && py >= 0 && px < picture.Width() && py < picture.Height() &&
               picture.Pixel(px, py) != 0;
    };

    // Every hole of the reader is drawn by gerbv.
    for (std::size_t i = 0; i < layer.pads.size(); ++i) {
        const int px = static_cast<int>(std::floor(column(layer.pads[i].x)));
        const int py = static_cast<int>(std::floor(row(layer.pads[i].y)));
        bool found = false;
        // The search covers the eight neighbours too, as gerbv's rounding to pixels may differ by
        // one from the floor taken here.
        for (int dy = -1; dy <= 1 && !found; ++dy) {
            for (int dx = -1; dx <= 1 && !found; ++dx) found = lit(px + dx, py + dy);
        }
        EXPECT_TRUE(found) << "no hole in gerbv's picture at pad " << i << " (" << layer.pads[i].x
                           << ", " << layer.pads[i].y << ")";
    }
    // Every pixel gerbv drew lies within a hole of the reader (its radius and two pixels).
    int stray = 0;
    for (int py = 0; py < picture.Height(); ++py) {
        for (int px = 0; px < picture.Width(); ++px) {
            if (!lit(px, py)) continue;
            bool covered = false;
            for (std::size_t i = 0; i < layer.pads.size() && !covered; ++i) {
                // Half the diameter in inches, times the resolution: a hole of 40000 micro-inches
                // has a radius of 0.02 inch, or 8 pixels, and 10 with the allowance for edge
                // pixels.
                const double radius = DiameterOf(layer.padSlots[i]) / 2e6 * kDpi + 2;
                // The distance is measured from the pixel's centre, half a pixel in from its
                // corner.
                const double dx = px + 0.5 - column(layer.pads[i].x);
                const double dy = py + 0.5 - row(layer.pads[i].y);
                covered = dx * dx + dy * dy <= radius * radius;
            }
            // Stray pixels are counted and checked once at the end, since a misplaced hole could
            // otherwise give hundreds of messages.
            if (!covered) ++stray;
        }
    }
    EXPECT_EQ(stray, 0);
}

// pic18f14k50.txt is left out: gerbv reads its INCH,LZ numbers that omit
// trailing zeros ("X03185", 3.185 inch) as if the zeros were leading ones.
INSTANTIATE_TEST_SUITE_P(PublicBoards, DrillGerbvTest,
                         ::testing::Values("boards/arduino-uno/arduino-uno.drd",
                                           "boards/bus-pirate/BusPirate-v3.6a-SSOP.drd",
                                           "boards/mchck/mchck.drl", "boards/core/core.TXT",
                                           "boards/clockblock/clockblock.drl"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The paths hold characters that GoogleTest does not accept in names,
                             // so cases are named by their place in the list, from File0.
                             return "File" + std::to_string(info.index);
                         });

}  // namespace

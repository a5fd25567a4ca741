// PNG files whose bands are compressed on several threads: whatever the band
// heights, the threads and the order the bands come in, the file is a valid
// PNG (libpng reads it, and a plain walk of its chunks with zlib checks every
// CRC and the stream's length and checksum) holding exactly the picture.
#include "platform/core/png_band_writer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/temp_folder.h"

using namespace platform;

namespace {

// Flat rectangles of a few colours over a gradient, with a noisy corner that
// deflate cannot shrink much.
Surface TestPicture(std::int32_t w, std::int32_t h) {
    Surface s(w, h);
    std::mt19937 random(static_cast<std::uint32_t>(w * 7919 + h));
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            Colour c = MakeColour(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0x40);
            if ((x / 13 + y / 7) % 3 == 0) c = 0x00FF00;
            if (x < w / 4 && y < h / 4) c = random() & 0xFFFFFF;
            s.SetPixel(x, y, c);
        }
    }
    return s;
}

// Rows top .. top + rows - 1 of the picture as a band surface.
Surface BandOf(const Surface& picture, std::int32_t top, std::int32_t rows) {
    Surface band(picture.Width(), rows);
    for (std::int32_t y = 0; y < rows; ++y)
        std::copy(picture.Row(top + y), picture.Row(top + y) + picture.Width(), band.Row(y));
    return band;
}

std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

// Walks the file's chunks: the signature, IHDR first, IDAT, IEND last, each
// CRC right; the IDAT data inflated as one zlib stream (its Adler-32 checked
// by zlib) gives a filter byte and three bytes a pixel for every row. Returns
// the IDAT chunk count (0 on any fault, reported).
int CheckChunks(const std::string& file, std::int32_t w, std::int32_t h) {
    const std::string bytes = testsupport::TempFolder::Read(file);
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) {
        ADD_FAILURE() << "no PNG signature";
        return 0;
    }
    std::string stream;
    std::vector<std::string> types;
    for (std::size_t at = 8; at < bytes.size();) {
        if (at + 12 > bytes.size()) {
            ADD_FAILURE() << "a chunk runs past the end";
            return 0;
        }
        const std::uint32_t length = BigEndian(bytes, at);
        if (at + 12 + length > bytes.size()) {
            ADD_FAILURE() << "a chunk runs past the end";
            return 0;
        }
        const auto* typeAndData = reinterpret_cast<const Bytef*>(bytes.data() + at + 4);
        EXPECT_EQ(crc32(0, typeAndData, 4 + length), BigEndian(bytes, at + 8 + length));
        types.push_back(bytes.substr(at + 4, 4));
        if (types.back() == "IHDR") {
            EXPECT_EQ(length, 13u);
            EXPECT_EQ(BigEndian(bytes, at + 8), static_cast<std::uint32_t>(w));
            EXPECT_EQ(BigEndian(bytes, at + 12), static_cast<std::uint32_t>(h));
            EXPECT_EQ(bytes.substr(at + 16, 5), std::string("\x08\x02\x00\x00\x00", 5));
        }
        if (types.back() == "IDAT") stream += bytes.substr(at + 8, length);
        at += 12 + length;
    }
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    const std::size_t expected =
        static_cast<std::size_t>(h) * (1 + 3 * static_cast<std::size_t>(w));
    std::vector<Bytef> raw(expected + 1);
    uLongf size = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(stream.data()),
                         static_cast<uLong>(stream.size())),
              Z_OK);
    EXPECT_EQ(size, expected);
    return static_cast<int>(std::count(types.begin(), types.end(), "IDAT"));
}

class PngBandWriterTest : public ::testing::Test {
  protected:
    testsupport::TempFolder folder;
};

TEST_F(PngBandWriterTest, BandsFromManyThreadsInAnyOrderMakeThePicture) {
    // Bands are taken top first, as the painting threads take them, unless
    // there is room for all of them to wait.
    struct Case {
        std::int32_t w, h, bandRows, threads;
        std::size_t waitingBytes;
        bool anyOrder;
    };
    const Case cases[] = {
        {1, 1, 1, 1, 0, false},           // one pixel
        {37, 5, 1, 8, 1 << 20, true},     // fewer rows than threads
        {301, 97, 10, 4, 0, false},       // every band but the next one waits for room
        {640, 243, 17, 8, 4096, false},   // odd sizes, a short last band, some waiting
        {333, 101, 3, 6, 1 << 20, true},  // bottom up and shuffled
        {129, 64, 64, 3, 0, false},       // one band of the whole picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in bands of " << c.bandRows);
        const Surface picture = TestPicture(c.w, c.h);
        std::vector<std::int32_t> tops;
        for (std::int32_t top = 0; top < c.h; top += c.bandRows) tops.push_back(top);
        if (c.anyOrder) {
            // The last bands first, the rest shuffled: the file has them in order.
            std::reverse(tops.begin(), tops.end());
            std::shuffle(tops.begin() + static_cast<std::ptrdiff_t>(tops.size() / 2), tops.end(),
                         std::mt19937(7));
        }
        const std::string path = folder / "bands.png";
        PngBandWriter writer;
        ASSERT_TRUE(writer.Open(path, c.w, c.h, c.waitingBytes));
        std::atomic<std::size_t> next{0};
        std::atomic<int> refused{0};
        std::vector<std::thread> threads;
        for (std::int32_t t = 0; t < c.threads; ++t) {
            threads.emplace_back([&] {
                for (std::size_t i; (i = next.fetch_add(1)) < tops.size();) {
                    const std::int32_t rows = std::min(c.bandRows, c.h - tops[i]);
                    if (!writer.PutRows(tops[i], BandOf(picture, tops[i], rows), rows)) ++refused;
                }
            });
        }
        for (std::thread& t : threads) t.join();
        EXPECT_EQ(refused.load(), 0);
        ASSERT_TRUE(writer.Finish());

        Surface read;
        ASSERT_TRUE(ReadPng(path, read));
        EXPECT_EQ(read.Width(), c.w);
        EXPECT_EQ(read.Height(), c.h);
        EXPECT_TRUE(read.Pixels() == picture.Pixels());
        EXPECT_EQ(CheckChunks(path, c.w, c.h), static_cast<int>(tops.size()));
    }
}

TEST_F(PngBandWriterTest, ABandPastTheWaitingBytesGoesOnWhenToldToStopWaiting) {
    // One thread, the bands bottom up, no room to wait in: without the stop
    // the first band would wait for ever for the rows above it.
    const Surface picture = TestPicture(50, 30);
    const std::string path = folder / "stopped.png";
    PngBandWriter writer;
    ASSERT_TRUE(writer.Open(path, 50, 30, 0));
    int polls = 0;
    for (std::int32_t top = 20; top >= 0; top -= 10) {
        EXPECT_TRUE(writer.PutRows(top, BandOf(picture, top, 10), 10, [&] { return ++polls > 0; }));
    }
    EXPECT_GT(polls, 0);
    ASSERT_TRUE(writer.Finish());
    Surface read;
    ASSERT_TRUE(ReadPng(path, read));
    EXPECT_TRUE(read.Pixels() == picture.Pixels());
}

TEST_F(PngBandWriterTest, BandsThatDoNotMakeThePictureLeaveTheTargetAlone) {
    const Surface picture = TestPicture(40, 20);
    const std::string path = folder / "kept.png";
    folder.Write("kept.png", "before");
    struct Case {
        const char* what;
        std::vector<std::int32_t> tops;  // bands of 5 rows
        std::int32_t width;
        bool refused;  // PutRows says no to the last band
    };
    const Case cases[] = {
        {"a band missing", {0, 5, 15}, 40, false},
        {"a band twice", {0, 5, 5}, 40, true},
        {"a band past the last row", {0, 5, 10, 16}, 40, true},
        {"a band of another width", {0, 5, 10, 15}, 41, true},
    };
    for (const Case& c : cases) {
        PngBandWriter writer;
        ASSERT_TRUE(writer.Open(path, 40, 20, 1 << 20)) << c.what;
        bool last = true;
        for (const std::int32_t top : c.tops) {
            const Surface band = BandOf(picture, std::min(top, 15), 5);
            Surface wider(c.width, 5);
            last = writer.PutRows(top, top == c.tops.back() && c.width != 40 ? wider : band, 5);
        }
        EXPECT_EQ(last, !c.refused) << c.what;
        EXPECT_FALSE(writer.Finish()) << c.what;
        EXPECT_EQ(testsupport::TempFolder::Read(path), "before") << c.what;
    }
    PngBandWriter unopened;
    EXPECT_FALSE(unopened.PutRows(0, picture, 20));
    EXPECT_FALSE(unopened.Finish());
    EXPECT_FALSE(unopened.Open(folder / "no-such-folder/x.png", 40, 20, 0));
    EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
}

}  // namespace

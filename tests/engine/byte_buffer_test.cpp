/*
 * Exercises the growable byte buffer from its first allocation to its form in a job file. Buffers
 * live on the stack of each test, and their used bytes are compared as strings, so both content
 * and length are checked. Failures are seen from outside: size errors through the recording shell
 * and gLastError, a short job file through the code that GuardAbort returns. The message state is
 * reset around every test because the error number is a global. A refused size must leave the old
 * bytes and capacity alone, while a failed read must leave the buffer without memory.
 */
#include "engine/core/byte_buffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "engine/core/shell_services.h"
#include "tests/support/recording_shell.h"

using namespace engine;
using testsupport::RecordingShell;
using testsupport::TextKind;

namespace {

class ByteBufferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetMessagesState();
        ResetShellServicesState();
    }
    void TearDown() override { ResetMessagesState(); }

    static std::string Bytes(const ByteBuffer& b) {
        return std::string(reinterpret_cast<const char*>(b.data), b.used);
    }
    // The whole list of error boxes is compared, so a second box for the same failure fails the
    // test just as a missing one does.
    void ExpectOneOutOfMemory() const {
        EXPECT_EQ(shell.Texts(TextKind::ErrorBox),
                  std::vector<std::string>{"Error 43: Insufficient memory"});
        EXPECT_EQ(gLastError, 43);
    }

    RecordingShell shell;
};

TEST_F(ByteBufferTest, FirstRequestSetsTheGrowStep) {
    // With no step set, the first request becomes the step: 56 bytes give capacity 56, and the
    // 57th byte rounds the capacity up to 2 * 56 = 112.
    ByteBuffer zeroed;
    ASSERT_NE(zeroed.Append(nullptr, 56), nullptr);
    EXPECT_EQ(zeroed.capacity, 56u);
    EXPECT_EQ(zeroed.growStep, 56u);
    ASSERT_NE(zeroed.Append(nullptr, 1), nullptr);
    EXPECT_EQ(zeroed.capacity, 112u);  // the next multiple of the step

    ByteBuffer stepped;
    // A step set beforehand is kept: 56 bytes round up to one step of 4000, while used counts only
    // what was asked for.
    stepped.growStep = 4000;
    ASSERT_NE(stepped.Append(nullptr, 56), nullptr);
    EXPECT_EQ(stepped.capacity, 4000u);
    EXPECT_EQ(stepped.used, 56u);
}

TEST_F(ByteBufferTest, AppendCopiesOrLeavesRoomToFill) {
    ByteBuffer b;
    EXPECT_EQ(b.Append("abc", 3), b.data);
    // A null source still raises used by 2 at once; the caller must fill the returned bytes, which
    // start at offset 3, before anything reads them. The pointer is only good until the next
    // growth, which may move the block.
    std::uint8_t* room = b.Append(nullptr, 2);
    ASSERT_EQ(room, b.data + 3);
    std::memcpy(room, "de", 2);
    EXPECT_EQ(b.used, 5u);
    EXPECT_EQ(Bytes(b), "abcde");
    EXPECT_TRUE(shell.Shown().empty());
}

TEST_F(ByteBufferTest, InsertOpensRoomAtThePlace) {
    ByteBuffer b;
    b.growStep = 6;  // the insert has to reallocate
    b.Append("abcdef", 6);
    // The six bytes fill the capacity, so four more force a growth to 12. The place passed in
    // points into the old block, and the result has to be the same offset, 2, in the new one.
    std::uint8_t* place = b.Insert(b.data + 2, "1234", 4);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place, b.data + 2);
    EXPECT_EQ(Bytes(b), "ab1234cdef");
    // Without src the room is only opened; at the end it appends.
    b.Insert(b.data + b.used, "!", 1);
    EXPECT_EQ(Bytes(b), "ab1234cdef!");

    ByteBuffer empty;
    // A buffer that owns no memory has no place to point at, so null is accepted and the bytes
    // become its whole content.
    ASSERT_NE(empty.Insert(nullptr, "xy", 2), nullptr);
    EXPECT_EQ(Bytes(empty), "xy");
}

TEST_F(ByteBufferTest, EraseMovesTheRestDownAndNeverPastTheEnd) {
    ByteBuffer b;
    b.Append("abcdef", 6);
    EXPECT_EQ(b.Erase(b.data + 1, 2), b.data + 1);
    EXPECT_EQ(Bytes(b), "adef");
    b.Erase(b.data + 2, 100);  // more than are left
    EXPECT_EQ(Bytes(b), "ad");
    // A null place means the end: the count is taken off the tail, so "ad" becomes "a", and a
    // count of 50 with one byte left empties the buffer without wrapping used below zero.
    b.Erase(nullptr, 1);
    EXPECT_EQ(Bytes(b), "a");
    b.Erase(nullptr, 50);
    EXPECT_EQ(b.used, 0u);
    b.Erase(b.data, 0);
    EXPECT_EQ(b.used, 0u);
}

TEST_F(ByteBufferTest, NthStringCountsNulTerminatedStrings) {
    ByteBuffer b;
    // The length 7 covers the three NULs written out but not the one the compiler adds; with 8
    // there would be an empty fourth string and case 3 would fail.
    b.Append("a\0bc\0d\0", 7);
    struct Case {
        int n;
        const char* expected;  // null: no string
    };
    for (const Case& c :
         {Case{0, "a"}, Case{1, "bc"}, Case{2, "d"}, Case{3, nullptr}, Case{-1, nullptr}}) {
        const char* s = b.NthString(c.n);
        if (c.expected) {
            ASSERT_NE(s, nullptr) << c.n;
            EXPECT_STREQ(s, c.expected);
        } else {
            EXPECT_EQ(s, nullptr) << c.n;
        }
    }
    // A last string without its NUL is not handed out.
    b.Append("ef", 2);
    EXPECT_EQ(b.NthString(3), nullptr);
    ByteBuffer strings;
    strings.AppendString("top");
    strings.AppendString("");
    // A null string is stored as an empty one, so string numbers stay in step with the calls: 4
    // bytes for "top" with its NUL, then 1 and 1, make 6.
    strings.AppendString(nullptr);
    EXPECT_EQ(strings.used, 6u);
    EXPECT_STREQ(strings.NthString(0), "top");
    EXPECT_STREQ(strings.NthString(2), "");
}

TEST_F(ByteBufferTest, FreeEmptiesTheBufferForReuse) {
    ByteBuffer b;
    b.growStep = 16;
    b.Append("abcd", 4);
    // The step outlives the memory, so the next two bytes again allocate 16 rather than making 2
    // the new step.
    b.Free();
    EXPECT_EQ(b.data, nullptr);
    EXPECT_EQ(b.capacity, 0u);
    EXPECT_EQ(b.used, 0u);  // no used bytes over memory that is gone
    EXPECT_EQ(b.growStep, 16u);
    b.Append("xy", 2);
    EXPECT_EQ(Bytes(b), "xy");
    EXPECT_EQ(b.capacity, 16u);
}

TEST_F(ByteBufferTest, CopyOutAndResize) {
    ByteBuffer b;
    b.Append("abcdef", 6);
    std::uint8_t* copy = b.CopyOut();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(copy), 6), "abcdef");
    // The copy belongs to the caller and is released with free, so CopyOut has to allocate it with
    // the C allocator.
    std::free(copy);

    EXPECT_TRUE(b.Resize(0));  // nothing to do
    EXPECT_EQ(b.capacity, 6u);
    EXPECT_TRUE(b.Resize(3));
    EXPECT_EQ(b.capacity, 3u);
    EXPECT_EQ(Bytes(b), "abc");  // the length follows a shrink
}

// Sizes that would wrap in 32 bits or pass what an int holds are refused with
// error 43; the buffer keeps its bytes.
TEST_F(ByteBufferTest, OverflowingSizesFailWithErrorFortyThree) {
    struct Case {
        const char* what;
        // True means the request was granted, which each case must not get. The lambdas capture
        // nothing, so they convert to this plain function pointer.
        bool (*run)(ByteBuffer&);
    };
    // Three bytes are already used when these run. Appending UINT32_MAX - 2 makes the sum exactly
    // 2^32, which wraps to 0 and would look like a tiny request. In the last case 0x7FFFFFF1
    // itself fits an int, but the next multiple of the step 0x7FFFFFF0 is 0xFFFFFFE0, which does
    // not.
    const Case cases[] = {
        {"append wrapping",
         [](ByteBuffer& b) { return b.Append(nullptr, UINT32_MAX - 2) != nullptr; }},
        {"append above int",
         [](ByteBuffer& b) { return b.Append(nullptr, 0x80000000u) != nullptr; }},
        {"insert wrapping",
         [](ByteBuffer& b) { return b.Insert(b.data + 1, nullptr, UINT32_MAX) != nullptr; }},
        {"reserve above int", [](ByteBuffer& b) { return b.Reserve(0x80000001u); }},
        {"negative resize", [](ByteBuffer& b) { return b.Resize(-8); }},
        {"step rounding past int",
         [](ByteBuffer& b) {
             b.growStep = 0x7FFFFFF0u;
             return b.Reserve(0x7FFFFFF1u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes from the previous case would otherwise count against this one, since the check
        // expects exactly one in the record.
        shell.ClearRecord();
        ResetMessagesState();
        ByteBuffer b;
        b.Append("abc", 3);
        const std::uint32_t capacity = b.capacity;
        EXPECT_FALSE(c.run(b));
        ExpectOneOutOfMemory();
        EXPECT_EQ(Bytes(b), "abc");
        EXPECT_EQ(b.capacity, capacity);
    }
}

TEST_F(ByteBufferTest, JobFileFormRoundTrips) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ByteBuffer out;
    out.growStep = 100;
    out.Append("\x01\x02\x03", 3);
    ByteBuffer none;
    // With true the size is only computed and nothing is written, which the bytes read back below
    // prove: 4 for the length, 4 for the step and 3 of content. An empty buffer writes its zero
    // length alone, without a step.
    EXPECT_EQ(out.WriteToJob(f, true), 11u);
    EXPECT_EQ(out.WriteToJob(f, false), 11u);
    EXPECT_EQ(none.WriteToJob(f, false), 4u);
    std::rewind(f);
    std::uint8_t raw[15];
    ASSERT_EQ(std::fread(raw, 1, 15, f), 15u);
    const std::uint8_t expected[15] = {3, 0, 0, 0, 100, 0, 0, 0, 1, 2, 3, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(raw, expected, 15), 0);

    std::rewind(f);
    ByteBuffer in;
    ByteBuffer empty;
    empty.Append("old", 3);
    // The buffers are read in the order they were written, since the records carry no names. The
    // one holding "old" checks that a zero length discards earlier content.
    EXPECT_EQ(GuardAbort([&] {
                  in.ReadFromJob(f);
                  empty.ReadFromJob(f);
              }),
              0);
    EXPECT_EQ(in.used, 3u);
    EXPECT_EQ(in.growStep, 100u);
    EXPECT_EQ(in.capacity, 100u);
    EXPECT_EQ(std::memcmp(in.data, "\x01\x02\x03", 3), 0);
    EXPECT_EQ(empty.used, 0u);
    std::fclose(f);
}

TEST_F(ByteBufferTest, JobFileLengthBeyondTheFileIsTruncation) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The lengths are given explicitly because the NULs inside would end the strings early. The
    // last case claims 0x7FFFFFFF bytes while three follow, so a length taken from the file cannot
    // be relied on before the bytes have arrived.
    const Case cases[] = {
        {"length cut", std::string("\x02", 1)},
        {"step cut", std::string("\x05\0\0\0\x01\0", 6)},
        {"bytes cut", std::string("\x05\0\0\0\x01\0\0\0abc", 11)},
        {"huge length", std::string("\xff\xff\xff\x7f\x01\0\0\0abc", 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::rewind(f);
        ByteBuffer in;
        EXPECT_EQ(GuardAbort([&] { in.ReadFromJob(f); }), 100);
        EXPECT_EQ(in.used, 0u);
        EXPECT_EQ(in.data, nullptr);
        std::fclose(f);
    }
}

}  // namespace

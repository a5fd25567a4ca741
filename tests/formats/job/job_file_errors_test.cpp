// Damaged job files: the numbered error of each fault, what stays of the job.
#include <gtest/gtest.h>

#include "tests/formats/job/job_fixture.h"

namespace {

using namespace jobtest;

class JobFileErrorsTest : public JobTest {};

// A valid start: internal units, D10, the element section with one pad in layer 1.
JobBytes GoodStart() {
    JobBytes file;
    // The block header takes the element count, the D code, the kind and the layer. Kind 0 is a
    // pad, 1 a trace, 3 a step-and-repeat and 4 a polygon.
    file.HighResolution().RoundDCode(10, 10000).Elements().BlockHeader(1, 10, 0, 1).Pad(100, 200);
    return file;
}

// Adding the character '\0' appends a real byte; adding the literal "\0" would append nothing.
std::string Header(const std::string& line) { return line + '\0'; }

// U32 is a builder method, so the four bytes are had by building once with and once without the
// number and cutting off the common start.
std::string LittleEndianCount(uint32_t v) {
    return JobBytes(0).U32(v).bytes.substr(JobBytes(0).bytes.size());
}

TEST_F(JobFileErrorsTest, EachFaultGivesItsNumberedError) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
    };
    const std::string v2 = Header("Quorvin Technology Q4815 JOB V2\r\n");
    // The builder is taken by value, so the caller's bytes stay whole. cut must not exceed the
    // size, or the subtraction wraps and nothing is cut.
    auto truncated = [](JobBytes f, std::size_t cut) {
        return f.bytes.substr(0, f.bytes.size() - cut);
    };
    // Three rules set the number. A file that ends where a tag is due, before the elements, gives
    // 61; skipping 16 announced bytes that do not exist ends there too. Data that runs past the
    // end of the file gives 100, such as 1000000 pads announced and one present. Data that
    // contradicts its own record or a range gives 95: a net name of 90 bytes in a record with 4
    // left, though the file itself goes on.
    std::vector<Case> cases = {
        {"no header", "Some other file\r\n", "Error 61: Not a Quorvin job file"},
        {"header without version", Header("Quorvin Technology Q4815 JOB V\r\n"),
         "Error 61: Not a Quorvin job file"},
        {"version 6", Header("Quorvin Technology Q4815 JOB V6\r\n") + "\x64",
         "Error 88: Job file version V6 (not supported)"},
        {"end before the elements", v2, "Error 61: Not a Quorvin job file"},
        {"end at a tag", JobBytes().HighResolution().bytes, "Error 61: Not a Quorvin job file"},
        {"end inside a body", truncated(JobBytes().Record(5, "\x01\x01\x00"), 1),
         "Error 100: Job file is truncated"},
        {"end inside a length", JobBytes().U8(5).U16(3).bytes, "Error 100: Job file is truncated"},
        {"skip past the end",
         JobBytes().Record(40, "").bytes.substr(0, v2.size() + 1) + std::string("\x10\0\0\0", 4),
         "Error 61: Not a Quorvin job file"},
        {"toolbar record", JobBytes().Record(7, "xx").Elements().bytes,
         "Error 96: DOS job file with toolbar info. Please save again in DOS with toolbar OFF"},
        {"short layer table", JobBytes().Record(0, std::string(100, '\0')).Elements().bytes,
         "Error 95: Invalid job file"},
        {"file kind 8",
         JobBytes().HighResolution().Elements().BlockHeader(1, 10, 8, 1).Pad(0, 0).bytes,
         "Error 95: Invalid job file"},
        {"layer 0", JobBytes().HighResolution().Elements().BlockHeader(1, 10, 0, 0).Pad(0, 0).bytes,
         "Error 95: Invalid job file"},
        {"layer 100",
         JobBytes().HighResolution().Elements().BlockHeader(1, 10, 0, 100).Pad(0, 0).bytes,
         "Error 95: Invalid job file"},
        {"count beyond the file",
         JobBytes().HighResolution().Elements().BlockHeader(1000000, 10, 0, 1).Pad(0, 0).bytes,
         "Error 100: Job file is truncated"},
        {"coordinate out of range",
         JobBytes().HighResolution().Elements().BlockHeader(1, 10, 0, 1).Pad(2000000000, 0).bytes,
         "Error 95: Invalid job file"},
        {"zero repeat count",
         JobBytes()
             .HighResolution()
             .Elements()
             .BlockHeader(1, 0, 3, 0)
             .Level(0, 2, 10, 10, 1)
             .bytes,
         "Error 95: Invalid job file"},
        {"polygon without outline",
         JobBytes().HighResolution().Elements().BlockHeader(1, 0, 4, 1).U32(0).bytes,
         "Error 95: Invalid job file"},
        {"polygon with bad words",
         JobBytes()
             .HighResolution()
             .Elements()
             .BlockHeader(1, 0, 4, 1)
             .U32(1)
             .U32(3)
             .U32(2)
             .U32(0)
             .U32(1)
             .U32(2)
             .U32(3)
             .bytes,
         "Error 95: Invalid job file"},
        {"outline longer than the file",
         JobBytes()
             .HighResolution()
             .Elements()
             .BlockHeader(1, 0, 4, 1)
             .U32(1)
             .U32(4000000)
             .U32(4)
             .U32(0)
             .bytes,
         "Error 100: Job file is truncated"},
        {"net names past their record",
         JobBytes().Record(20, LittleEndianCount(5)).Elements().bytes,
         "Error 95: Invalid job file"},
        {"net name past its record",
         JobBytes()
             .Record(20, LittleEndianCount(1) + LittleEndianCount(90) + "ABCD")
             .Elements()
             .bytes,
         "Error 95: Invalid job file"},
        {"net names past the file", JobBytes().U8(20).U32(1000).U32(2).bytes,
         "Error 100: Job file is truncated"},
        {"thermal block past the file",
         JobBytes().U8(1).U16(10).U32(100000).I32(50000).I32(5000).U8(5).U8(12).U8(0).U8(0).bytes,
         "Error 100: Job file is truncated"},
    };
    // Step-and-repeat nested deeper than a file may nest them.
    JobBytes deep;
    deep.HighResolution().Elements();
    // One level more than the limit is opened and none is closed, so the last header is the one
    // that must be refused.
    for (int i = 0; i < kMaxJobStepRepeatDepth + 1; ++i)
        deep.BlockHeader(1, 0, 3, 0).Level(1, 1, 0, 0, i + 1);
    cases.push_back({"nesting too deep", deep.bytes, "Error 95: Invalid job file"});

    for (const Case& c : cases) {
        shell->ClearRecord();
        JobBytes f;
        f.bytes = c.bytes;
        EXPECT_FALSE(LoadBytes(f)) << c.what;
        // Comparing the whole list also proves that a fault shows one box and no second one after
        // it.
        EXPECT_EQ(shell->Texts(testsupport::TextKind::ErrorBox),
                  (std::vector<std::string>{c.error}))
            << c.what;
        // Some faults strike inside an open level. A level left on the stack would apply to the
        // elements inserted by the next load.
        EXPECT_TRUE(gStepRepeatStack.empty()) << c.what;
    }
}

TEST_F(JobFileErrorsTest, WhatWasReadBeforeAFaultStays) {
    JobBytes file = GoodStart();
    // The header promises two traces of four numbers each, but the bytes stop after the first.
    file.BlockHeader(2, 10, 1, 2).I32(0).I32(0).I32(100).I32(0);  // a second trace is missing
    ASSERT_FALSE(LoadBytes(file));
    EXPECT_EQ(shell->LastErrorBox(), "Error 100: Job file is truncated");
    EXPECT_EQ(loadtest::Contents(1).pads, (std::vector<Point>{{100, 200}}));
    ASSERT_NE(FindDCode(10), nullptr);
    EXPECT_EQ(FindDCode(10)->shape.sizeX, 10000);
}

TEST_F(JobFileErrorsTest, APartialBlockHeaderEndsTheSectionQuietly) {
    JobBytes file = GoodStart();
    // A block header takes 12 bytes and only 6 are here. This counts as the end of the section,
    // while a cut after a complete header is error 100.
    file.U32(5).U16(10);
    EXPECT_TRUE(LoadBytes(file)) << shell->Transcript();
    EXPECT_EQ(loadtest::Contents(1).pads.size(), 1u);
    EXPECT_TRUE(shell->Texts(testsupport::TextKind::ErrorBox).empty());
}

TEST_F(JobFileErrorsTest, RecordEightTakesSixBytesWhateverItsLength) {
    JobBytes file;
    // The length says 40 but 6 bytes follow. A reader that trusted it would skip the D10 record
    // and run into the element section.
    file.HighResolution()
        .U8(8)
        .U32(40)
        .Raw("123456")
        .RoundDCode(10, 10000)
        .Elements()
        .BlockHeader(1, 10, 0, 1)
        .Pad(1, 2);
    EXPECT_TRUE(LoadBytes(file)) << shell->Transcript();
    EXPECT_EQ(loadtest::Contents(1).pads, (std::vector<Point>{{1, 2}}));
}

TEST_F(JobFileErrorsTest, UnknownRecordsAreSkippedByTheirLength) {
    JobBytes file;
    // 300 bytes need more than one length byte. D10 comes after both records, so its pad loads
    // only if each skip ends exactly on the next tag.
    file.HighResolution()
        .Record(9, "ignored")
        .Record(200, std::string(300, 'x'))
        .RoundDCode(10, 10000);
    file.Elements().BlockHeader(1, 10, 0, 1).Pad(3, 4);
    EXPECT_TRUE(LoadBytes(file)) << shell->Transcript();
    EXPECT_EQ(loadtest::Contents(1).pads, (std::vector<Point>{{3, 4}}));
}

TEST_F(JobFileErrorsTest, BadDCodesAreWarnedOnceAndDeclinedEndsTheRead) {
    // D3 is outside 4..9999; D20 and D21 have an undefined shape type.
    auto file = [] {
        JobBytes f;
        f.HighResolution().U8(1);
        // Each entry is a D number and 16 bytes of shape, and number 0 ends the list; the record
        // has no length field. A refused entry must still be read in full, or D22 at the end would
        // be read out of step.
        f.U16(3).U32(0).I32(1000).I32(0).U8(0).U8(12).U8(0).U8(0);
        f.U16(20).U32(0).I32(1000).I32(0).U8(40).U8(12).U8(0).U8(0);
        f.U16(21).U32(0).I32(1000).I32(0).U8(40).U8(12).U8(0).U8(0);
        f.U16(22).U32(0).I32(3000).I32(0).U8(0).U8(12).U8(0).U8(0).U16(0);
        return f.Elements();
    }();
    ASSERT_TRUE(LoadBytes(file)) << shell->Transcript();
    // D21 has the same fault as D20 and asks nothing more, while the bad number of D3 is a
    // separate question.
    EXPECT_EQ(shell->Texts(testsupport::TextKind::Question),
              (std::vector<std::string>{"Invalid D Code number: 3. Continue?",
                                        "D20: invalid shape. Continue?"}));
    ASSERT_NE(FindDCode(22), nullptr);
    EXPECT_EQ(FindDCode(22)->shape.sizeX, 3000);

    shell->ClearRecord();
    // The refusal meets the first question, the one for D3, so D22 is not reached, and the D22 of
    // the first load must be gone too.
    shell->AnswerNext(false);
    EXPECT_FALSE(LoadBytes(file));
    EXPECT_TRUE(shell->Texts(testsupport::TextKind::ErrorBox).empty())
        << "a declined warning ends quietly";
    EXPECT_EQ(FindDCode(22), nullptr);
}

}  // namespace

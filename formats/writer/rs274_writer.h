// Writes the visible elements within the frame as Gerber: plain RS-274-D, or
// RS-274-X with a header giving format, units and the apertures in use
// (standard templates, macros, and "---QVXenv:" tagged comments where
// RS-274-X has no exact equivalent).
//
// The number format matches the job's units, one file unit per internal unit:
// 4.6 for inch jobs, 5.5 for metric, leading zeros dropped, absolute
// coordinates, multi-quadrant arcs. Positions are relative to the cursor.
// Step-and-repeat contents are expanded, one offset copy per repeat inside the
// frame. An existing file is only replaced by a complete new one.
#pragma once

#include <cstdint>
#include <string>

#include "engine/apertures/aperture_shape.h"
#include "formats/gerber/number_format.h"
#include "platform/core/text_file.h"

namespace formats {

// Export option bits of gGerberExportOptions that the writer reads.
inline constexpr uint8_t kExportThermalPrimitive = 0x08;  // 4-cut thermals as macro primitive 7
inline constexpr uint8_t kExportTaggedComments = 0x10;    // "---QVXenv:" comments

// The answer to "D%d: Replace rounded lines with square lines": 0 not asked,
// 1 yes, 2 no; kept for as long as the program runs.
extern uint8_t gRoundLineAnswer;

// The output format of the job's unit system.
NumberFormat GerberOutputFormat();

// A file of more elements than this (the copies of step-and-repeat blocks
// counted, inside the frame or not) is written only after the question
// "The file would hold more than %llu elements. Continue?".
inline constexpr uint64_t kMaxWrittenElements = 2000000;
inline constexpr const char* kManyElementsQuestion = "The file would hold more than %llu elements";

// Writes the file. interactive: "Writing to '%s'", the result message, and
// the overwrite question for an existing file; otherwise an existing file is
// overwritten silently. extended writes the RS-274-X header first, polygons
// as G36/G37 regions and scratch layers with %LPC*%; basic output leaves
// polygons out and says how many. False when nothing was written (error 21),
// the user declined, or a write failed (the old file then stays as it was).
bool WriteGerberFile(bool interactive, const std::string& path, bool extended);

// Writes the RS-274-X header to the open channel: format statement, units,
// and one definition per aperture that some visible element in the frame
// uses. False, after a message, for a shape that cannot be expressed.
bool WriteRS274XHeader(const NumberFormat* format, bool interactive);

// The custom shape's primitives as one aperture
// macro of the name, to the open channel, in the form the aperture-file
// reader takes back. False, after its message, for a primitive the format
// cannot hold (an arc that is not a full circle).
bool WriteCustomApertureMacro(int dcode, const std::string& name,
                              const engine::ApertureShape& shape);

// A file replaced only by a complete new one: a temporary file in the
// target's folder, written through the character channel and renamed over
// the target on Commit.
class CodedFileOutput {
  public:
    bool Open(const std::string& target);
    bool Close();
    bool Commit();
    void Abandon();

  private:
    platform::ReplaceFile replacement_;
};

void ResetRS274WriterState();

}  // namespace formats

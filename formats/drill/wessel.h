// The Wessel dialect of the NC drill reader: every line is an M code; M01
// drills a hole, M20 selects a tool, M03 is ignored.
#pragma once

namespace formats {

void ReadWessel();

}  // namespace formats

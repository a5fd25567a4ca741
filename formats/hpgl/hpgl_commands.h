// The HPGL command loop and the table of commands.
#pragma once

namespace formats {

// Reads commands until the end of the file. Between commands everything but
// letters and escape sequences is skipped; the first letter of a command and
// the second are upper-cased; commands the table does not hold are skipped
// with their parameters, and so is everything but AA, AR, CI, PA, PD, PR, PU,
// PM and IN in polygon mode. Escape sequences are skipped: ESC '.' and one of
// '@', H, I, M, N, P, Q, S, T up to ':', ESC '.' and any other character as
// those two, other sequences up to their final character ('@' to '^').
void RunHpglCommands();

}  // namespace formats

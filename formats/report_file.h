// The report file: one plain text file chosen by the user, to which the
// program appends sections (the job report, transcoding lines, reports of
// commands). A section starts with a header line that carries its title and
// the date and ends with a rule of 65 dashes; while no section is open every
// writer does nothing, so an operation runs the same with or without a report.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/apertures/aperture_table.h"
#include "engine/core/messages.h"

namespace formats {

// ---- Module state ------------------------------------------------------------------

// The report file's path; empty: no report file.
extern std::string gReportFileName;
// The open report file while a section is open, else null.
extern std::FILE* gReportStream;

// The application title the job report's section is named after.
inline constexpr const char* kReportApplicationTitle = "Q4815";

// Closes an open section's file without writing; the path is emptied.
void ResetReportFileState();

// Gives transcoding (engine) the section frame, the writer and the operation
// label of the load driver. Called at start-up.
void InstallReportFileHooks();

// ---- Sections ---------------------------------------------------------------------------

// open: true at once when a section is open; false without a report file or
// when it cannot be opened for appending ("Can't write file '%s'"); otherwise
// the header "\n\n   ---- title ----   date" and true.
// close: with a section open, the closing rule, the file closed, and with a
// text "%s. Report added to '%s'" in the status pane; true. Without one, the
// text (when given) in the status pane, then the pane's default text; false.
bool OpenOrCloseReport(bool open, const char* text);

void ReportPrintf(const char* fmt, ...) ORBISECT_PRINTF(1, 2);
void ReportPuts(const char* text);
void ReportNewLine();
// n dashes and a line end.
void ReportRule(int n);
// Ends the current line, then the title on its own line between two rules of
// width dashes.
void ReportBoxedTitle(const char* title, int width);

// ---- The job report ---------------------------------------------------------------------

// File > Report > Generate: appends the job report (formats, layer table,
// D-code tables, tool table). False when no section could be opened.
bool GenerateReport();

// The defined slots whose flags share a bit with flagMask (0: every defined
// slot), sorted by CompareApertureSize; empty when there is none.
std::vector<engine::ApertureSlot*> SortedApertureList(uint16_t flagMask);
// The larger side of each shape's extent, ascending; equal sizes by D code.
int CompareApertureSize(const engine::ApertureSlot* a, const engine::ApertureSlot* b);

}  // namespace formats

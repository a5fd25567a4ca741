// Reading the resources and the program's one model of them.
//
// The files of the resources/ folder (*.res, read in name order) hold one
// resource after another, each a header line and indented lines below it:
//
//     # a comment
//     dialog 449 ""
//       table 2
//         static - "X:"
//         edit 1001 width 60
//       row align end
//         button IDOK "OK" default
//         button IDCANCEL "Cancel"
//     menu 282
//       popup "&Shape"
//         item 32953 "Round (&C)"
//         separator
//     accelerators 128
//       key Ctrl+O 57601
//     toolbar 128
//       button 57601 icon open
//       separator
//     string 61700 "Enter a number."
//     icon open "icons/open.svg"
//     cursor cross "cursors/cross.svg" hotspot 8 8
//
// A nested line is indented deeper than its parent (spaces only). Ids are
// numbers or IDOK, IDCANCEL, IDYES, IDNO ...; "-" is a control that nothing
// addresses. Texts are in double quotes with \n, \t, \" and \\ escapes.
// Layout containers: row, column, table N (N columns, filled row by row),
// space [N]. Controls: static, edit, button, check, radio, group (a group box
// whose lines are laid out in a column inside it), combo simple|dropdown|droplist,
// list single|extended, listview, picture icon NAME, grid. Options after the
// text: width N, height N (dialog units), align start|center|end (containers),
// stretch, default, disabled, hidden, readonly, multiline, group (a radio
// button that starts a group), sorted, ownerdraw (lists and combo boxes), columns
// (a list whose items are fields separated by tabs, shown in aligned columns), icon NAME
// (a push or check button showing an icon; such a check button is a toggle
// button), file (an edit holding the path of a file to open, shown as a file
// control where the backend has one), folder (an edit holding a folder's
// path, shown as a tree of folders where the backend has one) and browse (a
// button that browses for the file, left out beside a file control). An icon line may end in size W
// H (a picture's pixels). A dialog header takes resizable, child, popup (no caption or border) and
// menu ID; menu items take gray, checked and radio.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/resource_model.h"

namespace ui {

// Adds the resources of one file's text to model; errors (with the file name
// and line) go to model.errors. False when the text had an error.
bool ParseResources(std::string_view text, const std::string& fileName, ResourceModel& model);

// Reads every *.res file below folder, in name order. The errors, if any,
// are in the model's errors.
ResourceModel LoadResources(const std::string& folder);

// The program's resources: read on first use from the resources folder of the
// data folder (platform/core/data_folder.h); errors are reported on standard error.
const ResourceModel& Resources();
// Replaces the program's resources (tests, tools that read another folder).
void SetResources(ResourceModel model);
// Forgets them, so that the next use reads the data folder again.
void ResetResources();

// A string of the string table; empty when there is none.
std::string LoadString(int id);
// The two halves of a command's "prompt\ntip" string: the status-bar prompt
// and the tooltip (empty when missing).
std::string CommandPrompt(int commandId);
std::string CommandTip(int commandId);

}  // namespace ui

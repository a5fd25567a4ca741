// The groups of command rows that the targets of the main route are made of.
// Each group is defined in the file of its commands and listed in its
// target's function (view_commands.cpp, document_commands.cpp,
// frame_commands.cpp, application_commands.cpp).
#pragma once

#include "app/commands/command_table.h"

namespace app {

// View target.
CommandRows ViewVisibilityCommandRows();
CommandRows ViewNavigationCommandRows();
CommandRows ViewShapeCommandRows();
CommandRows
DCodeCommandRows();  // dcode_commands.cpp: D Codes, Tool Codes, Blank D Codes, Transcode
// File > Print, File > Print Preview and the print job itself.
CommandRows PrintCommandRows();

// Document target.
CommandRows SnapToGridCommandRows();
CommandRows ArcConversionCommandRows();
// File > Import, File > Export and the Gerber Options sheet.
CommandRows ImportExportCommandRows();
CommandRows DocumentSelectionCommandRows();
CommandRows DocumentStepRepeatCommandRows();
CommandRows DocumentJobCommandRows();
CommandRows LayersTableCommandRows();

// Transfer, Replicate, Center To Frame, Scale and Step And Repeat of the selection;
// Center To Layers, Center To Frame and Move By Displacement of layers.
CommandRows GeometryDocumentRows();
// Edit > Delete Current Layer.
CommandRows CurrentLayerCommandRows();

// Frame target.
CommandRows FrameOptionCommandRows();
CommandRows ToolCommandRows();
CommandRows FrameViewCommandRows();
// Toggle Current: the Layers bar's current row shown or hidden.
CommandRows LayerListCommandRows();

// Application target.

}  // namespace app

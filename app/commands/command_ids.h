// The program's command ids. Menus, toolbar buttons, keys and the batch
// driver name a command by its id; the command tables (command_table.h) say
// which target handles it.
#pragma once

#include "engine/job/layer_operations.h"

namespace app {

using CommandId = int;

// ---- File -----------------------------------------------------------------------------

inline constexpr CommandId kFileNewCommand = 57600;
inline constexpr CommandId kFileOpenCommand = 57601;
inline constexpr CommandId kFileSaveCommand = 57603;
inline constexpr CommandId kFileSaveAsCommand = 57604;
inline constexpr CommandId kPrintSetupCommand = 57606;
// File > Print... and File > Print Preview...: the print options first.
inline constexpr CommandId kPrintOptionsCommand = 33088;
inline constexpr CommandId kPrintPreviewOptionsCommand = 33089;
// The print job and the preview, once the options are set.
inline constexpr CommandId kFilePrintCommand = 57607;
inline constexpr CommandId kFilePrintPreviewCommand = 57609;
inline constexpr CommandId kAppExitCommand = 57665;
inline constexpr CommandId kRevertToSavedCommand = 33023;
inline constexpr CommandId kSaveMilestoneCommand = 33027;
inline constexpr CommandId kRevertToMilestoneCommand = 33028;
inline constexpr CommandId kSaveByLayerCommand = 33040;
// The five entries of the File menu's recent-file list.
inline constexpr CommandId kFirstRecentFileCommand = 57616;
inline constexpr CommandId kLastRecentFileCommand = 57620;

// ---- File > Import and File > Export --------------------------------------------------

inline constexpr CommandId kImportGerberCommand = 32869;
inline constexpr CommandId kImportDrillCommand = 32772;
inline constexpr CommandId kImportHpglCommand = 32870;
inline constexpr CommandId kImportJobCommand = 33161;
inline constexpr CommandId kImportFromLayersCommand = 33021;
inline constexpr CommandId kImportAperturesCommand = 32773;
inline constexpr CommandId kGerberOptionsCommand = 33022;  // the Layers Table's button
inline constexpr CommandId kExportBasicGerberCommand = 32872;
inline constexpr CommandId kExportExtendedGerberCommand = 32873;
inline constexpr CommandId kExportMdaCommand = 32874;
inline constexpr CommandId kExportDrillCommand = 32777;
inline constexpr CommandId kExportAperturesCommand = 32778;

// ---- Setup and Help ---------------------------------------------------------------------

inline constexpr CommandId kRestoreDefaultsCommand = 33090;
inline constexpr CommandId kMaxUndoMemoryCommand = 33094;
inline constexpr CommandId kAppAboutCommand = 57664;
inline constexpr CommandId kHomePageCommand = 33039;

// ---- Edit: the geometry of the selection and of layers -----------------------------------

inline constexpr CommandId kScaleSelectionCommand = 32865;
inline constexpr CommandId kCenterSelectionToFrameCommand = 33165;
inline constexpr CommandId kStepRepeatNewCommand = 32864;
inline constexpr CommandId kStepRepeatChangeCommand = 33170;
inline constexpr CommandId kCenterLayerToLayersCommand = 32842;
inline constexpr CommandId kCenterLayersToFrameCommand = 32928;
inline constexpr CommandId kMoveLayersByDisplacementCommand = 33101;
inline constexpr CommandId kAlignLayersCommand = 32841;
// Edit > Delete Current Layer > All .. Polygons are engine::kDeleteLayer*Command.

// ---- Edit Selection and View > Visibility -----------------------------------------------

inline constexpr CommandId kTranscodeSelectionCommand = 32835;
inline constexpr CommandId kBlankDCodesCommand = 32807;
inline constexpr CommandId kToggleCurrentLayerCommand = 33009;

// ---- Tools ------------------------------------------------------------------------------

inline constexpr CommandId kSortUsingDistanceCommand = 112;
inline constexpr CommandId kSortUsingMaxXYCommand = 114;

// ---- The view's mouse tools (each starts the tool of its id) ------------------------------

inline constexpr CommandId kSelectionToolCommand = 32814;
inline constexpr CommandId kDrawNewFrameCommand = 32815;
inline constexpr CommandId kInsertPadCommand = 32818;
inline constexpr CommandId kInsertTraceCommand = 32819;
inline constexpr CommandId kInsertOrthogonalTraceCommand = 32820;
inline constexpr CommandId kInsertTracePairCommand = 32821;
inline constexpr CommandId kInsertCircleCommand = 32823;
inline constexpr CommandId kInsertArc3PointCommand = 32824;
inline constexpr CommandId kInsertArcChordTangentCommand = 32825;
inline constexpr CommandId kInsertArcChordPointCommand = 32826;
inline constexpr CommandId kInsertArcCentreChordCommand = 32827;
inline constexpr CommandId kClockwiseArcModeCommand = 32828;
inline constexpr CommandId kMoveSelectionCommand = 32831;
inline constexpr CommandId kInsertTextCommand = 32836;
inline constexpr CommandId kBreakTracesCommand = 32837;
inline constexpr CommandId kMoveLayersCommand = 32840;
inline constexpr CommandId kInsertElbowCommand = 32845;
inline constexpr CommandId kInsertElbow90Command = 32846;
inline constexpr CommandId kRotateCommand = 32863;
inline constexpr CommandId kInsertFrameSizedPadCommand = 32876;
inline constexpr CommandId kInsertDrawnRectangleCommand = 32877;
inline constexpr CommandId kMirrorXCommand = 32892;
inline constexpr CommandId kMirrorYCommand = 32893;
inline constexpr CommandId kInsertFrameSizedRectangleCommand = 32935;
inline constexpr CommandId kChainNoBranchCommand = 33025;
inline constexpr CommandId kChainBranchCommand = 33026;
inline constexpr CommandId kDistanceFromPointCommand = 33030;
inline constexpr CommandId kStretchTracesCommand = 33031;
inline constexpr CommandId kDistanceFromEdgeCommand = 33032;
inline constexpr CommandId kMoveChosenLayersCommand = 33182;
inline constexpr CommandId kCalibrateScreenCommand = 33189;
inline constexpr CommandId kBreakAndReplaceCommand = 33191;
inline constexpr CommandId kPropertiesToolCommand = 33210;
inline constexpr CommandId kAbsoluteOriginCommand = 33215;
inline constexpr CommandId kZoomToolCommand = 1336;
inline constexpr CommandId kSetRelativeOriginCommand = 1740;
inline constexpr CommandId kCopySelectionCommand = 57634;
// Commands the tools send on their clicks.
inline constexpr CommandId kGrabUpperRightCornerCommand = 33095;
inline constexpr CommandId kGoClosestPropertiesCommand = 32939;

// ---- Shape (the view's aperture popup and the D Code Table's Shape menu) --------------

inline constexpr CommandId kShapeRoundCommand = 32953;
inline constexpr CommandId kShapeSquareCommand = 32954;
inline constexpr CommandId kShapeRectangleCommand = 32955;
inline constexpr CommandId kShapeObroundCommand = 32956;
inline constexpr CommandId kShapeDrawnObroundCommand = 32957;
inline constexpr CommandId kShapeThermalCommand = 32958;
inline constexpr CommandId kShapeTargetCommand = 32959;
inline constexpr CommandId kShapeDiamondCommand = 32960;
inline constexpr CommandId kShapeRoundedRectangleCommand = 32961;
inline constexpr CommandId kShapeOctagonCommand = 32962;
inline constexpr CommandId kShapeNcToolCommand = 32963;
inline constexpr CommandId kShapeCustomCommand = 32964;
inline constexpr CommandId kShapeDrawnTargetCommand = 32965;
inline constexpr CommandId kShapeUndefinedCommand = 32966;
inline constexpr CommandId kShapeBlankUnblankCommand = 32967;
inline constexpr CommandId kShapePolygonOutlineCommand = 32968;
inline constexpr CommandId kFirstShapeCommand = kShapeRoundCommand;
inline constexpr CommandId kLastShapeCommand = kShapePolygonOutlineCommand;
// The dimensions editor of the current aperture, appended to the Shape popup.
inline constexpr CommandId kShapeDimensionsCommand = 32970;

// ---- Setup ---------------------------------------------------------------------------

inline constexpr CommandId kLayersTableCommand = 32784;

// ---- Edit > Delete Current Layer (the engine maps each to the kinds it deletes) ---------

inline constexpr CommandId kDeleteLayerAllCommand = engine::kDeleteLayerAllCommand;
inline constexpr CommandId kDeleteLayerTracesCommand = engine::kDeleteLayerTracesCommand;
inline constexpr CommandId kDeleteLayerPadsCommand = engine::kDeleteLayerPadsCommand;
inline constexpr CommandId kDeleteLayerPolygonsCommand = engine::kDeleteLayerPolygonsCommand;

}  // namespace app

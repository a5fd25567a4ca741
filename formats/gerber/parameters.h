// What the Gerber block reader and the load driver call of the RS-274X
// parameter and aperture-definition reader.
//
// ReadApertureDefinitions
//   mode 0 (kParameterBlock): the block reader has just taken a '%'. The
//     reader reads the parameter block up to and including its closing '%'
//     (and the blocks that follow it as the format allows); a character it
//     reads past the block is left pushed back for the block reader
//     (PushBackChar). Parameters use the reader's state through
//     block_reader.h (ApplyReaderFormat, SetReaderMetric, gReaderFormat's
//     base scale, SetGerberOrigin, CloseGerberArea) and the load driver's
//     layers through load_driver.h (ChangeLoadLayerPolarity).
//   mode 1 (kCommentDefinitions): the block reader has just read "G04",
//     cleared the block and made the interpolation linear. The reader takes
//     the comment text raw (RawNextChar) up to and including its '*', then
//     further G04 blocks as long as they follow; it stops at the first block
//     that is not G04, giving its G code, when it read one, to
//     SetGerberBlockGCode and leaving any other character pushed back.
//   modes 2 and 4: a custom aperture from the selected elements.
//   True on success; false after an error that was already reported (the
//   block reader then ends the read quietly).
//
// FinishRead (error): run by the load driver after every physical file, with
//   the error the read ended with (0 none). Closes the channel; pops the
//   include stack into gPendingInputFile / gPendingInputOffset (with an error
//   every entry is discarded; an empty stack clears both); unless the
//   including file is to be resumed (offset not 0): completes the
//   transcoding, closes an open area (CloseGerberArea), clears the
//   step-and-repeat levels and frees the macros.
#pragma once

namespace formats {

enum DefinitionMode : int {
    kParameterBlock = 0,
    kCommentDefinitions = 1,
    kSelectionAperture = 2,
    kSelectionApertureInOperation = 4,
};

bool ReadApertureDefinitions(int mode);
void FinishRead(int error);

void ResetParametersState();

}  // namespace formats

// Step and repeat of the selection: a rectangular array of copies of the
// selected elements of each visible layer, kept as one step-and-repeat group
// (a kind-4 block per layer, all with one id) or expanded at once into plain
// copies; and the change of a selected group's counts and steps.
#pragma once

#include <cstdint>

#include "engine/geometry/segment.h"
#include "engine/job/step_repeat.h"

namespace app {

// Counts and steps last entered: countX, countY, stepX, stepY (internal units).
extern int32_t gStepRepeatParams[4];

// The step mode kept in the option byte: 0 to corresponding elements, 1 to
// the edges of the images, 2 to the centres of the edge elements.
int StepRepeatModeFromOptions();
void StoreStepRepeatMode(int mode);

// The group the selection is made of: every selected block is a
// step-and-repeat block of one id; null otherwise. With an extent, each
// group's nested list is added to it (grown by the apertures unless mode 2).
engine::StepRepeatBlock* FindSelectedStepRepeat(engine::Segment* extent);
// The box of every layer's list in the bank.
engine::Segment& BankExtent(engine::Segment& out, int bank, bool grow, bool visibleOnly);
// The level of gStepRepeatParams, the extent's size added to the steps in
// modes 1 and 2 (no extent: the selection's). False, with error 4, when a
// step no longer fits.
bool ComputeStepDistances(engine::StepRepeatLevel& out, const engine::Segment* extent);

// New... (false) and Change... (true).
void StepAndRepeatCommand(bool change);
// The group made in one undo step, expanded at once into plain copies with
// explode. Returns its id (0 when refused).
uint32_t CreateStepAndRepeat(const int32_t params[4], int mode, bool explode);
// Each visible layer's selection becomes a step-and-repeat block of one new
// group; "%d elements step-and-repeated". Returns the id (0 when refused).
uint32_t GroupSelectionAsStepRepeat();
// Gives the group (id > 0: by id; -1: the selected one; 0: none) the level's
// counts and steps in one undo step.
bool ChangeStepAndRepeat(engine::StepRepeatLevel level);
// What was staged goes to the selected bank (swap: to the unselected one).
void MergeStagedGroups(bool swap);

void ResetStepRepeatCommandState();

}  // namespace app

// Flattening step-and-repeat groups from the menus: Ungroup lays every copy
// out as plain elements, One-up keeps only the first copy of each group.
// Both are one undo step; the engine refuses groups whose copies would pass
// the job's limits (error 4 or 43) and keeps them as they are.
#pragma once

#include <cstdint>

namespace app {

// The id meaning the step-and-repeat group of the selection.
inline constexpr std::int64_t kSelectionStepRepeat = -1;

// The id of the first step-and-repeat group in the selection; 0 for none.
std::uint32_t SelectedStepRepeatId();
// Ungroups the groups with the id (0: every group; kSelectionStepRepeat: the
// selection's, nothing without one), nested levels one by one, then "Done".
// True when any group was flattened.
bool UngroupStepRepeat(std::int64_t id);
// Reduces the groups with the id to their first copy. False only when the
// selection has no group to take the id from.
bool OneUpStepRepeat(std::int64_t id);

}  // namespace app

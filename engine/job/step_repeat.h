// Step-and-repeat: a grid of copies of a group of elements, stored once in a
// kind-4 block (a StepRepeatBlock: the level and a nested block list) and
// visited copy by copy by every walker. While a reader inserts, the active
// levels sit on gStepRepeatStack and insertions descend into the kind-4 block
// of each level (InsertionListHead, element_database.h).
//
// Limits: the copies of one element, multiplied over every enclosing level,
// may not pass kMaxStepRepeatCopies, and the span of the copies (the sum over
// the levels of step x (count - 1) per axis) may not pass the coordinate
// limit. A level outside them is refused with error 4 before it is stored.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/hook.h"
#include "engine/geometry/point.h"

namespace engine {

struct ElementBlock;

struct StepRepeatLevel {
    uint32_t countX = 0;  // copies along x
    uint32_t countY = 0;  // copies along y
    int32_t stepX = 0;    // distance between copies along x
    int32_t stepY = 0;    // distance between copies along y
    uint32_t id = 0;      // ties inserted elements to their block; 0: assigned when pushed

    // out = (stepX x i, stepY x j): the offset of copy (i, j).
    Point* OffsetOf(Point* out, int i, int j) const;
    // countX x countY.
    uint64_t Copies() const { return uint64_t{countX} * countY; }
    // step x (count - 1) per axis; 0 for a count of 0 or 1.
    int64_t SpanX() const;
    int64_t SpanY() const;

    friend bool operator==(const StepRepeatLevel&, const StepRepeatLevel&) = default;
};
// The undo snapshot of a changed step-and-repeat copies these 20 bytes.
static_assert(sizeof(StepRepeatLevel) == 20);

// The payload of a step-and-repeat block, held in ElementBlock::first.
struct StepRepeatBlock {
    StepRepeatLevel level;
    ElementBlock* nested = nullptr;  // the repeated elements; may hold kind-4 blocks

    // FreeBlockList of the nested list.
    void FreeNested();
};

inline constexpr uint64_t kMaxStepRepeatCopies = 10000000;
inline constexpr int kStepRepeatLimitError = 4;  // "Plotting area exceeded: %.40s"

// The levels active while a reader inserts, outermost first.
extern std::vector<StepRepeatLevel> gStepRepeatStack;
// The last id handed out; 0 after the job is cleared.
extern uint32_t gStepRepeatIdCounter;

// ++gStepRepeatIdCounter; a result of 0 or below (as a signed number) restarts at 1.
uint32_t NextStepRepeatId();

// Copies, multiplied, and spans, added, of a nest of levels.
struct StepRepeatReach {
    uint64_t copies = 1;
    int64_t spanX = 0;
    int64_t spanY = 0;

    // This reach with one more level inside it.
    StepRepeatReach With(const StepRepeatLevel& level) const;
    // Within kMaxStepRepeatCopies and the coordinate limit on both axes.
    bool IsWithinLimits() const;
};

// The reach of the active levels.
StepRepeatReach ActiveStepRepeatReach();
// The deepest reach of the kind-4 blocks nested anywhere in a block list
// (copies and spans of each nest taken at their largest).
StepRepeatReach NestedStepRepeatReach(const ElementBlock* list);

// Refuses a level that would pass the limits inside the given reach: reports
// error 4 (with a short description of the grid) and returns false.
bool CheckStepRepeatLevel(const StepRepeatLevel& level, const StepRepeatReach& outer);
// Error 4 for a level: "SR 4000x4000 by 1000,1000", its steps left out when
// the text would not fit the 40 characters the message shows.
void ReportStepRepeatLimit(const StepRepeatLevel& level);

// Appends a copy of the level to gStepRepeatStack (an id of 0 is first
// replaced by NextStepRepeatId). A level that passes the limits together with
// the active ones is refused with error 4 and false; nothing is pushed.
bool PushStepRepeatLevel(const StepRepeatLevel& level);
// Removes the innermost level (nothing when none is active).
void PopStepRepeatLevel();
// The outermost level, or null when none is active.
const StepRepeatLevel* OuterStepRepeatLevel();
// No active level, storage freed.
void ClearStepRepeatStack();
// A reader's step-and-repeat parameter: ForgetLoaderApertures, clear the
// stack, then push the level when both counts are non-zero and one of them is
// 2 or more (1 x 1 ends step-and-repeat). False when the level was refused
// (error 4 reported, no level active).
bool BeginStepRepeat(const StepRepeatLevel& level);

// Prepends a new kind-4 block to the list whose StepRepeatBlock carries a copy
// of level and an empty nested list; returns that StepRepeatBlock.
StepRepeatBlock* CreateStepRepeatBlock(ElementBlock** head, const StepRepeatLevel& level,
                                       int layer);
// CreateStepRepeatBlock with a kind-4 block's level and layer; the nested list
// is not copied.
StepRepeatBlock* CloneStepRepeatBlock(ElementBlock** head, const ElementBlock& block);
// A step-and-repeat block matching id (0 matches any such block).
bool IsStepRepeatBlockWithId(uint32_t id, const ElementBlock* block);

// Pushes a level that is already stored (no limit check, its id kept) for the
// length of a scope: the walks that count or change nested blocks use it so
// that StepRepeatMultiplicity sees the enclosing levels.
class ScopedStepRepeatLevel {
  public:
    explicit ScopedStepRepeatLevel(const StepRepeatLevel& level) {
        gStepRepeatStack.push_back(level);
    }
    ~ScopedStepRepeatLevel() { gStepRepeatStack.pop_back(); }
    ScopedStepRepeatLevel(const ScopedStepRepeatLevel&) = delete;
    ScopedStepRepeatLevel& operator=(const ScopedStepRepeatLevel&) = delete;
};

// Product of countX x countY over gStepRepeatStack (1 when empty).
uint32_t StepRepeatMultiplicity();

// The load driver forgets the apertures it prepared for the working element
// (a new step-and-repeat level starts). Default: nothing.
extern Hook<void()> ForgetLoaderAperturesHook;

// Back to the initial state: no active level, id counter 0.
void ResetStepRepeatState();

}  // namespace engine

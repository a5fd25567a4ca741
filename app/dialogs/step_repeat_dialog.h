// The Step And Repeat dialog: the number of images along X and Y, the step
// between them in user units, how the step is measured, and whether the
// copies stay one step-and-repeat group.
#pragma once

#include <cstdint>

#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kStepRepeatTemplate = 295;
inline constexpr int kStepCountXEdit = 1322;
inline constexpr int kStepCountYEdit = 1323;
inline constexpr int kStepDistanceXEdit = 1324;
inline constexpr int kStepDistanceYEdit = 1325;
inline constexpr int kStepModeRadio = 1319;  // first of three
inline constexpr int kStepBlocksCheck = 1749;

// The dialog's values: counts, steps in internal units, the step mode (0 to
// corresponding elements, 1 to the edges of the images, 2 to the centres of
// the edge elements) and the blocks check box.
struct StepRepeatEntry {
    int32_t counts[2] = {2, 2};
    int32_t steps[2] = {1000000, 1000000};
    int mode = 0;
    bool useBlocks = false;
};

class CStepRepeatDialog : public ui::Dialog {
  public:
    // change: the caption of Change....
    CStepRepeatDialog(const StepRepeatEntry& start, bool change);

    // Written on OK only, once every value passed.
    StepRepeatEntry entry;

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;

  private:
    bool change_;
    int counts_[2] = {0, 0};
    double steps_[2] = {0, 0};
    int mode_ = 0;
    bool blocks_ = false;
};

}  // namespace app

// The "UNDO Memory (K bytes)" dialog: the undo limit in kilobytes, the
// memory the undo steps hold now, and whether to ask when an operation would
// pass the limit.
#pragma once

#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kUndoMemoryTemplate = 399;
inline constexpr int kUndoLimitEdit = 1280;
inline constexpr int kUndoCurrentStatic = 1559;
inline constexpr int kUndoAskCheck = 1560;
inline constexpr int kUndoNoteStatic = 1767;
inline constexpr int kUndoIconPicture = 1768;
// The largest limit the dialog takes, in kilobytes.
inline constexpr double kMaxUndoLimitKBytes = 1000000;

class CUndoMemory : public ui::Dialog {
  public:
    // exceeded: opened because an operation would pass the limit.
    explicit CUndoMemory(bool exceeded);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;

  private:
    bool exceeded_;
    double limitKBytes_ = 0;
    bool askWhenFull_ = false;
};

// The limit in kilobytes as the dialog shows it: whole hundredths, cut.
double UndoLimitKBytes();
// The limit in bytes: kbytes x 1024 rounded to the nearest.
void SetUndoLimitKBytes(double kbytes);

// Runs the dialog; true when OK stored the new limit.
bool AskUndoMemoryLimit(bool exceeded);

}  // namespace app

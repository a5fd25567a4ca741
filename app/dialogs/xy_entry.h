// Modal dialogs that ask for an X/Y pair: the plain pair (template 449,
// titled by its caption) or, without a caption, "Move Cursor To" (template
// 342) with the choice of absolute or incremental movement. CPointEntry
// takes a point in internal units and checks both values.
#pragma once

#include "app/dialogs/data_checks.h"
#include "engine/geometry/point.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kXYEntryTemplate = 449;
inline constexpr int kMoveCursorTemplate = 342;
// Their controls: the two edits, their labels, and the radio buttons of 342.
inline constexpr int kXLabel = 1010;
inline constexpr int kXEdit = 1011;
inline constexpr int kYLabel = 1012;
inline constexpr int kYEdit = 1013;
inline constexpr int kAbsoluteRadio = 1020;
inline constexpr int kIncrementalRadio = 1021;

// The position method of "Move Cursor To": 0 absolute (from the origin),
// 1 incremental (from the cursor). Kept while the program runs.
extern int gMoveCursorMethod;

class CXYEntry : public ui::Dialog {
  public:
    // onInit (may be null) runs before the focus is set, to relabel the fields
    // (SetLabels). The focus goes to X with focusX, else to Y.
    CXYEntry(const char* caption, double x, double y, void (*onInit)(CXYEntry*), bool focusX);

    // Read after IDOK.
    double x;
    double y;

    // The labels of the two fields ("X:" and "Y:" in the template).
    void SetLabels(const char* xLabel, const char* yLabel);

  protected:
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
    // Writes the caller's variables once every check passed.
    virtual void Store();

  private:
    const char* caption_;
    void (*onInit_)(CXYEntry*);
    bool focusX_;
    int method_ = 0;
};

// A point in internal units, entered in user units; both values must pass
// validator (none: the coordinate range), a refusal names the limits of
// limitText, and *target is written on OK only.
class CPointEntry : public CXYEntry {
  public:
    CPointEntry(const char* caption, engine::Point* target, InternalValueTest validator,
                void (*onInit)(CXYEntry*), LimitTextFunction limitText = FormatCoordinateLimit);

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void Store() override {
        CXYEntry::Store();
        *target_ = point_;
    }

  private:
    LimitTextFunction text_;
    engine::Point* target_;
    InternalValueTest validator_;
    engine::Point point_{};
};

}  // namespace app

// Data exchange between a dialog's members and its controls. DoDataExchange
// calls the Ddx functions for its controls; loading (OnInitDialog) writes the
// members into the controls, saving (OK) reads them back and checks them.
//
// A check that fails shows its text in a box with the stop icon and throws
// DataExchangeFailure; UpdateData catches it, gives the blamed control the
// focus with its text selected and returns false, so the dialog stays open.
// A member is written as its control is read, before the checks after it
// run; a dialog writes its caller's variables only once every check passed.
#pragma once

#include <stdexcept>
#include <string>

namespace ui {

class Dialog;

// A failed exchange: the message was shown; controlId is the control to focus.
class DataExchangeFailure : public std::runtime_error {
  public:
    explicit DataExchangeFailure(int controlId)
        : std::runtime_error("data exchange failed"), controlId_(controlId) {}
    int ControlId() const { return controlId_; }

  private:
    int controlId_;
};

class DataExchange {
  public:
    DataExchange(Dialog& dialog, bool save) : dialog_(dialog), save_(save) {}

    Dialog& GetDialog() const { return dialog_; }
    // True while reading the controls into the members.
    bool IsSaving() const { return save_; }

    // The control the next failure blames (the Ddx functions set it).
    void PrepareControl(int id) { lastControl_ = id; }
    int LastControl() const { return lastControl_; }

    // Shows message in a stop box owned by the dialog and throws
    // DataExchangeFailure for the last prepared control.
    [[noreturn]] void Fail(const std::string& message);

  private:
    Dialog& dialog_;
    bool save_;
    int lastControl_ = 0;
};

// Prepares the control with id and fails with message: every check's end.
[[noreturn]] void FailExchange(DataExchange& dx, int controlId, const std::string& message);

// Texts of edits (and combo boxes' edit parts). Saving a number refuses a text
// that is not one (white space around it is allowed, a non-finite value is
// not) with the program's own message.
void DdxText(DataExchange& dx, int id, std::string& value);
void DdxText(DataExchange& dx, int id, int& value);
void DdxText(DataExchange& dx, int id, double& value);
// A check box: 0 or 1.
void DdxCheck(DataExchange& dx, int id, int& value);
void DdxCheck(DataExchange& dx, int id, bool& value);
// The index of the checked radio button of the group that starts with firstId
// (-1 when none is checked).
void DdxRadio(DataExchange& dx, int firstId, int& value);
// The selected item of a combo or list box (-1 for none).
void DdxCBIndex(DataExchange& dx, int id, int& index);
void DdxLBIndex(DataExchange& dx, int id, int& index);
// A combo box's text; loading selects the first item that begins with it, or
// for a combo box with an edit part puts the text there.
void DdxCBString(DataExchange& dx, int id, std::string& value);

// value within [min, max] while saving, else the program's range message
// naming both limits, blaming the last prepared control.
void DdvMinMaxInt(DataExchange& dx, int value, int min, int max);
void DdvMinMaxDouble(DataExchange& dx, double value, double min, double max);

// String-table ids of the exchange's own messages.
inline constexpr int kNotANumberText = 61700;
inline constexpr int kNotAnIntegerText = 61701;
inline constexpr int kIntegerRangeText = 61702;
inline constexpr int kNumberRangeText = 61703;

}  // namespace ui

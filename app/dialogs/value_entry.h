// Small modal dialogs that ask for one number, in user units where the
// number is a length, check it and write it into the caller's variable on OK
// only. The caller builds one on its stack and acts when DoModal returns ui::IDOK:
//
//     int minutes = 10;
//     CIntegerEntry ask("AutoSave Interval (minutes)", &minutes, 2, 120);
//     if (ask.DoModal() == ui::IDOK) ...
#pragma once

#include <cstdint>
#include <string>

#include "app/dialogs/data_checks.h"
#include "platform/ui/dialog.h"

namespace app {

// The dialog template of the one-value dialogs and its edit field.
inline constexpr int kValueEntryTemplate = 249;
inline constexpr int kValueEdit = 1001;

// The base: the caption as title, the number in the edit field.
class CValueEntry : public ui::Dialog {
  public:
    double value = 0;
    const char* caption;

  protected:
    CValueEntry(const char* caption, double shown);
    bool OnInitDialog() override;
    void DoDataExchange(ui::DataExchange& dx) override;
    // Exchanges and checks the edit field, then Store and IDOK; a refused
    // value keeps the dialog open.
    void OnOK() override;
    // Writes the caller's variable once every check passed.
    virtual void Store() = 0;
};

// An integer min..max: the number rounded to the nearest (halves to even),
// then the range check.
class CIntegerEntry : public CValueEntry {
  public:
    CIntegerEntry(const char* caption, int* target, int min, int max);

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void Store() override { *target_ = integer_; }

  private:
    int* target_;
    int min_;
    int max_;
    int integer_ = 0;
};

// A plain number, checked by validator (none: any number) with the default
// message and, when given, ".\nEnter a value " + rangeText.
class CRealEntry : public CValueEntry {
  public:
    CRealEntry(const char* caption, double* target, UserValueTest validator, const char* rangeText);

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void Store() override { *target_ = value; }

  private:
    double* target_;
    UserValueTest validator_;
    const char* rangeText_;
};

// A distance in internal units, shown and entered in user units. With a
// validator of its own the caller fills messageFormat (one "%.10g" for the
// value) before DoModal; without one any coordinate is taken, negative ones
// too, with the coordinate limit text.
class CDistanceEntry : public CValueEntry {
  public:
    CDistanceEntry(const char* caption, int* target, InternalValueTest validator);
    CDistanceEntry(const char* caption, int* target);

    std::string messageFormat;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void Store() override { *target_ = internal_; }

  private:
    int* target_;
    InternalValueTest validator_;
    std::int32_t internal_ = 0;
};

// A dimension (0 .. the coordinate limit) in internal units.
class CDimensionEntry : public CValueEntry {
  public:
    CDimensionEntry(const char* caption, int* target);

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void Store() override;

  private:
    int* target_;
};

// A CDistanceEntry for a dimension; true on OK.
bool AskDimension(const char* caption, int* target);

}  // namespace app

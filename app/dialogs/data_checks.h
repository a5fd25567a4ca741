// The checks that value dialogs run on the numbers they read back, with the
// program's refusal texts. Each takes the dialog's data exchange and the id
// of the control to blame. A check that refuses shows its message in a stop
// box and throws ui::DataExchangeFailure: the dialog stays open with the
// blamed control focused and its text selected. Checks do nothing while the
// exchange loads the controls.
//
//     void DoDataExchange(ui::DataExchange& dx) override {
//         ui::DdxText(dx, kEdit, value_);
//         DdvDimension(dx, kEdit, value_);
//     }
#pragma once

#include <cstdint>
#include <initializer_list>

#include "app/dialogs/check_messages.h"
#include "engine/geometry/point.h"

namespace ui {
class DataExchange;
}

namespace app {

// A test of a value in internal units.
using InternalValueTest = bool (*)(std::int32_t value);
// A test of a value in user units.
using UserValueTest = bool (*)(double value);

// The range tests of the internal units as InternalValueTest.
bool IsDimensionValue(std::int32_t v);   // 0 .. 1e9
bool IsLengthValue(std::int32_t v);      // 1 .. 1e9
bool IsCoordinateValue(std::int32_t v);  // -1e9 .. 1e9

// Always refuses: the message (printf rules) in a stop box, control id blamed.
[[noreturn]] void DdxFailFormat(ui::DataExchange& dx, int id, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

// Refuses value unless ok, with ComposeCheckMessage(value, format, rangeText).
void DdvCheckValue(ui::DataExchange& dx, int id, double value, bool ok, const char* format,
                   const char* rangeText);
// The same with the message format of text and no range text.
void DdvCheckValueText(ui::DataExchange& dx, int id, double value, bool ok, LimitTextFunction text);
// Refuses userValue unless its internal value passes validator; a value that
// does not convert (UserValueToInternal) is refused whatever the validator.
// The message shows the user's value.
void DdvUserValue(ui::DataExchange& dx, int id, double userValue, InternalValueTest validator,
                  LimitTextFunction text);

void DdvDimension(ui::DataExchange& dx, int id, double userValue);
void DdvLength(ui::DataExchange& dx, int id, double userValue);
void DdvCoordinate(ui::DataExchange& dx, int id, double userValue);

struct DimensionField {
    int id;
    double userValue;
};
// DdvDimension on each field in order; the first refused one is blamed.
void DdvDimensions(ui::DataExchange& dx, std::initializer_list<DimensionField> fields);

// DdvUserValue on x (control idX), then on y (idY); then out = the point in
// internal units. out is written only when both pass.
void DdvPoint(ui::DataExchange& dx, int idX, int idY, engine::Point* out, double x, double y,
              InternalValueTest validator, LimitTextFunction text);

// Refuses a D code number outside MinDCodeNumber() .. 9999.
void DdvDCode(ui::DataExchange& dx, int id, int dcode);

}  // namespace app

/*
 * Checks dialog fields while they are being saved and refuses bad values with a message. The typed
 * checks pair a test on internal units with a limit text and go through DdvUserValue, which
 * converts the value, and DdvCheckValueText, which builds the text only on failure. When the
 * controls are being filled, these checks do nothing.
 */
#include "app/dialogs/data_checks.h"

#include <cstdarg>
#include <optional>
#include <string>

#include "engine/core/messages.h"
#include "engine/core/numeric.h"
#include "engine/core/units.h"
#include "platform/ui/data_exchange.h"

namespace app {

bool IsDimensionValue(std::int32_t v) {
    // The sign is tested before the cast, which would turn a negative value into a large unsigned
    // one.
    return v >= 0 && engine::IsSizeInRange(static_cast<std::uint32_t>(v));
}
bool IsLengthValue(std::int32_t v) { return engine::IsLengthInRange(v); }
bool IsCoordinateValue(std::int32_t v) { return engine::IsCoordinateInRange(v); }

void DdxFailFormat(ui::DataExchange& dx, int id, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string message = engine::FormatTextV(format, args);
    // The argument list is closed before FailExchange, which may not come back here.
    va_end(args);
    ui::FailExchange(dx, id, message);
}

void DdvCheckValue(ui::DataExchange& dx, int id, double value, bool ok, const char* format,
                   const char* rangeText) {
    if (ok || !dx.IsSaving()) return;
    ui::FailExchange(dx, id, ComposeCheckMessage(value, format, rangeText));
}

void DdvCheckValueText(ui::DataExchange& dx, int id, double value, bool ok,
                       LimitTextFunction text) {
    if (ok || !dx.IsSaving()) return;
    std::string format;
    text(format);
    // The limits are already written into the format, so no range text is passed.
    DdvCheckValue(dx, id, value, false, format.c_str(), nullptr);
}

void DdvUserValue(ui::DataExchange& dx, int id, double userValue, InternalValueTest validator,
                  LimitTextFunction text) {
    if (!dx.IsSaving()) return;
    const std::optional<std::int32_t> internal = UserValueToInternal(userValue);
    // The validator runs only on a converted value; one that does not fit 32 bits counts as
    // failed.
    DdvCheckValueText(dx, id, userValue, internal.has_value() && validator(*internal), text);
}

void DdvDimension(ui::DataExchange& dx, int id, double userValue) {
    DdvUserValue(dx, id, userValue, IsDimensionValue, FormatDimensionLimit);
}

void DdvLength(ui::DataExchange& dx, int id, double userValue) {
    DdvUserValue(dx, id, userValue, IsLengthValue, FormatLengthLimit);
}

void DdvCoordinate(ui::DataExchange& dx, int id, double userValue) {
    DdvUserValue(dx, id, userValue, IsCoordinateValue, FormatCoordinateLimit);
}

void DdvDimensions(ui::DataExchange& dx, std::initializer_list<DimensionField> fields) {
    for (const DimensionField& field : fields) DdvDimension(dx, field.id, field.userValue);
}

void DdvPoint(ui::DataExchange& dx, int idX, int idY, engine::Point* out, double x, double y,
              InternalValueTest validator, LimitTextFunction text) {
    // Nothing is written to out while the controls are being filled. On saving, both coordinates
    // are checked before out is set, and the dereferences after the checks rely on a failed check
    // not returning here.
    if (!dx.IsSaving()) return;
    DdvUserValue(dx, idX, x, validator, text);
    DdvUserValue(dx, idY, y, validator, text);
    *out = {*UserValueToInternal(x), *UserValueToInternal(y)};
}

void DdvDCode(ui::DataExchange& dx, int id, int dcode) {
    if (!dx.IsSaving()) return;
    DdvCheckValueText(dx, id, dcode, engine::IsValidDCodeNumber(dcode), FormatDCodeLimit);
}

}  // namespace app

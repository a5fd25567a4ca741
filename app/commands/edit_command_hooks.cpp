/*
 * Provides three services that other code reaches through hooks: making a rectangle pad from a
 * box, calibrating the screen density from the current frame, and scaling dialog lengths in a unit
 * conversion. The hooks lead here only after the install function at the end has run. The services
 * exchange data with the rest of the program through engine globals such as the aperture table,
 * the frame, the options and the tolerances. Values that could leave the 32-bit range are widened
 * or clamped before they are narrowed.
 */
#include "app/commands/edit_command_hooks.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "app/application.h"
#include "app/commands/arc_conversion.h"
#include "app/tools/tool_command_hooks.h"
#include "display/viewport.h"
#include "engine/apertures/aperture_service.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/shape_types.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/core/view_state.h"
#include "engine/fill/f_traces.h"
#include "engine/job/element_block.h"
#include "formats/job/job_file_hooks.h"
#include "platform/ui/backend.h"

namespace app {

namespace {

constexpr double kMmPerInch = 25.4;
// The frame the calibration tool asks for: 2 inch, or 6 cm in metric jobs.
constexpr double kInchFrameMm = 50.8;
constexpr double kMetricFrameMm = 60.0;

std::string FormatPointD(const engine::PointD& p) {
    return engine::FormatText("%.10g X %.10g", p.x, p.y);
}

engine::PointD Scaled(const engine::PointD& p, double factor) {
    return {p.x * factor, p.y * factor};
}

// Guards values that are stored or divided by: zero, negative, infinite and NaN densities all
// fail, and one bad axis rejects the pair.
bool IsPlausibleDensity(const engine::PointD& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x > 0.0 && p.y > 0.0;
}

}  // namespace

bool MakeRectanglePad(engine::ElementRegister* out, const engine::Segment& box) {
    // The difference of two 32-bit coordinates can overflow 32 bits, so it is taken in 64. The
    // absolute value lets the box's corners come in either order.
    const std::int64_t width = std::llabs(std::int64_t{box.x2} - box.x1);
    const std::int64_t height = std::llabs(std::int64_t{box.y2} - box.y1);
    // Checked before the narrowing casts and before an aperture is requested, so a refused box
    // adds nothing to the table.
    if (out == nullptr || width < 1 || height < 1 || width > engine::kCoordinateLimit ||
        height > engine::kCoordinateLimit)
        return false;
    engine::ApertureRequest request;
    request.shape.type = engine::kRectangleShape;
    request.shape.sizeX = static_cast<std::int32_t>(width);
    request.shape.sizeY = static_cast<std::int32_t>(height);
    request.firstDCode = engine::gOptions.gNewElementDCode();
    int slot = 0;
    // The output register is not touched until an aperture is available, so on failure the
    // caller's element keeps its contents.
    if (!engine::FindOrMakeAperture(&slot, request)) return false;
    out->Reset();
    out->kind = engine::kPadKind;
    out->aperture = static_cast<std::uint32_t>(slot);
    // The sum is formed in 64 bits, and the division drops the fraction towards zero: 10 and 15
    // give 12, -10 and -15 give -12.
    out->segment.x1 = static_cast<std::int32_t>((std::int64_t{box.x1} + box.x2) / 2);
    out->segment.y1 = static_cast<std::int32_t>((std::int64_t{box.y1} + box.y2) / 2);
    // A pad is held as a segment of no length, with its centre at both ends.
    out->segment.x2 = out->segment.x1;
    out->segment.y2 = out->segment.y1;
    out->attribute = engine::kNewAttributeWord;
    engine::SetCurrentDCode(engine::gApertureSlots[static_cast<std::size_t>(slot)].dcode);
    return true;
}

bool IsNearOne(double ratio) { return ratio >= 0.98 && ratio <= 1.02; }

void CalibrateScreen() {
    const bool metric = engine::gMetricUnits != 0;
    const engine::PointD current = engine::gPixelsPerMm;
    const ui::ScreenDensity density = ui::GetBackend().GetScreenDensity();
    engine::PointD reported{density.pixelsPerMmX, density.pixelsPerMmY};
    // The frame's size in screen pixels at the present zoom; divided by the length the user was
    // asked to draw, it gives the density. A frame 192 pixels wide over 50.8 mm gives about 3.78
    // pixels per mm, shown as 96 per inch.
    const engine::Point pixels = display::WorldToScreenDelta(engine::gFrame.x2 - engine::gFrame.x1,
                                                             engine::gFrame.y2 - engine::gFrame.y1);
    const double frameMm = metric ? kMetricFrameMm : kInchFrameMm;
    // The absolute value makes the direction of the drag irrelevant.
    const engine::PointD proposed{std::fabs(pixels.x) / frameMm, std::fabs(pixels.y) / frameMm};
    // A frame without a width or a height would store a density that the next
    // start divides by.
    if (!IsPlausibleDensity(proposed)) {
        engine::ShowErrorBox("Draw a frame with a width and a height to calibrate the screen.");
        return;
    }

    std::string text = std::string("Pixels per ") + (metric ? "mm:" : "inch:");
    const double shown = metric ? 1.0 : kMmPerInch;
    // The restart notice and the old value appear only when the proposal is more than 2 % away
    // from the density in use on either axis.
    if (!IsNearOne(proposed.x / current.x) || !IsNearOne(proposed.y / current.y)) {
        text = engine::FormatText("You must restart %s for changes to take effect\n%s %s ->",
                                  kApplicationName, text.c_str(),
                                  FormatPointD(Scaled(current, shown)).c_str());
    }
    // The reported density is tested first because it is a divisor. If it is unusable, the
    // proposal is kept as the calibration.
    const bool asReported = IsPlausibleDensity(reported) && IsNearOne(proposed.x / reported.x) &&
                            IsNearOne(proposed.y / reported.y);
    // Zeros stand for no calibration. Both axes are written together, so a mismatch on one axis
    // stores both proposed values.
    engine::gOptions.gCalibratedPixelsPerMm()[0] = asReported ? 0.0 : proposed.x;
    engine::gOptions.gCalibratedPixelsPerMm()[1] = asReported ? 0.0 : proposed.y;
    text += engine::FormatText(" %s (Windows reports %s)",
                               FormatPointD(Scaled(proposed, shown)).c_str(),
                               FormatPointD(Scaled(reported, shown)).c_str());
    engine::ShowMessage(true, text.c_str());
}

// Scales the settings in place, so each call applies the factor once more; it must run once per
// conversion.
void ConvertDialogLengths() {
    engine::ScaleByUnitScale(&gChordLength);
    engine::ScaleByUnitScale(&engine::gSwellAmount);
    // The tolerance is unsigned but the scaling takes a signed value. Capping it first keeps a
    // large tolerance from turning negative in the cast, and the floor of 0 afterwards protects
    // the cast back.
    auto tolerance = static_cast<std::int32_t>(
        std::min<std::uint32_t>(engine::gPolygonTolerance, engine::kCoordinateLimit));
    engine::ScaleByUnitScale(&tolerance);
    engine::gPolygonTolerance = static_cast<std::uint32_t>(std::max(tolerance, 0));
}

void InstallEditCommandHooks() {
    MakeRectanglePadHook.Set(MakeRectanglePad);
    CalibrateScreenHook.Set(CalibrateScreen);
    formats::ConvertDialogLengthsHook.Set(ConvertDialogLengths);
}

}  // namespace app

#include "tools/cli/cli_render.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "display/drawing_area.h"
#include "display/mask_buffer.h"
#include "display/paint_threads.h"
#include "display/view_picture.h"
#include "display/viewport.h"
#include "display/zoom.h"
#include "engine/core/program_options.h"
#include "engine/core/view_state.h"
#include "platform/core/drawing_context.h"
#include "platform/core/numbers.h"
#include "platform/core/png_band_writer.h"
#include "platform/core/surface.h"
#include "platform/core/text_scanner.h"

namespace cli {

namespace {

// The largest picture side, and the most pixels, the step paints.
constexpr long kMaxPictureSide = 16384;
constexpr long kMaxPicturePixels = 64L * 1024 * 1024;
// The most pixels of the picture painted at a time.
constexpr long kBandPixels = 1024L * 1024;
// What a painting thread keeps besides its band, in pixels of 4 bytes.
constexpr long kThreadStatePixels = 32L * 1024;
// The most bytes of compressed bands kept waiting for the rows above them.
// Flat colours compress a hundredfold, so it seldom holds a band back.
constexpr std::size_t kWaitingBytes = 512 * 1024;

bool Fail(const char* fmt, const std::string& what) {
    std::fprintf(stderr, "render: ");
    std::fprintf(stderr, fmt, what.c_str());
    std::fprintf(stderr, "\n");
    return false;
}

}  // namespace

bool ParseSize(const std::string& text, long& w, long& h) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseInteger(text.substr(0, x), 1, kMaxPictureSide, w) &&
           ParseInteger(text.substr(x + 1), 1, kMaxPictureSide, h) && w * h <= kMaxPicturePixels;
}

bool ParseDensity(const std::string& text, engine::PointD& out) {
    std::vector<double> values;
    for (const std::string_view part : platform::SplitAt(text)) {
        double v = 0;
        if (!platform::ParseDouble(std::string(part), v) || !(v > 0.0) || !(v <= 1e6)) return false;
        values.push_back(v);
    }
    if (values.size() == 1) values.push_back(values[0]);
    if (values.size() != 2) return false;
    out = engine::PointD{values[0], values[1]};
    return true;
}

namespace {

// Four comma-separated integers X1,Y1,X2,Y2 with X1 < X2 and Y1 < Y2.
bool ParseWindow(const std::string& text, engine::Segment& out) {
    std::vector<std::int32_t> values;
    for (const std::string_view part : platform::SplitAt(text)) {
        std::int32_t v = 0;
        if (!platform::ParseInt(part, v)) return false;
        values.push_back(v);
    }
    if (values.size() != 4 || values[0] >= values[2] || values[1] >= values[3]) return false;
    out = engine::Segment{values[0], values[1], values[2], values[3]};
    return true;
}

// 0xBBGGRR or BBGGRR in hexadecimal, at most 0xFFFFFF.
bool ParseColour(const std::string& text, platform::Colour& out) {
    std::string_view digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    unsigned long value = 0;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() ||
        value > 0xFFFFFF)
        return false;
    out = static_cast<platform::Colour>(value);
    return true;
}

// The view and the options as the steps before the render left them, put
// back when the step ends, so that the steps after it find them unchanged.
class SavedView {
  public:
    SavedView()
        : options_(engine::gOptions),
          pixelsPerMm_(engine::gPixelsPerMm),
          clientSize_(engine::gClientSize),
          viewCentre_(engine::gViewCentre),
          visibleWindow_(engine::gVisibleWindow),
          cursor_(engine::gCursorPos),
          zoom_(engine::gZoom),
          baseScale_(display::gBaseScale),
          zoomLimit_(display::gZoomLimit),
          scaleX_(display::gViewScaleX),
          scaleY_(display::gViewScaleY),
          clientCentre_(display::gClientCentre),
          cursorPixel_(display::gCursorPixel),
          drawingArea_(display::gDrawingAreaSize),
          cursorSteps_{display::gCursorSteps[0], display::gCursorSteps[1]} {}
    ~SavedView() {
        engine::gOptions = options_;
        engine::gPixelsPerMm = pixelsPerMm_;
        engine::gClientSize = clientSize_;
        engine::gViewCentre = viewCentre_;
        engine::gVisibleWindow = visibleWindow_;
        engine::gCursorPos = cursor_;
        engine::gZoom = zoom_;
        display::gBaseScale = baseScale_;
        display::gZoomLimit = zoomLimit_;
        display::gViewScaleX = scaleX_;
        display::gViewScaleY = scaleY_;
        display::gClientCentre = clientCentre_;
        display::gCursorPixel = cursorPixel_;
        display::gDrawingAreaSize = drawingArea_;
        std::copy(cursorSteps_.begin(), cursorSteps_.end(), display::gCursorSteps);
    }
    SavedView(const SavedView&) = delete;
    SavedView& operator=(const SavedView&) = delete;

  private:
    engine::ProgramOptions options_;
    engine::PointD pixelsPerMm_;
    engine::Point clientSize_;
    engine::Point viewCentre_;
    engine::Segment visibleWindow_;
    engine::Point cursor_;
    double zoom_;
    engine::PointD baseScale_;
    double zoomLimit_;
    display::ViewScale scaleX_;
    display::ViewScale scaleY_;
    engine::Point clientCentre_;
    engine::Point cursorPixel_;
    engine::Point drawingArea_;
    std::array<engine::Point, 2> cursorSteps_;
};

// The picture painted and compressed on the painting threads, a band on each
// at a time. The bands in flight, with each thread's masks, compressor and
// stack, hold no more than the one band of a single thread; every band walks
// all the job's elements, so they are made as tall as that allows.
bool WriteOnThreads(const std::string& path, std::int32_t w, std::int32_t h) {
    const std::int32_t threads = display::PaintThreadCount();
    platform::PngBandWriter png;
    if (!png.Open(path, w, h, kWaitingBytes)) return false;
    const long bandPixels = kBandPixels / threads - kThreadStatePixels;
    const std::int32_t bandRows = static_cast<std::int32_t>(std::max(1L, bandPixels / w));
    const bool written = display::PaintViewPictureOnThreads(
        bandRows, [&png](const display::PaintBand& band, const platform::Surface& surface) {
            return png.PutRows(band.top, surface, band.rows, display::PollPaintAbort);
        });
    return written && png.Finish();
}

}  // namespace

bool RunRender(const StepArgs& args, StepContext&) {
    const SavedView saved;
    const std::string& path = args.operands.front();
    const std::string* sizeText = args.Option("--size");
    long w = 0;
    long h = 0;
    if (sizeText == nullptr || !ParseSize(*sizeText, w, h)) {
        return Fail("--size takes WxH, each 1..16384 and at most 64 Mi pixels, not '%s'",
                    sizeText ? *sizeText : std::string());
    }
    const std::string* windowText = args.Option("--window");
    const bool fit = args.Option("--fit") != nullptr;
    if (windowText != nullptr && fit) return Fail("%s", "--window and --fit exclude each other");
    engine::Segment window;
    if (windowText != nullptr && !ParseWindow(*windowText, window)) {
        return Fail("--window takes X1,Y1,X2,Y2 with X1 < X2 and Y1 < Y2, not '%s'", *windowText);
    }
    engine::PointD pixelsPerMm{display::kDefaultPixelsPerMm, display::kDefaultPixelsPerMm};
    if (const std::string* ppm = args.Option("--pixels-per-mm")) {
        if (!ParseDensity(*ppm, pixelsPerMm))
            return Fail("--pixels-per-mm takes a positive number or X,Y, not '%s'", *ppm);
    }
    if (const std::string* background = args.Option("--background")) {
        platform::Colour colour = 0;
        if (!ParseColour(*background, colour))
            return Fail("--background takes 0xBBGGRR, not '%s'", *background);
        engine::gOptions.gColorPalette()[0] = colour;
    }

    if (display::gLayerMask.data == nullptr && !display::AllocateScreenMasks())
        return Fail("%s", "out of memory");
    engine::gPixelsPerMm = pixelsPerMm;
    display::ResizeDrawingArea(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h), 0);
    display::UpdateBaseScale();
    display::UpdateVisibleWindow();
    if (fit) display::ZoomToShowAll();
    if (windowText != nullptr && !display::ShowWorldWindow(window)) {
        return Fail("the window '%s' cannot be shown at this size", *windowText);
    }

    if (display::PaintsOnThreads(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h))) {
        if (!WriteOnThreads(path, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)))
            return Fail("cannot write '%s'", path);
        return true;
    }
    // Painted and written a band of rows at a time: the picture is never whole
    // in memory. The bands' colours are not known before the last one, so the
    // file holds RGB rows.
    platform::PngRowWriter png;
    if (!png.Open(path, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h)))
        return Fail("cannot write '%s'", path);
    const std::int32_t bandRows = static_cast<std::int32_t>(std::max(1L, kBandPixels / w));
    const bool written = display::PaintViewPictureInBands(
        bandRows, [&](const platform::Surface& band, std::int32_t rows) {
            return png.WriteRows(band, rows);
        });
    if (!written || !png.Finish()) return Fail("cannot write '%s'", path);
    return true;
}

}  // namespace cli

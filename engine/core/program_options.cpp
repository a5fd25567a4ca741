/*
 * Builds the default options record as a byte image at compile time, starts gOptions from it and
 * puts fields with unacceptable values back to its bytes. Since each field sits at a fixed offset,
 * defaults, a full reset and single repairs all copy from that one image. CheckProgramOptionRanges
 * reads values through the record's accessors, then repairs a failed field or group through
 * Stretch, which keeps the header out of reach.
 */
#include "engine/core/program_options.h"

#include <cmath>
#include <initializer_list>

namespace engine {

namespace {

// Writes the built-in values into a zeroed image.
class ImageBuilder {
  public:
    // The builder keeps a reference, so the image must outlive it.
    explicit constexpr ImageBuilder(ProgramOptions::Image& image) : image_(image) {}

    // T decides how many bytes are written. Callers name it explicitly, because a type deduced
    // from a literal could fill the wrong width.
    template <typename T>
    constexpr ImageBuilder& Put(std::size_t offset, T value) {
        StoreLittleEndian<T>(image_.data() + offset, value);
        return *this;
    }
    // Values are packed four bytes apart with no gaps, so an extra value in a list runs into the
    // next field.
    constexpr ImageBuilder& Int32s(std::size_t offset, std::initializer_list<std::int32_t> values) {
        for (std::int32_t v : values) {
            Put<std::int32_t>(offset, v);
            offset += 4;
        }
        return *this;
    }
    constexpr ImageBuilder& Bytes(std::size_t offset, std::initializer_list<std::uint8_t> values) {
        for (std::uint8_t v : values) image_[offset++] = v;
        return *this;
    }

  private:
    ProgramOptions::Image& image_;
};

constexpr ProgramOptions::Image BuildInitialImage() {
    // Value-initialisation zeroes the image, so offsets that are never written below hold 0.
    ProgramOptions::Image image{};
    ImageBuilder b(image);
    // Header.
    b.Put<std::uint32_t>(0, kProgramOptionsMagic1)
        .Put<std::uint32_t>(4, kProgramOptionsMagic2)
        .Put<std::uint32_t>(8, 0)
        .Put<std::uint32_t>(12, kProgramOptionsVersion)
        .Put<std::uint32_t>(16, static_cast<std::uint32_t>(kProgramOptionsSize));
    // 20..31 reserved, zero.
    b.Put<std::int32_t>(32, 250000);
    // Fill parameters, 36..59.
    b.Int32s(36, {100, 100000, 0}).Put<double>(48, 11.25).Bytes(56, {0, 0x09, 0, 0});
    b.Int32s(60, {201, 0, 64});
    b.Int32s(72, {10000, 10000, 2});
    b.Put<std::int32_t>(84, 500);
    b.Int32s(88, {0, 0});
    b.Put<std::int32_t>(96, 3000);
    b.Bytes(100, {0x4A, 0x03, 0, 0, 0x0C, 0, 0, 0});
    b.Put<std::int32_t>(108, 200000);
    b.Bytes(112, {0, 0x52, 0x10, 0, 0, 0x01, 0x02, 2, 4, 0, 0, 0});
    b.Put<std::int32_t>(124, 501);
    b.Bytes(128, {0x1A, 0, 0, 0});
    // Fifteen values fill 132..191 exactly, up to the next write at 192.
    b.Int32s(132, {5000, 5000, 5000, 5000, 2500, 4000, 8000, 8000, 4000, 2000, 600, 1000, 32776,
                   8000, 1});
    b.Put<std::int32_t>(192, 101);
    b.Bytes(196, {0x1A, 0, 0, 0});
    // Further fill parameters, 200..239.
    b.Int32s(200, {300, 0, 0, 0, 1000, 0, 0}).Put<double>(228, 90.0).Bytes(236, {17, 0, 1, 2});
    // 240..287: values no code reads, kept as the program has always written them.
    b.Put<double>(240, 0.0).Put<double>(248, 0.5).Put<double>(256, 0.1).Put<double>(264, 1.0);
    b.Put<double>(272, 1.5).Int32s(280, {100, 308});
    b.Int32s(288, {0, 0, 26000000, 20000000});
    const std::uint32_t palette[16] = {0x000000, 0x8F0000, 0x007F00, 0x7F7F00, 0x00007F, 0x7F007F,
                                       0x007F7F, 0x4F4F4F, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                       0x0000FF, 0xFF00FF, 0x00FFFF, 0x8080FF};
    // The last entry goes to 304 + 4 * 15 = 364 and ends at 367, just before the byte at 368.
    for (std::size_t i = 0; i < 16; ++i) b.Put<std::uint32_t>(304 + 4 * i, palette[i]);
    // Bytes 369..371 are left at zero; the next double starts at 372.
    b.Bytes(368, {0x01});
    b.Put<double>(372, 2.0).Put<double>(380, 1.0);
    b.Put<std::int32_t>(388, 102400);
    b.Bytes(392, {0, 0, 0x0B, 2, 3, 0, 0, 0});
    b.Put<double>(400, 0.0).Put<double>(408, 0.0);
    b.Bytes(416, {0, 0, 0, 1});
    b.Put<double>(420, 1.0);
    b.Bytes(428, {0, 0x14, 0, 0});
    return image;
}

// Evaluation happens in the compiler, so a write beyond the end of the image is a build error and
// not a run-time one.
constexpr ProgramOptions::Image kInitialImage = BuildInitialImage();

}  // namespace

// Constant-initialised, so that it holds the initial image before any code runs.
constinit ProgramOptions gOptions(kInitialImage);

const ProgramOptions::Image& ProgramOptions::InitialImage() { return kInitialImage; }

ProgramOptions::ProgramOptions() : bytes_(kInitialImage) {}

// The whole record is replaced, header included, unlike repairs made through Stretch.
void ProgramOptions::Reset() { bytes_ = InitialImage(); }

std::span<std::uint8_t> ProgramOptions::Stretch(std::size_t offset, std::size_t length) {
    // The length is compared with the space left instead of adding it to offset, as that sum could
    // wrap for a huge length. The subtraction cannot wrap because the offset has already been
    // tested. An empty stretch at the very end is accepted.
    if (offset < kProgramOptionsHeaderSize || offset > kProgramOptionsSize ||
        length > kProgramOptionsSize - offset) {
        throw std::out_of_range("options stretch");
    }
    return std::span<std::uint8_t>(bytes_).subspan(offset, length);
}

std::span<const std::uint8_t> ProgramOptions::Stretch(std::size_t offset,
                                                      std::size_t length) const {
    // Casting away const is harmless here because the other overload only forms a span, and the
    // result becomes read-only again on return.
    return const_cast<ProgramOptions*>(this)->Stretch(offset, length);
}

namespace {

// Copies the initial bytes of [offset, offset + length) back into the record.
void RestoreInitial(ProgramOptions& options, std::size_t offset, std::size_t length) {
    const auto& initial = ProgramOptions::InitialImage();
    // A range outside the permitted area throws here, before any byte has been copied.
    auto target = options.Stretch(offset, length);
    for (std::size_t i = 0; i < length; ++i) target[i] = initial[offset + i];
}

// Numbers below 10 are operation codes in Gerber data and cannot name an aperture.
bool IsDCode(std::int32_t d) { return d >= 10 && d <= 9999; }

// Two accepted values differ by at most 2000000000, which still fits in 32 bits.
bool IsCoordinate(std::int32_t v) { return v >= -1000000000 && v <= 1000000000; }

// The radial fill splits a quarter turn into rint(90 / step) steps; the step
// must give at least two and a bounded number of them.
bool IsFillStepAngle(double step) { return std::isfinite(step) && step >= 0.1 && step <= 60.0; }

bool IsFormatDigits(std::uint8_t digits) { return digits <= 6; }

}  // namespace

// Each failed check restores only its own bytes, so one bad field does not cost the user the
// others. The result counts failed checks, not fields: a group restored together adds one, and 0
// means the record was left unchanged.
int CheckProgramOptionRanges(ProgramOptions& o) {
    namespace at = option_offset;
    int restored = 0;
    // The offset and length passed must cover exactly the bytes that the condition judged, or a
    // bad value would survive or a good one be lost.
    auto check = [&](bool valid, std::size_t offset, std::size_t length) {
        if (!valid) {
            RestoreInitial(o, offset, length);
            ++restored;
        }
    };
    check(o.gUnitIndex() >= 0 && o.gUnitIndex() <= 3, at::gUnitIndex, 1);
    check(o.gTextFont() <= 7, at::gTextFont, 1);
    check(o.gDrillDialect() <= 2, at::gDrillDialect, 1);
    // The upper limit lies 100 below that of IsDCode, so the hundred codes after the first are
    // still valid.
    check(o.gHpglFirstDCode() >= 10 && o.gHpglFirstDCode() <= 9899, at::gHpglFirstDCode, 4);
    check(o.gPolygonTracingMode() <= 2, at::gPolygonTracingMode, 1);
    check(o.gGerberInputCharCode() <= 2, at::gGerberInputCharCode, 1);
    check(o.gStartupDirMode() <= 2, at::gStartupDirMode, 1);
    check(o.gPrintRange() <= 2, at::gPrintRange, 1);

    check(IsDCode(o.gFillDCode()), at::gFillDCode, 4);
    check(IsDCode(o.gNewElementDCode()), at::gNewElementDCode, 4);
    check(IsDCode(o.gFirstNewDCode()), at::gFirstNewDCode, 4);

    // The ends of the accepted range give rint(90 / 60) = 2 steps and 90 / 0.1 = 900 steps.
    check(IsFillStepAngle(o.gFillStepAngle()), at::gFillStepAngle, 8);
    check(std::isfinite(o.gFillFirstAngle()) && std::fabs(o.gFillFirstAngle()) <= 360.0,
          at::gFillFirstAngle, 8);
    check(std::isfinite(o.gFillSecondAngle()) && std::fabs(o.gFillSecondAngle()) <= 360.0,
          at::gFillSecondAngle, 8);

    for (std::size_t format : {at::DrillFormat, at::gGerberInputFormat}) {
        BasicNumberFormatRef<std::uint8_t> f(o.Stretch(format, 3).data());
        // The three bytes stand or fall together: 2 integer digits with 7 decimal digits restores
        // the whole format, not just the decimal count.
        check(IsFormatDigits(f.IntegerDigits()) && IsFormatDigits(f.DecimalDigits()), format, 3);
    }

    // The limit works out at 1024000000, which fits in an int.
    check(o.gUndoLimit() >= 0 && o.gUndoLimit() <= 1000000 * 1024, at::gUndoLimit, 4);

    const double printScale = o.gPrintScale();
    // Infinity would pass the test for a positive value, hence the separate finiteness test.
    check(std::isfinite(printScale) && printScale > 0.0, at::gPrintScale, 8);

    const double ppmX = o.gCalibratedPixelsPerMm()[0];
    const double ppmY = o.gCalibratedPixelsPerMm()[1];
    const bool calibrated = std::isfinite(ppmX) && std::isfinite(ppmY) && ppmX > 0.0 && ppmY > 0.0;
    // Two zeros are accepted as well as two positive values. One zero beside a positive value is
    // refused, and both are restored so that the pair stays consistent.
    check(calibrated || (ppmX == 0.0 && ppmY == 0.0), at::gCalibratedPixelsPerMm, 16);

    const auto ws = o.gWorkspace();
    // The strict comparisons refuse an empty or inverted rectangle. All four coordinates are
    // restored at once, since mixing an old corner with an initial one could invert it again.
    check(IsCoordinate(ws.X1()) && IsCoordinate(ws.Y1()) && IsCoordinate(ws.X2()) &&
              IsCoordinate(ws.Y2()) && ws.X1() < ws.X2() && ws.Y1() < ws.Y2(),
          at::gWorkspace, 16);
    return restored;
}

void ResetProgramOptionsState() { gOptions.Reset(); }

}  // namespace engine

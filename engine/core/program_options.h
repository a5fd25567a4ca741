// The program's settings record: 432 bytes that are at once the global option
// state every subsystem reads and the exact image of the options file. Job
// files copy stretches of it byte for byte, so it is kept as its byte image and
// read and written through little-endian accessors, one per field, named after
// the field:
//
//     gOptions.gUnitIndex() = 2;
//     int unit = gOptions.gUnitIndex();
//     gOptions.gGridOptions() |= 0x01;
//
// Where two names are in use for one place, the other is noted beside it.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace engine {

inline constexpr std::size_t kProgramOptionsSize = 432;
inline constexpr std::size_t kProgramOptionsHeaderSize = 20;
inline constexpr std::uint32_t kProgramOptionsMagic1 = 0xC96B28F9u;
inline constexpr std::uint32_t kProgramOptionsMagic2 = 0x17AAD29Fu;
inline constexpr std::uint32_t kProgramOptionsVersion = 34;

// Places of the fields, from the start of the record (header included).
namespace option_offset {
// header
inline constexpr std::size_t Magic1 = 0;
inline constexpr std::size_t Magic2 = 4;
inline constexpr std::size_t HeaderReserved = 8;
inline constexpr std::size_t Version = 12;
inline constexpr std::size_t Size = 16;
// body
inline constexpr std::size_t gTextHeight = 32;
inline constexpr std::size_t gFillParameters = 36;  // 24-byte block
inline constexpr std::size_t gFillDCode = 36;
inline constexpr std::size_t gFillLayerPhase = 44;
inline constexpr std::size_t gFillStepAngle = 48;
inline constexpr std::size_t gFillOptions = 57;
inline constexpr std::size_t gJobSettingsA = 60;     // 12-byte block
inline constexpr std::size_t gJobSettingsB = 72;     // 12-byte block
inline constexpr std::size_t gNewElementDCode = 84;  // also gFTraceDCode
inline constexpr std::size_t gFrameMargin = 88;      // Point
inline constexpr std::size_t gSnapTolerance = 96;
inline constexpr std::size_t gGridOptions = 100;
inline constexpr std::size_t gDisplayOptions = 101;  // also gElementViewOptions
inline constexpr std::size_t gUnitIndex = 102;
inline constexpr std::size_t gTextFont = 103;              // also gTextFontIndex
inline constexpr std::size_t gGerberInterpretation = 104;  // also gGerberInterpretFlags
inline constexpr std::size_t gExtendedOptionValue = 108;
inline constexpr std::size_t gMdaOptions = 113;
inline constexpr std::size_t gGerberExportOptions = 114;
inline constexpr std::size_t gGerberInterpretation2 = 115;  // also gMacroRotationSense
inline constexpr std::size_t gDrillDialect = 116;
inline constexpr std::size_t gDrillExportOptions = 117;
inline constexpr std::size_t DrillFormat = 118;  // NumberFormat
inline constexpr std::size_t gFirstNewDCode = 124;
inline constexpr std::size_t gToolOptions = 128;  // also gOptionBits
inline constexpr std::size_t gStepRepeatOptions = 129;
inline constexpr std::size_t gJobDimensions = 132;  // 15 x int32
inline constexpr std::size_t gHpglFirstDCode = 192;
inline constexpr std::size_t gHpglOptions = 196;
inline constexpr std::size_t gFillParameters2 = 200;  // 40-byte block
inline constexpr std::size_t gFillPolygonClearance = 204;
inline constexpr std::size_t gFillObstacleClearance = 208;
inline constexpr std::size_t gFillFirstAngle = 220;
inline constexpr std::size_t gFillSecondAngle = 228;
inline constexpr std::size_t gPolygonTracingMode = 238;
inline constexpr std::size_t gFillOutlineDefault = 239;
inline constexpr std::size_t gWorkspace = 288;     // Segment
inline constexpr std::size_t gColorPalette = 304;  // 16 x COLORREF
inline constexpr std::size_t gImportAutoFeatures = 368;
inline constexpr std::size_t gUndoLimit = 388;
inline constexpr std::size_t gSaveOptions = 392;
inline constexpr std::size_t gGerberInputFormat = 394;  // NumberFormat
inline constexpr std::size_t gGerberInputCharCode = 397;
inline constexpr std::size_t gAutoloadApertureFiles = 398;
inline constexpr std::size_t gCalibratedPixelsPerMm = 400;  // 2 x double
inline constexpr std::size_t gUndoAskWhenFull = 416;
inline constexpr std::size_t gStartupDirMode = 417;
inline constexpr std::size_t gTransformOptions = 418;  // also gTransformCentreOption
inline constexpr std::size_t gPrintScale = 420;
inline constexpr std::size_t gPrintRange = 428;
inline constexpr std::size_t gPrintOptions = 429;  // also gPrintFlags
}  // namespace option_offset

// Little-endian load and store of one fixed-width value at p.
template <typename T>
constexpr T LoadLittleEndian(const std::uint8_t* p) {
    if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(LoadLittleEndian<std::uint64_t>(p));
    } else {
        static_assert(std::is_integral_v<T>);
        using U = std::make_unsigned_t<T>;
        U value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            value = static_cast<U>(value | static_cast<U>(static_cast<U>(p[i]) << (8 * i)));
        }
        return static_cast<T>(value);
    }
}

template <typename T>
constexpr void StoreLittleEndian(std::uint8_t* p, T value) {
    if constexpr (std::is_same_v<T, double>) {
        StoreLittleEndian<std::uint64_t>(p, std::bit_cast<std::uint64_t>(value));
    } else {
        static_assert(std::is_integral_v<T>);
        using U = std::make_unsigned_t<T>;
        const U bits = static_cast<U>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        }
    }
}

// One field of the image. Converts to T; when Byte is not const it also takes
// assignments (plain and compound), which store into the image at once.
template <typename T, typename Byte>
class BasicOptionRef {
  public:
    static constexpr bool kMutable = !std::is_const_v<Byte>;

    explicit BasicOptionRef(Byte* p) : p_(p) {}
    BasicOptionRef(const BasicOptionRef&) = default;

    operator T() const { return LoadLittleEndian<T>(p_); }
    T Get() const { return LoadLittleEndian<T>(p_); }

    const BasicOptionRef& operator=(T value) const requires kMutable {
        StoreLittleEndian<T>(p_, value);
        return *this;
    }
    const BasicOptionRef& operator=(const BasicOptionRef& other) const requires kMutable {
        return *this = other.Get();
    }
    template <typename U>
    const BasicOptionRef& operator|=(U v) const requires kMutable {
        return *this = static_cast<T>(Get() | v);
    }
    template <typename U>
    const BasicOptionRef& operator&=(U v) const requires kMutable {
        return *this = static_cast<T>(Get() & v);
    }
    template <typename U>
    const BasicOptionRef& operator^=(U v) const requires kMutable {
        return *this = static_cast<T>(Get() ^ v);
    }
    template <typename U>
    const BasicOptionRef& operator+=(U v) const requires kMutable {
        return *this = static_cast<T>(Get() + v);
    }
    template <typename U>
    const BasicOptionRef& operator-=(U v) const requires kMutable {
        return *this = static_cast<T>(Get() - v);
    }

  private:
    Byte* p_;
};

// A fixed run of N values of one type (the palette, the job dimensions).
// Indexes past the end throw std::out_of_range: callers check indexes that
// come from files before they use them.
template <typename T, std::size_t N, typename Byte>
class BasicOptionArrayRef {
  public:
    explicit BasicOptionArrayRef(Byte* p) : p_(p) {}
    static constexpr std::size_t size() { return N; }
    BasicOptionRef<T, Byte> operator[](std::size_t i) const {
        if (i >= N) throw std::out_of_range("options array index");
        return BasicOptionRef<T, Byte>(p_ + i * sizeof(T));
    }

  private:
    Byte* p_;
};

// NumberFormat: flags, integer digits, decimal digits (3 bytes).
template <typename Byte>
class BasicNumberFormatRef {
  public:
    explicit BasicNumberFormatRef(Byte* p) : p_(p) {}
    BasicOptionRef<std::uint8_t, Byte> Flags() const {
        return BasicOptionRef<std::uint8_t, Byte>(p_);
    }
    BasicOptionRef<std::uint8_t, Byte> IntegerDigits() const {
        return BasicOptionRef<std::uint8_t, Byte>(p_ + 1);
    }
    BasicOptionRef<std::uint8_t, Byte> DecimalDigits() const {
        return BasicOptionRef<std::uint8_t, Byte>(p_ + 2);
    }
    std::array<std::uint8_t, 3> Bytes() const { return {p_[0], p_[1], p_[2]}; }
    const BasicNumberFormatRef& operator=(const std::array<std::uint8_t, 3>& bytes) const
        requires(!std::is_const_v<Byte>) {
        p_[0] = bytes[0];
        p_[1] = bytes[1];
        p_[2] = bytes[2];
        return *this;
    }

  private:
    Byte* p_;
};

// Point: x, y (2 x int32).
template <typename Byte>
class BasicPointRef {
  public:
    explicit BasicPointRef(Byte* p) : p_(p) {}
    BasicOptionRef<std::int32_t, Byte> X() const { return BasicOptionRef<std::int32_t, Byte>(p_); }
    BasicOptionRef<std::int32_t, Byte> Y() const {
        return BasicOptionRef<std::int32_t, Byte>(p_ + 4);
    }

  private:
    Byte* p_;
};

// Segment: x1, y1, x2, y2 (4 x int32).
template <typename Byte>
class BasicSegmentRef {
  public:
    explicit BasicSegmentRef(Byte* p) : p_(p) {}
    BasicOptionRef<std::int32_t, Byte> X1() const { return BasicOptionRef<std::int32_t, Byte>(p_); }
    BasicOptionRef<std::int32_t, Byte> Y1() const {
        return BasicOptionRef<std::int32_t, Byte>(p_ + 4);
    }
    BasicOptionRef<std::int32_t, Byte> X2() const {
        return BasicOptionRef<std::int32_t, Byte>(p_ + 8);
    }
    BasicOptionRef<std::int32_t, Byte> Y2() const {
        return BasicOptionRef<std::int32_t, Byte>(p_ + 12);
    }

  private:
    Byte* p_;
};

// A block of N bytes that job files copy as a whole.
template <std::size_t N, typename Byte>
class BasicOptionBlockRef : public std::span<Byte, N> {
  public:
    explicit BasicOptionBlockRef(Byte* p) : std::span<Byte, N>(p, N) {}
};

template <typename Byte>
using Int8Ref = BasicOptionRef<std::int8_t, Byte>;
template <typename Byte>
using UInt8Ref = BasicOptionRef<std::uint8_t, Byte>;
template <typename Byte>
using Int32Ref = BasicOptionRef<std::int32_t, Byte>;
template <typename Byte>
using UInt32Ref = BasicOptionRef<std::uint32_t, Byte>;
template <typename Byte>
using DoubleRef = BasicOptionRef<double, Byte>;
template <typename Byte>
using Block12Ref = BasicOptionBlockRef<12, Byte>;
template <typename Byte>
using Block24Ref = BasicOptionBlockRef<24, Byte>;
template <typename Byte>
using Block40Ref = BasicOptionBlockRef<40, Byte>;
template <typename Byte>
using JobDimensionsRef = BasicOptionArrayRef<std::int32_t, 15, Byte>;
template <typename Byte>
using ColorPaletteRef = BasicOptionArrayRef<std::uint32_t, 16, Byte>;
template <typename Byte>
using PixelsPerMmRef = BasicOptionArrayRef<double, 2, Byte>;

#define ORBISECT_OPTION_FIELD(Proxy, name)                                     \
    Proxy<std::uint8_t> name() {                                               \
        return Proxy<std::uint8_t>(bytes_.data() + option_offset::name);       \
    }                                                                          \
    Proxy<const std::uint8_t> name() const {                                   \
        return Proxy<const std::uint8_t>(bytes_.data() + option_offset::name); \
    }

class ProgramOptions {
  public:
    using Image = std::array<std::uint8_t, kProgramOptionsSize>;

    // A record holding the initial image.
    ProgramOptions();
    // A record holding the given image.
    explicit constexpr ProgramOptions(const Image& image) : bytes_(image) {}

    // The initial image: what the program runs with when no options file was read.
    static const Image& InitialImage();

    // Back to the initial image.
    void Reset();

    // The whole image, header included (read-only), and the body after the
    // header, which the options file and the job files copy into.
    std::span<const std::uint8_t, kProgramOptionsSize> Bytes() const { return bytes_; }
    std::span<std::uint8_t> Body() {
        return std::span<std::uint8_t>(bytes_).subspan(kProgramOptionsHeaderSize);
    }

    // A stretch of the body by offset and length, for the job file's byte copies;
    // std::out_of_range when it leaves the body.
    std::span<std::uint8_t> Stretch(std::size_t offset, std::size_t length);
    std::span<const std::uint8_t> Stretch(std::size_t offset, std::size_t length) const;

    // A value of the body by offset, for the places that have no name of their
    // own (the lengths inside the job-file blocks that a unit change scales).
    template <typename T>
    BasicOptionRef<T, std::uint8_t> At(std::size_t offset) {
        return BasicOptionRef<T, std::uint8_t>(Stretch(offset, sizeof(T)).data());
    }
    template <typename T>
    BasicOptionRef<T, const std::uint8_t> At(std::size_t offset) const {
        return BasicOptionRef<T, const std::uint8_t>(Stretch(offset, sizeof(T)).data());
    }

    // Header: fixed, read-only.
    UInt32Ref<const std::uint8_t> Magic1() const {
        return UInt32Ref<const std::uint8_t>(bytes_.data());
    }
    UInt32Ref<const std::uint8_t> Magic2() const {
        return UInt32Ref<const std::uint8_t>(bytes_.data() + 4);
    }
    UInt32Ref<const std::uint8_t> HeaderReserved() const {
        return UInt32Ref<const std::uint8_t>(bytes_.data() + 8);
    }
    UInt32Ref<const std::uint8_t> Version() const {
        return UInt32Ref<const std::uint8_t>(bytes_.data() + 12);
    }
    UInt32Ref<const std::uint8_t> Size() const {
        return UInt32Ref<const std::uint8_t>(bytes_.data() + 16);
    }

    // 32: character height of Edit > Insert > Text, internal units.
    ORBISECT_OPTION_FIELD(Int32Ref, gTextHeight)
    // 36: fill engine parameters, a job-file block of 24 bytes: gFillDCode,
    // a length at 40, gFillLayerPhase, gFillStepAngle, a byte at 56,
    // gFillOptions, two bytes at 58.
    ORBISECT_OPTION_FIELD(Block24Ref, gFillParameters)
    ORBISECT_OPTION_FIELD(Int32Ref, gFillDCode)
    ORBISECT_OPTION_FIELD(Int32Ref, gFillLayerPhase)
    ORBISECT_OPTION_FIELD(DoubleRef, gFillStepAngle)
    ORBISECT_OPTION_FIELD(UInt8Ref, gFillOptions)
    // 60 and 72: kept in job files, no other use.
    ORBISECT_OPTION_FIELD(Block12Ref, gJobSettingsA)
    ORBISECT_OPTION_FIELD(Block12Ref, gJobSettingsB)
    // 84: first D code tried for generated apertures (also known as gFTraceDCode).
    ORBISECT_OPTION_FIELD(Int32Ref, gNewElementDCode)
    // 88: margin of Surround All Data.
    ORBISECT_OPTION_FIELD(BasicPointRef, gFrameMargin)
    // 96: Snap To Grid tolerance, internal units.
    ORBISECT_OPTION_FIELD(Int32Ref, gSnapTolerance)
    // 100: grid and cursor bits.
    ORBISECT_OPTION_FIELD(UInt8Ref, gGridOptions)
    // 101: display bits (also known as gElementViewOptions).
    ORBISECT_OPTION_FIELD(UInt8Ref, gDisplayOptions)
    // 102: user unit 0 inch, 1 mil, 2 cm, 3 mm.
    ORBISECT_OPTION_FIELD(Int8Ref, gUnitIndex)
    // 103: Add Text font 0..7 (also known as gTextFontIndex).
    ORBISECT_OPTION_FIELD(UInt8Ref, gTextFont)
    // 104: Gerber File Interpretation bits (also known as gGerberInterpretFlags).
    ORBISECT_OPTION_FIELD(UInt8Ref, gGerberInterpretation)
    // 108: knockout dimension of the Gerber Extended Options page.
    ORBISECT_OPTION_FIELD(Int32Ref, gExtendedOptionValue)
    // 113 and 114: MDA Options and Gerber Extended Options pages.
    ORBISECT_OPTION_FIELD(UInt8Ref, gMdaOptions)
    ORBISECT_OPTION_FIELD(UInt8Ref, gGerberExportOptions)
    // 115: bit 0 aperture-macro rotation sense (also known as gMacroRotationSense).
    ORBISECT_OPTION_FIELD(UInt8Ref, gGerberInterpretation2)
    // 116: 0 Excellon, 1 Wessel, 2 Sieb & Meyer; 117 drill export bits; 118 drill NumberFormat.
    ORBISECT_OPTION_FIELD(UInt8Ref, gDrillDialect)
    ORBISECT_OPTION_FIELD(UInt8Ref, gDrillExportOptions)
    ORBISECT_OPTION_FIELD(BasicNumberFormatRef, DrillFormat)
    // 124: first D code given to new drill tools.
    ORBISECT_OPTION_FIELD(Int32Ref, gFirstNewDCode)
    // 128: tool option bits (also known as gOptionBits).
    ORBISECT_OPTION_FIELD(UInt8Ref, gToolOptions)
    ORBISECT_OPTION_FIELD(UInt8Ref, gStepRepeatOptions)
    // 132: 15 int32 kept in job files and scaled on a unit-system change.
    ORBISECT_OPTION_FIELD(JobDimensionsRef, gJobDimensions)
    // 192 and 196: HPGL import page.
    ORBISECT_OPTION_FIELD(Int32Ref, gHpglFirstDCode)
    ORBISECT_OPTION_FIELD(UInt8Ref, gHpglOptions)
    // 200: further fill engine parameters, a job-file block of 40 bytes.
    ORBISECT_OPTION_FIELD(Block40Ref, gFillParameters2)
    ORBISECT_OPTION_FIELD(Int32Ref, gFillPolygonClearance)
    ORBISECT_OPTION_FIELD(Int32Ref, gFillObstacleClearance)
    ORBISECT_OPTION_FIELD(DoubleRef, gFillFirstAngle)
    ORBISECT_OPTION_FIELD(DoubleRef, gFillSecondAngle)
    ORBISECT_OPTION_FIELD(UInt8Ref, gPolygonTracingMode)
    ORBISECT_OPTION_FIELD(UInt8Ref, gFillOutlineDefault)
    // 288: workspace rectangle.
    ORBISECT_OPTION_FIELD(BasicSegmentRef, gWorkspace)
    // 304: 16 colours 0x00BBGGRR; 0 the background, 1..15 the layer colours.
    ORBISECT_OPTION_FIELD(ColorPaletteRef, gColorPalette)
    ORBISECT_OPTION_FIELD(UInt8Ref, gImportAutoFeatures)
    // 388: undo byte limit, 0 = no undo.
    ORBISECT_OPTION_FIELD(Int32Ref, gUndoLimit)
    ORBISECT_OPTION_FIELD(UInt8Ref, gSaveOptions)
    ORBISECT_OPTION_FIELD(BasicNumberFormatRef, gGerberInputFormat)
    ORBISECT_OPTION_FIELD(UInt8Ref, gGerberInputCharCode)
    ORBISECT_OPTION_FIELD(UInt8Ref, gAutoloadApertureFiles)
    // 400: X and Y screen pixels per millimetre; 0 = what the system reports.
    ORBISECT_OPTION_FIELD(PixelsPerMmRef, gCalibratedPixelsPerMm)
    ORBISECT_OPTION_FIELD(UInt8Ref, gUndoAskWhenFull)
    // 417: 0 System Default, 1 Last Used, 2 Choose...
    ORBISECT_OPTION_FIELD(UInt8Ref, gStartupDirMode)
    // 418: centre choices of rotate, mirror, scale (also known as gTransformCentreOption).
    ORBISECT_OPTION_FIELD(UInt8Ref, gTransformOptions)
    ORBISECT_OPTION_FIELD(DoubleRef, gPrintScale)
    ORBISECT_OPTION_FIELD(UInt8Ref, gPrintRange)
    // 429: print option bits (also known as gPrintFlags).
    ORBISECT_OPTION_FIELD(UInt8Ref, gPrintOptions)

  private:
    Image bytes_;
};

#undef ORBISECT_OPTION_FIELD

// The program's one settings record.
extern ProgramOptions gOptions;

// Puts every field that has a range back to its initial value when the value
// lies outside it. Every reader of these bytes (the options file, the job
// file) calls it after copying. Returns how many fields were put back.
int CheckProgramOptionRanges(ProgramOptions& options);

// Restores gOptions to the initial image.
void ResetProgramOptionsState();

}  // namespace engine

// PNG files of a surface, through libpng's simplified interface.
#include <png.h>

#include <csetjmp>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/surface.h"
#include "platform/core/text_file.h"

namespace platform {

// Calls libpng twice: the first call gets no buffer and only works out the size, the second writes
// into a buffer of that size. A surface without width or height gives an empty result, as does a
// failure in either call.
std::vector<std::uint8_t> Surface::EncodePng() const {
    std::vector<std::uint8_t> out;
    if (width_ <= 0 || height_ <= 0) return out;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) *
                                  static_cast<std::size_t>(height_) * 3);
    PackRgb(pixels_.data(), pixels_.size(), rgb.data());
    png_image image;
    // libpng wants the structure zeroed and its version set before the first call, as it reads the
    // remaining fields too.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr) ||
        size == 0) {
        png_image_free(&image);
        return out;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        out.clear();
        return out;
    }
    // The second call stores the number of bytes it really wrote in size, so the buffer is cut to
    // that.
    out.resize(size);
    return out;
}

namespace {

// libpng reports an error by a long jump back to the setjmp of the call that
// met it. These calls hold no object with a destructor between the two.
bool StartPng(png_structp png, png_infop info, std::FILE* stream, png_uint_32 width,
              png_uint_32 height, const std::vector<png_color>& table) {
    // setjmp first returns 0; an error in one of the calls below comes back here with another
    // value and ends in false. The jump target is valid only while this function runs, so
    // PutPngRow and EndPng each set their own.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, stream);
    png_set_IHDR(png, info, width, height, 8,
                 table.empty() ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette must be set before png_write_info, which writes the chunks that come ahead of
    // the image data.
    if (!table.empty()) png_set_PLTE(png, info, table.data(), static_cast<int>(table.size()));
    // Pictures of flat colours: no filter, fast deflate.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    return true;
}

// Takes one full row in the format chosen by StartPng: three bytes per pixel for RGB, one for
// indexes. Rows go in from top to bottom.
bool PutPngRow(png_structp png, png_bytep row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_row(png, row);
    return true;
}

bool EndPng(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_end(png, info);
    return true;
}

}  // namespace

// What one picture needs between Open and Finish. Its file is a temporary one until Commit, so
// destroying a State early leaves the target untouched.
struct PngRowWriter::State {
    ReplaceFile file;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // One converted row, reused for each row of the picture.
    std::vector<std::uint8_t> row;
    // The palette's colours and their indexes; empty for RGB rows.
    std::unordered_map<Colour, std::uint8_t> indexes;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t written = 0;
    // Once set, WriteRows and Finish refuse to go on, so a partly written picture cannot replace
    // the target.
    bool failed = false;

    // This body runs before the members are destroyed, so libpng lets go while file still exists.
    // A null info, left when creating it failed, is accepted.
    ~State() {
        if (png != nullptr) png_destroy_write_struct(&png, &info);
    }
};

namespace {

bool ToRgb(const Colour* in, PngRowWriter::State& s) {
    PackRgb(in, static_cast<std::size_t>(s.width), s.row.data());
    return true;
}

// False when a pixel's colour is not in the palette.
bool ToIndexes(const Colour* in, PngRowWriter::State& s) {
    // Runs of one colour are the rule: look a colour up when it changes.
    Colour last = 0;
    std::uint8_t index = 0;
    // last starts at 0, which is also black. Without this flag a row beginning with black would
    // get index 0 even if the palette holds black elsewhere.
    bool known = false;
    for (std::int32_t x = 0; x < s.width; ++x) {
        if (!known || in[x] != last) {
            const auto it = s.indexes.find(in[x]);
            if (it == s.indexes.end()) return false;
            last = in[x];
            index = it->second;
            known = true;
        }
        s.row[static_cast<std::size_t>(x)] = index;
    }
    return true;
}

// The picture's colours when there are at most 256, else none.
std::vector<Colour> PaletteOf(const Surface& picture) {
    // Colours are kept in order of first appearance: red, red, blue, red gives red, blue. The
    // second red is skipped through last, the final one through seen.
    std::unordered_set<Colour> seen;
    std::vector<Colour> palette;
    Colour last = 0;
    for (const Colour c : picture.Pixels()) {
        if (!palette.empty() && c == last) continue;
        last = c;
        if (!seen.insert(c).second) continue;
        // This is the 257th distinct colour, one more than a byte can index; the empty result
        // makes WritePng use RGB.
        if (palette.size() == 256) return {};
        palette.push_back(c);
    }
    return palette;
}

}  // namespace

PngRowWriter::PngRowWriter() = default;
PngRowWriter::~PngRowWriter() = default;

// Replacing state_ drops an unfinished earlier picture along with its temporary file. failed stays
// true until StartPng succeeds, so a writer whose Open returned false takes no rows.
bool PngRowWriter::Open(const std::string& path, std::int32_t width, std::int32_t height,
                        const std::vector<Colour>& palette) {
    state_ = std::make_unique<State>();
    State& s = *state_;
    s.failed = true;
    if (width <= 0 || height <= 0 || !s.file.Open(path, "wb")) return false;
    s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (s.png == nullptr) return false;
    s.info = png_create_info_struct(s.png);
    if (s.info == nullptr) return false;
    if (palette.size() > 256) return false;
    std::vector<png_color> table;
    for (const Colour c : palette) {
        // A repeated colour keeps its first index and adds no table entry, so indexes and table
        // stay in step: red, blue, red gives red 0 and blue 1.
        if (s.indexes.emplace(c, static_cast<std::uint8_t>(table.size())).second)
            table.push_back(png_color{RedOf(c), GreenOf(c), BlueOf(c)});
    }
    s.row.resize(static_cast<std::size_t>(width) * (table.empty() ? 3 : 1));
    s.width = width;
    s.height = height;
    s.failed = !StartPng(s.png, s.info, s.file.Stream(), static_cast<png_uint_32>(width),
                         static_cast<png_uint_32>(height), table);
    return !s.failed;
}

// A band that does not fit, or a row that cannot be converted or written, fails the whole picture
// and not just this call. Zero rows are accepted and change nothing.
bool PngRowWriter::WriteRows(const Surface& band, std::int32_t rows) {
    if (state_ == nullptr || state_->failed) return false;
    State& s = *state_;
    if (band.Width() != s.width || rows < 0 || rows > band.Height() ||
        rows > s.height - s.written) {
        s.failed = true;
        return false;
    }
    for (std::int32_t y = 0; y < rows; ++y) {
        const bool converted =
            s.indexes.empty() ? ToRgb(band.Row(y), s) : ToIndexes(band.Row(y), s);
        if (!converted || !PutPngRow(s.png, s.row.data())) {
            s.failed = true;
            return false;
        }
    }
    s.written += rows;
    return true;
}

// The order matters: the closing PNG chunk must be written before Commit puts the file in place.
// With rows missing neither happens. The state is dropped in both cases, so a second Finish
// returns false.
bool PngRowWriter::Finish() {
    if (state_ == nullptr) return false;
    State& s = *state_;
    const bool done =
        !s.failed && s.written == s.height && EndPng(s.png, s.info) && s.file.Commit();
    state_.reset();
    return done;
}

// Passes the whole picture as a single band. An empty surface fails in Open.
bool Surface::WritePng(const std::string& path) const {
    PngRowWriter writer;
    return writer.Open(path, width_, height_, PaletteOf(*this)) &&
           writer.WriteRows(*this, height_) && writer.Finish();
}

// out is resized only after the whole picture has been decoded, so a failed read leaves it as it
// was.
bool ReadPng(const std::string& path, Surface& out, Colour background) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    // The bound is checked before the pixel buffer is sized, and it keeps both sides within the
    // signed sizes that Resize takes.
    if (image.width == 0 || image.height == 0 || image.width > 65536 || image.height > 65536) {
        png_image_free(&image);
        return false;
    }
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    std::vector<std::uint8_t> rgb(count * 3);
    // Transparent pixels are composed onto what the buffer holds.
    for (std::size_t i = 0; i < count; ++i) {
        rgb[3 * i] = RedOf(background);
        rgb[3 * i + 1] = GreenOf(background);
        rgb[3 * i + 2] = BlueOf(background);
    }
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.Resize(static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height));
    for (std::int32_t y = 0; y < out.Height(); ++y) {
        Colour* row = out.Row(y);
        const std::uint8_t* in = rgb.data() + static_cast<std::size_t>(y) * image.width * 3;
        for (std::int32_t x = 0; x < out.Width(); ++x, in += 3)
            row[x] = MakeColour(in[0], in[1], in[2]);
    }
    return true;
}

}  // namespace platform

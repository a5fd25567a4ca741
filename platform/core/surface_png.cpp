// PNG files of a surface, through libpng's simplified interface.
#include <png.h>

#include <cstring>

#include "platform/core/surface.h"
#include "platform/core/text_file.h"

namespace platform {

std::vector<std::uint8_t> Surface::EncodePng() const {
    std::vector<std::uint8_t> out;
    if (width_ <= 0 || height_ <= 0) return out;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) *
                                  static_cast<std::size_t>(height_) * 3);
    std::uint8_t* p = rgb.data();
    for (Colour c : pixels_) {
        *p++ = RedOf(c);
        *p++ = GreenOf(c);
        *p++ = BlueOf(c);
    }
    png_image image;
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
    out.resize(size);
    return out;
}

bool Surface::WritePng(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = EncodePng();
    if (bytes.empty()) return false;
    ReplaceFile file;
    if (!file.Open(path, "wb")) return false;
    if (!file.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return false;
    return file.Commit();
}

bool ReadPng(const std::string& path, Surface& out, Colour background) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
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

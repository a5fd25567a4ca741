/*
 * Encodes a surface as a PNG in memory with libpng's simplified API, then writes the bytes to disk
 * in one go. A first pass tries to reduce the pixels to one-byte indexes with a colour table; when
 * that fails, the same buffer is refilled with three bytes per pixel. The file is opened only
 * after the encoding has succeeded.
 */
#include "tools/cli/cli_picture.h"

#include <png.h>

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/text_file.h"

namespace cli {

namespace {

// The picture's colours as indexes into a table of at most 256 entries
// (r, g, b each); false when it has more colours.
bool IndexColours(const platform::Surface& picture, std::vector<std::uint8_t>& indexes,
                  std::vector<std::uint8_t>& table) {
    std::unordered_map<platform::Colour, std::uint8_t> known;
    indexes.resize(picture.Pixels().size());
    table.clear();
    platform::Colour last = 0;
    std::uint8_t lastIndex = 0;
    bool haveLast = false;
    for (std::size_t i = 0; i < picture.Pixels().size(); ++i) {
        const platform::Colour c = picture.Pixels()[i];
        // Runs of one colour skip the hash lookup. haveLast is needed because the starting value
        // of last, 0, is itself a possible colour.
        if (!haveLast || c != last) {
            auto it = known.find(c);
            if (it == known.end()) {
                // The 257th distinct colour ends the pass with indexes and table only partly
                // meaningful, so neither may be used after false.
                if (known.size() == 256) return false;
                // The size before the insertion becomes the index, at most 255 here, so it fits a
                // byte. Pixels A A B A give indexes 0 0 1 0 and a table of 6 bytes.
                it = known.emplace(c, static_cast<std::uint8_t>(known.size())).first;
                table.push_back(platform::RedOf(c));
                table.push_back(platform::GreenOf(c));
                table.push_back(platform::BlueOf(c));
            }
            last = c;
            lastIndex = it->second;
            haveLast = true;
        }
        indexes[i] = lastIndex;
    }
    return true;
}

}  // namespace

bool WritePicturePng(const platform::Surface& picture, const std::string& path) {
    if (picture.Width() <= 0 || picture.Height() <= 0) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width());
    image.height = static_cast<png_uint_32>(picture.Height());
    image.flags = PNG_IMAGE_FLAG_FAST;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> table;
    const void* colourMap = nullptr;
    if (IndexColours(picture, pixels, table)) {
        image.format = PNG_FORMAT_RGB_COLORMAP;
        image.colormap_entries = static_cast<png_uint_32>(table.size() / 3);
        colourMap = table.data();
    } else {
        image.format = PNG_FORMAT_RGB;
        pixels.resize(picture.Pixels().size() * 3);
        std::uint8_t* p = pixels.data();
        for (platform::Colour c : picture.Pixels()) {
            *p++ = platform::RedOf(c);
            *p++ = platform::GreenOf(c);
            *p++ = platform::BlueOf(c);
        }
    }
    // The size macro reads the format, the dimensions and the colour count, so they must be set by
    // now. size goes in as the capacity and comes back as the bytes used.
    std::vector<std::uint8_t> bytes(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = bytes.size();
    const bool encoded =
        png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, colourMap) != 0;
    png_image_free(&image);
    if (!encoded || size == 0) return false;
    platform::ReplaceFile file;
    if (!file.Open(path, "wb")) return false;
    if (!file.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), size)))
        return false;
    return file.Commit();
}

}  // namespace cli

#pragma once
// Writes small zip archives for the unpacking tests, with entry names,
// attributes and checksums chosen by the test.
#include <minizip/zip.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ziptest {

struct Entry {
    std::string name;
    std::string data;
    std::uint32_t unixMode = S_IFREG | 0644;  // stored in the high half of the attributes
    bool badChecksum = false;                 // stored with a checksum that does not match
};

inline bool WriteZip(const std::string& path, const std::vector<Entry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) return false;
    bool ok = true;
    for (const Entry& entry : entries) {
        zip_fileinfo info{};
        info.tmz_date = {0, 30, 12, 1, 5, 2024};  // 1 June 2024 12:30
        info.external_fa = static_cast<uLong>(entry.unixMode) << 16;
        const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(entry.data.data()),
                                static_cast<uInt>(entry.data.size()));
        const int raw = entry.badChecksum ? 1 : 0;
        ok = ok && zipOpenNewFileInZip4(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                        nullptr, raw ? 0 : Z_DEFLATED, Z_DEFAULT_COMPRESSION, raw,
                                        -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                        (3 << 8) | 20, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, entry.data.data(),
                                       static_cast<unsigned>(entry.data.size())) == ZIP_OK;
        if (raw) {
            ok = ok && zipCloseFileInZipRaw(zip, entry.data.size(), crc ^ 0xFFFFu) == ZIP_OK;
        } else {
            ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
        }
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace ziptest

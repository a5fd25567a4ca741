// The definition each D code of a list received, for reports that may define
// a code more than once: one record per D code 10 to 9999.
#pragma once

#include <cstdint>

namespace convert {

// What one D code of the list was defined as.
struct DCodeRecord {
    double sizeX = 0.0;
    double sizeY = 0.0;
    std::int32_t shapeIndex = -1;
    bool defined = false;

    bool Differs(double x, double y, std::int32_t index) const {
        return sizeX != x || sizeY != y || shapeIndex != index;
    }
    // Keeps the line's definition; a code defined before is refused, and
    // reported when its values differ.
    bool Record(int index);
    void CopyFrom(const DCodeRecord& source);
};

// One record per D code from 10 to 9999.
inline constexpr std::uint32_t kDCodeRecords = 9990;

}  // namespace convert

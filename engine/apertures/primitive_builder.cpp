/*
 * Collects primitives behind a zeroed block header in one growing buffer, counting paint and
 * scratch as they arrive. Init must come first, then Add for each primitive, and Finish writes the
 * totals into the list header.
 */
#include "engine/apertures/primitive_builder.h"

#include <cstring>

namespace engine {

PrimitiveBuilder gSubfigureBuilder;

namespace {
constexpr uint32_t kBuilderGrowStep = 4000;
}  // namespace

bool PrimitiveBuilder::Init() {
    buffer.Free();
    buffer.growStep = kBuilderGrowStep;
    scratchCount = paintCount = 0;
    uint8_t* header = buffer.Append(nullptr, kCustomHeaderSize);
    if (header == nullptr) return false;
    std::memset(header, 0, kCustomHeaderSize);
    return true;
}

CustomAperture PrimitiveBuilder::Header() {
    if (buffer.data == nullptr || buffer.used < static_cast<uint32_t>(kCustomHeaderSize)) return {};
    return CustomAperture(buffer.data);
}

// Without a successful Init the header is null and nothing is added.
CustomPrimitive PrimitiveBuilder::Add(CustomPrimitive primitive, int polarity) {
    if (primitive.IsNull() || Header().IsNull()) return {};
    const int size = primitive.Size();
    if (size <= 0) return {};
    uint8_t* copy = buffer.Append(primitive.Bytes(), static_cast<uint32_t>(size));
    if (copy == nullptr) return {};
    // Any polarity other than scratch is stored as paint, so the byte and the counts agree.
    copy[0] = polarity != kScratchPolarity ? kPaintPolarity : kScratchPolarity;
    if (copy[0] == kPaintPolarity) {
        ++paintCount;
    } else {
        ++scratchCount;
    }
    return CustomPrimitive(copy);
}

CustomAperture PrimitiveBuilder::Finish() {
    CustomAperture block = Header();
    if (block.IsNull() || paintCount + scratchCount == 0) return {};
    PrimitiveList list = block.List();
    list.SetSummary(PolaritySummaryOf(paintCount, scratchCount));
    // Two circles make 56 + 32 = 88 bytes used, so the length is 32.
    list.SetLength(buffer.used - kCustomHeaderSize);
    list.SetCount(paintCount + scratchCount);
    return block;
}

void PrimitiveBuilder::Free() {
    buffer.Free();
    scratchCount = paintCount = 0;
}

void ResetPrimitiveBuilderState() { gSubfigureBuilder.Free(); }

}  // namespace engine

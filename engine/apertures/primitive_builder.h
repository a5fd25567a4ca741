// Builds a custom-aperture block primitive by primitive in a byte buffer whose
// first 56 bytes are the block's header.
#pragma once

#include <cstdint>

#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/primitives.h"
#include "engine/core/byte_buffer.h"

namespace engine {

struct PrimitiveBuilder {
    ByteBuffer buffer;
    uint32_t scratchCount = 0;
    uint32_t paintCount = 0;

    // An empty buffer with grow step 4000 holding the 56 zeroed header bytes;
    // both counts 0. False when the header cannot be had (error 43).
    bool Init();
    // The header in the buffer (null before Init).
    CustomAperture Header();
    // Appends a copy of the primitive with its polarity set and counts it;
    // returns the copy, null when the primitive's type is not 1..9 or memory
    // runs out.
    CustomPrimitive Add(CustomPrimitive primitive, int polarity);
    CustomPrimitive Add(PrimitiveRecord& record, int polarity) {
        return Add(record.View(), polarity);
    }
    // Sets the polarity summary, the length and the count; the block in the
    // buffer, or null when the buffer holds no primitive. The builder keeps the
    // buffer: the caller copies the block (SetCustomShape) before Free.
    CustomAperture Finish();
    void Free();
};

// The builder for subfigures shared by the aperture-file reader.
extern PrimitiveBuilder gSubfigureBuilder;
void ResetPrimitiveBuilderState();

}  // namespace engine

// Record 1 of a job file: the D codes with their shapes.
//
// Tag 1 (no length word), then per D code in ascending order: int16 D code,
// the 16-byte shape record (its first word the byte count of the extra data
// when there is any), the extra data (the first 16 bytes of a thermal's
// block, the whole block of a custom aperture). Two zero bytes end the record.
#include <cmath>
#include <vector>

#include "engine/apertures/aperture_shape.h"
#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/thermal.h"
#include "engine/core/messages.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "formats/job/job_file.h"
#include "formats/job/job_file_io.h"
#include "formats/reader_abort.h"

namespace formats {

namespace {

constexpr uint32_t kDCodeRangeWarning = 2;  // error 18 asked once
constexpr uint32_t kShapeWarning = 1;       // error 71 asked once

// Attaches the extra data read from the file to a decoded shape; false when it
// does not describe the shape's type (without showing anything).
bool AttachExtraData(engine::ApertureShape& shape, const std::vector<uint8_t>& extra, int dcode) {
    switch (shape.RealType()) {
        case engine::kThermalShape: {
            if (extra.empty()) return shape.type == engine::kBlankedShape;
            if (extra.size() != static_cast<std::size_t>(engine::kThermalHeadSize)) return false;
            const int32_t cuts = GetJobI32(extra.data() + 4);
            const double angle = engine::LoadLittleEndian<double>(extra.data() + 8);
            if (!engine::IsValidCutCount(cuts) || !std::isfinite(angle)) return false;
            return engine::SetThermalHeadFromBytes(&shape, extra.data(), engine::kThermalHeadSize,
                                                   dcode);
        }
        case engine::kCustomShape:
            if (extra.empty()) return shape.type == engine::kBlankedShape;
            if (!engine::IsValidCustomBlock(extra.data(), extra.size())) return false;
            return engine::SetCustomBlockFromBytes(&shape, extra.data(), extra.size(), dcode);
        default:
            return extra.empty();
    }
}

// Asks the warning once; a declined warning ends the read quietly.
void WarnOrAbort(int error, uint32_t bit, int dcode) {
    if (!engine::WarnOnce(error, bit, nullptr, dcode)) AbortOperationQuietly();
}

}  // namespace

void ReadJobDCodes(bool scale, const engine::DefinitionConflictCallback* callback) {
    for (;;) {
        const int dcode = ReadJobI16();
        if (dcode == 0) return;
        uint8_t record[engine::kShapeRecordSize];
        ReadJobBytes(record, sizeof record);
        engine::ApertureShape shape;
        uint32_t extraSize = 0;
        const bool decoded = engine::DecodeShapeRecord(record, &shape, &extraSize);
        RequireJobBytes(extraSize);
        std::vector<uint8_t> extra(extraSize);
        ReadJobBytes(extra.data(), extra.size());
        if (!engine::IsDCodeInFullRange(dcode)) {
            WarnOrAbort(18, kDCodeRangeWarning, dcode);
            continue;
        }
        bool ok = decoded && shape.IsValid() && AttachExtraData(shape, extra, dcode);
        if (ok && scale) ok = shape.Scale();
        if (ok) {
            engine::gTargetDCode = dcode;
            ok = engine::DefineTargetDCodeShape(
                shape, callback != nullptr ? *callback : engine::DefinitionConflictCallback());
        }
        engine::ReleaseShapeData(&shape);
        if (!ok) WarnOrAbort(71, kShapeWarning, dcode);
    }
}

void WriteJobDCodes(bool scale) {
    WriteJobByte(kJobDCodesTag);
    engine::DCodeIterator it = engine::DCodeIterator::StartAt(0);
    while (it.Next()) {
        const engine::ApertureSlot& slot = *it.current;
        engine::ApertureShape copy;
        const engine::ApertureShape* shape = &slot.shape;
        if (scale) {
            copy.Assign(slot.shape, true, slot.dcode);
            if (!copy.Scale()) {
                // Too small for hundredths: the sizes as they come out, which the
                // reader then refuses as an invalid shape.
                engine::ScaleByUnitScale(&copy.sizeX);
                if (!engine::ShapeTypeHas(copy.type, engine::kSizeYExempt))
                    engine::ScaleByUnitScale(&copy.sizeY);
            }
            copy.linkedToTool = slot.shape.linkedToTool;
            shape = &copy;
        }
        uint8_t record[engine::kShapeRecordSize];
        engine::EncodeShapeRecord(*shape, record);
        WriteJobI16(slot.dcode);
        WriteJobBytes(record, sizeof record);
        const uint32_t extraSize = engine::ShapeExtraDataSize(*shape);
        if (extraSize != 0) {
            if (shape->RealType() == engine::kThermalShape) {
                uint8_t head[engine::kThermalHeadSize];
                engine::EncodeThermalHead(*shape->thermal, head);
                WriteJobBytes(head, sizeof head);
            } else {
                WriteJobBytes(engine::CustomOf(*shape).Bytes(), extraSize);
            }
        }
        if (shape == &copy) {
            copy.linkedToTool = false;
            engine::ReleaseShapeData(&copy);
        }
    }
    WriteJobI16(0);
}

}  // namespace formats

/*
 * Holds the state of the one aperture definition in progress and carries it through to the target
 * D code. A reader chooses the unit first, then either fills gDefinedShape and calls
 * DefineTargetShape, or calls BeginCustomDefinition, adds primitives and calls
 * FinishCustomDefinition, which itself ends in DefineTargetShape. Failures leave by a jump to
 * gDefinitionAbortJump, so a guard such as RunDefinition has to be active around the work.
 * EndCustomDefinition belongs after that guard, on success and failure alike, because the jump
 * skips everything in between.
 */
#include "formats/gerber/aperture_definition.h"

#include <cmath>

#include "engine/apertures/aperture_table.h"
#include "engine/apertures/custom_aperture.h"
#include "engine/apertures/shape_recognition.h"
#include "engine/apertures/transcoding.h"
#include "engine/core/program_options.h"
#include "engine/core/units.h"
#include "engine/geometry/transform.h"
#include "formats/gerber/block_reader.h"

namespace formats {

using namespace engine;

uint8_t gDefinitionMode = kParameterBlock;
bool gDefinitionFromFile = false;
ApertureShape gDefinedShape;
std::string gDefinitionName;
uint8_t gPrimitivePolarity = kPaintPolarity;
uint8_t gForcePaintAnswer = 0;
PrimitiveBuilder* gDefinitionBuilder = nullptr;

namespace {

PrimitiveBuilder gMacroBuilder;
DefinitionUnit gDefinitionUnit = DefinitionUnit::Inch;

}  // namespace

void ResetApertureDefinitionState() {
    ReleaseShapeData(&gDefinedShape);
    gDefinitionMode = kParameterBlock;
    gDefinitionFromFile = false;
    gDefinitionName.clear();
    gPrimitivePolarity = kPaintPolarity;
    gForcePaintAnswer = 0;
    gDefinitionBuilder = nullptr;
    gMacroBuilder.Free();
    gDefinitionUnit = DefinitionUnit::Inch;
}

// ---- Errors -------------------------------------------------------------------

std::string DefinitionDisplayName() {
    const std::string& name = gDefinitionName;
    if (!name.empty() && name[0] == '<') {
        const std::size_t close = name.find('>');
        if (close != std::string::npos) return name.substr(close + 1);
    }
    return name;
}

void FailDefinitionArgs(int error, MessageArgs args) {
    ReportErrorArgs(error, args);
    AbortTo<gDefinitionAbortJump>(error);
}

void FailShape(int error) {
    const std::string name = DefinitionDisplayName();
    FailDefinition(error, name);
}

void AbortDefinitionQuietly() { AbortTo<gDefinitionAbortJump>(-1); }

void FinishDefinitions() { AbortTo<gDefinitionAbortJump>(kDefinitionsFinished); }

bool AskDefinitionOnce(int error, uint32_t bit, const char* word, const std::string& text) {
    if (!TestAndSetGerberWarning(bit)) return true;
    const bool yes = AskNumberedMessage(
        error, [word](const std::string& message) { return AskWithWord(message.c_str(), word); },
        text);
    if (!yes) FailDefinition(error, text);
    return true;
}

// ---- Units ----------------------------------------------------------------------

void SetDefinitionUnit(DefinitionUnit unit) {
    gDefinitionUnit = unit;
    // Millimetres and centimetres share the metric conversion; the factor of ten between them is
    // applied in TryDefinitionLength.
    SetUnitConversion(true, unit != DefinitionUnit::Inch);
}

DefinitionUnit CurrentDefinitionUnit() { return gDefinitionUnit; }

void UseReaderFileUnit() {
    SetDefinitionUnit((gReaderFormat.format.flags & kMetricFormat) != 0 ? DefinitionUnit::Millimetre
                                                                        : DefinitionUnit::Inch);
}

bool TryDefinitionLength(double value, int32_t* out) {
    // The metric file system counts in centimetres, so 5 mm becomes 0.5 here, while inches and
    // centimetres pass unchanged.
    const double inFileSystem = gDefinitionUnit == DefinitionUnit::Millimetre ? value * 0.1 : value;
    const double internal = inFileSystem * 1000000.0 / gUnitScale.factor;
    // Written as a negated comparison so that a NaN is refused as well. On failure *out is left
    // untouched.
    if (!(std::fabs(internal) <= static_cast<double>(kCoordinateLimit))) return false;
    *out = FromFileUnits(inFileSystem);
    return true;
}

int32_t DefinitionLength(double value) {
    int32_t out = 0;
    if (!TryDefinitionLength(value, &out)) FailShape(24);
    return out;
}

// ---- Defining -------------------------------------------------------------------

namespace {

// The shape as a mirrored image flashes it: mirrored on the image's mirrored
// axes (both at once are a half turn).
void MirrorLikeTheImage(ApertureShape* shape) {
    const bool* mirror = gGerber.image.mirror;
    SavedTransformState saved;
    if (mirror[kAxisX] && mirror[kAxisY]) {
        SetRotation(180.0);
    } else {
        // Y is taken whenever X is not set, so the caller must have checked that at least one axis
        // is mirrored.
        SetMirror(mirror[kAxisX] ? MirrorAxis::X : MirrorAxis::Y);
    }
    shape->Transform();
}

}  // namespace

void DefineTargetShape(const ApertureShape& shape) {
    // Renumbering and mirroring apply to definitions met while reading a file; with
    // gDefinitionFromFile false the shape goes to the D code as it was built.
    const bool autoTranscode = gDefinitionFromFile && IsAutoTranscodeOn();
    const bool mirrored =
        gDefinitionFromFile && (gGerber.image.mirror[kAxisX] || gGerber.image.mirror[kAxisY]);
    if (!mirrored) {
        if (!DefineTargetDCodeWithTranscode(&shape, autoTranscode)) AbortDefinitionQuietly();
        return;
    }
    // The mirroring is done on a copy because the caller's shape is const. The destructor frees
    // the copy even when the abort jump, which is a C++ exception, passes through.
    struct OwnedCopy {
        ApertureShape shape;
        ~OwnedCopy() { ReleaseShapeData(&shape); }
    } copy;
    if (!copy.shape.Assign(shape, true)) AbortDefinitionQuietly();
    MirrorLikeTheImage(&copy.shape);
    if (!DefineTargetDCodeWithTranscode(&copy.shape, autoTranscode)) AbortDefinitionQuietly();
}

void BeginCustomDefinition(uint32_t creatorCode, uint8_t sourceKind) {
    // Set before Init, so that EndCustomDefinition still frees the buffer when Init fails halfway.
    gDefinitionBuilder = &gMacroBuilder;
    if (!gMacroBuilder.Init()) AbortDefinitionQuietly();
    gMacroBuilder.Header().InitHeader(static_cast<int>(creatorCode), 0, gDefinitionName.c_str());
    gMacroBuilder.Header().SetSourceKind(sourceKind);
    // A scratch primitive at the end of the previous definition would otherwise make this one
    // start with scratch.
    gPrimitivePolarity = kPaintPolarity;
}

void AddDefinitionPrimitive(CustomPrimitive primitive) {
    // With no open builder the primitive is refused in the same way as a failed Add.
    if (gDefinitionBuilder != nullptr &&
        !gDefinitionBuilder->Add(primitive, gPrimitivePolarity).IsNull())
        return;
    AbortDefinitionQuietly();
}

void AddDefinitionPrimitive(PrimitiveRecord& record) { AddDefinitionPrimitive(record.View()); }

void FinishCustomDefinition() {
    PrimitiveBuilder& builder = *gDefinitionBuilder;
    const std::string name = DefinitionDisplayName();
    // Nothing drawn means nothing to define: after the question the D code keeps what it had, as
    // DefineTargetShape is not reached.
    if (builder.paintCount + builder.scratchCount == 0) {
        AskDefinitionOnce(25, kEmptyShapeWarning, "Continue", name);
        return;
    }
    builder.Header().SetName(gDefinitionName.c_str());
    CustomAperture block = builder.Finish();
    if (block.IsNull()) AbortDefinitionQuietly();
    if (builder.paintCount == 0) {
        AskDefinitionOnce(44, kScratchOnlyWarning, "Force paint", name);
        // Reached after a yes, or when the question was passed earlier in the run; a refusal
        // leaves AskDefinitionOnce by the jump.
        gForcePaintAnswer = 1;
        ForEachPrimitive(block.List(), [](CustomPrimitive p) {
            p.SetPolarity(kPaintPolarity);
            return true;
        });
        block.List().SetSummary(1);
        // The counts must follow the new polarity: 0 paint and 3 scratch become 3 and 0.
        builder.paintCount = builder.scratchCount;
        builder.scratchCount = 0;
    }
    ReleaseShapeData(&gDefinedShape);
    if (!SetCustomShape(&gDefinedShape, block)) AbortDefinitionQuietly();
    if (!FinishCustomShape(gTargetDCode, &gDefinedShape)) AbortDefinitionQuietly();
    RecognizeStandardShape(&gDefinedShape);
    DefineTargetShape(gDefinedShape);
}

void EndCustomDefinition() {
    // gDefinitionBuilder is public and may point to a builder owned elsewhere, so the buffer is
    // freed only when it is the one of this module.
    if (gDefinitionBuilder == &gMacroBuilder) gMacroBuilder.Free();
    gDefinitionBuilder = nullptr;
    ReleaseShapeData(&gDefinedShape);
}

}  // namespace formats

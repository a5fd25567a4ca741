// The state shared by every reader of aperture definitions: RS-274X parameter
// blocks, definitions inside G04 comments, custom-aperture files and custom
// apertures built from the selection. Each definition runs under its own jump
// point (gDefinitionAbortJump): an error is reported where it is met and the
// definition leaves with its number; -1 is a quiet failure and -3 a normal
// end (an include file was opened, or the comment definitions ended).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/apertures/aperture_shape.h"
#include "engine/apertures/primitive_builder.h"
#include "engine/core/abort.h"
#include "engine/core/messages.h"
#include "formats/gerber/parameters.h"

namespace formats {

// A normal end of the definitions (not an error).
inline constexpr int kDefinitionsFinished = -3;

// Warned-once bits of the Gerber reader (block_reader.h) that only the
// definitions use; error 22 has kUndefinedMacroWarning there.
inline constexpr uint32_t kEmptyShapeWarning = 0x400;  // error 25
// Error 44 has a bit of its own: the syntax warning (error 45) holds 0x10.
inline constexpr uint32_t kScratchOnlyWarning = 0x1000;

// ---- Module state -----------------------------------------------------------

// The mode of the current ReadApertureDefinitions call (DefinitionMode).
extern uint8_t gDefinitionMode;
// Modes 0 and 1: D-code numbers read from the text become gTargetDCode.
extern bool gDefinitionFromFile;
// The shape being defined; it owns its data while it is built.
extern engine::ApertureShape gDefinedShape;
// The name of the aperture being defined ("<Embedded>" + macro name, "A10", ...).
extern std::string gDefinitionName;
// The polarity of the next primitive (1 paint, 0 scratch).
extern uint8_t gPrimitivePolarity;
// The answer to "Force paint": 0 not asked, 1 yes.
extern uint8_t gForcePaintAnswer;
// The builder of the custom aperture under construction.
extern engine::PrimitiveBuilder* gDefinitionBuilder;

void ResetApertureDefinitionState();

// ---- Errors -----------------------------------------------------------------

// The name for messages: gDefinitionName without a leading part in angle
// brackets ("<Embedded>OC8" gives "OC8").
std::string DefinitionDisplayName();

// Reports the numbered error and leaves the definition with its number.
[[noreturn]] void FailDefinitionArgs(int error, engine::MessageArgs args);
template <typename... A>
[[noreturn]] void FailDefinition(int error, const A&... args) {
    FailDefinitionArgs(error, {engine::MessageArg(args)...});
}
// FailDefinition with the display name as the message's text.
[[noreturn]] void FailShape(int error);
// Leaves the definition without a message.
[[noreturn]] void AbortDefinitionQuietly();
[[noreturn]] void FinishDefinitions();

// A question of the Gerber reader's warned-once kind: asked the first time its
// bit is raised in the load run and passed (true) afterwards. word is the word
// of the question ("Continue", "Force paint"). Declining reports the error and
// leaves the definition with its number.
bool AskDefinitionOnce(int error, uint32_t bit, const char* word, const std::string& text);

// Runs a definition section under the definition guard: true when it ended
// normally (or with -3); false after an error it reported, a quiet failure or
// (reported here) error 43 when memory ran out. Other jump points pass through.
template <typename F>
bool RunDefinition(F&& section) {
    try {
        section();
        return true;
    } catch (const engine::JumpSignal<engine::gDefinitionAbortJump>& signal) {
        return signal.Code() == kDefinitionsFinished;
    } catch (const std::bad_alloc&) {
        engine::ReportError(engine::kOutOfMemoryError);
        return false;
    }
}

// ---- Units --------------------------------------------------------------------

enum class DefinitionUnit : uint8_t { Inch, Millimetre, Centimetre };

// The unit of the lengths read next: sets the unit conversion (gUnitScale)
// between the job and the file's system.
void SetDefinitionUnit(DefinitionUnit unit);
DefinitionUnit CurrentDefinitionUnit();
// Inches, or millimetres when the format in use is metric.
void UseReaderFileUnit();
// A length or coordinate in the definition unit rounded to internal units;
// false when it lies beyond the coordinate range.
bool TryDefinitionLength(double value, int32_t* out);
// A length or coordinate in the definition unit, rounded to internal units;
// a value beyond the coordinate range fails the definition with error 24.
int32_t DefinitionLength(double value);

// ---- Defining ---------------------------------------------------------------

// Gives the shape to gTargetDCode (with automatic renumbering when a file is
// read and the Autotranscode D Codes option is on). A refusal leaves the
// definition quietly.
void DefineTargetShape(const engine::ApertureShape& shape);

// Opens gDefinitionBuilder for a custom aperture of the creator code, source
// kind and gDefinitionName; primitives are painted by default.
void BeginCustomDefinition(uint32_t creatorCode, uint8_t sourceKind);
// Adds a primitive with gPrimitivePolarity; a failure leaves the definition
// quietly (the builder has reported the memory error).
void AddDefinitionPrimitive(engine::CustomPrimitive primitive);
void AddDefinitionPrimitive(engine::PrimitiveRecord& record);
// Ends a custom aperture read from a macro or a file: an empty builder asks
// error 25 once; scratch only asks error 44 once with "Force paint", which
// turns every primitive into paint; then the name is stored, the shape
// finished, replaced by a standard shape when it is one and defined.
void FinishCustomDefinition();
// Frees the builder's buffer (when it is the definitions' own) and the shape.
void EndCustomDefinition();

}  // namespace formats

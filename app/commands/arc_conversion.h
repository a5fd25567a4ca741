// Tools > Convert Arcs: Break Into Quadrants cuts every visible arc inside
// the window where it crosses an axis of its circle; Approximate By Chords
// replaces arcs by straight traces as fine as the user asks. Each run is one
// undo step and leaves the new elements selected.
#pragma once

#include <cstdint>

#include "app/commands/command_table.h"
#include "engine/job/element_callbacks.h"
#include "platform/ui/dialog.h"

namespace app {

inline constexpr CommandId kBreakArcsIntoQuadrantsCommand = 115;
inline constexpr CommandId kApproximateArcsByChordsCommand = 116;

// The chord settings, kept while the program runs.
enum ChordMethod : std::uint8_t { kChordByLength = 0, kChordByAngle = 1, kChordBoundedAngle = 2 };
extern std::uint8_t gChordMethod;    // initial kChordByAngle
extern std::int32_t gChordLength;    // internal units; chord length, or the minimum one (4000)
extern double gChordAngle;           // degrees; chord angle, or the desired one (10)
extern std::int32_t gArcPieceCount;  // pieces made by the running conversion

// "Convert Arcs To Chords Method": the method and its fields, stored on OK.
class CArcChordsDialog : public ui::Dialog {
  public:
    static constexpr int kTemplate = 341;
    static constexpr int kLengthRadio = 1101;  // then the angle and bounded radios
    static constexpr int kLengthEdit = 1104;
    static constexpr int kAngleEdit = 1105;
    static constexpr int kDesiredAngleEdit = 1106;
    static constexpr int kMinimumLengthEdit = 1107;

    CArcChordsDialog();

    double chordAngle;
    double desiredAngle;
    double chordLength;    // user units
    double minimumLength;  // user units
    int method;

  protected:
    void DoDataExchange(ui::DataExchange& dx) override;
    void OnOK() override;
};

// The chord angle in radians for an arc of the radius under the settings;
// none (negative) for an arc without a radius.
double ChordAngleForRadius(std::int32_t radius);

engine::ApplyAction SplitArcCallback();
engine::ApplyAction ChordArcCallback();

// The walk over the visible arcs inside the window with the callback; the
// status shows message with the arcs converted and the pieces made.
bool RunArcConversion(engine::ElementCallback callback, const char* message);
// Break Into Quadrants (false) or, after the dialog, Approximate By Chords (true).
void ConvertArcs(bool toChords);

void ResetArcConversionState();

}  // namespace app

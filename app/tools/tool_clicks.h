// What one click of each tool does, and the pieces of the tool state that the
// clicks share with starting and ending tools.
#pragma once

namespace engine {
struct LayerSet;
}

namespace app {

// The prompts of the tools' steps (resources/strings/tool_prompts.res).
enum ToolPromptId : int {
    kSelectPrompt = 34101,
    kZoomPrompt,
    kFirstCornerPrompt,
    kSecondCornerPrompt,
    kTraceEndPrompt,
    kCircleCentrePrompt,
    kCircumferencePrompt,
    kFirstArcPointPrompt,
    kSecondArcPointPrompt,
    kThirdArcPointPrompt,
    kChordStartPrompt,
    kChordEndPrompt,
    kArcPointPrompt,
    kArcCentrePrompt,
    kTextOriginPrompt,
    kPickTracePrompt,
    kElbowPointPrompt,
    kStartPointPrompt,
    kEndPointPrompt,
    kSelectPointPrompt,
    kMeasureStartPrompt,
    kPadOrTracePrompt,
    kStretchEndsPrompt,
    kMoveToPrompt,
    kCalibrateMetricPrompt,
    kCalibrateInchPrompt,
    kPropertiesPrompt,
};

// The click of the tool at the cursor (the step advances as the tool says).
void PerformToolClick(int tool);
// The D code of the pads Break Traces And Replace puts in; false when cancelled.
bool AskBreakReplaceDCode();
// Rotate and Mirror turn about the cursor (a click) rather than the
// selection's centre (at once).
bool TransformsAboutCursor();
// The layers Move Chosen moves; null outside that tool.
const engine::LayerSet* MoveChosenSet();

}  // namespace app

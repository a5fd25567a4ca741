// Stepping through the layers: the current layer by one, and showing only
// the next (or previous) layer that holds data.
#pragma once

#include <cstdint>

namespace engine {

// value + step when it lies in low..high; past high: low when wrapping, else
// high; below low: high when wrapping, else low. A warning beep whenever the
// sum lies outside.
std::int32_t StepInRange(std::int32_t value, std::int32_t step, std::int32_t low, std::int32_t high,
                         bool wrap);
// Hides every layer with a board layer number, then shows layer, or with a
// step the first layer from it (stepping and wrapping over the layers in
// use) that has a board layer number and holds data. Returns the layer
// shown; 0, with a beep and nothing changed, when stepping with fewer than
// two layers in use.
std::int32_t SelectOnlyNextLayer(std::int32_t layer, std::int32_t step);
// SelectOnlyNextLayer; the layer shown becomes current; a pending redraw runs.
void ShowOnlyNextLayer(std::int32_t layer, std::int32_t step);
// The current layer moves by step within 1..99, wrapping.
void StepCurrentLayer(std::int32_t step);
// SelectOnlyNextLayer from the current layer, then ChooseLayer of the result.
void ChooseNextLayer(std::int32_t step);
// Points ShowOnlyNextLayerHook (the layer keys and the layer list) here.
void InstallLayerSteppingHooks();

}  // namespace engine

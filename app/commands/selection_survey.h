// What the selection holds, gathered once for the commands that describe
// it: counts by kind, the layers, apertures, nets and step-and-repeat levels
// it spans, its extent, and its only element when there is one.
#pragma once

#include <cstdint>
#include <optional>
#include <set>

#include "engine/geometry/segment.h"
#include "engine/job/element_register.h"
#include "engine/job/step_repeat.h"

namespace app {

struct SelectionSurvey {
    // Selected elements on visible layers, of shown kinds, weighted by copies.
    std::uint64_t pads = 0, traces = 0, arcs = 0, polygons = 0;
    // Selected elements the view does not show (hidden layer or kind).
    bool hiddenPart = false;
    std::set<int> layers;
    std::set<int> apertures;  // slots; polygons not among them
    std::set<std::int32_t> attributes;
    // The step-and-repeat level around the shown elements: none, one, or mixed.
    std::optional<engine::StepRepeatLevel> level;
    bool outsideLevel = false;  // some shown element lies outside any level
    bool mixedLevels = false;
    engine::Segment extent = engine::EmptyBox();
    // The only shown element, loaded, when exactly one is shown.
    std::optional<engine::ElementRegister> only;

    std::uint64_t Shown() const { return pads + traces + arcs + polygons; }
};

// Surveys bank 1; the extent is grown by the apertures.
SelectionSurvey SurveySelection();

}  // namespace app

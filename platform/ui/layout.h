// Plain rectangles for a dialog template's layout tree: rows, columns and
// tables of controls with their natural sizes in dialog units, turned into
// pixels. The wx backend builds sizers from the same tree instead; these
// rectangles serve the headless backend, control moves and tests.
#pragma once

#include <functional>

#include "platform/ui/resource_model.h"
#include "platform/ui/window.h"

namespace ui {

// Dialog units to pixels of the headless font (4 x 8 units per character).
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

struct Size {
    int width = 0;
    int height = 0;
};

// The size a node needs, in dialog units.
Size NaturalSize(const LayoutNode& node);

// Places the tree in a dialog of its natural size plus margins; place is
// called for every control node, in template order, with its rectangle in
// client pixels. Returns the client size in pixels.
Size PlaceLayout(const LayoutNode& root,
                 const std::function<void(const LayoutNode&, const Rect&)>& place);

}  // namespace ui

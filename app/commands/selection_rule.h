// The states the editing commands' menu items follow: whether there is a
// selection the user can see, and whether the job holds any element.
#pragma once

namespace app {

// Some layer holds selected elements and selected elements are shown.
bool HasShownSelection();
// Some layer holds elements, selected or not.
bool AnyLayerHoldsElements();

}  // namespace app

#include "app/ui/main_frame.h"

namespace app {

ui::FrameWindow* gMainFrame = nullptr;

}  // namespace app

// Help > About: the program's name, its version from the build, the maker's
// lines, and More... listing the versions of the components loaded.
#pragma once

#include <string>

#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kAboutTemplate = 100;
inline constexpr int kAboutVersionStatic = 1001;
inline constexpr int kAboutCopyrightStatic = 1002;
inline constexpr int kAboutMoreButton = 33130;

class CAboutBox : public ui::Dialog {
  public:
    CAboutBox();

  protected:
    bool OnInitDialog() override;
    void OnCommand(int id, ui::Notify code) override;
};

// One line per component loaded: its path, ".......Version:", its version
// and a line feed; empty when none is loaded.
std::string ComponentVersionList();

void OnAppAbout();

}  // namespace app

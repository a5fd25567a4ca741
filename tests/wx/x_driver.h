// Playing a user's steps on the test display while the program runs its
// windows: drive.sh (beside this file) is started in the background with the
// steps, as "wait:TITLE", "type:TEXT", "key:KEYS", "shot:PATH", "size:W,H", "sleep:SECS".
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace wxtest {

class XDriver {
  public:
    explicit XDriver(const std::vector<std::string>& steps);
    ~XDriver();
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;

    bool Started() const { return pid_ > 0; }
    // Waits for the steps to end; their exit status (0 when every step ran).
    int Wait();

  private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Plays the steps and waits for them.
int Drive(const std::vector<std::string>& steps);

// Where a test's screenshot goes: $ORBISECT_SCREENSHOTS/name.png (the build's
// screenshots folder under CTest), or the temporary folder.
std::string ScreenshotPath(const std::string& name);

}  // namespace wxtest

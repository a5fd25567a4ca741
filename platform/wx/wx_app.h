// The application object of the wx backend. Our code starts and ends it
// (wx_backend.h); there is no toolkit main.
#pragma once

#include <wx/app.h>

namespace wxui {

class WxApp : public wxApp {
  public:
    bool OnInit() override;
    int OnExit() override;
    // An exception thrown out of an event handler is a programming error of
    // ours: report it and go on rather than unwinding through GTK.
    bool OnExceptionInMainLoop() override;
    void OnUnhandledException() override;
};

}  // namespace wxui

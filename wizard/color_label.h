// A label with colours of its own for its text and its background, either
// of which can blink between two colours; an empty colour is the system's.
// It works on a label of a dialog (Attach), as the extent list box does.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/surface.h"
#include "platform/ui/controls.h"

namespace wizard {

class CColorLabel {
  public:
    using Colour = std::optional<platform::Colour>;

    CColorLabel();
    ~CColorLabel();
    CColorLabel(const CColorLabel&) = delete;
    CColorLabel& operator=(const CColorLabel&) = delete;

    // The label shown; its colours are put on it at once.
    void Attach(ui::Static* label);
    // The label's window goes: the blinking stops.
    void Detach();

    void SetTextColor(Colour colour);
    Colour GetTextColor() const { return textColor_; }
    void SetBkColor(Colour colour);
    Colour GetBkColor() const { return backColor_; }
    void SetBlinkTextColors(Colour first, Colour second);
    void SetBlinkBkColors(Colour first, Colour second);
    // Mode 1 blinks, any other stops; speed 0, 1 and 2 are 2000, 1000 and
    // 500 ms, any other value is the period itself in ms.
    void StartTextBlink(int mode, int speed);
    void StartBkBlink(int mode, int speed);
    // Each blink into a second colour posts message to window.
    void SetNotify(ui::Window* window, int message);

    static int GetVersion() { return 10; }
    static std::string GetVersionString() { return "1.0"; }
    static int BlinkPeriod(int speed);

    // The colours the label shows now.
    Colour ShownTextColor() const;
    Colour ShownBkColor() const;
    // A tick of the blink timer.
    void OnBlinkTimer();

  private:
    class Ticker;
    void StartBlink(int& mode, int& state, int newMode, int speed);
    void StopTimer();
    void Show();

    ui::Static* label_ = nullptr;
    std::unique_ptr<Ticker> ticker_;
    bool timing_ = false;
    int period_ = 0;  // of the blinking started last
    Colour textColor_, textBlinkColors_[2];
    int textBlinkMode_ = 0;
    int textBlinkState_ = 0;
    Colour backColor_, backBlinkColors_[2];
    int backBlinkMode_ = 0;
    int backBlinkState_ = 0;
    ui::Window* notifyWindow_ = nullptr;
    int notifyMessage_ = 1024;
};

}  // namespace wizard
